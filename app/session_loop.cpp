#include "app/session_loop.h"

#include <cstdint>
#include <string>

#include "app/menu.h"
#include "app/save_dialog.h"
#include "app/screens.h"
#include "app/tour.h"
#include "dialogs/options.h"
#include "dialogs/previews.h"
#include "kinematics/kinematics.h"
#include "model/archive.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/translation.h"
#include "render/animation.h"
#include "render/axodes.h"
#include "render/body_coordinates.h"
#include "render/polhodes.h"
#include "ui/help.h"
#include "ui/panels.h"

namespace {

// The key is thrown away after the wait, so that it does not answer the next screen as well.
void WaitForKeyAndFlush() {
  while (!KeyPressed()) {
  }
  FlushKeyboard();
}

// A solid and a motion read into fresh objects, so that a failed read leaves the session's
// own untouched.
struct Loaded {
  // Nothing frees this pointer on destruction: the solid must be passed to FreeSolid or handed
  // over to the session.
  Solid solid = nullptr;
  int16_t nextVertexId = 0;
  Motion motion;
};

void FullScreen() {
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
}

// The polhodes: the fixed one, then the moving one on its own screen or laid over it.
void Polhodes(const ViewSettings& view, const Motion& motion) {
  const FixedPolhodeShown fixed = DrawFixedPolhode(view, motion);
  if (view.polhodeMode == PolhodeMode::kOverlaid) {
    DrawOverlaidMovingPolhode(view, motion, fixed);
  } else {
    DrawMovingPolhode(view, motion);
  }
}

void Report(const ArchiveResult& result) {
  ReportArchiveFailure(result);
}

// The animation; a body whose working copy does not fit in the heap is reported instead, and
// the cycle goes on with the drawings that need no copy of it.
void Animate(const ViewSettings& view, const Session& s) {
  const std::optional<std::string> noRoom = AnimateMotion(view, s.motion, s.solid, true);
  if (!noRoom) return;
  ArchiveResult refused;
  refused.ok = false;
  refused.message = Tr("Animazione") + ": " + *noRoom;
  Report(refused);
  ClearDevice();
}

// The four lines written after the animation of a pure translation, blank-padded.
const char* const* TranslationMessageLines() {
  static const std::string kLines[4] = {
      Utf8ToCp437("Il moto è una traslazione, l'asse di istantanea rotazione non è"),
      Utf8ToCp437("definito. Non ha senso visualizzare tutte le varie entità che"),
      "sono ad esso correlate, come le superfici rigate e le polari :",
      "sarebbero mostrati soltanto i sistemi di riferimento.",
  };
  static const std::size_t kWidths[4] = {63, 64, 63, 64};
  static std::string padded[4];
  static const char* pointers[4];
  for (int i = 0; i < 4; ++i) {
    padded[i] = kLines[i];
    // The text is in CP437 by now, one byte per character, so size() counts columns. The last line
    // has 53 characters and gets 11 blanks to reach 64.
    if (padded[i].size() < kWidths[i]) padded[i].append(kWidths[i] - padded[i].size(), ' ');
    // The strings are static, so the pointers stay valid after the return; a later call rebuilds
    // the same text.
    pointers[i] = padded[i].c_str();
  }
  return pointers;
}

}  // namespace

CycleOutcome TourCycle(Session& s) {
  const TourCaseInfo* tourCase = FindTourCase(s.tourCase);
  if (tourCase == nullptr) return CycleOutcome::ReadFailed;  // the menu only returns a case
  SaveDialog(s, true);
  StatusLine(1, "Prema Invio per continuare", 10, 3);
  const std::string solidName = tourCase->solidFile;
  const std::string motionName = tourCase->motionFile;

  if (FileFound("centro.fct")) {
    const ArchiveResult shown = SolidPreview("Solido utilizzato", solidName, s.nextVertexId);
    if (!shown.ok) {
      Report(shown);
      return CycleOutcome::ReadFailed;
    }
    WaitForKeyAndFlush();
  }
  ClearViewPort();
  const ArchiveResult shown = MotionPreview("Moto prescelto", motionName);
  if (!shown.ok) {
    Report(shown);
    return CycleOutcome::ReadFailed;
  }
  WaitForKeyAndFlush();

  Loaded loaded;
  loaded.nextVertexId = s.nextVertexId;
  loaded.motion = s.motion;
  ArchiveResult read = ReadSolid(solidName, loaded.solid, loaded.nextVertexId);
  if (read.ok) read = ReadMotion(motionName, loaded.motion);
  if (!read.ok) {
    FreeSolid(loaded.solid);
    Report(read);
    return CycleOutcome::ReadFailed;
  }
  // The tour replaces what the session held (the save dialog above offered to keep it).
  FreeSolid(s.solid);
  s.solid = loaded.solid;
  s.nextVertexId = loaded.nextVertexId;
  s.motion = loaded.motion;
  s.solidChoice = DataChoice::kTour;
  s.motionChoice = DataChoice::kTour;
  s.view.translationOnly = false;
  s.solidName = solidName;
  s.motionName = motionName;

  FullScreen();
  SetBkColor(0);
  ClearDevice();
  SetTextStyle(SMALL_FONT, HORIZ_DIR, 4);
  SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);

  s.view.bodyOrigin = VertexCentroid(s.solid);
  s.view.polhodeTimeOrigin = 3.0;
  s.view.polhodeMode = PolhodeMode::kOverlaid;
  s.view.heightColours = false;
  ApplyTourPresets(s.tourCase, s);
  ShiftToBodyCoordinates(s.solid, s.view.bodyOrigin, s.fileCoordinates);
  s.verticesAbsolute = false;
  s.rateMotion = DeriveMotion(s.motion);
  if (!IsPlaneMotion(s.motion, s.rateMotion)) s.view.polhodeMode = PolhodeMode::kSeparate;
  s.view.scale = 3;

  ClearDevice();
  FlushKeyboard();
  // The tour shows the motion in plan first, then everything in the axonometric view.
  ViewSettings view = s.view;
  view.viewMode = 'L';
  Animate(view, s);
  ClearDevice();
  view.viewMode = 'A';
  Animate(view, s);
  DrawFixedAxode(view, s.motion);
  ClearDevice();
  DrawMovingAxode(view, s.motion);
  Polhodes(view, s.motion);
  return CycleOutcome::Shown;
}

