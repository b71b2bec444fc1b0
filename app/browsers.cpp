#include "app/browsers.h"

#include <functional>

#include "dialogs/previews.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "platform/saved_settings.h"
#include "ui/help.h"
#include "ui/panels.h"

void InsertSorted(NameList& list, const std::string& name) {
  NameNode** place = &list;
  while (*place != nullptr && (*place)->name <= name) place = &(*place)->next;
  NameNode* node = HeapNew<NameNode>();
  node->name = name;
  node->next = *place;
  *place = node;
}

NameList CollectNames(const std::string& mask, bool& found) {
  NameList list = nullptr;
  SearchRec rec;
  int status = FindFirst(mask, kArchiveAttr, rec);
  found = status == 0;
  while (status == 0) {
    InsertSorted(list, rec.name);
    status = FindNext(rec);
  }
  return list;
}

std::string NameAt(NameList list, int n) {
  for (int i = 1; list != nullptr; ++i, list = list->next) {
    if (i == n) return list->name;
  }
  return "";
}

int NameCount(NameList list) {
  int n = 0;
  for (; list != nullptr; list = list->next) ++n;
  return n;
}

void FreeNameList(NameList& list) {
  while (list != nullptr) {
    NameNode* next = list->next;
    HeapDelete(list);
    list = next;
  }
}

bool IsBrowseKey(char key) {
  return key == kKeyEnter || key == 'K' || key == 'M';
}

namespace {

constexpr int kCentreX = 220;

void WaitForAnyKey() {
  while (!KeyPressed()) {
  }
  FlushKeyboard();
}

void NothingFound(const std::string& secondLine) {
  ClearViewPort();
  SetTextStyle(TRIPLEX_FONT, HORIZ_DIR, 4);
  OutTextXY(kCentreX, 70, Utf8ToCp437("Non è stato trovato"));
  OutTextXY(kCentreX, 130, secondLine);
  StatusLine(1, "Premere un tasto per continuare", 2, 3);
  WaitForAnyKey();
}

// Shows the file of that name with its name as the title.
using Preview = std::function<ArchiveResult(const std::string&)>;

// The paging loop shared by the two browsers: the arrows move through the sorted names with
// wrap-around, Enter redraws, Q or Esc ends.
void PageThrough(NameList list, const Preview& preview) {
  const int count = NameCount(list);
  int index = 1;
  char key = kKeyEnter;
  do {
    if (key == 'M') index = index == count ? 1 : index + 1;
    if (key == 'K') index = index == 1 ? count : index - 1;
    const std::string name = NameAt(list, index);
    if (FileFound(name) && IsBrowseKey(key)) {
      const ArchiveResult shown = preview(name);
      // A malformed file is reported where the name would stand, over an empty window, so
      // that nothing of the previous file passes for it; browsing goes on.
      if (!shown.ok) {
        ClearViewPort();
        StatusMessage(shown.message, LIGHTRED);
      }
    }
    // Of the extended keys only the arrows page; PgDn, whose scan code is a "Q", ends nothing.
    key = ReadOneKey({kScanLeft, kScanRight});
  } while (key != 'Q' && key != kKeyEsc);
}

}  // namespace

void BrowseSolids(int16_t& nextVertexId) {
  ClearViewPort();
  ShowFreeMemory();
  WindowTitle(" Visione Solidi ");
  const SavedColour colour;
  SetColor(LIGHTGREEN);
  SetTextStyle(TRIPLEX_FONT, HORIZ_DIR, 4);
  NameList list = nullptr;
  if (!FileFound("centro.fct")) {
    OutTextXY(kCentreX, 70, "Impossibile operare:");
    OutTextXY(kCentreX, 130, "manca CENTRO.FCT");
    StatusLine(1, "Premere un tasto per continuare", 2, 3);
    WaitForAnyKey();
  } else {
    OutTextXY(kCentreX, 70, "Sequenza Solidi");
    OutTextXY(kCentreX, 130, "<Q> per Interrompere");
    StatusLine(1, "Premere Invio per continuare", 14, 3);
    bool found = false;
    list = CollectNames("*.dwg", found);
    if (!found) {
      NothingFound("alcun solido (*.dwg)");
    } else {
      PageThrough(list, [&nextVertexId](const std::string& name) {
        return SolidPreview(name, name, nextVertexId);
      });
    }
  }
  FreeNameList(list);
}

void BrowseMotions() {
  ClearViewPort();
  ShowFreeMemory();
  WindowTitle("Visione Funzioni");
  const SavedColour colour;
  SetColor(LIGHTGREEN);
  SetTextStyle(TRIPLEX_FONT, HORIZ_DIR, 4);
  OutTextXY(kCentreX, 70, "Sequenza Funzioni");
  OutTextXY(kCentreX, 130, "<Q> per Interrompere");
  StatusLine(1, "Premere Invio per continuare", 14, 3);
  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
  // The user confirms the start of the sequence with one key.
  ReadOneKey();
  bool found = false;
  NameList list = CollectNames("*.fct", found);
  if (!found) {
    NothingFound("alcun file vola (*.fct)");
  } else {
    PageThrough(list, [](const std::string& name) { return MotionPreview(name, name); });
  }
  FreeNameList(list);
  SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
}
