#pragma once
// The screen of the pack's pass: the running counts below two lists of
// names, one of the users copied, one of those purged. A pass of thousands of
// users changes it a few times for each, and nobody sees the steps between
// two file operations (a draw of the terminal comes at most every few dozen
// milliseconds, and only on a file operation or a change of the screen), so
// the changes are noted and shown together by Show(), which the pass calls
// before each of its file operations: the screen is then exactly as showing
// each change at once would have left it, at every moment a draw or a stop
// can see it (Show() holds the display's draws back to its end, so none sees
// the steps of its replay). Of the prints of one count since the last Show(),
// only the last is made when it covers the cells of every earlier one.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pc {
class Machine;
}

namespace korven {

struct MembmgrState;

class PackScreen {
 public:
  PackScreen(pc::Machine& m, const MembmgrState& s);

  // The pass's windows on a cleared screen, at once.
  void DrawWindows();
  // A user copied: the copied count and its share of the users so far, the
  // average lapse, and the name added to the list of copied users.
  void Kept(std::string_view name, float kept, float share, float averageLapse);
  // A user purged: the first one draws the purged list and count windows.
  void Purged(std::string_view name);
  // After each user once any was purged: the purged count and its share.
  void PurgedCount(float purged, float share);
  // Every change noted since the last Show() on the screen.
  void Show();

 private:
  enum class Op : uint8_t { Count, Name, PurgeWindows };
  // A print of one of the counts, or a name added to one of the lists.
  struct Step {
    Op op;
    uint8_t which;  // the count (kKeptCount ...) or the list (0 copied, 1 purged)
    float a, b;     // the count's values
    uint32_t nameAt, nameSize;
  };
  struct NameList {
    int left, right;
    int row;
    void Add(pc::Machine& m, const MembmgrState& s, std::string_view name);
  };
  static constexpr uint8_t kKeptCount = 0, kAverageLapse = 1, kPurgedCount = 2, kCounts = 3;

  void Note(Op op, uint8_t which, float a, float b, std::string_view name = {});
  std::size_t Length(uint8_t count, float a, float b);
  void Print(uint8_t count, float a, float b);

  pc::Machine& m_;
  const MembmgrState& s_;
  NameList lists_[2];
  bool purgedAny_ = false;
  std::vector<Step> steps_;
  std::string names_, line_;
};

}  // namespace korven
