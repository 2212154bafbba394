// The catbuild executable without a terminal, on the sample board.
#include <gtest/gtest.h>

#include <filesystem>

#include "testkit/board.h"
#include "testkit/exec.h"

namespace {

namespace fs = std::filesystem;

// The repository's sample board, found from this source file's place.
fs::path SampleBoard() {
  return fs::path(__FILE__).parent_path().parent_path().parent_path() / "examples" / "board";
}

TEST(CatbuildExecutable, BuildsTheSampleBoard) {
  testkit::Board board;
  fs::copy(SampleBoard(), board.dir(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  const testkit::ExecResult r =
      testkit::runExecutable("catbuild", {}, board.dir(), "", {{"KORVEN_DRIVE_C", board.dir()}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("DIR.RND created.  Sorting ... done."), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("CATBUILD completed."), std::string::npos) << r.out;

  const std::string index = board.read("DIR.IND");
  ASSERT_FALSE(index.empty());
  EXPECT_EQ(index.size() % 18, 0u);
  EXPECT_EQ(board.read("FILEHIST.RND").size(), index.size() / 18 * 17);
  for (const char* name :
       {"DIR.RND", "DIR.IND", "SRTDIR.IND", "SRTCATS.IND", "ALPHADEX.IND", "CATINDEX.IND"})
    EXPECT_EQ(board.read(std::string("HOST/") + name), board.read(name)) << name;
  // The index is in name order, as the history programs bisect it.
  for (std::size_t off = 18; off < index.size(); off += 18)
    EXPECT_LE(index.compare(off - 18, 12, index, off, 12), 0) << "record " << off / 18;
}

}  // namespace
