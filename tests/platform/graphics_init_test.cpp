// Starting and stopping the graphics screen, the driver file and registrations.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/detail/resource_format.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "support/fresh_program.h"

namespace {

using namespace kltest;

// Checks how graphics starts, stops and accepts registered drivers and fonts, using a scratch
// folder as the driver directory. A test first puts files there, copied from the generated
// resources or written with broken content, then calls Start, which asks for detection and returns
// the graphics result. Reading that result resets it, so a test reads it once after each action it
// wants to judge. The checks then look at what the failure or success left behind: the active
// flag, the screen mode, the settings and the loaded driver.
const fs::path kResources = fs::path(KINELAB_BINARY_DIR) / "resources";

// A fresh graphics state with nothing registered; the scratch folder is the driver directory.
class StartTest : public FreshProgram {
 protected:
  StartTest() : FreshProgram(Graphics::kOff) {}
  // Copy a generated resource into the scratch directory under another name.
  void CopyResource(const std::string& name, const std::string& as) {
    // Overwriting lets a test replace a file it already wrote, as the goth.chr test does when a
    // real font image follows the garbage.
    fs::copy_file(kResources / name, dir_ / as, fs::copy_options::overwrite_existing);
  }
  void Write(const std::string& name, const std::string& bytes) { folder.Write(name, bytes); }
  // Asks for detection again on each call, because InitGraph takes both variables by reference and
  // leaves the detected driver in driver_. The result is consumed here: callers must use the
  // returned value, as a second GraphResult gives grOk.
  int Start() {
    driver_ = DETECT;
    mode_ = 0;
    InitGraph(driver_, mode_, dir_.string());
    return GraphResult();
  }

