// The build's checks of the message catalogs and the pseudo-language it makes: a catalog
// with a text the screen cannot draw, or with letter keys that do not answer the question,
// stops the build with the line named.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/files.h"

namespace {

using namespace kltest;
using namespace std::string_literals;

const fs::path kTool = fs::path(KINELAB_BINARY_DIR) / "po" / "catalog_tool";
// This text and the next are handed to the tool and also written as "#. " comments above entries
// in the catalogs. The two places must agree, for that is how the tool tells these entries from
// the ordinary screen texts.
const char* const kTerminal = "A terminal's text.";
const char* const kKeys = "Letter keys.";

const char* const kHeader =
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Content-Type: text/plain; charset=UTF-8\\n\"\n";

// Each test writes small catalogs into its own scratch folder, runs the tool on them and compares
// the exit code and the exact message.
class CatalogTool : public ::testing::Test {
 protected:
  // Run the tool; its exit code, with what it said in `said`.
  int Run(const std::string& arguments) {
    // Running inside the folder lets the catalogs go by their bare names, so the messages begin
    // with "xx.po:" and not with a path that changes from run to run. Only the error output is
    // kept.
    const std::string command = "cd '" + folder.path().string() + "' && '" + kTool.string() + "' " +
                                arguments + " 2> said.txt";
    const int status = std::system(command.c_str());
    said = folder.Read("said.txt");
    // A shell that did not exit normally gives -1, which matches neither the 0 nor the 1 the tests
    // expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  int Check(const std::string& file) {
    // The double quotes keep each marker one argument, with its spaces and the apostrophe of the
    // first.
    return Run("check " + file + " \"" + kTerminal + "\" \"" + kKeys + "\"");
  }

