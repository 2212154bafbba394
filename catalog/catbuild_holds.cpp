// What the builder holds while it runs: the catalogue text, so that one
// build runs at a time, and the old outputs, so that nothing of the suite
// reads or holds them while their replacements are made.
#include "catalog/catbuild.h"
#include "lib/standard_stop.h"

namespace korven::catbuild {

namespace {

// The file held unshared, or nullptr when it is not there; a file that is
// there but refused (another program holds it) stops the build.
std::unique_ptr<pc::DosFile> HoldIfThere(pc::Machine& m, const std::string& name,
                                         pc::Access access) {
  int error = 0;
  std::unique_ptr<pc::DosFile> file = m.dos.open(name, access, pc::Share::Exclusive, error);
  if (file) return file;
  if (error == pc::doserr::FileNotFound || error == pc::doserr::PathNotFound) return nullptr;
  throw pc::FileFault{error, name, "open"};
}

}  // namespace

pc::TextReader HoldCatalogText(pc::Machine& m, const Settings& s) {
  try {
    return pc::TextReader(m.dos, s.CfgCatalogText, pc::Share::Exclusive);
  } catch (const pc::FileFault& fault) {
    if (fault.error == pc::doserr::FileNotFound || fault.error == pc::doserr::PathNotFound)
      RequireFile(m, s.CfgCatalogText, std::string(kProgram));
    // There but held: by another build, or by a program editing the text.
    StopBuild(m, fault.message(), kFileFailureStatus);
  }
}

HeldOutputs::HeldOutputs(pc::Machine& m, const Settings& s, bool differ) {
  for (std::size_t i = 0; i < kCopiedOutputs; ++i) {
    const std::string name(kOutputNames[i]);
    // Held for writing: a read-only output stops the build before it starts,
    // not halfway through putting the new set in place.
    if (auto f = HoldIfThere(m, name, pc::Access::ReadWrite)) files_.push_back(std::move(f));
    const std::string copy = s.CfgDirFilesPath + name;
    // A copy that is the file itself (another spelling) is held already.
    if (differ && !m.dos.sameFile(copy, name))
      if (auto f = HoldIfThere(m, copy, pc::Access::Read)) files_.push_back(std::move(f));
  }
  history_ = HoldIfThere(m, std::string(kFileHistName), pc::Access::ReadWrite);
}

void HeldOutputs::Release() {
  files_.clear();
  history_.reset();
}

}  // namespace korven::catbuild
