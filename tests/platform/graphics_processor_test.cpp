// Whether the window looks for an accelerated renderer at all: only where a graphics
// processor's device is there and the software rasteriser is not forced, since making a
// renderer on a machine without one loads that rasteriser only to drop it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/window_presenter.h"
#include "support/files.h"

namespace {

TEST(GraphicsProcessor, OnlyARenderNodeOrNvidiasDeviceMayHaveOne) {
  const struct {
    const char* what;
    std::vector<std::string> devices;  // files made under the devices folder
    const char* alwaysSoftware;        // LIBGL_ALWAYS_SOFTWARE
    bool may;
  } cases[] = {
      {"no devices at all", {}, nullptr, false},
      {"a display's card without a render node", {"dri/card0"}, nullptr, false},
      {"a render node", {"dri/card0", "dri/renderD128"}, nullptr, true},
      {"NVIDIA's device", {"nvidiactl", "nvidia0"}, nullptr, true},
      {"the software rasteriser forced", {"dri/renderD128"}, "1", false},
      {"the setting made 0", {"dri/renderD128"}, "0", true},
      {"the setting empty", {"dri/renderD128"}, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kltest::ScratchFolder folder;
    const std::filesystem::path dev = folder.path() / "dev";
    std::filesystem::create_directories(dev);
    for (const std::string& name : c.devices) {
      std::filesystem::create_directories((dev / name).parent_path());
      folder.Write("dev/" + name, "");
    }
    EXPECT_EQ(MayHaveGraphicsProcessor(dev.string(), c.alwaysSoftware), c.may);
  }
  EXPECT_FALSE(MayHaveGraphicsProcessor("/nonexistent-devices-folder", nullptr));
}

}  // namespace
