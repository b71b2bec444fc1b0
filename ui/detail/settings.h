// Small helpers the widgets share: the full-screen viewport and the upper case of keys.
#pragma once

#include "platform/graphics.h"

namespace ui_detail {

inline void FullScreenViewport() {
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
}

// The upper case of a key as the keyboard answers compare it: only a-z change.
inline char UpKey(char key) {
  return (key >= 'a' && key <= 'z') ? static_cast<char>(key - 32) : key;
}

}  // namespace ui_detail
