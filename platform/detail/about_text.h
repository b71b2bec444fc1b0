// The texts the build writes from the project's files (the generated about_text.cpp).
#pragma once

namespace about_text {
// The project's version.
extern const char* const kVersion;
// The copyright line of LICENSE.
extern const char* const kCopyright;
// The whole of NOTICE.
extern const char* const kNotice;
// Where users report problems, as the build was configured; empty when none was given.
extern const char* const kTracker;
}  // namespace about_text
