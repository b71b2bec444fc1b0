#include "ui/help.h"

#include <array>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/saved_settings.h"
#include "platform/translation.h"
#include "ui/detail/settings.h"
#include "ui/panels.h"
#include "ui/selectionbar.h"

using namespace ui_detail;

namespace {

// Lines of a document on one page of the pager, and the longest line kept.
constexpr int kPageLines = 11;
constexpr std::size_t kMaxDocumentLine = 255;

const std::array<const char*, 6> kMenuLines = {
    TrMark("- Esempi Notevoli"),      TrMark("- Descrizione casi particolari"),
    TrMark("- Generalità"),           TrMark("- Registrazione dati"),
    TrMark("- Codifiche d'archivio"), TrMark("- Manuale semplificato")};

// The page that stands for a document the pager cannot show, until a key: its lines centred
// about y = 90 of the main window, in the caller's colour.
void ShowDocumentProblem(const std::vector<std::string>& lines) {
  const SavedTextSettings text;
  SetTextStyle(TRIPLEX_FONT, HORIZ_DIR, 4);
  ClearViewPort();
  const int first = 90 - 20 * (static_cast<int>(lines.size()) - 1);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    OutTextXY(220, first + 40 * static_cast<int>(i), lines[i]);
  }
  ReadOneKey();
}

void ShowMissingDocument(const std::string& fileName) {
  ShowDocumentProblem({FillIn(Tr("Non trovo \"%s\""), {fileName})});
}

// A document that is there but cannot be read is not reported as missing: the user would
// look for a file that exists.
void ShowUnreadableDocument(const std::string& fileName) {
  ShowDocumentProblem({Tr("Non posso leggere"), "\"" + fileName + "\""});
}

// One line of a built-in page: its baseline and colour.
struct PageLine {
  int y;
  int color;
  std::string text;
};

// Lines of one width, centred, start at one x: a list of words that reads as a column.
std::string PadTo50(const std::string& text) {
  return text.size() < 50 ? text + std::string(50 - text.size(), ' ') : text;
}

// Draw one built-in page and wait for a key; true when that key was Esc.
bool ShowBuiltInPage(const std::vector<PageLine>& lines) {
  ClearViewPort();
  for (const PageLine& line : lines) {
    SetColor(line.color);
    OutTextXY(220, line.y, line.text);
  }
  return ReadOneKey() == kKeyEsc;
}

}  // namespace

char ReadNonZeroKey() {
  char key;
  do key = ReadKey();
  while (key == 0);
  return key;
}

char ReadOneKey(std::initializer_list<uint8_t> scans) {
  const KeyPress press = ReadKeyPress();
  if (!press.Extended()) return UpKey(press.code);
  for (uint8_t scan : scans) {
    if (press.scan == scan) return static_cast<char>(scan);
  }
  return 0;
}

void FlushKeyboard() {
  while (KeyPressed()) ReadKey();
}

void ShowDocument(const std::string& italianFileName, const std::string& title) {
  const std::string fileName = LocalisedFileName(italianFileName);
  TextFile file;
  // The pager reads one line ahead: a pending line is what "not at the end" means, and a
  // file that fails on its first read is told apart from an empty one.
  std::string next;
  bool pending = file.OpenRead(fileName) && file.ReadLine(next, kMaxDocumentLine);
  if (!pending && file.IoResult() != 0) {
    // Nothing of that name, or something that cannot be read (no permission, a folder, a
    // FIFO, a read error): a page that says which, and the session goes on.
    const bool missing = file.IoResult() == kIoFileNotFound;
    file.Close();
    if (missing) {
      ShowMissingDocument(fileName);
    } else {
      ShowUnreadableDocument(fileName);
    }
    return;
  }

  const SavedViewPort viewport;
  HeapImage label = OverlayLabel(320, 260, Tr(" <Esc> = fine, un altro tasto sfoglia il file "));

  const SavedColour colour;
  const SavedTextSettings text;
  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
  SetTextJustify(LEFT_TEXT, BOTTOM_TEXT);
  StatusLine(TRIPLEX_FONT, title, LIGHTGREEN, 4);
  SetColor(WHITE);

  char key = '#';
  while (pending && key != kKeyEsc) {
    ClearViewPort();
    for (int i = 1; i <= kPageLines && pending; ++i) {
      OutTextXY(20, 15 * i, next);
      // A read error later on ends the document where it failed.
      pending = file.ReadLine(next, kMaxDocumentLine);
    }
    key = ReadOneKey();
  }
  file.Close();
  RemoveOverlayLabel(label);
}

