// The speaker's waveform: pitch, harmonic content, aliasing and clicks.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/sdl/square_wave.h"

namespace {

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
