#include "render/rolling.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "kinematics/rolling.h"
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

}  // namespace

bool ShowsCentrodes(const ViewSettings& view, const Motion& motion, const RateMotion& rates) {
  return view.viewMode == 'L' && IsPlaneMotion(motion, rates);
}

RollingPicture::RollingPicture(const ViewSettings& view, const Motion& motion)
    : motion_(motion),
      rates_(DeriveMotion(motion)),
      mode_(view.viewMode),
      showsCentrodes_(ShowsCentrodes(view, motion, rates_)),
      settings_(SweepSettingsOf(view)) {
  assert(ViewInRange(view));
}

void RollingPicture::Draw(const ViewSettings& view, double t) {
  assert(view.viewMode == mode_ && "a rolling picture keeps the pieces of one view's mode");
  assert(t >= 0.0);
  if (!view.translationOnly) {
    SavedColour colour;
    if (showsCentrodes_) {
      DrawCentrodes(view, t);
    } else {
      DrawSurfaces(view, t);
    }
  }
  // The view title and the time label, drawn with the frames, stay readable over the surfaces.
  ClearFrameLabels(view, t, kGroundMargin);
}

void RollingPicture::DrawCentrodes(const ViewSettings& view, double t) {
  if (!centrodes_) {
    centrodes_.emplace(PolhodeSweep(motion_, settings_), StepsOf(Drawing::kFixedPolhode).kept);
  }
  centrodes_->WindBefore(t);
  const Placement placement = PlacementAt(motion_, t);
  const PolhodePoints closing = centrodes_->Cursor().At(t);
  const std::vector<PolhodePoints>& kept = centrodes_->Kept();
  std::vector<ProjectedPoint> fixed, carried;
  fixed.reserve(kept.size() + 1);
  carried.reserve(kept.size() + 1);
  const auto add = [&](const PolhodePoints& p) {
    fixed.push_back(ExactInView(view, p.fixed));
    carried.push_back(ExactInView(view, Carry(placement, p.moving)));
  };
  for (const PolhodePoints& p : kept) add(p);
  add(closing);
  SetColor(kFixedSurfaceColour);
  for (std::size_t i = 1; i < fixed.size(); ++i) LineBetween(fixed[i - 1], fixed[i]);
  SetColor(kCarriedSurfaceColour);
  for (std::size_t i = 1; i < carried.size(); ++i) LineBetween(carried[i - 1], carried[i]);
}

void RollingPicture::DrawSurfaces(const ViewSettings& view, double t) {
  if (!axodes_) {
    axodes_.emplace(AxodeSweep(motion_, settings_), StepsOf(Drawing::kFixedAxode).kept);
  }
  axodes_->WindBefore(t);
  const Placement placement = PlacementAt(motion_, t);
  const AxodeRulings closing = axodes_->Cursor().At(t);
  const std::vector<AxodeRulings>& kept = axodes_->Kept();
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
  rulings.reserve(2 * (kept.size() + 1));
  const double along = std::min(settings_.fixedLength, settings_.movingLength) / 2;
  const auto add = [&](int colour, const AxisPiece& piece) {
    const Vec3 d = piece.second - piece.first;
    const double length = Norm(d);
    const double f = length > 0 ? along / length : 0;
    rulings.push_back({DepthInView(view, piece.first + f * d), colour, piece});
  };
  const auto pair = [&](const AxodeRulings& r) {
    add(kFixedSurfaceColour, r.fixed);
    add(kCarriedSurfaceColour, Carry(placement, r.moving));
  };
  for (const AxodeRulings& r : kept) pair(r);
  pair(closing);
  std::stable_sort(rulings.begin(), rulings.end(),
                   [](const Ruling& a, const Ruling& b) { return a.depth > b.depth; });
  for (const Ruling& r : rulings) {
    SetColor(r.colour);
    DrawAxisPiece(view, r.piece, false);
  }
}

void RollingPicture::DrawLegend(const ViewSettings& view) const {
  SavedColour colour;
  SavedTextSettings text;
  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
  SetTextJustify(LEFT_TEXT, BOTTOM_TEXT);
  std::vector<std::pair<int, std::string>> words;
  if (view.translationOnly) {
    words = {{LIGHTGRAY, "Moto traslatorio: nessuna rigata"}};
  } else if (showsCentrodes_) {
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
