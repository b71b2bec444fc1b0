// The sweep of the axodes and polhodes as a cursor: its samples at the screens' instants,
// equal bit for bit however the cursor got to them, and what a screen keeps of it as the
// count grows.
#include "kinematics/sweep.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/motions.h"

namespace {

Motion Tumbling() {
  return kltest::TumblingMotion();
}

SweepSettings Settings() {
  SweepSettings s;
  s.bodyOrigin = {1, 2, 3};
  s.movingHeight = 4;
  return s;
}

// The very same bits: a rewound or skipped sample must not differ even in its last place.
template <class Sample>
bool Same(const Sample& a, const Sample& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

template <class Pair>
std::vector<typename Pair::Sample> Take(Sweep<Pair>& sweep, long n) {
  std::vector<typename Pair::Sample> samples;
  for (long i = 0; i < n; ++i) samples.push_back(sweep.Next());
  return samples;
}

TEST(Sweep, SamplesStandAtTheScreensInstantsReachedByAddingTheStep) {
  AxodeSweep axodes(Tumbling(), Settings());
  PolhodeSweep polhodes(Tumbling(), Settings());
  // The axodes' first ruling is one step after 0, the polhodes' first point at 0.
  double ta = 0.0, tp = 0.0;
  for (long k = 0; k < 500; ++k) {
    ta += 0.02;
    EXPECT_EQ(axodes.NextTime(), ta);
    EXPECT_EQ(axodes.TimeOf(k), ta);
    const AxodeRulings r = axodes.Next();
    EXPECT_EQ(r.index, k);
    EXPECT_EQ(r.t, ta);
    EXPECT_EQ(polhodes.TimeOf(k), tp);
    const PolhodePoints p = polhodes.Next();
    EXPECT_EQ(p.index, k);
    EXPECT_EQ(p.t, tp);
    tp += 0.01;
  }
  EXPECT_EQ(axodes.Count(), 500);
  EXPECT_EQ(polhodes.Count(), 500);
}

TEST(Sweep, EachFixedPieceStartsFromTheBodyOriginOfTheStepBefore) {
  const Motion m = Tumbling();
  const RateMotion rates = DeriveMotion(m);
  AxodeSweep axodes(m, Settings());
  PolhodeSweep polhodes(m, Settings());
  const std::vector<AxodeRulings> rulings = Take(axodes, 4);
  const std::vector<PolhodePoints> points = Take(polhodes, 4);
  // The first ruling from the body origin given; the first two points through that of t = 0.
  const Vec3 given = Settings().bodyOrigin;
  EXPECT_TRUE(Same(rulings[0].fixed, AxisSegment(given, 0.02, 100, given.z, m, rates)));
  EXPECT_TRUE(Same(points[0].reference, EvalOrigin(m, 0)));
  EXPECT_TRUE(Same(points[1].reference, EvalOrigin(m, 0)));
  for (int k = 1; k < 4; ++k) {
    const Vec3 before = EvalOrigin(m, rulings[k - 1].t);
    EXPECT_TRUE(Same(rulings[k].fixed, AxisSegment(before, rulings[k].t, 100, before.z, m, rates)));
    EXPECT_TRUE(Same(rulings[k].moving, BodyAxisSegment(rulings[k].t, 120, m, rates)));
    EXPECT_TRUE(Same(points[k].reference, EvalOrigin(m, points[k - 1].t)));
    EXPECT_TRUE(
        Same(points[k].fixed, AxisPointAtHeight(points[k].t, points[k].reference.z, m, rates)));
    EXPECT_TRUE(Same(points[k].moving, BodyAxisPointAtHeight(points[k].t, 4, m, rates)));
  }
}

TEST(Sweep, RewoundOrSkippedTheCursorGivesTheVerySameSamples) {
  AxodeSweep sweep(Tumbling(), Settings());
  const std::vector<AxodeRulings> first = Take(sweep, 300);
  for (const long k : {0L, 1L, 137L, 299L}) {
    SCOPED_TRACE(k);
    sweep.Rewind(k);
    EXPECT_EQ(sweep.Count(), k);
    EXPECT_EQ(sweep.NextTime(), first[k].t);
    EXPECT_TRUE(Same(sweep.Next(), first[k]));
    // The pieces of the sample's own instant, made between steps, are the sample's.
    sweep.Rewind(k);
    EXPECT_TRUE(Same(sweep.At(first[k].t), first[k]));
  }
  AxodeSweep skipping(Tumbling(), Settings());
  for (int i = 0; i < 200; ++i) skipping.Skip();
  EXPECT_TRUE(Same(skipping.Next(), first[200]));
}

TEST(Sweep, OneCurveAloneIsComputedAsInThePair) {
  const std::vector<AxodeRulings> both = [] {
    AxodeSweep s(Tumbling(), Settings());
    return Take(s, 50);
  }();
  AxodeSweep fixed(Tumbling(), Settings(), SweepCurves::kFixed);
  AxodeSweep moving(Tumbling(), Settings(), SweepCurves::kMoving);
  for (const AxodeRulings& r : both) {
    const AxodeRulings f = fixed.Next(), m = moving.Next();
    EXPECT_TRUE(Same(f.fixed, r.fixed));
    EXPECT_TRUE(Same(m.moving, r.moving));
    EXPECT_TRUE(Same(f.moving, AxisPiece{}));
    EXPECT_TRUE(Same(m.fixed, AxisPiece{}));
  }
  PolhodeSweep pair(Tumbling(), Settings());
  PolhodeSweep alone(Tumbling(), Settings(), SweepCurves::kMoving);
  for (int i = 0; i < 50; ++i) {
    const PolhodePoints p = pair.Next(), q = alone.Next();
    EXPECT_TRUE(Same(p.moving, q.moving));
    EXPECT_TRUE(Same(q.fixed, Vec3{}));
  }
}

// How many samples lie before an instant, or up to it, whatever the cursor stands on.
TEST(Sweep, CountsBeforeAndUpToAnInstantFromAnyPlace) {
  const struct {
    double t;
    long before;
    long upTo;
  } cases[] = {
      {0, 0, 0},     {0.01, 0, 0},   {0.02, 0, 1},      {0.025, 1, 1}, {0.04, 1, 2},
      {1.0, 49, 50}, {1.01, 50, 50}, {3.999, 199, 199}, {-5, 0, 0},
  };
  AxodeSweep sweep(Tumbling(), Settings());
  for (const long at : {0L, 30L, 120L, 400L}) {
    sweep.Rewind(at);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(c.t) + " from " + std::to_string(at));
      EXPECT_EQ(sweep.CountBefore(c.t), c.before);
      EXPECT_EQ(sweep.CountUpTo(c.t), c.upTo);
      EXPECT_EQ(sweep.Count(), at) << "counting does not move the cursor";
    }
  }
  // The polhodes' points start at 0, which is up to 0 but not before it.
  PolhodeSweep points(Tumbling(), Settings());
  EXPECT_EQ(points.CountBefore(0), 0);
  EXPECT_EQ(points.CountUpTo(0), 1);
  EXPECT_EQ(points.CountUpTo(1.0), 101);
  EXPECT_EQ(points.CountBefore(1.0), 100);
}

