// Build-time generator of the graphics resources: reads the console fonts (PSF1, gzip)
// and the Hershey stroke fonts (.jhf) of the system and writes our driver file
// egavga.bgi, the stroke-font files trip.chr, litt.chr, sans.chr and goth.chr, and a
// C++ source holding the same file images for the build with built-in resources.
//
// Usage: generate_resources <psf 8x8> <psf 8x16> <hershey dir> <output dir> <output .cpp>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/cp437.h"
#include "platform/detail/resource_format.h"
#include "platform/fonts.h"

namespace {

using gfx::StrokeFontData;
using gfx::StrokeGlyph;
using gfx::StrokePoint;

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "generate_resources: %s\n", message.c_str());
  std::exit(1);
}

// ---- console fonts ------------------------------------------------------------

struct PsfFont {
  int height = 0;
  std::vector<uint8_t> glyphs;             // glyph count x height bytes
  std::map<char32_t, int> glyphOfUnicode;  // from the font's Unicode table
};

std::vector<uint8_t> ReadGzip(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) Fail("cannot open " + path);
  std::vector<uint8_t> bytes;
  uint8_t buffer[8192];
  int n = 0;
  while ((n = gzread(file, buffer, sizeof buffer)) > 0)
    bytes.insert(bytes.end(), buffer, buffer + n);
  const bool failed = n < 0;
  gzclose(file);
  if (failed) Fail("cannot decompress " + path);
  return bytes;
}

PsfFont ReadPsf1(const std::string& path, int expectedHeight) {
  const std::vector<uint8_t> b = ReadGzip(path);
  if (b.size() < 4 || b[0] != 0x36 || b[1] != 0x04) Fail(path + " is not a PSF1 font");
  const int mode = b[2];
  PsfFont font;
  font.height = b[3];
  if (font.height != expectedHeight) Fail(path + " has glyphs of the wrong height");
  const size_t count = (mode & 0x01) ? 512 : 256;
  const size_t glyphBytes = count * font.height;
  if (b.size() < 4 + glyphBytes) Fail(path + " is truncated");
  font.glyphs.assign(b.begin() + 4, b.begin() + 4 + glyphBytes);
  if ((mode & 0x02) == 0) Fail(path + " has no Unicode table");
  // Each glyph lists its code points up to 0xFFFF; 0xFFFE starts sequences, which a
  // single code page 437 character never needs.
  size_t p = 4 + glyphBytes;
  for (size_t glyph = 0; glyph < count && p + 1 < b.size(); ++glyph) {
    bool inSequence = false;
    while (p + 1 < b.size()) {
      const unsigned u = b[p] | (b[p + 1] << 8);
      p += 2;
      if (u == 0xFFFF) break;
      if (u == 0xFFFE) inSequence = true;
      if (!inSequence && !font.glyphOfUnicode.count(u)) {
        font.glyphOfUnicode[u] = static_cast<int>(glyph);
      }
    }
  }
  return font;
}

// The rows of the block and shade characters, which are exact patterns at any height.
std::optional<std::vector<uint8_t>> BlockGlyph(int code, int height) {
  std::vector<uint8_t> rows(height, 0);
  for (int r = 0; r < height; ++r) {
    switch (code) {
      case 0xB0:
        rows[r] = (r % 2) ? 0x22 : 0x88;
        break;  // light shade
      case 0xB1:
        rows[r] = (r % 2) ? 0x55 : 0xAA;
        break;  // medium shade
      case 0xB2:
        rows[r] = (r % 2) ? 0xDD : 0x77;
        break;  // dark shade
      case 0xDB:
        rows[r] = 0xFF;
        break;  // full block
      case 0xDC:
        rows[r] = r >= height / 2 ? 0xFF : 0x00;
        break;
      case 0xDD:
        rows[r] = 0xF0;
        break;
      case 0xDE:
        rows[r] = 0x0F;
        break;
      case 0xDF:
        rows[r] = r < height / 2 ? 0xFF : 0x00;
        break;
      default:
        return std::nullopt;
    }
  }
  return rows;
}

// Code points that look like one the fonts lack.
const std::map<char32_t, char32_t> kLookAlike = {
    {0x25BA, 0x25B6}, {0x25C4, 0x25C0}, {0x20A7, 'P'},    {0x221F, 0x2514}, {0x2302, 0x25B3},
    {0x2195, 0x2191}, {0x2194, 0x2192}, {0x21A8, 0x2195}, {0x25AC, 0x2584}, {0x263C, 0x00A4},
    {0x2310, 0x00AC}, {0x221E, 0x00A4}, {0x2229, 'n'},    {0x2261, '='}};

