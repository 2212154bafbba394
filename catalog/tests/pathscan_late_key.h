#pragma once
// A key source for runs that test for a waiting key: the scripted keys
// answer only the reads that wait, and one more key turns up at the nth
// test for a waiting key, as if pressed while a pass was under way.
#include <deque>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/machine.h"
#include "testkit/keys_script.h"

namespace catalog_test {

class LateKey : public pc::KeySource {
 public:
  LateKey(std::string_view typed, int atPoll) : typed_(testkit::keys(typed)), poll_(atPoll) {}
  std::optional<pc::Key> next(bool block) override {
    if (block) {
      if (typed_.empty()) return std::nullopt;
      pc::Key k = typed_.front();
      typed_.pop_front();
      return k;
    }
    if (--poll_ == 0) return pc::Key{'x', 0x2D};
    return std::nullopt;
  }

 private:
  std::deque<pc::Key> typed_;
  int poll_;  // 0 or below: no late key
};

// Keys for reads that wait only; atPoll 0 = nothing pressed meanwhile.
inline void SetLateKeys(pc::Machine& m, std::string_view typed, int atPoll = 0) {
  m.setKeys(std::make_unique<LateKey>(typed, atPoll));
}

}  // namespace catalog_test
