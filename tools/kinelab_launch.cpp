// kinelab-launch: start kinelab as the menu entry does. The intro kineintro first, then the
// main program, both in the user's working folder (where the archives, num.uty and cmem.uty
// live).
//
// Installed (the data folder found from the launcher's own place), the working folder is the
// one of UserWorkingFolder, prepared from the installed data at every start. Not installed
// (the launcher of a build folder), the programs run in $KINELAB_WORKDIR or the current
// folder. The programs are looked for beside the launcher, then in the build folders next to
// it, and the main program is started with --here, in the folder the launcher chose.
#include <getopt.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/user_start.h"
#include "platform/about.h"

namespace {

const char* const kName = "kinelab-launch";

const char* const kHelp =
    "usage: kinelab-launch [--disk] [--no-intro] [--where] [--lang=CODE] [--help] [--version]\n"
    "                      [-- ARGUMENT...]\n"
    "\n"
    "Start kinelab as a user does: the animated intro kineintro, then kinelab, in the working\n"
    "folder, which is prepared first from the installed data. kinelab needs a graphical session.\n"
    "Typed in a terminal, kinelab itself starts the same way.\n"
    "\n"
    "  --disk      start kinelabd, the build that reads its driver and fonts from files\n"
    "  --no-intro  start the main program without the intro\n"
    "  --where     prepare the working folder as a start would, print where it is, start nothing\n"
    "  --lang=CODE the intro and the program speak the language CODE (en, it, ...) instead of\n"
    "              the environment's\n"
    "  --help      show this text and end\n"
    "  --version   show the version and the licence, and end\n"
    "\n"
    "The arguments after -- are given to the intro and the main program as they stand.\n"
    "\n"
    "The working folder is $KINELAB_WORKDIR, else $XDG_DATA_HOME/kinelab (usually\n"
    "~/.local/share/kinelab). Shipped files missing there are copied in, shipped files the user\n"
    "never changed are refreshed when the installed ones differ, and the user's own files and\n"
    "changes are kept.\n";

int Fail(const std::string& text, int code) {
  std::fprintf(stderr, "%s: %s\n", kName, text.c_str());
  return code;
}

int FailUsage(const std::string& text) {
  if (!text.empty()) std::fprintf(stderr, "%s: %s\n", kName, text.c_str());
  std::fprintf(stderr, "Try '%s --help' for more information.\n", kName);
  return 2;
}

int Print(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  bool disk = false;
  bool intro = true;
  bool where = false;
  // --lang=CODE, handed on to the intro and the main program.
  std::vector<std::string> language;
  const option options[] = {{"disk", no_argument, nullptr, 'd'},
                            {"no-intro", no_argument, nullptr, 'n'},
                            {"where", no_argument, nullptr, 'w'},
                            {"help", no_argument, nullptr, 'h'},
                            {"version", no_argument, nullptr, 'v'},
                            {"lang", required_argument, nullptr, 'l'},
                            {nullptr, 0, nullptr, 0}};
  // getopt's own words about what is wrong, in English, after the launcher's name; the
  // parsing stops at the first argument that is not an option.
  char* const self = argv[0];
  argv[0] = const_cast<char*>(kName);
  for (int code; (code = getopt_long(argc, argv, "+", options, nullptr)) != -1;) {
    switch (code) {
      case 'd':
        disk = true;
        break;
      case 'n':
        intro = false;
        break;
      case 'w':
        where = true;
        break;
      case 'l':
        language = {std::string("--lang=") + optarg};
        break;
      case 'h':
        return Print(kHelp);
      case 'v':
        return Print(VersionText(kName, false));
      default:
        return FailUsage("");
    }
  }
  argv[0] = self;
  // What follows "--" goes on to the programs; anything else is a stray argument.
  std::vector<std::string> passedOn = language;
  if (optind < argc) {
    if (std::strcmp(argv[optind - 1], "--") != 0) {
      return FailUsage(std::string("unexpected argument '") + argv[optind] + "'");
    }
    passedOn.insert(passedOn.end(), argv + optind, argv + argc);
  }

  // A window needs a graphical session: say so in one line before doing anything else.
  if (!where && !HasGraphicalSession()) {
    return Fail(
        "kinelab needs a graphical session (no DISPLAY or WAYLAND_DISPLAY is set); to try it "
        "without one, run a key script headless with kinelab-run (see kinelab-run --help)",
        1);
  }

  std::string work;
  if (const std::string data = InstalledDataFolder(); !data.empty()) {
    work = EnterUserWorkingFolder(kName, data);
    if (work.empty()) return 1;
  } else {
    const char* chosen = std::getenv("KINELAB_WORKDIR");
    const std::string named = chosen != nullptr && *chosen != 0 ? chosen : ".";
    std::error_code error;
    work = std::filesystem::absolute(named, error).lexically_normal().string();
    if (::chdir(named.c_str()) != 0) {
      return Fail("cannot enter the working folder " + named + ": " + std::strerror(errno), 1);
    }
  }
  if (where) {
    // As the folder was named ("." the folder the launcher was started in), without a
    // trailing separator.
    if (work.size() > 1 && work.back() == '/') work.pop_back();
    return Print(work + "\n");
  }

  const std::string main = disk ? "kinelabd" : "kinelab";
  const std::string mainPath = CompanionProgram(main, "app");
  if (mainPath.empty()) return Fail("cannot find the program " + main, 127);
  if (intro) PlayIntro(kName, main, passedOn);

  std::vector<std::string> words = {mainPath, kHereOption};
  words.insert(words.end(), passedOn.begin(), passedOn.end());
  std::vector<char*> mainArgv;
  for (std::string& word : words) mainArgv.push_back(word.data());
  mainArgv.push_back(nullptr);
  ::execv(mainPath.c_str(), mainArgv.data());
  return Fail("cannot start " + mainPath + ": " + std::strerror(errno), 126);
}
