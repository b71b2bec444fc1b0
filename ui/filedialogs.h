// Graphics-mode dialogs that ask for file names: the directory question, the directory
// listing, the name of an existing archive and the name of a file to write.
#pragma once

#include <string>

// Ask one line of text (a directory) in the path box; returned as typed, possibly empty.
void InputPath(const std::string& prompt, std::string& path, int frameColor, int fillColor);
// Ask a directory, then list the files matching it + mask in (x1, y1)-(x2, y2), 40 a page; a
// name longer than its column is shortened, with a "~" where it was cut.
void FileList(const std::string& mask, int x1, int y1, int x2, int y2);
// Ask a name until typed text + ext names an existing file, offering a listing after a miss.
void InputExistingFile(const std::string& prompt, const std::string& title, const std::string& ext,
                       std::string& name, int frameColor, int fillColor);
// Ask a name for a file to write (typed text + ext), confirming before overwriting one; an
// empty name, or one with a path (a separator, a drive or ".."), is refused with a beep and
// asked again.
void InputNewFile(const std::string& prompt, const std::string& title, const std::string& ext,
                  std::string& name, int frameColor, int fillColor);
// The text with a-z turned to A-Z; every other character unchanged.
std::string UpperCase(const std::string& text);
