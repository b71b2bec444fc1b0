// The real window programs without a window system: they end with 0, their console lines
// reach standard output exactly once (kineintro splits in two to keep its last picture on
// screen), and standard error stays empty: the window systems probed on the way do not get
// to complain there.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "support/files.h"

namespace fs = std::filesystem;

namespace {

struct NoDisplayCase {
  const char* name;
  const char* program;      // under the build folder
  const char* environment;  // how the display is missing
  const char* firstLine;    // what standard output starts with
};

void PrintTo(const NoDisplayCase& c, std::ostream* out) {
  *out << c.name;
}

class WindowProgramWithoutDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(WindowProgramWithoutDisplay, SaysSoOnStandardOutputOnlyAndEndsWithZero) {
  const NoDisplayCase& c = GetParam();
  const fs::path program = fs::path(KINELAB_BINARY_DIR) / c.program;
  ASSERT_TRUE(fs::exists(program)) << program;
  // The output goes through a pipe, which stays open until every process of the program
  // has closed it: the whole output is read, not only what the first one wrote.
  const kltest::ScratchFolder folder;
  const std::string command = "cd '" + folder.path().string() + "' && env " + c.environment + " '" +
                              program.string() + "' </dev/null 2>'" +
                              (folder / "stderr.txt").string() + "'; echo \"exit $?\"";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  const int status = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(folder.Read("stderr.txt"), "");
  const std::string first = std::string(c.firstLine) + "\n";
  EXPECT_NE(output.find(first), std::string::npos) << output;
  EXPECT_EQ(output.find(first), output.rfind(first)) << "written once: " << output;
  EXPECT_EQ(output.substr(output.size() - 7), "exit 0\n") << output;
}

// No window system at all (as on a server or in a plain console), and one that SDL cannot
// start.
constexpr const char* kNothing =
    "-u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER";
constexpr const char* kNoSuchDriver = "SDL_VIDEODRIVER=kinelab-none";

INSTANTIATE_TEST_SUITE_P(
    Programs, WindowProgramWithoutDisplay,
    ::testing::Values(NoDisplayCase{"IntroNoWindowSystem", "intro/kineintro", kNothing,
                                    "Hardware insufficiente, termino"},
                      NoDisplayCase{"IntroNoSuchDriver", "intro/kineintro", kNoSuchDriver,
                                    "Hardware insufficiente, termino"},
                      NoDisplayCase{"KinelabNoWindowSystem", "app/kinelab", kNothing,
                                    "Scheda video insufficiente (richiesta almeno EGA)"},
                      NoDisplayCase{"KinelabNoSuchDriver", "app/kinelab", kNoSuchDriver,
                                    "Scheda video insufficiente (richiesta almeno EGA)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
