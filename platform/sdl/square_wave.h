// The speaker's square wave as samples: band-limited, with short ramps at start and
// stop, independent of any sound device.
#pragma once

#include <cstddef>

class SquareWave {
 public:
  // A silent generator at sampleRate samples per second; peak is the height of the flat
  // part of the wave, rampMs the length of the fade in and out.
  explicit SquareWave(int sampleRate, float peak = 0.2f, double rampMs = 4.0);

  // Start (or change) the tone; 0 fades it out.
  void SetFrequency(unsigned hz);
  // The next count samples, mono, in -1..1.
  void Render(float* out, std::size_t count);
  // Whether the output is exactly silent now (faded out).
  bool Silent() const { return gain_ == 0.0 && target_ == 0.0; }

  int SampleRate() const { return sampleRate_; }
  float Peak() const { return peak_; }
  // Samples that a fade in or out takes.
  int RampSamples() const { return rampSamples_; }

 private:
  double NextWaveValue();

  int sampleRate_;
  float peak_;
  int rampSamples_;
  unsigned hz_ = 0;       // frequency being played (kept during the fade out)
  unsigned pending_ = 0;  // frequency to switch to once the fade out of the old one ends
  bool switching_ = false;
  double phase_ = 0.0;   // in cycles, 0..1
  double gain_ = 0.0;    // envelope now
  double target_ = 0.0;  // envelope it moves to
};
