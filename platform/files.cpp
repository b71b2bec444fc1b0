// Files and directory search with DOS naming: "\" separators and names that match
// without regard to case, so that the archives and data files written on DOS are found.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "platform/backend.h"
#include "platform/cp437.h"

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The names in a directory, sorted so that every listing and every case-insensitive
// lookup gives the same answer whatever order the file system keeps.
std::vector<std::string> DirectoryNames(const std::string& dir) {
  std::vector<std::string> names;
  DIR* handle = opendir(dir.empty() ? "." : dir.c_str());
  if (handle == nullptr) return names;
  while (dirent* entry = readdir(handle)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(handle);
  std::sort(names.begin(), names.end());
  return names;
}

bool PathExists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// DOS-style error code of the last failed open.
int OpenErrorCode(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return 2;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return 5;
    case EMFILE:
    case ENFILE:
      return 4;
    default:
      return 5;
  }
}

constexpr int kIoAccessDenied = 5;
constexpr int kIoFileNotOpen = 103;
constexpr int kIoDiskRead = 100;
constexpr int kIoDiskWrite = 101;
// Bytes read from a file at a time.
constexpr std::size_t kReadChunk = 64 * 1024;
// Permissions of a new file before the umask, as any editor gives them.
constexpr mode_t kNewFileMode = 0666;

// The longest name a folder entry can have on the systems we run on (NAME_MAX).
constexpr std::size_t kLongestName = 255;
// A temporary of a store is named "." + the target's name + this mark and six of the
// letters: hidden, with a suffix no archive mask matches, and of a shape no file of the
// user's has, so that one left behind by a kill can be told and removed.
constexpr const char* kTemporaryMark = ".kinelab-";
constexpr const char* kTemporaryLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kTemporaryLetterCount = 6;
// A temporary older than this is no store at work any more.
constexpr int kLeftoverSeconds = 60;

// Create a new file of a name no other file has, of the temporaries' shape, in the folder,
// with the permissions any new file gets (the umask applies). Its descriptor (-1 and errno
// when none could be made) and its path.
int CreateTemporary(const std::string& folder, const std::string& base, std::string& path) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    uint64_t seed =
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<uint64_t>(::getpid()) << 32) ^ (++counter * 0x9E3779B97F4A7C15ULL);
    std::string suffix = kTemporaryMark;
    for (std::size_t i = 0; i < kTemporaryLetterCount; ++i, seed /= 36) {
      suffix += kTemporaryLetters[seed % 36];
    }
    // The temporary's name is the target's, hidden and with the suffix, cut so that a
    // target name as long as a folder takes still leaves room for the temporary's.
    path = Join(folder, "." + base.substr(0, kLongestName - 1 - suffix.size()) + suffix);
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, kNewFileMode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Whether a folder entry has the shape of a store's temporary.
bool IsTemporaryName(const std::string& name) {
  const std::size_t mark = std::char_traits<char>::length(kTemporaryMark);
  const std::size_t tail = mark + kTemporaryLetterCount;
  if (name.size() <= tail + 1 || name[0] != '.') return false;
  if (name.compare(name.size() - tail, mark, kTemporaryMark) != 0) return false;
  return name.find_first_not_of(kTemporaryLetters, name.size() - kTemporaryLetterCount) ==
         std::string::npos;
}

// Remove the temporaries that stores killed half way left in the folder: regular files of
// their shape, untouched for over a minute (a younger one may be a store at work).
void RemoveLeftTemporaries(const std::string& folder) {
  DIR* handle = opendir(folder.c_str());
  if (handle == nullptr) return;
  const time_t now = ::time(nullptr);
  while (dirent* entry = readdir(handle)) {
    const std::string name = entry->d_name;
    if (!IsTemporaryName(name)) continue;
    const std::string path = Join(folder, name);
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        now - info.st_mtime > kLeftoverSeconds) {
      ::unlink(path.c_str());
    }
  }
  closedir(handle);
}

// The DOS-style code of a store that failed with the error.
int WriteErrorCode(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return kIoFileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ENAMETOOLONG:
      return kIoAccessDenied;
    default:
      return kIoDiskWrite;
  }
}

