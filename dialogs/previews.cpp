#include "dialogs/previews.h"

#include "kinematics/kinematics.h"
#include "model/numtext.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "platform/saved_settings.h"
#include "render/scene.h"
#include "ui/panels.h"

namespace {

// The previews show every solid at the same small scale, whatever the session's view.
constexpr int kPreviewScale = 2;

// The six laws as formulas: the origin's on the left, the angles' on the right.
void DrawMotionLaws(const Motion& motion) {
  SetTextJustify(LEFT_TEXT, BOTTOM_TEXT);
  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
  ClearViewPort();

  SetColor(LIGHTGREEN);
  OutTextXY(50, 30, "Traslazione");
  OutTextXY(50, 50, "Origine Solidale");
  static const char* const kOriginLabels[] = {"X(t) : ", "Y(t) : ", "Z(t) : "};
  for (int i = 0; i < 3; ++i) {
    const int y = 90 + 20 * i;
    OutTextXY(20, y, kOriginLabels[i]);
    OutTextXY(70, y, LawFormulaText(motion.laws[i]));
  }

  SetColor(WHITE);
  OutTextXY(270, 30, "Angoli di Eulero");
  OutTextXY(270, 50, "Precessione :");
  OutTextXY(270, 70, LawFormulaText(motion.laws[kLawPrecession]));
  OutTextXY(270, 90, "Nutazione :");
  OutTextXY(270, 110, LawFormulaText(motion.laws[kLawNutation]));
  OutTextXY(270, 130, "Rotazione propria :");
  OutTextXY(270, 150, LawFormulaText(motion.laws[kLawRotation]));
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
  const std::size_t cloneBytes = SolidHeapBytes(read);
  if (!HeapCanHold(2 * cloneBytes)) {
    ArchiveResult tooLarge;
    tooLarge.ok = false;
    tooLarge.message = fileName + ": il solido non entra nella memoria libera per l'anteprima (" +
                       std::to_string(2 * cloneBytes) + " byte, liberi " +
                       std::to_string(MemAvail()) + ")";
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
  view.mode = 'A';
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
