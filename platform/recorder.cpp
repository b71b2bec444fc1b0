#include "platform/recorder.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/gif.h"
#include "platform/graphics.h"

namespace {

std::array<uint32_t, 16> EgaPalette() {
  std::array<uint32_t, 16> rgb{};
  for (int i = 0; i < 16; ++i) rgb[i] = PaletteRgb(i) & 0xFFFFFFu;
  return rgb;
}

// The picture with each pixel the index of its colour in the EGA palette, so that every
// frame shares the GIF's one colour table whatever colour the background was given.
void InEgaColours(const ScreenPicture& picture, ScreenPicture& out) {
  const std::array<uint32_t, 16> ega = EgaPalette();
  uint8_t remap[16];
  for (int i = 0; i < 16; ++i) {
    remap[i] = static_cast<uint8_t>(i);
    for (int j = 0; j < 16; ++j) {
      if (ega[j] == (picture.palette[i] & 0xFFFFFFu)) {
        remap[i] = static_cast<uint8_t>(j);
        break;
      }
    }
  }
  out.width = picture.width;
  out.height = picture.height;
  out.palette = ega;
  out.indices.resize(picture.indices.size());
  const uint8_t* from = picture.indices.data();
  uint8_t* to = out.indices.data();
  for (std::size_t i = 0; i < picture.indices.size(); ++i) to[i] = remap[from[i] & 15];
}

bool SamePicture(const ScreenPicture& a, const ScreenPicture& b) {
  return a.width == b.width && a.height == b.height && a.indices == b.indices;
}

// The first row of a picture of outHeight rows that shows source row y of one of inHeight
// rows (row r shows source row r * inHeight / outHeight).
int FirstRowShowing(int y, int inHeight, int outHeight) {
  return static_cast<int>((static_cast<long>(y) * outHeight + inHeight - 1) / inHeight);
}

}  // namespace

ScreenRecorder::ScreenRecorder(const ScreenPicture& picture, uint64_t nowMs,
                               std::size_t budgetBytes)
    : gif_(std::make_unique<GifAnimation>(kRecordingWidth, kRecordingHeight, EgaPalette())),
      budget_(budgetBytes),
      startMs_(nowMs) {
  InEgaColours(picture, pending_);
}

ScreenRecorder::~ScreenRecorder() = default;

std::size_t ScreenRecorder::Bytes() const {
  return gif_->Size();
}

bool ScreenRecorder::Full() const {
  return gif_->Size() >= budget_;
}

int ScreenRecorder::Centiseconds(uint64_t nowMs) const {
  return static_cast<int>((std::max(nowMs, startMs_) - startMs_ + 5) / 10);
}

bool ScreenRecorder::Show(const ScreenPicture& picture, uint64_t nowMs) {
  if (failed_ || Full()) return false;
  InEgaColours(picture, next_);
  if (SamePicture(next_, pending_)) return true;
  const int now = Centiseconds(nowMs);
  // A picture that follows the last one too closely replaces it: what the screen showed
  // for less than the shortest frame was a step of drawing, not a picture.
  if (now - pendingCs_ >= kShortestFrameCs) {
    if (!WritePending(now - pendingCs_)) return false;
    pendingCs_ = now;
  }
  std::swap(pending_, next_);
  return !Full();
}

bool ScreenRecorder::Stop(uint64_t nowMs, std::string& gif) {
  if (!failed_) WritePending(std::max(kShortestFrameCs, Centiseconds(nowMs) - pendingCs_));
  return gif_->Finish(gif) && !failed_;
}

