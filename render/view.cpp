#include "render/view.h"

SweepSettings SweepSettingsOf(const ViewSettings& view) {
  SweepSettings sweep;
  sweep.bodyOrigin = view.bodyOrigin;
  SetScreenLengths(sweep, view.viewMode);
  sweep.fixedHeightChosen = view.fixedHeightChosen;
  sweep.fixedHeight = view.sectionHeight;
  sweep.movingHeight = view.sectionHeight;
  return sweep;
}
