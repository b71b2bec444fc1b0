/*
 * Builds a cube and plays scripted input against the fake clock. Timed actions wait in a list
 * sorted by time, and each present of the fake backend runs those now due. The key, drag and
 * screenshot helpers only queue closures through At, so nothing happens until Attach has hooked
 * the list up and something presents.
 */
#include "render_support.h"

#include <algorithm>

#include "platform/pointer.h"

namespace render_test {

Solid MakeCube(double edge) {
  Solid solid = nullptr;
  VertexNode* corner[8];
  const double h = edge / 2;
  int16_t nextVertexId = 0;
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i pick the signs of x, y and z: corner 5 (binary 101) is (h, -h, h).
    corner[i] =
        AddVertex(solid, Vec3{i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h}, nextVertexId);
  }
  // Corners that differ in exactly one bit share an edge; the lower index lists it.
  for (int i = 0; i < 8; ++i) {
    for (int bit = 1; bit < 8; bit <<= 1) {
      if ((i & bit) == 0) AddLink(corner[i]->links, corner[i | bit]);
    }
  }
  return solid;
}

void Timeline::Attach(kltest::FakeIo& fake) {
  fake.onPresent = [this, &fake](ScreenMode) {
    ++polls;
    while (next_ < actions_.size() && fake.now >= actions_[next_].first) {
      actions_[next_++].second();
    }
  };
}

void Timeline::ClearTimeline() {
  actions_.clear();
  next_ = 0;
  polls = 0;
}

void Timeline::At(uint64_t ms, std::function<void()> action) {
  // The search starts at next_, so a time already past still lands among the actions yet to run.
  auto later =
      std::upper_bound(actions_.begin() + static_cast<std::ptrdiff_t>(next_), actions_.end(), ms,
                       [](uint64_t t, const auto& action) { return t < action.first; });
  actions_.emplace(later, ms, std::move(action));
}

void Timeline::KeysAt(uint64_t ms, const std::string& bytes) {
  At(ms, [bytes] {
    for (char c : bytes) PushKey(static_cast<uint8_t>(c));
  });
}

void Timeline::DragAt(uint64_t ms, int dx, int dy) {
  At(ms, [dx, dy] {
    PointerEvent e;
    e.x = 300;
    e.y = 200;
    e.kind = PointerEvent::kButtonDown;
    e.button = kLeftButton;
    PushPointerEvent(e);
    e.kind = PointerEvent::kMotion;
    e.leftHeld = true;
    e.x += dx;
    e.y += dy;
    PushPointerEvent(e);
    // The release reuses e, so it happens at the moved position.
    e.kind = PointerEvent::kButtonUp;
    e.leftHeld = false;
    PushPointerEvent(e);
  });
}

// shot is captured by reference and must outlive the queued action.
void Timeline::ShotAt(uint64_t ms, Page& shot) {
  At(ms, [&shot] { shot = kltest::Snapshot(GetVisualPage()); });
}

}  // namespace render_test
