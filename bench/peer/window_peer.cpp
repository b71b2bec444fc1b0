// The yardstick for the window's cost: the least an SDL program can do to show a 640x350
// picture, one nearest-neighbour copy of a streaming texture into a 4:3 window, with a new
// picture every 30 ms as the animation has. The window benchmark runs it beside kinelab with
// the same renderer.
//
//   kinelab-window-peer WIDTH HEIGHT
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  const int width = argc > 2 ? std::atoi(argv[1]) : 1120;
  const int height = argc > 2 ? std::atoi(argv[2]) : 840;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("kinelab-window-peer", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, width, height, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (renderer == nullptr) return 1;
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, 640, 350);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  std::vector<uint32_t> pixels(640 * 350);
  for (uint32_t frame = 0, next = SDL_GetTicks();; ++frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (event.type == SDL_QUIT) return 0;
    }
    // A diagonal stripe pattern that moves: every frame is a new picture.
    for (int y = 0; y < 350; ++y) {
      for (int x = 0; x < 640; ++x) pixels[y * 640 + x] = ((x + y + frame) & 32) ? 0xFFFFFF : 0;
    }
    SDL_UpdateTexture(texture, nullptr, pixels.data(), 640 * 4);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    next += 30;
    const uint32_t now = SDL_GetTicks();
    if (static_cast<int32_t>(next - now) > 0) SDL_Delay(next - now);
  }
}