void ShowFixedFrameOrientation(char& key) {
  const SavedColour colour;
  const SavedTextSettings text;
  SetColor(LIGHTGREEN);
  SetTextJustify(LEFT_TEXT, BOTTOM_TEXT);
  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
  Line(60, 150, 60, 20);
  OutTextXY(70, 20, "Z");
  Line(60, 150, 250, 150);
  OutTextXY(260, 160, "X");
  Line(60, 150, 125, 95);
  OutTextXY(135, 95, "Y");
  SetColor(WHITE);
  // TRANSLATORS: three lines beside the axes, at most 33 characters each.
  OutTextXY(170, 50, Tr("Orientamento del"));
  OutTextXY(170, 70, Tr("sistema di riferimento"));
  OutTextXY(170, 90, Tr("fisso."));
  SetTextJustify(CENTER_TEXT, BOTTOM_TEXT);
  StatusLine(TRIPLEX_FONT, Tr("Terna cartesiana"), LIGHTMAGENTA, 3);
  key = ReadKeyPress().code;
}

void ShowLegend(char& key) {
  const SavedColour colour;
  const SavedTextSettings text;
  // The explanations are laid out for the 8x8 font, whatever style the page before it left.
  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
  SetTextJustify(LEFT_TEXT, BOTTOM_TEXT);
  StatusLine(TRIPLEX_FONT, Tr("Legenda"), GREEN, 4);
  ClearViewPort();

  // Each explanation starts after its sample lines: its first line after a colon, the second
  // under the first's text.
  struct Sample {
    int color;
    int lineY;
    std::vector<std::pair<int, const char*>> texts;
  };
  const std::array<Sample, 5> samples = {{
      // TRANSLATORS: the explanations of the legend, at most 45 characters a line.
      {WHITE, 14, {{20, TrMark("Spigoli del solido")}}},
      {LIGHTRED, 34, {{40, TrMark("Assi coordinati solidali al moto rigido")}}},
      {LIGHTGREEN, 54, {{60, TrMark("Girevola")}, {80, TrMark("e polare fissa")}}},
      {LIGHTMAGENTA,
       94,
       {{100, TrMark("Proiezione degli assi cartesiani sul piano ")},
        {120, TrMark("orizzontale che individua le polari")}}},
      {LIGHTCYAN, 134, {{140, TrMark("Polare solidale ed Assi coordinati fissi")}}},
  }};
  for (const Sample& sample : samples) {
    SetColor(sample.color);
    Line(10, sample.lineY, 60, sample.lineY);
    Line(10, sample.lineY + 4, 60, sample.lineY + 4);
    SetColor(WHITE);
    const char* lead = "       : ";
    for (const auto& [y, line] : sample.texts) {
      OutTextXY(10, y, lead + Tr(line));
      lead = "         ";
    }
  }

  key = ReadKeyPress().code;
  ClearViewPort();
}

