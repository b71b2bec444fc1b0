// Paging through every archived solid and motion of the current directory.
#pragma once

#include <cstdint>
#include <string>

// One name of a sorted list of file names.
struct NameNode {
  std::string name;      // as the program shows it (code page 437)
  std::string diskName;  // the file it stands for, as named on disk
  NameNode* next = nullptr;
};
// A list of names in ascending order of character codes; nullptr is the empty list.
using NameList = NameNode*;

// Insert name (the file's name on disk too) after every name less than or equal to it.
void InsertSorted(NameList& list, const std::string& name);
// The sorted names of the current directory's files matching mask, each shown apart from the
// others and with the file it stands for; found tells whether any matched. The list takes at
// most half of the free heap: the names beyond (leftOut of them) are left out.
NameList CollectNames(const std::string& mask, bool& found, long& leftOut);
// The n-th name, counting from 1 ("" beyond the end).
std::string NameAt(NameList list, int n);
// Number of names.
int NameCount(NameList list);
// Release every node; the list becomes empty.
void FreeNameList(NameList& list);
// True for the keys that show a preview: Enter and the left and right arrows.
bool IsBrowseKey(char key);

// Page through the solids (*.dwg) with the arrows, each drawn in the pose of centro.fct;
// the vertices read are numbered from nextVertexId on, which is left past the last of them.
void BrowseSolids(int16_t& nextVertexId);
// Page through the motions (*.fct) with the arrows, each as its six formulas.
void BrowseMotions();