std::optional<std::vector<uint8_t>> DirectGlyph(const PsfFont& font, char32_t u) {
  auto it = font.glyphOfUnicode.find(u);
  if (it == font.glyphOfUnicode.end() && u == 0x00A0) it = font.glyphOfUnicode.find(0x20);
  if (it == font.glyphOfUnicode.end()) return std::nullopt;
  const auto begin = font.glyphs.begin() + static_cast<long>(it->second) * font.height;
  return std::vector<uint8_t>(begin, begin + font.height);
}

// A glyph of another height: rows doubled, or pairs of rows merged.
std::vector<uint8_t> Resized(const std::vector<uint8_t>& rows, int height) {
  std::vector<uint8_t> out(height, 0);
  const int from = static_cast<int>(rows.size());
  for (int r = 0; r < height; ++r) {
    if (from < height) {
      out[r] = rows[r * from / height];
    } else {
      for (int k = r * from / height; k < (r + 1) * from / height; ++k) out[r] |= rows[k];
    }
  }
  return out;
}

// The rows of the glyph for each code page 437 code. A code the font lacks is taken
// from the other font, then from a look-alike code point; what is still missing stays
// blank and is reported.
std::vector<uint8_t> Cp437Glyphs(const PsfFont& font, const PsfFont& other,
                                 const std::string& name) {
  std::vector<uint8_t> out(256 * font.height, 0);
  for (int code = 1; code < 256; ++code) {
    const char32_t u = Cp437ToUnicode(static_cast<uint8_t>(code));
    std::optional<std::vector<uint8_t>> rows = BlockGlyph(code, font.height);
    // The 8x8 set holds box pieces and stray letters where its table promises the
    // Greek letters and signs 0xE0-0xEF; those are taken from the 8x16 set instead.
    if (!rows && font.height == 8 && code >= 0xE0 && code <= 0xEF) {
      if (auto o = DirectGlyph(other, u)) rows = Resized(*o, font.height);
    }
    if (!rows) rows = DirectGlyph(font, u);
    if (!rows) {
      if (auto o = DirectGlyph(other, u)) rows = Resized(*o, font.height);
    }
    if (!rows && kLookAlike.count(u)) {
      const char32_t alike = kLookAlike.at(u);
      rows = DirectGlyph(font, alike);
      if (!rows) {
        if (auto o = DirectGlyph(other, alike)) rows = Resized(*o, font.height);
      }
    }
    if (!rows) {
      std::fprintf(stderr, "generate_resources: %s lacks U+%04X (code %d)\n", name.c_str(),
                   static_cast<unsigned>(u), code);
      continue;
    }
    std::copy(rows->begin(), rows->end(), out.begin() + static_cast<long>(code) * font.height);
  }
  return out;
}

// ---- Hershey fonts ------------------------------------------------------------

// A glyph while it is composed: points in font units, y down from the baseline.
struct Glyph {
  int left = 0;
  int right = 0;
  std::vector<std::vector<std::pair<int, int>>> strokes;

  bool Empty() const { return strokes.empty(); }
  int MinX() const {
    int v = 1000;
    for (const auto& s : strokes)
      for (const auto& p : s) v = std::min(v, p.first);
    return v;
  }
  int MaxX() const {
    int v = -1000;
    for (const auto& s : strokes)
      for (const auto& p : s) v = std::max(v, p.first);
    return v;
  }
  int MinY() const {
    int v = 1000;
    for (const auto& s : strokes)
      for (const auto& p : s) v = std::min(v, p.second);
    return v;
  }
  int CentreX() const { return Empty() ? (left + right) / 2 : (MinX() + MaxX()) / 2; }
};

// The Hershey baseline: letters stand on y = 9 of the .jhf coordinates.
constexpr int kJhfBaseline = 9;
// Cap height and descent of the Hershey letters in font units.
constexpr int kCapHeight = 21;
constexpr int kDescent = 7;
// Top of the lower-case letters above the baseline.
constexpr int kXHeight = 14;

// Read a .jhf file: one record per glyph, a 5-character number, a 3-character count
// of coordinate pairs (the bounds pair included), then pairs of letters offset from
// 'R'; " R" lifts the pen. Long records continue on the following lines.
std::vector<Glyph> ReadJhf(const std::string& path) {
  std::ifstream in(path);
  if (!in) Fail("cannot open " + path);
  std::vector<std::string> records;
  std::string line;
  std::string current;
  size_t expected = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (current.empty()) {
      if (line.size() < 10) continue;
      current = line;
      expected = 8 + 2 * static_cast<size_t>(std::atoi(line.substr(5, 3).c_str()));
    } else {
      current += line;
    }
    if (current.size() >= expected) {
      records.push_back(current.substr(0, expected));
      current.clear();
    }
  }
  std::vector<Glyph> glyphs;
  for (const std::string& r : records) {
    Glyph g;
    g.left = r[8] - 'R';
    g.right = r[9] - 'R';
    std::vector<std::pair<int, int>> stroke;
    for (size_t i = 10; i + 1 < r.size(); i += 2) {
      if (r[i] == ' ' && r[i + 1] == 'R') {
        if (!stroke.empty()) g.strokes.push_back(stroke);
        stroke.clear();
        continue;
      }
      stroke.emplace_back(r[i] - 'R', r[i + 1] - 'R' - kJhfBaseline);
    }
    if (!stroke.empty()) g.strokes.push_back(stroke);
    glyphs.push_back(g);
  }
  if (glyphs.size() < 95) Fail(path + " holds fewer than the 95 printable ASCII glyphs");
  return glyphs;
}

