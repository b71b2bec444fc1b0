// The start of the menu entry, shared by kinelab-launch and the main programs.
#include "app/user_start.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/about.h"
#include "platform/files.h"
#include "platform/work_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

void Say(const std::string& program, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", program.c_str(), text.c_str());
}

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != 0;
}

// Run a program and wait for it; its exit code, 127 when it could not be started and 128 + n
// when signal n ended it.
int RunProgram(const std::string& path, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child;
  if (posix_spawn(&child, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return 127;
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return 127;
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

}  // namespace

bool HasGraphicalSession() {
  return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("SDL_VIDEODRIVER");
}

std::string InstalledDataFolder() {
  const std::string data = InstalledDataDirectory();
  std::error_code error;
  return !data.empty() && fs::is_directory(data, error) ? data : std::string();
}

std::string EnterUserWorkingFolder(const std::string& program, const std::string& data) {
  const std::string work = UserWorkingFolder();
  if (work.empty()) {
    Say(program, "cannot tell the working folder: neither KINELAB_WORKDIR nor HOME is set");
    return "";
  }
  std::error_code error;
  const std::string absolute = fs::absolute(work, error).lexically_normal().string();
  const FolderReport report = PrepareWorkingFolder(data, work, KinelabVersion());
  for (const std::string& problem : report.problems) Say(program, problem);
  if (!report.entered) {
    Say(program, "cannot prepare the working folder " + work);
    return "";
  }
  return absolute;
}

std::string CompanionProgram(const std::string& name, const std::string& buildSubfolder) {
  const std::string here = ProgramDirectory();
  if (here.empty()) return "";
  for (const fs::path& candidate :
       {fs::path(here) / name, fs::path(here) / ".." / buildSubfolder / name}) {
    struct stat info;
    if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return candidate.lexically_normal().string();
    }
  }
  return "";
}

void PlayIntro(const std::string& program, const std::string& mainProgram,
               const std::vector<std::string>& arguments) {
  const std::string intro = CompanionProgram("kineintro", "intro");
  // The intro only decorates the start: without it, or when it fails, the main program
  // still starts.
  if (intro.empty()) {
    Say(program, "kineintro not found, starting " + mainProgram + " directly");
  } else if (const int code = RunProgram(intro, arguments); code != 0) {
    Say(program, "kineintro ended with code " + std::to_string(code));
  }
}

std::optional<int> StartAsTheMenuEntryDoes(const std::string& program, int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], kHereOption) == 0) return std::nullopt;
    arguments.push_back(argv[i]);
  }
  // A program of a build folder runs where it was started, as it always has.
  const std::string data = InstalledDataFolder();
  if (data.empty()) return std::nullopt;
  if (EnterUserWorkingFolder(program, data).empty()) return 1;
  // Without a window the intro could not show; the program itself says what it lacks.
  if (HasGraphicalSession()) PlayIntro(program, program, arguments);
  return std::nullopt;
}
