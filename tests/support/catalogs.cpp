/*
 * Puts a fixed header before the entries, has msgfmt compile the result through the shell, and
 * turns a nonzero exit into a test failure quoting msgfmt's messages.
 */
#include "support/catalogs.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kltest {

bool CompileCatalog(const fs::path& folder, const std::string& code, const std::string& entries,
                    const std::string& endianness) {
  const fs::path po = folder / (code + ".po");
  // The empty msgid is the header entry, whose charset makes msgfmt read the entries as UTF-8.
  WriteFile(po,
            "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
            "\"Content-Transfer-Encoding: 8bit\\n\"\n\n" +
                entries);
  const fs::path mo = folder / code / "LC_MESSAGES" / "kinelab.mo";
  // msgfmt does not create missing folders for its output.
  fs::create_directories(mo.parent_path());
  const std::string command = "msgfmt --endianness=" + endianness + " -o '" + mo.string() + "' '" +
                              po.string() + "' 2> '" + (folder / "msgfmt.txt").string() + "'";
  if (std::system(command.c_str()) != 0) {
    ADD_FAILURE() << "msgfmt refused the catalog:\n" << ReadFile(folder / "msgfmt.txt");
    return false;
  }
  return true;
}

}  // namespace kltest
