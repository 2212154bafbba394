// The command words and the items of a file of masks.
#include "catalog/intake.h"

#include "lib/input_items.h"

#include "catalog/catalog_records.h"
#include "lib/strings.h"

namespace korven {

// Compacts in place: kept is both the count of characters retained and the next write position. "A
// B" with a blank gives "A B" and newLen 3, with a stale character left behind it.
void SqueezeChar(std::string& s, const std::string& ch, int& newLen) {
  if (s.size() < 2 || ch.empty()) {
    newLen = int(s.size());
    return;
  }
  const char c = ch[0];
  std::size_t kept = 1;
  for (std::size_t i = 1; i < s.size(); ++i) {
    if (s[i] == c && s[kept - 1] == c) continue;
    s[kept++] = s[i];
  }
  newLen = int(kept);
}

}  // namespace korven

namespace korven::intake {

namespace {

constexpr int kTrimBoth = 3;

std::vector<std::string> Fields(const std::string& text, const std::string& delim) {
  std::vector<std::string> fields;
  int count = 0;
  ParseDelimited(text, delim, fields, count, kTrimBoth);
  if (count == 0) return {};
  // The parsed fields sit at indexes 1 to count, so the vector is cut to that range and slot 0
  // dropped, giving a list that starts at 0.
  fields.resize(count + 1);
  fields.erase(fields.begin());
  return fields;
}

}  // namespace

std::vector<std::string> CommandWords(const std::string& tail) {
  std::string squeezed = tail;
  int length = 0;
  // Without this, a double blank could part two words with an empty field, which CommandFromWords
  // would count towards its limit of two.
  SqueezeChar(squeezed, " ", length);
  squeezed.resize(length);
  return Fields(squeezed, " ");
}

bool CommandFromWords(const std::vector<std::string>& words, Command& command) {
  switch (words.size()) {
    case 0:
      command = {std::string(kDefaultIntakeName), std::string(kAllFilesMask)};
      return true;
    case 1:
      // A lone word is the mask, but the first of two is the intake name.
      command = {std::string(kDefaultIntakeName), words[0]};
      return true;
    case 2:
      command = {words[0], words[1]};
      return true;
    default:
      return false;
  }
}

std::string MaskFileName(const std::string& mask) {
  if (mask.empty() || mask[0] != '@') return "";
  return UpperTrim(mask.substr(1));
}

std::vector<std::string> MaskFileItems(const std::string& line) {
  std::vector<std::string> masks;
  for (std::string item : SplitInputItems(line)) {
    // TrimBlanks returns the new length. Trimming comes before the empty test so that an item of
    // blanks alone is dropped.
    item.resize(TrimBlanks(item, 3));  // tabs around a mask too
    item = Upper(item);
    if (!item.empty()) masks.push_back(std::move(item));
  }
  return masks;
}

}  // namespace korven::intake