// Open a file for reading only when it is a regular one, without waiting on a FIFO or a
// device of that name; -1 and the DOS-style code when it cannot be read.
int OpenRegularFile(const std::string& path, struct stat& info, int& ioResult) {
  if (path.empty()) {
    ioResult = kIoFileNotFound;
    return -1;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    ioResult = OpenErrorCode(errno);
    return -1;
  }
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    ioResult = kIoAccessDenied;
    return -1;
  }
  // Reads of a regular file never wait anyway; the flag only kept the open from waiting.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  ioResult = 0;
  return fd;
}
// DOS text files may end with Ctrl-Z; nothing after it is text.
constexpr int kCtrlZ = 26;

bool SameLetter(char a, char b) {
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// * and ? against a whole name, without regard to case. A mismatch after a star retries
// that star with one more character and nothing before it: the last star is the only one
// worth moving, so the work is at most the name's length times the pattern's.
bool GlobMatch(const std::string& p, const std::string& n) {
  std::size_t pi = 0;
  std::size_t ni = 0;
  std::size_t starAt = std::string::npos;  // pattern position just after the last star
  std::size_t starName = 0;                // where the name resumes when that star grows
  while (ni < n.size()) {
    if (pi < p.size() && p[pi] == '*') {
      starAt = ++pi;
      starName = ni;
    } else if (pi < p.size() && (p[pi] == '?' || SameLetter(p[pi], n[ni]))) {
      ++pi;
      ++ni;
    } else if (starAt != std::string::npos) {
      pi = starAt;
      ni = ++starName;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

}  // namespace

std::string ResolvePath(const std::string& dosName) {
  if (dosName.empty()) return dosName;
  std::string name = dosName;
  std::replace(name.begin(), name.end(), '\\', '/');
  std::string resolved = name.front() == '/' ? "/" : "";
  bool lost = false;  // once a component does not exist, the rest is kept as typed
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string part = name.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    std::string exact = Join(resolved, part);
    if (part != "." && part != ".." && (lost || !PathExists(exact))) {
      // The program's names are code page 437 and the disk's UTF-8: a typed "citt\x85" is
      // the file "città", and a new file gets its name in UTF-8 too.
      const std::string onDisk = Join(resolved, FileNameToDisk(part));
      if (lost || PathExists(onDisk)) {
        exact = onDisk;
      } else {
        const std::string wanted = Lower(part);
        std::string found;
        for (const std::string& entry : DirectoryNames(resolved)) {
          // Only a name that the typed one spells: a "?" typed is a "?", not a letter that the
          // code page lacks and shows as one.
          bool exact = false;
          const std::string shown = FileNameFromDisk(entry, exact);
          if (exact && Lower(shown) == wanted) {
            found = entry;
            break;
          }
        }
        if (found.empty()) {
          lost = true;
          exact = onDisk;
        } else {
          exact = Join(resolved, found);
        }
      }
    }
    resolved = exact;
  }
  if (name.back() == '/' && resolved.back() != '/') resolved += '/';
  return resolved;
}

std::string FirstFreeName(const std::string& prefix, const std::string& extension) {
  for (int n = 0; n < 1000; ++n) {
    char number[4];
    std::snprintf(number, sizeof number, "%03d", n);
    const std::string name = prefix + number + extension;
    struct stat info;
    // A name that cannot be looked at is not taken for free either.
    if (::lstat(name.c_str(), &info) != 0 && errno == ENOENT) return name;
  }
  return "";
}

bool FileExists(const std::string& dosName) {
  return !dosName.empty() && IsRegularFile(ResolvePath(dosName));
}

TextFile::TextFile(TextFile&& other) noexcept {
  *this = std::move(other);
}

TextFile& TextFile::operator=(TextFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    open_ = other.open_;
    sourceEnded_ = other.sourceEnded_;
    readFailed_ = other.readFailed_;
    buffer_ = std::move(other.buffer_);
    position_ = other.position_;
    size_ = other.size_;
    lineNumber_ = other.lineNumber_;
    ioResult_ = other.ioResult_;
    other.fd_ = -1;
    other.open_ = false;
  }
  return *this;
}

TextFile::~TextFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool TextFile::OpenRead(const std::string& dosName) {
  if (open_) Close();
  lineNumber_ = 0;
  struct stat info;
  const int fd = OpenRegularFile(ResolvePath(dosName), info, ioResult_);
  if (fd < 0) return false;
  fd_ = fd;
  open_ = true;
  sourceEnded_ = false;
  readFailed_ = false;
  buffer_.clear();
  position_ = 0;
  size_ = static_cast<long long>(info.st_size);
  return true;
}

void TextFile::OpenText(std::string bytes) {
  if (open_) Close();
  lineNumber_ = 0;
  ioResult_ = 0;
  open_ = true;
  sourceEnded_ = true;
  readFailed_ = false;
  buffer_ = std::move(bytes);
  position_ = 0;
  size_ = static_cast<long long>(buffer_.size());
}

int TextFile::Peek() {
  if (position_ < buffer_.size()) return static_cast<unsigned char>(buffer_[position_]);
  if (sourceEnded_) return -1;
  buffer_.resize(kReadChunk);
  position_ = 0;
  ssize_t n;
  do n = ::read(fd_, buffer_.data(), buffer_.size());
  while (n < 0 && errno == EINTR);
  if (n <= 0) {
    buffer_.clear();
    sourceEnded_ = true;
    readFailed_ = n < 0;
    return -1;
  }
  buffer_.resize(static_cast<std::size_t>(n));
  return static_cast<unsigned char>(buffer_[0]);
}

bool TextFile::ReadLine(std::string& line, std::size_t maxLength) {
  line.clear();
  if (!open_) {
    ioResult_ = kIoFileNotOpen;
    return false;
  }
  int c = Peek();
  if (c < 0 || c == kCtrlZ) {
    ioResult_ = readFailed_ ? kIoDiskRead : 0;
    return false;
  }
  while (c >= 0 && c != '\n' && c != '\r' && c != kCtrlZ) {
    if (line.size() < maxLength) line += static_cast<char>(c);
    ++position_;
    c = Peek();
  }
  if (c == '\r') {
    ++position_;
    if (Peek() == '\n') ++position_;
  } else if (c == '\n') {
    ++position_;
  }
  if (readFailed_) {
    ioResult_ = kIoDiskRead;
    return false;
  }
  ++lineNumber_;
  ioResult_ = 0;
  return true;
}

bool TextFile::Eof() {
  if (!open_) return true;
  const int c = Peek();
  return c < 0 || c == kCtrlZ;
}

bool TextFile::Close() {
  if (!open_) {
    ioResult_ = kIoFileNotOpen;
    return false;
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  open_ = false;
  buffer_.clear();
  buffer_.shrink_to_fit();
  position_ = 0;
  ioResult_ = readFailed_ ? kIoDiskRead : 0;
  return !readFailed_;
}

std::optional<std::string> ReadWholeFile(const std::string& dosName, std::size_t maxBytes) {
  struct stat info;
  int ioResult = 0;
  const int fd = OpenRegularFile(ResolvePath(dosName), info, ioResult);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  bool ok = static_cast<unsigned long long>(info.st_size) <= maxBytes;
  if (ok) bytes.reserve(static_cast<std::size_t>(info.st_size));
  char chunk[kReadChunk];
  while (ok) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    // A file that grows while it is read is held to the same bound.
    ok = bytes.size() + static_cast<std::size_t>(n) <= maxBytes;
    if (ok) bytes.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  return bytes;
}

namespace {

// Whether a store may put a new file at path: 0 when it may, otherwise the DOS-style code of
// why not. What counts is the name itself, never what a link of that name points at: a link
// is replaced by the store's own file in the folder, so a save cannot write into a file
// elsewhere. A regular file is replaced only when it could be written in place, and then
// keepMode holds its permissions for the new file (empty: the new file gets those of any new
// file). Only "no such file" means the name is free: when a look at it fails otherwise, a
// file may well be there, and it is not replaced blind.
int StoreTarget(const std::string& path, std::optional<mode_t>& keepMode) {
  keepMode.reset();
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT ? 0 : WriteErrorCode(errno);
  if (S_ISLNK(info.st_mode)) return 0;
  if (!S_ISREG(info.st_mode) || ::access(path.c_str(), W_OK) != 0) return kIoAccessDenied;
  keepMode = info.st_mode & 07777;
  return 0;
}

}  // namespace

int StoreFile(const std::string& dosName, const std::string& bytes) {
  const std::string path = ResolvePath(dosName);
  if (path.empty()) return kIoFileNotFound;
  std::optional<mode_t> keepMode;
  if (const int refused = StoreTarget(path, keepMode); refused != 0) return refused;
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  RemoveLeftTemporaries(folder);
  std::string temporary;
  const int fd = CreateTemporary(folder, base, temporary);
  if (fd < 0) return WriteErrorCode(errno);
  int error = 0;
  if (keepMode && ::fchmod(fd, *keepMode) != 0) error = errno;
  std::size_t done = 0;
  while (error == 0 && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // Synced before the rename: after a crash the name never holds a file that lacks its bytes.
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  // A backend that keeps the files elsewhere too has them before the name changes, so that a
  // content it could not keep never replaces the old one.
  if (error == 0 && !CurrentBackend().KeepFile(path, bytes)) error = ENOSPC;
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return WriteErrorCode(error);
  }
  // The rename itself reaches the disk with the folder.
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    ::fsync(folderFd);
    ::close(folderFd);
  }
  return 0;
}

FileLock::~FileLock() {
  Release();
}

bool FileLock::Acquire(const std::string& dosName, int timeoutMs) {
  Release();
  const std::string path = ResolvePath(dosName);
  if (path.empty()) return false;
  const int fd =
      ::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW,
             kNewFileMode);
  // A link under the lock's name is no lock file: taking it would make or open a file
  // elsewhere.
  if (fd < 0) return false;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return true;
    }
    if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > deadline) {
      ::close(fd);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void FileLock::Release() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

bool WildcardMatch(const std::string& pattern, const std::string& name) {
  if (pattern == "*.*") return true;
  if (GlobMatch(pattern, name)) return true;
  // "NAME.*" also finds NAME without an extension, as on DOS.
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
      name.find('.') == std::string::npos) {
    return GlobMatch(pattern.substr(0, pattern.size() - 2), name);
  }
  return false;
}

