// The fixed and the moving polhode: the tracks, in plan, of the point where the screw
// axis meets a horizontal plane, in the fixed frame and in the body frame.
#pragma once

#include "model/model.h"
#include "render/view.h"

// Motion time between two polhode points, in seconds (and the wall time of one step).
constexpr double kPolhodeStep = 0.01;

// Draw the fixed polhode in plan at the view's scale (optionally coloured by height bands)
// until Esc is read.
void DrawFixedPolhode(const ViewSettings& view, const Motion& motion);
// Draw the moving polhode on a screen of its own until Esc is read.
void DrawMovingPolhode(const ViewSettings& view, const Motion& motion);
// Draw the moving polhode over the fixed one, placed at the origin of polhodeTimeOrigin.
void DrawOverlaidMovingPolhode(const ViewSettings& view, const Motion& motion);
// The axes X', Y' of the fixed polhode's plan.
void DrawFixedPlaneAxes();
// The axes X, Y of the moving polhode's own plan.
void DrawBodyPlaneAxes();
// The short axes X, Y of the overlaid moving polhode, crossing at the plan of centre.
void DrawOverlayAxes(int scale, const Vec3& centre);
// Replace the height label "[z=...]" at the top right in one step, with no trace of the old one.
void ShowHeightLabel(double oldHeight, double newHeight);
// Set the drawing colour index + 8 for an index of 7 or less, the index itself otherwise.
void SetBrightColour(int index);
// The band of height z for bands step units high, as a remainder 0 to 15 (negative bands too).
int HeightBandIndex(double z, int step);
