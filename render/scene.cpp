#include "render/scene.h"

#include <algorithm>
#include <cmath>

#include "kinematics/kinematics.h"
#include "model/numtext.h"
#include "platform/graphics.h"
#include "platform/saved_settings.h"

namespace {

// Points this close to the screen are handed to the graphics library as they are: it
// clips them itself, and its lines then match the rounded end points pixel for pixel.
constexpr double kDirectRange = 16000.0;
// An infinite coordinate stands for this distance, so that a line towards it keeps its
// direction along that axis and the clipping arithmetic stays finite. Finite coordinates
// are only held below it, far beyond any that a motion gives, so that the difference of
// two of them cannot overflow; pulling them in any closer would turn the lines.
constexpr double kFarLimit = 1e300;

bool Near(double x, double y) {
  return std::fabs(x) <= kDirectRange && std::fabs(y) <= kDirectRange;
}

double PullIn(double v) {
  return std::clamp(v, -kFarLimit, kFarLimit);
}

// Cut the segment to the rectangle; false when nothing of it is inside. Each cut end lies on
// the edge that cut it, that coordinate the edge's own: ends far beyond any pixel number
// would otherwise place it by adding up numbers whose rounding alone is larger than the
// screen. Whatever that rounding leaves in the other coordinate is held to the rectangle, so
// that the ends are pixel numbers however far the segment came from.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double xmin, double ymin,
                 double xmax, double ymax) {
  double t0 = 0.0, t1 = 1.0;
  int edge0 = -1, edge1 = -1;  // the edges that cut the ends, in the order of p and q
  double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - xmin, xmax - x1, y1 - ymin, ymax - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    double r = q[i] / p[i];
    if (p[i] < 0.0) {
      if (r > t1) return false;
      if (r > t0) {
        t0 = r;
        edge0 = i;
      }
    } else {
      if (r < t0) return false;
      if (r < t1) {
        t1 = r;
        edge1 = i;
      }
    }
  }
  const double edges[4] = {xmin, xmax, ymin, ymax};
  const double sx = x1, sy = y1;
  const auto place = [&](double t, int edge, double& x, double& y) {
    x = edge == 0 || edge == 1 ? edges[edge] : std::clamp(sx + t * dx, xmin, xmax);
    y = edge == 2 || edge == 3 ? edges[edge] : std::clamp(sy + t * dy, ymin, ymax);
  };
  place(t0, edge0, x1, y1);
  place(t1, edge1, x2, y2);
  return true;
}

// The drawable rectangle in viewport-relative coordinates, a pixel wider on every side so
// that rounding at the edge keeps the edge pixel.
void DrawableArea(double& xmin, double& ymin, double& xmax, double& ymax) {
  ViewPortType vp;
  GetViewSettings(vp);
  if (vp.clip) {
    xmin = 0;
    ymin = 0;
    xmax = vp.x2 - vp.x1;
    ymax = vp.y2 - vp.y1;
  } else {
    xmin = -vp.x1;
    ymin = -vp.y1;
    xmax = GetMaxX() - vp.x1;
    ymax = GetMaxY() - vp.y1;
  }
  xmin -= 1;
  ymin -= 1;
  xmax += 1;
  ymax += 1;
}

bool Drawable(const ProjectedPoint& p) {
  return p.defined && p.Finite() && Near(p.RealX(), p.RealY());
}

// The view title stands left of the fixed frame, the time label above it.
constexpr int kTitleX = 15;
constexpr int kTitleY = 100;
constexpr int kTimeLabelX = 50;
constexpr int kTimeLabelY = 50;

// The text of the fixed frame: the 8x8 font, its labels and the title written rightwards
// from their point, standing on it.
void UseFixedFrameText() {
  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
  SetTextJustify(LEFT_TEXT, BOTTOM_TEXT);
}

// The text of the body frame: the 8x8 font; the justification stays the caller's (the views
// run centred and bottom-aligned).
void UseBodyFrameText() {
  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
}

std::string TimeLabelText(double t) {
  return "[t=" + RealText(t) + " s]";
}

void TextNear(const ProjectedPoint& p, int ox, int oy, const std::string& text) {
  if (!Drawable(p)) return;
  ScreenPoint s = p.Rounded();
  OutTextXY(s.x + ox, s.y + oy, text);
}

}  // namespace

void LineBetween(const ProjectedPoint& a, const ProjectedPoint& b) {
  if (!a.defined || !b.defined) return;
  double x1 = a.RealX(), y1 = a.RealY(), x2 = b.RealX(), y2 = b.RealY();
  if (std::isnan(x1) || std::isnan(y1) || std::isnan(x2) || std::isnan(y2)) return;
  if (Near(x1, y1) && Near(x2, y2)) {
    ScreenPoint p = a.Rounded(), q = b.Rounded();
    Line(p.x, p.y, q.x, q.y);
    return;
  }
  x1 = PullIn(x1);
  y1 = PullIn(y1);
  x2 = PullIn(x2);
  y2 = PullIn(y2);
  double xmin, ymin, xmax, ymax;
  DrawableArea(xmin, ymin, xmax, ymax);
  if (!ClipSegment(x1, y1, x2, y2, xmin, ymin, xmax, ymax)) return;
  Line(static_cast<int>(RoundHalfEven(x1)), static_cast<int>(RoundHalfEven(y1)),
       static_cast<int>(RoundHalfEven(x2)), static_cast<int>(RoundHalfEven(y2)));
}

