// Putting the screen's picture into the window, the cheapest way the machine allows, and
// only the parts that changed where that way can.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/screen_picture.h"
#include "platform/shared/screen_layout.h"
#include "platform/shared/sharp_scaler.h"

// How the picture reaches the window.
enum class PresentPath {
  // The window's own surface (shared memory with the X server): the processor scales the
  // changed rectangles and only those are copied. The cheapest where the renderers have no
  // graphics processor behind them.
  kWindowSurface,
  // An SDL renderer showing a picture-sized texture that the processor scales, changed
  // rectangles uploaded, one unscaled copy a present: a renderer on a software rasteriser.
  kRendererCpuScaling,
  // An SDL renderer with a graphics processor: the screen-sized texture (changed rows
  // uploaded) is enlarged by whole factors into a target texture, then filtered linearly to
  // the picture size.
  kRendererGpuScaling,
};

// Whether an OpenGL renderer string names a rasteriser that runs on the processor.
bool IsSoftwareRasteriser(const std::string& glRenderer);
// Whether the machine may have a graphics processor that an accelerated renderer would draw
// on: devices (normally "/dev") holds a render node (dri/renderD...) or NVIDIA's device
// (nvidiactl), and alwaysSoftware (LIBGL_ALWAYS_SOFTWARE) does not force the software
// rasteriser. Without one an accelerated renderer can only be that rasteriser.
bool MayHaveGraphicsProcessor(const std::string& devices, const char* alwaysSoftware);

class WindowPresenter {
 public:
  // Choose the path for the window: the renderer named by SDL_RENDER_DRIVER when it is set,
  // else the accelerated renderer, or the window surface when that renderer would draw on
  // the processor: at once where there is no graphics processor at all, so that the
  // software rasteriser is never loaded (it stays resident, tens of megabytes, once made).
  // KINELAB_SCALING=cpu or gpu makes a renderer scale on the processor or on the renderer whatever
  // it runs on (for measuring one against the other).
  static std::unique_ptr<WindowPresenter> Create(SDL_Window* window);
  ~WindowPresenter();
  WindowPresenter(const WindowPresenter&) = delete;
  WindowPresenter& operator=(const WindowPresenter&) = delete;

  PresentPath Path() const { return path_; }
  // The renderer's name and, for OpenGL, what draws ("opengl: llvmpipe ..."); "" without one.
  const std::string& RendererName() const { return rendererName_; }
  // Show the picture. changed: the rectangles of the picture that differ from the one shown
  // last; everything: the whole window must be drawn again (first picture, new size, exposed).
  void Present(const ScreenPicture& picture, const std::vector<PixelRect>& changed,
               bool everything);
  // Where the picture was put at the last present.
  const ScreenLayout& Layout() const { return layout_; }
  // The size of what the window shows in pixels (more than the window's size on a
  // high-density display); false when it cannot be told.
  bool OutputSize(int& width, int& height) const;
  // The renderer lost its textures.
  void DropTextures();

 private:
  WindowPresenter(SDL_Window* window, SDL_Renderer* renderer, PresentPath path,
                  std::string rendererName);
  // The layout for the window's present output size and this source; true when it changed.
  bool UpdateLayout(int sourceWidth, int sourceHeight);
  void PresentToSurface(const ScreenPicture& picture, const std::vector<PixelRect>& changed,
                        bool everything);
  void PresentCpuScaled(const ScreenPicture& picture, const std::vector<PixelRect>& changed,
                        bool everything);
  void PresentGpuScaled(const ScreenPicture& picture, const std::vector<PixelRect>& changed,
                        bool everything);

  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };
  bool EnsureTexture(Texture& t, int width, int height, int access, SDL_ScaleMode scale);

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  PresentPath path_;
  std::string rendererName_;
  ScreenLayout layout_;
  int outputWidth_ = 0, outputHeight_ = 0, sourceWidth_ = 0, sourceHeight_ = 0;
  SharpScaler scaler_;
  Texture source_, prescaled_, picture_;
  // The scaled picture (processor scaling) or the source in RGB (renderer scaling).
  std::vector<uint32_t> pixels_;
};
