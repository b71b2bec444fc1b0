#include "dialogs/solid_entry.h"

#include <algorithm>
#include <string>

#include "dialogs/detail/dialog_text.h"
#include "dialogs/typed_numbers.h"
#include "model/numtext.h"
#include "platform/compiler.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "ui/help.h"

namespace {

constexpr int kGrey = 7;
constexpr int kWhite = 15;

std::string Padded(const std::string& text, std::size_t width) {
  std::string padded = text;
  if (padded.size() < width) padded.append(width - padded.size(), ' ');
  return padded;
}

// A coordinate rounded to a whole number by the screen's one formatter (never "-0"),
// right-aligned in width characters.
std::string RoundedCoordinate(double value, int width) {
  std::string text = WholeText(value);
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// "(x,y,z)" with each coordinate rounded to a whole number in width characters.
std::string RoundedPoint(const Vec3& p, int width) {
  KL_GCC_FALSE_RESTRICT_BEGIN
  return "(" + RoundedCoordinate(p.x, width) + "," + RoundedCoordinate(p.y, width) + "," +
         RoundedCoordinate(p.z, width) + ")";
  KL_GCC_FALSE_RESTRICT_END
}

bool SamePoint(const Vec3& a, const Vec3& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Put a short message over the prompt line (the line above the cursor), hold it for a
// second, and leave the cursor at the start of that line so that the prompt is rewritten there.
void FlashOverPrompt(const std::string& message) {
  GotoXY(1, WhereY() - 1);
  KL_GCC_FALSE_RESTRICT_BEGIN
  Write("\a" + Padded(message, 50));
  KL_GCC_FALSE_RESTRICT_END
  Delay(1000);
  GotoXY(1, WhereY());
}

VertexNode* AskExistingVertex(Solid solid, const std::string& prompt, const std::string& error) {
  for (;;) {
    Write(prompt);
    Vec3 p;
    ReadPointAt(p.x, p.y, p.z);
    bool notFound = true;
    VertexNode* found = FindVertexAt(solid, p, notFound);
    if (!notFound && found != nullptr) return found;
    FlashOverPrompt(error);
  }
}

}  // namespace

void ListOtherVertices(Solid solid, const Vec3& point) {
  WriteLn("Lista vertici possibili:");
  TextColor(kWhite);
  // Each coordinate takes three characters and each entry a slot of 18 columns, four to a
  // line; coordinates of more digits widen every entry alike, and the slots with them, so
  // that no entry runs into the next.
  int width = 3;
  for (VertexNode* v = solid; v != nullptr; v = v->next) {
    for (double c : {v->position.x, v->position.y, v->position.z}) {
      width = std::max(width, static_cast<int>(WholeText(c).size()));
    }
  }
  const int entry = 3 * width + 4;
  const int slotWidth = std::max(18, entry + 2);
  const int slots = std::max(1, std::min(4, kConsoleColumns / slotWidth));
  int slot = 0;
  for (VertexNode* v = solid; v != nullptr; v = v->next) {
    if (SamePoint(v->position, point)) continue;
    if (slot == slots) {
      WriteLn();
      slot = 0;
    }
    GotoXY(1 + slotWidth * slot, WhereY());
    Write(RoundedPoint(v->position, width));
    ++slot;
  }
  WriteLn();
  TextColor(kGrey);
}

void EnterLinks(VertexNode& vertex, Solid solid, int count) {
  for (int j = 1; j <= count; ++j) {
    VertexNode* end = AskExistingVertex(
        solid, Utf8ToCp437("Immettere coordinate dell'estremo n°") + std::to_string(j) + "--> ",
        "Estremo errato !");
    AddLink(vertex.links, end);
  }
}

void EnterEdges(Solid& solid) {
  ClrScr();
  int k = 1;
  WriteLn(std::string(20, ' ') + "Creazione degli spigoli");
  WriteLn();
  for (;;) {
    VertexNode* vertex = AskExistingVertex(
        solid, Utf8ToCp437("Immettere coordinate del vertice n°") + std::to_string(k) + "--> ",
        "Vertice errato !");
    GotoXY(1, WhereY() - 1);
    Write(Utf8ToCp437("Con quanti vertici è unito il vertice ") +
          RoundedPoint(vertex->position, 4) + " ? ");
    int16_t m = 0;
    ReadIntegerAt(m);
    const int others = VertexCount(solid) - 1;
    const int count = m > others ? others : m;
    ListOtherVertices(solid, vertex->position);
    EnterLinks(*vertex, solid, count);
    WriteLn();
    WriteLn("Fine lavoro ?(S/N)");
    const char answer = ReadOneKey();
    ++k;
    ClrScr();
    if (answer == 'S') return;
  }
}

void EnterSolid(Solid& solid, int16_t& nextVertexId) {
  ClrScr();
  solid = nullptr;
  Write(Utf8ToCp437("Di quanti vertici è formato il solido ? "));
  // A body needs at least one vertex: the edge part starts from an existing vertex. A count
  // below that is refused with a line that says so, under the question, until a valid one.
  static const std::string kTooFew = "Il solido deve avere almeno un vertice.";
  int16_t n = 0;
  const int column = WhereX();
  const int row = WhereY();
  bool refused = false;
  for (;;) {
    ReadIntegerAt(n);
    if (n >= 1) break;
    Write("\a");
    GotoXY(column, row);
    Write(std::string(50, ' '));
    GotoXY(1, row + 1);
    Write(kTooFew);
    GotoXY(column, row);
    refused = true;
  }
  if (refused) {
    // The first vertex is asked on the line of the message.
    GotoXY(1, row + 1);
    Write(std::string(kTooFew.size(), ' '));
    GotoXY(1, row + 1);
  }
  for (int i = 1; i <= n; ++i) {
    Write(Utf8ToCp437("Immettere vertice n°") + std::to_string(i) + " --->");
    const int c = WhereX();
    const int r = WhereY();
    Vec3 p;
    for (;;) {
      ReadPointAt(p.x, p.y, p.z);
      bool notFound = true;
      FindVertexAt(solid, p, notFound);
      if (notFound) break;
      Write("\a");
      GotoXY(c, r);
      Write(std::string(40, ' '));
      GotoXY(c, r);
    }
    AddVertex(solid, p, nextVertexId);
  }
  EnterEdges(solid);
}
