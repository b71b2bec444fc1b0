// Message catalogs for the tests: compiled from the text of a .po by msgfmt, as the build
// compiles the shipped ones.
#pragma once

#include <string>

#include "support/files.h"

namespace kltest {

// Compile the entries of a catalog (the .po text after its header: msgid/msgstr pairs, with
// msgctxt and flags as msgfmt takes them) into folder/code/LC_MESSAGES/kinelab.mo; endianness
// "little" or "big". False (with the test failed) when msgfmt refuses them.
bool CompileCatalog(const fs::path& folder, const std::string& code, const std::string& entries,
                    const std::string& endianness = "little");

}  // namespace kltest