Glyph Transformed(const Glyph& g, double scale, int dx, int dy) {
  Glyph out;
  out.left = g.left;
  out.right = g.right;
  for (const auto& s : g.strokes) {
    std::vector<std::pair<int, int>> t;
    for (const auto& [x, y] : s) {
      t.emplace_back(static_cast<int>(std::lround(x * scale)) + dx,
                     static_cast<int>(std::lround(y * scale)) + dy);
    }
    out.strokes.push_back(t);
  }
  return out;
}

// Add the strokes of `part` to `base`.
void Overlay(Glyph& base, const Glyph& part) {
  base.strokes.insert(base.strokes.end(), part.strokes.begin(), part.strokes.end());
}

// Two glyphs side by side as one (ligatures and pairs such as "Pt").
Glyph Joined(const Glyph& a, const Glyph& b) {
  Glyph out = a;
  const int shift = (a.right - a.left) - 2 - b.left + a.left;
  Overlay(out, Transformed(b, 1.0, shift, 0));
  out.right = a.right + (b.right - b.left) - 2;
  return out;
}

enum class Accent { Grave, Acute, Circumflex, Diaeresis, Ring, Tilde, Cedilla };

// The strokes of an accent over (or, for the cedilla, under) a glyph centred on cx.
// Heavy fonts get the stroke twice, one unit apart, to match their weight.
Glyph AccentStrokes(Accent accent, int cx, bool capital, bool heavy) {
  const int bottom = capital ? -kCapHeight - 2 : -kXHeight - 2;
  const int top = bottom - 5;
  const int mid = (top + bottom) / 2;
  Glyph a;
  auto add = [&](std::vector<std::pair<int, int>> s) { a.strokes.push_back(std::move(s)); };
  switch (accent) {
    case Accent::Grave:
      add({{cx - 2, top}, {cx + 2, bottom}});
      break;
    case Accent::Acute:
      add({{cx - 2, bottom}, {cx + 2, top}});
      break;
    case Accent::Circumflex:
      add({{cx - 4, bottom}, {cx, top}, {cx + 4, bottom}});
      break;
    case Accent::Diaeresis:
      for (int x : {cx - 4, cx + 3})
        add({{x, mid}, {x + 1, mid}, {x + 1, mid + 1}, {x, mid + 1}, {x, mid}});
      break;
    case Accent::Ring:
      add({{cx - 1, top},
           {cx + 1, top},
           {cx + 2, top + 1},
           {cx + 2, bottom - 1},
           {cx + 1, bottom},
           {cx - 1, bottom},
           {cx - 2, bottom - 1},
           {cx - 2, top + 1},
           {cx - 1, top}});
      break;
    case Accent::Tilde:
      add({{cx - 5, mid + 1},
           {cx - 3, mid - 1},
           {cx, mid + 1},
           {cx + 3, mid + 2},
           {cx + 5, mid - 1}});
      break;
    case Accent::Cedilla:
      add({{cx, 0}, {cx, 3}, {cx + 2, 4}, {cx + 2, 6}, {cx - 2, 7}});
      break;
  }
  if (heavy && accent != Accent::Diaeresis && accent != Accent::Ring) {
    Overlay(a, Transformed(a, 1.0, 1, 0));
  }
  return a;
}

// A glyph without the strokes that lie wholly above the x-height (the dot of i).
Glyph Dotless(const Glyph& g) {
  Glyph out = g;
  out.strokes.clear();
  for (const auto& s : g.strokes) {
    bool above = true;
    for (const auto& p : s) above = above && p.second < -kXHeight - 1;
    if (!above) out.strokes.push_back(s);
  }
  return out;
}

// The letter of a Hershey Greek set for each Greek code of code page 437. The simplex
// set follows the order of the Symbol fonts (Q theta, W omega, ...), the complex set
// the order of the Greek alphabet laid over A-X (H theta, R sigma, X omega, ...).
using GreekMap = std::map<int, char>;
const GreekMap kSymbolOrderGreek = {{0xE0, 'a'}, {0xE1, 'b'}, {0xE2, 'G'}, {0xE3, 'p'}, {0xE4, 'S'},
                                    {0xE5, 's'}, {0xE6, 'm'}, {0xE7, 't'}, {0xE8, 'F'}, {0xE9, 'Q'},
                                    {0xEA, 'W'}, {0xEB, 'd'}, {0xED, 'f'}, {0xEE, 'e'}};
