#pragma once
// The sections that the operator's reply names for one pass of the flag
// sweep: the reply split at every blank, each field's leading number read as
// a real; a value above 0 and at most 255 selects its whole part (12.7
// selects 12, 0.5 nothing), any other value (or no number) selects nothing.
#include <bitset>
#include <string>

namespace korven {

// Bit s is section s; bit 0 is never set.
using SectionSelection = std::bitset<256>;

SectionSelection SelectSections(const std::string& reply);

}  // namespace korven
