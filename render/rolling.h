// The rolling picture over the animation: the fixed axode swept from t = 0 to the instant
// and the moving axode carried by the body's placement at the instant, which touch along the
// screw axis; in the plan of a plane motion the fixed and the carried moving centrode, which
// touch at the instant centre.
#pragma once

#include <optional>

#include "kinematics/kinematics.h"
#include "kinematics/sweep.h"
#include "model/model.h"
#include "platform/graphics.h"
#include "render/view.h"

// The key that shows and hides the rolling picture in the animation.
constexpr char kRollingKey = 'R';
// Colours of the fixed and the carried moving surface: clear of the body (white), its frame
// (light red), the axis (light green) and the fixed frame (light cyan), and of each other.
constexpr int kFixedSurfaceColour = LIGHTBLUE;
constexpr int kCarriedSurfaceColour = YELLOW;

// Whether the picture shows the centrodes (the plan of a plane motion) rather than the axodes.
bool ShowsCentrodes(const ViewSettings& view, const Motion& motion, const RateMotion& rates);

// The rolling picture of one animation, frame after frame. It keeps the rulings (or points)
// swept so far, the fixed ones in the fixed frame and the moving ones in body coordinates,
// thinned as the axode and polhode screens thin what they keep (DrawingSteps::kept), so that a
// frame sweeps only the instants new since the last one and then carries what is kept by the
// placement of its instant and draws it: a frame costs the same at any time. A step back, a
// turn or a zoom of the view sweep nothing again.
class RollingPicture {
 public:
  // The picture of the motion in the view's mode (a turn or zoom of the view may change
  // between frames, the mode may not).
  RollingPicture(const ViewSettings& view, const Motion& motion);

  // The two surfaces or centrodes as they stand at t (0 or later), fixed then carried, in the
  // view (nothing for a translation), with the boxes of the view title and the time label at t
  // cleared on them, for the frames drawn next. Every setting is kept.
  void Draw(const ViewSettings& view, double t);
  // The legend line of the picture at the top left, on a strip it clears: which colour is
  // which; drawn before the frames and the body, they stay whole over it.
  void DrawLegend(const ViewSettings& view) const;

  // What is kept of the axodes and of the centrodes (the one the view shows, once drawn).
  const KeptAxodes* Axodes() const { return axodes_ ? &*axodes_ : nullptr; }
  const KeptPolhodes* Centrodes() const { return centrodes_ ? &*centrodes_ : nullptr; }

 private:
  void DrawSurfaces(const ViewSettings& view, double t);
  void DrawCentrodes(const ViewSettings& view, double t);

  Motion motion_;
  RateMotion rates_;
  ViewMode mode_;
  bool showsCentrodes_;
  SweepSettings settings_;
  std::optional<KeptAxodes> axodes_;
  std::optional<KeptPolhodes> centrodes_;
};
