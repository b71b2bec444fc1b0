// The fixed and the moving axode: the rulings that the screw axis sweeps in the fixed
// frame and in the body frame, accumulating on the screen as time goes on.
#pragma once

#include "model/model.h"

// Motion time between two rulings, in seconds (and the wall time of one ruling).
constexpr double kAxodeStep = 0.02;

// The palette colour of the ruling at time t: blue for the first half second, then one
// colour per second up to white, and round again.
int RulingColour(double t);
// Draw the fixed axode until Esc is read; the first ruling starts at bodyOrigin's level.
void DrawFixedAxode(ViewMode mode, const Motion& motion, int scale, const Vec3& bodyOrigin);
// Draw the moving axode until Esc is read.
void DrawMovingAxode(ViewMode mode, const Motion& motion, int scale);
// One ruling of the moving axode at t, in body coordinates, in the colour in force.
void DrawMovingRuling(ViewMode mode, int scale, double t, double length, const Motion& motion,
                      const RateMotion& rates);
