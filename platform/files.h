// Files and the directory as DOS offered them: names resolve without regard to case
// and with "\" as a separator; text files are read and written line by line with an
// I/O result that the caller tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// The path on this machine that a DOS-style name refers to: "\" becomes "/", and
// each component is matched without regard to case against what exists (an exact
// match first, then the first in alphabetical order). A component that matches nothing is kept as
// typed, so a name for a file to be created resolves too. Relative names are taken from the current
// working directory.
std::string ResolvePath(const std::string& dosName);

// True when a regular file of that name exists (case-insensitive, "\" separators).
bool FileExists(const std::string& dosName);

// A text file open for reading or writing.
class TextFile {
 public:
  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  TextFile(TextFile&& other) noexcept;
  TextFile& operator=(TextFile&& other) noexcept;
  ~TextFile();

  // Open an existing file for reading; false (and an I/O result) when it cannot be opened.
  bool OpenRead(const std::string& dosName);
  // Create or truncate a file for writing; false when it cannot be created.
  bool OpenWrite(const std::string& dosName);
  bool IsOpen() const { return file_ != nullptr; }
  // Read the next line without its line end (CR LF or LF); false at end of file.
  bool ReadLine(std::string& line);
  // True when no more bytes are left to read.
  bool Eof();
  // Write bytes exactly as given; false when the write failed.
  bool Write(const std::string& bytes);
  // Write a line followed by CR LF.
  bool WriteLine(const std::string& line);
  // Flush and close; false when anything written could not be stored.
  bool Close();
  // The line number of the last line read (1-based).
  int LineNumber() const { return lineNumber_; }
  // 0 after success; a non-zero DOS-style code after the last failure (2 not found, 5 denied, 101
  // write fault).
  int IoResult() const { return ioResult_; }

 private:
  std::FILE* file_ = nullptr;
  bool writing_ = false;
  int lineNumber_ = 0;
  int ioResult_ = 0;
};

// One entry found by FindFirst/FindNext.
struct SearchRec {
  std::string name;  // the name as stored on disk
  uint8_t attr = 32;
  long size = 0;
  // Internal state of the search.
  std::vector<std::string> pending;
};

// Archive-file attribute.
constexpr uint8_t kArchiveAttr = 32;
constexpr uint8_t kDirectoryAttr = 16;

// Start a search of the directory part of pattern for names matching its DOS wildcard
// (* and ?, case-insensitive; "*.*" matches every name). Returns the DOS error: 0 found,
// 18 no more files. Entries come in a stable (alphabetical) order.
int FindFirst(const std::string& pattern, uint8_t attributes, SearchRec& rec);
// The next match; 0 found, 18 no more files.
int FindNext(SearchRec& rec);
// True when name matches the DOS wildcard pattern (no directory part).
bool WildcardMatch(const std::string& pattern, const std::string& name);
// Look for a file in the current directory, then in each directory of the ";"-separated
// list; the name found (as given, with its directory) or empty when there is none.
std::string FSearch(const std::string& name, const std::string& directoryList);
// True when a file of that name exists (a name without directory: the current directory).
bool FileFound(const std::string& name);
// True when the file cannot be created for writing; otherwise it is left empty.
bool CannotCreate(const std::string& fileName);

// The installed data folder (driver, fonts, archives, help documents) as found from the
// folder of the running program: the path from the installed bin folder to the data is
// built in, so an installed tree works wherever it is put.
std::string InstalledDataDirectory();
// The same, from the given folder of the programs.
std::string InstalledDataDirectory(const std::string& programFolder);
