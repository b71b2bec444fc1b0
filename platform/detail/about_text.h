// The texts the build writes from the project's files (the generated about_text.cpp).
#pragma once

namespace about_text {
// The project's version.
extern const char* const kVersion;
// The copyright line of LICENSE.
extern const char* const kCopyright;
// The whole of NOTICE.
extern const char* const kNotice;
}  // namespace about_text
