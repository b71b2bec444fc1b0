// The drawing settings a routine may change and must put back: colours, fill, text style and
// viewport, read through the BGI-style getters so that a test can compare before and after.
#pragma once

#include <ostream>
#include <tuple>

#include "platform/graphics.h"

struct DrawingSettings {
  int color = 0, bkColor = 0;
  FillSettingsType fill;
  FillPatternType pattern{};
  TextSettingsType text;
  ViewPortType viewport;

  auto Tied() const {
    return std::tie(color, bkColor, fill.pattern, fill.color, pattern, text.font, text.direction,
                    text.charsize, text.horiz, text.vert, viewport.x1, viewport.y1, viewport.x2,
                    viewport.y2, viewport.clip);
  }
  bool operator==(const DrawingSettings& other) const { return Tied() == other.Tied(); }
};

inline DrawingSettings CurrentDrawingSettings() {
  DrawingSettings s;
  s.color = GetColor();
  s.bkColor = GetBkColor();
  GetFillSettings(s.fill);
  GetFillPattern(s.pattern);
  GetTextSettings(s.text);
  GetViewSettings(s.viewport);
  return s;
}

inline std::ostream& operator<<(std::ostream& out, const DrawingSettings& s) {
  out << "colour " << s.color << ", background " << s.bkColor << ", fill " << s.fill.pattern << "/"
      << s.fill.color << ", pattern";
  for (const int row : s.pattern) out << ' ' << row;
  return out << ", text font " << s.text.font << " dir " << s.text.direction << " size "
             << s.text.charsize << " justify " << s.text.horiz << "/" << s.text.vert
             << ", viewport (" << s.viewport.x1 << "," << s.viewport.y1 << ")-(" << s.viewport.x2
             << "," << s.viewport.y2 << ") clip " << s.viewport.clip;
}
