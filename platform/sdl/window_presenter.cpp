#include "platform/sdl/window_presenter.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// A window surface the scaler can write into directly: 32-bit pixels 0x??RRGGBB.
bool UsableSurface(const SDL_Surface* surface) {
  return surface != nullptr && surface->format != nullptr &&
         (surface->format->format == SDL_PIXELFORMAT_RGB888 ||
          surface->format->format == SDL_PIXELFORMAT_ARGB8888);
}

// The renderer's name, with what draws for OpenGL ones; software tells whether it all runs
// on the processor.
std::string DescribeRenderer(SDL_Renderer* renderer, bool& software) {
  SDL_RendererInfo info{};
  software = false;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return "";
  std::string name = info.name != nullptr ? info.name : "";
  software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (name.rfind("opengl", 0) == 0) {
    // The renderer's context is current once it is made, so OpenGL can say who draws.
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* drawer = getString != nullptr ? getString(kGlRenderer) : nullptr;
    if (drawer != nullptr) {
      const std::string text = reinterpret_cast<const char*>(drawer);
      name += ": " + text;
      software = software || IsSoftwareRasteriser(text);
    }
  }
  return name;
}

// What one more upload costs, in pixels uploaded.
constexpr long kUploadCostPixels = 32 * 1024;

long Area(const PixelRect& r) {
  return static_cast<long>(r.width) * r.height;
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.width, b.x + b.width),
            y1 = std::max(a.y + a.height, b.y + b.height);
  return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

// Rectangles joined while one upload of the two together costs less than two uploads.
std::vector<PixelRect> JoinForUpload(std::vector<PixelRect> rects) {
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t i = 0; i < rects.size() && !joined; ++i) {
      for (std::size_t j = i + 1; j < rects.size() && !joined; ++j) {
        const PixelRect both = Union(rects[i], rects[j]);
        if (Area(both) <= Area(rects[i]) + Area(rects[j]) + kUploadCostPixels) {
          rects[i] = both;
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
          joined = true;
        }
      }
    }
  }
  return rects;
}

SDL_Rect ToSdl(const PixelRect& r, int dx, int dy) {
  return SDL_Rect{r.x + dx, r.y + dy, r.width, r.height};
}

}  // namespace

bool IsSoftwareRasteriser(const std::string& glRenderer) {
  std::string lower = glRenderer;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Mesa's llvmpipe, softpipe and swrast ("Software Rasterizer"), and the one of Windows.
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "gdi generic"})
    if (lower.find(name) != std::string::npos) return true;
  return false;
}

bool MayHaveGraphicsProcessor(const std::string& devices, const char* alwaysSoftware) {
  if (alwaysSoftware != nullptr && *alwaysSoftware != '\0' &&
      std::strcmp(alwaysSoftware, "0") != 0) {
    return false;
  }
  std::error_code error;
  if (std::filesystem::exists(devices + "/nvidiactl", error)) return true;
  for (const auto& entry : std::filesystem::directory_iterator(devices + "/dri", error)) {
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  }
  return false;
}

std::unique_ptr<WindowPresenter> WindowPresenter::Create(SDL_Window* window) {
  // The window surface of the window system itself (X11's shared memory), not one that SDL
  // would put on a renderer of its own: that would be a full-window copy each time again.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  const char* scalingSetting = std::getenv("KINELAB_SCALING");
  const std::string scaling = scalingSetting != nullptr ? scalingSetting : "";
  const bool rendererNamed = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  // Mesa's software rasteriser spreads each frame over threads that cost more to keep in
  // step than the frame costs to draw: one thread draws a window's picture for a third less
  // processor time. Graphics processors' drivers do not read the setting, and one the user
  // made is kept.
  setenv("LP_NUM_THREADS", "1", 0);

  // Without a graphics processor an accelerated renderer would be the software rasteriser:
  // the window surface is taken without making one.
  if (!rendererNamed && !MayHaveGraphicsProcessor("/dev", std::getenv("LIBGL_ALWAYS_SOFTWARE")) &&
      UsableSurface(SDL_GetWindowSurface(window))) {
    return std::unique_ptr<WindowPresenter>(
        new WindowPresenter(window, nullptr, PresentPath::kWindowSurface, ""));
  }
  // No vertical sync: a present that waited for the next refresh would make every keyboard
  // poll of a drawing loop wait too; the backend paces the presents itself.
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, rendererNamed ? 0 : SDL_RENDERER_ACCELERATED);
  bool software = false;
  std::string name = renderer != nullptr ? DescribeRenderer(renderer, software) : "";
  if (!rendererNamed && (renderer == nullptr || software)) {
    // Without a graphics processor every present through a renderer is a full-window
    // copy on the processor; the window surface copies only what changed.
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    if (UsableSurface(SDL_GetWindowSurface(window))) {
      return std::unique_ptr<WindowPresenter>(
          new WindowPresenter(window, nullptr, PresentPath::kWindowSurface, name));
    }
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    name = renderer != nullptr ? DescribeRenderer(renderer, software) : "";
  }
  if (renderer == nullptr) return nullptr;
  PresentPath path = software ? PresentPath::kRendererCpuScaling : PresentPath::kRendererGpuScaling;
  if (scaling == "cpu") path = PresentPath::kRendererCpuScaling;
  if (scaling == "gpu" && SDL_RenderTargetSupported(renderer)) {
    path = PresentPath::kRendererGpuScaling;
  }
  if (path == PresentPath::kRendererGpuScaling && !SDL_RenderTargetSupported(renderer)) {
    path = PresentPath::kRendererCpuScaling;
  }
  return std::unique_ptr<WindowPresenter>(new WindowPresenter(window, renderer, path, name));
}

