// Where the graphics driver and the stroke fonts come from: built into kinelab, or files in
// a directory that kinelabd finds.
#pragma once

#include <optional>
#include <string>

// One resource to register: its name in the failure message, its file image, whether it is
// the driver (otherwise a font).
struct GraphicsResource {
  std::string name;
  const void* image = nullptr;
  bool isDriver = false;
};

// Register the built-in driver and the four built-in fonts; the first refusal ends the
// program with exit code 1.
void RegisterBuiltInGraphics();
// Register the resources in order; the name of the first one refused, if any.
std::optional<std::string> RegisterGraphicsResources(const GraphicsResource* resources, int count);
// Write the refused resource's name and the graphics error, then end with exit code 1.
[[noreturn]] void ReportRegistrationFailure(const std::string& name);
// kinelabd: the directory holding the driver and the fonts (from cfont.uty, the current
// directory, or typed by the user); empty for the current directory.
std::string FindGraphicsDirectory();
