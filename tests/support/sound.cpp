/*
 * Splits samples into runs of sound wherever zeros last long enough, then has SignChangeHz measure
 * each finished run, counting two sign changes to a wave period.
 */
#include "support/sound.h"

#include <cstddef>

namespace kltest {

double SignChangeHz(const float* samples, std::size_t count, int rate) {
  if (count < 2) return 0;
  int changes = 0;
  for (std::size_t i = 1; i < count; ++i) {
    if ((samples[i - 1] < 0) != (samples[i] < 0)) ++changes;
  }
  // 100 changes in 1000 samples at rate 8000 give 400 Hz.
  return changes * static_cast<double>(rate) / (2.0 * static_cast<double>(count));
}

std::vector<SoundHeard> SoundsIn(const std::vector<float>& samples, int rate) {
  std::vector<SoundHeard> sounds;
  int64_t silence = rate;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] == 0.0f) {
      ++silence;
      continue;
    }
    // At 44100 a gap needs 44 zeros to split.
    if (silence >= rate / 1000 || sounds.empty()) {
      sounds.push_back({static_cast<int64_t>(i), static_cast<int64_t>(i)});
    }
    sounds.back().last = static_cast<int64_t>(i);
    silence = 0;
  }
  for (SoundHeard& s : sounds) {
    s.hz = SignChangeHz(samples.data() + s.first, static_cast<std::size_t>(s.Samples()), rate);
  }
  return sounds;
}

}  // namespace kltest