void ShowArchiveFormatPages() {
  const SavedColour colour;
  const SavedTextSettings text;
  SetColor(LIGHTCYAN);
  StatusLine(TRIPLEX_FONT, Tr("Codifiche per i file di archivio"), LIGHTGREEN, 3);
  SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);

  const int c = LIGHTCYAN;
  const int w = WHITE;
  const std::vector<PageLine> page1 = {
      // TRANSLATORS: the three pages on the archive files, line by line; each line is
      // centred in the help window and has room for 53 characters.
      {20, c, Tr("Qualora si desideri redarre gli archivi contenenti le")},
      {40, c, Tr("informazioni relative ai solidi (vertici e spigoli) ")},
      {60, c, Tr("con un editore di testo esterno, come caldamente con-")},
      {80, c, Tr("siglio, è necessario conoscere le regole di codifica")},
      {100, c, Tr("utilizzate. Il dato fondamentale, il punto 3d, va")},
      {120, c, Tr("scritto come tre numeri allineati separati da uno")},
      {140, c, Tr("spazio. Ciascuna riga deve contenere un unico dato.")},
      {160, c, Tr("Segue ora la sequenza corretta dei dati:")}};
  const std::vector<PageLine> page2 = {
      {20, w, Tr("Prima riga -->numero dei vertici (intero);")},
      {40, w, Tr("Linee successive -->elenco dei vertici;   ")},
      {60, c, Tr("Segue quindi il numero dei vertici legati con altri ")},
      {80, c, Tr("per formare gli spigoli. Elenco di questi vertici:  ")},
      // TRANSLATORS: three names padded to one width, so that they stand in a column.
      {100, w, PadTo50(Tr("vertice"))},
      {120, w, PadTo50(Tr("coordinate vertice"))},
      {140, w, PadTo50(Tr("legame_"))},
      {160, w, Tr("numero vertici collegati e, a capo, il loro elenco")}};
  const std::vector<PageLine> page3 = {
      {20, c, Tr("E' possibile utilizzare la medesima tecnica anche per")},
      {40, c, Tr("scrivere nuovi moti, ma è più conveniente editare un")},
      {60, c, Tr("file vola (*.fct) solo per corregere le funzioni.")},
      {80, c, Tr("Le regole sono simili a quelle già viste: nome della")},
      {100, c, Tr("grandezza da variare,tipo di funzione,valore dei pa-")},
      {120, c, Tr("rametri. Ricordo che le funzioni devono essere sei.")},
      {140, c, Tr("Per un esame più approfondito si rimanda al manuale.")},
      {170, w, Tr("P.S. I file dei solidi devono avere estensione .dwg .")}};

  if (!ShowBuiltInPage(page1) && !ShowBuiltInPage(page2)) ShowBuiltInPage(page3);
}

void HelpMenu() {
  char key = 0;
  {
    const SavedColour colour;
    const SavedViewPort viewport;
    const SavedTextSettings text;
    const SavedFill fill;

    FullScreenViewport();
    SetTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
    SetColor(BLUE);
    // The caller's pattern (a user pattern too) in white.
    SetFillStyle(fill.Settings().pattern, WHITE);
    Bar(130, 80, 510, 180);
    Rectangle(131, 81, 509, 179);
    Rectangle(132, 82, 508, 178);
    // The menu box and its shadows stay until the main window is redrawn, so their blocks
    // are not kept.
    ShadowOn(511, 90, 520, 190).Release();
    ShadowOn(140, 181, 510, 190).Release();

    SetViewPort(133, 83, 507, 177, true);
    OutTextXY(187, 11, Tr("- Help on line -"));
    Line(0, 14, 474, 14);
    SetTextJustify(LEFT_TEXT, BOTTOM_TEXT);
    for (int i = 0; i < static_cast<int>(kMenuLines.size()); ++i) {
      OutTextXY(20, 32 + 11 * i, Tr(kMenuLines[i]));
    }
    StatusLine(TRIPLEX_FONT, Tr("<Esc> per Uscire"), YELLOW, 4);
    ShowFreeMemory();

    SelectionBar(key, 8, 23, 358, 1, 6, 7, RED);
  }

  if (key != kKeyEsc) WindowTitle(Tr("      Help      "));

  switch (key) {
    case '1':
      ShowDocument("Paiuto.doc", Tr("Esempi Notevoli"));
      break;
    case '2':
      ShowDocument("Casi.doc", Tr("Percorso guidato"));
      break;
    case '3':
      ClearViewPort();
      ShowFixedFrameOrientation(key);
      if (key != kKeyEsc) ShowLegend(key);
      if (key != kKeyEsc) ShowDocument("Hlp.doc", Tr("Generalità"));
      break;
    case '4':
      ShowDocument("Salva.doc", Tr("Registrazione Dati"));
      break;
    case '5':
      ShowArchiveFormatPages();
      break;
    case '6':
      ShowDocument("Manual.doc", Tr("Manuale semplificato"));
      break;
    default:
      break;  // Esc, F1 and Alt-X end the help.
  }
}
