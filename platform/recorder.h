// Recording what the screen shows as an animated GIF, at the program's clock: every picture
// the program presents becomes a frame that lasts until the next one, so that the GIF plays
// at the speed the program showed, however long encoding or the machine took.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/screen_picture.h"

// The recording's picture: the 4:3 shape the window shows, each pixel the screen pixel under
// it (rows repeated as the window repeats them).
constexpr int kRecordingWidth = 640;
constexpr int kRecordingHeight = 480;
// The encoded frames a recording may hold in memory (minutes of motion); past it the
// recording ends and is written.
constexpr std::size_t kRecordingBudgetBytes = std::size_t{64} << 20;
// The shortest time a frame stands, in hundredths of a second: players show a shorter delay
// as a long one, so pictures closer together than this are one frame, showing the later.
constexpr int kShortestFrameCs = 2;

class GifAnimation;

// One recording, fed with the pictures the screen shows and the program time they appear at.
class ScreenRecorder {
 public:
  // A recording of at most budgetBytes of encoded frames, starting at nowMs with picture.
  ScreenRecorder(const ScreenPicture& picture, uint64_t nowMs,
                 std::size_t budgetBytes = kRecordingBudgetBytes);
  ~ScreenRecorder();
  ScreenRecorder(const ScreenRecorder&) = delete;
  ScreenRecorder& operator=(const ScreenRecorder&) = delete;

  // The screen shows picture from nowMs on. false once the budget is spent (or encoding
  // failed): the recording takes nothing more and should be stopped.
  bool Show(const ScreenPicture& picture, uint64_t nowMs);
  // End the recording at nowMs: the GIF's bytes, or false when encoding failed.
  bool Stop(uint64_t nowMs, std::string& gif);
  // Frames written so far, and the encoded bytes they take.
  int Frames() const { return frames_; }
  std::size_t Bytes() const;
  // Whether the budget is spent.
  bool Full() const;

 private:
  // Write the picture waiting for its delay, shown for delayCs.
  bool WritePending(int delayCs);
  int Centiseconds(uint64_t nowMs) const;

  std::unique_ptr<GifAnimation> gif_;
  std::size_t budget_;
  uint64_t startMs_;
  // What the GIF shows after its last frame (no size before the first), and the picture
  // that stands from pendingCs on, waiting for the next change to know how long.
  ScreenPicture shown_, pending_;
  int pendingCs_ = 0;
  int frames_ = 0;
  bool failed_ = false;
  ScreenPicture next_;  // the picture being looked at, in the GIF's colours
};

// How a recording ended.
struct RecordingEnd {
  std::string path;
  bool written = false;      // the GIF was stored under path
  bool budgetSpent = false;  // it ended by itself: its memory budget was spent
  int frames = 0;
  std::size_t bytes = 0;
};

// Start recording the screen into a GIF to be stored at path when it ends; false when a
// recording runs already.
bool StartRecording(const std::string& path);
// Stop the recording and store its GIF (through the backend's StorePicture); nullopt when
// none was running.
std::optional<RecordingEnd> StopRecording();
// Whether a recording runs.
bool IsRecording();
// A recording that ended by itself since the last call (its budget spent, or encoding
// failed), once: the backends tell the user.
std::optional<RecordingEnd> TakeRecordingEnd();
// Give the recording what the screen shows now, when it changed. The platform calls this
// wherever it presents the screen.
void RecordScreen();
// The recording's budget from the next start on (tests make it small).
void SetRecordingBudget(std::size_t bytes);
// Drop a recording that runs, unwritten, and put the budget back, as a fresh program start has
// them.
void ResetRecordingForTests();
