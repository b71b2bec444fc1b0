// The intro program: the animated title and the loading notice.
#pragma once

#include <string>
#include <vector>

// Run the intro; driverDirectory is where egavga.bgi is looked for first. Returns the exit code.
int KineintroMain(const std::string& driverDirectory);
// Where the intro looks for egavga.bgi: the installed data directory seen from the program's
// own folder when the driver is there, else that folder itself when it is there (a build
// tree), else the working directory.
std::string IntroDriverDirectory();
// The same choice for a given installed data directory and program folder.
std::string IntroDriverDirectory(const std::string& installedDirectory,
                                 const std::string& programDirectory);

// One letter of the title and the left edge it falls at.
struct TitleLetter {
  char letter;
  int x;
};

// One row of the title: its font and colour, how its letters fall and the tone they land with.
struct TitleRow {
  int font;
  int color;
  int startY;
  int endY;
  int step;
  unsigned toneHz;
  std::vector<TitleLetter> letters;
};

// The three title rows in the order they fall (author, second word, first word).
const std::vector<TitleRow>& TitleRows();
// Length in milliseconds of the landing tone of a letter that falls step pixels a frame.
unsigned ToneMs(int step);
// Let one letter fall in the current font and colour from startY to endY and sound its tone;
// does nothing while a key is waiting.
void FallingLetter(char letter, int x, int startY, int endY, int step, unsigned toneHz);