const GreekMap kAlphabetOrderGreek = {
    {0xE0, 'a'}, {0xE1, 'b'}, {0xE2, 'C'}, {0xE3, 'p'}, {0xE4, 'R'}, {0xE5, 'r'}, {0xE6, 'l'},
    {0xE7, 's'}, {0xE8, 'U'}, {0xE9, 'H'}, {0xEA, 'X'}, {0xEB, 'd'}, {0xED, 'u'}, {0xEE, 'e'}};

struct FontPlan {
  int number;
  const char* hershey;       // the Latin set
  const char* greek;         // the Greek set
  const GreekMap* greekMap;  // where its letters are
  double scaleX, scaleY;     // pixels per font unit at text size 4
  bool heavy;                // accents drawn with a double stroke
};

// Pixels per font unit of each font at text size 4 (the text sizes scale further; a
// Hershey letter body, capital plus descender, is 28 units tall).
//  - Vertically the large fonts draw one unit per pixel, so that a triplex line at
//    size 3 is 23 pixels tall: the main menu's selection bar, whose pitch is half its
//    spacing of 15 plus the text height, then steps exactly the 30 pixels between the
//    menu rows.
//  - Horizontally they are condensed to 0.78 (gothic 0.85), so that the longest menu
//    row, "- Selezione parametri fondamentali" in triplex size 3, ends inside the
//    439-pixel main window, and a gothic capital at size 6 stays within the 45 pixels
//    between the falling letters of the intro.
//  - The small font makes 8-pixel text height at size 4, so that a label (text height
//    plus 2) is a 10-pixel line, and about 6 pixels a character, so that the
//    free-memory label "Mem:  12288Kb" centred at x = 595 stays inside the frame.
constexpr double kLargeScaleY = 1.0;
constexpr double kLargeScaleX = 0.78;
constexpr double kGothicScaleX = 0.85;
constexpr double kSmallScaleY = 0.285;
constexpr double kSmallScaleX = 0.30;

const FontPlan kPlans[] = {
    {1, "rowmant.jhf", "greekc.jhf", &kAlphabetOrderGreek, kLargeScaleX, kLargeScaleY, true},
    {2, "futural.jhf", "greek.jhf", &kSymbolOrderGreek, kSmallScaleX, kSmallScaleY, false},
    {3, "futuram.jhf", "greek.jhf", &kSymbolOrderGreek, kLargeScaleX, kLargeScaleY, false},
    {4, "gothiceng.jhf", "greekc.jhf", &kAlphabetOrderGreek, kGothicScaleX, kLargeScaleY, true},
};

// The glyphs of one font as they are made: a cell for each code of code page 437, filled
// group by group from the Latin set of its Hershey font.
struct GlyphCells {
  const std::vector<Glyph>& latin;
  std::vector<std::optional<Glyph>> cells = std::vector<std::optional<Glyph>>(256);

  // The Latin set's glyph of a printable ASCII character.
  const Glyph& ascii(char c) const { return latin[static_cast<unsigned char>(c) - 32]; }
  // A glyph drawn from strokes, between left and right.
  void symbol(int code, int left, int right, std::vector<std::vector<std::pair<int, int>>> s) {
    Glyph g;
    g.left = left;
    g.right = right;
    g.strokes = std::move(s);
    cells[code] = g;
  }
};

// The accented letters: the base letter (a dotless i under an accent) with the accent's
// strokes over or under it, doubled in the heavy fonts.
void AddAccentedLetters(GlyphCells& glyphs, bool heavy) {
  auto& cells = glyphs.cells;
  auto accented = [&](int code, char base, Accent accent) {
    const bool capital = base >= 'A' && base <= 'Z';
    Glyph g = (base == 'i') ? Dotless(glyphs.ascii('i')) : glyphs.ascii(base);
    Overlay(g, AccentStrokes(accent, g.CentreX(), capital, heavy));
    cells[code] = g;
  };
  const struct {
    int code;
    char base;
    Accent accent;
  } accents[] = {
      {0x80, 'C', Accent::Cedilla},    {0x81, 'u', Accent::Diaeresis},
      {0x82, 'e', Accent::Acute},      {0x83, 'a', Accent::Circumflex},
      {0x84, 'a', Accent::Diaeresis},  {0x85, 'a', Accent::Grave},
      {0x86, 'a', Accent::Ring},       {0x87, 'c', Accent::Cedilla},
      {0x88, 'e', Accent::Circumflex}, {0x89, 'e', Accent::Diaeresis},
      {0x8A, 'e', Accent::Grave},      {0x8B, 'i', Accent::Diaeresis},
      {0x8C, 'i', Accent::Circumflex}, {0x8D, 'i', Accent::Grave},
      {0x8E, 'A', Accent::Diaeresis},  {0x8F, 'A', Accent::Ring},
      {0x90, 'E', Accent::Acute},      {0x93, 'o', Accent::Circumflex},
      {0x94, 'o', Accent::Diaeresis},  {0x95, 'o', Accent::Grave},
      {0x96, 'u', Accent::Circumflex}, {0x97, 'u', Accent::Grave},
      {0x98, 'y', Accent::Diaeresis},  {0x99, 'O', Accent::Diaeresis},
      {0x9A, 'U', Accent::Diaeresis},  {0xA0, 'a', Accent::Acute},
      {0xA1, 'i', Accent::Acute},      {0xA2, 'o', Accent::Acute},
      {0xA3, 'u', Accent::Acute},      {0xA4, 'n', Accent::Tilde},
      {0xA5, 'N', Accent::Tilde},
  };
  for (const auto& a : accents) accented(a.code, a.base, a.accent);
}

