/*
 * Draws SVG text to pixels with the external rsvg-convert and compares pictures pixel by pixel,
 * with a program page turned into the same RGB form. The command must be on the path; without it
 * RasterizeSvg returns an empty picture.
 */
#include "support/svg.h"

#include <cstdlib>

#include "platform/graphics.h"
#include "support/files.h"

namespace kltest {

RgbPicture RasterizeSvg(const std::string& svg, int width, int height) {
  ScratchFolder scratch;
  std::string crisp = svg;
  const std::size_t root = crisp.find("<svg ");
  if (root == std::string::npos) return {};
  // 5 is the length of "<svg ", so the attribute becomes the root's first, and the shapes inside
  // inherit it unless they set their own.
  crisp.insert(root + 5, "shape-rendering=\"crispEdges\" ");
  WriteFile(scratch.path() / "figure.svg", crisp);
  const std::string command = "rsvg-convert -w " + std::to_string(width) + " -h " +
                              std::to_string(height) + " '" +
                              (scratch.path() / "figure.svg").string() + "' -o '" +
                              (scratch.path() / "figure.png").string() + "' 2>&1";
  if (std::system(command.c_str()) != 0) return {};
  return ReadRgbPicture(scratch.path() / "figure.png");
}

int CountElements(const std::string& svg, const std::string& element) {
  // The closing space keeps "line" from counting "<linearGradient", but it also leaves out an
  // element without attributes, such as "<g>".
  const std::string open = "<" + element + " ";
  int count = 0;
  for (std::size_t at = svg.find(open); at != std::string::npos; at = svg.find(open, at + 1)) {
    ++count;
  }
  return count;
}

long DifferingPixels(const RgbPicture& a, const RgbPicture& b) {
  if (a.width != b.width || a.height != b.height) {
    return static_cast<long>(std::max(a.rgb.size(), b.rgb.size()));
  }
  long differ = 0;
  for (std::size_t i = 0; i < a.rgb.size(); ++i) differ += a.rgb[i] != b.rgb[i];
  return differ;
}

RgbPicture DisplayedPage(int page) {
  RgbPicture out;
  out.width = kScreenWidth;
  out.height = kScreenHeight;
  // The mask keeps the low 24 bits, the 0xRRGGBB form that RgbPicture holds.
  for (uint8_t v : PageData(page)) out.rgb.push_back(DisplayRgb(v) & 0xFFFFFF);
  return out;
}

}  // namespace kltest
