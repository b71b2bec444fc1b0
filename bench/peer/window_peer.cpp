// The yardstick for the window's cost: the least an SDL program can do to show a 640x350
// picture in a 4:3 window, with a new picture every 30 ms as the animation has: one
// nearest-neighbour copy of a streaming texture through a renderer, or (with "surface") one
// nearest-neighbour enlargement into the window system's window surface, the way kinelab
// presents without a graphics processor. The window benchmark runs it beside kinelab.
//
//   kinelab-window-peer WIDTH HEIGHT [surface]
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A diagonal stripe pattern that moves: every frame is a new picture.
void Paint(std::vector<uint32_t>& pixels, uint32_t frame) {
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) pixels[y * 640 + x] = ((x + y + frame) & 32) ? 0xFFFFFF : 0;
  }
}

// Wait for the next 30 ms slot; false when the window was closed.
bool NextSlot(uint32_t& next) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT) return false;
  }
  next += 30;
  const uint32_t now = SDL_GetTicks();
  if (static_cast<int32_t>(next - now) > 0) SDL_Delay(next - now);
  return true;
}

// Each picture enlarged, nearest pixel, into the window surface, which then goes to the
// window system whole.
int ShowInSurface(SDL_Window* window) {
  // The window system's own surface (X11's shared memory), not one SDL would put on a
  // renderer of its own.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (target == nullptr || target->format->BytesPerPixel != 4) return 1;
  std::vector<uint32_t> pixels(640 * 350);
  std::vector<int> column(target->w);
  for (int x = 0; x < target->w; ++x) column[x] = x * 640 / target->w;
  for (uint32_t frame = 0, next = SDL_GetTicks(); NextSlot(next); ++frame) {
    Paint(pixels, frame);
    SDL_LockSurface(target);
    auto* base = static_cast<uint8_t*>(target->pixels);
    for (int y = 0, last = -1; y < target->h; ++y) {
      const int source = y * 350 / target->h;
      auto* to = reinterpret_cast<uint32_t*>(base + y * target->pitch);
      if (source == last) {
        // A row enlarged already: copied whole.
        std::memcpy(to, base + (y - 1) * target->pitch, target->w * 4);
        continue;
      }
      const uint32_t* from = &pixels[source * 640];
      for (int x = 0; x < target->w; ++x) to[x] = from[column[x]];
      last = source;
    }
    SDL_UnlockSurface(target);
    SDL_UpdateWindowSurface(window);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int width = argc > 2 ? std::atoi(argv[1]) : 1120;
  const int height = argc > 2 ? std::atoi(argv[2]) : 840;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  const bool surface = argc > 3 && std::strcmp(argv[3], "surface") == 0;
  SDL_Window* window = SDL_CreateWindow("kinelab-window-peer", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, width, height, 0);
  if (window == nullptr) return 1;
  if (surface) return ShowInSurface(window);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer == nullptr) return 1;
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, 640, 350);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  std::vector<uint32_t> pixels(640 * 350);
  for (uint32_t frame = 0, next = SDL_GetTicks(); NextSlot(next); ++frame) {
    Paint(pixels, frame);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), 640 * 4);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  }
  return 0;
}
