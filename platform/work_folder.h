// The working folder of an installed kinelab: where a user's start puts it, and how a start
// keeps the shipped files in it up to date while it never touches what the user changed or
// added.
//
// The rule, which the web page follows too: the data folder's list (kShippedListName) gives
// every shipped file with the SHA-256 of its content, and the working folder's record
// (kSeededListName) the SHA-256 of each shipped file as it was copied in. A start copies in
// every shipped file the folder lacks; a recorded file whose shipped content has changed is
// replaced when it still holds what was copied in, taken as shipped when it already holds the
// new content, and otherwise is the user's from then on; a file that is not recorded is taken
// as shipped when it holds the shipped content and is the user's otherwise. Links, folders and
// other special files under a shipped name are the user's. A kinelab older than the one that
// filled the folder last copies in what is missing and replaces nothing. Only a file whose
// shipped content changed, or that is not recorded, is read, so a start with nothing new
// reads the two lists and looks at the names.
#pragma once

#include <string>
#include <vector>

// The list of the shipped files in the data folder, in sha256sum's form: per line the
// SHA-256 of a file, two blanks and the file's path under the data folder.
inline constexpr const char* kShippedListName = "SHA256SUMS";
// The working folder's record of what was copied in: "kinelab VERSION" of the kinelab that
// filled the folder last, then per line the SHA-256 of a shipped file as it was copied in,
// two blanks and its name.
inline constexpr const char* kSeededListName = ".kinelab-seeded";

// The working folder of a user's start: $KINELAB_WORKDIR, else $XDG_DATA_HOME/kinelab (an
// absolute XDG_DATA_HOME only), else $HOME/.local/share/kinelab; empty when HOME is not set.
std::string UserWorkingFolder();

// What a start made of its working folder.
struct FolderReport {
  // The folder exists and is the current folder now.
  bool entered = false;
  // What could not be done, one English sentence each.
  std::vector<std::string> problems;
};

// Make the working folder if it is missing, make it the current folder, and bring the
// shipped files of the data folder into it by the rule above, as the given version of
// kinelab. A list or record that cannot be read changes nothing; a file that cannot be read,
// copied or recorded is left as it was; each is said in the report. Starts that prepare one
// folder at the same time take turns.
FolderReport PrepareWorkingFolder(const std::string& dataFolder, const std::string& workFolder,
                                  const std::string& version);
