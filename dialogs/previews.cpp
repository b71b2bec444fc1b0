#include "dialogs/previews.h"

#include "kinematics/kinematics.h"
#include "model/numtext.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "platform/saved_settings.h"
#include "platform/translation.h"
#include "render/scene.h"
#include "ui/panels.h"

namespace {

// The previews show every solid at the same small scale, whatever the session's view.
constexpr int kPreviewScale = 2;

const char* const kOriginLabels[] = {"X(t) : ", "Y(t) : ", "Z(t) : "};
const char* const kAngleLabels[] = {"Precessione :", "Nutazione :", "Rotazione propria :"};

struct TextPlace {
  int x, y;
};

// Where the texts of the six laws stand in the main window.
struct LawsLayout {
  TextPlace translation, bodyOrigin, angles;  // the three headings
  TextPlace originLabels[3], originFormulas[3];
  TextPlace angleLabels[3], angleFormulas[3];
};

// The origin's laws on the left, the angles' on the right.
constexpr LawsLayout kTwoColumns = {{50, 30},
                                    {50, 50},
                                    {270, 30},
                                    {{20, 90}, {20, 110}, {20, 130}},
                                    {{70, 90}, {70, 110}, {70, 130}},
                                    {{270, 50}, {270, 90}, {270, 130}},
                                    {{270, 70}, {270, 110}, {270, 150}}};
// Characters of the 8x8 font that a formula of the two columns has before the next column,
// or the main window's edge (439 pixels wide).
constexpr int kOriginFormulaColumns = (kTwoColumns.angles.x - kTwoColumns.originFormulas[0].x) / 8;
constexpr int kAngleFormulaColumns = (439 - kTwoColumns.angleFormulas[0].x) / 8;
// The same one below the other, each formula with the window's whole width from x = 70:
// room for the longest a law can be (four coefficients in exponent form), where the columns
// would run one formula into the next.
constexpr LawsLayout kOneColumn = {{20, 14},
                                   {120, 14},
                                   {20, 80},
                                   {{20, 30}, {20, 44}, {20, 58}},
                                   {{70, 30}, {70, 44}, {70, 58}},
                                   {{20, 96}, {20, 124}, {20, 152}},
                                   {{70, 108}, {70, 136}, {70, 164}}};

void Write(const TextPlace& at, const std::string& text) {
  OutTextXY(at.x, at.y, text);
}

void DrawMotionLaws(const LawsLayout& layout, const std::string (&formulas)[6]) {
  SetColor(LIGHTGREEN);
  Write(layout.translation, "Traslazione");
  Write(layout.bodyOrigin, "Origine Solidale");
  for (int i = 0; i < 3; ++i) {
    Write(layout.originLabels[i], kOriginLabels[i]);
    Write(layout.originFormulas[i], formulas[i]);
  }
  SetColor(WHITE);
  Write(layout.angles, "Angoli di Eulero");
  for (int i = 0; i < 3; ++i) {
    Write(layout.angleLabels[i], kAngleLabels[i]);
    Write(layout.angleFormulas[i], formulas[3 + i]);
  }
}

void DrawMotionLaws(const Motion& motion) {
  SetTextJustify(LEFT_TEXT, BOTTOM_TEXT);
  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
  ClearViewPort();
  std::string formulas[6];
  bool fit = true;
  for (int i = 0; i < 6; ++i) {
    formulas[i] = LawFormulaText(motion.laws[i]);
    const int columns = i < 3 ? kOriginFormulaColumns : kAngleFormulaColumns;
    fit = fit && static_cast<int>(formulas[i].size()) <= columns;
  }
  DrawMotionLaws(fit ? kTwoColumns : kOneColumn, formulas);
}

}  // namespace

ArchiveResult SolidPreview(const std::string& title, const std::string& fileName,
                           int16_t& nextVertexId) {
  const SavedColour colour;
  SetColor(LIGHTGREEN);

  // The preview reads into its own objects: the session's solid and motion stay as they are.
  Solid read = nullptr;
  ArchiveResult result = ReadSolid(fileName, read, nextVertexId);
  if (!result.ok) return result;
  Motion pose;
  result = ReadMotion("centro.fct", pose);
  if (!result.ok) {
    FreeSolid(read);
    return result;
  }

  // The two clones are held at once; a body that leaves no room for them is reported in
  // the strip, where a failed read is, instead of ending the program for want of heap.
  if (const std::optional<std::string> noRoom = NoRoomForCopies(read, 2, Tr("l'anteprima"))) {
    ArchiveResult tooLarge;
    tooLarge.ok = false;
    tooLarge.message = fileName + ": " + *noRoom;
    FreeSolid(read);
    return tooLarge;
  }
  // A clone of a clone has the order of the read solid, so the edges are drawn in file order.
  Solid firstClone = CloneSolid(read);
  Solid shown = CloneSolid(firstClone);
  FreeSolid(firstClone);

  const Vec3 centroid = VertexCentroid(read);
  SubtractFromVertices(read, centroid);
  const Vec3 place = PlaceBody(pose, 0.03, read, shown);

  ClearViewPort();
  ViewSettings view;
  view.viewMode = 'A';
  view.scale = kPreviewScale;
  DrawSolid(view, place, shown);
  StatusLine(1, title, WHITE, 3);
  FreeSolid(shown);
  FreeSolid(read);
  return result;
}

ArchiveResult MotionPreview(const std::string& title, const std::string& fileName) {
  Motion motion;
  const ArchiveResult result = ReadMotion(fileName, motion);
  if (!result.ok) return result;

  {
    // The caller's font comes back; the strip below is written centred.
    const SavedTextSettings text;
    DrawMotionLaws(motion);
  }
  SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
  StatusLine(1, title, WHITE, 3);
  return result;
}

char ReportArchiveFailure(const ArchiveResult& result) {
  // Where it failed ("file, riga n") stands in the message strip; the box has the whole
  // message, the place first, on as many lines as it takes.
  const std::size_t colon = result.message.find(": ");
  if (colon != std::string::npos) {
    StatusLine(DEFAULT_FONT, result.message.substr(0, colon), LIGHTRED, 1);
  }
  return MessageBox(result.message);
}
