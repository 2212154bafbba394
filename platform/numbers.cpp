/*
 * Converts between text, floating values and 16- or 32-bit integers. Narrowing to an integer
 * rounds through roundHalfEven first and then tests the range, throwing NumberOverflow instead of
 * wrapping. Reading rests on scanNumber, which alone decides how many characters form a number;
 * parseNumber, numberTextAt and isNumber share it and so agree on the syntax. intText and realText
 * put a blank or a minus in front.
 */
#include "platform/numbers.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/program_exit.h"

namespace pc {

double roundHalfEven(double v) {
  const double r = std::round(v);
  // std::round sends halves away from zero, so an exact half is halved, rounded and doubled: 2.5
  // gives 2 * round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4.
  if (std::fabs(v - std::trunc(v)) == 0.5) return 2.0 * std::round(v / 2.0);
  return r;
}

bool fitsInt16(double v) {
  // The range applies after rounding: 32767.4 and -32768.5 fit, while 32767.5 becomes 32768 and
  // does not.
  const double r = roundHalfEven(v);
  return r >= -32768.0 && r <= 32767.0;
}

int16_t toInt16(double v) {
  if (!fitsInt16(v)) throw NumberOverflow{v};
  return int16_t(roundHalfEven(v));
}

int32_t toInt32(double v) {
  const double r = roundHalfEven(v);
  // The negated test also catches NaN, which fails both comparisons, before the cast.
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw NumberOverflow{v};
  return int32_t(r);
}

namespace {
// Length of the number at the front of s (after skipped blanks at `start`).
std::size_t scanNumber(const std::string& s, std::size_t i) {
  const std::size_t begin = i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  bool digits = false;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, digits = true;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, digits = true;
  }
  if (!digits) return 0;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    // The exponent counts only once a digit follows it; j runs ahead so that "2E+" still reads as
    // 2, with length 1.
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
      while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
      i = j;
    }
  }
  return i - begin;
}

double convert(const std::string& s, std::size_t at, std::size_t len) {
  std::string t = s.substr(at, len);
  // strtod knows no D exponent, so 1D3 becomes 1E3.
  for (char& c : t)
    if (c == 'D' || c == 'd') c = 'E';
  return std::strtod(t.c_str(), nullptr);
}
}  // namespace

double parseNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const std::size_t n = scanNumber(text, i);
  return n ? convert(text, i, n) : 0.0;
}

std::string numberTextAt(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  return text.substr(i, scanNumber(text, i));
}

bool isNumber(const std::string& text) {
  std::size_t i = 0, end = text.size();
  while (i < end && text[i] == ' ') ++i;
  while (end > i && text[end - 1] == ' ') --end;
  if (i == end) return true;
  return scanNumber(text, i) == end - i;
}

std::string intText(int64_t v) {
  // Negated in unsigned arithmetic, so the most negative value keeps its digits.
  const uint64_t magnitude = v < 0 ? 0 - uint64_t(v) : uint64_t(v);
  return (v < 0 ? "-" : " ") + std::to_string(magnitude);
}

std::string realText(float value) {
  if (value == 0.0f || !std::isfinite(value)) return " 0";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6e", std::fabs(double(value)));
  // buf: d.dddddde[+-]XX
  std::string digits;
  digits += buf[0];
  digits.append(buf + 2, 6);
  int exp = std::atoi(buf + 9);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int n = int(digits.size());
  std::string body;
  // Digit places needed: 1E7 has exp 7 and needs 8, so it takes the exponent form; .01 has exp -2
  // and one digit, needs 1 + 1 = 2 and stays fixed.
  const bool fixedFits = exp >= 0 ? exp + 1 <= 7 : (-exp - 1) + n <= 7;
  if (fixedFits) {
    if (exp >= 0) {
      if (n <= exp + 1) {
        body = digits + std::string(exp + 1 - n, '0');
      } else {
        body = digits.substr(0, exp + 1) + "." + digits.substr(exp + 1);
      }
    } else {
      body = "." + std::string(-exp - 1, '0') + digits;
    }
  } else {
    body = digits.substr(0, 1);
    if (n > 1) body += "." + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
    body += e;
  }
  return (value < 0 ? "-" : " ") + body;
}

std::string digitsOnly(const std::string& numberText) {
  if (!numberText.empty() && numberText[0] == ' ') return numberText.substr(1);
  return numberText;
}

}  // namespace pc
