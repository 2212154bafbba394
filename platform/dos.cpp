#include "platform/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "platform/dos_file.h"
#include "platform/dos_listing.h"
#include "platform/dos_names.h"
#include "platform/printer.h"

extern char** environ;

namespace pc {

namespace {

constexpr std::size_t MaxNameLength = 79;
constexpr std::string_view TemporaryMark = ".korven-";

// Adds the slash only when dir lacks one, so a drive rooted at / gives /A and not //A.
std::string joinPath(const std::string& dir, std::string_view name) {
  std::string out = dir;
  if (out.empty() || out.back() != '/') out += '/';
  out += name;
  return out;
}

// Expects an absolute path with no slash at its end: /x/A gives /x, and /A gives / instead of an
// empty string.
std::string parentOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Empty components are dropped, so /a//b/ gives a and b, and / gives an empty list.
std::vector<std::string> splitLinuxPath(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const auto end = std::min(path.find('/', start), path.size());
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Works on the text of the path and does not follow symbolic links. Slashes at the end are cut
// because below() expects one right after the root's length; / itself stays.
std::string normalDir(const std::string& dir) {
  std::error_code ec;
  std::string out = std::filesystem::absolute(dir, ec).lexically_normal().string();
  if (ec) out = dir;
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

// How far below root path lies, as components; false when it is outside.
bool below(const std::string& root, const std::string& path, std::vector<std::string>& rest) {
  // The root / needs its own case: it ends in the slash that the test below looks for after the
  // root, so /home would count as outside.
  if (root == "/") {
    rest = splitLinuxPath(path);
    return true;
  }
  if (path.compare(0, root.size(), root) != 0) return false;
  // A matching prefix must end at a component, or /database would count as lying below /data.
  if (path.size() > root.size() && path[root.size()] != '/') return false;
  rest = splitLinuxPath(std::string_view(path).substr(root.size()));
  return true;
}

// Read-only follows the owner's write bit alone, whoever runs the program. A directory gets no
// other attribute bit.
uint8_t attributesOf(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return attr::Directory;
  return attr::Archive | ((st.st_mode & S_IWUSR) ? 0 : attr::ReadOnly);
}

// Finds name in dir, the exact spelling first, else any spelling that
// differs only in case (the first in byte order, so the choice is stable).
// 0 and the entry's spelling and status, 2 when missing, 3 when dir is not
// a directory that can be read.
int lookup(const std::string& dir, std::string_view name, std::string& actual, struct stat& st) {
  if (::stat(joinPath(dir, name).c_str(), &st) == 0) {
    actual = name;
    return 0;
  }
  // Only a missing entry is worth a search by case; other failures, such as a directory without
  // access, are reported as they are.
  if (errno != ENOENT) return errno == ENOTDIR ? doserr::PathNotFound : dosErrorOf(errno);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return doserr::PathNotFound;
  std::string best;
  while (const dirent* e = ::readdir(d)) {
    // readdir gives entries in no fixed order, so the smallest is kept: for readme, README wins
    // over Readme.
    const std::string_view n = e->d_name;
    if (n != "." && n != ".." && equalIgnoringCase(n, name) && (best.empty() || n < best)) best = n;
  }
  ::closedir(d);
  // The second stat also fails for a symbolic link that leads nowhere, which then counts as
  // missing.
  if (best.empty() || ::stat(joinPath(dir, best).c_str(), &st) != 0) return doserr::FileNotFound;
  actual = best;
  return 0;
}

// Characters DOS refused in a name. A ':' belongs only after the drive
// letter, or closing a device's name ("LPT1:"); the wildcards are left to
// the callers, since a search takes them in its last part.
bool namable(std::string_view part, bool last) {
  for (std::size_t i = 0; i < part.size(); ++i) {
    const auto c = static_cast<unsigned char>(part[i]);
    if (c < 0x20 || c == 0x7F || std::strchr("\"+,;<=>[]|", c)) return false;
    if (c == ':' && !(last && i + 1 == part.size() && deviceNamed(part) != Device::None)) return false;
  }
  return true;
}

// A DOS name taken apart.
struct DosName {
  int error = 0;
  char drive = 0;
  // Set when a slash comes first after the drive prefix: C:\DATA starts at the root, C:DATA at
  // that drive's own current directory.
  bool absolute = false;
  // Never holds empty strings; . and .. stay in the list, and walk interprets them.
  std::vector<std::string> parts;
};

// A directory reached by a name: the drive and the entries from its root.
struct Place {
  int error = 0;
  std::string dir;
  // Spelled as on disk, so it can be stored as a current directory and joined to the drive's root
  // again.
  std::vector<std::string> rel;
};

}  // namespace

struct Dos::Impl {
  std::map<char, std::string> drives;
  std::map<char, std::vector<std::string>> cwd;  // per drive, spelled as on disk
  char current = 'C';
  std::shared_ptr<FileContext> context = std::make_shared<FileContext>();

  // Counts a faultable operation on the named files; true when it fails.
  bool fault(std::vector<std::string> names) { return context->faults.take(std::move(names)); }

  // The drive must exist, since at() throws for an unknown letter.
  std::string dirOf(char drive, const std::vector<std::string>& rel) const {
    std::string out = drives.at(drive);
    for (const auto& p : rel) out = joinPath(out, p);
    return out;
  }

  // Here 0 means the current drive, 1 is A and 3 is C. The result is not checked, so callers look
  // it up in the map before use.
  char letterOf(int drive) const { return drive == 0 ? current : char('A' + drive - 1); }

  DosName parse(std::string_view name) const {
    DosName n;
    if (name.size() > MaxNameLength || name.find('\0') != std::string_view::npos) {
      n.error = doserr::PathNotFound;
      return n;
    }
    if (name.empty()) {
      n.error = doserr::FileNotFound;
      return n;
    }
    n.drive = current;
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
      n.drive = upperCase(name.substr(0, 1))[0];
      name.remove_prefix(2);
      if (!drives.count(n.drive)) {
        n.error = doserr::PathNotFound;
        return n;
      }
    }
    n.absolute = !name.empty() && (name[0] == '\\' || name[0] == '/');
    std::size_t start = 0;
    while (start <= name.size()) {
      const auto end = std::min(name.find_first_of("\\/", start), name.size());
      if (end > start) {
        std::string part(name.substr(start, end - start));
        // Only "." and ".." name directories by dots alone; "..." is no
        // name in DOS, and must not become ".." once its last dot goes.
        if (part != "." && part != ".." && part.find_first_not_of('.') == std::string::npos) {
          n.error = doserr::PathNotFound;
          return n;
        }
        if (!namable(part, end == name.size())) {
          n.error = doserr::PathNotFound;
          return n;
        }
        // "USERS." is USERS with an empty extension, as DOS reads it.
        if (part.size() > 1 && part.back() == '.' && part != "..") part.pop_back();
        n.parts.push_back(std::move(part));
      }
      start = end + 1;
    }
    return n;
  }

  // Follows the first count parts of n, each of which must be a directory.
  Place walk(const DosName& n, std::size_t count) const {
    Place p;
    // A drive without an entry in cwd stands at its root.
    if (!n.absolute) p.rel = cwd.count(n.drive) ? cwd.at(n.drive) : std::vector<std::string>{};
    for (std::size_t i = 0; i < count; ++i) {
      const std::string& part = n.parts[i];
      if (part == ".") continue;
      if (part == "..") {
        // The drive's root has no parent, so a name cannot climb out of the drive with .. entries.
        if (p.rel.empty()) {
          p.error = doserr::PathNotFound;
          return p;
        }
        // Drops the last entry of the name rather than asking Linux for .., so after a symbolic
        // link it leads back to the directory that holds the link.
        p.rel.pop_back();
        continue;
      }
      std::string actual;
      struct stat st;
      // The order matters: st is filled only when lookup succeeds, so the directory test has to
      // come last.
      if (hasWildcard(part) || lookup(dirOf(n.drive, p.rel), part, actual, st) != 0 ||
          !S_ISDIR(st.st_mode)) {
        p.error = doserr::PathNotFound;
        return p;
      }
      // Keeps the spelling found on disk, because the next lookup builds a Linux path from it and
      // Linux tells case apart.
      p.rel.push_back(actual);
    }
    p.dir = dirOf(n.drive, p.rel);
    return p;
  }

  // A directory search: calls offer(name shown, status) for each entry
  // listed, in the order DOS listed them. With namesOnly, an entry that the
  // directory itself shows to be a plain file or a directory is judged by
  // that and offered without a status (nullptr); any other is looked at.
  // 0, or the DOS error of the mask.
  template <typename Offer>
  int list(std::string_view mask, uint8_t attributes, bool namesOnly, const Offer& offer) const {
    const DosName n = parse(mask);
    if (n.error) return n.error;
    if (n.parts.empty()) return doserr::FileNotFound;
    const Place p = walk(n, n.parts.size() - 1);
    if (p.error) return p.error;
    const std::string maskForm = entryForm(n.parts.back());
    // Hidden, system and directory entries only when the mask asks for them.
    const uint8_t shown = attributes | attr::ReadOnly | attr::Archive;

    const int dirFd = ::open(p.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return doserr::PathNotFound;
    const struct Closer {
      int fd;
      ~Closer() { ::close(fd); }
    } closer{dirFd};
    // Every entry a search may offer: its upper-case name (as its name order:
    // a valid 8.3 name has at most 12 characters, none of them NUL), its
    // spelling and its type. Of the spellings of one name, the one the name
    // finds is the exact upper-case one, else the first in byte order: in
    // either case the first of its group once sorted, as an upper-case letter
    // sorts before its lower-case one.
    std::vector<ListedEntry> entries;
    std::string spellings;
    readListed(dirFd, entries, spellings);
    const auto spelling = [&](const ListedEntry& e) { return std::string(spellings, e.at, e.length); };
    sortListed(entries, spellings);
    // "*.*" and the like: every name fits.
    const bool everyName = maskForm.find_first_not_of('?') == std::string::npos;

    struct stat st;
    const auto judge = [&](std::string_view name, bool statted) {
      if (!statted || (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))) return;
      if (attributesOf(st) & ~shown) return;
      offer(name, &st);
    };
    // A subdirectory lists itself and its parent first; the root has neither.
    if (!p.rel.empty()) {
      if (fitsMask(maskForm, entryForm("."))) judge(".", ::stat(p.dir.c_str(), &st) == 0);
      if (fitsMask(maskForm, entryForm(".."))) judge("..", ::stat(parentOf(p.dir).c_str(), &st) == 0);
    }
    // Each status through the open directory: one component to look up.
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const ListedEntry& e = entries[i];
      if (i > 0 && entries[i - 1].key == e.key) continue;
      char bytes[12];
      const std::string_view key(bytes, nameBytes(e.key, bytes));
      if (!everyName && !fitsMask(maskForm, entryForm(key))) continue;
      if (namesOnly && (e.type == DT_REG || e.type == DT_DIR)) {
        // A plain file is always listed, a directory only when asked for.
        if (e.type == DT_REG || (shown & attr::Directory)) offer(key, nullptr);
        continue;
      }
      judge(key, ::fstatat(dirFd, spelling(e).c_str(), &st, 0) == 0);
    }
    return 0;
  }