  const fs::path dir_ = folder.path();
  int driver_ = DETECT;
  int mode_ = 0;
};

TEST_F(StartTest, WithoutADisplayNothingIsDetected) {
  fake.hasDisplay = false;
  int driver = 0;
  int mode = 0;
  DetectGraph(driver, mode);
  EXPECT_EQ(driver, grNotDetected);
  // DetectGraph has put its error code in driver, so detection must be requested anew.
  driver = DETECT;
  // The directory holds no driver file either, yet the answer is grNotDetected and not
  // grFileNotFound: the missing display decides first.
  InitGraph(driver, mode, dir_.string());
  EXPECT_EQ(GraphResult(), grNotDetected);
  EXPECT_FALSE(GraphicsActive());
}

TEST_F(StartTest, DetectionFindsTheVgaWhoseTwoPageModeTheCallerChooses) {
  int driver = 0;
  int mode = 0;
  DetectGraph(driver, mode);
  EXPECT_EQ(driver, VGA);
  CopyResource("egavga.bgi", "egavga.bgi");
  // The mode counts because driver now holds VGA and not DETECT. Start would not do here, since it
  // sets both variables back.
  mode = VGAMED;
  InitGraph(driver, mode, dir_.string());
  EXPECT_EQ(GraphResult(), grOk);
  EXPECT_EQ(GetGraphMode(), VGAMED);
}

TEST_F(StartTest, AMissingOrBadDriverFileLeavesGraphicsOff) {
  struct BadDriver {
    const char* name;
    const char* content;  // nullptr: no file at all
    int expected;
  };
  const BadDriver cases[] = {
      {"missing", nullptr, grFileNotFound},
      {"empty", "", grInvalidDriver},
      {"text", "this is not a driver, only some text that is long enough", grInvalidDriver},
  };
  for (const BadDriver& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the file of the case before; removing a file that does not exist is no error, so the
    // first round passes too.
    fs::remove(dir_ / "egavga.bgi");
    // An empty string still creates a file, of zero bytes, which must give grInvalidDriver; only
    // nullptr leaves the directory without one.
    if (c.content != nullptr) Write("egavga.bgi", c.content);
    EXPECT_EQ(Start(), c.expected);
    EXPECT_FALSE(GraphicsActive());
    EXPECT_EQ(CurrentScreenMode(), ScreenMode::Console);
    EXPECT_EQ(GraphResult(), grOk) << "reading the result resets it";
  }
  // A driver file cut short is refused too.
  std::ifstream in(kResources / "egavga.bgi", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Dropping only the last byte keeps the start of the file intact, so the refusal has to come
  // from the length or the end of the data.
  Write("egavga.bgi", bytes.substr(0, bytes.size() - 1));
  EXPECT_EQ(Start(), grInvalidDriver);
}

TEST_F(StartTest, TheGeneratedDriverFileStartsGraphicsWhateverTheCaseOfItsName) {
  CopyResource("egavga.bgi", "EGAVGA.BGI");
  // Takes away any mark left by the setup, so that the one found below comes from Start.
  TakeScreenDirty();
  EXPECT_EQ(Start(), grOk);
  EXPECT_TRUE(GraphicsActive());
  EXPECT_EQ(CurrentScreenMode(), ScreenMode::Graphics);
  EXPECT_TRUE(TakeScreenDirty());
  EXPECT_EQ(driver_, VGA);
}

TEST_F(StartTest, TextModeAndBackKeepTheDriver) {
  CopyResource("egavga.bgi", "egavga.bgi");
  ASSERT_EQ(Start(), grOk);
  // Red differs from the fresh fill colour and the bar covers pixel (0,0), so both the cleared
  // page and the reset settings can be told from leftovers.
  SetFillStyle(SOLID_FILL, RED);
  Bar(0, 0, 10, 10);
  RestoreCrtMode();
  EXPECT_FALSE(GraphicsActive());
  EXPECT_EQ(CurrentScreenMode(), ScreenMode::Console);
  fs::remove(dir_ / "egavga.bgi");  // the driver stays loaded
  SetGraphMode(GetGraphMode());
  EXPECT_EQ(GraphResult(), grOk);
  EXPECT_TRUE(GraphicsActive());
  EXPECT_EQ(CurrentScreenMode(), ScreenMode::Graphics);
  EXPECT_EQ(PageData(0)[0], BLACK) << "the pages start cleared";
  FillSettingsType fill;
  GetFillSettings(fill);
  EXPECT_EQ(fill.color, WHITE) << "and the settings fresh";
  CloseGraph();
  EXPECT_FALSE(GraphicsActive());
  EXPECT_EQ(CurrentScreenMode(), ScreenMode::Console);
  // The file was removed above while the driver stayed loaded, so this failure shows that
  // CloseGraph let go of the driver.
  EXPECT_EQ(Start(), grFileNotFound) << "after CloseGraph the file is needed again";
}

TEST_F(StartTest, SetGraphModeWithoutADriverFails) {
  SetGraphMode(VGAMED);
  EXPECT_EQ(GraphResult(), grNoInitGraph);
  EXPECT_FALSE(GraphicsActive());
}

TEST_F(StartTest, ARegisteredDriverNeedsNoFile) {
  // The scratch directory stays empty, so the start below can only take its driver from this
  // registration.
  EXPECT_GE(RegisterBGIdriver(BuiltInDriverImage()), 0);
  EXPECT_EQ(Start(), grOk);
  EXPECT_TRUE(GraphicsActive());
}

TEST_F(StartTest, RegistrationRefusesBadImages) {
  // The driver image has a fixed size, while a font's size is worked out from the image itself.
  // Copies are needed because the bad variants below change single bytes.
  std::vector<uint8_t> driver(BuiltInDriverImage(), BuiltInDriverImage() + gfx::kDriverFileSize);
  std::vector<uint8_t> font(
      BuiltInFontImage(TRIPLEX_FONT),
      BuiltInFontImage(TRIPLEX_FONT) + gfx::FontImageSize(BuiltInFontImage(TRIPLEX_FONT)));
  // Registration receives a pointer without a length, so the zeros fill a roomy buffer for the
  // checks to read from.
  std::vector<uint8_t> zeros(8192, 0);
  std::vector<uint8_t> wrongVersion = driver;
  wrongVersion[6] = 99;
  std::vector<uint8_t> fontWrongVersion = font;
  fontWrongVersion[6] = 99;
  std::vector<uint8_t> fontBadNumber = font;
  // Valid stroke fonts are numbered 1 to 4, so 9 names none.
  fontBadNumber[8] = 9;

  struct Case {
    const char* name;
    const uint8_t* image;
  };
  const Case badDrivers[] = {{"null", nullptr},
                             {"zeros", zeros.data()},
                             {"a font", font.data()},
                             {"other version", wrongVersion.data()}};
  for (const Case& c : badDrivers) {
    SCOPED_TRACE(c.name);
    EXPECT_LT(RegisterBGIdriver(c.image), 0);
    EXPECT_EQ(GraphResult(), grInvalidDriver);
  }
  const Case badFonts[] = {{"null", nullptr},
                           {"zeros", zeros.data()},
                           {"the driver", driver.data()},
                           {"other version", fontWrongVersion.data()},
                           {"no such font number", fontBadNumber.data()}};
  for (const Case& c : badFonts) {
    SCOPED_TRACE(c.name);
    EXPECT_LT(RegisterBGIfont(c.image), 0);
    EXPECT_EQ(GraphResult(), grInvalidFont);
  }
  EXPECT_EQ(Start(), grFileNotFound) << "a refused driver is not registered";
  // Registering a font returns its number, and the earlier refusals do not stand in the way of
  // good images.
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(RegisterBGIfont(BuiltInFontImage(n)), n);
  EXPECT_EQ(BuiltInFontImage(0), nullptr);
  EXPECT_EQ(BuiltInFontImage(5), nullptr);
}

TEST_F(StartTest, FontImagesWithInconsistentTablesAreRefused) {
  const uint8_t* image = BuiltInFontImage(SMALL_FONT);
  const size_t size = gfx::FontImageSize(image);
  std::vector<uint8_t> bytes(image, image + size);
  // The untouched image must parse first; otherwise the refusals below would prove nothing about
  // the bytes changed.
  ASSERT_TRUE(gfx::ParseFont(bytes.data(), bytes.size()));
  EXPECT_FALSE(gfx::ParseFont(bytes.data(), bytes.size() - 1)) << "truncated";
  // A glyph whose points run past the end of the point table.
  std::vector<uint8_t> badGlyph = bytes;
  // Glyph entries take 8 bytes each and are indexed by character code: 'A' is 65, so its entry
  // starts 520 bytes after the header.
  const size_t entry = gfx::kFontHeaderSize + 'A' * 8;
  badGlyph[entry + 4] = 0xFF;
  badGlyph[entry + 5] = 0xFF;
  EXPECT_FALSE(gfx::ParseFont(badGlyph.data(), badGlyph.size()));
  // Letters that stand a negative height above or below the baseline: a text would have a
  // negative size.
  for (const size_t field : {size_t{10}, size_t{12}}) {
    SCOPED_TRACE(field == 10 ? "cap height" : "descent");
    std::vector<uint8_t> negative = bytes;
    // Low byte first, F0 FF is 0xFFF0, which is -16 as a signed 16-bit number.
    negative[field] = 0xF0;
    negative[field + 1] = 0xFF;
    EXPECT_FALSE(gfx::ParseFont(negative.data(), negative.size()));
  }
}

TEST_F(StartTest, StrokeFontsLoadFromTheDriverDirectoryOrFallBackToTheDefault) {
  CopyResource("egavga.bgi", "egavga.bgi");
  CopyResource("trip.chr", "TRIP.CHR");
  ASSERT_EQ(Start(), grOk);
  SetTextStyle(TRIPLEX_FONT, HORIZ_DIR, 3);
  EXPECT_EQ(GraphResult(), grOk);
  TextSettingsType text;
  GetTextSettings(text);
  EXPECT_EQ(text.font, TRIPLEX_FONT);
  // Kept to show below that the fallback really changes the font and does not go on measuring with
  // the triplex one.
  const int triplexWidth = TextWidth("Menu");

  SetTextStyle(GOTHIC_FONT, HORIZ_DIR, 3);  // goth.chr is not there
  EXPECT_EQ(GraphResult(), grFontNotFound);
  GetTextSettings(text);
  EXPECT_EQ(text.font, DEFAULT_FONT);
  EXPECT_EQ(text.charsize, 3);
  // Four letters of 8 pixels at size 3 make 96: the requested size survives the change of font.
  EXPECT_EQ(TextWidth("Menu"), 4 * 8 * 3) << "the default font stands in";
  EXPECT_NE(TextWidth("Menu"), triplexWidth);

  Write("goth.chr", "garbage");
  SetTextStyle(GOTHIC_FONT, HORIZ_DIR, 3);
  // An unreadable font file gives the same code as an absent one.
  EXPECT_EQ(GraphResult(), grFontNotFound);
  // A font file holding another font's image is refused as well.
  CopyResource("sans.chr", "goth.chr");
  SetTextStyle(GOTHIC_FONT, HORIZ_DIR, 3);
  EXPECT_EQ(GraphResult(), grFontNotFound);
}

TEST_F(StartTest, BuiltInImagesAreTheGeneratedFiles) {
  const struct {
    const char* file;
    const uint8_t* image;
    size_t size;
  } files[] = {
      {"egavga.bgi", BuiltInDriverImage(), gfx::kDriverFileSize},
      {"trip.chr", BuiltInFontImage(1), gfx::FontImageSize(BuiltInFontImage(1))},
      {"litt.chr", BuiltInFontImage(2), gfx::FontImageSize(BuiltInFontImage(2))},
      {"sans.chr", BuiltInFontImage(3), gfx::FontImageSize(BuiltInFontImage(3))},
      {"goth.chr", BuiltInFontImage(4), gfx::FontImageSize(BuiltInFontImage(4))},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    std::ifstream in(kResources / f.file, std::ios::binary);
    ASSERT_TRUE(in);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Sizes must agree before the bytes are compared, or memcmp could read past the end of the
    // shorter block.
    ASSERT_EQ(bytes.size(), f.size);
    EXPECT_EQ(std::memcmp(bytes.data(), f.image, f.size), 0);
  }
}

TEST_F(StartTest, ErrorMessagesNameEachFailure) {
  const int codes[] = {grOk,        grNoInitGraph, grNotDetected, grFileNotFound, grInvalidDriver,
                       grNoLoadMem, grError,       grInvalidFont, grFontNotFound};
  std::vector<std::string> seen;
  for (int code : codes) {
    const std::string message = GraphErrorMsg(code);
    EXPECT_FALSE(message.empty());
    // Comparing with every earlier message covers each pair once, 36 pairs for the nine codes.
    for (const std::string& other : seen) EXPECT_NE(message, other);
    seen.push_back(message);
  }
}

}  // namespace
