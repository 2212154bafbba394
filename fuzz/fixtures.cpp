/*
 * Makes the fixed board files that fuzz targets start from: a configuration, three users with two
 * indexes, and a download history. The record numbers in the indexes must match the order in which
 * ThreeUsers joins its records.
 */
#include "fuzz/fixtures.h"

#include "catalog/catalog_records.h"
#include "membmgr/user_index.h"
#include "membmgr/user_record.h"
#include "testkit/board.h"

namespace fuzz {

std::map<int, std::string> ConfigWith(const std::map<int, std::string>& lines) {
  std::map<int, std::string> cfg = testkit::Board::standardConfig();
  for (int line : {52, 53, 54, 55, 56, 57, 58, 59, 104, 105, 106, 107, 108, 109}) cfg[line] = "1";
  // Applied last, so the caller's lines win over both the standard ones and the 1s set above.
  for (const auto& [number, text] : lines) cfg[number] = text;
  return cfg;
}

std::string ThreeUsers() {
  korven::UserRecord sysop, alice, bob;
  sysop.SetUserName("SYSOP");
  sysop.SetFormatVersion(512);
  alice.SetUserName("ALICE");
  alice.SetUploadCount(5);
  alice.SetUploadKBytes(160);
  alice.SetUploadHours(0.5f);
  alice.SetDownloadCount(20);
  alice.SetDownloadKBytes(378);
  alice.SetDownloadHours(0.5f);
  alice.SetLogons(34);
  bob.SetUserName("BOB");
  bob.SetUploadKBytes(12.5f);
  bob.SetDownloadCount(3);
  return sysop.Bytes() + alice.Bytes() + bob.Bytes();
}

std::string UsersIndex() {
  return korven::UserIndexEntry("ALICE", 2).Bytes() + korven::UserIndexEntry("SYSOP", 1).Bytes();
}

std::string NewUsersIndex() { return korven::UserIndexEntry("BOB", 3).Bytes(); }

std::string History() {
  std::string bytes;
  // Names are 12 characters, blank-padded, with the extension from the tenth on.
  for (const char* name : {"GAME     ZIP", "NOTES    TXT", "README      "})
    bytes += korven::FileHistRecord::Fresh(name).Bytes();
  return bytes;
}

}  // namespace fuzz