WindowPresenter::WindowPresenter(SDL_Window* window, SDL_Renderer* renderer, PresentPath path,
                                 std::string rendererName)
    : window_(window), renderer_(renderer), path_(path), rendererName_(std::move(rendererName)) {}

WindowPresenter::~WindowPresenter() {
  DropTextures();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
}

void WindowPresenter::DropTextures() {
  for (Texture* t : {&source_, &prescaled_, &picture_}) {
    if (t->texture != nullptr) SDL_DestroyTexture(t->texture);
    *t = Texture{};
  }
}

bool WindowPresenter::EnsureTexture(Texture& t, int width, int height, int access,
                                    SDL_ScaleMode scale) {
  if (t.texture != nullptr && t.width == width && t.height == height) return true;
  if (t.texture != nullptr) SDL_DestroyTexture(t.texture);
  t.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, access, width, height);
  t.width = width;
  t.height = height;
  if (t.texture == nullptr) return false;
  SDL_SetTextureScaleMode(t.texture, scale);
  return true;
}

bool WindowPresenter::OutputSize(int& width, int& height) const {
  if (renderer_ != nullptr) return SDL_GetRendererOutputSize(renderer_, &width, &height) == 0;
  const SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return false;
  width = surface->w;
  height = surface->h;
  return true;
}

bool WindowPresenter::UpdateLayout(int sourceWidth, int sourceHeight) {
  int width = 0, height = 0;
  OutputSize(width, height);
  if (width == outputWidth_ && height == outputHeight_ && sourceWidth == sourceWidth_ &&
      sourceHeight == sourceHeight_) {
    return false;
  }
  outputWidth_ = width;
  outputHeight_ = height;
  sourceWidth_ = sourceWidth;
  sourceHeight_ = sourceHeight;
  layout_ = ComputeScreenLayout(width, height, sourceWidth, sourceHeight);
  if (path_ == PresentPath::kRendererGpuScaling) {
    // Some renderers take only small textures: enlarge less rather than not at all.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
      if (info.max_texture_width > 0) {
        layout_.prescaleX = std::clamp(info.max_texture_width / sourceWidth, 1, layout_.prescaleX);
      }
      if (info.max_texture_height > 0) {
        layout_.prescaleY =
            std::clamp(info.max_texture_height / sourceHeight, 1, layout_.prescaleY);
      }
    }
  }
  scaler_.Configure(sourceWidth, sourceHeight, layout_);
  return true;
}

void WindowPresenter::Present(const ScreenPicture& picture, const std::vector<PixelRect>& changed,
                              bool everything) {
  if (UpdateLayout(picture.width, picture.height)) everything = true;
  if (layout_.width <= 0 || layout_.height <= 0) return;
  switch (path_) {
    case PresentPath::kWindowSurface:
      PresentToSurface(picture, changed, everything);
      break;
    case PresentPath::kRendererCpuScaling:
      PresentCpuScaled(picture, changed, everything);
      break;
    case PresentPath::kRendererGpuScaling:
      PresentGpuScaled(picture, changed, everything);
      break;
  }
}

