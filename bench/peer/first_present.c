/* What the start-up benchmark (bench/window-start.sh) preloads into the program it measures:
 * the first picture SDL hands to the window system (a window surface's update or a
 * renderer's present) writes the wall time it was done at, in nanoseconds of CLOCK_REALTIME,
 * to the file named by KINELAB_FIRST_PRESENT_FILE; everything else goes on as it would. */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static void NoteFirstPresent(void) {
  static int noted = 0;
  if (noted) return;
  noted = 1;
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  const char* name = getenv("KINELAB_FIRST_PRESENT_FILE");
  FILE* out = name != NULL ? fopen(name, "w") : NULL;
  if (out == NULL) return;
  fprintf(out, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
  fclose(out);
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
  int (*real)(SDL_Window*) = (int (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
  const int result = real(window);
  NoteFirstPresent();
  return result;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  int (*real)(SDL_Window*, const SDL_Rect*, int) = (int (*)(SDL_Window*, const SDL_Rect*, int))dlsym(
      RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
  const int result = real(window, rects, count);
  NoteFirstPresent();
  return result;
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
  void (*real)(SDL_Renderer*) = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  real(renderer);
  NoteFirstPresent();
}
