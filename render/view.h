// What the drawings make of the view settings (model/view_settings.h): the perspective's
// scale for plans and the sweep of the axode and polhode screens.
#pragma once

#include <cstdint>

#include "kinematics/sweep.h"
#include "model/model.h"
#include "model/view_settings.h"

// The scale of the pieces a perspective screen draws at a scale (the body frame, the
// polhodes' plans): the perspective has no scale of its own.
constexpr int kPerspectivePlanScale = 3;

// The rulings and points the axode and polhode screens of a view draw, and the rolling picture
// over its animation: the rulings as long as the screens' in the view's mode, the polhodes cut
// where the view's sections cut.
SweepSettings SweepSettingsOf(const ViewSettings& view);