void WindowPresenter::PresentToSurface(const ScreenPicture& picture,
                                       const std::vector<PixelRect>& changed, bool everything) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!UsableSurface(surface)) return;
  if (everything) SDL_FillRect(surface, nullptr, 0);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  const int pitch = surface->pitch / static_cast<int>(sizeof(uint32_t));
  uint32_t* origin = static_cast<uint32_t*>(surface->pixels) +
                     static_cast<std::ptrdiff_t>(layout_.y) * pitch + layout_.x;
  std::vector<SDL_Rect> rects;
  if (everything) {
    scaler_.Draw(picture, PixelRect{0, 0, layout_.width, layout_.height}, origin, pitch);
  } else {
    rects.reserve(changed.size());
    for (const PixelRect& r : changed) {
      const PixelRect area = scaler_.Affected(r);
      if (area.width <= 0) continue;
      scaler_.Draw(picture, area, origin, pitch);
      rects.push_back(ToSdl(area, layout_.x, layout_.y));
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (everything) {
    SDL_UpdateWindowSurface(window_);
  } else if (!rects.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
  }
}

void WindowPresenter::PresentCpuScaled(const ScreenPicture& picture,
                                       const std::vector<PixelRect>& changed, bool everything) {
  const int width = layout_.width, height = layout_.height;
  if (picture_.texture == nullptr || picture_.width != width || picture_.height != height) {
    everything = true;
  }
  if (!EnsureTexture(picture_, width, height, SDL_TEXTUREACCESS_STREAMING, SDL_ScaleModeNearest)) {
    return;
  }
  pixels_.resize(static_cast<std::size_t>(width) * height);
  const int pitch = width * static_cast<int>(sizeof(uint32_t));
  if (everything) {
    scaler_.Draw(picture, PixelRect{0, 0, width, height}, pixels_.data(), width);
    SDL_UpdateTexture(picture_.texture, nullptr, pixels_.data(), pitch);
  } else {
    // The changed parts are drawn one by one and go up in a few pieces: each upload costs as
    // much as many pixels do (a rasteriser must finish with a texture in use first), so
    // parts close together go up as one.
    std::vector<PixelRect> areas;
    for (const PixelRect& r : changed) {
      const PixelRect area = scaler_.Affected(r);
      if (area.width <= 0) continue;
      scaler_.Draw(picture, area, pixels_.data(), width);
      areas.push_back(area);
    }
    for (const PixelRect& area : JoinForUpload(std::move(areas))) {
      const SDL_Rect rect = ToSdl(area, 0, 0);
      SDL_UpdateTexture(picture_.texture, &rect,
                        &pixels_[static_cast<std::size_t>(area.y) * width + area.x], pitch);
    }
  }
  // A renderer's back buffer holds nothing worth keeping after a present: the whole
  // window is drawn each time, in one unscaled copy, and the bars beside the picture, if any.
  if (width != outputWidth_ || height != outputHeight_) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  const SDL_Rect place{layout_.x, layout_.y, width, height};
  SDL_RenderCopy(renderer_, picture_.texture, nullptr, &place);
  SDL_RenderPresent(renderer_);
}

void WindowPresenter::PresentGpuScaled(const ScreenPicture& picture,
                                       const std::vector<PixelRect>& changed, bool everything) {
  const int width = picture.width, height = picture.height;
  if (source_.texture == nullptr || source_.width != width || source_.height != height) {
    everything = true;
  }
  if (!EnsureTexture(source_, width, height, SDL_TEXTUREACCESS_STREAMING, SDL_ScaleModeNearest)) {
    return;
  }
  // The rows that changed go up, in RGB.
  int top = 0, bottom = height;
  if (!everything) {
    top = height;
    bottom = 0;
    for (const PixelRect& r : changed) {
      top = std::min(top, r.y);
      bottom = std::max(bottom, r.y + r.height);
    }
  }
  pixels_.resize(static_cast<std::size_t>(width) * height);
  if (top < bottom) {
    for (std::size_t i = static_cast<std::size_t>(top) * width;
         i < static_cast<std::size_t>(bottom) * width; ++i) {
      pixels_[i] = picture.palette[picture.indices[i] & 15];
    }
    const SDL_Rect rows{0, top, width, bottom - top};
    SDL_UpdateTexture(source_.texture, &rows, &pixels_[static_cast<std::size_t>(top) * width],
                      width * static_cast<int>(sizeof(uint32_t)));
  }
  // Nearest-neighbour enlargement by whole factors on the renderer, then one linear step to
  // the picture size: sharp pixels without uneven widths.
  SDL_Texture* shown = source_.texture;
  if (EnsureTexture(prescaled_, width * layout_.prescaleX, height * layout_.prescaleY,
                    SDL_TEXTUREACCESS_TARGET, SDL_ScaleModeLinear) &&
      SDL_SetRenderTarget(renderer_, prescaled_.texture) == 0) {
    SDL_SetTextureScaleMode(source_.texture, SDL_ScaleModeNearest);
    SDL_RenderCopy(renderer_, source_.texture, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    shown = prescaled_.texture;
  } else {
    // No target textures: one linear step from the screen itself, softer but whole.
    SDL_SetTextureScaleMode(source_.texture, SDL_ScaleModeLinear);
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect place{layout_.x, layout_.y, layout_.width, layout_.height};
  SDL_RenderCopy(renderer_, shown, nullptr, &place);
  SDL_RenderPresent(renderer_);
}
