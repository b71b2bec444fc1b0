// A backend without a window: the screen lives in memory, time is a program clock
// that Delay and keyboard polls advance, and keys come from a script. The scripted
// runner and the tests use it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/pointer.h"

// One step of a key script.
struct ScriptStep {
  enum Kind { kKey, kWait, kShot, kMemory, kDrag, kWheel, kType, kRecord, kStop, kSvg };
  Kind kind = kKey;
  // kKey: the bytes of one key (a character, or 0 and a scan code); kType: typed text, each
  // byte a key of its own, held once however long the line.
  std::string codes;
  uint64_t waitMs = 0;  // kWait: program time that passes before the next key
  std::string file;     // kShot, kRecord, kSvg: the file name as written in the script
  std::string path;     // kShot, kRecord, kSvg: where the file is written
  int line = 0;         // the script line the step comes from
  std::string label;    // kMemory: the name the figures are logged under
  int dx = 0;           // kDrag: how far the pointer moves, in page pixels
  int dy = 0;
  int notches = 0;  // kWheel: positive away from the user
};

// Where a scripted drag starts and where a scripted wheel turns: the middle of the page.
constexpr int kScriptPointerX = 320;
constexpr int kScriptPointerY = 175;

// The result of reading a key script: the steps, or a message naming the bad line.
struct ScriptParse {
  std::vector<ScriptStep> steps;
  std::string error;  // empty when the script is good
};

// The bytes of a named key: a single character (UTF-8, given as code page 437), or
// Enter Esc Backspace Tab Space Up Down Left Right Home End PgUp PgDn Ins Del F1..F10,
// or Alt-<letter or digit>; nullopt for an unknown name.
std::optional<std::string> KeyCodesForName(const std::string& name);

// Read a script: one command a line ("key K", "type TEXT", "line TEXT", "wait S",
// "shot FILE", "memory LABEL", "drag DX DY", "wheel N", "record FILE", "stop", "svg FILE");
// blank lines and lines starting with "#" are ignored. A "type" or "line" is one step of its
// text (with Enter at the end for "line"), whose bytes are handed over one key at a time. The
// files of shot, record and svg are placed relative to baseDirectory unless absolute. record
// starts recording what the screen shows, at the program clock, into an animated GIF that
// stop (or the end of the program) writes; a record while one runs, or a stop without one, is
// refused. svg writes the picture shown as an SVG figure. A drag (the left button pressed at
// the middle of the page, the pointer moved by DX, DY page pixels, the button released) and a
// wheel turn of N notches are handed to the program like a key: to a poll that finds no key
// waiting, one script step at a time.
ScriptParse ParseKeyScript(const std::string& text, const std::string& baseDirectory);

// What a headless run is told to do and where its events go.
struct HeadlessOptions {
  bool hasDisplay = true;
  std::vector<ScriptStep> script;
  // One line per event ("console TEXT", "beep HZ MS", "shot FILE", "record FILE",
  // "stop FILE", "record-full FILE" when a recording ended by itself, "svg FILE", and for a
  // picture that could not be written the same with "-failed" after the event
  // ("shot-failed FILE"), "script-end", "exit CODE", and for a memory step "memory LABEL clock
  // MS heap FREE rss KB": the program clock, the free heap budget and the process's resident
  // size, -1 when the system does not tell it); nothing is logged when empty. It returns false
  // when the line could not be written.
  std::function<bool(const std::string&)> log;
  // The exit code of a run in which a picture or a line of the log could not be written, in
  // place of the program's own and of kScriptEndExitCode; 0 keeps those.
  int outputFailedExitCode = 0;
  // Saved when the program ends (also at the end of the script); empty for none.
  std::string finalShotPath;
  // How a key of the script reaches the keyboard queue: given its bytes, the browser plays it
  // as a key event of the page; empty puts the bytes straight into the queue.
  std::function<void(const std::string& bytes)> deliverKey;
  // The same for the pointer events of a drag or a wheel turn of the script; empty puts them
  // straight into the pointer queue.
  std::function<void(const PointerEvent& event)> deliverPointer;
};

// Poll pause before a scripted key is handed to a KeyPressed poll: time for the
// program to have drawn what follows the last key.
constexpr uint64_t kScriptKeyPollGapMs = 100;
// Exit code of a run whose script ran out while the program waited for a key.
constexpr int kScriptEndExitCode = 3;
// Exit code kinelab-run gives a run in which a shot or a line of the log could not be written.
constexpr int kOutputFailedExitCode = 4;

// Resident size of this process in kilobytes, or -1 when the system does not report it.
long ResidentKilobytes();

// The headless backend.
std::unique_ptr<Backend> MakeHeadlessBackend(HeadlessOptions options);
