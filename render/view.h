// What the drawings make of the view settings (model/view_settings.h): the perspective's
// scale for plans and the sweep of the axode and polhode screens.
#pragma once

#include <cstdint>

#include "kinematics/sweep.h"
#include "model/model.h"
#include "model/view_settings.h"

// How far the user can turn and zoom a view: zoom from 1/8 to 8 (2^(step / 4)), tilt up to a
// quarter turn either way.
constexpr int kZoomStepLimit = 12;
constexpr double kTiltLimitDegrees = 90.0;

// Whether a drawing can be made with the view: a known mode, a scale of 1 or more, a picture
// plane in front of the perspective's eye, a turn and zoom within the limits the playback
// keeps them in, and colour bands at least a unit high. The drawings assert it on entry.
bool ViewInRange(const ViewSettings& view);

// The scale of the pieces a perspective screen draws at a scale (the body frame, the
// polhodes' plans): the perspective has no scale of its own.
constexpr int kPerspectivePlanScale = 3;

// The rulings and points the axode and polhode screens of a view draw, and the rolling picture
// over its animation: the rulings as long as the screens' in the view's mode, the polhodes cut
// where the view's sections cut.
SweepSettings SweepSettingsOf(const ViewSettings& view);