namespace {

// Fill rec from the next pending entry; 18 when nothing is left.
int TakeNext(SearchRec& rec) {
  while (rec.nextPending < rec.pending.size()) {
    const SearchRec::Pending& entry = rec.pending[rec.nextPending++];
    struct stat info;
    if (::stat(entry.path.c_str(), &info) != 0) continue;  // gone since the search started
    const size_t slash = entry.path.rfind('/');
    rec.name = entry.shown;
    rec.diskName = slash == std::string::npos ? entry.path : entry.path.substr(slash + 1);
    rec.attr = S_ISDIR(info.st_mode) ? kDirectoryAttr : kArchiveAttr;
    rec.size = S_ISDIR(info.st_mode) ? 0 : static_cast<long>(info.st_size);
    return 0;
  }
  return 18;
}

// The shown name with "~k" before its extension (or at its end without one).
std::string ShownApart(const std::string& shown, int k) {
  std::size_t point = shown.rfind('.');
  if (point == std::string::npos || point == 0) point = shown.size();
  return shown.substr(0, point) + "~" + std::to_string(k) + shown.substr(point);
}

}  // namespace

int FindFirst(const std::string& pattern, uint8_t attributes, SearchRec& rec) {
  rec = SearchRec{};
  std::string name = pattern;
  std::replace(name.begin(), name.end(), '\\', '/');
  size_t slash = name.rfind('/');
  std::string dirPart = slash == std::string::npos ? "" : name.substr(0, slash + 1);
  std::string namePart = slash == std::string::npos ? name : name.substr(slash + 1);
  std::string dir;
  if (!dirPart.empty()) dir = ResolvePath(dirPart);
  // Each name converted once: a folder of many thousand names is listed in n log n.
  struct Entry {
    std::string disk;
    std::string shown;
    std::string key;  // the shown name in lower case
    bool exact = false;
  };
  std::vector<Entry> entries;
  for (std::string& disk : DirectoryNames(dir)) {
    Entry entry;
    entry.shown = FileNameFromDisk(disk, entry.exact);
    if (!WildcardMatch(namePart, entry.shown)) continue;
    entry.key = Lower(entry.shown);
    entry.disk = std::move(disk);
    entries.push_back(std::move(entry));
  }
  // Alphabetical without regard to case, as the names would list on DOS; of names that show
  // alike, the one that shows as it is comes first and keeps its name.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.key != b.key) return a.key < b.key;
    return a.exact && !b.exact;
  });
  std::vector<const Entry*> matches;
  for (const Entry& entry : entries) {
    struct stat info;
    if (::stat(Join(dir, entry.disk).c_str(), &info) != 0) continue;
    const bool isDir = S_ISDIR(info.st_mode);
    if (isDir && (attributes & kDirectoryAttr) == 0) continue;
    if (!isDir && !S_ISREG(info.st_mode)) continue;
    matches.push_back(&entry);
  }
  // No two entries show alike: a name that shows as another already does is told apart with
  // the first free "~k", so that a list of them says which is which.
  std::unordered_set<std::string> shown;
  for (const Entry* entry : matches) {
    if (entry->exact) shown.insert(entry->shown);
  }
  // The next "~k" to try for each shown name, so that many names showing alike cost no more
  // than as many tries.
  std::unordered_map<std::string, int> nextApart;
  rec.pending.reserve(matches.size());
  for (const Entry* entry : matches) {
    std::string as = entry->shown;
    if (!entry->exact && !shown.insert(as).second) {
      int& k = nextApart[entry->shown];
      do as = ShownApart(entry->shown, ++k);
      while (!shown.insert(as).second);
    }
    rec.pending.push_back({Join(dir, entry->disk), std::move(as)});
  }
  return TakeNext(rec);
}