// The ligatures, the currency signs and the function sign.
void AddLigaturesAndCurrency(GlyphCells& glyphs) {
  auto& cells = glyphs.cells;
  auto ascii = [&](char c) -> const Glyph& { return glyphs.ascii(c); };
  cells[0x91] = Joined(ascii('a'), ascii('e'));
  cells[0x92] = Joined(ascii('A'), ascii('E'));
  cells[0x9E] = Joined(ascii('P'), ascii('t'));
  {
    // Cent: c crossed by a vertical stroke.
    Glyph g = ascii('c');
    const int cx = g.CentreX();
    g.strokes.push_back({{cx, -kXHeight - 3}, {cx, 3}});
    cells[0x9B] = g;
    // Pound: L with a cross bar; yen: Y with two bars.
    Glyph l = ascii('L');
    l.strokes.push_back({{l.MinX() - 2, -10}, {l.MinX() + 6, -10}});
    cells[0x9C] = l;
    Glyph y = ascii('Y');
    const int ycx = y.CentreX();
    y.strokes.push_back({{ycx - 5, -8}, {ycx + 5, -8}});
    y.strokes.push_back({{ycx - 5, -4}, {ycx + 5, -4}});
    cells[0x9D] = y;
  }
  {
    // Function sign: an f whose stem runs on below the baseline into a hook.
    Glyph f = ascii('f');
    int stemX = f.CentreX();
    int lowest = -1000;
    for (const auto& s : f.strokes)
      for (const auto& p : s)
        if (p.second > lowest) lowest = p.second, stemX = p.first;
    f.strokes.push_back({{stemX, lowest},
                         {stemX - 1, kDescent - 2},
                         {stemX - 3, kDescent},
                         {stemX - 5, kDescent - 1}});
    cells[0x9F] = f;
  }
}

// The raised letters and digits (ordinals, superscripts), the turned question and
// exclamation marks, and the fractions.
void AddRaisedAndTurned(GlyphCells& glyphs) {
  auto& cells = glyphs.cells;
  auto ascii = [&](char c) -> const Glyph& { return glyphs.ascii(c); };
  // Raised small letters and digits: ordinals, superscripts.
  auto raised = [&](char c, double scale, int lift) {
    Glyph g = Transformed(ascii(c), scale, 0, -lift);
    g.left = static_cast<int>(std::lround(g.left * scale));
    g.right = static_cast<int>(std::lround(g.right * scale));
    return g;
  };
  {
    Glyph a = raised('a', 0.6, kXHeight);
    a.strokes.push_back({{a.MinX(), -kXHeight + 2}, {a.MaxX(), -kXHeight + 2}});
    cells[0xA6] = a;
    Glyph o = raised('o', 0.6, kXHeight);
    o.strokes.push_back({{o.MinX(), -kXHeight + 2}, {o.MaxX(), -kXHeight + 2}});
    cells[0xA7] = o;
    cells[0xFD] = raised('2', 0.55, kXHeight - 2);
    cells[0xFC] = raised('n', 0.6, kXHeight);
  }
  // Inverted question and exclamation marks: the glyph turned half round.
  auto turned = [&](char c) {
    const Glyph& g = ascii(c);
    Glyph out = g;
    const int cx = g.CentreX();
    for (auto& s : out.strokes)
      for (auto& p : s) p = {2 * cx - p.first, -kCapHeight + kDescent - p.second};
    return out;
  };
  cells[0xA8] = turned('?');
  cells[0xAD] = turned('!');
  {
    // Fractions: a small numerator, a slash and a small denominator.
    for (auto [code, num, den] : {std::tuple{0xAB, '1', '2'}, std::tuple{0xAC, '1', '4'}}) {
      Glyph g = Transformed(ascii(num), 0.5, 0, -11);
      Overlay(g, Transformed(ascii('/'), 0.8, 4, -2));
      Overlay(g, Transformed(ascii(den), 0.5, 10, 0));
      g.left = -8;
      g.right = 16;
      cells[code] = g;
    }
  }
}

