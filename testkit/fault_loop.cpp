/*
 * Runs a program once without faults to learn the watched files' old and new contents and its
 * number of faultable operations, then once more for each operation with that one failing. Every
 * round builds its own board and session, so nothing carries over, and the comparison relies on
 * the same fixture, keys and fixed clock giving the same run. Departures are gathered as text in
 * problems, and the loop goes on after each, so one call reports them all.
 */
#include "testkit/fault_loop.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include "testkit/screen.h"

namespace testkit {

namespace {

using Snapshot = std::vector<std::optional<std::string>>;

// A missing file is nullopt and an empty one an empty string, so the two compare as different. The
// order is that of names, which lets the loops below use one index for both.
Snapshot snapshot(const Board& b, const std::vector<std::string>& names) {
  Snapshot s;
  for (const std::string& n : names) s.push_back(b.exists(n) ? std::optional(b.read(n)) : std::nullopt);
  return s;
}

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

// The last part of a DOS name: what a message names at the least.
std::string lastPart(const std::string& dosName) {
  const auto cut = dosName.find_last_of("\\/:");
  return upper(cut == std::string::npos ? dosName : dosName.substr(cut + 1));
}

}  // namespace

FaultLoopResult runFaultLoop(const FaultLoop& loop) {
  FaultLoopResult r;
  Snapshot before, after;
  {
    Board b;
    if (loop.setUp) loop.setUp(b);
    before = snapshot(b, loop.watched);
    Session s(b, loop.keys);
    std::ostringstream out;
    s.m().out = &out;
    s.run(loop.program, loop.args);
    after = snapshot(b, loop.watched);
    r.operations = s.m().dos.faultableOps();
  }
  if (before == after) r.problems.push_back("the run without faults changed none of the watched files");

  for (int n = 1; n <= r.operations; ++n) {
    const std::string at = "failing operation " + std::to_string(n) + " of " +
                           std::to_string(r.operations) + ": ";
    Board b;
    if (loop.setUp) loop.setUp(b);
    Session s(b, loop.keys);
    std::ostringstream out;
    s.m().out = &out;
    s.m().dos.failAt(n);
    const int status = s.run(loop.program, loop.args);
    // Without the fault, this run's status and screen prove nothing, so the other checks are left
    // out.
    if (!s.m().dos.faultFired()) {
      r.problems.push_back(at + "the run never reached it (it does not do the same each time)");
      continue;
    }
    std::vector<std::string> names = s.m().dos.faultedNames();
    std::string shown;
    for (const std::string& name : names) shown += (shown.empty() ? "" : " or ") + name;
    // An operation such as a rename can have two names; if both have a status of their own, the
    // later one counts.
    int expected = loop.status;
    for (const std::string& name : names)
      if (const auto named = loop.statusWhenNamed.find(lastPart(name)); named != loop.statusWhenNamed.end())
        expected = named->second;
    if (status != expected)
      r.problems.push_back(at + "exit status " + std::to_string(status) + ", not " +
                           std::to_string(expected) + " (the fault hit " + shown + ")");
    // Both sides of the search are in upper case, and the text written to out is included for
    // programs that use no screen.
    const std::string screen = upper(screenText(s.m()) + out.str());
    bool named = false;
    for (const std::string& name : names) named = named || screen.find(lastPart(name)) != std::string::npos;
    if (!named) r.problems.push_back(at + "the screen does not name " + shown + ":\n" + screenText(s.m()));
    // Each file is judged by itself: one may still be old while another is already new.
    const Snapshot now = snapshot(b, loop.watched);
    for (std::size_t i = 0; i < loop.watched.size(); ++i)
      if (now[i] != before[i] && now[i] != after[i] &&
          !(loop.nextRunCompletes && std::find(loop.changedInPlace.begin(), loop.changedInPlace.end(),
                                               loop.watched[i]) != loop.changedInPlace.end()))
        r.problems.push_back(at + loop.watched[i] + " is neither as it was nor the new version" +
                             " (the fault hit " + shown + ")");
    if (!loop.nextRunCompletes) continue;
    // A new machine on the same board: it finds the files as the failed run left them, and no
    // fault is set on it.
    Session next(b, loop.keys);
    std::ostringstream nextOut;
    next.m().out = &nextOut;
    next.run(loop.program, loop.args);
    const Snapshot completed = snapshot(b, loop.watched);
    for (std::size_t i = 0; i < loop.watched.size(); ++i)
      if (completed[i] != after[i])
        r.problems.push_back(at + "the next run did not complete " + loop.watched[i]);
  }
  return r;
}

}  // namespace testkit
