#include "render/view.h"

#include <cmath>

double ViewTurn::Zoom() const {
  return std::exp2(zoomStep / 4.0);
}

ViewSettings ViewSettingsOf(const Session& session) {
  ViewSettings view;
  view.mode = session.viewMode;
  view.scale = session.scale;
  view.screenDistance = session.screenDistance;
  view.observerHeight = session.observerHeight;
  view.bodyOrigin = session.bodyOrigin;
  view.fixedHeightChosen = session.fixedHeightChosen;
  view.sectionHeight = session.sectionHeight;
  view.polhodeMode = session.polhodeMode;
  view.polhodeTimeOrigin = session.polhodeTimeOrigin;
  view.heightColours = session.heightColours;
  view.heightStep = session.heightStep;
  view.translationOnly = session.translationOnly;
  return view;
}

SweepSettings SweepSettingsOf(const ViewSettings& view) {
  SweepSettings sweep;
  sweep.bodyOrigin = view.bodyOrigin;
  SetScreenLengths(sweep, view.mode);
  sweep.fixedHeightChosen = view.fixedHeightChosen == 'S';
  sweep.fixedHeight = view.sectionHeight;
  sweep.movingHeight = view.sectionHeight;
  return sweep;
}