int FindNext(SearchRec& rec) {
  return TakeNext(rec);
}

std::string FSearch(const std::string& name, const std::string& directoryList) {
  if (name.empty()) return "";
  if (FileExists(name)) return name;
  size_t start = 0;
  while (start <= directoryList.size()) {
    size_t end = directoryList.find(';', start);
    if (end == std::string::npos) end = directoryList.size();
    std::string dir = directoryList.substr(start, end - start);
    start = end + 1;
    if (dir.empty()) continue;
    char last = dir.back();
    std::string candidate =
        (last == '\\' || last == '/' || last == ':') ? dir + name : dir + "\\" + name;
    if (FileExists(candidate)) return candidate;
  }
  return "";
}

bool FileFound(const std::string& name) {
  return !FSearch(name, "").empty();
}

bool CannotCreate(const std::string& fileName) {
  const std::string path = ResolvePath(fileName);
  if (path.empty()) return true;
  std::optional<mode_t> keepMode;
  if (StoreTarget(path, keepMode) != 0) return true;
  // Whether the folder takes a new file, tried with one that is gone at once: the name
  // itself is not touched, so a save that fails or is given up leaves nothing.
  const std::size_t slash = path.rfind('/');
  std::string probe;
  const int fd = CreateTemporary(slash == std::string::npos ? "." : path.substr(0, slash + 1),
                                 "kinelab", probe);
  if (fd < 0) return true;
  ::close(fd);
  ::unlink(probe.c_str());
  return false;
}

std::string InstalledDataDirectory() {
  return InstalledDataDirectory(ProgramDirectory());
}

std::string InstalledDataDirectory(const std::string& programFolder) {
  const std::filesystem::path fromBin = KINELAB_DATA_FROM_BIN;
  if (fromBin.is_absolute()) return fromBin.string();
  if (programFolder.empty()) return {};
  return (std::filesystem::path(programFolder) / fromBin).lexically_normal().string();
}

std::string ProgramDirectory() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  const std::string program(path, static_cast<size_t>(length));
  const size_t slash = program.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : program.substr(0, slash);
}
