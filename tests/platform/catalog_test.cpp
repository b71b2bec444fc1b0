// The reader of compiled message catalogs, on catalogs msgfmt wrote and on damaged ones.
#include "platform/catalog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/catalogs.h"
#include "support/files.h"

namespace {

using namespace kltest;

// Six entries, of which four reach the compiled catalog: the empty translation and the fuzzy one
// are left out by msgfmt.
const char* const kEntries =
    "msgid \"Generalità\"\nmsgstr \"General\"\n\n"
    "msgctxt \"Fine lavoro ?(S/N)\"\nmsgid \"SN\"\nmsgstr \"YN\"\n\n"
    "msgid \"SN\"\nmsgstr \"Yes No\"\n\n"
    "msgid \"Non tradotto\"\nmsgstr \"\"\n\n"
    "#, fuzzy\nmsgid \"Incerto\"\nmsgstr \"Unsure\"\n\n"
    "msgid \"%s vertice\"\nmsgid_plural \"%s vertici\"\nmsgstr[0] \"%s vertex\"\n"
    "msgstr[1] \"%s vertices\"\n";

// Gives an empty string when the catalog cannot be compiled, so callers check the result before
// using it.
std::string CompiledBytes(const std::string& endianness) {
  ScratchFolder folder;
  if (!CompileCatalog(folder.path(), "en", kEntries, endianness)) return "";
  return ReadFile(folder / "en" / "LC_MESSAGES" / "kinelab.mo");
}

class CatalogOrder : public ::testing::TestWithParam<const char*> {};

TEST_P(CatalogOrder, FindsEveryTranslatedTextAndNothingElse) {
  const std::string bytes = CompiledBytes(GetParam());
  ASSERT_FALSE(bytes.empty());
  std::string error;
  const std::optional<Catalog> catalog = ParseCatalog(bytes, error);
  ASSERT_TRUE(catalog) << error;
  // A missing text becomes "(none)", which keeps it apart from an empty translation and spares the
  // comparisons a null pointer.
  const auto found = [&](const char* context, const char* id) {
    const std::string* text = catalog->Find(context, id);
    return text == nullptr ? std::string("(none)") : *text;
  };
  EXPECT_EQ(found("", "Generalità"), "General");
  // One id in two contexts: each its own translation.
  EXPECT_EQ(found("Fine lavoro ?(S/N)", "SN"), "YN");
  EXPECT_EQ(found("", "SN"), "Yes No");
  // An unknown context does not fall back to the "SN" that has no context.
  EXPECT_EQ(found("Altra domanda", "SN"), "(none)");
  // Neither an untranslated nor a fuzzy text is in the compiled catalog, nor the header.
  EXPECT_EQ(found("", "Non tradotto"), "(none)");
  EXPECT_EQ(found("", "Incerto"), "(none)");
  EXPECT_EQ(found("", ""), "(none)");
  // A plural entry gives its first form for its singular id.
  EXPECT_EQ(found("", "%s vertice"), "%s vertex");
  EXPECT_EQ(catalog->Size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, CatalogOrder, ::testing::Values("little", "big"),
                         [](const auto& info) { return std::string(info.param); });

// Writes the lowest byte first, whatever the machine, so it suits only the catalogs compiled as
// "little". The four bytes must already exist.
void PutWord(std::string& bytes, std::size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint32_t WordAt(const std::string& bytes, std::size_t offset) {
  uint32_t value = 0;
  // Without the cast to uint8_t a byte such as 0xFF could be sign-extended and set all the higher
  // bits.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[offset + i]);
  return value;
}

TEST(CatalogReader, RefusesWhatIsNotACatalogOrPointsOutsideItself) {
  const std::string good = CompiledBytes("little");
  // The header of a compiled catalog is seven words of 4 bytes. This also stops the test when
  // compiling failed.
  ASSERT_GT(good.size(), 28u);
  // Words 12 and 16 hold where the tables of ids and of translations start. A table entry is 8
  // bytes, a length and then an offset, and the header's entry comes first because its empty id
  // sorts before the others.
  const uint32_t originals = WordAt(good, 12);
  const uint32_t translations = WordAt(good, 16);
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The dots carry the text file past 28 bytes, so it cannot be refused just for being too short.
  std::vector<Case> cases = {
      {"empty", ""},
      {"a text file", "msgid \"a\"\nmsgstr \"b\"\n...................."},
      {"the header cut short", good.substr(0, 20)},
      {"the strings cut off", good.substr(0, translations + 8)},
  };
  std::string copy = good;
  // The major revision is the upper half of the word, so this is 2.0.
  PutWord(copy, 4, 2u << 16);
  cases.push_back({"a later major revision", copy});
  copy = good;
  // At 8 bytes an entry the table would take 0x3FFFFFFF8 bytes, which no longer fits in 32 bits.
  PutWord(copy, 8, 0x7FFFFFFF);
  cases.push_back({"more entries than bytes", copy});
  copy = good;
  // The table starts inside the file, but only half an entry fits before the end.
  PutWord(copy, 12, static_cast<uint32_t>(good.size()) - 4);
  cases.push_back({"the table of ids past the end", copy});
  copy = good;
  // Added to the id's offset in 32 bits, this length would wrap round to a small number that looks
  // inside the file.
  PutWord(copy, originals + 8, 0xFFFFFFF0u);  // the second id's length
  cases.push_back({"an id longer than the file", copy});
  copy = good;
  PutWord(copy, translations + 4, 0xFFFFFFFFu);  // the header's offset
  cases.push_back({"a text at an offset past the end", copy});
  // The first translation that is not the header: a byte that starts no UTF-8 sequence.
  copy = good;
  const uint32_t textOffset = WordAt(good, translations + 8 + 4);
  copy[textOffset] = '\xFF';
  cases.push_back({"a text not in UTF-8", copy});
  copy = good;
  const std::size_t charset = copy.find("charset=UTF-8");
  ASSERT_NE(charset, std::string::npos);
  // Both names have 13 characters, so no offset or length in the file shifts and only the charset
  // is wrong.
  copy.replace(charset, 13, "charset=CP850");
  cases.push_back({"a catalog in another charset", copy});

  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseCatalog(c.bytes, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
  std::string error;
  // The undamaged bytes are accepted, so each damaged copy above is refused for its one change.
  EXPECT_TRUE(ParseCatalog(good, error)) << error;
}

}  // namespace
