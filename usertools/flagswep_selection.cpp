#include "usertools/flagswep_selection.h"

#include <vector>

#include "lib/strings.h"
#include "platform/numbers.h"
#include "usertools/user_sweep.h"

namespace korven {

SectionSelection SelectSections(const std::string& reply) {
  // Every field is taken, however many the reply splits into: the vector
  // grows, so no section the operator typed is dropped.
  std::vector<std::string> fields;
  int count = 0;
  ParseDelimited(reply, " ", fields, count, 3);
  SectionSelection selected;
  for (int i = 1; i <= count; ++i) {
    const double v = pc::parseNumber(fields[std::size_t(i)]);
    if (!(v > 0 && v <= kLastSection)) continue;
    const int section = int(v);  // the whole part: 0.5 names no section
    if (section >= kFirstSection) selected.set(std::size_t(section));
  }
  return selected;
}

}  // namespace korven
