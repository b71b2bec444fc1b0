// What a backend supplies: showing the visual page or the text console, keys, time
// and sound. The drawing itself is the same for every backend (graphics.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/pointer.h"

// What the screen shows now.
enum class ScreenMode { Console, Graphics };

class Backend {
 public:
  virtual ~Backend() = default;

  // Whether a display can be used at all (DetectGraph fails without one).
  virtual bool HasDisplay() = 0;
  // Show the current screen (the visual graphics page, or the console). Called at every
  // keyboard poll, read and Delay, so it must cost next to nothing when nothing is to be
  // shown. A window presents only when the screen changed (TakeScreenDirty), then only the
  // rectangles that differ from what it showed last (CurrentPicture and ChangedRects in
  // platform/screen_picture.h), and no more often than its display refreshes; a change that
  // comes within a refresh of the last present is shown at a later call.
  virtual void Present(ScreenMode mode) = 0;
  // Move waiting input into the keyboard queue (PushKey) and the pointer queue
  // (PushPointerEvent, platform/pointer.h). blocking: ReadKey found the keyboard queue
  // empty and waits for a key; otherwise a KeyPressed poll found it empty. A poll that
  // finds nothing when the program did nothing since its last one (no drawing, Delay,
  // NowMs, tone or input) may sleep for a while, up to a display refresh, so that a loop
  // that only polls does not spin and still sees a key within a refresh.
  virtual void PumpInput(bool blocking) = 0;
  // Milliseconds of monotonic time since start (program time headless).
  virtual uint64_t NowMs() = 0;
  // The time NowMs gives, read without counting as the program's own look at the clock (a
  // poll that follows may still sleep, a tone keeps its timeline): for the screen recorder.
  virtual uint64_t PeekNowMs() { return NowMs(); }
  // Let ms milliseconds pass, no fewer, and not a millisecond more where the clock allows.
  virtual void Delay(unsigned ms) = 0;
  // Let ms milliseconds pass while the program holds a message on the screen and reads no
  // input: a backend that plays scripted keys does not take that time for a wait for them.
  virtual void Hold(unsigned ms) { Delay(ms); }
  // Start a square-wave tone (hz > 0) or stop it (hz == 0) now: a tone sounds as long as the
  // program's time between its start and its stop, however the sound device is fed.
  virtual void Tone(unsigned hz) = 0;
  // A line written to the console, as UTF-8 without its line end.
  virtual void ConsoleLine(const std::string& utf8) = 0;
  // The program ends with this exit code (after this the process exits).
  virtual void Exit(int code) = 0;
  // The new content of a file, complete on disk, is about to take its name (path, as the
  // store resolved it): a backend that keeps the files elsewhere too (the browser's storage)
  // keeps it there now, before the program goes on. False when it could not: the store then
  // fails as a write the disk refused, and the name keeps its old content.
  virtual bool KeepFile(const std::string& path, const std::string& bytes) {
    (void)path;
    (void)bytes;
    return true;
  }
  // Keep a picture file the user asked for (a screenshot, a recording, a figure) under
  // path, all or nothing: stored with StoreFile, unless the backend hands such files over
  // elsewhere (the page downloads them, its runner writes them on the machine it runs on).
  // false when the picture could not be kept.
  virtual bool StorePicture(const std::string& path, const std::string& bytes);
};

// Install the backend the platform uses (owned by the platform from then on).
void SetBackend(std::unique_ptr<Backend> backend);
// The installed backend (a headless one that never gets keys if none was installed).
Backend& CurrentBackend();

// Backend side of the keyboard: queue one byte of ReadKey (a character, or 0 followed by a scan
// code).
void PushKey(uint8_t code);
// Queue an extended key: 0, then its scan code.
void PushExtendedKey(uint8_t scanCode);
// Text typed as UTF-8, queued as code page 437 characters (unknown characters are dropped).
void PushTypedText(const std::string& utf8);
// Number of bytes waiting in the keyboard queue.
int KeysWaiting();
// Take the next byte of the keyboard queue; false when it is empty.
bool TakeKey(uint8_t& code);
// Drop everything waiting in the keyboard queue.
void ClearKeys();
// Backend clock time (NowMs) at which the program last took a byte from the keyboard
// queue or an event from the pointer queue.
uint64_t LastInputTakenMs();
// The PC scan code of a letter or digit pressed with Alt (Alt-X gives 45); 0 for anything else.
uint8_t AltScanCode(char letterOrDigit);

// What the screen shows now, and whether it changed since the backend last looked.
ScreenMode CurrentScreenMode();
bool TakeScreenDirty();
// Graphics side: the screen now shows graphics or the console (InitGraph, RestoreCrtMode, ...).
void SetScreenMode(ScreenMode mode);
// Something visible changed (drawing on the visual page, a page flip, console output).
void MarkScreenDirty();
// Whether the screen changed since the screen recorder last looked (its own flag, apart
// from the backend's).
bool TakeRecordingDirty();
// Show the screen through the backend, the screen recorder looking first: what the keyboard,
// the clock and the speaker do before they let time pass.
void PresentScreen();