TEST(KeptSweep, TheStrideIsTheLeastPowerOfTwoThatKeepsTheCountWithinTheBudget) {
  const struct {
    long count;
    long budget;
    long stride;
  } cases[] = {
      {0, 1000, 1},    {1, 1000, 1},      {1000, 1000, 1},   {1001, 1000, 2},    {2000, 1000, 2},
      {2001, 1000, 4}, {49999, 1000, 64}, {64000, 1000, 64}, {64001, 1000, 128}, {1, 1, 1},
      {2, 1, 2},       {3, 1, 4},         {5, 2, 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeptStride(c.count, c.budget), c.stride) << c.count << " within " << c.budget;
  }
}

// What a screen keeps of 10, 30, 100 and 1000 s of an axode: every ruling of the first 20 s,
// then every second, every eighth, every sixty-fourth, each from the first, each the sweep's
// own ruling.
TEST(KeptSweep, AxodeRulingsKeptAfterLongerAndLongerRuns) {
  const struct {
    long count;  // rulings swept: 50 a second
    long stride;
    std::size_t kept;
  } cases[] = {{500, 1, 500}, {1500, 2, 750}, {5000, 8, 625}, {50000, 64, 782}};
  const long budget = StepsOf(Drawing::kFixedAxode).kept;
  ASSERT_EQ(budget, 1000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    KeptAxodes kept(AxodeSweep(Tumbling(), Settings()), budget);
    for (long i = 0; i < c.count; ++i) kept.Next();
    EXPECT_EQ(kept.Count(), c.count);
    EXPECT_EQ(kept.Stride(), c.stride);
    ASSERT_EQ(kept.Kept().size(), c.kept);
    AxodeSweep check(Tumbling(), Settings());
    for (std::size_t i = 0; i < kept.Kept().size(); i += 97) {
      const long index = static_cast<long>(i) * c.stride;
      EXPECT_EQ(kept.Kept()[i].index, index);
      check.Rewind(index);
      EXPECT_TRUE(Same(kept.Kept()[i], check.Next()));
    }
    EXPECT_EQ(kept.Kept().back().index, (static_cast<long>(c.kept) - 1) * c.stride);
  }
}