  // Where a name leads, with the status of what is there.
  Resolved resolve(std::string_view name, struct stat* st = nullptr) const {
    Resolved r;
    const DosName n = parse(name);
    if (n.error) {
      r.error = n.error;
      return r;
    }
    struct stat local;
    if (!st) st = &local;
    // A name with no parts, such as C:\, is treated as the directory itself.
    const std::string last = n.parts.empty() ? "." : n.parts.back();
    // These name a directory, so walk takes every part, the last included, and no lookup follows.
    if (last == "." || last == "..") {
      const Place p = walk(n, n.parts.size());
      r.error = p.error;
      r.path = p.dir;
      r.exists = !p.error && ::stat(p.dir.c_str(), st) == 0;
      return r;
    }
    const Place p = walk(n, n.parts.size() - 1);
    if (p.error) {
      r.error = p.error;
      return r;
    }
    // Tested after the walk, so a device name behind a missing directory is still an error. For a
    // device neither path nor *st is filled; callers must test device before they use either.
    if ((r.device = deviceNamed(last)) != Device::None) {
      r.exists = true;
      return r;
    }
    if (hasWildcard(last)) {
      r.error = doserr::PathNotFound;
      return r;
    }
    std::string actual;
    const int e = lookup(p.dir, last, actual, *st);
    r.error = e;
    // The path is set even when the entry is missing, with the name as typed, so that create,
    // makeDir and rename know where to put the new entry.
    r.path = joinPath(p.dir, e == 0 ? actual : last);
    r.exists = e == 0;
    return r;
  }
};

Dos::Dos(DosOptions options) : impl_(std::make_shared<Impl>()) {
  for (const auto& [letter, dir] : options.drives) {
    const char l = upperCase(std::string(1, letter))[0];
    if (l >= 'A' && l <= 'Z' && !dir.empty()) impl_->drives[l] = normalDir(dir);
  }
  // Without a starting directory each drive begins at its root; C is preferred, else the first
  // letter in the map.
  if (options.cwd.empty()) {
    if (impl_->drives.empty()) impl_->drives['C'] = "/";
    impl_->current = impl_->drives.count('C') ? 'C' : impl_->drives.begin()->first;
    return;
  }
  const std::string cwd = normalDir(options.cwd);
  std::size_t bestLength = 0;
  bool found = false;
  std::vector<std::string> bestRest;
  for (const auto& [letter, root] : impl_->drives) {
    std::error_code ec;
    // The process's working directory usually comes with symbolic links resolved, so a root
    // configured through a link would not match as a prefix. Both spellings of the root are tried.
    const std::string real = normalDir(std::filesystem::weakly_canonical(root, ec).string());
    for (const std::string& r : {root, real}) {
      std::vector<std::string> rest;
      // The deepest root wins: with drives at /data and /data/work, a start in /data/work/x picks
      // the second drive and leaves x as its current directory. On equal length the earlier letter
      // keeps its place.
      if (below(r, cwd, rest) && (!found || r.size() > bestLength)) {
        found = true;
        bestLength = r.size();
        impl_->current = letter;
        bestRest = std::move(rest);
      }
    }
  }
  if (found) {
    impl_->cwd[impl_->current] = std::move(bestRest);
    return;
  }
  // Outside every drive: a drive of its own for the whole tree, so that a
  // plain run with no settings works anywhere.
  char letter = 'C';
  while (letter <= 'Z' && impl_->drives.count(letter)) ++letter;
  if (letter > 'Z') letter = impl_->drives.count('A') ? 'B' : 'A';
  impl_->drives[letter] = "/";
  impl_->current = letter;
  // The root is /, so the components of the Linux directory are the drive's current directory as
  // they stand.
  impl_->cwd[letter] = splitLinuxPath(cwd);
}

DosOptions Dos::optionsFromEnvironment() {
  DosOptions o;
  static const std::string prefix = "KORVEN_DRIVE_";
  for (char** e = environ; e && *e; ++e) {
    const std::string_view entry = *e;
    // The prefix has 13 characters, so the letter is at index 13, the equals sign at 14 and the
    // value from 15 on. A longer drive name fails the test at 14, and an empty value fails the
    // size test.
    if (entry.size() > prefix.size() + 2 && entry.compare(0, prefix.size(), prefix) == 0 &&
        entry[prefix.size() + 1] == '=') {
      const char letter = upperCase(entry.substr(prefix.size(), 1))[0];
      if (letter >= 'A' && letter <= 'Z') o.drives[letter] = std::string(entry.substr(prefix.size() + 2));
    }
  }
  std::error_code ec;
  // On failure the path is empty, which leads the constructor to start at a drive's root.
  o.cwd = std::filesystem::current_path(ec).string();
  return o;
}

Dos::Resolved Dos::resolve(std::string_view dosName) const { return impl_->resolve(dosName); }

namespace {

std::function<void(const std::string&)> sinkFor(Device d, Printer* printer,
                                                 const std::function<void(const std::string&)>& con) {
  // The lambda keeps the bare pointer, so the printer must outlive the open device. The console
  // function is copied instead: replacing consoleOut later does not change files already open.
  if (d == Device::Printer && printer) return [printer](const std::string& s) { printer->write(s); };
  if (d == Device::Console) return con;
  return {};
}

int accessFlags(Access a) {
  return a == Access::Read ? O_RDONLY : a == Access::Write ? O_WRONLY : O_RDWR;
}

}  // namespace

std::unique_ptr<DosFile> Dos::open(std::string_view name, Access access, Share share, int& error) {
  struct stat st;
  const Resolved r = impl_->resolve(name, &st);
  if (r.device != Device::None) {
    error = 0;
    return openDevice(r.device, sinkFor(r.device, printer_, consoleOut));
  }
  error = r.error;
  if (error) return nullptr;
  if (!S_ISREG(st.st_mode)) {
    error = doserr::AccessDenied;
    return nullptr;
  }
  return openDiskFile(r.path, accessFlags(access), access, share, false, impl_->context,
                      std::string(name), error);
}

std::unique_ptr<DosFile> Dos::openWritable(std::string_view name, Share share, bool truncate,
                                           int& error) {
  struct stat st;
  const Resolved r = impl_->resolve(name, &st);
  if (r.device != Device::None) {
    error = 0;
    return openDevice(r.device, sinkFor(r.device, printer_, consoleOut));
  }
  if (r.error && r.error != doserr::FileNotFound) {
    error = r.error;
    return nullptr;
  }
  if (r.exists && !S_ISREG(st.st_mode)) {
    error = doserr::AccessDenied;
    return nullptr;
  }
  if ((truncate || !r.exists) && impl_->fault({std::string(name)})) {
    error = doserr::AccessDenied;
    return nullptr;
  }
  return openDiskFile(r.path, O_RDWR | O_CREAT, Access::ReadWrite, share, truncate, impl_->context,
                      std::string(name), error);
}

std::unique_ptr<DosFile> Dos::create(std::string_view name, Share share, int& error) {
  return openWritable(name, share, true, error);
}

std::unique_ptr<DosFile> Dos::openOrCreate(std::string_view name, Share share, int& error) {
  return openWritable(name, share, false, error);
}

std::unique_ptr<DosFile> Dos::createTemporary(std::string_view name, int& error) {
  const Resolved r = impl_->resolve(name);
  if (r.device != Device::None || (r.error && r.error != doserr::FileNotFound)) {
    error = r.device != Device::None ? doserr::AccessDenied : r.error;
    return nullptr;
  }
  if (impl_->fault({std::string(name)})) {
    error = doserr::AccessDenied;
    return nullptr;
  }
  // The suffix after the last dot is longer than three characters, so the
  // name is never a valid 8.3 name.
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::random_device seed;
  std::mt19937 rng(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path = r.path + std::string(TemporaryMark);
    for (int i = 0; i < 8; ++i) path += digits[rng() % 36];
    auto f = openDiskFile(path, O_RDWR | O_CREAT | O_EXCL, Access::ReadWrite, Share::Exclusive, false,
                          impl_->context, std::string(name), error);
    if (f) return f;
    if (errno != EEXIST) return nullptr;  // anything but a clash of names is final
  }
  error = doserr::AccessDenied;
  return nullptr;
}

int Dos::remove(std::string_view name) {
  struct stat st;
  const Resolved r = impl_->resolve(name, &st);
  if (r.device != Device::None) return doserr::AccessDenied;
  if (r.error) return r.error;
  if (!S_ISREG(st.st_mode) || !(st.st_mode & S_IWUSR)) return doserr::AccessDenied;
  NameGuard guard(parentOf(r.path));
  if (const int e = guard.claim(r.path)) return e;
  if (impl_->fault({std::string(name)})) return doserr::AccessDenied;
  return ::unlink(r.path.c_str()) == 0 ? 0 : dosErrorOf(errno);
}

int Dos::rename(std::string_view from, std::string_view to) { return moveName(from, "", to, false); }

int Dos::replace(std::string_view from, std::string_view to) { return moveName(from, "", to, true); }

int Dos::replaceWithTemporary(const DosFile& temporary, std::string_view to) {
  return moveName(to, temporary.linuxPath(), to, true);
}

int Dos::moveName(std::string_view from, const std::string& fromPath, std::string_view to, bool over) {
  struct stat sa, sb;
  Resolved a;
  if (fromPath.empty()) {
    a = impl_->resolve(from, &sa);
  } else if (::stat(fromPath.c_str(), &sa) == 0) {
    a.path = fromPath;
    a.exists = true;
  } else {
    a.error = dosErrorOf(errno);
  }
  const Resolved b = impl_->resolve(to, &sb);
  if (a.device != Device::None || b.device != Device::None) return doserr::AccessDenied;
  if (a.error) return a.error;
  if (b.error && b.error != doserr::FileNotFound) return b.error;
  if (fromPath.empty() && impl_->parse(from).drive != impl_->parse(to).drive)
    return doserr::NotSameDevice;
  const bool self = b.exists && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  // A replace moves a file over a file; it deletes the old one, so what
  // a delete refuses, it refuses.
  if (over && (!S_ISREG(sa.st_mode) || (b.exists && !self && (!S_ISREG(sb.st_mode) || !(sb.st_mode & S_IWUSR)))))
    return doserr::AccessDenied;
  if (b.exists && !self && !over) return doserr::AccessDenied;
  // Only a change of case may land on the file's own name.
  const std::string target = self ? joinPath(parentOf(b.path), impl_->parse(to).parts.back()) : b.path;
  const std::multimap<FileId, int>* mine = over ? &impl_->context->open : nullptr;
  NameGuard guard(parentOf(a.path), parentOf(target));
  if (const int e = guard.claim(a.path, mine)) return e;
  if (b.exists && !self)
    if (const int e = guard.claim(b.path, mine); e && e != doserr::FileNotFound) return e;
  std::vector<std::string> names{std::string(to)};
  if (fromPath.empty()) names.emplace_back(from);
  if (impl_->fault(std::move(names))) return doserr::AccessDenied;
  if (self || (over && b.exists)) return ::rename(a.path.c_str(), target.c_str()) == 0 ? 0 : dosErrorOf(errno);
  // The new name was free when it was looked up; a file another program
  // made there since is left alone by a rename, and held up to the share
  // rules by a replace.
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (::renameat2(AT_FDCWD, a.path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno == EINVAL || errno == ENOSYS) {
      // A file system that cannot refuse to replace: test, then rename.
      struct stat st;
      if (::lstat(target.c_str(), &st) != 0)
        return ::rename(a.path.c_str(), target.c_str()) == 0 ? 0 : dosErrorOf(errno);
    } else if (errno != EEXIST) {
      return dosErrorOf(errno);
    }
    if (!over) return doserr::AccessDenied;
    if (const int e = guard.claim(target, mine); e == 0) {
      return ::rename(a.path.c_str(), target.c_str()) == 0 ? 0 : dosErrorOf(errno);
    } else if (e != doserr::FileNotFound) {
      return e;
    }
  }
  return doserr::AccessDenied;
}

int Dos::removeStaleTemporaries(std::string_view dosNameInDir) {
  const DosName n = impl_->parse(dosNameInDir);
  if (n.error || n.parts.empty()) return 0;
  const Place p = impl_->walk(n, n.parts.size() - 1);
  if (p.error) return 0;
  std::vector<std::string> found;
  if (DIR* d = ::opendir(p.dir.c_str())) {
    while (const dirent* e = ::readdir(d))
      if (std::string_view(e->d_name).find(TemporaryMark) != std::string_view::npos)
        found.push_back(joinPath(p.dir, e->d_name));
    ::closedir(d);
  }
  int removed = 0;
  NameGuard guard(p.dir);
  for (const std::string& path : found) {
    struct stat st;
    // A live run holds its temporary open, which the claim sees.
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && guard.claim(path) == 0 &&
        ::unlink(path.c_str()) == 0)
      ++removed;
  }
  return removed;
}

