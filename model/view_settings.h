// What the drawings take from the session: the view and its numbers, the body origin and
// where the sections cut, as one value that the session holds and a drawing gets whole, so
// that a drawing depends on its arguments alone and can be drawn without a running session.
#pragma once

#include <cmath>
#include <cstdint>

#include "model/vec3.h"

// "P" perspective, "A" axonometric, "L" plan.
using ViewMode = char;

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
  double Zoom() const { return std::exp2(zoomStep / 4.0); }
  friend bool operator==(const ViewTurn&, const ViewTurn&) = default;
};

// How the moving polhode is shown: on a screen of its own ("D", distinct) or laid over the
// fixed one ("S", superimposed).
enum class PolhodeMode { kSeparate, kOverlaid };

// The settings one drawing is made with: the session's own (Session::view), or a copy changed
// where a screen draws differently (the tour's plan view, the perspective polhodes' scale).
// The defaults are those of a new session.
struct ViewSettings {
  // "A" axonometric, "L" plan, "P" perspective.
  ViewMode viewMode = 'A';
  // Pixels per unit of the axonometric and plan views.
  int16_t scale = 3;
  // The perspective's distance of the picture plane and height of the eye.
  double screenDistance = 20.0;
  double observerHeight = 40.0;
  // The body origin in file coordinates: where the fixed axode's first ruling starts.
  Vec3 bodyOrigin;
  // Whether the cutting plane of the polhodes is fixed at sectionHeight (else it follows the
  // body origin).
  bool fixedHeightChosen = false;
  double sectionHeight = 0.0;
  // The moving polhode on its own screen or laid over the fixed one, placed at the body
  // origin of the instant polhodeTimeOrigin.
  PolhodeMode polhodeMode = PolhodeMode::kSeparate;
  double polhodeTimeOrigin = 3.0;
  // Whether the fixed polhode is coloured by bands heightStep units high.
  bool heightColours = false;
  int16_t heightStep = 1;
  // True for a motion without rotation: the animation draws no screw axis.
  bool translationOnly = false;
  // How the user turned the view while the drawing runs (the plan views only zoom).
  ViewTurn turn;
};
