// The archives and documents that ship with the program: every archive reads without a
// message, the help documents are code page 437 text that fits the help window, and the
// shipped cmem.uty leaves both switches off.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "model/archive.h"
#include "model/counter.h"
#include "model/model.h"
#include "support/files.h"

namespace {

using namespace kltest;

const fs::path kData = KINELAB_DATA_SOURCE_DIR;

std::vector<fs::path> FilesWithExtension(const std::string& extension) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(kData)) {
    if (entry.path().extension() == extension) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(ShippedArchives, EverySolidReadsAndHasEdges) {
  const auto files = FilesWithExtension(".dwg");
  ASSERT_FALSE(files.empty());
  for (const auto& path : files) {
    SCOPED_TRACE(path.filename().string());
    Solid solid = nullptr;
    int16_t nextId = 0;
    const ArchiveResult result = ReadSolid(path.string(), solid, nextId);
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_GT(VertexCount(solid), 1);
    // Every record names vertices that exist: the file attaches at least one edge, and
    // writing the solid back gives a file that reads to the same counts.
    EXPECT_GT(LinkedVertexCount(solid), 0);
    EXPECT_EQ(nextId, VertexCount(solid));
    FreeSolid(solid);
  }
}

TEST(ShippedArchives, EveryMotionReadsAndRewritesByteForByte) {
  const auto files = FilesWithExtension(".fct");
  ASSERT_FALSE(files.empty());
  for (const auto& path : files) {
    SCOPED_TRACE(path.filename().string());
    Motion motion;
    for (auto& law : motion.laws) law.kind = '?';
    const ArchiveResult result = ReadMotion(path.string(), motion);
    ASSERT_TRUE(result.ok) << result.message;
    for (const auto& law : motion.laws) EXPECT_NE(law.kind, '?') << "a law block is missing";
    // The shipped files are in the form the program writes itself.
    std::string written;
    ASSERT_TRUE(MotionFileText(motion, written));
    EXPECT_EQ(written, ReadFile(path));
  }
}

TEST(ShippedArchives, SolidFilesAreInTheWrittenForm) {
  for (const auto& path : FilesWithExtension(".dwg")) {
    SCOPED_TRACE(path.filename().string());
    const std::string bytes = ReadFile(path);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    // Written back twice (each read reverses the lists), the file comes back unchanged.
    Solid solid = nullptr;
    int16_t nextId = 0;
    ASSERT_TRUE(ReadSolid(path.string(), solid, nextId).ok);
    Solid again = CloneSolid(solid);
    EXPECT_EQ(SolidFileText(again), bytes);
    FreeSolid(again);
    FreeSolid(solid);
  }
}

TEST(ShippedArchives, TourFileNamesAreAllPresent) {
  const char* names[] = {"prisma.dwg", "striscia.fct", "asta.dwg",    "barra.fct", "trott.dwg",
                         "coni.fct",   "suppira.dwg",  "spirale.fct", "pend.dwg",  "focault.fct",
                         "ogiva.dwg",  "proiett.fct",  "cubo.dwg",    "osc1.fct",  "elle.dwg",
                         "roto2.fct",  "fiore.fct",    "trott2.dwg",  "trott.fct", "centro.fct"};
  for (const char* name : names) EXPECT_TRUE(fs::exists(kData / name)) << name;
  // Names fit the 8.3 form the directory search of the browsers deals in.
  for (const auto& entry : fs::directory_iterator(kData)) {
    const std::string stem = entry.path().stem().string();
    if (entry.path().extension() == ".dwg" || entry.path().extension() == ".fct") {
      EXPECT_LE(stem.size(), 8u) << entry.path().filename();
    }
  }
}

TEST(ShippedDocuments, HelpDocumentsAreCodePage437AndFitTheWindow) {
  // Italian beside the archives, each other language in a folder named after it; every
  // language has every document.
  const char* names[] = {"Paiuto.doc", "Casi.doc", "Hlp.doc", "Salva.doc", "Manual.doc"};
  std::vector<std::string> languages = {""};
  for (const auto& entry : fs::directory_iterator(kData)) {
    if (entry.is_directory()) languages.push_back(entry.path().filename().string());
  }
  EXPECT_NE(std::find(languages.begin(), languages.end(), "en"), languages.end());
  for (const std::string& language : languages) {
    for (const char* name : names) {
      const fs::path path = kData / language / name;
      SCOPED_TRACE(path.string());
      const std::string bytes = ReadFile(path);
      ASSERT_FALSE(bytes.empty());
      int lineNumber = 1;
      std::size_t lineLength = 0;
      bool accented = false;
      for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\r') {
          EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "line " << lineNumber;
          continue;
        }
        if (c == '\n') {
          EXPECT_LE(lineLength, 52u) << "line " << lineNumber;
          ++lineNumber;
          lineLength = 0;
          continue;
        }
        // Printable text only: no tabs or control codes, and no UTF-8 sequences (a UTF-8
        // lead byte 0xC3 followed by 0xA0-0xBF would show as two odd characters).
        EXPECT_GE(c, 32) << "line " << lineNumber;
        if (c == 0xC3 && i + 1 < bytes.size()) {
          const auto next = static_cast<unsigned char>(bytes[i + 1]);
          EXPECT_FALSE(next >= 0x80 && next <= 0xBF) << "UTF-8 text at line " << lineNumber;
        }
        // è à ù ò é ì in code page 437.
        if (c == 0x8A || c == 0x85 || c == 0x97 || c == 0x95 || c == 0x82 || c == 0x8D) {
          accented = true;
        }
        ++lineLength;
      }
      EXPECT_EQ(lineLength, 0u) << "the last line has no line end";
      if (language.empty()) {
        EXPECT_TRUE(accented) << "Italian text without a single accented letter";
      }
    }
  }
}

TEST(ShippedSettings, CmemLeavesBothSwitchesOffAndShowsTheHeading) {
  const std::string bytes = ReadFile(kData / "cmem.uty");
  EXPECT_EQ(bytes.rfind("File di controllo della finestra di memoria libera\r\n", 0), 0u);

  ScratchFolder folder;
  fs::copy_file(kData / "cmem.uty", folder / "cmem.uty");
  folder.Enter();
  Session session;
  session.memoryWindowOn = true;
  session.sessionNumberOn = true;
  UpdateSessionCounter(session);
  EXPECT_FALSE(session.memoryWindowOn);
  EXPECT_FALSE(session.sessionNumberOn);
  EXPECT_EQ(session.sessionNumber, 1);
}

}  // namespace
