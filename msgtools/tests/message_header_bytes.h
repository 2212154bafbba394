#pragma once
// MESSAGES.IND and MSGINDEX.IND built byte by byte for the message tools'
// tests, independently of the record accessors. The host's bytes hold a
// pattern that no field of the tools writes, so a test sees any of them lost.
#include <cstdint>
#include <string>
#include <vector>

namespace msgtest {

inline std::string Le32(int32_t v) {
  const auto u = uint32_t(v);
  return {char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF), char(u >> 24)};
}

inline std::string HostBytes(std::size_t n, int seed) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += char(seed * 11 + 29 * int(i) + 3);
  return s;
}

// A name field: the text blank-padded to 31, or cut there.
inline std::string Name31(const std::string& name) {
  return (name + std::string(31, ' ')).substr(0, 31);
}

struct Header {
  int32_t number;
  int section = 1;
  std::string name1 = "SENDER";
  std::string name2 = "ALL";
  int32_t replyTo = 0;
  int replyCount = 0;
  std::vector<int32_t> replies = {};  // ReplyList from entry 1; the rest 0
  int seed = 1;                       // of the host's bytes
};

// 0 MsgNumber, 4 host, 18 Section, 19 host, 21 HeaderName1, 52 HeaderName2,
// 83 host, 120 ReplyTo, 124 ReplyCount, 125 ReplyList (10 entries).
inline std::string HeaderBytes(const Header& h) {
  std::string rec = Le32(h.number) + HostBytes(14, h.seed) + char(h.section) +
                    HostBytes(2, h.seed + 1) + Name31(h.name1) + Name31(h.name2) +
                    HostBytes(37, h.seed + 2) + Le32(h.replyTo) + char(h.replyCount);
  for (std::size_t j = 0; j < 10; ++j) rec += Le32(j < h.replies.size() ? h.replies[j] : 0);
  return rec;
}

inline std::string Headers(const std::vector<Header>& headers) {
  std::string file;
  for (const Header& h : headers) file += HeaderBytes(h);
  return file;
}

inline std::string IndexBytes(const std::vector<int32_t>& numbers) {
  std::string file;
  for (int32_t n : numbers) file += Le32(n);
  return file;
}

}  // namespace msgtest