// The mathematical signs: not, guillemets, infinity, intersection, identity, plus-minus,
// comparisons, the halves of the integral, division, approximation, degree, the dots, the
// root and the square.
void AddMathematicalSigns(GlyphCells& glyphs) {
  auto symbol = [&](int code, int left, int right,
                    std::vector<std::vector<std::pair<int, int>>> s) {
    glyphs.symbol(code, left, right, std::move(s));
  };
  const int m = -kXHeight / 2;  // the height of the operators' middle
  symbol(0xA9, -8, 8, {{{4, m - 1}, {-4, m - 1}, {-4, m + 3}}});  // reversed not
  symbol(0xAA, -8, 8, {{{-4, m - 1}, {4, m - 1}, {4, m + 3}}});   // not
  symbol(0xAE, -8, 8, {{{-1, m - 4}, {-5, m}, {-1, m + 4}}, {{4, m - 4}, {0, m}, {4, m + 4}}});
  symbol(0xAF, -8, 8, {{{-4, m - 4}, {0, m}, {-4, m + 4}}, {{1, m - 4}, {5, m}, {1, m + 4}}});
  symbol(0xEC, -11, 11,
         {{{0, m},
           {-3, m - 3},
           {-6, m - 3},
           {-8, m},
           {-6, m + 3},
           {-3, m + 3},
           {3, m - 3},
           {6, m - 3},
           {8, m},
           {6, m + 3},
           {3, m + 3},
           {0, m}}});
  symbol(0xEF, -8, 8,
         {{{-5, 0}, {-5, m - 2}, {-3, m - 6}, {0, m - 7}, {3, m - 6}, {5, m - 2}, {5, 0}}});
  symbol(0xF0, -8, 8, {{{-5, m - 4}, {5, m - 4}}, {{-5, m}, {5, m}}, {{-5, m + 4}, {5, m + 4}}});
  symbol(0xF1, -8, 8,
         {{{0, m - 6}, {0, m + 2}}, {{-5, m - 2}, {5, m - 2}}, {{-5, m + 5}, {5, m + 5}}});
  symbol(0xF2, -8, 8, {{{-4, m - 6}, {4, m - 2}, {-4, m + 2}}, {{-4, m + 5}, {4, m + 5}}});
  symbol(0xF3, -8, 8, {{{4, m - 6}, {-4, m - 2}, {4, m + 2}}, {{-4, m + 5}, {4, m + 5}}});
  symbol(0xF4, -6, 6, {{{0, kDescent}, {0, -kCapHeight + 2}, {1, -kCapHeight}, {3, -kCapHeight}}});
  symbol(0xF5, -6, 6, {{{0, -kCapHeight}, {0, kDescent - 2}, {-1, kDescent}, {-3, kDescent}}});
  symbol(0xF6, -8, 8, {{{-5, m}, {5, m}}, {{0, m - 5}, {1, m - 5}}, {{0, m + 5}, {1, m + 5}}});
  symbol(0xF7, -8, 8,
         {{{-5, m - 1}, {-3, m - 3}, {0, m - 1}, {3, m}, {5, m - 2}},
          {{-5, m + 3}, {-3, m + 1}, {0, m + 3}, {3, m + 4}, {5, m + 2}}});
  symbol(0xF8, -6, 6,
         {{{-1, -kCapHeight},
           {1, -kCapHeight},
           {3, -kCapHeight + 2},
           {3, -kCapHeight + 4},
           {1, -kCapHeight + 6},
           {-1, -kCapHeight + 6},
           {-3, -kCapHeight + 4},
           {-3, -kCapHeight + 2},
           {-1, -kCapHeight}}});
  symbol(0xF9, -4, 4, {{{0, m}, {1, m}, {1, m + 1}, {0, m + 1}, {0, m}}});
  symbol(0xFA, -3, 3, {{{0, m}, {1, m}}});
  symbol(0xFB, -8, 10, {{{-5, m}, {-3, m - 1}, {0, 0}, {6, -kCapHeight}, {9, -kCapHeight}}});
  {
    std::vector<std::vector<std::pair<int, int>>> square;
    for (int y = m - 5; y <= m + 5; ++y) square.push_back({{-5, y}, {5, y}});
    symbol(0xFE, -8, 8, square);
  }
}

