// The fixed and the moving polhode: the tracks, in plan, of the point where the screw
// axis meets a horizontal plane, in the fixed frame and in the body frame.
#pragma once

#include <optional>

#include "kinematics/sweep.h"
#include "model/model.h"
#include "render/projection.h"
#include "render/view.h"

// What the fixed polhode left on the screen: what it kept of its sweep and in which view, so
// that the moving polhode laid over it can draw it again when the view changes.
struct FixedPolhodeShown {
  std::optional<KeptPolhodes> kept;
  ViewTurn turn;
};

// Draw the fixed polhode in plan at the view's scale (optionally coloured by height bands)
// until Esc is read.
FixedPolhodeShown DrawFixedPolhode(const ViewSettings& view, const Motion& motion);
// Draw the moving polhode on a screen of its own until Esc is read.
void DrawMovingPolhode(const ViewSettings& view, const Motion& motion);
// Draw the moving polhode over the fixed one (which underneath describes), placed at the
// origin of polhodeTimeOrigin, until Esc is read.
void DrawOverlaidMovingPolhode(const ViewSettings& view, const Motion& motion,
                               const FixedPolhodeShown& underneath = {});
// Where a point of the fixed polhode (fixed frame) lands on its screen: in plan, lifted
// clear of the bottom edge (before any zoom).
ProjectedPoint FixedPolhodePoint(int scale, const Vec3& p);
// Where a point of the moving polhode (body frame) lands on its own screen: in plan about
// the middle of the screen (before any zoom).
ProjectedPoint MovingPolhodePoint(int scale, const Vec3& p);
// The axes X', Y' of the fixed polhode's plan, moved by the view's zoom.
void DrawFixedPlaneAxes(const ViewTurn& turn = {});
// The axes X, Y of the moving polhode's own plan.
void DrawBodyPlaneAxes(const ViewTurn& turn = {});
// The short axes X, Y of the overlaid moving polhode, crossing at the plan of centre.
void DrawOverlayAxes(int scale, const Vec3& centre, const ViewTurn& turn = {});
// Replace the height label "[z=...]" at the top right in one step, with no trace of the old one.
void ShowHeightLabel(double oldHeight, double newHeight);
// Set the drawing colour index + 8 for an index of 7 or less, the index itself otherwise.
void SetBrightColour(int index);
// The band of height z for bands step units high, as a remainder 0 to 15 (negative bands too).
int HeightBandIndex(double z, int step);
