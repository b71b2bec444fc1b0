// The pieces of one picture of the motion in any view: the body's edges, the screw
// axis, the fixed frame with the view title and the body frame with the time label.
#pragma once

#include "kinematics/kinematics.h"
#include "model/model.h"
#include "render/projection.h"

// Colours of the drawings (EGA palette indices).
constexpr int kAxisColour = 10;        // screw axis and fixed polhode, light green
constexpr int kFixedFrameColour = 11;  // fixed frame, its labels and the view title, light cyan
constexpr int kBodyFrameColour = 12;   // body frame axes and origin circle, light red
constexpr int kBodyLabelColour = 13;   // body frame labels and time label, light magenta

// The edges of the solid placed at origin, one line per link entry, in the colour in force.
void DrawSolid(const ViewSettings& view, const Vec3& origin, Solid solid);
// The piece of the screw axis at t with a circle at each end; nothing when the settings
// say the motion is a translation.
void DrawScrewAxis(const ViewSettings& view, const Vec3& origin, double t, double length,
                   const Motion& motion, const RateMotion& rates);
// The same piece of the screw axis as a plain line, whatever translationOnly says.
void DrawAxisRuling(const ViewSettings& view, const Vec3& origin, double t, double length,
                    const Motion& motion, const RateMotion& rates);
// A piece of the screw axis as a line, with a circle of radius 3 at each end when asked.
void DrawAxisPiece(const ViewSettings& view, const AxisPiece& piece, bool endCircles);
// The fixed axes x', y', z' with their labels and the title of the view.
void DrawFixedFrame(const ViewSettings& view);
// The body axes x, y, z at the body origin at time t, and the label "[t=... s]".
void DrawBodyFrame(const ViewSettings& view, const Vec3& origin, const Motion& motion, double t);
// Clear the boxes that the view title and the time label at t are drawn in, each widened by
// margin, so that the labels drawn next stand on a plain ground over what lies under them; the
// time label's box as DrawBodyFrame places it with the justification in force.
void ClearFrameLabels(const ViewSettings& view, double t, int margin);

// A line between two projected points in the colour in force. A point with no image is
// not drawn, nor any line that uses it; a line that leaves the 16-bit pixel range is cut
// to the viewport in real numbers before it is rounded.
void LineBetween(const ProjectedPoint& a, const ProjectedPoint& b);
// The part of the line between two projected points that lies in the viewport, as rounded
// end points (viewport-relative); false when no part of it does, or a point has no image.
bool LineInViewport(const ProjectedPoint& a, const ProjectedPoint& b, ScreenPoint& from,
                    ScreenPoint& to);
// A circle of the given radius about a projected point, if that point is on the page.
void CircleAround(const ProjectedPoint& centre, int radius);
// One pixel at a projected point, if that point is on the page.
void PixelAt(const ProjectedPoint& p, int colour);
