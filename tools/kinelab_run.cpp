// kinelab-run: runs kinelab, kinelabd or kineintro headless with keys from a script,
// writing screenshots and a log of console lines, beeps and the exit code.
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
#include "platform/about.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "platform/heap.h"
#include "platform/runtime.h"
#include "platform/translation.h"
#include "tools/command_line.h"

namespace {

// Besides a bad command line, main returns this through Fail when the script cannot be read or
// parsed, the log cannot be opened or the working folder cannot be entered.
constexpr int kUsageExitCode = 2;

const char* const kUsage =
    "usage: kinelab-run [OPTION]... SCRIPT\n"
    "\n"
    "Run kinelab, kinelabd or kineintro without a window, on a program clock, with the keys of\n"
    "a key script; write the screenshots the script asks for and a log of the console lines,\n"
    "beeps and exit code. No display is needed.\n"
    "\n"
    "  --program=NAME  the program to run: kinelab (the default), kinelabd or kineintro\n"
    "  --dir=DIR       the working folder the program runs in (default: the current one)\n"
    "  --heap=BYTES    the free heap the program starts with (default %ld)\n"
    "  --no-display    run as on a machine without a usable display\n"
    "  --log=FILE      write the log to FILE\n"
    "  --final=FILE    save the last screen as a PNG picture when the program ends\n"
    "  --lang=CODE     the language of the program (en, it), in place of the environment's\n"
    "  --texts=FILE    write every text drawn or written on the console, and each shot, to\n"
    "                  FILE, a line each\n"
    "  --help          show this text and end\n"
    "  --version       show the version, the licence and the notice of the fonts, and end\n"
    "\n"
    "A key script has one command a line: key NAME (Enter, Esc, Space, Backspace, Tab, Up,\n"
    "Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del, F1..F10, Alt-X, or one character),\n"
    "type TEXT, line TEXT (the text, then Enter), wait SECONDS (of program time),\n"
    "shot FILE.png, memory LABEL, drag DX DY (a drag with the left mouse button from the\n"
    "middle of the page by DX, DY page pixels), wheel N (N notches of the mouse wheel,\n"
    "positive away from the user), record FILE.gif and stop (an animated GIF of what the\n"
    "screen shows in between, at the program clock) and svg FILE.svg (the screen as an SVG\n"
    "figure); a line starting with # is a comment. Files are taken from the folder\n"
    "kinelab-run starts in.\n"
    "\n"
    "The exit code is the program's own; 2 for a bad command line or script, 3 when the\n"
    "script ends while the program still waits for a key, 4 when a shot, a recording, a\n"
    "figure or a line of the log could not be written (the run goes on to its end, the log\n"
    "says \"shot-failed FILE\", \"stop-failed FILE\" or \"svg-failed FILE\" for each picture\n"
    "that failed and \"exit CODE\" with the program's own code, and a picture that was there\n"
    "before stays as it was).\n";

// A run that cannot start: the reason, and the exit code for it.
int Fail(const std::string& message) {
  std::fprintf(stderr, "kinelab-run: %s\n", message.c_str());
  return kUsageExitCode;
}

// A command line that is wrong: the reason and where to read how it goes.
int Usage(const std::string& message) {
  Fail(message);
  std::fputs("Try 'kinelab-run --help' for more information.\n", stderr);
  return kUsageExitCode;
}

// Falls back to "." when getcwd fails, for example because the path and its terminator do not fit
// in the buffer.
std::string StartDirectory() {
  char buffer[4096];
  if (getcwd(buffer, sizeof buffer) == nullptr) return ".";
  return buffer;
}

// Anchors a path to the starting folder, because main changes folder before the program runs:
// "/work" and "out/a.png" give "/work/out/a.png". An absolute path is kept as it is, and an empty
// one stays empty, so an option that was not given does not turn into the folder itself.
std::string FromStart(const std::string& start, const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  return start + "/" + path;
}

// The log stays open for the whole run; each line is flushed so that a run that ends
// in a run-time error still leaves everything before it.
std::FILE* gLog = nullptr;
std::string gLogPath;

// The texts file: every text drawn, with where it stands, and every text written on the
// console, its bytes in UTF-8 with "\", CR and LF escaped so that each stays on its line;
// and each shot where it was taken, so that the texts of every screen of the script are
// told apart.
std::FILE* gTexts = nullptr;

// Write one line of the log; false when it could not be written (the first such line is
// said on standard error).
bool LogLine(const std::string& line) {
  if (gTexts != nullptr && line.rfind("shot ", 0) == 0) std::fprintf(gTexts, "%s\n", line.c_str());
  if (gLog == nullptr) return true;
  static bool told = false;
  const bool written = std::fprintf(gLog, "%s\n", line.c_str()) >= 0 && std::fflush(gLog) == 0;
  if (!written && !told) {
    std::fprintf(stderr, "kinelab-run: cannot write the log %s: %s\n", gLogPath.c_str(),
                 std::strerror(errno));
    told = true;
  }
  return written;
}

// Line ends are the console's controls, not the code page's glyphs for their codes.
std::string Escaped(const std::string& cp437) {
  std::string out;
  for (char c : cp437) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += Cp437ToUtf8(std::string(1, c));
    }
  }
  return out;
}

