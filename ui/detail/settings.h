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
  if (saved.settings.pattern == USER_FILL) {
    SetFillPattern(saved.pattern, saved.settings.color);
  } else {
    SetFillStyle(saved.settings.pattern, saved.settings.color);
  }
}

inline TextSettingsType SaveText() {
  TextSettingsType text;
  GetTextSettings(text);
  return text;
}

inline void RestoreText(const TextSettingsType& text) {
  SetTextStyle(text.font, text.direction, text.charsize);
  SetTextJustify(text.horiz, text.vert);
}

inline ViewPortType SaveViewport() {
  ViewPortType viewport;
  GetViewSettings(viewport);
  return viewport;
}

inline void RestoreViewport(const ViewPortType& viewport) {
  SetViewPort(viewport.x1, viewport.y1, viewport.x2, viewport.y2, viewport.clip);
}

inline void FullScreenViewport() {
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
}

// The upper case of a key as the keyboard answers compare it: only a-z change.
inline char UpKey(char key) {
  return (key >= 'a' && key <= 'z') ? static_cast<char>(key - 32) : key;
}

}  // namespace ui_detail
