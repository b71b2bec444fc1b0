/*
 * Checks view settings before a drawing and turns them into sweep settings.
 */
#include "render/view.h"

#include <cmath>
#include <cstdlib>

bool ViewInRange(const ViewSettings& view) {
  const ViewTurn& turn = view.turn;
  // Yaw has no limit, hence its finite check; a NaN tilt already fails its comparison.
  return (view.viewMode == 'A' || view.viewMode == 'L' || view.viewMode == 'P') &&
         view.scale >= 1 && (view.viewMode != 'P' || view.screenDistance > 0.0) &&
         view.heightStep >= 1 && std::isfinite(turn.yawDegrees) &&
         std::fabs(turn.tiltDegrees) <= kTiltLimitDegrees &&
         std::abs(turn.zoomStep) <= kZoomStepLimit;
}

SweepSettings SweepSettingsOf(const ViewSettings& view) {
  SweepSettings sweep;
  sweep.bodyOrigin = view.bodyOrigin;
  SetScreenLengths(sweep, view.viewMode);
  sweep.fixedHeightChosen = view.fixedHeightChosen;
  // The same section height goes to both sides, whether or not fixedHeightChosen is set.
  sweep.fixedHeight = view.sectionHeight;
  sweep.movingHeight = view.sectionHeight;
  return sweep;
}
