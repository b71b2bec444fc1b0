// Saving and restoring the drawing settings that every widget puts back before returning.
#pragma once

#include "platform/graphics.h"

namespace ui_detail {

// The fill style and, for a user pattern, the pattern itself.
struct SavedFill {
  FillSettingsType settings;
  FillPatternType pattern{};
};

inline SavedFill SaveFill() {
  SavedFill saved;
  GetFillSettings(saved.settings);
  GetFillPattern(saved.pattern);
  return saved;
}

inline void RestoreFill(const SavedFill& saved) {
  RestoreFillSettings(saved.settings, saved.pattern);
}

inline TextSettingsType SaveText() {
  TextSettingsType text;
  GetTextSettings(text);
  return text;
}

inline ViewPortType SaveViewport() {
  ViewPortType viewport;
  GetViewSettings(viewport);
  return viewport;
}

inline void FullScreenViewport() {
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
}

// The upper case of a key as the keyboard answers compare it: only a-z change.
inline char UpKey(char key) {
  return (key >= 'a' && key <= 'z') ? static_cast<char>(key - 32) : key;
}

}  // namespace ui_detail
