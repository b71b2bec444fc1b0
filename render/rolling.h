// The rolling picture over the animation: the fixed axode swept from t = 0 to the instant
// and the moving axode carried by the body's placement at the instant, which touch along the
// screw axis; in the plan of a plane motion the fixed and the carried moving centrode, which
// touch at the instant centre.
#pragma once

#include "kinematics/kinematics.h"
#include "kinematics/rolling.h"
#include "model/model.h"
#include "platform/graphics.h"
#include "render/view.h"

// The key that shows and hides the rolling picture in the animation.
constexpr char kRollingKey = 'R';
// Colours of the fixed and the carried moving surface: clear of the body (white), its frame
// (light red), the axis (light green) and the fixed frame (light cyan), and of each other.
constexpr int kFixedSurfaceColour = LIGHTBLUE;
constexpr int kCarriedSurfaceColour = YELLOW;

// The rulings and points the picture is made of in a view: the axode screens' lengths in
// that view and the polhode screens' cutting planes.
SweepSettings RollingSweepOf(const ViewSettings& view);
// Whether the picture shows the centrodes (the plan of a plane motion) rather than the axodes.
bool ShowsCentrodes(const ViewSettings& view, const Motion& motion, const RateMotion& rates);
// The two surfaces or centrodes as they stand at t, fixed then carried, in the view (nothing
// for a translation), with the boxes of the view title and the time label at t cleared on
// them, for the frames drawn next. Every setting is kept.
void DrawRollingPicture(const ViewSettings& view, const Motion& motion, const RateMotion& rates,
                        double t);
// The legend line of the picture at the top left, on a strip it clears: which colour is which;
// drawn before the frames and the body, they stay whole over it.
void DrawRollingLegend(const ViewSettings& view, const Motion& motion, const RateMotion& rates);