int Dos::getAttributes(std::string_view name, uint8_t& attributes) const {
  struct stat st;
  const Resolved r = impl_->resolve(name, &st);
  attributes = 0;
  // A device is reported with attributes 0 and no error.
  if (r.device != Device::None) return 0;
  if (r.error) return r.error;
  attributes = attributesOf(st);
  return 0;
}

int Dos::setAttributes(std::string_view name, uint8_t attributes) {
  struct stat st;
  const Resolved r = impl_->resolve(name, &st);
  if (r.device != Device::None) return doserr::AccessDenied;
  if (r.error) return r.error;
  if (attributes & (attr::Directory | attr::Volume)) return doserr::AccessDenied;
  // Directories and special entries succeed without a change.
  if (!S_ISREG(st.st_mode)) return 0;
  // Only read-only has a Linux counterpart: the owner's write bit.
  const mode_t mode = (attributes & attr::ReadOnly) ? (st.st_mode & ~S_IWUSR) : (st.st_mode | S_IWUSR);
  // Skips a chmod that would change nothing, as it could fail for a file of another owner. The
  // mask drops the file type; setting read-only turns 0664 into 0464, leaving the group's bit
  // alone.
  if ((mode & 07777) == (st.st_mode & 07777)) return 0;
  return ::chmod(r.path.c_str(), mode & 07777) == 0 ? 0 : dosErrorOf(errno);
}

