// The launcher kinelab-launch, run against stand-in programs that record when and where they
// were started, in the two places the launcher is kept: an installed bin folder and the
// build's tools folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/files.h"

namespace {

namespace fs = std::filesystem;

const fs::path kLauncher = fs::path(KINELAB_SOURCE_DIR) / "tools" / "kinelab-launch";

class LaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "work");
    work_ = fs::canonical(root_ / "work");
    log_ = root_ / "started.log";
  }

  // A stand-in program: it logs its name and folder when it starts and when it ends, and
  // exits with the given code.
  void Program(const fs::path& folder, const std::string& name, int exitCode) {
    fs::create_directories(folder);
    const fs::path path = folder / name;
    std::ofstream out(path);
    out << "#!/bin/sh\n"
        << "echo \"" << name << " start $(pwd)\" >> '" << log_.string() << "'\n"
        << "echo \"" << name << " end\" >> '" << log_.string() << "'\n"
        << "exit " << exitCode << "\n";
    out.close();
    fs::permissions(path, fs::perms::owner_all);
  }

  // Copy the launcher into folder.
  fs::path Launcher(const fs::path& folder) {
    fs::create_directories(folder);
    const fs::path path = folder / "kinelab-launch";
    fs::copy_file(kLauncher, path, fs::copy_options::overwrite_existing);
    return path;
  }

  // Run the launcher from the work folder with a PATH that holds none of the programs;
  // returns its exit code.
  int Run(const fs::path& launcher, const std::string& args) {
    const std::string command = "cd '" + work_.string() + "' && PATH=/usr/bin:/bin '" +
                                launcher.string() + "' " + args + " 2>'" +
                                (root_ / "stderr.txt").string() + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string Log() const { return kltest::ReadFile(log_); }
  std::string Errors() const { return kltest::ReadFile(root_ / "stderr.txt"); }

  kltest::ScratchFolder folder_;
  const fs::path root_ = folder_.path();
  fs::path work_, log_;
};

struct LaunchCase {
  const char* name;
  std::string args;
  int introCode;                      // -1: there is no intro
  std::vector<std::string> expected;  // the log lines, "@" standing for the work folder
  int exitCode;
};

class LaunchCases : public LaunchTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchCases, StartsTheProgramsInOrderInTheWorkingFolder) {
  const LaunchCase& c = GetParam();
  const fs::path bin = root_ / "bin";
  if (c.introCode >= 0) Program(bin, "kineintro", c.introCode);
  Program(bin, "kinelab", 5);
  Program(bin, "kinelabd", 6);

  EXPECT_EQ(Run(Launcher(bin), c.args), c.exitCode);

  std::string expected;
  for (std::string line : c.expected) {
    if (const auto at = line.find('@'); at != std::string::npos)
      line.replace(at, 1, work_.string());
    expected += line + "\n";
  }
  EXPECT_EQ(Log(), expected) << Errors();
}

INSTANTIATE_TEST_SUITE_P(
    Launcher, LaunchCases,
    ::testing::Values(
        LaunchCase{"IntroThenMain",
                   "",
                   0,
                   {"kineintro start @", "kineintro end", "kinelab start @", "kinelab end"},
                   5},
        LaunchCase{"DiskBuild",
                   "--disk",
                   0,
                   {"kineintro start @", "kineintro end", "kinelabd start @", "kinelabd end"},
                   6},
        LaunchCase{"WithoutIntro", "--no-intro", 0, {"kinelab start @", "kinelab end"}, 5},
        LaunchCase{"FailedIntroStillStartsMain",
                   "",
                   1,
                   {"kineintro start @", "kineintro end", "kinelab start @", "kinelab end"},
                   5},
        LaunchCase{"MissingIntroStillStartsMain", "", -1, {"kinelab start @", "kinelab end"}, 5},
        LaunchCase{"UnknownOptionStartsNothing", "--fast", 0, {}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaunchTest, FindsTheProgramsOfTheBuildFolderFromItsToolsFolder) {
  Program(root_ / "build" / "intro", "kineintro", 0);
  Program(root_ / "build" / "app", "kinelab", 0);
  EXPECT_EQ(Run(Launcher(root_ / "build" / "tools"), ""), 0);
  EXPECT_EQ(Log(), "kineintro start " + work_.string() + "\nkineintro end\nkinelab start " +
                       work_.string() + "\nkinelab end\n");
}

TEST_F(LaunchTest, MissingMainProgramIsReportedAndNothingStarts) {
  const fs::path bin = root_ / "bin";
  Program(bin, "kineintro", 0);
  Program(bin, "kinelab", 0);
  EXPECT_EQ(Run(Launcher(bin), "--disk"), 127);
  EXPECT_EQ(Log(), "");
  EXPECT_NE(Errors().find("kinelabd"), std::string::npos) << Errors();
}

}  // namespace
