/*
 * Keeps the table of tour cases, draws the menu that offers them and adjusts the view settings for
 * the one chosen. A key character selects a case throughout: it becomes a number from 1 to 10, and
 * that number less one indexes both the case table and the availability flags. The menu fills the
 * flags from the files on disk, greys out rows with a zero flag and checks the chosen key against
 * them. A refused digit goes back to the caller, which can have the missing files named from it.
 */
#include "app/tour.h"

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/saved_settings.h"
#include "ui/filedialogs.h"
#include "ui/panels.h"

// The order matters: row i must hold the key whose case number is i + 1, so '0' comes last. Lookup
// goes by position and never compares the key field.
const TourCaseInfo kTourCases[10] = {
    {'1', "Moto di rotolamento", "prisma.dwg", "striscia.fct"},
    {'2', "Asta rigida con vertici su assi ortogonali", "asta.dwg", "barra.fct"},
    {'3', "Coni di Poinsot", "trott.dwg", "coni.fct"},
    {'4', "Spirale ascendente", "suppira.dwg", "spirale.fct"},
    {'5', "Pendolo di Focault", "pend.dwg", "focault.fct"},
    {'6', "Moto di un proiettile", "ogiva.dwg", "proiett.fct"},
    {'7', "Rotazione attorno ad un punto variabile", "cubo.dwg", "osc1.fct"},
    {'8', "Precessione quadratica con centro su una crf.", "elle.dwg", "roto2.fct"},
    {'9', "Ascensore rotante frenato", "cubo.dwg", "fiore.fct"},
    {'0', "Trottola con vertice sospeso", "trott2.dwg", "trott.fct"},
};

namespace {

// The case number of a key: '1'..'9' give 1..9, '0' gives 10; 0 for anything else.
int CaseNumber(char key) {
  if (key == '0') return 10;
  if (key >= '1' && key <= '9') return key - '0';
  return 0;
}

}  // namespace

const TourCaseInfo* FindTourCase(char key) {
  const int n = CaseNumber(key);
  return n == 0 ? nullptr : &kTourCases[n - 1];
}

void TourAvailability(TourRowFlags& table) {
  for (int i = 0; i < 10; ++i) table[i] = static_cast<int16_t>(i + 1);
  for (int i = 0; i < 10; ++i) {
    // One missing file is enough to clear a row. Cases 7 and 9 share cubo.dwg, so without it both
    // entries become 0.
    if (!FileFound(kTourCases[i].solidFile) || !FileFound(kTourCases[i].motionFile)) table[i] = 0;
  }
}

bool TourCaseAvailable(char key, const TourRowFlags& table) {
  const int n = CaseNumber(key);
  return n >= 1 && n <= 10 && table[n - 1] != 0;
}

char TourMenu(char& tourCase) {
  const SavedColour colour;
  const SavedTextSettings text;

  ClearViewPort();
  ShowFreeMemory();
  WindowTitle("Casi Particolari");
  SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);

  TourRowFlags table{};
  TourAvailability(table);

  ClearViewPort();
  SetColor(LIGHTRED);
  OutTextXY(220, 15, Utf8ToCp437("Menù percorsi"));
  SetTextJustify(LEFT_TEXT, BOTTOM_TEXT);
  for (int row = 1; row <= 10; ++row) {
    const int y = 15 + 15 * row;
    const TourCaseInfo& c = kTourCases[row - 1];
    SetColor(WHITE);
    OutTextXY(40, y, std::string(1, c.key) + ") ");
    SetColor(table[row - 1] != 0 ? LIGHTGREEN : LIGHTGRAY);
    OutTextXY(70, y, c.menuText);
  }

  StatusLine(1, "Scegliere caso particolare", 14, 3);
  TourSelectionBar(tourCase, 5, 21, 428, 1, 10, 15, 4, table);
  // Esc and an available digit stay in tourCase as they are.
  if (tourCase == kKeyEsc || TourCaseAvailable(tourCase, table)) return 0;
  // Taken before tourCase is overwritten: with pend.dwg missing, '5' returns '5' and leaves 'N',
  // while a key that is no digit returns 0 and leaves 'N'.
  const char typed = FindTourCase(tourCase) != nullptr ? tourCase : 0;
  tourCase = 'N';
  return typed;
}

std::string MissingTourFilesText(char key) {
  const TourCaseInfo* tourCase = FindTourCase(key);
  if (tourCase == nullptr) return "";
  std::vector<std::string> missing;
  for (const char* name : {tourCase->solidFile, tourCase->motionFile}) {
    // The disk is looked at again here, not the menu's flags, so files that have turned up since
    // give "".
    if (!FileFound(name)) missing.push_back(UpperCase(name));
  }
  const std::string label = "Caso " + std::string(1, key) + ": ";
  if (missing.size() == 1) return label + "manca il file " + missing[0];
  if (missing.size() == 2) return label + "mancano i file " + missing[0] + " e " + missing[1];
  return "";
}

void ApplyTourPresets(char key, Session& s) {
  switch (key) {
    case '3':
      s.view.bodyOrigin.z = 15.0;
      // Follows the new z, not the centroid's: 15 + 90 = 105.
      s.view.sectionHeight = s.view.bodyOrigin.z + 90.0;
      s.view.fixedHeightChosen = true;
      s.view.polhodeMode = PolhodeMode::kSeparate;
      break;
    case '5':
      s.view.bodyOrigin.z = 120.0;
      s.view.sectionHeight = 130.0;
      s.view.fixedHeightChosen = true;
      s.view.polhodeMode = PolhodeMode::kSeparate;
      break;
    case '6':
      // Here z is still the value held on entry, so the section passes at that height.
      s.view.sectionHeight = s.view.bodyOrigin.z;
      s.view.fixedHeightChosen = false;
      s.view.polhodeMode = PolhodeMode::kSeparate;
      break;
    case '7':
      s.view.sectionHeight = s.view.bodyOrigin.z;
      s.view.fixedHeightChosen = false;
      s.view.heightColours = true;
      s.view.heightStep = 10;
      s.view.polhodeMode = PolhodeMode::kSeparate;
      break;
    case '8':
      s.view.polhodeTimeOrigin = 0.0;
      break;
    case '9':
      s.view.sectionHeight = 45.0;
      s.view.fixedHeightChosen = true;
      s.view.polhodeMode = PolhodeMode::kSeparate;
      break;
    case '0':
      s.view.bodyOrigin.z = 15.0;
      s.view.sectionHeight = 70.0;
      s.view.fixedHeightChosen = true;
      s.view.polhodeMode = PolhodeMode::kSeparate;
      break;
    // Keys '1', '2' and '4' end here and keep the settings they came with.
    default:
      break;
  }
}