int Dos::makeDir(std::string_view name) {
  const Resolved r = impl_->resolve(name);
  if (r.device != Device::None || r.exists) return doserr::AccessDenied;
  // Not found is the one result that leaves a free name in an existing directory.
  if (r.error != doserr::FileNotFound) return r.error;
  return ::mkdir(r.path.c_str(), 0777) == 0 ? 0 : dosErrorOf(errno);
}

int Dos::findFirst(std::string_view mask, uint8_t attributes, Search& search) const {
  search = Search{};
  const int e = impl_->list(mask, attributes, false, [&](std::string_view name, const struct stat* st) {
    FindData f;
    f.attr = attributesOf(*st);
    f.stamp = stampOf(st->st_mtime);
    f.size = S_ISDIR(st->st_mode) ? 0 : static_cast<uint32_t>(std::min<off_t>(st->st_size, 0xFFFFFFFF));
    f.name = name;
    search.entries.push_back(std::move(f));
  });
  if (e) return e;
  if (search.entries.empty()) return doserr::FileNotFound;
  search.next = 1;
  return 0;
}

int Dos::findNames(std::string_view mask, uint8_t attributes, std::vector<std::string>& names) const {
  names.clear();
  const int e = impl_->list(mask, attributes, true,
                            [&](std::string_view name, const struct stat*) { names.emplace_back(name); });
  if (e) return e;
  return names.empty() ? doserr::FileNotFound : 0;
}

