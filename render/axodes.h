// The fixed and the moving axode: the rulings that the screw axis sweeps in the fixed
// frame and in the body frame, accumulating on the screen as time goes on.
#pragma once

#include "kinematics/kinematics.h"
#include "model/model.h"
#include "render/view.h"

// The palette colour of the ruling at time t: blue for the first half second, then one
// colour per second up to white, and round again.
int RulingColour(double t);
// Draw the fixed axode until Esc is read; the first ruling starts at the body origin's level.
void DrawFixedAxode(const ViewSettings& view, const Motion& motion);
// Draw the moving axode until Esc is read.
void DrawMovingAxode(const ViewSettings& view, const Motion& motion);
// One ruling of the moving axode at t, in body coordinates, in the colour in force.
void DrawMovingRuling(const ViewSettings& view, double t, double length, const Motion& motion,
                      const RateMotion& rates);
// A ruling of the moving axode given in body coordinates, placed on the screen of the view.
void DrawBodyRuling(const ViewSettings& view, const AxisPiece& bodyPiece);
