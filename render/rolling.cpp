#include "render/rolling.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/saved_settings.h"
#include "render/projection.h"
#include "render/scene.h"

namespace {

// The legend stands at the top left, under the row of the keys hint and the playback status,
// where no frame reaches, in the 8x8 font.
constexpr int kLegendX = 4;
constexpr int kLegendY = 22;
constexpr int kLegendGap = 16;
// The legend and the frames' labels over the picture stand on ground cleared this far round
// their text.
constexpr int kGroundMargin = 2;

// At most about this many rulings and points of each surface in one frame: every one of the
// first 50 s of motion; in a longer run every second one, then every fourth, ..., so that a
// frame costs no more than one at 50 s and the animation keeps its pace.
constexpr double kMostRulings = 2500;
constexpr double kMostPoints = 5000;

// The stride that keeps the steps of the screens up to t within the budget: a power of two,
// so that the rulings kept at one stride are among those kept at the one before.
long Stride(double t, double step, double most) {
  long stride = 1;
  while (t / step > most * static_cast<double>(stride)) stride *= 2;
  return stride;
}

}  // namespace

SweepSettings RollingSweepOf(const ViewSettings& view) {
  SweepSettings sweep;
  sweep.bodyOrigin = view.bodyOrigin;
  SetScreenLengths(sweep, view.mode);
  sweep.fixedHeightChosen = view.fixedHeightChosen;
  sweep.fixedHeight = view.sectionHeight;
  sweep.movingHeight = view.sectionHeight;
  return sweep;
}

bool ShowsCentrodes(const ViewSettings& view, const Motion& motion, const RateMotion& rates) {
  return view.mode == 'L' && IsPlaneMotion(motion, rates);
}

namespace {

void DrawSurfaces(const ViewSettings& view, const Motion& motion, const RateMotion& rates,
                  double t) {
  if (view.translationOnly) return;
  SavedColour colour;
  const SweepSettings sweep = RollingSweepOf(view);
  if (ShowsCentrodes(view, motion, rates)) {
    std::vector<ProjectedPoint> fixed, carried;
    ForEachRollingPoint(
        motion, rates, sweep, t,
        [&](const RollingPoints& p) {
          fixed.push_back(ExactInView(view, p.fixed));
          carried.push_back(ExactInView(view, p.carried));
        },
        Stride(t, sweep.polhodeStep, kMostPoints));
    SetColor(kFixedSurfaceColour);
    for (std::size_t i = 1; i < fixed.size(); ++i) LineBetween(fixed[i - 1], fixed[i]);
    SetColor(kCarriedSurfaceColour);
    for (std::size_t i = 1; i < carried.size(); ++i) LineBetween(carried[i - 1], carried[i]);
    return;
  }
  // Both surfaces far to near, so that where one passes in front of the other it covers it;
  // at equal depth the moving one lies over the fixed one, as it rolls on it. A ruling's depth
  // is that of its point half the shorter length from its start, so that rulings of the two
  // surfaces, which start near one plane, are compared at one height.
  struct Ruling {
    double depth;
    int colour;
    AxisPiece piece;
  };
  std::vector<Ruling> rulings;
  const double along = std::min(sweep.fixedLength, sweep.movingLength) / 2;
  const auto add = [&](int colour, const AxisPiece& piece) {
    const double dx = piece.second.x - piece.first.x, dy = piece.second.y - piece.first.y,
                 dz = piece.second.z - piece.first.z;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    const double f = length > 0 ? along / length : 0;
    const Vec3 p{piece.first.x + f * dx, piece.first.y + f * dy, piece.first.z + f * dz};
    rulings.push_back({DepthInView(view, p), colour, piece});
  };
  ForEachRollingRuling(
      motion, rates, sweep, t,
      [&](const RollingRulings& r) {
        add(kFixedSurfaceColour, r.fixed);
        add(kCarriedSurfaceColour, r.carried);
      },
      Stride(t, sweep.axodeStep, kMostRulings));
  std::stable_sort(rulings.begin(), rulings.end(),
                   [](const Ruling& a, const Ruling& b) { return a.depth > b.depth; });
  for (const Ruling& r : rulings) {
    SetColor(r.colour);
    DrawAxisPiece(view, r.piece, false);
  }
}

}  // namespace

void DrawRollingPicture(const ViewSettings& view, const Motion& motion, const RateMotion& rates,
                        double t) {
  DrawSurfaces(view, motion, rates, t);
  // The view title and the time label, drawn with the frames, stay readable over the surfaces.
  ClearFrameLabels(view, t, kGroundMargin);
}

void DrawRollingLegend(const ViewSettings& view, const Motion& motion, const RateMotion& rates) {
  SavedColour colour;
  SavedTextSettings text;
  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
  SetTextJustify(LEFT_TEXT, BOTTOM_TEXT);
  std::vector<std::pair<int, std::string>> words;
  if (view.translationOnly) {
    words = {{LIGHTGRAY, "Moto traslatorio: nessuna rigata"}};
  } else if (ShowsCentrodes(view, motion, rates)) {
    words = {{kFixedSurfaceColour, "Polare fissa"}, {kCarriedSurfaceColour, "Polare mobile"}};
  } else {
    words = {{kFixedSurfaceColour, "Rigata fissa"}, {kCarriedSurfaceColour, "Rigata solidale"}};
  }
  int width = 0;
  for (const auto& word : words) width += (width > 0 ? kLegendGap : 0) + TextWidth(word.second);
  // On a cleared strip, so that the words stay readable over the surfaces.
  ClearArea(kLegendX - kGroundMargin, kLegendY - TextHeight("M") - kGroundMargin,
            kLegendX + width + kGroundMargin, kLegendY + kGroundMargin);
  int x = kLegendX;
  for (const auto& [ink, word] : words) {
    SetColor(ink);
    OutTextXY(x, kLegendY, word);
    x += TextWidth(word) + kLegendGap;
  }
}
