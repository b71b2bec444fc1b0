#include "platform/shared/square_wave.h"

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

ToneSequencer::ToneSequencer(int sampleRate, double latencyMs)
    : wave_(sampleRate), latencySamples_(std::llround(latencyMs * wave_.SampleRate() / 1000.0)) {}

void ToneSequencer::ExpectLateness(int64_t ns) {
  lateness_ = std::max(lateness_, static_cast<double>(Samples(std::max<int64_t>(0, ns))));
}

int64_t ToneSequencer::Samples(int64_t ns) const {
  // Nanoseconds to samples, rounded, without overflow for any time a program runs.
  const int64_t rate = wave_.SampleRate();
  const int64_t seconds = ns / 1000000000, rest = ns % 1000000000;
  return seconds * rate + (rest * rate + (rest >= 0 ? 500000000 : -500000000)) / 1000000000;
}

void ToneSequencer::Add(int64_t timeNs, unsigned hz, int64_t addedNs) {
  events_.push_back(Event{timeNs, hz});
  lateness_ =
      std::max(lateness_, static_cast<double>(Samples(std::max<int64_t>(0, addedNs - timeNs))));
}

void ToneSequencer::Render(float* out, std::size_t count, int64_t nowNs) {
  // How far the device's samples run ahead of the program's clock. A device that asks in
  // bursts runs far ahead at times; the tie follows the furthest lead, so that tones keep
  // their distances, and gives way only slowly when the device falls behind for good.
  // The lateness seen is forgotten slowly, by half in about seven seconds of requests.
  lateness_ *= 0.999;
  const int64_t margin = latencySamples_ + std::llround(lateness_);
  const int64_t lead = position_ - Samples(nowNs) + margin;
  offset_ = tied_ ? std::max(lead, offset_ - 1) : lead;
  tied_ = true;
  for (Event& e : events_) {
    if (e.sample >= 0) continue;
    int64_t sample = 0;
    if (lastSounds_ || e.timeNs == lastTimeNs_) {
      // The end or change of a sounding tone: exactly its length after its start (and what
      // comes at the same moment as the event before, at the same sample).
      sample = lastSample_ + Samples(e.timeNs - lastTimeNs_);
    } else {
      // A tone out of silence: where the program's clock puts it on the device's, and at
      // least the margin ahead of what is being rendered when it comes late, so that its
      // stop, which comes about its length later, still finds it playing.
      sample = std::max(Samples(e.timeNs) + offset_,
                        position_ + std::max<int64_t>(0, margin - static_cast<int64_t>(count)));
    }
    sample = std::max({sample, lastSample_, position_});
    e.sample = sample;
    lastSample_ = sample;
    lastTimeNs_ = e.timeNs;
    lastSounds_ = e.hz > 0;
  }
  std::size_t done = 0;
  while (done < count) {
    if (!events_.empty() && events_.front().sample <= position_) {
      wave_.SetFrequency(events_.front().hz);
      events_.pop_front();
      continue;
    }
    std::size_t n = count - done;
    if (!events_.empty()) {
      n = std::min<std::size_t>(n, static_cast<std::size_t>(events_.front().sample - position_));
    }
    wave_.Render(out + done, n);
    done += n;
    position_ += static_cast<int64_t>(n);
  }
}
