// Scoped saves of the drawing settings: each guard reads one setting when it is made and
// puts it back when it goes out of scope, so that every way out of a routine gives the
// caller's settings back. A routine that changes a setting for a while makes the guard
// first and opens a block where the setting must come back before the routine ends.
#pragma once

#include "platform/graphics.h"

// The drawing colour.
class SavedColour {
 public:
  SavedColour() : colour_(GetColor()) {}
  ~SavedColour() { SetColor(colour_); }
  SavedColour(const SavedColour&) = delete;
  SavedColour& operator=(const SavedColour&) = delete;

 private:
  int colour_;
};

// The background colour.
class SavedBkColour {
 public:
  SavedBkColour() : colour_(GetBkColor()) {}
  ~SavedBkColour() { SetBkColor(colour_); }
  SavedBkColour(const SavedBkColour&) = delete;
  SavedBkColour& operator=(const SavedBkColour&) = delete;

 private:
  int colour_;
};

// The fill style and colour, with the user pattern when that is the style.
class SavedFill {
 public:
  SavedFill() {
    GetFillSettings(fill_);
    GetFillPattern(pattern_);
  }
  ~SavedFill() { RestoreFillSettings(fill_, pattern_); }
  SavedFill(const SavedFill&) = delete;
  SavedFill& operator=(const SavedFill&) = delete;

  // The fill as it was when the guard was made.
  const FillSettingsType& Settings() const { return fill_; }
  const FillPatternType& Pattern() const { return pattern_; }

 private:
  FillSettingsType fill_;
  FillPatternType pattern_{};
};

// The font, direction, size and justification of text.
class SavedTextSettings {
 public:
  SavedTextSettings() { GetTextSettings(text_); }
  ~SavedTextSettings() { RestoreTextSettings(text_); }
  SavedTextSettings(const SavedTextSettings&) = delete;
  SavedTextSettings& operator=(const SavedTextSettings&) = delete;

  // The text settings as they were when the guard was made.
  const TextSettingsType& Settings() const { return text_; }

 private:
  TextSettingsType text_;
};

// The viewport and its clipping (the current position goes to its corner on the way back,
// as with any change of viewport).
class SavedViewPort {
 public:
  SavedViewPort() { GetViewSettings(viewport_); }
  ~SavedViewPort() { RestoreViewSettings(viewport_); }
  SavedViewPort(const SavedViewPort&) = delete;
  SavedViewPort& operator=(const SavedViewPort&) = delete;

  // The viewport as it was when the guard was made.
  const ViewPortType& Settings() const { return viewport_; }

 private:
  ViewPortType viewport_;
};

// The write mode of lines.
class SavedWriteMode {
 public:
  SavedWriteMode() : mode_(GetWriteMode()) {}
  ~SavedWriteMode() { SetWriteMode(mode_); }
  SavedWriteMode(const SavedWriteMode&) = delete;
  SavedWriteMode& operator=(const SavedWriteMode&) = delete;

 private:
  int mode_;
};
