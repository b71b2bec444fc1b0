// The range of views a drawing can be made with, and a drawing given one outside it.
#include "render/view.h"

#include <gtest/gtest.h>

#include "render/axodes.h"
#include "support/motions.h"

namespace {

TEST(ViewRange, TheDrawingsTakeTheViewsTheDialogsAndThePlaybackCanGive) {
  const auto with = [](auto change) {
    ViewSettings view;
    change(view);
    return view;
  };
  EXPECT_TRUE(ViewInRange(ViewSettings{}));
  EXPECT_TRUE(ViewInRange(with([](ViewSettings& v) { v.turn = {-720, 90, 12}; })));
  EXPECT_TRUE(ViewInRange(with([](ViewSettings& v) { v.turn = {0, -90, -12}; })));
  EXPECT_TRUE(ViewInRange(with([](ViewSettings& v) {
    v.viewMode = 'P';
    v.screenDistance = 0.5;
  })));
  EXPECT_FALSE(ViewInRange(with([](ViewSettings& v) { v.viewMode = 'X'; })));
  EXPECT_FALSE(ViewInRange(with([](ViewSettings& v) { v.scale = 0; })));
  EXPECT_FALSE(ViewInRange(with([](ViewSettings& v) { v.heightStep = 0; })));
  EXPECT_FALSE(ViewInRange(with([](ViewSettings& v) {
    v.viewMode = 'P';
    v.screenDistance = 0;
  })));
  EXPECT_FALSE(ViewInRange(with([](ViewSettings& v) { v.turn.zoomStep = 13; })));
  EXPECT_FALSE(ViewInRange(with([](ViewSettings& v) { v.turn.tiltDegrees = 90.5; })));
}

// A view outside the range is a programming mistake of the caller, stopped at the entry.
TEST(ViewRange, ADrawingGivenAViewOutsideItStops) {
#ifdef NDEBUG
  GTEST_SKIP() << "assertions are off in this build (configure with -DKINELAB_ASSERTIONS=ON)";
#else
  ViewSettings view;
  view.scale = 0;
  EXPECT_DEATH(DrawFixedAxode(view, kltest::LinearMotion(0, 0, 0, 1, 0, 0)), "ViewInRange");
#endif
}

}  // namespace