  ScratchFolder folder;
  std::string said;
};

// The line named is that of the msgstr keyword, 9, although the letter itself stands two lines
// further down in the continued text. The last entry has the same letter but is marked as a
// terminal's text, and the single message shows that it is let through.
TEST_F(CatalogTool, ATranslationTheScreenCannotDrawIsRefusedAtItsLine) {
  folder.Write("xx.po", std::string(kHeader) +
                            "\n"
                            "msgid \"Città\"\n"
                            "msgstr \"Città è ½ ° ²\"\n"  // every one of them in the code page
                            "\n"
                            "msgid \"Fine\"\n"
                            "msgstr \"\"\n"
                            "\"Koniec \"\n"
                            "\"zażółć\"\n"
                            "\n"
                            "#. "s +
                            kTerminal +
                            "\n"
                            "msgid \"cannot read %s\"\n"
                            "msgstr \"nie można czytać %s\"\n");
  EXPECT_EQ(Check("xx.po"), 1);
  EXPECT_EQ(said,
            "xx.po:9: the translation of \"Fine\" has \"ż\", which the screen's code page 437 "
            "lacks\n");
}

// With an empty msgstr it is the msgid that is checked, and the message says "the text" instead of
// "the translation of". The à of the second entry is in the code page and brings no message.
TEST_F(CatalogTool, TheTemplatesOwnTextsMustFitTheCodePageToo) {
  folder.Write("kinelab.pot", std::string(kHeader) +
                                  "\nmsgid \"5 €\"\nmsgstr \"\"\n"
                                  "\nmsgid \"Generalità\"\nmsgstr \"\"\n");
  EXPECT_EQ(Check("kinelab.pot"), 1);
  EXPECT_EQ(said,
            "kinelab.pot:5: the text \"5 €\" has \"€\", which the screen's code page 437 "
            "lacks\n");
}

TEST_F(CatalogTool, LetterKeysNeedOneDistinctCapitalForEachItalianLetter) {
  struct Case {
    const char* letters;
    const char* fault;  // nullptr: taken
  };
  // Each refused row breaks one rule and keeps the others as far as it can: "Y " has the right
  // number of characters, so it is refused for the space and not for its length.
  const Case cases[] = {
      {"YN", nullptr},
      {"", nullptr},  // untranslated: the Italian letters
      {"Y", "has 1 letters for the 2 of \"SN\""},
      {"YNO", "has 3 letters for the 2 of \"SN\""},
      {"Yn", "has a small letter: keys are upper case (\"Yn\")"},
      {"YY", "has the letter Y twice"},
      {"Y ", "has a key that is not a plain character: \"Y \""},
  };
  for (const Case& c : cases) {
    folder.Write("xx.po", std::string(kHeader) + "\n#. " + kKeys +
                              "\nmsgctxt \"Fine lavoro ?(S/N)\"\nmsgid \"SN\"\nmsgstr \"" +
                              c.letters + "\"\n");
    if (c.fault == nullptr) {
      EXPECT_EQ(Check("xx.po"), 0) << c.letters << ": " << said;
    } else {
      EXPECT_EQ(Check("xx.po"), 1) << c.letters;
      EXPECT_EQ(said, "xx.po:8: the letter keys of \"Fine lavoro ?(S/N)\" " + std::string(c.fault) +
                          "\n");
    }
  }
}

// The template decides what must be there. An entry only the catalog has, such as "Altro", brings
// no message, nor does an obsolete "#~" one with an empty translation.
TEST_F(CatalogTool, ACompleteCatalogHasEveryTextTranslatedAndNoneFuzzy) {
  const std::string entries =
      "\nmsgid \"Uno\"\nmsgstr \"\"\n"
      "\nmsgctxt \"Domanda\"\nmsgid \"SN\"\nmsgstr \"\"\n"
      "\nmsgid \"Due\"\nmsgstr \"\"\n";
  folder.Write("kinelab.pot", kHeader + entries);
  folder.Write("done.po", std::string(kHeader) +
                              "\nmsgid \"Uno\"\nmsgstr \"One\"\n"
                              "\nmsgctxt \"Domanda\"\nmsgid \"SN\"\nmsgstr \"YN\"\n"
                              "\nmsgid \"Due\"\nmsgstr \"Two\"\n"
                              "\n#~ msgid \"Vecchio\"\n#~ msgstr \"\"\n");
  EXPECT_EQ(Run("complete done.po kinelab.pot"), 0) << said;

  folder.Write("half.po", std::string(kHeader) +
                              "\n#, fuzzy\nmsgid \"Uno\"\nmsgstr \"One\"\n"
                              "\nmsgctxt \"Domanda\"\nmsgid \"SN\"\nmsgstr \"\"\n"
                              "\nmsgid \"Altro\"\nmsgstr \"Other\"\n");
  EXPECT_EQ(Run("complete half.po kinelab.pot"), 1);
  // One run reports all three faults, the catalog's own first and then what it lacks. A fuzzy
  // entry is named at its msgid, an empty translation at its msgstr, and a missing text at its
  // line in the template.
  EXPECT_EQ(said,
            "half.po:6: the translation of \"Uno\" is fuzzy\n"
            "half.po:11: \"SN\" is not translated\n"
            "kinelab.pot:12: \"Due\" is not in half.po (msgmerge it from the template)\n");
}

TEST_F(CatalogTool, ThePseudoLanguageBracketsEveryTextLongerByAThirdAndKeepsLetterKeys) {
  folder.Write("kinelab.pot", std::string(kHeader) +
                                  "\nmsgid \"Generalità\"\nmsgstr \"\"\n"
                                  "\n#, c-format\nmsgid \"Non trovo \\\"%s\\\"\"\nmsgstr \"\"\n"
                                  "\n#. " +
                                  kKeys +
                                  "\nmsgctxt \"Fine lavoro ?(S/N)\"\nmsgid \"SN\"\nmsgstr \"\"\n");
  ASSERT_EQ(Run("pseudo kinelab.pot \""s + kKeys + "\" pseudo.po"), 0) << said;
  const std::string pseudo = folder.Read("pseudo.po");
  // 10 characters become 13, 14 become 19 (rounded up); the place %s stays for msgfmt.
  EXPECT_NE(pseudo.find("msgid \"Generalità\"\nmsgstr \"[Generalità~~~]\"\n"), std::string::npos)
      << pseudo;
  // The c-format flag must be carried over, since it is what makes msgfmt compare the places in
  // the two texts.
  EXPECT_NE(pseudo.find("#, c-format\nmsgid \"Non trovo \\\"%s\\\"\"\n"
                        "msgstr \"[Non trovo \\\"%s\\\"~~~~~]\"\n"),
            std::string::npos)
      << pseudo;
  // Letter keys stay as they are: with brackets and tildes they would no longer be one capital for
  // each Italian letter.
  EXPECT_NE(pseudo.find("msgctxt \"Fine lavoro ?(S/N)\"\nmsgid \"SN\"\nmsgstr \"SN\"\n"),
            std::string::npos)
      << pseudo;
  // What it makes is a catalog msgfmt takes with every check on.
  const std::string command =
      "cd '" + folder.path().string() + "' && msgfmt --check -o pseudo.mo pseudo.po 2> msgfmt.txt";
  // Needs msgfmt on the path; what it complains of is shown when the check fails.
  EXPECT_EQ(std::system(command.c_str()), 0) << folder.Read("msgfmt.txt");
}

TEST_F(CatalogTool, AFileThatIsNoCatalogIsSaidSo) {
  folder.Write("bad.po", std::string(kHeader) + "\nmsgid \"a\"\nmsgsrt \"b\"\n");
  EXPECT_EQ(Check("bad.po"), 1);
  EXPECT_EQ(said, "bad.po: line 6: unknown keyword msgsrt\n");
  // A file that does not exist ends with the same exit code as a faulty one, so only the message
  // tells them apart.
  EXPECT_EQ(Check("missing.po"), 1);
  EXPECT_EQ(said, "missing.po: cannot be read\n");
}

}  // namespace
