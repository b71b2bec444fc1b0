#include "platform/sdl/square_wave.h"

#include <algorithm>
#include <cmath>
#include <numbers>

SquareWave::SquareWave(int sampleRate, float peak, double rampMs)
    : sampleRate_(std::max(1, sampleRate)),
      peak_(peak),
      rampSamples_(std::max(1, static_cast<int>(std::lround(rampMs * sampleRate_ / 1000.0)))) {}

void SquareWave::SetFrequency(unsigned hz) {
  if (hz == 0) {
    target_ = 0.0;
    switching_ = false;
    return;
  }
  if (gain_ == 0.0) {
    // Starting from silence: begin at phase 0, where the wave is 0.
    hz_ = hz;
    phase_ = 0.0;
    switching_ = false;
    target_ = 1.0;
    return;
  }
  if (hz == hz_ && !switching_) {
    target_ = 1.0;
    return;
  }
  // A new pitch while sounding: fade the old one out and the new one in, so that the
  // change does not click either.
  pending_ = hz;
  switching_ = true;
  target_ = 0.0;
}

// One sample of the unit square wave: the sum of its odd harmonics below half the
// sample rate, (4/pi) sum sin(k x)/k. A naive square wave would fold its harmonics
// above that limit back into audible, unrelated tones.
double SquareWave::NextWaveValue() {
  const double nyquist = sampleRate_ / 2.0;
  const double x = 2.0 * std::numbers::pi * phase_;
  phase_ += static_cast<double>(hz_) / sampleRate_;
  phase_ -= std::floor(phase_);
  if (hz_ == 0) return 0.0;
  // sin(k x) for odd k by rotating with the angle 2x, one multiply-add per harmonic.
  const double s1 = std::sin(x), c1 = std::cos(x);
  const double s2 = 2.0 * s1 * c1, c2 = c1 * c1 - s1 * s1;
  double sk = s1, ck = c1, sum = 0.0;
  for (int k = 1; static_cast<double>(k) * hz_ < nyquist; k += 2) {
    sum += sk / k;
    const double sn = sk * c2 + ck * s2;
    ck = ck * c2 - sk * s2;
    sk = sn;
  }
  return sum * (4.0 / std::numbers::pi);
}

void SquareWave::Render(float* out, std::size_t count) {
  const double step = 1.0 / rampSamples_;
  for (std::size_t i = 0; i < count; ++i) {
    if (gain_ < target_) {
      gain_ = std::min(target_, gain_ + step);
    } else if (gain_ > target_) {
      gain_ = std::max(target_, gain_ - step);
    }
    if (gain_ == 0.0) {
      // Faded out: the next tone starts cleanly at phase 0.
      phase_ = 0.0;
      if (switching_) {
        hz_ = pending_;
        switching_ = false;
        target_ = 1.0;
      }
      out[i] = 0.0f;
      continue;
    }
    out[i] = static_cast<float>(peak_ * gain_ * NextWaveValue());
  }
}
