// The name an archive put into the working folder from the computer takes: the name the
// program's save dialog would store for it, or the reason it cannot have one.
#pragma once

#include <string>

struct UploadName {
  std::string name;     // the file's name in the folder (UTF-8, as on disk); empty when refused
  std::string refusal;  // why the name was refused (UTF-8, for the page), or empty
};

// The folder's name for a file the browser calls fileName (UTF-8): its type .dwg or .fct, and
// before it at most maxLength characters of code page 437 that name a file, as typed in the
// save dialog. A browser's " (1)" for a second download and the blanks are left out.
UploadName NameForUpload(const std::string& fileName, int maxLength);
