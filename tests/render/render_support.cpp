#include "render_support.h"

#include <sstream>

#include "platform/console.h"

namespace render_test {

void RenderTest::ReadKeyForTests() {
  ReadKey();
}

int CountColour(int page, int x1, int y1, int x2, int y2, int colour) {
  const Page& p = PageData(page);
  int n = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) n += p[y * kScreenWidth + x] == colour;
  }
  return n;
}

int CountInk(int page, int x1, int y1, int x2, int y2) {
  return (x2 - x1 + 1) * (y2 - y1 + 1) - CountColour(page, x1, y1, x2, y2, BLACK);
}

Page Snapshot(int page) {
  return PageData(page);
}

std::string FirstDifference(const Page& a, const Page& b, int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      int i = y * kScreenWidth + x;
      if (a[i] != b[i]) {
        std::ostringstream out;
        out << "(" << x << ", " << y << "): " << int(a[i]) << " != " << int(b[i]);
        return out.str();
      }
    }
  }
  return "";
}

Page TextAlone(int font, int size, int horiz, int vert, int colour, int viewportTop, int x, int y,
               const std::string& text) {
  const int page = GetActivePage();
  const int saved = GetColor();
  TextSettingsType settings;
  GetTextSettings(settings);
  ViewPortType viewport;
  GetViewSettings(viewport);
  const int background = GetBkColor();
  // Page 1 is the scratch page; what it held is put back afterwards.
  Page scratch = PageData(1);
  SetActivePage(1);
  SetBkColor(BLACK);
  ClearDevice();
  SetViewPort(0, viewportTop, GetMaxX(), GetMaxY(), true);
  SetColor(colour);
  SetTextStyle(font, HORIZ_DIR, size);
  SetTextJustify(horiz, vert);
  OutTextXY(x, y, text);
  Page result = PageData(1);
  // Restore page 1 pixel by pixel.
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  for (int yy = 0; yy < kScreenHeight; ++yy) {
    for (int xx = 0; xx < kScreenWidth; ++xx) PutPixel(xx, yy, scratch[yy * kScreenWidth + xx]);
  }
  SetActivePage(page);
  SetBkColor(background);
  SetViewPort(viewport.x1, viewport.y1, viewport.x2, viewport.y2, viewport.clip);
  SetTextStyle(settings.font, settings.direction, settings.charsize);
  SetTextJustify(settings.horiz, settings.vert);
  SetColor(saved);
  return result;
}

Motion LinearMotion(double vx, double vy, double vz, double precession, double nutation,
                    double rotation) {
  Motion m;
  const double a[6] = {vx, vy, vz, precession, nutation, rotation};
  for (int i = 0; i < 6; ++i) m.laws[i] = MotionLaw{'L', a[i], 0.0, 0.0, 0.0};
  return m;
}

}  // namespace render_test

namespace render_test {

Solid MakeCube(double edge) {
  Solid solid = nullptr;
  VertexNode* corner[8];
  const double h = edge / 2;
  int16_t nextVertexId = 0;
  for (int i = 0; i < 8; ++i) {
    corner[i] =
        AddVertex(solid, Vec3{i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h}, nextVertexId);
  }
  // Corners that differ in exactly one bit share an edge; the lower index lists it.
  for (int i = 0; i < 8; ++i) {
    for (int bit = 1; bit < 8; bit <<= 1) {
      if ((i & bit) == 0) AddLink(corner[i]->links, corner[i | bit]);
    }
  }
  return solid;
}

}  // namespace render_test
