// What the drawings take from the session: the view and its numbers, the body origin and
// where the sections cut. The caller builds the value, so that a drawing depends on its
// arguments alone and can be drawn without a running session.
#pragma once

#include <cstdint>

#include "kinematics/sweep.h"
#include "model/model.h"

// The view as the user turned it. The default value is the view as drawn without turning:
// the projections then take the point as it is.
struct ViewTurn {
  // About the fixed vertical axis through the fixed origin, in degrees, positive
  // counter-clockwise seen from above (the front of the scene moves to the right).
  double yawDegrees = 0.0;
  // About the screen's horizontal axis through the fixed origin, in degrees, positive
  // when the top of the scene comes towards the viewer.
  double tiltDegrees = 0.0;
  // The picture is enlarged by 2^(zoomStep / 4) about the middle of the viewport.
  int zoomStep = 0;

  // Whether this is the view as drawn without turning.
  bool IsDefault() const { return yawDegrees == 0.0 && tiltDegrees == 0.0 && zoomStep == 0; }
  // The enlargement factor.
  double Zoom() const;
  friend bool operator==(const ViewTurn&, const ViewTurn&) = default;
};

// The settings one drawing is made with. Start from ViewSettingsOf(session) and change
// what a screen draws differently (the tour's plan view, the perspective polhodes' scale).
struct ViewSettings {
  // "A" axonometric, "L" plan, "P" perspective.
  ViewMode mode = 'A';
  // Pixels per unit of the axonometric and plan views.
  int scale = 1;
  // The perspective's distance of the picture plane and height of the eye.
  double screenDistance = 0.0;
  double observerHeight = 0.0;
  // The body origin in file coordinates: where the fixed axode's first ruling starts.
  Vec3 bodyOrigin;
  // 'S' when the cutting plane of the polhodes is fixed at sectionHeight.
  char fixedHeightChosen = 'N';
  double sectionHeight = 0.0;
  // 'S' when the moving polhode is drawn over the fixed one, placed at the body origin of
  // the instant polhodeTimeOrigin.
  char polhodeMode = 'D';
  double polhodeTimeOrigin = 0.0;
  // 'S' when the fixed polhode is coloured by bands heightStep units high.
  char heightColours = 'N';
  int heightStep = 1;
  // True for a motion without rotation: the animation draws no screw axis.
  bool translationOnly = false;
  // How the user turned the view while the drawing runs (the plan views only zoom).
  ViewTurn turn;
};

// The scale of the pieces a perspective screen draws at a scale (the body frame, the
// polhodes' plans): the perspective has no scale of its own.
constexpr int kPerspectivePlanScale = 3;

// The settings of a session as its own view draws them.
ViewSettings ViewSettingsOf(const Session& session);

// The rulings and points the axode and polhode screens of a view draw, and the rolling picture
// over its animation: the rulings as long as the screens' in the view's mode, the polhodes cut
// where the view's sections cut.
SweepSettings SweepSettingsOf(const ViewSettings& view);
