// Files of a test: a scratch folder of its own, and whole files written and read back.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kltest {

namespace fs = std::filesystem;

// The whole content of a file (empty when it cannot be read); a file written with exactly
// these bytes (its folders are made); a text cut into lines without their line ends.
std::string ReadFile(const fs::path& path);
void WriteFile(const fs::path& path, const std::string& bytes);
std::vector<std::string> Lines(const std::string& text);

// A file size limit for this process while the object lives, as ulimit -f sets one: a
// write beyond bytes fails (its signal ignored, as the programs ignore it). The limit and
// the signal's handling come back when it goes.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(unsigned long bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  unsigned long savedCurrent_ = 0;
  void (*savedHandler_)(int) = nullptr;
};

// A new empty folder under the system's temporary folder, removed with everything in it
// when the object goes (kept for a look when the test failed or KEEP_RUNS is set; its path
// is then printed). Entered, it is the working directory until then.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const fs::path& path() const { return path_; }
  fs::path operator/(const fs::path& relative) const { return path_ / relative; }
  // Make the folder the working directory; the previous one comes back when it is removed.
  void Enter();
  // Write or read a file relative to the folder.
  void Write(const fs::path& relative, const std::string& bytes) const;
  std::string Read(const fs::path& relative) const;

 private:
  fs::path path_;
  fs::path previous_;
  bool entered_ = false;
};

}  // namespace kltest