bool LineInViewport(const ProjectedPoint& a, const ProjectedPoint& b, ScreenPoint& from,
                    ScreenPoint& to) {
  if (!a.defined || !b.defined) return false;
  double x1 = PullIn(a.RealX()), y1 = PullIn(a.RealY());
  double x2 = PullIn(b.RealX()), y2 = PullIn(b.RealY());
  if (std::isnan(x1) || std::isnan(y1) || std::isnan(x2) || std::isnan(y2)) return false;
  ViewPortType vp;
  GetViewSettings(vp);
  if (!ClipSegment(x1, y1, x2, y2, 0, 0, vp.x2 - vp.x1, vp.y2 - vp.y1)) return false;
  from = {static_cast<int16_t>(RoundHalfEven(x1)), static_cast<int16_t>(RoundHalfEven(y1))};
  to = {static_cast<int16_t>(RoundHalfEven(x2)), static_cast<int16_t>(RoundHalfEven(y2))};
  return true;
}

void CircleAround(const ProjectedPoint& centre, int radius) {
  if (!Drawable(centre)) return;
  ScreenPoint c = centre.Rounded();
  Circle(c.x, c.y, radius);
}

void PixelAt(const ProjectedPoint& p, int colour) {
  if (!Drawable(p)) return;
  ScreenPoint s = p.Rounded();
  PutPixel(s.x, s.y, colour);
}

void DrawSolid(const ViewSettings& view, const Vec3& origin, Solid solid) {
  for (VertexNode* v = solid; v != nullptr; v = v->next) {
    if (v->links == nullptr) continue;
    ProjectedPoint a = ExactInView(view, origin + v->position);
    for (LinkNode* link = v->links; link != nullptr; link = link->next) {
      ProjectedPoint b = ExactInView(view, origin + link->neighbour->position);
      LineBetween(a, b);
    }
  }
}

void DrawScrewAxis(const ViewSettings& view, const Vec3& origin, double t, double length,
                   const Motion& motion, const RateMotion& rates) {
  if (view.translationOnly) return;
  DrawAxisPiece(view, AxisSegment(origin, t, length, origin.z, motion, rates), true);
}

void DrawAxisRuling(const ViewSettings& view, const Vec3& origin, double t, double length,
                    const Motion& motion, const RateMotion& rates) {
  DrawAxisPiece(view, AxisSegment(origin, t, length, origin.z, motion, rates), false);
}

void DrawAxisPiece(const ViewSettings& view, const AxisPiece& piece, bool endCircles) {
  ProjectedPoint a = ExactInView(view, piece.first);
  ProjectedPoint b = ExactInView(view, piece.second);
  if (endCircles) {
    CircleAround(a, 3);
    CircleAround(b, 3);
  }
  LineBetween(a, b);
}

void DrawFixedFrame(const ViewSettings& view) {
  SavedColour colour;
  SavedTextSettings text;
  SetColor(kFixedFrameColour);
  UseFixedFrameText();

  const bool perspective = view.viewMode == 'P';
  // In the perspective the frame stands just behind the picture plane.
  Vec3 o{0.0, perspective ? view.screenDistance + 1.0 : 2.0, 0.0};
  constexpr double kAxisLength = 100.0;
  ProjectedPoint p0 = ExactInView(view, o);
  ProjectedPoint px = ExactInView(view, Vec3{o.x + kAxisLength, o.y, o.z});
  ProjectedPoint py = ExactInView(view, Vec3{o.x, o.y + kAxisLength, o.z});
  ProjectedPoint pz = ExactInView(view, Vec3{o.x, o.y, o.z + kAxisLength});

  CircleAround(p0, perspective ? 2 : 2 * view.scale);
  LineBetween(p0, px);
  LineBetween(p0, py);
  LineBetween(p0, pz);
  TextNear(px, 5, -10, "x'");
  TextNear(py, 5, -10, "y'");
  TextNear(pz, 8, -5, "z'");
  OutTextXY(kTitleX, kTitleY, ViewTitle(view.viewMode));
}

void DrawBodyFrame(const ViewSettings& view, const Vec3& origin, const Motion& motion, double t) {
  RotationMatrix r = BuildRotation(EvalEulerTrig(motion, t));
  const int scale = view.scale;
  const double length = 10.0 * scale;
  Vec3 ex = BodyToFixed(r, Vec3{length, 0.0, 0.0});
  Vec3 ey = BodyToFixed(r, Vec3{0.0, length, 0.0});
  Vec3 ez = BodyToFixed(r, Vec3{0.0, 0.0, length});

  SavedTextSettings text;
  UseBodyFrameText();
  ProjectedPoint q0 = ExactInView(view, origin);
  ProjectedPoint qx = ExactInView(view, origin + ex);
  ProjectedPoint qy = ExactInView(view, origin + ey);
  ProjectedPoint qz = ExactInView(view, origin + ez);

  SavedColour colour;
  SetColor(kBodyFrameColour);
  CircleAround(q0, scale);
  LineBetween(q0, qx);
  LineBetween(q0, qy);
  LineBetween(q0, qz);
  SetColor(kBodyLabelColour);
  TextNear(qz, 5, 5, "z");
  TextNear(qx, 5, 5, "x");
  TextNear(qy, 5, 5, "y");
  OutTextXY(kTimeLabelX, kTimeLabelY, TimeLabelText(t));
}

void ClearFrameLabels(const ViewSettings& view, double t, int margin) {
  {
    SavedTextSettings text;
    UseFixedFrameText();
    ClearTextBox(kTitleX, kTitleY, ViewTitle(view.viewMode), margin);
  }
  SavedTextSettings text;
  UseBodyFrameText();
  ClearTextBox(kTimeLabelX, kTimeLabelY, TimeLabelText(t), margin);
}
