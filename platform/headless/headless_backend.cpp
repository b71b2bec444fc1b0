// The headless backend: memory screen, program clock and scripted keys.
#include "platform/headless/headless_backend.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/heap.h"
#include "platform/png.h"
#include "platform/recorder.h"
#include "platform/svg.h"

namespace {

std::string Trim(const std::string& text) {
  size_t start = text.find_first_not_of(" \t\r");
  if (start == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(start, end - start + 1);
}

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string Extended(uint8_t scan) {
  return std::string{'\0', static_cast<char>(scan)};
}

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(HeadlessOptions options) : options_(std::move(options)) {}

  bool HasDisplay() override { return options_.hasDisplay; }
  void Present(ScreenMode) override { TakeScreenDirty(); }

  void PumpInput(bool blocking) override {
    TellRecordingEnd();
    if (!blocking) {
      // A poll that finds nothing lets a millisecond pass; a scripted key is given
      // to a poll only once the program had time to react to the last one, so that
      // flushing the keyboard never swallows the next key of the script. Before the
      // first key there is nothing to react to: it goes to the very first poll, as a
      // key pressed before the program started would.
      // A scripted drag or wheel turn counts as given when it is queued: a program that
      // never reads the pointer must still get the steps after it.
      now_ += 1;
      if (KeysWaiting() > 0) return;
      // A message held on the screen is part of that reaction: the gap counts from its end.
      const uint64_t reacted = std::max({LastInputTakenMs(), pointerGivenMs_, heldUntil_});
      if (keysGiven_ > 0 && now_ - reacted < kScriptKeyPollGapMs) return;
    }
    RunScript(blocking);
  }

  uint64_t NowMs() override { return now_; }
  void Delay(unsigned ms) override {
    TellRecordingEnd();
    now_ += ms;
  }
  void Hold(unsigned ms) override {
    TellRecordingEnd();
    now_ += ms;
    heldUntil_ = now_;
  }

  void Tone(unsigned hz) override {
    if (toneHz_ != 0 && hz != toneHz_)
      Log("beep " + std::to_string(toneHz_) + " " + std::to_string(now_ - toneStart_));
    if (hz != 0 && hz != toneHz_) toneStart_ = now_;
    toneHz_ = hz;
  }

  void ConsoleLine(const std::string& utf8) override { Log("console " + utf8); }

  void Exit(int code) override {
    Finish();
    Log("exit " + std::to_string(code));
    if (outputFailed_ && options_.outputFailedExitCode != 0) EndRun(options_.outputFailedExitCode);
  }

 private:
  void Log(const std::string& line) {
    if (options_.log && !options_.log(line)) outputFailed_ = true;
  }

  // Log a picture file of the script (a shot, a recording, a figure) under its event, or log
  // EVENT-failed when it could not be written, with the reason on standard error; a picture
  // that failed leaves whatever the file held before.
  void Picture(const std::string& event, const std::string& file, const std::string& path,
               bool written) {
    if (written) {
      Log(event + " " + file);
      return;
    }
    std::fprintf(stderr, "kinelab-run: cannot write %s\n", path.c_str());
    outputFailed_ = true;
    Log(event + "-failed " + file);
  }

  // The end of a recording: "stop FILE", or "record-full FILE" when it ran out of memory.
  void ReportRecording(const RecordingEnd& end) {
    Picture(end.budgetSpent ? "record-full" : "stop", recordFile_, end.path, end.written);
  }

  // A recording that ended by itself at a present (its budget spent), said before the time
  // goes on.
  void TellRecordingEnd() {
    if (const std::optional<RecordingEnd> end = TakeRecordingEnd()) ReportRecording(*end);
  }

  // End a tone still sounding, write a recording still running and save the final screen.
  void Finish() {
    if (toneHz_ != 0) Tone(0);
    TellRecordingEnd();
    if (const std::optional<RecordingEnd> end = StopRecording()) ReportRecording(*end);
    if (!options_.finalShotPath.empty() && !SaveScreenPng(options_.finalShotPath)) {
      std::fprintf(stderr, "kinelab-run: cannot write %s\n", options_.finalShotPath.c_str());
      outputFailed_ = true;
      Log("shot-failed " + options_.finalShotPath);
    }
  }

  // End the process now with the exit code, what was written flushed.
  [[noreturn]] static void EndRun(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(code);
  }

  // Work through the script up to the next key. A wait holds back the keys after it
  // until its program time has passed; a blocking read lets that time pass at once.
  void RunScript(bool blocking) {
    const std::vector<ScriptStep>& script = options_.script;
    while (next_ < script.size()) {
      const ScriptStep& step = script[next_];
      switch (step.kind) {
        case ScriptStep::kWait:
          if (!waiting_) {
            waiting_ = true;
            waitUntil_ = now_ + step.waitMs;
          }
          if (now_ < waitUntil_) {
            if (!blocking) return;
            now_ = waitUntil_;
          }
          waiting_ = false;
          ++next_;
          break;
        case ScriptStep::kShot:
          Picture("shot", step.file, step.path, SaveScreenPng(step.path));
          ++next_;
          break;
        case ScriptStep::kRecord:
          // The parser lets no record follow another without a stop.
          StartRecording(step.path);
          recordFile_ = step.file;
          Log("record " + step.file);
          ++next_;
          break;
        case ScriptStep::kStop:
          // A recording that ended by itself was reported then.
          if (const std::optional<RecordingEnd> end = StopRecording()) ReportRecording(*end);
          ++next_;
          break;
        case ScriptStep::kSvg:
          Picture("svg", step.file, step.path, SaveScreenSvg(step.path));
          ++next_;
          break;
        case ScriptStep::kMemory:
          Log("memory " + step.label + " clock " + std::to_string(now_) + " heap " +
              std::to_string(MemAvail()) + " rss " + std::to_string(ResidentKilobytes()));
          ++next_;
          break;
        case ScriptStep::kKey:
          DeliverKey(step.codes);
          ++keysGiven_;
          ++next_;
          return;
        case ScriptStep::kType:
          // One byte of the text a key: the line itself is held once, however long.
          DeliverKey(step.codes.substr(typed_++, 1));
          ++keysGiven_;
          if (typed_ == step.codes.size()) {
            typed_ = 0;
            ++next_;
          }
          return;
        case ScriptStep::kDrag:
          PushScriptedDrag(step.dx, step.dy);
          pointerGivenMs_ = now_;
          ++keysGiven_;
          ++next_;
          return;
        case ScriptStep::kWheel: {
          PointerEvent wheel;
          wheel.kind = PointerEvent::kWheel;
          wheel.x = kScriptPointerX;
          wheel.y = kScriptPointerY;
          wheel.wheel = step.notches;
          Deliver(wheel);
          pointerGivenMs_ = now_;
          ++keysGiven_;
          ++next_;
          return;
        }
      }
    }
    // The program waits for a key that the script does not have.
    FlushConsoleLine();
    Finish();
    Log("script-end");
    EndRun(outputFailed_ && options_.outputFailedExitCode != 0 ? options_.outputFailedExitCode
                                                               : kScriptEndExitCode);
  }

  // Hand one key of the script over.
  void DeliverKey(const std::string& bytes) {
    if (options_.deliverKey) {
      options_.deliverKey(bytes);
    } else {
      for (char c : bytes) PushKey(static_cast<uint8_t>(c));
    }
  }

  // Hand one pointer event of the script over.
  void Deliver(const PointerEvent& event) {
    if (options_.deliverPointer) {
      options_.deliverPointer(event);
    } else {
      PushPointerEvent(event);
    }
  }

  // The left button pressed at the middle of the page, moved by (dx, dy), released.
  void PushScriptedDrag(int dx, int dy) {
    PointerEvent event;
    event.x = kScriptPointerX;
    event.y = kScriptPointerY;
    event.kind = PointerEvent::kButtonDown;
    event.button = kLeftButton;
    Deliver(event);
    event.kind = PointerEvent::kMotion;
    event.button = 0;
    event.leftHeld = true;
    event.x += dx;
    event.y += dy;
    Deliver(event);
    event.kind = PointerEvent::kButtonUp;
    event.button = kLeftButton;
    event.leftHeld = false;
    Deliver(event);
  }

  HeadlessOptions options_;
  uint64_t now_ = 0;
  size_t next_ = 0;
  size_t keysGiven_ = 0;
  uint64_t pointerGivenMs_ = 0;
  bool waiting_ = false;
  uint64_t waitUntil_ = 0;
  uint64_t heldUntil_ = 0;  // program time at which the last held message ended
  std::size_t typed_ = 0;   // bytes of the current type step handed over
  bool outputFailed_ = false;
  unsigned toneHz_ = 0;
  uint64_t toneStart_ = 0;
  std::string recordFile_;  // the file of the recording, as the script names it
};

}  // namespace