// The box-drawing pieces, the shades and the blocks.
void AddBoxPieces(GlyphCells& glyphs) {
  auto symbol = [&](int code, int left, int right,
                    std::vector<std::vector<std::pair<int, int>>> s) {
    glyphs.symbol(code, left, right, std::move(s));
  };
  // Box pieces: arms from the middle of a full cell to its edges, one stroke for a
  // single line, two for a double one, so that pieces written side by side join.
  {
    struct Box {
      int code;
      int up, down, left, right;  // 0 none, 1 single, 2 double
    };
    const Box boxes[] = {
        {0xB3, 1, 1, 0, 0}, {0xB4, 1, 1, 1, 0}, {0xB5, 1, 1, 2, 0}, {0xB6, 2, 2, 1, 0},
        {0xB7, 0, 2, 1, 0}, {0xB8, 0, 1, 2, 0}, {0xB9, 2, 2, 2, 0}, {0xBA, 2, 2, 0, 0},
        {0xBB, 0, 2, 2, 0}, {0xBC, 2, 0, 2, 0}, {0xBD, 2, 0, 1, 0}, {0xBE, 1, 0, 2, 0},
        {0xBF, 0, 1, 1, 0}, {0xC0, 1, 0, 0, 1}, {0xC1, 1, 0, 1, 1}, {0xC2, 0, 1, 1, 1},
        {0xC3, 1, 1, 0, 1}, {0xC4, 0, 0, 1, 1}, {0xC5, 1, 1, 1, 1}, {0xC6, 1, 1, 0, 2},
        {0xC7, 2, 2, 0, 1}, {0xC8, 2, 0, 0, 2}, {0xC9, 0, 2, 0, 2}, {0xCA, 2, 0, 2, 2},
        {0xCB, 0, 2, 2, 2}, {0xCC, 2, 2, 0, 2}, {0xCD, 0, 0, 2, 2}, {0xCE, 2, 2, 2, 2},
        {0xCF, 1, 0, 2, 2}, {0xD0, 2, 0, 1, 1}, {0xD1, 0, 1, 2, 2}, {0xD2, 0, 2, 1, 1},
        {0xD3, 2, 0, 0, 1}, {0xD4, 1, 0, 0, 2}, {0xD5, 0, 1, 0, 2}, {0xD6, 0, 2, 0, 1},
        {0xD7, 2, 2, 1, 1}, {0xD8, 1, 1, 2, 2}, {0xD9, 1, 0, 1, 0}, {0xDA, 0, 1, 0, 1},
    };
    constexpr int kHalf = 8;               // half the cell width
    constexpr int kTop = -kCapHeight - 4;  // the cell's top and bottom
    constexpr int kBottom = kDescent;
    constexpr int kMiddle = (kTop + kBottom) / 2;
    constexpr int kGap = 2;  // half the distance of a double line
    for (const Box& b : boxes) {
      std::vector<std::vector<std::pair<int, int>>> strokes;
      auto vertical = [&](int weight, int toY) {
        for (int dx : weight == 2 ? std::vector<int>{-kGap, kGap} : std::vector<int>{0}) {
          strokes.push_back({{dx, kMiddle}, {dx, toY}});
        }
      };
      auto horizontal = [&](int weight, int toX) {
        for (int dy : weight == 2 ? std::vector<int>{-kGap, kGap} : std::vector<int>{0}) {
          strokes.push_back({{0, kMiddle + dy}, {toX, kMiddle + dy}});
        }
      };
      if (b.up) vertical(b.up, kTop);
      if (b.down) vertical(b.down, kBottom);
      if (b.left) horizontal(b.left, -kHalf);
      if (b.right) horizontal(b.right, kHalf);
      symbol(b.code, -kHalf, kHalf, strokes);
    }
    // Shades as grids of dots, blocks as close horizontal strokes.
    for (auto [code, step] : {std::pair{0xB0, 4}, std::pair{0xB1, 3}, std::pair{0xB2, 2}}) {
      std::vector<std::vector<std::pair<int, int>>> dots;
      for (int y = kTop; y <= kBottom; y += step)
        for (int x = -kHalf + ((y / step) % 2) * (step / 2); x <= kHalf; x += step)
          dots.push_back({{x, y}, {x, y}});
      symbol(code, -kHalf, kHalf, dots);
    }
    auto block = [&](int code, int x1, int x2, int y1, int y2) {
      std::vector<std::vector<std::pair<int, int>>> rows;
      for (int y = y1; y <= y2; ++y) rows.push_back({{x1, y}, {x2, y}});
      symbol(code, -kHalf, kHalf, rows);
    };
    block(0xDB, -kHalf, kHalf, kTop, kBottom);
    block(0xDC, -kHalf, kHalf, kMiddle, kBottom);
    block(0xDD, -kHalf, 0, kTop, kBottom);
    block(0xDE, 0, kHalf, kTop, kBottom);
    block(0xDF, -kHalf, kHalf, kTop, kMiddle);
  }
}

