#pragma once
// Existence tests, deleting and copying files, and the free space of a drive,
// on the DOS services. None of them prints or stops: failures come back as
// result values. Existence tests give -1 or 0; DeleteFile and CopyFile give 0
// for success and otherwise an error value. A name longer than 79 characters
// is refused by the platform (it never reaches a file cut short).
#include <cstdint>
#include <string>

namespace pc {
class DosFile;
class Machine;
class ReplacingWriter;
}

namespace korven {

// result = -1 when name can be opened for reading (deny none; closed again at
// once), else 0. An empty name, a directory, or a file that another program
// holds with a mode that denies reading give 0.
void FileExists(pc::Machine& m, const std::string& name, int& result);
// The result of FileExists for name.
int FileThere(pc::Machine& m, const std::string& name);

// result = 0 when name was deleted, else the DOS error code (2 file not
// found, 3 path not found, 5 access denied); an empty name gives 2.
void DeleteFile(pc::Machine& m, const std::string& name, int& result);
// DeleteFile with the result ignored: a file that is not there is no error.
void KillFile(pc::Machine& m, const std::string& name);

// Copies source to dest with the source's date and time. result: 0 copied;
// -1 for an empty name, a destination that cannot be created, or a failed
// read or write; otherwise the DOS error code of opening the source (2, 3,
// 4, 5), in which case nothing is created. The new file is written beside
// dest and renamed into place only when complete, so a failed copy leaves
// the old dest as it was. A dest that is the source itself (another spelling,
// a case difference, a link) is left alone and gives 0.
void CopyFile(pc::Machine& m, const std::string& source, const std::string& dest, int& result);

// CopyFile from a file the caller already holds open (from its start), for
// a source held unshared; dest must be another file.
void CopyOpenFile(pc::Machine& m, pc::DosFile& source, const std::string& dest, int& result);

// The bytes of source, from where it stands to its end, written to out in
// blocks (the writer starts a long copy on its way to disk as it goes).
// Returns 0, or the DOS error code of a read that failed; a failed write is
// out's FileFault.
int CopyBlocks(pc::DosFile& source, pc::ReplacingWriter& out);

// Free bytes of a drive (0 = current, 1 = A:, ...; only the low 5 bits of
// drive count), at most 2,147,483,647; a drive that is not there gives 0.
void DiskFree(pc::Machine& m, int drive, int32_t& result);

}  // namespace korven
