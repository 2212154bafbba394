// The copies of the six catalogue files to the directory the host reads
// them from (line 32), when that is not the data directory. Each copy is the
// file's bytes with its date and time, as a file copy makes it, written as
// soon as the file is final, beside the copy it replaces; they take their
// names only once the whole new set has taken its own.
#include "catalog/catbuild.h"
#include "lib/file_services.h"

namespace korven::catbuild {

void HostCopies::Prepare(pc::Machine& m, const Settings& s) {
  const std::string& dir = s.CfgDirFilesPath;
  // The current directory spelt another way: each copy would be the file itself.
  if (m.dos.sameFile(dir + ".", ".")) return;
  prepared_ = true;
  for (std::size_t i = 0; i < kCopiedOutputs; ++i) copies_[i].Create(m.dos, dir + std::string(kOutputNames[i]));
}

void HostCopies::Fill(std::size_t i, std::string_view bytes, pc::FileStamp stamp) {
  if (!prepared_) return;
  filled_[i] = true;
  copies_[i].Write(bytes);
  copies_[i].SetStamp(stamp);  // the rename keeps it
  copies_[i].StartFlush();
}

void HostCopies::FillFrom(std::size_t i, pc::DosFile& source, pc::FileStamp stamp) {
  if (!prepared_) return;
  filled_[i] = true;
  // A source read that fails fails the copy.
  copies_[i].Do([&] {
    int e = source.seek(0);
    if (e == pc::doserr::None) e = CopyBlocks(source, copies_[i].Take());
    if (e != pc::doserr::None) throw pc::FileFault{e, std::string(kOutputNames[i]), "read"};
  });
  copies_[i].SetStamp(stamp);
  copies_[i].StartFlush();
}

void HostCopies::Flush(std::size_t i) {
  if (prepared_) copies_[i].Flush();
}

bool HostCopies::PutInPlace(pc::Machine& m, const Settings& s) {
  const std::string& dir = s.CfgDirFilesPath;
  bool all = true;
  m.con.newline();
  for (std::size_t i = 0; i < kCopiedOutputs; ++i) {
    const std::string name(kOutputNames[i]);
    int result = 0;
    if (prepared_) {
      if (filled_[i]) copies_[i].Do([&] { copies_[i].Commit(); });
      result = filled_[i] && !copies_[i].Failed() ? 0 : -1;
    } else {
      // CopyFile finds the destination to be the file itself and leaves it
      // alone: the file is already where the host looks.
      CopyFile(m, name, dir + name, result);
    }
    // A failed copy is reported on purpose, though the builder once said
    // "copied" regardless: the host would go on reading the old file there.
    m.con.printLine(result == 0 ? name + " copied to " + dir + "."
                                : name + " could not be copied to " + dir + ".");
    all = all && result == 0;
  }
  return all;
}

}  // namespace korven::catbuild
