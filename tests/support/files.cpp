/*
 * Reads and writes whole files byte for byte, and ties two pieces of process state to object
 * lifetimes: the file size limit and a scratch folder that may be the working directory. Errors in
 * writing or setting up are recorded as test failures without stopping the test, so the code after
 * them still runs.
 */
#include "support/files.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kltest {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  // Closing flushes the buffer, so a write error that appears only then is still seen by the check
  // below.
  out.close();
  EXPECT_TRUE(out) << "cannot write " << path;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // The text "a\n\nb\n" gives "a", "" and "b": blank lines count, but the final line end starts no
  // further line.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
  // By default this signal ends the process; when it is ignored, the oversized write returns an
  // error that the program can handle.
  savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit;
  EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  savedCurrent_ = limit.rlim_cur;
  // Only the soft limit changes. The hard limit stays, which lets the destructor raise the soft
  // one again without privileges.
  limit.rlim_cur = bytes;
  EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0) << "cannot limit the file size";
}

FileSizeLimit::~FileSizeLimit() {
  rlimit limit;
  getrlimit(RLIMIT_FSIZE, &limit);
  // The limit goes back before the signal handler, so no write can meet the low limit with the old
  // handling in force.
  limit.rlim_cur = savedCurrent_;
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, savedHandler_);
}

ScratchFolder::ScratchFolder() {
  std::string pattern = (fs::temp_directory_path() / "kinelab-test-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so pattern holds the real path afterwards.
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot create a scratch folder from " << pattern;
    return;
  }
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  // The folder is left before it is removed, so the process does not stand in a deleted directory.
  if (entered_) fs::current_path(previous_);
  if (path_.empty()) return;
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const bool failed = test != nullptr && test->result() != nullptr && test->result()->Failed();
  if (failed || std::getenv("KEEP_RUNS") != nullptr) {
    std::fprintf(stderr, "scratch folder kept: %s\n", path_.c_str());
    return;
  }
  // With an error code passed in, a failed removal is not thrown out of the destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void ScratchFolder::Enter() {
  // Only the first call remembers where to return; a second one would record the scratch folder
  // itself.
  if (!entered_) previous_ = fs::current_path();
  fs::current_path(path_);
  entered_ = true;
}

void ScratchFolder::Write(const fs::path& relative, const std::string& bytes) const {
  WriteFile(path_ / relative, bytes);
}

std::string ScratchFolder::Read(const fs::path& relative) const {
  return ReadFile(path_ / relative);
}

}  // namespace kltest
