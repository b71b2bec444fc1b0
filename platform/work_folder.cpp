// The working folder's shipped files, kept up to date by the rule of work_folder.h. Every
// file is written through the store, so a start never writes through a link, two starts never
// share a temporary, and a start killed at any moment leaves each file whole.
//
// Two starts preparing one folder at once need no turns: each file they write is one of the
// shipped contents, whole, and a record that a start writes without a file the other copied
// in only leaves that file unrecorded, which the next start takes as shipped again because it
// holds the shipped content.
#include "platform/work_folder.h"

#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>

#include "platform/files.h"
#include "platform/sha256.h"

namespace {

namespace fs = std::filesystem;

// Shipped files are copied whole through memory; none comes near this.
constexpr std::size_t kLargestShippedFile = 64u << 20;
constexpr std::size_t kDigestLength = 64;
const char* const kVersionPrefix = "kinelab ";

struct ListEntry {
  std::string digest;
  std::string name;
};

bool IsDigest(const std::string& text) {
  return text.size() == kDigestLength &&
         text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// A name that stays inside the working folder: relative, of plain components (no "." or
// ".."), and without the "\" that the program's names take for a separator.
bool IsPlainName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
  for (const auto& part : fs::path(name)) {
    if (part.empty() || part == "." || part == "..") return false;
  }
  return name.back() != '/';
}

// "DIGEST  NAME", as sha256sum writes it ("DIGEST *NAME" for a file it read as binary).
std::optional<ListEntry> ParseLine(const std::string& line) {
  if (line.size() < kDigestLength + 3 || line[kDigestLength] != ' ' ||
      (line[kDigestLength + 1] != ' ' && line[kDigestLength + 1] != '*')) {
    return std::nullopt;
  }
  ListEntry entry{line.substr(0, kDigestLength), line.substr(kDigestLength + 2)};
  if (!IsDigest(entry.digest) || !IsPlainName(entry.name)) return std::nullopt;
  return entry;
}

enum class ListState { kRead, kAbsent, kUnreadable };

// Read a list of digests; the record's first line (its version) goes to heading when one is
// asked for. Lines that are no digest and name are passed over.
ListState ReadList(const std::string& path, std::vector<ListEntry>& entries,
                   std::string* heading = nullptr) {
  TextFile file;
  if (!file.OpenRead(path)) {
    return file.IoResult() == kIoFileNotFound ? ListState::kAbsent : ListState::kUnreadable;
  }
  std::string line;
  if (heading != nullptr && file.ReadLine(line)) *heading = line;
  while (file.ReadLine(line)) {
    if (auto entry = ParseLine(line)) entries.push_back(std::move(*entry));
  }
  return file.Close() ? ListState::kRead : ListState::kUnreadable;
}

std::string Reason(int error) {
  return std::strerror(error);
}

// How a shipped name stands in the working folder.
enum class Place {
  kFree,     // nothing of that name: the shipped file goes there
  kFile,     // a regular file
  kUsers,    // the user's: a link, a folder or another special file under that name or
             // one of its folders, or a file whose name differs only in case
  kUnknown,  // it cannot be told (the problem is said)
};

// The program finds names without regard to case: a file it would open under a name that
// is not there is the user's. (A file that appears under the exact name meanwhile is one
// that another start copied in.)
bool HasCaseVariant(const std::string& name) {
  const std::string resolved = ResolvePath(name);
  struct stat info;
  return resolved != name && ::stat(resolved.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

Place PlaceOf(const std::string& name, std::vector<std::string>& problems) {
  struct stat info;
  // Each folder on the way must be a folder of the working folder's own (never a link that
  // leads elsewhere), made when it is missing.
  fs::path folder;
  for (const auto& part : fs::path(name).parent_path()) {
    folder /= part;
    if (::lstat(folder.c_str(), &info) == 0) {
      if (!S_ISDIR(info.st_mode)) return Place::kUsers;
      continue;
    }
    if (errno != ENOENT) {
      problems.push_back("cannot look at " + folder.string() + ": " + Reason(errno));
      return Place::kUnknown;
    }
    if (HasCaseVariant(name)) return Place::kUsers;
    // Another start may make it at the same moment.
    if (::mkdir(folder.c_str(), 0777) != 0 &&
        !(errno == EEXIST && ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode))) {
      problems.push_back("cannot make the folder " + folder.string() + ": " + Reason(errno));
      return Place::kUnknown;
    }
  }
  if (::lstat(name.c_str(), &info) == 0) {
    return S_ISREG(info.st_mode) ? Place::kFile : Place::kUsers;
  }
  if (errno != ENOENT) {
    problems.push_back("cannot look at " + name + ": " + Reason(errno) + "; it was left as it is");
    return Place::kUnknown;
  }
  return HasCaseVariant(name) ? Place::kUsers : Place::kFree;
}

// The digest of a file of the working folder, nothing when it cannot be read (said).
std::optional<std::string> DigestOf(const std::string& name, std::vector<std::string>& problems) {
  const std::optional<std::string> bytes = ReadWholeFile(name, kLargestShippedFile);
  if (!bytes) {
    problems.push_back("cannot read " + name + "; it was left as it is");
    return std::nullopt;
  }
  return Sha256Hex(*bytes);
}

// Copy a shipped file in under its name; the digest of what was copied, nothing when it
// could not be (said).
std::optional<std::string> CopyIn(const std::string& data, const ListEntry& shipped,
                                  std::vector<std::string>& problems) {
  const std::string source = (fs::path(data) / shipped.name).string();
  const std::optional<std::string> bytes = ReadWholeFile(source, kLargestShippedFile);
  if (!bytes) {
    problems.push_back("cannot read the shipped file " + source);
    return std::nullopt;
  }
  if (const int code = StoreFile(shipped.name, *bytes); code != 0) {
    problems.push_back("cannot write " + shipped.name + " (I/O error " + std::to_string(code) +
                       ")");
    return std::nullopt;
  }
  std::string digest = Sha256Hex(*bytes);
  if (digest != shipped.digest) {
    problems.push_back("the shipped file " + source + " differs from its line in " +
                       kShippedListName);
  }
  return digest;
}

}  // namespace

std::string UserWorkingFolder() {
  if (const char* chosen = std::getenv("KINELAB_WORKDIR"); chosen != nullptr && *chosen != 0) {
    return chosen;
  }
  // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
  if (const char* dataHome = std::getenv("XDG_DATA_HOME");
      dataHome != nullptr && *dataHome == '/') {
    return (fs::path(dataHome) / "kinelab").string();
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == 0) return "";
  return (fs::path(home) / ".local" / "share" / "kinelab").string();
}

FolderReport PrepareWorkingFolder(const std::string& dataFolder, const std::string& workFolder,
                                  const std::string& version) {
  FolderReport report;
  std::error_code error;
  const std::string data = fs::absolute(dataFolder, error).string();
  fs::create_directories(workFolder, error);
  if (error) {
    report.problems.push_back("cannot make the folder " + workFolder + ": " + error.message());
    return report;
  }
  if (::chdir(workFolder.c_str()) != 0) {
    report.problems.push_back("cannot enter the folder " + workFolder + ": " + Reason(errno));
    return report;
  }
  report.entered = true;
  std::vector<std::string>& problems = report.problems;

  const std::string listPath = (fs::path(data) / kShippedListName).string();
  std::vector<ListEntry> shipped;
  if (ReadList(listPath, shipped) != ListState::kRead) {
    problems.push_back("cannot read the list of shipped files " + listPath +
                       "; no shipped file was brought in");
    return report;
  }
  std::vector<ListEntry> recordedLines;
  std::string heading;
  const ListState recordState = ReadList(kSeededListName, recordedLines, &heading);
  if (recordState == ListState::kUnreadable) {
    problems.push_back("cannot read " + fs::current_path(error).string() + "/" + kSeededListName +
                       ", the record of the shipped files; none was brought in or refreshed");
    return report;
  }
  std::map<std::string, std::string> recorded;
  for (const ListEntry& line : recordedLines) recorded[line.name] = line.digest;
  // A kinelab older than the one that filled the folder last replaces nothing, and leaves
  // the newer version in the record.
  std::string filledBy =
      heading.rfind(kVersionPrefix, 0) == 0 ? heading.substr(std::strlen(kVersionPrefix)) : "";
  const bool older = !filledBy.empty() && strverscmp(version.c_str(), filledBy.c_str()) < 0;
  if (!older) filledBy = version;

  std::string next = kVersionPrefix + filledBy + "\n";
  for (const ListEntry& file : shipped) {
    if (file.name == kSeededListName) continue;
    const auto was = recorded.find(file.name);
    std::optional<std::string> digest;
    switch (PlaceOf(file.name, problems)) {
      case Place::kFree:
        digest = CopyIn(data, file, problems);
        break;
      case Place::kUsers:
        break;
      case Place::kUnknown:
        if (was != recorded.end()) digest = was->second;
        break;
      case Place::kFile:
        if (was != recorded.end() && (was->second == file.digest || older)) {
          digest = was->second;
          break;
        }
        // Shipped anew, or not recorded: what the file holds decides.
        if (const auto holds = DigestOf(file.name, problems); !holds) {
          if (was != recorded.end()) digest = was->second;
        } else if (*holds == file.digest) {
          digest = *holds;
        } else if (was != recorded.end() && *holds == was->second) {
          // Unchanged since it was copied in: the newer shipped file replaces it.
          digest = CopyIn(data, file, problems);
          if (!digest) digest = was->second;
        }
        break;
    }
    if (digest) next += *digest + "  " + file.name + "\n";
  }

  // Written only when it changed, so that a start with nothing new writes nothing.
  std::string before;
  if (recordState == ListState::kRead) {
    before = heading + "\n";
    for (const ListEntry& line : recordedLines) before += line.digest + "  " + line.name + "\n";
  }
  if (next != before) {
    if (const int code = StoreFile(kSeededListName, next); code != 0) {
      problems.push_back(std::string("cannot write ") + kSeededListName + " (I/O error " +
                         std::to_string(code) + ")");
    }
  }
  return report;
}