bool ScreenRecorder::WritePending(int delayCs) {
  const ScreenPicture& p = pending_;
  const bool first = shown_.width != p.width || shown_.height != p.height;
  // The rectangle of the screen that changed since the GIF's last frame.
  PixelRect changed{0, 0, p.width, p.height};
  if (!first) {
    int left = p.width, top = p.height, right = 0, bottom = 0;
    for (const PixelRect& r : ChangedRects(shown_, p)) {
      left = std::min(left, r.x);
      top = std::min(top, r.y);
      right = std::max(right, r.x + r.width);
      bottom = std::max(bottom, r.y + r.height);
    }
    changed = right > left ? PixelRect{left, top, right - left, bottom - top}
                           : PixelRect{0, 0, 1, 1};  // nothing changed: one kept pixel
  }
  // The same rectangle in the recording's rows.
  const int y0 = FirstRowShowing(changed.y, p.height, kRecordingHeight);
  const int y1 = FirstRowShowing(changed.y + changed.height, p.height, kRecordingHeight);
  const PixelRect out{changed.x, y0, changed.width, y1 - y0};
  std::vector<uint8_t> rows(static_cast<std::size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    const int source = static_cast<int>(static_cast<long>(y0 + y) * p.height / kRecordingHeight);
    const std::size_t at = static_cast<std::size_t>(source) * p.width + changed.x;
    uint8_t* row = &rows[static_cast<std::size_t>(y) * out.width];
    std::memcpy(row, &p.indices[at], static_cast<std::size_t>(out.width));
    if (first) continue;
    // What stays as it was is left to the frame before: long runs of one index, which
    // the encoder packs tightly.
    const uint8_t* before = &shown_.indices[at];
    for (int x = 0; x < out.width; ++x) {
      if (row[x] == before[x]) row[x] = kGifUnchanged;
    }
  }
  if (!gif_->AddFrame(out, rows.data(), out.width, delayCs)) {
    failed_ = true;
    return false;
  }
  ++frames_;
  shown_ = p;
  return true;
}

// ---- the one recording of the program ------------------------------------------------

namespace {

struct ActiveRecording {
  std::unique_ptr<ScreenRecorder> recorder;
  std::string path;
  std::optional<RecordingEnd> endedByItself;
  std::size_t budget = kRecordingBudgetBytes;
  ScreenPicture picture;
};

ActiveRecording& TheRecording() {
  static ActiveRecording recording;
  return recording;
}

RecordingEnd EndRecording(ActiveRecording& r) {
  RecordingEnd end;
  end.path = r.path;
  end.budgetSpent = r.recorder->Full();
  std::string gif;
  const bool encoded = r.recorder->Stop(CurrentBackend().PeekNowMs(), gif);
  end.frames = r.recorder->Frames();
  end.bytes = gif.size();
  r.recorder.reset();
  end.written = encoded && CurrentBackend().StorePicture(r.path, gif);
  return end;
}

}  // namespace

bool StartRecording(const std::string& path) {
  ActiveRecording& r = TheRecording();
  if (r.recorder) return false;
  ShotPicture(r.picture);
  r.recorder = std::make_unique<ScreenRecorder>(r.picture, CurrentBackend().PeekNowMs(), r.budget);
  r.path = path;
  r.endedByItself.reset();
  TakeRecordingDirty();
  return true;
}

std::optional<RecordingEnd> StopRecording() {
  ActiveRecording& r = TheRecording();
  if (!r.recorder) return std::nullopt;
  // What was drawn since the last present is on the screen too.
  RecordScreen();
  if (!r.recorder) return TakeRecordingEnd();
  return EndRecording(r);
}

bool IsRecording() {
  return TheRecording().recorder != nullptr;
}

std::optional<RecordingEnd> TakeRecordingEnd() {
  std::optional<RecordingEnd> end;
  end.swap(TheRecording().endedByItself);
  return end;
}

void RecordScreen() {
  ActiveRecording& r = TheRecording();
  if (!r.recorder || !TakeRecordingDirty()) return;
  ShotPicture(r.picture);
  if (!r.recorder->Show(r.picture, CurrentBackend().PeekNowMs())) {
    r.endedByItself = EndRecording(r);
  }
}

void SetRecordingBudget(std::size_t bytes) {
  TheRecording().budget = bytes;
}

void ResetRecordingForTests() {
  TheRecording() = ActiveRecording{};
}
