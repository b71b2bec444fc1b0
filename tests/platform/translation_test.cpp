// The language of the run: which language the environment and --lang ask for, where its
// catalog is found, the texts and letter keys it gives, and the files of a language.
#include "platform/translation.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "support/catalogs.h"
#include "support/files.h"

namespace {

using namespace kltest;

// A catalog folder with an English and a German catalog; every test ends in Italian.
class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CompileCatalog(catalogs.path(), "en",
                               "msgid \"Generalità\"\nmsgstr \"General\"\n\n"
                               "msgid \"Città\"\nmsgstr \"Café\"\n\n"
                               "msgid \"Fine lavoro ?(S/N)\"\nmsgstr \"End of work ?(Y/N)\"\n\n"
                               "msgctxt \"Fine lavoro ?(S/N)\"\nmsgid \"SN\"\nmsgstr \"YN\"\n\n"
                               "msgctxt \"menu\"\nmsgid \"Fine\"\nmsgstr \"End\"\n\n"
                               "msgid \"Fine\"\nmsgstr \"The end\"\n"));
    ASSERT_TRUE(CompileCatalog(catalogs.path(), "de", "msgid \"Fine\"\nmsgstr \"Ende\"\n"));
  }
  void TearDown() override { SetLanguage({}); }

  ScratchFolder catalogs;
};

TEST_F(LanguageTest, ItalianIsTheMessageIdInCodePage437) {
  EXPECT_EQ(LanguageOfRun(), "it");
  EXPECT_EQ(Tr("Generalità"), "Generalit\x85");
  EXPECT_EQ(TrUtf8("Generalità"), "Generalità");
  EXPECT_EQ(TrIn("menu", "Fine"), "Fine");
}

TEST_F(LanguageTest, EnglishTextsComeFromTheCatalogInCodePage437) {
  ASSERT_TRUE(SetLanguage({"en"}, catalogs.path()));
  EXPECT_EQ(LanguageOfRun(), "en");
  EXPECT_EQ(Tr("Generalità"), "General");
  EXPECT_EQ(Tr("Città"), "Caf\x82");
  EXPECT_EQ(TrUtf8("Città"), "Café");
  // The context tells one Italian word in two places apart.
  EXPECT_EQ(Tr("Fine"), "The end");
  EXPECT_EQ(TrIn("menu", "Fine"), "End");
  // A text the catalog lacks stays Italian.
  EXPECT_EQ(Tr("Non tradotto è"), "Non tradotto \x8A");
}

TEST_F(LanguageTest, TheFirstCodeThatIsItalianOrHasACatalogWins) {
  // A folder below the catalogs, so that a code with a path in it would find the English one.
  const std::string below = (catalogs / "below").string();
  fs::create_directory(below);
  WriteFile(catalogs / "below" / "fr" / "LC_MESSAGES" / "kinelab.mo", "not a catalog at all");
  struct Case {
    std::vector<std::string> codes;
    std::string folder;
    bool found;
    const char* language;
  };
  const std::string folder = catalogs.path().string();
  const Case cases[] = {
      {{"en"}, folder, true, "en"},
      {{"en_US.UTF-8"}, folder, true, "en"},  // the region's catalog, else the language's
      {{"en_GB@euro"}, folder, true, "en"},
      {{"de_AT"}, folder, true, "de"},
      {{"fr", "de", "en"}, folder, true, "de"},
      {{"C"}, folder, true, "it"},
      {{"POSIX"}, folder, true, "it"},
      {{"C.UTF-8", "en"}, folder, true, "it"},
      {{"it_IT.UTF-8", "en"}, folder, true, "it"},
      {{"xx"}, folder, false, "it"},
      {{""}, folder, false, "it"},
      {{}, folder, true, "it"},
      {{"en"}, "", false, "it"},        // no catalog folder found
      {{"../en"}, below, false, "it"},  // a code is no path
      {{"en/../en"}, folder, false, "it"},
      {{"fr"}, below, false, "it"},  // a damaged catalog is none
      {{"fr", "../en", "de"}, below, false, "it"},
  };
  for (const Case& c : cases) {
    std::string codes;
    for (const std::string& code : c.codes) codes += "'" + code + "' ";
    EXPECT_EQ(SetLanguage(c.codes, c.folder), c.found) << codes << "in " << c.folder;
    EXPECT_EQ(LanguageOfRun(), c.language) << codes << "in " << c.folder;
  }
}

TEST(LanguageEnvironment, LanguageListThenTheFirstLocaleVariableSet) {
  using Environment = std::map<std::string, std::string>;
  struct Case {
    Environment environment;
    std::vector<std::string> codes;
  };
  const Case cases[] = {
      {{}, {}},
      {{{"LANG", "en_US.UTF-8"}}, {"en_US.UTF-8"}},
      {{{"LANGUAGE", "fr:en"}, {"LANG", "de_DE.UTF-8"}}, {"fr", "en", "de_DE.UTF-8"}},
      {{{"LANGUAGE", "::en:"}}, {"en"}},
      {{{"LC_ALL", "en_GB"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "de_DE"}}, {"en_GB"}},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "de_DE"}}, {"fr_FR"}},
      // The C locale means the program's own texts: LANGUAGE does not count then.
      {{{"LANGUAGE", "en"}, {"LC_ALL", "C"}}, {"C"}},
      {{{"LANGUAGE", "en"}, {"LANG", "C.UTF-8"}}, {"C.UTF-8"}},
      {{{"LANGUAGE", "en"}, {"LC_MESSAGES", "POSIX"}, {"LANG", "fr_FR"}}, {"POSIX"}},
  };
  for (const Case& c : cases) {
    const auto get = [&c](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    std::string shown;
    for (const auto& [name, value] : c.environment) shown += name + "=" + value + " ";
    EXPECT_EQ(LanguagesFromEnvironment(get), c.codes) << shown;
  }
}

