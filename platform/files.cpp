// Files and directory search with DOS naming: "\" separators and names that match
// without regard to case, so that the archives and data files written on DOS are found.
#include "platform/files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/backend.h"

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

constexpr int kIoFileNotOpen = 103;
constexpr int kIoDiskRead = 100;
constexpr int kIoDiskWrite = 101;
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
    if (!lost && part != "." && part != ".." && !PathExists(exact)) {
      std::string wanted = Lower(part);
      std::string found;
      for (const std::string& entry : DirectoryNames(resolved)) {
        if (Lower(entry) == wanted) {
          found = entry;
          break;
        }
      }
      if (found.empty()) {
        lost = true;
      } else {
        exact = Join(resolved, found);
      }
    }
    resolved = exact;
  }
  if (name.back() == '/' && resolved.back() != '/') resolved += '/';
  return resolved;
}

bool FileExists(const std::string& dosName) {
  return !dosName.empty() && IsRegularFile(ResolvePath(dosName));
}

TextFile::TextFile(TextFile&& other) noexcept
    : file_(other.file_),
      writing_(other.writing_),
      lineNumber_(other.lineNumber_),
      ioResult_(other.ioResult_) {
  other.file_ = nullptr;
}

TextFile& TextFile::operator=(TextFile&& other) noexcept {
  if (this != &other) {
    if (file_ != nullptr) std::fclose(file_);
    file_ = other.file_;
    writing_ = other.writing_;
    lineNumber_ = other.lineNumber_;
    ioResult_ = other.ioResult_;
    other.file_ = nullptr;
  }
  return *this;
}

TextFile::~TextFile() {
  if (file_ != nullptr) std::fclose(file_);
}

bool TextFile::OpenRead(const std::string& dosName) {
  if (file_ != nullptr) Close();
  lineNumber_ = 0;
  writing_ = false;
  std::string path = ResolvePath(dosName);
  struct stat info;
  if (path.empty() || ::stat(path.c_str(), &info) != 0) {
    ioResult_ = 2;
    return false;
  }
  if (S_ISDIR(info.st_mode)) {
    ioResult_ = 5;
    return false;
  }
  file_ = std::fopen(path.c_str(), "rb");
  if (file_ == nullptr) {
    ioResult_ = OpenErrorCode(errno);
    return false;
  }
  ioResult_ = 0;
  return true;
}

bool TextFile::OpenWrite(const std::string& dosName) {
  if (file_ != nullptr) Close();
  lineNumber_ = 0;
  writing_ = true;
  std::string path = ResolvePath(dosName);
  if (path.empty()) {
    ioResult_ = 2;
    return false;
  }
  struct stat info;
  if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    ioResult_ = 5;
    return false;
  }
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) {
    ioResult_ = OpenErrorCode(errno);
    return false;
  }
  ioResult_ = 0;
  return true;
}

bool TextFile::ReadLine(std::string& line) {
  line.clear();
  if (file_ == nullptr || writing_) {
    ioResult_ = kIoFileNotOpen;
    return false;
  }
  int c = std::fgetc(file_);
  if (c == EOF || c == kCtrlZ) {
    if (c == kCtrlZ) std::ungetc(c, file_);
    ioResult_ = std::ferror(file_) ? kIoDiskRead : 0;
    return false;
  }
  while (c != EOF && c != '\n' && c != kCtrlZ) {
    line += static_cast<char>(c);
    c = std::fgetc(file_);
  }
  if (c == kCtrlZ) std::ungetc(c, file_);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (std::ferror(file_)) {
    ioResult_ = kIoDiskRead;
    return false;
  }
  ++lineNumber_;
  ioResult_ = 0;
  return true;
}

bool TextFile::Eof() {
  if (file_ == nullptr || writing_) return true;
  int c = std::fgetc(file_);
  if (c == EOF) return true;
  std::ungetc(c, file_);
  return c == kCtrlZ;
}

bool TextFile::Write(const std::string& bytes) {
  if (file_ == nullptr || !writing_) {
    ioResult_ = kIoFileNotOpen;
    return false;
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    ioResult_ = kIoDiskWrite;
    return false;
  }
  ioResult_ = 0;
  return true;
}

bool TextFile::WriteLine(const std::string& line) {
  return Write(line + "\r\n");
}

bool TextFile::Close() {
  if (file_ == nullptr) {
    ioResult_ = kIoFileNotOpen;
    return false;
  }
  bool ok = true;
  if (writing_ && std::fflush(file_) != 0) ok = false;
  // A write that failed earlier leaves the stream's error flag set.
  if (std::ferror(file_)) ok = false;
  if (std::fclose(file_) != 0) ok = false;
  file_ = nullptr;
  ioResult_ = ok ? 0 : (writing_ ? kIoDiskWrite : kIoDiskRead);
  // A file written in full is stored before the program goes on.
  if (ok && writing_) CurrentBackend().FileWritten();
  return ok;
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

// Fill rec from the first pending path; 18 when nothing is left.
int TakeNext(SearchRec& rec) {
  while (!rec.pending.empty()) {
    std::string path = rec.pending.front();
    rec.pending.erase(rec.pending.begin());
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) continue;  // gone since the search started
    size_t slash = path.rfind('/');
    rec.name = slash == std::string::npos ? path : path.substr(slash + 1);
    rec.attr = S_ISDIR(info.st_mode) ? kDirectoryAttr : kArchiveAttr;
    rec.size = S_ISDIR(info.st_mode) ? 0 : static_cast<long>(info.st_size);
    return 0;
  }
  return 18;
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
  std::vector<std::string> names = DirectoryNames(dir);
  // Alphabetical without regard to case, as the names would list on DOS.
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
  for (const std::string& entry : names) {
    if (!WildcardMatch(namePart, entry)) continue;
    std::string path = Join(dir, entry);
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) continue;
    bool isDir = S_ISDIR(info.st_mode);
    if (isDir && (attributes & kDirectoryAttr) == 0) continue;
    if (!isDir && !S_ISREG(info.st_mode)) continue;
    rec.pending.push_back(path);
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
  TextFile file;
  if (!file.OpenWrite(fileName)) return true;
  file.Close();
  return false;
}

std::string InstalledDataDirectory() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return InstalledDataDirectory(error ? std::string() : program.parent_path().string());
}

std::string InstalledDataDirectory(const std::string& programFolder) {
  const std::filesystem::path fromBin = KINELAB_DATA_FROM_BIN;
  if (fromBin.is_absolute()) return fromBin.string();
  if (programFolder.empty()) return {};
  return (std::filesystem::path(programFolder) / fromBin).lexically_normal().string();
}
