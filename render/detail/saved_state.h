// Scoped saves of the graphics settings a drawing changes: each puts its setting back
// when it goes out of scope, so every way out of a drawing restores the caller's state.
#pragma once

#include "platform/graphics.h"

namespace render_detail {

class SavedColour {
 public:
  SavedColour() : colour_(GetColor()) {}
  ~SavedColour() { SetColor(colour_); }
  SavedColour(const SavedColour&) = delete;
  SavedColour& operator=(const SavedColour&) = delete;

 private:
  int colour_;
};

class SavedBkColour {
 public:
  SavedBkColour() : colour_(GetBkColor()) {}
  ~SavedBkColour() { SetBkColor(colour_); }
  SavedBkColour(const SavedBkColour&) = delete;
  SavedBkColour& operator=(const SavedBkColour&) = delete;

 private:
  int colour_;
};

class SavedTextSettings {
 public:
  SavedTextSettings() { GetTextSettings(text_); }
  ~SavedTextSettings() { RestoreTextSettings(text_); }
  SavedTextSettings(const SavedTextSettings&) = delete;
  SavedTextSettings& operator=(const SavedTextSettings&) = delete;

 private:
  TextSettingsType text_;
};

class SavedFill {
 public:
  SavedFill() {
    GetFillSettings(fill_);
    GetFillPattern(pattern_);
  }
  ~SavedFill() { RestoreFillSettings(fill_, pattern_); }
  SavedFill(const SavedFill&) = delete;
  SavedFill& operator=(const SavedFill&) = delete;

 private:
  FillSettingsType fill_;
  FillPatternType pattern_{};
};

}  // namespace render_detail
