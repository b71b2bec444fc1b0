#include "app/save_dialog.h"

#include <string>

#include "kinematics/kinematics.h"
#include "model/archive.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/saved_settings.h"
#include "ui/filedialogs.h"
#include "ui/help.h"
#include "ui/panels.h"

namespace {

constexpr int kCentreX = 220;

void Say(int y, const std::string& text, int color) {
  SetColor(color);
  OutTextXY(kCentreX, y, text);
  SetColor(WHITE);
}

// Create the file and write it with write() until that works or the user gives up with Esc.
// A write that fails after the file was created is treated like a failed creation, so the
// data stay in memory and can be saved again. True when the file was written.
template <typename WriteFn>
bool WriteWithRetry(const std::string& fileName, WriteFn write) {
  for (;;) {
    if (!CannotCreate(fileName) && write().ok) return true;
    Beep(600, 100);
    if (MessageBox("Errore di scrittura; <Esc> Annulla, <Enter> Riprova") == kKeyEsc) return false;
  }
}

bool SaysYes(char key) {
  return key == 'S' || key == kKeyEnter;
}

}  // namespace

void SaveDialog(Session& s, bool warn) {
  if (s.motionChoice != DataChoice::kTyped && s.solidChoice != DataChoice::kTyped) return;
  if (s.motionStored && s.solidStored) return;

  const std::string oldSolidName = s.solidName;
  const std::string oldMotionName = s.motionName;
  const SavedColour colour;
  const SavedTextSettings text;
  ClearViewPort();

  HeapImage label;
  if (warn) {
    SetColor(WHITE);
    label = OverlayLabel(320, 25,
                         "Attenzione :se non vengono salvati ora, i dati in mem. si perderanno");
  }

  // The outcome of each offer, which the user must have a moment to read.
  bool told = false;
  auto tell = [&told](int y, const std::string& message, int color) {
    Say(y, message, color);
    told = true;
  };

  SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
  StatusLine(1, "Registrazione nuovi dati", 14, 3);
  SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);

  if (s.motionChoice == DataChoice::kTyped && !s.motionStored) {
    Say(60, "Vuoi salvare la funzione in memoria? (S/N)", WHITE);
    if (SaysYes(ReadOneKey())) {
      InputNewFile("Immetti nome funzione :", "Input File", ".fct", s.motionName, 15, 5);
      const bool written =
          WriteWithRetry(s.motionName, [&] { return WriteMotion(s.motionName, s.motion); });
      if (written) {
        s.motionStored = true;
        tell(18, "Moto " + UpperCase(s.motionName) + " salvato con successo.", LIGHTGREEN);
      } else {
        s.motionName = oldMotionName;
        if (warn) tell(18, "Moto cancellato dalla memoria", LIGHTGREEN);
      }
    } else if (warn) {
      tell(18, "Moto cancellato dalla memoria", LIGHTGREEN);
    }
  }

  if (s.solidChoice == DataChoice::kTyped && !s.solidStored) {
    Say(80, "Vuoi salvare il solido in memoria? (S/N)", WHITE);
    if (SaysYes(ReadOneKey())) {
      InputNewFile("Immetti nome solido :", "Input File", ".dwg", s.solidName, 5, 15);
      const bool written = WriteWithRetry(s.solidName, [&] {
        // The file receives file coordinates, whatever the cycle has done to the solid.
        ReturnToFileCoordinates(s);
        return WriteSolid(s.solid, s.solidName);
      });
      if (written) {
        s.solidStored = true;
        tell(38, "Solido " + UpperCase(s.solidName) + " salvato con successo", LIGHTCYAN);
      } else {
        s.solidName = oldSolidName;
        if (warn) tell(38, "Solido cancellato dalla memoria", LIGHTCYAN);
      }
    } else if (warn) {
      tell(38, "Solido cancellato dalla memoria", LIGHTCYAN);
    }
  }

  if (told) HoldScreen(kMessageHeldMs);
  RemoveOverlayLabel(label);
}

void ReturnToFileCoordinates(Session& s) {
  if (s.verticesAbsolute) return;
  ShiftBackToFileCoordinates(s.solid, s.view.bodyOrigin, s.fileCoordinates);
  s.verticesAbsolute = true;
}

void SaveDialog(bool warn) {
  SaveDialog(TheSession(), warn);
}