long ResidentKilobytes() {
  // The second figure of statm is the resident size in pages.
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return -1;
  const long pageSize = sysconf(_SC_PAGESIZE);
  return pageSize > 0 ? resident * (pageSize / 1024) : -1;
}

std::optional<std::string> KeyCodesForName(const std::string& name) {
  if (name.empty()) return std::nullopt;
  std::string single = Utf8ToCp437Keys(name);
  if (single.size() == 1 && Cp437ToUtf8(single) == name) return single;
  struct Named {
    const char* name;
    std::string codes;
  };
  static const Named kNames[] = {
      {"enter", "\r"},
      {"esc", "\x1b"},
      {"backspace", "\b"},
      {"tab", "\t"},
      {"space", " "},
      {"up", Extended(kScanUp)},
      {"down", Extended(kScanDown)},
      {"left", Extended(kScanLeft)},
      {"right", Extended(kScanRight)},
      {"home", Extended(kScanHome)},
      {"end", Extended(kScanEnd)},
      {"pgup", Extended(kScanPgUp)},
      {"pgdn", Extended(kScanPgDn)},
      {"ins", Extended(kScanIns)},
      {"del", Extended(kScanDel)},
  };
  std::string lower = Lower(name);
  for (const Named& named : kNames) {
    if (lower == named.name) return named.codes;
  }
  if (lower.size() >= 2 && lower.size() <= 3 && lower[0] == 'f') {
    int n = std::atoi(lower.c_str() + 1);
    if (n >= 1 && n <= 10 && lower.substr(1) == std::to_string(n))
      return Extended(static_cast<uint8_t>(kScanF1 + n - 1));
  }
  if (lower.size() == 5 && lower.compare(0, 4, "alt-") == 0) {
    uint8_t scan = AltScanCode(lower[4]);
    if (scan != 0) return Extended(scan);
  }
  return std::nullopt;
}