// "text PAGE COLOUR LEFT TOP RIGHT BOTTOM in X1 Y1 X2 Y2 clip|free: TEXT"
void TextLine(const DrawnText& t) {
  std::fprintf(gTexts, "text %d %d %d %d %d %d in %d %d %d %d %s: %s\n", t.page, t.color,
               t.box.left, t.box.top, t.box.right, t.box.bottom, t.viewport.x1, t.viewport.y1,
               t.viewport.x2, t.viewport.y2, t.viewport.clip ? "clip" : "free",
               Escaped(t.text).c_str());
}

// "console COLUMN ROW: TEXT"
void ConsoleTextLine(const WrittenText& t) {
  std::fprintf(gTexts, "console %d %d: %s\n", t.column, t.row, Escaped(t.text).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::string program = "kinelab";
  std::string dir;
  std::string logPath;
  std::string finalPath;
  std::string textsPath;
  long heap = kDefaultHeapBudget;
  bool noDisplay = false;

  enum { kProgram = 1, kDir, kHeap, kNoDisplay, kLog, kFinal, kLang, kTexts, kHelp, kVersion };
  static const option kOptions[] = {
      {"program", required_argument, nullptr, kProgram},
      {"dir", required_argument, nullptr, kDir},
      {"heap", required_argument, nullptr, kHeap},
      {"no-display", no_argument, nullptr, kNoDisplay},
      {"log", required_argument, nullptr, kLog},
      {"final", required_argument, nullptr, kFinal},
      {"lang", required_argument, nullptr, kLang},
      {"texts", required_argument, nullptr, kTexts},
      {"help", no_argument, nullptr, kHelp},
      {"version", no_argument, nullptr, kVersion},
      {nullptr, 0, nullptr, 0},
  };
  SetLanguage(LanguagesFromEnvironment());
  opterr = 0;
  for (;;) {
    const int option = getopt_long(argc, argv, ":", kOptions, nullptr);
    if (option == -1) break;
    const std::string value = optarg != nullptr ? optarg : "";
    switch (option) {
      case kProgram:
        if (value != "kinelab" && value != "kinelabd" && value != "kineintro") {
          return Usage("unknown program '" + value + "' (kinelab, kinelabd or kineintro)");
        }
        program = value;
        break;
      case kDir:
        dir = value;
        break;
      case kHeap: {
        char* end = nullptr;
        errno = 0;
        const long long bytes = std::strtoll(value.c_str(), &end, 10);
        if (value.empty() || *end != '\0' || errno != 0 || bytes < 0) {
          return Usage("--heap needs a number of bytes, not '" + value + "'");
        }
        heap = static_cast<long>(bytes);
        break;
      }
      case kNoDisplay:
        noDisplay = true;
        break;
      case kLog:
        logPath = value;
        break;
      case kFinal:
        finalPath = value;
        break;
      case kLang:
        UseLanguageOption(value, "kinelab-run");
        break;
      case kTexts:
        textsPath = value;
        break;
      case kHelp:
        std::printf(kUsage, kDefaultHeapBudget);
        return 0;
      case kVersion:
        std::fputs(VersionText("kinelab-run", true).c_str(), stdout);
        return 0;
      default:
        return Usage(OptionProblem(option, argv, kOptions));
    }
  }
  if (optind >= argc) return Usage("no key script given");
  if (argc - optind > 1)
    return Usage("one key script only, not also '" + std::string(argv[optind + 1]) + "'");
  const std::string scriptPath = argv[optind];

  const std::string start = StartDirectory();
  std::ifstream scriptFile(FromStart(start, scriptPath), std::ios::binary);
  if (!scriptFile) return Fail("cannot read " + scriptPath);
  std::stringstream scriptText;
  scriptText << scriptFile.rdbuf();
  ScriptParse script = ParseKeyScript(scriptText.str(), start);
  if (!script.error.empty()) return Fail(scriptPath + ": " + script.error);

  if (!logPath.empty()) {
    gLogPath = logPath;
    gLog = std::fopen(FromStart(start, logPath).c_str(), "w");
    if (gLog == nullptr) return Fail("cannot write " + logPath);
  }
  if (!textsPath.empty()) {
    gTexts = std::fopen(FromStart(start, textsPath).c_str(), "w");
    if (gTexts == nullptr) return Fail("cannot write " + textsPath);
    ReportDrawnTexts(TextLine);
    ReportWrittenTexts(ConsoleTextLine);
  }

  HeadlessOptions options;
  options.hasDisplay = !noDisplay;
  options.script = std::move(script.steps);
  options.log = LogLine;
  options.outputFailedExitCode = kOutputFailedExitCode;
  options.finalShotPath = FromStart(start, finalPath);
  SetBackend(MakeHeadlessBackend(std::move(options)));

  if (!dir.empty() && chdir(FromStart(start, dir).c_str()) != 0) {
    return Fail("cannot enter " + dir + ": " + std::strerror(errno));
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
