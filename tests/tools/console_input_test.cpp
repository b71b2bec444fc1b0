// The real programs without a window: the console reads its keys from standard input, and a
// read that meets the end of the input ends the program with a message instead of waiting for
// ever. kinelabd in a folder without its driver files asks for their folder on the console,
// which is such a read.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using kltest::ReadFile;

const fs::path kKinelabd = fs::path(KINELAB_BINARY_DIR) / "app" / "kinelabd";

class ConsoleInputTest : public ::testing::Test {
 protected:
  // Run kinelabd in the empty folder with no display to be had, its standard input coming from
  // the shell redirection or the pipe given; a program still waiting after 20 s is stopped
  // (exit code 124).
  int Run(const std::string& input, const std::string& pipe = "") {
    const std::string command = "cd '" + root_.string() + "' && " + pipe +
                                " env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "
                                "SDL_AUDIODRIVER=dummy timeout 20 '" +
                                kKinelabd.string() + "' " + input + " > stdout.txt 2> stderr.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Output() const { return ReadFile(root_ / "stdout.txt"); }
  std::string Errors() const { return ReadFile(root_ / "stderr.txt"); }

  kltest::ScratchFolder folder_;
  const fs::path root_ = folder_.path();
};

TEST_F(ConsoleInputTest, TheEndOfTheInputEndsTheProgramWithAMessage) {
  for (const char* input : {"< /dev/null", "<&-"}) {
    SCOPED_TRACE(input);
    EXPECT_EQ(Run(input), 1) << Errors();
    EXPECT_NE(Output().find("Immettere path completo per 'egavga.bgi'"), std::string::npos)
        << Output();
    EXPECT_NE(Errors().find("kinelabd: the input ended while the program waited for a key"),
              std::string::npos)
        << Errors();
  }
}

TEST_F(ConsoleInputTest, ALineTypedOnTheTerminalIsTheAnswer) {
  // The folder typed holds no driver, and there is no display: the program says so and ends
  // normally, without reading again.
  EXPECT_EQ(Run("", "printf '/nowhere\\n' |"), 0) << Errors();
  EXPECT_NE(Output().find("Scheda video insufficiente"), std::string::npos) << Output();
  EXPECT_EQ(Errors().find("the input ended"), std::string::npos) << Errors();
}

}  // namespace
