// The on-line help: the topic menu, the document pager, the illustrated pages, the pages on
// the archive formats, and two keyboard helpers used everywhere.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

// Read keys until one is not 0 (for an extended key: its scan code).
char ReadNonZeroKey();
// Read one key press whole, a-z upper-cased: the answer of a single-key question or the key
// that closes a page. An extended key gives its scan code when it is one of scans (the arrows
// of a menu), otherwise 0, which answers nothing; either way both of its codes are taken.
char ReadOneKey(std::initializer_list<uint8_t> scans = {});
// Drop every key that is waiting.
void FlushKeyboard();
// The help menu and the chosen topic.
void HelpMenu();
// Page through a help document 11 lines at a time in the main window: the document of the
// language of the run (LocalisedFileName), else the Italian one; the title is shown as given.
void ShowDocument(const std::string& fileName, const std::string& title);
// The page on the orientation of the fixed frame; key gets the key that closed it (0 for an
// extended key, taken whole).
void ShowFixedFrameOrientation(char& key);
// The legend of the line colours; key gets the key that closed it (0 for an extended key).
void ShowLegend(char& key);
// The three pages on how the archive files are written (Esc skips the rest).
void ShowArchiveFormatPages();
