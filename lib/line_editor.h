#pragma once
// The single-line field editor: edits a fixed-width buffer in place at the
// cursor, writing the field straight to video memory, with the cursor keys
// and the WordStar control keys.
//
// The options below are kept for all later calls until they are set again
// (one set per process; a test resets them by setting the defaults).
#include <string>

namespace pc {
class Machine;
}

namespace korven {

// fill: its first character is shown in the unused cells (an empty fill
// keeps the old one; "_" at start). extExit: an extended key the editor does
// not handle ends the edit. beepInvalid: a refused key beeps. beepFull: a
// character typed past the end of the field beeps. noSnow: accepted only.
// A switch is on for any non-zero value; all are off at start.
void SetEditOptions(const std::string& fill, int extExit, int beepInvalid, int beepFull,
                    int noSnow);

// startPos 0: the cursor starts after the text; n > 0: on character n.
// autoExit: the edit ends as soon as the text fills the field. Both 0 at start.
void SetEditStart(int startPos, int autoExit);

// Edits buf (its length is the field width, and stays) from the cursor
// position; len is the text length in and out, the result being the first
// len characters of buf. allow is the class mask of the characters that may
// be typed: bit 0 letters, bit 1 digits, bit 2 other characters 33-126,
// bit 4 characters 128-255, bit 5 the blank; 0 ignores every character. With
// mustFill non-zero the edit ends only with a full field. attr is the field's
// attribute. exitKey: 13 Enter, 27 Esc, 0 when autoExit (or an empty buf)
// ended it, or minus the scan code of the extended key that ended it.
// A len outside 0..width and a start position past the text are clamped.
// With masked set every character of the text is shown as "*" (passwords);
// the text itself never reaches the screen.
void EditLine(pc::Machine& m, std::string& buf, int& len, int allow, int mustFill, int attr,
              int& exitKey, bool masked = false);

}  // namespace korven
