// The speaker's waveform: pitch, harmonic content, aliasing and clicks.
#include "platform/shared/square_wave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "support/sound.h"

namespace {

using kltest::SoundHeard;
using kltest::SoundsIn;

constexpr int kRate = 48000;

std::vector<float> Take(SquareWave& wave, std::size_t count) {
  std::vector<float> samples(count);
  wave.Render(samples.data(), count);
  return samples;
}

// Mean power of the component at bin (= Hz for a one-second window), a sinusoid of
// amplitude A giving A*A/2.
double BinPower(const std::vector<float>& x, int bin) {
  double re = 0, im = 0;
  const double n = static_cast<double>(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double angle = 2.0 * std::numbers::pi * bin * static_cast<double>(i) / n;
    re += x[i] * std::cos(angle);
    im -= x[i] * std::sin(angle);
  }
  return 2.0 * (re * re + im * im) / (n * n);
}

double MeanPower(const std::vector<float>& x) {
  double sum = 0;
  for (float v : x) sum += static_cast<double>(v) * v;
  return sum / static_cast<double>(x.size());
}

int SignChanges(const std::vector<float>& x) {
  int changes = 0;
  for (std::size_t i = 1; i < x.size(); ++i) {
    if ((x[i - 1] < 0) != (x[i] < 0)) ++changes;
  }
  return changes;
}

// One second of the steady tone, after the fade in: an integer frequency then fills the
// window with whole cycles, so every harmonic sits exactly on a one-hertz bin.
std::vector<float> SteadySecond(unsigned hz) {
  SquareWave wave(kRate);
  wave.SetFrequency(hz);
  Take(wave, static_cast<std::size_t>(wave.RampSamples()) * 2);
  return Take(wave, kRate);
}

}  // namespace

TEST(SquareWaveTest, IsSilentUntilATonePlays) {
  SquareWave wave(kRate);
  for (float v : Take(wave, 1000)) ASSERT_EQ(v, 0.0f);
  EXPECT_TRUE(wave.Silent());
}

struct ToneCase {
  unsigned hz;
};

class SquareWaveToneTest : public ::testing::TestWithParam<ToneCase> {};

