#pragma once
// The lock and shift keys of the BIOS keyboard flags (0040:0017), the test
// for a waiting key, the mouse driver and the two-tone alert. Flags come back
// as -1 (true) and 0; an input counts as true for any non-zero value.
namespace pc {
class Machine;
}

namespace korven {

// Insert (bit 7), Caps Lock (6), Num Lock (5) and Scroll Lock (4).
void GetLockKeys(pc::Machine& m, int& ins, int& caps, int& num, int& scroll);
// Rewrites bits 4-7 from the four switches; the shift bits 0-3 are kept.
void SetLockKeys(pc::Machine& m, int ins, int caps, int num, int scroll);
// Left Shift (bit 1), right Shift (0), Ctrl (2) and Alt (3).
void GetShiftKeys(pc::Machine& m, int& leftShift, int& rightShift, int& ctrl, int& alt);

// flag = -1 when a keystroke is waiting (it stays waiting), else 0.
void KeyWaiting(pc::Machine& m, int& flag);

// This machine has no mouse driver: reset reports 0 buttons, and hiding or
// showing the pointer does nothing.
void MouseReset(pc::Machine& m, int& buttons);
void MouseHide(pc::Machine& m);
void MouseShow(pc::Machine& m);

// The two-tone alert: 420 Hz for 0.12 clock ticks, then 1020 Hz for 0.22.
void Chirp(pc::Machine& m);

}  // namespace korven
