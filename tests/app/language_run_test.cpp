// Whole-program runs in another language than Italian: the texts that come from the catalog,
// the letters that answer a question, the help documents of the language, a language without
// a catalog.
#include "support/program_run.h"

namespace {

using namespace kltest;

class LanguageRun : public ProgramRun {
 protected:
  // One cycle of the main animation of the rolling wheel in plan, up to the closing question.
  static std::string CycleThenQuestion() {
    return kPastTitle + MenuRow(4) +
           "type e\nkey Enter\nline ruota\ntype e\nline rotola\ntype L\nline 3\n" + MenuRow(5) +
           "type n\ntype n\nkey Esc\nkey Esc\nkey Esc\nkey Esc\nkey Esc\n";
  }
};

struct AnswerCase {
  const char* name;
  const char* options;
  const char* question;  // as drawn, UTF-8
  const char* answer;
  bool ends;
};

class EndAnswers : public LanguageRun, public ::testing::WithParamInterface<AnswerCase> {};

// The closing question takes the letters of the language, and the Italian ones where they
// do not clash with them: a class's habits and its key scripts keep working.
TEST_P(EndAnswers, TheLettersOfTheLanguageAndTheItalianOnesEndTheRun) {
  const AnswerCase& c = GetParam();
  Seed({"ruota.dwg", "rotola.fct", "centro.fct"});
  const int code = Run(CycleThenQuestion() + "type " + c.answer + "\nshot after.png\nkey Alt-X\n",
                       std::string(c.options) + " " + kTextsOption);
  ASSERT_EQ(code, 0) << LogText();
  EXPECT_TRUE(ShowedText(c.question));
  const Picture after = ShotNamed("after.png");
  if (c.ends) {
    // The closing page: "Fine Sessione" in light cyan in the main window.
    EXPECT_GT(CountColour(after, {101, 51, 539, 229}, LIGHTCYAN), 1000);
  } else {
    // The main menu of the next cycle, in green.
    EXPECT_GT(CountColour(after, {101, 51, 539, 229}, GREEN), 1000);
    EXPECT_TRUE(LogHas("console       Goodbye....")) << LogText();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, EndAnswers,
    ::testing::Values(AnswerCase{"EnglishY", "--lang=en", "End of work ?(Y/N)", "y", true},
                      AnswerCase{"EnglishCapitalY", "--lang=en", "End of work ?(Y/N)", "Y", true},
                      AnswerCase{"ItalianSInEnglish", "--lang=en", "End of work ?(Y/N)", "s", true},
                      AnswerCase{"EnglishN", "--lang=en", "End of work ?(Y/N)", "n", false},
                      AnswerCase{"ItalianS", "", "Fine lavoro ?(S/N)", "s", true},
                      AnswerCase{"EnglishYInItalian", "", "Fine lavoro ?(S/N)", "y", false}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(LanguageRun, TheHelpSpeaksEnglishAndShowsTheEnglishDocument) {
  Seed({"Paiuto.doc", "en/Paiuto.doc", "Casi.doc"});
  const std::string script = kPastTitle +
                             "key F1\nkey Enter\nkey Esc\n"            // topic 1, its document
                             "key F1\nkey Down\nkey Enter\nkey Esc\n"  // topic 2
                             "key Alt-X\n";
  ASSERT_EQ(Run(script, "--lang=en " + kTextsOption), 0) << LogText();
  EXPECT_TRUE(ShowedText("- Notable examples"));
  EXPECT_TRUE(ShowedText("<Esc> to leave"));
  EXPECT_TRUE(ShowedText("NOTABLE EXAMPLES")) << "the first line of en/Paiuto.doc";
  // Without an English Casi.doc, the Italian one.
  EXPECT_TRUE(ShowedText("PERCORSO GUIDATO: I DIECI CASI PARTICOLARI"));
  // What is not yet in the catalog stays Italian, the main menu's rows among them.
  EXPECT_TRUE(ShowedText("- Visione dei solidi"));

  ASSERT_EQ(Run(script, kTextsOption), 0) << LogText();
  EXPECT_TRUE(ShowedText("- Esempi Notevoli"));
  EXPECT_TRUE(ShowedText("ESEMPI NOTEVOLI"));
  EXPECT_FALSE(ShowedText("NOTABLE EXAMPLES"));
}

// The pseudo-language of the layout tests: every text of the catalog bracketed and longer,
// so that a text drawn without brackets is one that bypasses the catalog.
TEST_F(LanguageRun, ThePseudoLanguageBracketsTheCatalogsTexts) {
  ASSERT_EQ(Run(kPastTitle + "key F1\nkey Esc\nkey Alt-X\n", "--lang=pseudo " + kTextsOption), 0)
      << LogText();
  EXPECT_TRUE(ShowedText("[- Esempi Notevoli~~~~~~]"));
  EXPECT_TRUE(ShowedText("[<Esc> per Uscire~~~~~]"));
  EXPECT_TRUE(ShowedText("- Visione dei solidi")) << "not yet in the catalog";
}

TEST_F(LanguageRun, ALanguageWithoutACatalogIsItalianWithALineOnStandardError) {
  ASSERT_EQ(Run(kPastTitle + "key F1\nkey Esc\nkey Alt-X\n", "--lang=xx " + kTextsOption), 0)
      << LogText();
  EXPECT_EQ(ReadFile(root / "stderr.txt"),
            "kinelab-run: no catalog for the language 'xx'; going on in Italian\n");
  EXPECT_TRUE(ShowedText("- Esempi Notevoli"));
}

}  // namespace