int Dos::findNames(std::string_view mask, uint8_t attributes, std::vector<NameOrder>& names) const {
  names.clear();
  const int e = impl_->list(mask, attributes, true,
                            [&](std::string_view name, const struct stat*) { names.push_back(nameOrder(name)); });
  if (e) return e;
  return names.empty() ? doserr::FileNotFound : 0;
}

int Dos::findNext(Search& search) const {
  // next stays put at the end, so repeated calls give the same answer.
  if (search.next >= search.entries.size()) return doserr::NoMoreFiles;
  ++search.next;
  return 0;
}

std::optional<uint64_t> Dos::freeBytes(int drive) const {
  const char letter = impl_->letterOf(drive);
  if (!impl_->drives.count(letter)) return std::nullopt;
  struct statvfs vfs;
  if (::statvfs(impl_->drives.at(letter).c_str(), &vfs) != 0) return std::nullopt;
  // Counts blocks open to ordinary users, without those reserved for root. Both factors are
  // widened first so the product is computed in 64 bits.
  return static_cast<uint64_t>(vfs.f_bavail) * static_cast<uint64_t>(vfs.f_frsize);
}

// Numbered from 0 for A, so C is 2; freeBytes and currentDir instead take 0 as the current drive
// and 1 as A.
int Dos::currentDrive() const { return impl_->current - 'A'; }

