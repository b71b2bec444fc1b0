// kinelab-run: runs kinelab, kinelabd or kineintro headless with keys from a script,
// writing screenshots and a log of console lines, beeps and the exit code.
//
//   kinelab-run [--program kinelab|kinelabd|kineintro] [--dir DIR] [--heap BYTES]
//               [--no-display] [--log FILE] [--final FILE.png] SCRIPT
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "app/program.h"
#include "intro/intro.h"
#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "platform/heap.h"
#include "platform/runtime.h"

namespace {

constexpr int kUsageExitCode = 2;

int Usage(const std::string& message) {
  if (!message.empty()) std::fprintf(stderr, "kinelab-run: %s\n", message.c_str());
  std::fprintf(stderr,
               "usage: kinelab-run [--program kinelab|kinelabd|kineintro] [--dir DIR] "
               "[--heap BYTES] [--no-display] [--log FILE] [--final FILE.png] SCRIPT\n");
  return kUsageExitCode;
}

std::string StartDirectory() {
  char buffer[4096];
  if (getcwd(buffer, sizeof buffer) == nullptr) return ".";
  return buffer;
}

std::string FromStart(const std::string& start, const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  return start + "/" + path;
}

// The log stays open for the whole run; each line is flushed so that a run that ends
// in a run-time error still leaves everything before it.
std::FILE* gLog = nullptr;

void LogLine(const std::string& line) {
  if (gLog == nullptr) return;
  std::fprintf(gLog, "%s\n", line.c_str());
  std::fflush(gLog);
}

}  // namespace

int main(int argc, char** argv) {
  std::string program = "kinelab";
  std::string dir;
  std::string logPath;
  std::string finalPath;
  std::string scriptPath;
  long heap = kDefaultHeapBudget;
  bool noDisplay = false;

  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    if (arg == "--program") {
      if (!value(program)) return Usage("--program needs a name");
      if (program != "kinelab" && program != "kinelabd" && program != "kineintro") {
        return Usage("unknown program " + program);
      }
    } else if (arg == "--dir") {
      if (!value(dir)) return Usage("--dir needs a directory");
    } else if (arg == "--heap") {
      std::string text;
      if (!value(text)) return Usage("--heap needs a number of bytes");
      char* end = nullptr;
      errno = 0;
      long long bytes = std::strtoll(text.c_str(), &end, 10);
      if (text.empty() || *end != '\0' || errno != 0 || bytes < 0)
        return Usage("bad --heap " + text);
      heap = static_cast<long>(bytes);
    } else if (arg == "--no-display") {
      noDisplay = true;
    } else if (arg == "--log") {
      if (!value(logPath)) return Usage("--log needs a file");
    } else if (arg == "--final") {
      if (!value(finalPath)) return Usage("--final needs a file");
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage("unknown option " + arg);
    } else if (scriptPath.empty()) {
      scriptPath = arg;
    } else {
      return Usage("more than one script");
    }
  }
  if (scriptPath.empty()) return Usage("no script");

  const std::string start = StartDirectory();
  std::ifstream scriptFile(FromStart(start, scriptPath), std::ios::binary);
  if (!scriptFile) return Usage("cannot read " + scriptPath);
  std::stringstream scriptText;
  scriptText << scriptFile.rdbuf();
  ScriptParse script = ParseKeyScript(scriptText.str(), start);
  if (!script.error.empty()) return Usage(scriptPath + ": " + script.error);

  if (!logPath.empty()) {
    gLog = std::fopen(FromStart(start, logPath).c_str(), "w");
    if (gLog == nullptr) return Usage("cannot write " + logPath);
  }

  HeadlessOptions options;
  options.hasDisplay = !noDisplay;
  options.script = std::move(script.steps);
  options.log = LogLine;
  options.finalShotPath = FromStart(start, finalPath);
  SetBackend(MakeHeadlessBackend(std::move(options)));

  if (!dir.empty() && chdir(FromStart(start, dir).c_str()) != 0) {
    return Usage("cannot enter " + dir + ": " + std::strerror(errno));
  }
  SetHeapBudget(heap);

  int code = 0;
  if (program == "kineintro") {
    code = KineintroMain(IntroDriverDirectory());
  } else {
    code = KinelabMain(program == "kinelab" ? Build::BuiltIn : Build::Disk);
  }
  Halt(code);
}
