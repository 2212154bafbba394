/*
 * Stores configuration lines by number and turns them into values on demand. Keep fills the store,
 * and each typed getter goes through Checked, which compares the form asked for with the line
 * table before it hands over the text. Nothing is converted until it is asked for, so a bad number
 * in a line that the program does not use goes unnoticed.
 */
#include "lib/config.h"

#include <stdexcept>

#include "lib/standard_stop.h"
#include "lib/strings.h"
#include "platform/numbers.h"
#include "platform/program_exit.h"

namespace korven {

namespace {
// Text returns a reference, so a line that was not read needs an empty string that outlives the
// call.
const std::string kEmpty;
constexpr std::size_t kMostShownDigits = 20;

const char* FormName(LineForm f) {
  switch (f) {
    case LineForm::Integer: return "an integer";
    case LineForm::Real: return "a real";
    case LineForm::Flag: return "a flag";
    case LineForm::ExactT: return "an exact \"T\"";
    case LineForm::ExactF: return "an exact \"F\"";
    case LineForm::Prefix: return "a directory prefix";
    case LineForm::Path: return "a path";
    case LineForm::List: return "a list";
    case LineForm::FirstChar: return "a first character";
    case LineForm::Text: return "a text";
  }
  return "?";
}
}  // namespace

Config::Config(pc::Machine* m, std::string file, std::string program)
    : m_(m), file_(std::move(file)), program_(std::move(program)) {}

void Config::Keep(int number, std::string text) {
  if (number < 1) throw std::logic_error("configuration lines count from 1");
  if (std::size_t(number) > lines_.size()) lines_.resize(std::size_t(number));
  lines_[std::size_t(number) - 1] = std::move(text);
}

bool Config::Has(int number) const { return number >= 1 && std::size_t(number) <= lines_.size(); }

const std::string& Config::Text(int number) const {
  return Has(number) ? lines_[std::size_t(number) - 1] : kEmpty;
}

const std::string& Config::Checked(int number, LineForm form) const {
  const ConfigLine* line = FindConfigLine(number);
  // A number missing from the table fails as a wrong form does, whether or not the file held that
  // line.
  if (!line || line->form != form)
    throw std::logic_error("configuration line " + std::to_string(number) + " is not " +
                           FormName(form) + " line");
  return Text(number);
}

int16_t Config::Integer(int number) const {
  const double v = pc::parseNumber(Checked(number, LineForm::Integer));
  if (pc::fitsInt16(v)) return pc::toInt16(v);
  if (!m_) throw pc::NumberOverflow{v};
  // The number as the line writes it: its single-precision value may be
  // infinity (1E40) or print as something else entirely. A number too long
  // for the screen shows its start.
  std::string shown = pc::numberTextAt(Text(number));
  if (shown.size() > kMostShownDigits) shown = shown.substr(0, kMostShownDigits) + "...";
  OrderlyStop(*m_, file_ + " line " + std::to_string(number) + ": " + shown +
                       " is not a whole number from -32768 to 32767.");
}

float Config::Real(int number) const {
  return float(pc::parseNumber(Checked(number, LineForm::Real)));
}

bool Config::Flag(int number) const {
  // " t " counts as true here, while ExactT would refuse it.
  return UpperTrim(Checked(number, LineForm::Flag)) == "T";
}

bool Config::ExactT(int number) const { return Checked(number, LineForm::ExactT) == "T"; }
bool Config::ExactF(int number) const { return Checked(number, LineForm::ExactF) == "F"; }

const std::string& Config::Prefix(int number) const {
  return Checked(number, LineForm::Prefix);
}

const std::string& Config::Path(int number) const { return Checked(number, LineForm::Path); }

std::vector<std::string> Config::List(int number) const {
  std::vector<std::string> fields;
  int count = 0;
  // The fields are filled from index 1, so element 0 is skipped below: two prefixes give count 2
  // and are taken from elements 1 and 2.
  ParseDelimited(Checked(number, LineForm::List), ";", fields, count, 3);
  if (count == 0) return {};
  return {fields.begin() + 1, fields.begin() + 1 + count};
}

char Config::FirstChar(int number) const {
  const std::string& text = Checked(number, LineForm::FirstChar);
  return text.empty() ? ' ' : text[0];
}

}  // namespace korven
