// The real kineintro program without a window system: it ends with 0 and its one console line
// reaches standard output exactly once, although the program splits in two to keep its
// last picture on screen.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/files.h"

namespace fs = std::filesystem;

namespace {

TEST(IntroProgram, WithoutAWindowSystemWritesTheLineOnceAndEndsWithZero) {
  const fs::path program = fs::path(KINELAB_BINARY_DIR) / "intro" / "kineintro";
  ASSERT_TRUE(fs::exists(program)) << program;
  // A video driver that does not exist: SDL cannot start, so there is no display at all.
  // The output goes through a pipe, which stays open until every process of the program
  // has closed it: the whole output is read, not only what the first one wrote.
  const kltest::ScratchFolder folder;
  const std::string command = "cd '" + folder.path().string() +
                              "' && SDL_VIDEODRIVER=kinelab-none '" + program.string() +
                              "'; echo \"exit $?\"";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  const int status = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(output, "Hardware insufficiente, termino\nexit 0\n");
}

}  // namespace