TEST_F(LanguageTest, AnUnknownLangOptionSaysSoOnStandardErrorAndSpeaksItalian) {
  std::vector<std::string> arguments = {"kinelab-run", "--dir=x", "--lang=zz"};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  ::testing::internal::CaptureStderr();
  ChooseLanguage(static_cast<int>(argv.size()), argv.data(), "kinelab-run", {"en"});
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "kinelab-run: no catalog for the language 'zz'; going on in Italian\n");
  EXPECT_EQ(LanguageOfRun(), "it");
}

TEST_F(LanguageTest, WithoutLangTheOtherCodesCountAndSayNothing) {
  std::vector<std::string> arguments = {"kinelab"};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  ::testing::internal::CaptureStderr();
  ChooseLanguage(1, argv.data(), "kinelab", {"zz"});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(LanguageOfRun(), "it");
}

TEST_F(LanguageTest, TheBuildTreeHasTheEnglishCatalogWhereTheProgramsLook) {
  // The test program stands one folder below the build's top, as the programs do.
  std::vector<std::string> arguments = {"kinelab", "--lang=en"};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  ChooseLanguage(2, argv.data(), "kinelab");
  EXPECT_EQ(LanguageOfRun(), "en");
}

TEST(FillIn, PlacesInOrderOrByNumber) {
  struct Case {
    const char* pattern;
    std::vector<std::string> values;
    const char* filled;
  };
  const Case cases[] = {
      {"%s già presente", {"CUBO.DWG"}, "CUBO.DWG già presente"},
      {"%s e %s", {"a", "b"}, "a e b"},
      {"%2$s, then %1$s", {"a", "b"}, "b, then a"},
      {"100%% of %s", {"it"}, "100% of it"},
      {"%s and %s", {"x"}, "x and "},
      {"%d %x %", {"v"}, "%d %x %"},
      {"%0$s %3$s", {"a"}, "%0$s "},
      {"%99999999999999999999$s", {"a"}, ""},
      {"no places", {"a"}, "no places"},
  };
  for (const Case& c : cases) {
    std::string filled;
    switch (c.values.size()) {
      case 1:
        filled = FillIn(c.pattern, {c.values[0]});
        break;
      case 2:
        filled = FillIn(c.pattern, {c.values[0], c.values[1]});
        break;
    }
    EXPECT_EQ(filled, c.filled) << c.pattern;
  }
}

TEST(LetterKeys, EachLetterStandsForItsItalianOneAndItalianLettersKeepTheRest) {
  struct Case {
    const char* italian;
    const char* letters;
    char key;
    char meaning;
  };
  const Case cases[] = {
      {"SN", "YN", 'Y', 'S'},
      {"SN", "YN", 'y', 'S'},
      {"SN", "YN", 'N', 'N'},
      {"SN", "YN", 'S', 'S'},  // no clash: the Italian yes still works
      {"SN", "YN", 's', 'S'},
      {"SN", "YN", 'X', 'X'},  // anything else comes as it is
      {"SN", "YN", 27, 27},
      // "Overlaid or Separate? (O/S)" for "Sovrapposte o Distinte? (S/D)": the English S
      // means D, the Italian D still works.
      {"SD", "OS", 'O', 'S'},
      {"SD", "OS", 'S', 'D'},
      {"SD", "OS", 'D', 'D'},
      {"PAL", "PAT", 'T', 'L'},
      {"PAL", "PAT", 'L', 'L'},
      // Letters that do not match the Italian ones in number are not the question's.
      {"SN", "Y", 'Y', 'Y'},
      {"SN", "Y", 'S', 'S'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LetterKeys(c.italian, c.letters).Italian(c.key), c.meaning)
        << c.italian << " as " << c.letters << ", key " << c.key;
  }
}

TEST_F(LanguageTest, TheQuestionsLettersComeFromItsContext) {
  EXPECT_EQ(TrKeys("Fine lavoro ?(S/N)", "SN").Letters(), "SN");
  ASSERT_TRUE(SetLanguage({"en"}, catalogs.path()));
  const LetterKeys keys = TrKeys("Fine lavoro ?(S/N)", "SN");
  EXPECT_EQ(keys.Letters(), "YN");
  EXPECT_EQ(keys.Italian('Y'), 'S');
  // Another question without letters of its own keeps the Italian ones.
  EXPECT_EQ(TrKeys("Vuoi salvare? (S/N)", "SN").Letters(), "SN");
}

TEST_F(LanguageTest, AFileOfTheLanguageIsInItsFolderElseTheItalianOne) {
  ScratchFolder work;
  work.Write("Paiuto.doc", "italiano");
  work.Write("Casi.doc", "italiano");
  work.Write("en/Paiuto.doc", "english");
  work.Enter();
  EXPECT_EQ(LocalisedFileName("Paiuto.doc"), "Paiuto.doc");
  ASSERT_TRUE(SetLanguage({"en_US.UTF-8"}, catalogs.path()));
  EXPECT_EQ(LocalisedFileName("Paiuto.doc"), "en\\Paiuto.doc");
  EXPECT_EQ(LocalisedFileName("PAIUTO.DOC"), "en\\PAIUTO.DOC");
  EXPECT_EQ(LocalisedFileName("Casi.doc"), "Casi.doc");
  EXPECT_EQ(LocalisedFileName("Manual.doc"), "Manual.doc");
}

}  // namespace
