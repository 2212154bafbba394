#include "membmgr/section_bits.h"

namespace korven {

namespace {
// Stand-in for the library's 16-bit ShiftLeft (low byte of the count, zeros
// shifted in) until that helper is shared; the masks depend on nothing else.
int16_t ShiftLeft16(int16_t value, int bits) {
  const int count = bits & 0xFF;
  if (count >= 16) return 0;
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint16_t>(value) << count));
}

bool InField(const std::string& bits, int n) {
  return n >= 1 && n <= kHighestBit && static_cast<std::size_t>(BitByteIndex(n)) <= bits.size();
}

void Store(std::string& bits, int n, int value) {
  bits[static_cast<std::size_t>(BitByteIndex(n) - 1)] = static_cast<char>(value & 0xFF);
}
}  // namespace

int BitByteIndex(int n) { return static_cast<int>((int64_t{n} - 1) / 8 + 1); }

int BitByteValue(const std::string& bits, int n) {
  const int i = BitByteIndex(n);
  if (i < 1 || static_cast<std::size_t>(i) > bits.size()) return 0;
  return static_cast<unsigned char>(bits[static_cast<std::size_t>(i - 1)]);
}

int16_t BitMask(int n) { return ShiftLeft16(1, static_cast<int>((int64_t{n} - 1) % 8)); }

int TestBit(const std::string& bits, int n) {
  if (!InField(bits, n)) return 0;
  return (BitMask(n) & BitByteValue(bits, n)) != 0 ? -1 : 0;
}

std::string SetBit(std::string& bits, int n) {
  if (InField(bits, n)) Store(bits, n, BitMask(n) | BitByteValue(bits, n));
  return bits;
}

std::string ClearBit(std::string& bits, int n) {
  if (InField(bits, n)) Store(bits, n, (BitMask(n) | BitByteValue(bits, n)) ^ BitMask(n));
  return bits;
}

std::string ToggleBit(std::string& bits, int n) {
  return TestBit(bits, n) == -1 ? ClearBit(bits, n) : SetBit(bits, n);
}

}  // namespace korven
