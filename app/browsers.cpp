#include "app/browsers.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "dialogs/previews.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "platform/saved_settings.h"
#include "platform/translation.h"
#include "ui/help.h"
#include "ui/panels.h"

void InsertSorted(NameList& list, const std::string& name) {
  NameNode** place = &list;
  while (*place != nullptr && (*place)->name <= name) place = &(*place)->next;
  NameNode* node = HeapNew<NameNode>();
  node->name = name;
  node->diskName = name;
  node->next = *place;
  *place = node;
}

NameList CollectNames(const std::string& mask, bool& found, long& leftOut) {
  struct Found {
    std::string name;
    std::string diskName;
  };
  std::vector<Found> names;
  SearchRec rec;
  int status = FindFirst(mask, kArchiveAttr, rec);
  found = status == 0;
  for (; status == 0; status = FindNext(rec)) names.push_back({rec.name, rec.diskName});
  // The order InsertSorted gives (ascending character codes, equal names as found), in
  // n log n for a folder of any size.
  std::stable_sort(names.begin(), names.end(),
                   [](const Found& a, const Found& b) { return a.name < b.name; });
  // Half of the heap stays free for what the browser shows; names beyond are left out.
  const std::size_t room = static_cast<std::size_t>(MemAvail()) / 2 / sizeof(NameNode);
  const std::size_t kept = std::min(room, names.size());
  leftOut = static_cast<long>(names.size() - kept);
  NameList list = nullptr;
  NameNode** tail = &list;
  for (std::size_t i = 0; i < kept; ++i) {
    NameNode* node = HeapNew<NameNode>();
    node->name = std::move(names[i].name);
    node->diskName = std::move(names[i].diskName);
    *tail = node;
    tail = &node->next;
  }
  return list;
}

namespace {

// The n-th node, counting from 1; nullptr beyond the end.
const NameNode* NodeAt(NameList list, int n) {
  for (int i = 1; list != nullptr; ++i, list = list->next) {
    if (i == n) return list;
  }
  return nullptr;
}

}  // namespace

std::string NameAt(NameList list, int n) {
  const NameNode* node = NodeAt(list, n);
  return node != nullptr ? node->name : "";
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

// Shows the file (its name on disk) with the name shown for it as the title.
using Preview = std::function<ArchiveResult(const std::string& title, const std::string& file)>;

// A list cut short by the heap says so, for a moment, before the first name is shown.
void SayNamesLeftOut(NameList list, long leftOut) {
  if (leftOut == 0) return;
  const long shown = NameCount(list);
  StatusMessage(FillIn(Tr("Memoria piena: mostrati i primi %s file su %s"),
                       {std::to_string(shown), std::to_string(shown + leftOut)}),
                LIGHTRED);
  HoldScreen(kMessageHeldMs);
}

// The paging loop shared by the two browsers: the arrows move through the sorted names with
// wrap-around, Enter redraws, Q or Esc ends.
void PageThrough(NameList list, const Preview& preview) {
  const int count = NameCount(list);
  int index = 1;
  char key = kKeyEnter;
  do {
    if (key == 'M') index = index == count ? 1 : index + 1;
    if (key == 'K') index = index == 1 ? count : index - 1;
    const NameNode* node = NodeAt(list, index);
    if (node != nullptr && FileFound(node->diskName) && IsBrowseKey(key)) {
      ArchiveResult shown = preview(node->name, node->diskName);
      // A malformed file is reported where the name would stand, over an empty window, so
      // that nothing of the previous file passes for it; browsing goes on. The report
      // names the file as the list shows it.
      if (!shown.ok) {
        if (shown.message.rfind(node->diskName, 0) == 0) {
          shown.message.replace(0, node->diskName.size(), node->name);
        }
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
    long leftOut = 0;
    list = CollectNames("*.dwg", found, leftOut);
    if (!found) {
      NothingFound("alcun solido (*.dwg)");
    } else {
      SayNamesLeftOut(list, leftOut);
      PageThrough(list, [&nextVertexId](const std::string& title, const std::string& file) {
        return SolidPreview(title, file, nextVertexId);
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
  long leftOut = 0;
  NameList list = CollectNames("*.fct", found, leftOut);
  if (!found) {
    NothingFound("alcun file vola (*.fct)");
  } else {
    SayNamesLeftOut(list, leftOut);
    PageThrough(list, [](const std::string& title, const std::string& file) {
      return MotionPreview(title, file);
    });
  }
  FreeNameList(list);
  SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
}