// The cells as the font's data: each glyph's strokes, the pen lifted between them.
StrokeFontData ToStrokeFont(const FontPlan& plan, const GlyphCells& glyphs) {
  const auto& cells = glyphs.cells;
  const std::vector<Glyph>& latin = glyphs.latin;
  auto ascii = [&](char c) -> const Glyph& { return glyphs.ascii(c); };
  StrokeFontData font;
  font.number = plan.number;
  font.capHeight = kCapHeight;
  font.descent = kDescent;
  font.scaleX = plan.scaleX;
  font.scaleY = plan.scaleY;
  font.glyphs.resize(256);
  const Glyph& question = ascii('?');
  const Glyph& blank = latin[0];
  for (int code = 0; code < 256; ++code) {
    // Control codes show as blanks; any other code without a stroke drawing would
    // show as a question mark, so that a missing glyph is seen.
    const Glyph& g = cells[code] ? *cells[code] : (code < 32 || code == 127 ? blank : question);
    StrokeGlyph& out = font.glyphs[code];
    out.left = static_cast<int8_t>(g.left);
    out.right = static_cast<int8_t>(g.right);
    for (const auto& s : g.strokes) {
      if (!out.points.empty()) out.points.push_back({gfx::kPenUp, gfx::kPenUp});
      for (const auto& [x, y] : s) {
        out.points.push_back({static_cast<int8_t>(x), static_cast<int8_t>(y)});
      }
    }
  }
  return font;
}

StrokeFontData BuildStrokeFont(const FontPlan& plan, const std::string& dir) {
  const std::vector<Glyph> latin = ReadJhf(dir + "/" + plan.hershey);
  const std::vector<Glyph> greek = ReadJhf(dir + "/" + plan.greek);
  GlyphCells glyphs{latin};
  for (int c = 32; c < 127; ++c) glyphs.cells[c] = latin[c - 32];
  AddAccentedLetters(glyphs, plan.heavy);
  AddLigaturesAndCurrency(glyphs);
  AddRaisedAndTurned(glyphs);
  AddMathematicalSigns(glyphs);
  AddBoxPieces(glyphs);
  glyphs.cells[0xFF] = latin[0];  // no-break space
  for (const auto& [code, letter] : *plan.greekMap) {
    glyphs.cells[code] = greek[static_cast<unsigned char>(letter) - 32];
  }
  return ToStrokeFont(plan, glyphs);
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) Fail("cannot write " + path);
}

void WriteArray(std::ostream& out, const std::string& name, const std::vector<uint8_t>& bytes) {
  out << "alignas(4) const uint8_t " << name << "[" << bytes.size() << "] = {";
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i % 20 == 0) out << "\n   ";
    out << ' ' << static_cast<unsigned>(bytes[i]) << ',';
  }
  out << "\n};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) Fail("usage: generate_resources <psf8> <psf16> <hershey dir> <out dir> <out cpp>");
  const std::string outDir = argv[4];

  gfx::DriverData driver;
  driver.palette = gfx::kEgaPalette;
  const PsfFont psf8 = ReadPsf1(argv[1], 8);
  const PsfFont psf16 = ReadPsf1(argv[2], 16);
  const std::vector<uint8_t> small = Cp437Glyphs(psf8, psf16, "8x8 font");
  const std::vector<uint8_t> large = Cp437Glyphs(psf16, psf8, "8x16 font");
  std::copy(small.begin(), small.end(), driver.font8x8.begin());
  std::copy(large.begin(), large.end(), driver.font8x16.begin());
  const std::vector<uint8_t> driverImage = gfx::SerializeDriver(driver);
  WriteFile(outDir + "/" + kDriverFileName, driverImage);

  std::ostringstream cpp;
  cpp << "// Generated by generate_resources at build time: the driver and stroke-font file\n"
         "// images built into the program.\n"
         "#include <cstdint>\n\n#include \"platform/fonts.h\"\n\nnamespace {\n\n";
  WriteArray(cpp, "kDriverImage", driverImage);
  for (const FontPlan& plan : kPlans) {
    const std::vector<uint8_t> image = gfx::SerializeFont(BuildStrokeFont(plan, argv[3]));
    // Check what we wrote reads back.
    if (!gfx::ParseFont(image.data(), image.size()))
      Fail(std::string("bad image for ") + FontFileName(plan.number));
    WriteFile(outDir + "/" + FontFileName(plan.number), image);
    WriteArray(cpp, "kFontImage" + std::to_string(plan.number), image);
  }
  cpp << "}  // namespace\n\n"
         "const uint8_t* BuiltInDriverImage() { return kDriverImage; }\n\n"
         "const uint8_t* BuiltInFontImage(int font) {\n"
         "  switch (font) {\n"
         "    case 1: return kFontImage1;\n"
         "    case 2: return kFontImage2;\n"
         "    case 3: return kFontImage3;\n"
         "    case 4: return kFontImage4;\n"
         "    default: return nullptr;\n"
         "  }\n"
         "}\n";
  // Write the source only when it changed, so an unchanged generator run does not
  // rebuild the platform library.
  const std::string cppPath = argv[5];
  std::ifstream old(cppPath, std::ios::binary);
  std::string previous((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
  if (previous != cpp.str()) {
    std::ofstream out(cppPath, std::ios::binary);
    out << cpp.str();
    if (!out) Fail("cannot write " + cppPath);
  }
  return 0;
}
