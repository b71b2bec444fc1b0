// Files and the directory as DOS offered them: names resolve without regard to case
// and with "\" as a separator; text files are read line by line and stored whole, with an
// I/O result that the caller tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The path on this machine that a DOS-style name refers to: "\" becomes "/", and
// each component is matched without regard to case against what exists (an exact
// match first, then its UTF-8 form, then the first in alphabetical order whose name in code
// page 437 is the same). A component that matches nothing is kept as typed, in UTF-8, so a
// name for a file to be created resolves too. Relative names are taken from the current
// working directory.
std::string ResolvePath(const std::string& dosName);

// True when a regular file of that name exists (case-insensitive, "\" separators).
bool FileExists(const std::string& dosName);

// The I/O result of a name that names nothing.
constexpr int kIoFileNotFound = 2;

// Lines longer than this are cut there when read: no text the program reads comes near it,
// and a file of one endless line costs no more memory than this.
constexpr std::size_t kMaxTextLine = 4096;

// A text file open for reading, line by line: a line ends at CR LF, at LF or at CR alone,
// and a Ctrl-Z ends the text. Only a regular file is opened, without waiting: a FIFO, a
// device or a folder of that name is a file that cannot be read. Memory does not grow with
// the file.
class TextFile {
 public:
  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  TextFile(TextFile&& other) noexcept;
  TextFile& operator=(TextFile&& other) noexcept;
  ~TextFile();

  // Open an existing regular file; false (and an I/O result) when it cannot be read.
  bool OpenRead(const std::string& dosName);
  // Read the lines of bytes held in memory, as a file of that content would give them.
  void OpenText(std::string bytes);
  bool IsOpen() const { return open_; }
  // Read the next line without its line end, keeping at most maxLength characters (the rest
  // of a longer line is passed over); false at the end of the text or on a read error.
  bool ReadLine(std::string& line, std::size_t maxLength = kMaxTextLine);
  // True when no more text is left to read.
  bool Eof();
  // The size in bytes of what was opened.
  long long Size() const { return size_; }
  // Close; false when a read had failed.
  bool Close();
  // The line number of the last line read (1-based).
  int LineNumber() const { return lineNumber_; }
  // 0 after success; a non-zero DOS-style code after the last failure (2 not found, 5 denied,
  // 100 read fault, 103 not open).
  int IoResult() const { return ioResult_; }

 private:
  // The next byte without taking it; -1 at the end of the text or on a read error.
  int Peek();
  int fd_ = -1;
  bool open_ = false;
  bool sourceEnded_ = true;
  bool readFailed_ = false;
  std::string buffer_;
  std::size_t position_ = 0;
  long long size_ = 0;
  int lineNumber_ = 0;
  int ioResult_ = 0;
};

// Store bytes as the whole content of a file, all or nothing: they go to a new file in the
// same folder, which is synced to the disk and then takes the name by one rename. Whatever
// happens meanwhile (a full disk, a size limit, a kill), the name holds the old content or
// all of the new, and a failed store leaves nothing behind. Two programs storing one name
// never mix their bytes: the last complete file wins. Every save of the program ends here,
// and the backend keeps the new content before the rename (Backend::KeepFile).
// A symbolic link of that name is replaced by the new file: nothing is ever written into the
// file a link points at. A name that cannot be looked at (any failure but "no such file") is
// not replaced. The temporaries that stores killed half way left in the folder (hidden
// ".NAME.kinelab-xxxxxx" files) go with it once they are a minute old. 0 on success,
// otherwise the DOS-style I/O result (2 no such folder, 5 the name cannot be written, 101 the
// disk or the backend's storage refused the bytes).
int StoreFile(const std::string& dosName, const std::string& bytes);
// The whole content of a regular file of at most maxBytes bytes; nullopt when it cannot be
// read or is larger.
std::optional<std::string> ReadWholeFile(const std::string& dosName, std::size_t maxBytes);

// An exclusive lock that programs sharing a folder take on a lock file of their own (created
// when missing, never replaced), for the time they read and replace a file beside it.
class FileLock {
 public:
  FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();
  // Take the lock, waiting up to timeoutMs for a program that holds it; false when the lock
  // file cannot be made or the holder does not let go in time.
  bool Acquire(const std::string& dosName, int timeoutMs);
  // Let the lock go (also done when the object ends).
  void Release();

 private:
  int fd_ = -1;
};

// One entry found by FindFirst/FindNext.
struct SearchRec {
  // The name as the program shows it, in code page 437 (converted from the disk's UTF-8, "?"
  // for a letter the code page lacks); within one search no two entries show alike (one
  // that would gets "~1", "~2" before its extension).
  std::string name;
  // The entry's own name on disk, which opens the file whatever is shown for it.
  std::string diskName;
  uint8_t attr = 32;
  long size = 0;
  // Internal state of the search: the entries still to come, each with its path and the name
  // shown for it.
  struct Pending {
    std::string path;
    std::string shown;
  };
  std::vector<Pending> pending;
  std::size_t nextPending = 0;
};

// Archive-file attribute.
constexpr uint8_t kArchiveAttr = 32;
constexpr uint8_t kDirectoryAttr = 16;

// Start a search of the directory part of pattern for names matching its DOS wildcard
// (* and ?, case-insensitive; "*.*" matches every name), the names taken in code page 437.
// Returns the DOS error: 0 found, 18 no more files. Entries come in a stable (alphabetical)
// order; a folder of n names costs n log n.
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
// The first name PREFIXNNN.EXT (NNN from 000 to 999, extension as given with its dot) that
// nothing in the current directory has, for the pictures the window saves; empty when all
// are taken.
std::string FirstFreeName(const std::string& prefix, const std::string& extension);
// True when a file of that name cannot be stored: its folder takes no new file, the name is
// taken by something other than a writable regular file or a link (which a store replaces),
// or whether it is taken cannot be told. Nothing is created or changed.
bool CannotCreate(const std::string& fileName);

// The installed data folder (driver, fonts, archives, help documents) as found from the
// folder of the running program: the path from the installed bin folder to the data is
// built in, so an installed tree works wherever it is put.
std::string InstalledDataDirectory();
// The same, from the given folder of the programs.
std::string InstalledDataDirectory(const std::string& programFolder);
// The folder of the running program file (empty when the system does not tell it).
std::string ProgramDirectory();
