// Listening to a stream of sound samples: the sounds in it, where they start and end and
// their pitch.
#pragma once

#include <cstdint>
#include <vector>

namespace kltest {

// One sound: a run of samples that are not exactly silent (silence shorter than a
// millisecond inside a run belongs to it: the wave itself passes through 0), and its pitch
// from how often the wave changes sign.
struct SoundHeard {
  int64_t first = 0, last = 0;  // samples, both in the sound
  double hz = 0;
  int64_t Samples() const { return last + 1 - first; }
};

// The sounds of mono samples at rate samples a second, in order.
std::vector<SoundHeard> SoundsIn(const std::vector<float>& samples, int rate);
// How often the samples change sign, as a frequency at that rate.
double SignChangeHz(const float* samples, std::size_t count, int rate);

}  // namespace kltest
