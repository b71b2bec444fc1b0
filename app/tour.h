// The guided tour: ten classic cases, each a solid file and a motion file shipped with
// the program, with view settings of their own.
#pragma once

#include <string>

#include "model/model.h"
#include "ui/selectionbar.h"

// One case of the tour.
struct TourCaseInfo {
  char key;                // '1'..'9', '0' for the tenth case
  const char* menuText;    // the row text of the tour menu
  const char* solidFile;   // the body
  const char* motionFile;  // the motion
};

// The ten cases in menu order.
extern const TourCaseInfo kTourCases[10];

// The case of a key '0'..'9', or nullptr.
const TourCaseInfo* FindTourCase(char key);
// Entry i is i + 1 when both files of case i + 1 are in the current directory, 0 otherwise.
void TourAvailability(TourRowFlags& table);
// True when key is a digit whose case is available.
bool TourCaseAvailable(char key, const TourRowFlags& table);
// Show the tour menu and return the choice in tourCase: a digit, Esc (27), or 'N' for none;
// the result is the digit typed when it was that of a case whose files are missing, 0
// otherwise.
char TourMenu(char& tourCase);
// What the user is told of the case of key when its files are missing: which of them ("" when
// both are there).
std::string MissingTourFilesText(char key);
// The settings of a case, applied after the ones common to every case; bodyOrigin holds the
// centroid of the case's solid on entry.
void ApplyTourPresets(char key, Session& session);