// The samples kept depend on the count alone: running sample after sample, winding there at
// once, or winding past it and back (across a stride's limit or not) keep the same samples.
TEST(KeptSweep, WhatIsKeptDependsOnTheCountAloneNotOnTheWay) {
  const long budget = 8;
  const auto keptAfter = [&](long n) {
    KeptPolhodes k(PolhodeSweep(Tumbling(), Settings()), budget);
    for (long i = 0; i < n; ++i) k.Next();
    return k.Kept();
  };
  const auto same = [](const std::vector<PolhodePoints>& a, const std::vector<PolhodePoints>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!Same(a[i], b[i])) return false;
    }
    return true;
  };
  const struct {
    long count;
    long from;  // wound there first
  } cases[] = {{0, 0},   {5, 0},   {8, 0},  {9, 0},   {20, 0},  {9, 17},
               {16, 17}, {17, 40}, {3, 40}, {33, 34}, {40, 33}, {100, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " from " + std::to_string(c.from));
    KeptPolhodes wound(PolhodeSweep(Tumbling(), Settings()), budget);
    wound.WindTo(c.from);
    wound.WindTo(c.count);
    EXPECT_EQ(wound.Count(), c.count);
    EXPECT_EQ(wound.Stride(), KeptStride(c.count, budget));
    EXPECT_TRUE(same(wound.Kept(), keptAfter(c.count)));
    // Going on from there gives what running all the way gives.
    for (int i = 0; i < 5; ++i) wound.Next();
    EXPECT_TRUE(same(wound.Kept(), keptAfter(c.count + 5)));
  }
  // One step back at a time from 40 to 0.
  KeptPolhodes back(PolhodeSweep(Tumbling(), Settings()), budget);
  back.WindTo(40);
  for (long n = 39; n >= 0; --n) {
    back.WindTo(n);
    EXPECT_TRUE(same(back.Kept(), keptAfter(n))) << n;
  }
}

// A sweep that would not advance, or a screen that would keep nothing, is a programming
// mistake of the caller, stopped at once.
TEST(KeptSweep, AStepOfZeroOrABudgetOfNothingStops) {
#ifdef NDEBUG
  GTEST_SKIP() << "assertions are off in this build (configure with -DKINELAB_ASSERTIONS=ON)";
#else
  SweepSettings still = Settings();
  still.polhodeStep = 0;
  EXPECT_DEATH(PolhodeSweep(Tumbling(), still), "positive step");
  EXPECT_DEATH(KeptAxodes(AxodeSweep(Tumbling(), Settings()), 0), "at least one sample");
#endif
}

}  // namespace
