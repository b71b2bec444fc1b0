// The launcher kinelab-launch, run against stand-in programs that record when and where they
// were started, in the two places the launcher is kept: an installed bin folder (with the
// installed data where the build puts it) and the build's tools folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/about.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

using kltest::Lines;
using kltest::ReadFile;

// The launcher as the build configured it.
const fs::path kLauncher = fs::path(KINELAB_BINARY_DIR) / "tools" / "kinelab-launch";
const std::string kManifest = ".kinelab-seeded";
// The list of the shipped files in the installed data folder.
const std::string kShippedList = "SHA256SUMS";

// A free function so that the lambdas in the table of UpdateCases, which have no fixture, can call
// it as well as Ship().
void Write(const fs::path& path, const std::string& bytes) {
  kltest::WriteFile(path, bytes);
}

class LaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "work");
    work_ = fs::canonical(root_ / "work");
    log_ = root_ / "started.log";
  }

  // A stand-in program: it logs its name and folder when it starts and when it ends (and its
  // name and arguments in the log of arguments), and exits with the given code.
  void Program(const fs::path& folder, const std::string& name, int exitCode) {
    fs::create_directories(folder);
    const fs::path path = folder / name;
    std::ofstream out(path);
    out << "#!/bin/sh\n"
        << "echo \"" << name << " start $(pwd)\" >> '" << log_.string() << "'\n"
        << "echo \"" << name << " $*\" >> '" << log_.string() << ".arguments'\n"
        << "echo \"" << name << " end\" >> '" << log_.string() << "'\n"
        << "exit " << exitCode << "\n";
    out.close();
    fs::permissions(path, fs::perms::owner_all);
  }

  // Copy the launcher into folder.
  fs::path Launcher(const fs::path& folder) {
    fs::create_directories(folder);
    const fs::path path = folder / "kinelab-launch";
    // The copy keeps the permissions of the original and so stays executable. Tests run a copy
    // because the programs are looked for relative to where the launcher lies.
    fs::copy_file(kLauncher, path, fs::copy_options::overwrite_existing);
    return path;
  }

  // Run the launcher from the work folder with a PATH that holds none of the programs, a
  // stand-in display, and the given environment on top (words for env: the -u NAME first,
  // then NAME=value); returns its exit code.
  int Run(const fs::path& launcher, const std::string& args, const std::string& environment = "",
          const fs::path& from = {}) {
    const int status = std::system(Command(launcher, args, environment, from).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The shell command of Run, its output going to the files of the given names (the words
  // of a command that comes before the launcher, such as a tracer, go first in environment).
  std::string Command(const fs::path& launcher, const std::string& args,
                      const std::string& environment, const fs::path& from = {},
                      const std::string& output = "stdout.txt",
                      const std::string& errors = "stderr.txt") const {
    const fs::path start = from.empty() ? work_ : from;
    return "cd '" + start.string() + "' && env DISPLAY=:stand-in PATH=/usr/bin:/bin env -u " +
           "KINELAB_WORKDIR -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + environment + " '" +
           launcher.string() + "' " + args + " >'" + (root_ / output).string() + "' 2>'" +
           (root_ / errors).string() + "'";
  }

  // Grows over all runs of a test, while Output() and Errors() hold the last run alone, since the
  // redirections truncate their files.
  std::string Log() const { return ReadFile(log_); }
  std::string Output() const { return ReadFile(root_ / "stdout.txt"); }
  std::string Errors() const { return ReadFile(root_ / "stderr.txt"); }

  // Must stay declared before root_, which is initialised from it; members are built in the order
  // of declaration.
  kltest::ScratchFolder folder_;
  const fs::path root_ = folder_.path();
  fs::path work_, log_;
};

// One launch: the options, how the intro ends, and what must be logged and returned. args goes
// into the shell command unquoted, so "--no-i --dis" arrives as two arguments.
struct LaunchCase {
  const char* name;
  std::string args;
  int introCode;                      // -1: there is no intro
  std::vector<std::string> expected;  // the log lines, "@" standing for the work folder
  int exitCode;
};

// Joins the fixture's helpers with a LaunchCase parameter, so the table below runs through a
// single test body.
class LaunchCases : public LaunchTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchCases, StartsTheProgramsInOrderInTheWorkingFolder) {
  const LaunchCase& c = GetParam();
  const fs::path bin = root_ / "bin";
  // A negative code leaves kineintro out of the folder; 0 or more becomes its exit code.
  if (c.introCode >= 0) Program(bin, "kineintro", c.introCode);
  // 5 and 6 differ from each other, from the intro's 0 and 1 and from the launcher's own 2, so the
  // exit code tells whose result was passed on.
  Program(bin, "kinelab", 5);
  Program(bin, "kinelabd", 6);

  EXPECT_EQ(Run(Launcher(bin), c.args), c.exitCode);

  std::string expected;
  for (std::string line : c.expected) {
    // Replaces the first @ of a line, which is enough as no line in the table has more than one.
    // "kinelab end" has none and stays as it is.
    if (const auto at = line.find('@'); at != std::string::npos)
      line.replace(at, 1, work_.string());
    expected += line + "\n";
  }
  // Comparing the whole log checks the order, the folder and that nothing else was started, all at
  // once.
  EXPECT_EQ(Log(), expected) << Errors();
}

// A failing or absent intro must not stop the main program, nor show in the exit code: intro 1 and
// kinelab 5 give 5. Wrong command lines give 2 with an empty log. --help and --version are paired
// with other options, once after and once before, to show that they win in both positions.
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
        LaunchCase{
            "AbbreviatedOptions", "--no-i --dis", 0, {"kinelabd start @", "kinelabd end"}, 6},
        LaunchCase{"FailedIntroStillStartsMain",
                   "",
                   1,
                   {"kineintro start @", "kineintro end", "kinelab start @", "kinelab end"},
                   5},
        LaunchCase{"MissingIntroStillStartsMain", "", -1, {"kinelab start @", "kinelab end"}, 5},
        LaunchCase{"UnknownOptionStartsNothing", "--fast", 0, {}, 2},
        LaunchCase{"OptionWithAValueItDoesNotTakeStartsNothing", "--disk=yes", 0, {}, 2},
        LaunchCase{"StrayArgumentStartsNothing", "cubo.dwg", 0, {}, 2},
        LaunchCase{"WhereStartsNothing", "--where", 0, {}, 0},
        LaunchCase{"HelpStartsNothing", "--no-intro --help", 0, {}, 0},
        LaunchCase{"VersionStartsNothing", "--version --disk", 0, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaunchTest, TheLanguageAndTheArgumentsAfterTheSeparatorGoOnToBothPrograms) {
  const fs::path bin = root_ / "bin";
  Program(bin, "kineintro", 0);
  Program(bin, "kinelab", 0);
  EXPECT_EQ(Run(Launcher(bin), "--lang=en -- extra"), 0) << Errors();
  EXPECT_EQ(ReadFile(log_.string() + ".arguments"),
            "kineintro --lang=en extra\nkinelab --here --lang=en extra\n");
}

// In a build tree the programs are not beside the launcher but in the intro and app folders next
// to tools.
TEST_F(LaunchTest, FindsTheProgramsOfTheBuildFolderFromItsToolsFolder) {
  Program(root_ / "build" / "intro", "kineintro", 0);
  Program(root_ / "build" / "app", "kinelab", 0);
  EXPECT_EQ(Run(Launcher(root_ / "build" / "tools"), ""), 0);
  EXPECT_EQ(Log(), "kineintro start " + work_.string() + "\nkineintro end\nkinelab start " +
                       work_.string() + "\nkinelab end\n");
}

// The missing programs exist in a folder on the PATH, so a launcher that fell back to a PATH
// search would leave a line in the log. The expected 127 is the shell's usual code for a command
// not found.
TEST_F(LaunchTest, NeverStartsAProgramOfThePath) {
  const fs::path bin = root_ / "bin";
  Program(bin, "kinelab", 0);
  Program(root_ / "elsewhere", "kineintro", 0);
  Program(root_ / "elsewhere", "kinelabd", 0);
  EXPECT_EQ(Run(Launcher(bin), "--disk", "PATH=" + (root_ / "elsewhere").string() + ":/usr/bin"),
            127);
  EXPECT_EQ(Log(), "");
  EXPECT_NE(Errors().find("cannot find the program kinelabd"), std::string::npos) << Errors();
}

TEST_F(LaunchTest, CommandLineErrorsAreOneEnglishLineAndAHint) {
  const fs::path launcher = Launcher(root_ / "bin");
  const struct {
    const char* args;
    const char* says;
  } cases[] = {
      {"--fast", "unrecognized option '--fast'"},
      {"--where=here", "option '--where' doesn't allow an argument"},
      {"extra", "unexpected argument 'extra'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    // An Italian LANG, with LC_ALL emptied so that it cannot override it, shows that the messages
    // stay English whatever the user's language.
    EXPECT_EQ(Run(launcher, c.args, "LANG=it_IT.UTF-8 LC_ALL="), 2);
    const std::vector<std::string> lines = Lines(Errors());
    ASSERT_EQ(lines.size(), 2u) << Errors();
    EXPECT_NE(lines[0].find(std::string("kinelab-launch: ") + c.says), std::string::npos)
        << lines[0];
    EXPECT_EQ(lines[1], "Try 'kinelab-launch --help' for more information.");
    EXPECT_EQ(Output(), "");
  }
}

TEST_F(LaunchTest, HelpAndVersionGoToStandardOutput) {
  const fs::path launcher = Launcher(root_ / "bin");
  EXPECT_EQ(Run(launcher, "--help", "-u DISPLAY"), 0);
  EXPECT_EQ(Errors(), "");
  for (const char* option : {"--disk", "--no-intro", "--where", "--help", "--version"}) {
    EXPECT_NE(Output().find(option), std::string::npos) << option << " is not explained";
  }
  // The version, then the licence as every program gives it; the launcher carries no fonts.
  EXPECT_EQ(Run(launcher, "--version", "-u DISPLAY"), 0);
  const std::vector<std::string> version = Lines(Output());
  ASSERT_FALSE(version.empty());
  EXPECT_EQ(version[0], std::string("kinelab-launch (kinelab) ") + KinelabVersion());
  EXPECT_NE(Output().find("MIT licence"), std::string::npos) << Output();
  EXPECT_EQ(Output().find("Hershey"), std::string::npos) << Output();
  EXPECT_EQ(Errors(), "");
}

TEST_F(LaunchTest, WithoutAGraphicalSessionSaysSoInOneLineAndStartsNothing) {
  const fs::path bin = root_ / "bin";
  Program(bin, "kineintro", 0);
  Program(bin, "kinelab", 0);
  const fs::path launcher = Launcher(bin);
  // Both programs are in place, so the absent session is the one reason left to refuse. The code
  // is 1, apart from 2 for a wrong command line and 127 for a missing program.
  EXPECT_EQ(Run(launcher, "", "-u DISPLAY"), 1);
  EXPECT_EQ(Log(), "");
  const std::vector<std::string> lines = Lines(Errors());
  ASSERT_EQ(lines.size(), 1u) << Errors();
  EXPECT_NE(lines[0].find("kinelab needs a graphical session"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("kinelab-run"), std::string::npos) << "no word of the headless way";

  // A Wayland session, or a video driver asked for by name, is a session too.
  for (const char* session : {"WAYLAND_DISPLAY=wayland-0", "SDL_VIDEODRIVER=offscreen"}) {
    SCOPED_TRACE(session);
    fs::remove(log_);
    // The removal stands before the assignment, as env requires.
    EXPECT_EQ(Run(launcher, "--no-intro", std::string("-u DISPLAY ") + session), 0) << Errors();
    EXPECT_EQ(Log(), "kinelab start " + work_.string() + "\nkinelab end\n");
  }
}

TEST_F(LaunchTest, NotInstalledItRunsInTheFolderGivenOrTheCurrentOne) {
  const fs::path tools = root_ / "build" / "tools";
  Program(root_ / "build" / "app", "kinelab", 0);
  const fs::path launcher = Launcher(tools);
  fs::create_directories(root_ / "chosen");
  // Resolved like work_, because it is compared with the output of pwd.
  const std::string chosen = fs::canonical(root_ / "chosen").string();

  EXPECT_EQ(Run(launcher, "--no-intro", "KINELAB_WORKDIR=" + chosen), 0) << Errors();
  EXPECT_EQ(Log(), "kinelab start " + chosen + "\nkinelab end\n");
  // Nothing is copied where there is no installed data to copy.
  EXPECT_TRUE(fs::is_empty(chosen));

  // Run() unsets KINELAB_WORKDIR, so this time the launcher falls back to the folder it was called
  // from, which is work_.
  EXPECT_EQ(Run(launcher, "--where", "-u DISPLAY"), 0);
  EXPECT_EQ(Output(), work_.string() + "\n");
}

// An installed tree: bin/ with the launcher and stand-ins, and the data folder where the
// build puts it, holding a few shipped files.
class InstalledLaunchTest : public LaunchTest {
 protected:
  void SetUp() override {
    LaunchTest::SetUp();
    bin_ = root_ / "prefix" / "bin";
    data_ = (bin_ / KINELAB_DATA_FROM_BIN).lexically_normal();
    home_ = root_ / "home";
    fs::create_directories(home_);
    Program(bin_, "kineintro", 0);
    Program(bin_, "kinelab", 0);
    launcher_ = Launcher(bin_);
    Ship("cubo.dwg", "shipped cube\n");
    Ship("Hlp.doc", "shipped help\n");
    Ship("cmem.uty", "Mem-On\n");
    Ship("egavga.bgi", "driver\n");
    // A help document of a language, in that language's folder.
    Ship("en/Paiuto.doc", "shipped English help\n");
  }

  // Put a file into the installed data, read-only as a package installs it, with the list of
  // the shipped files that the build makes beside them (sha256sum's lines).
  void Ship(const std::string& name, const std::string& bytes) {
    const fs::path path = data_ / name;
    if (fs::exists(path)) fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    Write(path, bytes);
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string list = "cd '" + data_.string() + "' && find . -type f ! -name " +
                             kShippedList + " -printf '%P\\n' | LC_ALL=C sort | xargs -d '\\n' " +
                             "sha256sum > " + kShippedList;
    ASSERT_EQ(std::system(list.c_str()), 0) << list;
  }
  // Every shipped file with its content.
  std::map<std::string, std::string> ShippedFiles() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(data_)) {
      const std::string name = entry.path().lexically_relative(data_).string();
      if (entry.is_regular_file() && name != kShippedList) files[name] = ReadFile(entry.path());
    }
    return files;
  }

  // Where the working folder is by default.
  fs::path Work() const { return home_ / ".local" / "share" / "kinelab"; }

  // Prepare the working folder as a start does (the launcher started by the tracer, when one
  // is given); the exit code.
  int Prepare(const std::string& environment = "", const std::string& tracer = "") {
    return Run(launcher_, "--where",
               "-u XDG_DATA_HOME " + environment + " HOME='" + home_.string() + "' " + tracer);
  }

  std::string InWork(const std::string& name) const { return ReadFile(Work() / name); }

  // The manifest's lines after the version line, by name.
  std::map<std::string, std::string> Recorded() const {
    std::map<std::string, std::string> sums;
    const std::vector<std::string> lines = Lines(InWork(kManifest));
    // Starts at 1 to skip the version line. Index 0 to 63 is the sum, 64 and 65 separate, and the
    // name runs from 66 to the end, so spaces in it survive. A line shorter than 66 makes substr()
    // throw, which fails the test.
    for (size_t i = 1; i < lines.size(); ++i) sums[lines[i].substr(66)] = lines[i].substr(0, 64);
    return sums;
  }
  // at() throws on an empty manifest, so a missing one fails the test instead of reading past the
  // end.
  std::string SeededVersion() const { return Lines(InWork(kManifest)).at(0); }

  fs::path bin_, data_, home_, launcher_;
};

TEST_F(InstalledLaunchTest, TheFirstStartCopiesEveryShippedFileWritableAndRecordsIt) {
  ASSERT_EQ(Run(launcher_, "", "-u XDG_DATA_HOME HOME='" + home_.string() + "'"), 0) << Errors();
  const std::string work = fs::canonical(Work()).string();
  EXPECT_EQ(Log(), "kineintro start " + work + "\nkineintro end\nkinelab start " + work +
                       "\nkinelab end\n");
  std::set<std::string> shipped;
  for (const auto& [name, bytes] : ShippedFiles()) {
    shipped.insert(name);
    SCOPED_TRACE(name);
    EXPECT_EQ(InWork(name), bytes);
    EXPECT_EQ(access((Work() / name).c_str(), W_OK), 0) << "the copy is not writable";
  }
  EXPECT_FALSE(fs::exists(Work() / kShippedList)) << "the list of shipped files is no data";
  EXPECT_EQ(SeededVersion(), std::string("kinelab ") + KinelabVersion());
  std::set<std::string> recorded;
  for (const auto& [name, sum] : Recorded()) {
    recorded.insert(name);
    EXPECT_EQ(sum.size(), 64u) << name;
  }
  EXPECT_EQ(recorded, shipped);
  EXPECT_FALSE(fs::exists(Work() / (kManifest + ".new")));
}

TEST_F(InstalledLaunchTest, WherePreparesTheFolderPrintsItAndNeedsNoDisplay) {
  EXPECT_EQ(Prepare("-u DISPLAY"), 0) << Errors();
  EXPECT_EQ(Output(), fs::canonical(Work()).string() + "\n");
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(InWork("cubo.dwg"), "shipped cube\n");
}

TEST_F(InstalledLaunchTest, TheWorkingFolderComesFromTheEnvironment) {
  // KINELAB_WORKDIR is the folder itself, while XDG_DATA_HOME gets "kinelab" added. Both paths
  // hold a space, which tests the launcher's quoting. The last two cases share Work(), so the
  // default case meets a folder that is already filled.
  const struct {
    const char* name;
    std::string environment;
    fs::path expected;
  } cases[] = {
      {"KINELAB_WORKDIR", "KINELAB_WORKDIR='" + (root_ / "class 3B").string() + "'",
       root_ / "class 3B"},
      {"XDG_DATA_HOME", "XDG_DATA_HOME='" + (root_ / "data home").string() + "'",
       root_ / "data home" / "kinelab"},
      // A relative XDG_DATA_HOME is invalid and ignored.
      {"relative XDG_DATA_HOME", "XDG_DATA_HOME=relative", Work()},
      {"default", "", Work()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(launcher_, "--where",
                  "-u XDG_DATA_HOME HOME='" + home_.string() + "' " + c.environment),
              0)
        << Errors();
    EXPECT_EQ(Output(), c.expected.string() + "\n");
    EXPECT_EQ(ReadFile(c.expected / "cubo.dwg"), "shipped cube\n");
  }
}

// What a user and a package update do between two starts, and what the second start must
// leave in the working folder.
struct UpdateCase {
  const char* name;
  // Acts on the working folder after the first start; may be null when the user does nothing.
  std::function<void(const fs::path& work)> user;
  std::map<std::string, std::string> update;    // shipped files of the newer package
  // Only the names listed are compared; other files may be there.
  std::map<std::string, std::string> expected;  // the working folder's files afterwards
  std::set<std::string> unrecorded;             // names the manifest no longer vouches for
  std::function<void(const fs::path& work)> check = nullptr;  // anything else to look at after
};

class UpdateCases : public InstalledLaunchTest, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(UpdateCases, ShippedFilesTheUserNeverChangedAreRefreshedAndTheRestIsKept) {
  const UpdateCase& c = GetParam();
  ASSERT_EQ(Prepare(), 0) << Errors();
  if (c.user) c.user(Work());
  for (const auto& [name, bytes] : c.update) Ship(name, bytes);

  ASSERT_EQ(Prepare(), 0) << Errors();
  for (const auto& [name, bytes] : c.expected) {
    SCOPED_TRACE(name);
    EXPECT_EQ(InWork(name), bytes);
  }
  if (c.check) c.check(Work());
  const std::map<std::string, std::string> recorded = Recorded();
  for (const auto& [name, bytes] : ShippedFiles()) {
    SCOPED_TRACE(name);
    EXPECT_EQ(recorded.count(name), c.unrecorded.count(name) ? 0u : 1u);
  }
  // A third start with nothing new changes nothing.
  const std::string manifest = InWork(kManifest);
  ASSERT_EQ(Prepare(), 0) << Errors();
  EXPECT_EQ(InWork(kManifest), manifest);
  for (const auto& [name, bytes] : c.expected) EXPECT_EQ(InWork(name), bytes) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Launcher, UpdateCases,
    ::testing::Values(
        UpdateCase{"NewerShippedFileReplacesAnUnchangedCopy",
                   nullptr,
                   {{"Hlp.doc", "mended help\n"}},
                   {{"Hlp.doc", "mended help\n"}, {"cubo.dwg", "shipped cube\n"}},
                   {}},
        UpdateCase{"TheUsersChangeIsKeptAgainstANewerShippedFile",
                   [](const fs::path& work) { Write(work / "cubo.dwg", "my cube\n"); },
                   {{"cubo.dwg", "newer cube\n"}},
                   {{"cubo.dwg", "my cube\n"}},
                   {"cubo.dwg"}},
        UpdateCase{"TheUsersOwnFilesStay",
                   [](const fs::path& work) {
                     Write(work / "mio.fct", "my motion\n");
                     Write(work / "num.uty", "42\n");
                   },
                   {{"Hlp.doc", "mended help\n"}},
                   {{"mio.fct", "my motion\n"}, {"num.uty", "42\n"}},
                   {}},
        UpdateCase{"ADeletedShippedFileComesBack",
                   [](const fs::path& work) { fs::remove(work / "Hlp.doc"); },
                   {},
                   {{"Hlp.doc", "shipped help\n"}},
                   {}},
        UpdateCase{"ANewShippedFileIsCopiedIn",
                   nullptr,
                   {{"trasla.fct", "new motion\n"}},
                   {{"trasla.fct", "new motion\n"}},
                   {}},
        UpdateCase{"ADanglingLinkOfAShippedNameIsTheUsers",
                   [](const fs::path& work) {
                     fs::remove(work / "cubo.dwg");
                     fs::create_symlink("/nowhere/cubo.dwg", work / "cubo.dwg");
                   },
                   {{"cubo.dwg", "newer cube\n"}, {"Hlp.doc", "mended help\n"}},
                   {{"Hlp.doc", "mended help\n"}},
                   {"cubo.dwg"},
                   [](const fs::path& work) {
                     EXPECT_TRUE(fs::is_symlink(work / "cubo.dwg"));
                     EXPECT_FALSE(fs::exists(work / "cubo.dwg"));
                   }},
        UpdateCase{"AFolderOfAShippedNameIsTheUsers",
                   [](const fs::path& work) {
                     fs::remove(work / "cmem.uty");
                     fs::create_directory(work / "cmem.uty");
                   },
                   {{"cmem.uty", "Num-On\n"}},
                   {},
                   {"cmem.uty"},
                   [](const fs::path& work) { EXPECT_TRUE(fs::is_directory(work / "cmem.uty")); }},
        UpdateCase{"ALanguageFolderIsRefreshedAsTheRest",
                   nullptr,
                   {{"en/Paiuto.doc", "mended English help\n"}},
                   {{"en/Paiuto.doc", "mended English help\n"}},
                   {}},
        UpdateCase{"TheUsersChangeInALanguageFolderIsKept",
                   [](const fs::path& work) { Write(work / "en" / "Paiuto.doc", "my help\n"); },
                   {{"en/Paiuto.doc", "mended English help\n"}},
                   {{"en/Paiuto.doc", "my help\n"}},
                   {"en/Paiuto.doc"}},
        UpdateCase{"ALinkInPlaceOfALanguageFolderIsTheUsers",
                   [](const fs::path& work) {
                     fs::remove_all(work / "en");
                     fs::create_directories(work / ".." / "elsewhere");
                     fs::create_directory_symlink(work / ".." / "elsewhere", work / "en");
                   },
                   {{"en/Paiuto.doc", "mended English help\n"}, {"Hlp.doc", "mended help\n"}},
                   {{"Hlp.doc", "mended help\n"}},
                   {"en/Paiuto.doc"},
                   [](const fs::path& work) {
                     EXPECT_TRUE(fs::is_empty(work / ".." / "elsewhere"))
                         << "a file was written through the link";
                   }},
        UpdateCase{"AnOlderPackageRefreshesNothing",
                   [](const fs::path& work) {
                     std::string manifest = ReadFile(work / kManifest);
                     manifest.replace(0, manifest.find('\n'), "kinelab 9999.0");
                     Write(work / kManifest, manifest);
                   },
                   {{"Hlp.doc", "older help\n"}},
                   {{"Hlp.doc", "shipped help\n"}, {"cubo.dwg", "shipped cube\n"}},
                   {}},
        UpdateCase{"AFolderFilledBeforeAnyManifestKeepsWhatDiffers",
                   [](const fs::path& work) {
                     fs::remove(work / kManifest);
                     Write(work / "cubo.dwg", "cube of an old kinelab\n");
                   },
                   {},
                   // Hlp.doc is what is shipped, so it is known as ours from now on.
                   {{"cubo.dwg", "cube of an old kinelab\n"}, {"Hlp.doc", "shipped help\n"}},
                   {"cubo.dwg"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstalledLaunchTest, AnOlderPackageLeavesTheNewerVersionInTheManifest) {
  ASSERT_EQ(Prepare(), 0) << Errors();
  std::string manifest = InWork(kManifest);
  manifest.replace(0, manifest.find('\n'), "kinelab 9999.0");
  Write(Work() / kManifest, manifest);
  // The package has nothing new here, yet the start must not lower the recorded version to its
  // own.
  ASSERT_EQ(Prepare(), 0) << Errors();
  EXPECT_EQ(SeededVersion(), "kinelab 9999.0");
}

TEST_F(InstalledLaunchTest, AWorkingFolderThatCannotBeMadeIsReportedAndNothingStarts) {
  Write(root_ / "not-a-folder", "");
  EXPECT_EQ(Run(launcher_, "", "XDG_DATA_HOME='" + (root_ / "not-a-folder").string() + "'"), 1);
  EXPECT_NE(Errors().find("cannot prepare the working folder"), std::string::npos) << Errors();
  EXPECT_EQ(Log(), "");
}

// Two starts at once on one folder, as a double click on the menu entry gives, thirty times
// over on a new folder: both start their program, and the folder holds every shipped file
// whole, each recorded as shipped.
TEST_F(InstalledLaunchTest, TwoStartsAtOnceBothStartTheirProgramsWithTheFolderWhole) {
  for (int i = 0; i < 30; ++i) {
    Ship("caso" + std::to_string(i) + ".fct", std::string(3000 + i, static_cast<char>('a' + i)));
  }
  const std::string environment = "-u XDG_DATA_HOME HOME='" + home_.string() + "'";
  const std::string both = "(" +
                           Command(launcher_, "--no-intro", environment, {}, "1.out", "1.err") +
                           "; echo $? > '" + (root_ / "1.code").string() + "') & (" +
                           Command(launcher_, "--no-intro", environment, {}, "2.out", "2.err") +
                           "; echo $? > '" + (root_ / "2.code").string() + "') & wait";
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    fs::remove_all(Work());
    fs::remove(log_);
    ASSERT_EQ(std::system(both.c_str()), 0);
    for (const char* start : {"1", "2"}) {
      EXPECT_EQ(ReadFile(root_ / (std::string(start) + ".code")), "0\n")
          << ReadFile(root_ / (std::string(start) + ".err"));
    }
    const std::vector<std::string> started = Lines(Log());
    EXPECT_EQ(std::count(started.begin(), started.end(),
                         "kinelab start " + fs::canonical(Work()).string()),
              2)
        << Log();
    const std::map<std::string, std::string> recorded = Recorded();
    for (const auto& [name, bytes] : ShippedFiles()) {
      EXPECT_EQ(InWork(name), bytes) << name;
      EXPECT_EQ(recorded.count(name), 1u) << name;
    }
    if (HasFailure()) break;
  }
}

// Links planted in the working folder under the names a start writes (the record of what
// was copied in, and the temporaries of older launchers) never get a byte written through
// them, and the start still fills the folder.
TEST_F(InstalledLaunchTest, NoStartWritesThroughALinkPlantedInTheFolder) {
  const fs::path outside = root_ / "outside";
  fs::create_directories(outside);
  for (const std::string& name : {std::string(".kinelab-new"), kManifest + ".new", kManifest}) {
    for (const bool dangling : {false, true}) {
      SCOPED_TRACE(name + (dangling ? " dangling" : " to a file"));
      fs::remove_all(Work());
      fs::create_directories(Work());
      const fs::path target = outside / "target";
      fs::remove(target);
      if (!dangling) Write(target, "not kinelab's\n");
      fs::create_symlink(target, Work() / name);
      ASSERT_EQ(Prepare(), 0) << Errors();
      if (dangling) {
        EXPECT_FALSE(fs::exists(target)) << "a file was made through the link";
      } else {
        EXPECT_EQ(ReadFile(target), "not kinelab's\n") << "the link's target was written";
      }
      for (const auto& [shipped, bytes] : ShippedFiles()) EXPECT_EQ(InWork(shipped), bytes);
    }
  }
}

// Every system call a start makes on the folder's record of what it copied in, failed in
// turn with each error a disk or a permission gives, at a start that has newer shipped files
// to bring in: the start goes on, one that leaves a file old says so, and the next start
// without a fault refreshes every file the user never changed.
TEST_F(InstalledLaunchTest, AFailedCallOnTheRecordNeverStopsTheRefreshesThatFollow) {
  ASSERT_EQ(std::system("command -v strace > /dev/null"), 0)
      << "strace is missing: scripts/packages.sh lists it among the test packages";
  const std::map<std::string, std::string> first = ShippedFiles();
  const auto shipVersion = [&](const std::string& mark) {
    for (const auto& [name, bytes] : first) Ship(name, bytes + mark);
  };
  const std::string record = (Work() / kManifest).string();
  const std::string tracer = "strace -f -qq -P " + kManifest + " -P '" + record + "' ";
  // The leak checker of a sanitized build does not work under a tracer.
  const std::string noLeakCheck = "ASAN_OPTIONS=detect_leaks=0";
  // A folder filled by the first version, and the second one installed.
  const auto startOver = [&] {
    fs::remove_all(Work());
    shipVersion("");
    ASSERT_EQ(Prepare(), 0) << Errors();
    shipVersion("version 2\n");
  };

  // The calls of such a start without a fault, counted by name.
  startOver();
  ASSERT_EQ(Prepare(noLeakCheck, tracer + "-o '" + (root_ / "calls.txt").string() + "'"), 0)
      << Errors();
  std::map<std::string, int> calls;
  for (const std::string& line : Lines(ReadFile(root_ / "calls.txt"))) {
    // "PID  name(arguments) = result"
    const std::size_t name = line.find_first_not_of(' ', line.find(' '));
    const std::size_t paren = line.find('(', name);
    if (name != std::string::npos && paren != std::string::npos) {
      ++calls[line.substr(name, paren - name)];
    }
  }
  ASSERT_GT(calls["openat"], 0) << ReadFile(root_ / "calls.txt");

  const std::map<std::string, std::string> second = ShippedFiles();
  for (const auto& [call, count] : calls) {
    for (int n = 1; n <= count; ++n) {
      for (const char* error : {"EIO", "EACCES", "EPERM", "ENOSPC"}) {
        const std::string injection = call + ":error=" + error + ":when=" + std::to_string(n);
        SCOPED_TRACE(injection);
        startOver();
        EXPECT_EQ(Prepare(noLeakCheck,
                          tracer + "-o /dev/null -e trace=" + call + " -e inject=" + injection),
                  0)
            << Errors();
        bool leftOld = false;
        for (const auto& [name, bytes] : second) leftOld = leftOld || InWork(name) != bytes;
        if (leftOld) {
          EXPECT_NE(Errors(), "") << "a start that refreshed nothing said nothing";
        }
        ASSERT_EQ(Prepare(), 0) << Errors();
        for (const auto& [name, bytes] : second) EXPECT_EQ(InWork(name), bytes) << name;
      }
    }
  }
}

TEST_F(InstalledLaunchTest, TheInstalledTreeStillWorksWhenMoved) {
  ASSERT_EQ(std::system(("mv '" + (root_ / "prefix").string() + "' '" +
                         (root_ / "moved prefix").string() + "'")
                            .c_str()),
            0);
  // launcher_ still names the old place, so the path is built anew. The data must be found
  // relative to the moved bin, here under a name with a space; home_ lies outside the prefix and
  // stays put.
  const fs::path moved = root_ / "moved prefix" / "bin" / "kinelab-launch";
  EXPECT_EQ(Run(moved, "--where", "-u XDG_DATA_HOME HOME='" + home_.string() + "'"), 0) << Errors();
  EXPECT_EQ(InWork("cubo.dwg"), "shipped cube\n");
}

}  // namespace