CycleOutcome NormalCycle(Session& s) {
  // Files are read again in every cycle, so a change of a file between cycles is seen.
  Loaded loaded;
  loaded.motion = s.motion;
  ArchiveResult read;
  if (s.solidChoice != DataChoice::kTyped)
    read = ReadSolid(s.solidName, loaded.solid, loaded.nextVertexId);
  if (read.ok && s.motionChoice != DataChoice::kTyped)
    read = ReadMotion(s.motionName, loaded.motion);
  if (!read.ok) {
    FreeSolid(loaded.solid);
    Report(read);
    return CycleOutcome::ReadFailed;
  }
  if (s.solidChoice != DataChoice::kTyped) {
    FreeSolid(s.solid);
    s.solid = loaded.solid;
    s.nextVertexId = loaded.nextVertexId;
  }
  if (s.motionChoice != DataChoice::kTyped) s.motion = loaded.motion;

  s.view.bodyOrigin = VertexCentroid(s.solid);
  ReferenceSystemDialog(s.view.bodyOrigin, s.view.fixedHeightChosen, s.view.sectionHeight);
  OptionsDialog(s.view.fixedHeightChosen, s.motion, s.view.polhodeMode, s.view.heightColours,
                s.view.polhodeTimeOrigin, s.view.heightStep);
  s.view.translationOnly = IsTranslation(s.motion);
  ShiftToBodyCoordinates(s.solid, s.view.bodyOrigin, s.fileCoordinates);
  s.verticesAbsolute = false;

  FullScreen();
  SetTextStyle(SMALL_FONT, HORIZ_DIR, 4);
  SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
  ClearDevice();

  const ViewSettings view = s.view;
  const ViewMode mode = view.viewMode;
  if (mode == 'A' || mode == 'P') ShowBodyCoordinates(view, s.solid);
  ClearDevice();
  Animate(view, s);
  if (s.view.translationOnly) {
    const char* const* lines = TranslationMessageLines();
    for (int i = 0; i < 4; ++i) OutTextXY(220, 100 + 20 * i, lines[i]);
    return CycleOutcome::Shown;
  }
  DrawFixedAxode(view, s.motion);
  ClearDevice();
  DrawMovingAxode(view, s.motion);
  ViewSettings polhodeView = view;
  if (mode == 'P') {
    polhodeView.scale = kPerspectivePlanScale;
    ClearDevice();
  }
  Polhodes(polhodeView, s.motion);
  return CycleOutcome::Shown;
}

void EndOfCycle(Session& s) {
  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
  SetTextJustify(LEFT_TEXT, BOTTOM_TEXT);
  OutTextXY(50, 300, Tr("Fine lavoro ?(S/N)"));
  // The answer as its Italian letter: S ends the run, any other key goes on.
  s.endAnswer = TrKeys("Fine lavoro ?(S/N)", "SN").Italian(ReadOneKey());
  ClearDevice();
  SessionFrame();
  SaveDialog(s, false);
  // Between cycles the solid in memory is in file coordinates.
  ReturnToFileCoordinates(s);
}

void RunSessionLoop(Session& s) {
  do {
    // The counter stops at INT32_MAX instead of overflowing.
    if (s.cycleCount < INT32_MAX) ++s.cycleCount;
    MainMenu(s);
    const CycleOutcome outcome = s.tourCase != 'N' ? TourCycle(s) : NormalCycle(s);
    if (outcome == CycleOutcome::ReadFailed) {
      // In a do-while, continue jumps to the condition, so the answer is set to 'N' to keep the
      // loop going. EndOfCycle can be skipped because both cycles report failures before they go
      // full screen or shift the solid.
      s.endAnswer = 'N';
      continue;
    }
    EndOfCycle(s);
  } while (s.endAnswer != 'S');
  ClearViewPort();
  ClosingScreen();
  // The session's solid is released here, when the user has answered 'S'; Alt-X in the menu halts
  // without coming this way.
  FreeSolid(s.solid);
  CloseGraph();
}