int Dos::setCurrentDrive(int drive) {
  const char letter = static_cast<char>('A' + drive);
  if (drive < 0 || drive > 25 || !impl_->drives.count(letter)) return doserr::InvalidDrive;
  impl_->current = letter;
  return 0;
}

// The result has no drive and no leading backslash: two levels down gives DATA\OLD. The root and
// an unknown drive both give an empty string.
std::string Dos::currentDir(int drive) const {
  const char letter = impl_->letterOf(drive);
  if (!impl_->cwd.count(letter)) return "";
  std::string out;
  for (const auto& p : impl_->cwd.at(letter)) {
    if (!out.empty()) out += '\\';
    out += upperCase(p);
  }
  return out;
}

int Dos::changeDir(std::string_view name) {
  const DosName n = impl_->parse(name);
  if (n.error) return doserr::PathNotFound;
  const Place p = impl_->walk(n, n.parts.size());
  if (p.error) return p.error;
  // Changes the directory of the drive in the name only; the current drive stays, so a change on D
  // while C is current shows once D is selected.
  impl_->cwd[n.drive] = p.rel;
  return 0;
}

std::string Dos::linuxCwd() const {
  const auto it = impl_->cwd.find(impl_->current);
  return impl_->dirOf(impl_->current, it == impl_->cwd.end() ? std::vector<std::string>{} : it->second);
}

