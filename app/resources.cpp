/*
 * Registers graphics resources held in memory, or finds the folder from which they are to be
 * loaded. The built-in path stops at the first refusal, writes the graphics error and ends the
 * program. The disk path tries the folder named in cfont.uty, then the current one, and asks on
 * the console when a file is missing from the folder it settled on.
 */
#include "app/resources.h"

#include <array>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/runtime.h"

namespace {

constexpr const char* kPathFileHeading = "File di controllo del path dei fonts";
constexpr std::size_t kMaxPathLine = 255;

// A failed read gives an empty line, so an empty cfont.uty does not match the heading and is
// ignored.
std::string ReadPathLine(TextFile& file) {
  std::string line;
  if (!file.ReadLine(line, kMaxPathLine)) return {};
  return line;
}

// The directory named in cfont.uty when it holds the driver; empty otherwise.
std::string DirectoryFromPathFile() {
  if (!FileFound("cfont.uty")) return {};
  TextFile file;
  if (!file.OpenRead("cfont.uty")) return {};
  std::string directory;
  // The first line must equal the heading exactly before the second is taken as the folder. Just
  // the driver is looked for here; FindGraphicsDirectory checks the fonts.
  if (ReadPathLine(file) == kPathFileHeading) {
    directory = ReadPathLine(file);
    if (!FileFound(directory + "\\" + kDriverFileName)) directory.clear();
  }
  file.Close();
  return directory;
}

}  // namespace

std::optional<std::string> RegisterGraphicsResources(const GraphicsResource* resources, int count) {
  for (int i = 0; i < count; ++i) {
    const GraphicsResource& resource = resources[i];
    const int result =
        resource.isDriver ? RegisterBGIdriver(resource.image) : RegisterBGIfont(resource.image);
    // Registration returns a negative code on refusal. Stopping here leaves GraphResult's error
    // belonging to the resource whose name is returned.
    if (result < 0) return resource.name;
  }
  return std::nullopt;
}

void RegisterBuiltInGraphics() {
  const std::array<GraphicsResource, 5> resources = {{
      {"EGA/VGA", BuiltInDriverImage(), true},
      {"Gothic", BuiltInFontImage(GOTHIC_FONT), false},
      {"SansSerif", BuiltInFontImage(SANS_SERIF_FONT), false},
      {"Small", BuiltInFontImage(SMALL_FONT), false},
      {"Triplex", BuiltInFontImage(TRIPLEX_FONT), false},
  }};
  const auto refused = RegisterGraphicsResources(resources.data(), resources.size());
  if (refused) ReportRegistrationFailure(*refused);
}

void ReportRegistrationFailure(const std::string& name) {
  // GraphResult resets the stored error when it is read, so it is called once, right where the
  // message is built.
  WriteLn(name + ": " + GraphErrorMsg(GraphResult()));
  Halt(1);
}

std::string FindGraphicsDirectory() {
  std::string directory = DirectoryFromPathFile();
  // With no folder the prefix is empty and the names are looked up in the current one; "C:\BGI"
  // gives "C:\BGI\egavga.bgi".
  const std::string prefix = directory.empty() ? "" : directory + "\\";
  for (const char* file : kGraphicsFileNames) {
    if (FileFound(prefix + file)) continue;
    ClrScr();
    WriteLn("'Girevola' : i files di gestione della grafica");
    WriteLn("non sono stati trovati n\x82 nella directory indicata in CFONT.UTY,");
    WriteLn("n\x82 in quella corrente.");
    GotoXY(1, 10);
    WriteLn("Immettere path completo per 'egavga.bgi' e per i fonts (devono");
    Write("essere contenuti nella stessa directory) :");
    // Taken as typed: a wrong directory shows up when the graphics fail to start.
    directory = ReadLine();
    break;
  }
  // The names are DOS-style ("C:\KINELAB"); the driver loader gets the folder they mean here.
  return directory.empty() ? directory : ResolvePath(directory);
}
