// The speaker's square wave as samples: band-limited, with short ramps at start and
// stop, independent of any sound device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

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

// Tones as the program times them: each start and stop carries the moment it was asked for,
// and sounds at the sample that corresponds to it, so that a tone keeps its length and
// none is lost whatever the sound device's buffer size and however irregularly it asks for
// samples. The program's clock is tied to the device's samples by the requests for them; a
// stop (or change of pitch) follows the start before it by exactly the time between them.
class ToneSequencer {
 public:
  // latencyMs: how far behind the program's clock the sound runs, at least the time one
  // request for samples covers, so that what was asked for since the last one still lies
  // ahead. On a busy machine, where the program's thread hands its tones over late, the
  // sound runs that much further behind, so that a stop that comes late still finds its
  // tone playing.
  ToneSequencer(int sampleRate, double latencyMs);

  // A tone starts (hz > 0), changes, or stops (0) at timeNs on the program's monotonic clock;
  // the program's thread hands it over at addedNs (later, when the thread ran late).
  void Add(int64_t timeNs, unsigned hz, int64_t addedNs);
  // The program's thread has lately been this late (waking from its delays): its tones may
  // come that late too.
  void ExpectLateness(int64_t ns);
  // The next count samples, asked for at nowNs on the same clock.
  void Render(float* out, std::size_t count, int64_t nowNs);
  // The samples rendered so far.
  int64_t Position() const { return position_; }
  const SquareWave& Wave() const { return wave_; }

 private:
  struct Event {
    int64_t timeNs = 0;
    unsigned hz = 0;
    int64_t sample = -1;  // where it sounds, once placed
  };
  int64_t Samples(int64_t ns) const;

  SquareWave wave_;
  int64_t latencySamples_;
  std::deque<Event> events_;
  int64_t position_ = 0;
  // Samples of the device at the program clock's zero, once tied.
  int64_t offset_ = 0;
  // How late the program's thread has handed tones over lately, in samples.
  double lateness_ = 0;
  bool tied_ = false;
  // The last event placed: its time and sample, and whether a tone sounds after it.
  int64_t lastTimeNs_ = 0, lastSample_ = 0;
  bool lastSounds_ = false;
};
