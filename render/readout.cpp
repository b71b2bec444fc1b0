#include "render/readout.h"

#include <algorithm>

#include "model/numtext.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/saved_settings.h"
#include "platform/translation.h"

namespace {

constexpr int kDecimals = 3;
// The labels stand in a column this wide, so that the equals signs line up.
constexpr std::size_t kLabelWidth = 16;
// The 8x8 font: a line every 10 pixels, 6 pixels of margin inside the double frame.
constexpr int kLineHeight = 10;
constexpr int kMargin = 6;
constexpr int kCharWidth = 8;
// The box keeps clear of the page edge and, at the top, of the status row.
constexpr int kEdgeGap = 4;
constexpr int kTopGap = 12;
constexpr int kFrameColour = LIGHTRED;
constexpr int kLabelColour = LIGHTGREEN;
constexpr int kValueColour = WHITE;

std::string Number(double x) {
  return DecimalText(x, kDecimals);
}

std::string Point(const Vec3& p) {
  return "(" + Number(p.x) + ", " + Number(p.y) + ", " + Number(p.z) + ")";
}

// A row: a word at the left, the symbol of the quantity at the right of the label column
// (so that the equals signs line up), then " = " and the value.
std::string Row(const char* utf8Word, const char* utf8Symbol, const std::string& value) {
  const std::string word = Utf8ToCp437(utf8Word);
  const std::string symbol = Utf8ToCp437(utf8Symbol);
  const std::size_t used = word.size() + symbol.size();
  const std::size_t gap = used < kLabelWidth ? kLabelWidth - used : 1;
  return word + std::string(gap, ' ') + symbol + " = " + value;
}

std::string Text(const char* utf8) {
  return Utf8ToCp437(utf8);
}

// The six laws as the box names one outside its domain.
constexpr const char* kLawNames[6] = {TrMark("x"),         TrMark("y"),
                                      TrMark("z"),         TrMark("precessione"),
                                      TrMark("nutazione"), TrMark("rotazione propria")};

}  // namespace

std::vector<std::string> ReadoutLines(const InstantValues& instant, bool translationOnly) {
  // The origin and its velocity come from the first three laws, the angular velocity from the
  // three angles, the axis from all six: a number made from a law outside its domain would
  // be the guard's, at odds with the picture, and is left out; the box says which law.
  const auto defined = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      if (!instant.lawDefined[i]) return false;
    }
    return true;
  };
  const bool origin = defined(0, 3);
  const bool angles = defined(3, 6);
  std::vector<std::string> lines;
  lines.push_back(Row("Istante", "t", Number(instant.t) + " s"));
  if (origin) lines.push_back(Row("Origine", "O", Point(instant.origin)));
  for (std::size_t i = 0; i < instant.lawDefined.size(); ++i) {
    if (!instant.lawDefined[i])
      lines.push_back(FillIn(Tr("%s: fuori dominio"), {Tr(kLawNames[i])}));
  }
  if (translationOnly || (angles && !instant.hasAxis)) {
    if (origin) lines.push_back(Row("Velocità", "v", Point(instant.velocity)));
    lines.push_back(translationOnly ? Text("Moto traslatorio: l'asse di")
                                    : Text("Ω nulla in questo istante: l'asse di"));
    lines.push_back(Text("istantanea rotazione non esiste."));
    return lines;
  }
  if (!angles) return lines;
  lines.push_back(Row("Vel. angolare", "Ω", Point(instant.omega)));
  lines.push_back(Row("", "|Ω|", Number(instant.omegaMagnitude)));
  lines.push_back(Row("nel solidale", "Ω", Point(instant.omegaBody)));
  if (origin) lines.push_back(Row("Asse: punto", "P", Point(instant.axisPoint)));
  lines.push_back(Row("      versore", "u", Point(instant.axisDirection)));
  if (!origin) return lines;
  lines.push_back(Row("Scorrimento", "v·u", Number(instant.slidingSpeed)));
  lines.push_back(Row("Passo", "v·u/|Ω|", Number(instant.pitch)));
  lines.push_back(Text("P: punto dell'asse più vicino all'origine"));
  return lines;
}

void ReadoutRectangle(const std::vector<std::string>& lines, ReadoutCorner corner, int& x1, int& y1,
                      int& x2, int& y2) {
  std::size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  const int width = static_cast<int>(longest) * kCharWidth + 2 * kMargin;
  const int height = static_cast<int>(lines.size()) * kLineHeight + 2 * kMargin - 2;
  const bool right = corner == ReadoutCorner::kTopRight || corner == ReadoutCorner::kBottomRight;
  const bool top = corner == ReadoutCorner::kTopRight || corner == ReadoutCorner::kTopLeft;
  x1 = right ? GetMaxX() - kEdgeGap - width : kEdgeGap;
  y1 = top ? kTopGap : GetMaxY() - kEdgeGap - height;
  x2 = x1 + width;
  y2 = y1 + height;
}

ReadoutCorner QuietestCorner(const std::vector<std::string>& lines, int page) {
  const Page& pixels = PageData(page);
  ReadoutCorner best = ReadoutCorner::kTopRight;
  long fewest = -1;
  for (ReadoutCorner corner : {ReadoutCorner::kTopRight, ReadoutCorner::kTopLeft,
                               ReadoutCorner::kBottomRight, ReadoutCorner::kBottomLeft}) {
    int x1, y1, x2, y2;
    ReadoutRectangle(lines, corner, x1, y1, x2, y2);
    long ink = 0;
    for (int y = std::max(y1, 0); y <= std::min(y2, kScreenHeight - 1); ++y) {
      for (int x = std::max(x1, 0); x <= std::min(x2, kScreenWidth - 1); ++x) {
        if (pixels[y * kScreenWidth + x] != kBackgroundPixel) ++ink;
      }
    }
    if (fewest < 0 || ink < fewest) {
      fewest = ink;
      best = corner;
    }
  }
  return best;
}

void DrawReadout(const std::vector<std::string>& lines, ReadoutCorner corner) {
  SavedColour colour;
  SavedTextSettings text;
  SavedFill fill;
  SavedViewPort viewport;
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);

  int x1, y1, x2, y2;
  ReadoutRectangle(lines, corner, x1, y1, x2, y2);
  // A black box with the double frame of the program's own boxes.
  SetFillStyle(SOLID_FILL, BLACK);
  Bar(x1, y1, x2, y2);
  SetColor(kFrameColour);
  Rectangle(x1, y1, x2, y2);
  Rectangle(x1 + 2, y1 + 2, x2 - 2, y2 - 2);

  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
  SetTextJustify(LEFT_TEXT, TOP_TEXT);
  int y = y1 + kMargin;
  for (const std::string& line : lines) {
    // The labels in the program's label colour, the values after the equals sign in white.
    const std::size_t equals = line.find(" = ");
    const std::string label = equals == std::string::npos ? line : line.substr(0, equals + 3);
    SetColor(kLabelColour);
    OutTextXY(x1 + kMargin, y, label);
    if (equals != std::string::npos) {
      SetColor(kValueColour);
      OutTextXY(x1 + kMargin + static_cast<int>(label.size()) * kCharWidth, y,
                line.substr(equals + 3));
    }
    y += kLineHeight;
  }
}