// The pitch is right, the energy lies on the odd harmonics below half the sample rate
// (a naive square wave folds some of its energy back to unrelated frequencies), and
// the harmonics fall off as 1/k, as they do in a square wave.
TEST_P(SquareWaveToneTest, HasThePitchAndOnlyTheHarmonicsOfASquareWave) {
  const unsigned hz = GetParam().hz;
  const std::vector<float> x = SteadySecond(hz);

  EXPECT_NEAR(SignChanges(x), 2 * static_cast<int>(hz), 2);

  double harmonicPower = 0;
  for (unsigned k = 1; k * hz < kRate / 2; k += 2) harmonicPower += BinPower(x, k * hz);
  EXPECT_GT(harmonicPower / MeanPower(x), 0.9995) << "energy outside the harmonics at " << hz;

  const double fundamental = std::sqrt(2.0 * BinPower(x, hz));  // amplitude
  if (3 * hz < kRate / 2) {
    EXPECT_NEAR(std::sqrt(2.0 * BinPower(x, 3 * hz)) / fundamental, 1.0 / 3.0, 0.01);
    EXPECT_LT(BinPower(x, 2 * hz), 1e-6 * fundamental * fundamental) << "even harmonic";
  }
  // The flat top of a square wave of this height: fundamental 4/pi of it.
  SquareWave reference(kRate);
  EXPECT_NEAR(fundamental, reference.Peak() * 4.0 / std::numbers::pi, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Pitches, SquareWaveToneTest,
                         ::testing::Values(ToneCase{400}, ToneCase{500}, ToneCase{1237},
                                           ToneCase{3001}, ToneCase{9000}, ToneCase{20000}),
                         [](const auto& info) { return std::to_string(info.param.hz) + "Hz"; });

TEST(SquareWaveTest, ToneAboveHalfTheSampleRateIsSilentRatherThanAliased) {
  const std::vector<float> x = SteadySecond(30000);
  EXPECT_LT(MeanPower(x), 1e-9);
}

TEST(SquareWaveTest, LowToneStaysWithinItsHeight) {
  // Many harmonics are summed at low pitches: the sum must stay bounded (the small
  // overshoot at the edges of a band-limited square wave included).
  const std::vector<float> x = SteadySecond(40);
  SquareWave reference(kRate);
  for (float v : x) ASSERT_LE(std::fabs(v), reference.Peak() * 1.2f);
  EXPECT_NEAR(SignChanges(x), 80, 2);
}

// The fade in starts from silence and grows no faster than the ramp allows, both on a
// fresh start and on a start right after a stop.
TEST(SquareWaveTest, StartsWithoutAClick) {
  for (const bool afterStop : {false, true}) {
    SquareWave wave(kRate);
    if (afterStop) {
      wave.SetFrequency(700);
      Take(wave, 1234);
      wave.SetFrequency(0);
      Take(wave, static_cast<std::size_t>(wave.RampSamples()) + 1);
      ASSERT_TRUE(wave.Silent());
    }
    wave.SetFrequency(500);
    const int ramp = wave.RampSamples();
    ASSERT_GE(ramp, kRate / 1000) << "a ramp of at least a millisecond";
    const std::vector<float> x = Take(wave, static_cast<std::size_t>(ramp));
    for (int n = 0; n < ramp; ++n) {
      const double limit = 1.2 * wave.Peak() * (n + 1) / ramp;
      ASSERT_LE(std::fabs(x[n]), limit) << "sample " << n << (afterStop ? " after a stop" : "");
    }
  }
}

// Stopped anywhere in the wave, even on its flat top, the output fades out within the
// ramp and then stays exactly silent.
TEST(SquareWaveTest, StopsWithoutAClick) {
  for (const std::size_t playFor : {std::size_t{480}, std::size_t{511}, std::size_t{4444}}) {
    SquareWave wave(kRate);
    wave.SetFrequency(500);
    const std::vector<float> before = Take(wave, playFor);
    wave.SetFrequency(0);
    const int ramp = wave.RampSamples();
    const std::vector<float> x = Take(wave, static_cast<std::size_t>(ramp) * 3);
    for (int n = 0; n < ramp; ++n) {
      const double limit = 1.2 * wave.Peak() * (ramp - n) / ramp;
      ASSERT_LE(std::fabs(x[n]), limit) << "sample " << n << " after " << playFor;
    }
    for (std::size_t n = static_cast<std::size_t>(ramp); n < x.size(); ++n) {
      ASSERT_EQ(x[n], 0.0f) << "sample " << n << " after " << playFor;
    }
    EXPECT_TRUE(wave.Silent());
  }
}

TEST(SquareWaveTest, ChangeOfPitchWhileSoundingGivesTheNewPitch) {
  SquareWave wave(kRate);
  wave.SetFrequency(500);
  Take(wave, 3000);
  wave.SetFrequency(800);
  const std::vector<float> change = Take(wave, static_cast<std::size_t>(wave.RampSamples()) * 2);
  for (float v : change) ASSERT_LE(std::fabs(v), wave.Peak() * 1.2f);
  const std::vector<float> x = Take(wave, kRate);
  EXPECT_NEAR(SignChanges(x), 1600, 2);
}

namespace {

// How the device asks for samples: buffers of this many, and the program clock's time of
// each request relative to the steady pace (in ms, repeating), as irregular devices do.
struct Device {
  const char* name;
  std::size_t buffer;
  std::vector<double> jitterMs;
  double clockRate = 1.0;    // samples consumed per sample of wall time
  double programLateMs = 0;  // how long after its time the program hands each tone over
};

void PrintTo(const Device& d, std::ostream* out) {
  *out << d.name;
}

class ToneSequencerTest : public ::testing::TestWithParam<Device> {};

// The intro's 22 tones (14 of 300 Hz for 23 ms, 4 of 400 Hz for 12 ms, 4 of 600 Hz for 6 ms),
// asked for at times that fall anywhere between the device's requests, come out all of them,
// each as long as asked to a tenth of a millisecond, whatever the buffer and however irregular
// the requests.
TEST_P(ToneSequencerTest, EveryToneSoundsAndKeepsItsLength) {
  const Device& device = GetParam();
  struct Tone {
    unsigned hz;
    double ms;
  };
  std::vector<Tone> tones;
  for (int i = 0; i < 14; ++i) tones.push_back({300, 23});
  for (int i = 0; i < 4; ++i) tones.push_back({400, 12});
  for (int i = 0; i < 4; ++i) tones.push_back({600, 6});
  // Starts 40.3 ms apart plus a little more each time, so that they fall on every phase of
  // the requests.
  struct Timed {
    int64_t ns;
    unsigned hz;
  };
  std::vector<Timed> events;
  int64_t at = 5'000'000;
  for (const Tone& t : tones) {
    events.push_back({at, t.hz});
    events.push_back({at + static_cast<int64_t>(t.ms * 1e6), 0});
    at += 40'300'000 + static_cast<int64_t>(events.size()) * 77'000;
  }

  ToneSequencer sequencer(kRate, 1000.0 * device.buffer / kRate + 5.0);
  std::vector<float> out;
  std::size_t next = 0;
  for (int request = 0; out.size() < static_cast<std::size_t>(kRate) * 2; ++request) {
    const double paceMs = 1000.0 * device.buffer * request / kRate / device.clockRate;
    const double jitter =
        device.jitterMs[static_cast<std::size_t>(request) % device.jitterMs.size()];
    const int64_t now = static_cast<int64_t>((paceMs + jitter) * 1e6);
    // The program asked for what it asked for before this request.
    const int64_t late = static_cast<int64_t>(device.programLateMs * 1e6);
    while (next < events.size() && events[next].ns + late <= now) {
      sequencer.Add(events[next].ns, events[next].hz, now);
      ++next;
    }
    std::vector<float> buffer(device.buffer);
    sequencer.Render(buffer.data(), buffer.size(), now);
    out.insert(out.end(), buffer.begin(), buffer.end());
  }

  const std::vector<SoundHeard> sounds = SoundsIn(out, kRate);
  ASSERT_EQ(sounds.size(), tones.size());
  const int ramp = sequencer.Wave().RampSamples();
  for (std::size_t i = 0; i < tones.size(); ++i) {
    // A tone sounds from its start until its fade out ends, one ramp after its stop.
    const double ms = 1000.0 * (sounds[i].last + 1 - sounds[i].first - ramp) / kRate;
    EXPECT_NEAR(ms, tones[i].ms, 0.1) << "tone " << i;
    // The pitch over the whole sound, fades included (the wave changes sign there too).
    EXPECT_NEAR(sounds[i].hz, tones[i].hz, tones[i].hz * 0.15) << "tone " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ToneSequencerTest,
    ::testing::Values(Device{"Small", 64, {0.0}}, Device{"Usual", 512, {0.0}},
                      // Eighty-five milliseconds a request: a short tone starts and ends
                      // between two of them.
                      Device{"Large", 4096, {0.0}},
                      Device{"Irregular", 512, {0.0, 3.1, -2.4, 4.9, 0.7, -3.3}},
                      // Asking in bursts, several requests at once and then a pause.
                      Device{"Bursts", 512, {0.0, -10.6, -21.3, 0.0}},
                      // A device whose clock runs fast, as one that sleeps whole
                      // milliseconds between requests (10 for 10.7).
                      Device{"FastClock", 512, {0.0}, 1.067},
                      // A busy machine: the program's thread runs a good deal behind its
                      // clock, more than the sound's own margin.
                      Device{"LateProgram", 512, {0.0, 2.0}, 1.0, 25.0}),
    [](const auto& info) { return std::string(info.param.name); });

// A new pitch while a tone sounds comes at the time the program asked for it, a stop after
// it as well: the lengths of both pitches are kept.
TEST(ToneSequencerTest, AChangeOfPitchKeepsBothLengths) {
  ToneSequencer sequencer(kRate, 15.0);
  sequencer.Add(1'000'000, 500, 1'000'000);
  sequencer.Add(51'000'000, 1000, 51'000'000);
  sequencer.Add(81'000'000, 0, 81'000'000);
  std::vector<float> out(kRate / 5);
  sequencer.Render(out.data(), out.size(), 2'000'000);
  const std::vector<SoundHeard> sounds = SoundsIn(out, kRate);
  ASSERT_EQ(sounds.size(), 1u) << "one sound, the change fades out and in";
  const int ramp = sequencer.Wave().RampSamples();
  EXPECT_NEAR(sounds[0].last + 1 - sounds[0].first, (80 * kRate) / 1000 + ramp, 5);
  // 500 Hz for 50 ms then 1000 Hz for 30 ms: the second part changes sign twice as often.
  const int64_t change = sounds[0].first + 50 * kRate / 1000;
  const std::vector<float> low(out.begin() + sounds[0].first + ramp, out.begin() + change - ramp);
  const std::vector<float> high(out.begin() + change + ramp,
                                out.begin() + change + 30 * kRate / 1000 - ramp);
  EXPECT_NEAR(kltest::SignChangeHz(low.data(), low.size(), kRate), 500, 50);
  EXPECT_NEAR(kltest::SignChangeHz(high.data(), high.size(), kRate), 1000, 100);
}

}  // namespace
