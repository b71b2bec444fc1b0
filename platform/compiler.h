// Silencing a compiler's false report at the line it is about, never for a whole build.
#pragma once

// GCC (12 at -O3) reports overlapping copies (-Wrestrict) inside std::string's own code
// where a short literal is assigned to a string or joined with one, after inlining. Put
// such a line between these two; other compilers see nothing.
#if defined(__GNUC__) && !defined(__clang__)
#define KL_GCC_FALSE_RESTRICT_BEGIN \
  _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")
#define KL_GCC_FALSE_RESTRICT_END _Pragma("GCC diagnostic pop")
#else
#define KL_GCC_FALSE_RESTRICT_BEGIN
#define KL_GCC_FALSE_RESTRICT_END
#endif