ScriptParse ParseKeyScript(const std::string& text, const std::string& baseDirectory) {
  ScriptParse result;
  std::istringstream in(text);
  std::string raw;
  int lineNumber = 0;
  bool recording = false;  // a record without its stop so far
  auto fail = [&](const std::string& message) {
    result.error = "script line " + std::to_string(lineNumber) + ": " + message;
    result.steps.clear();
    return result;
  };
  while (std::getline(in, raw)) {
    ++lineNumber;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    size_t space = line.find_first_of(" \t");
    std::string command = line.substr(0, space);
    // The argument of type and line keeps its blanks: only the one separator goes.
    std::string argument;
    if (space != std::string::npos) {
      size_t start = raw.find(command) + command.size() + 1;
      argument = raw.substr(start);
    }
    if (command == "key") {
      std::string name = Trim(argument);
      std::optional<std::string> codes = KeyCodesForName(name);
      if (!codes) return fail("unknown key \"" + name + "\"");
      result.steps.push_back({ScriptStep::kKey, *codes, 0, "", "", lineNumber, ""});
    } else if (command == "type" || command == "line") {
      std::string typed = Utf8ToCp437(argument);
      if (command == "line") typed += '\r';
      if (!typed.empty()) {
        result.steps.push_back({ScriptStep::kType, std::move(typed), 0, "", "", lineNumber, ""});
      }
    } else if (command == "wait") {
      std::string number = Trim(argument);
      char* end = nullptr;
      double seconds = std::strtod(number.c_str(), &end);
      if (number.empty() || end == nullptr || *end != '\0' || !(seconds >= 0) || seconds > 1e9) {
        return fail("bad wait \"" + number + "\"");
      }
      result.steps.push_back({ScriptStep::kWait, "", static_cast<uint64_t>(seconds * 1000 + 0.5),
                              "", "", lineNumber, ""});
    } else if (command == "shot" || command == "record" || command == "svg") {
      std::string file = Trim(argument);
      if (file.empty()) return fail(command + " without a file name");
      if (command == "record" && recording) return fail("record while a recording runs");
      recording = recording || command == "record";
      std::string path = file;
      if (file[0] != '/' && !baseDirectory.empty()) path = baseDirectory + "/" + file;
      const ScriptStep::Kind kind = command == "shot"     ? ScriptStep::kShot
                                    : command == "record" ? ScriptStep::kRecord
                                                          : ScriptStep::kSvg;
      result.steps.push_back({kind, "", 0, file, path, lineNumber, ""});
    } else if (command == "stop") {
      if (!Trim(argument).empty()) return fail("stop takes nothing after it");
      if (!recording) return fail("stop without a recording");
      recording = false;
      result.steps.push_back({ScriptStep::kStop, "", 0, "", "", lineNumber, ""});
    } else if (command == "drag" || command == "wheel") {
      std::istringstream numbers(argument);
      long first = 0, second = 0;
      std::string rest;
      const bool drag = command == "drag";
      const bool good = (numbers >> first) && (!drag || (numbers >> second)) && !(numbers >> rest);
      // A page is 640 pixels across: a drag or a turn beyond a few pages is a typing error.
      constexpr long kLimit = 10000;
      const auto within = [](long n) { return n >= -kLimit && n <= kLimit; };
      if (!good || !within(first) || !within(second)) {
        const std::string range =
            " from -" + std::to_string(kLimit) + " to " + std::to_string(kLimit);
        return fail(drag ? "drag needs two whole numbers of pixels \"DX DY\"," + range
                         : "wheel needs a whole number of notches," + range);
      }
      ScriptStep step;
      step.kind = drag ? ScriptStep::kDrag : ScriptStep::kWheel;
      step.line = lineNumber;
      if (drag) {
        step.dx = static_cast<int>(first);
        step.dy = static_cast<int>(second);
      } else {
        step.notches = static_cast<int>(first);
      }
      result.steps.push_back(step);
    } else if (command == "memory") {
      std::string label = Trim(argument);
      if (label.empty() || label.find_first_of(" \t") != std::string::npos)
        return fail("memory needs a one-word label");
      result.steps.push_back({ScriptStep::kMemory, "", 0, "", "", lineNumber, label});
    } else {
      return fail("unknown command \"" + command + "\"");
    }
  }
  return result;
}

std::unique_ptr<Backend> MakeHeadlessBackend(HeadlessOptions options) {
  return std::make_unique<HeadlessBackend>(std::move(options));
}