const std::map<char, std::string>& Dos::drives() const { return impl_->drives; }

// Compares what the names lead to, not their text: device and inode numbers match for any spelling
// and for hard links. A DOS device equals only the same device, and a missing name equals nothing.
bool Dos::sameFile(std::string_view a, std::string_view b) const {
  struct stat sa, sb;
  const Resolved ra = impl_->resolve(a, &sa);
  const Resolved rb = impl_->resolve(b, &sb);
  if (!ra.exists || !rb.exists) return false;
  if (ra.device != Device::None || rb.device != Device::None) return ra.device == rb.device;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void Dos::failAt(int n) {
  FaultPlan& f = impl_->context->faults;
  f.failing = n > 0 ? f.done + n : 0;
  f.fired = false;
  f.names.clear();
}

int Dos::faultableOps() const { return int(impl_->context->faults.done); }

bool Dos::faultFired() const { return impl_->context->faults.fired; }

const std::vector<std::string>& Dos::faultedNames() const { return impl_->context->faults.names; }

std::string Dos::faultedName() const {
  const auto& names = faultedNames();
  return names.empty() ? "" : names.front();
}

void Dos::failWriteAfter(int n) { impl_->context->faults.writesLeft = n > 0 ? n : 0; }

void Dos::setIoHook(std::function<void()> hook) { impl_->context->onIo = std::move(hook); }

}  // namespace pc
