// The instantaneous screw axis and the points where it meets horizontal planes.
#include <cmath>

#include "kinematics/kinematics.h"

namespace {

// Replaces an exactly zero component of the angular velocity that is divided by.
constexpr double kZeroComponent = 1e-4;
// A component at least this large in absolute value may be divided by safely.
constexpr double kSteepComponent = 0.001;

enum class StartPlane { kHorizontal, kConstantX, kConstantY };

// The quantities every axis operation starts from at one time.
struct AxisFrame {
  Vec3 omega;
  Vec3 c;  // foot of the perpendicular from the origin, relative to it
  double w2 = 0.0;
  Vec3 origin;
};

// Omega, W2 and the origin of the instant; c is left for the caller because case y changes
// Omega.y after W2 is taken and before c is.
AxisFrame StartFrame(const MotionAt& at) {
  AxisFrame f;
  f.omega = AngularVelocity(at.trig, at.rates);
  f.w2 = f.omega.x * f.omega.x + f.omega.y * f.omega.y + f.omega.z * f.omega.z;
  f.origin = at.Origin();
  return f;
}

// The piece from base + lambda*omega, lambda on the start plane, of the given length.
// target is the plane's value already diminished by the base's coordinate.
AxisPiece Piece(const AxisFrame& f, const Vec3& base, StartPlane plane, double target,
                double length) {
  double lambda = 0.0;
  switch (plane) {
    case StartPlane::kHorizontal:
      lambda = target / f.omega.z;
      break;
    case StartPlane::kConstantX:
      lambda = target / f.omega.x;
      break;
    case StartPlane::kConstantY:
      lambda = target / f.omega.y;
      break;
  }
  const double lambda2 = lambda + length / std::sqrt(f.w2);
  return {base + f.omega * lambda, base + f.omega * lambda2};
}

// The start plane of the piece; an exact zero Omega.y of case y becomes 1e-4.
StartPlane ChoosePlane(AxisFrame& f) {
  if (std::fabs(f.omega.z) >= kSteepComponent) return StartPlane::kHorizontal;
  if (std::fabs(f.omega.x) >= kSteepComponent) return StartPlane::kConstantX;
  if (f.omega.y == 0.0) f.omega.y = kZeroComponent;
  return StartPlane::kConstantY;
}

}  // namespace

Vec3 BodyAngularVelocity(const EulerTrig& e, const MotionRates& rates) {
  const double dPsi = rates.values[kLawPrecession];
  const double dTheta = rates.values[kLawNutation];
  const double dPhi = rates.values[kLawRotation];
  return {dPsi * e.sinPhi * e.sinTheta + dTheta * e.cosPhi,
          dPsi * e.cosPhi * e.sinTheta - dTheta * e.sinPhi, dPsi * e.cosTheta + dPhi};
}

Vec3 AngularVelocity(const EulerTrig& e, const MotionRates& rates) {
  Vec3 omega = BodyToFixed(BuildRotation(e), BodyAngularVelocity(e, rates));
  // Keeps |Omega|^2 positive and gives a horizontal axis a small rise.
  if (omega.z == 0.0) omega.z = kZeroComponent;
  return omega;
}

AxisPiece AxisSegment(const Vec3& reference, double t, double length, double height,
                      const Motion& motion, const RateMotion& rates) {
  return AxisSegment(reference, EvalMotionAt(motion, rates, t), length, height);
}

AxisPiece AxisSegment(const Vec3& reference, const MotionAt& at, double length, double height) {
  AxisFrame f = StartFrame(at);
  const StartPlane plane = ChoosePlane(f);
  f.c = Cross(f.omega, at.rates.OriginVelocity()) / f.w2;
  const Vec3 base = f.origin + f.c;
  double target = 0.0;
  switch (plane) {
    case StartPlane::kHorizontal:
      target = height - f.origin.z - f.c.z;
      break;
    case StartPlane::kConstantX:
      target = reference.x - f.origin.x - f.c.x;
      break;
    case StartPlane::kConstantY:
      target = reference.y - f.origin.y - f.c.y;
      break;
  }
  return Piece(f, base, plane, target, length);
}

AxisPiece RelativeAxisSegment(double t, double length, double height, const Motion& motion,
                              const RateMotion& rates) {
  return RelativeAxisSegment(EvalMotionAt(motion, rates, t), length, height);
}

AxisPiece RelativeAxisSegment(const MotionAt& at, double length, double height) {
  AxisFrame f = StartFrame(at);
  const StartPlane plane = ChoosePlane(f);
  f.c = Cross(f.omega, at.rates.OriginVelocity()) / f.w2;
  double target = 0.0;
  switch (plane) {
    case StartPlane::kHorizontal:
      target = height - f.c.z;
      break;
    case StartPlane::kConstantX:
      target = height - f.c.x;
      break;
    case StartPlane::kConstantY:
      target = height - f.c.y;
      break;
  }
  return Piece(f, f.c, plane, target, length);
}

AxisPiece BodyAxisSegment(double t, double length, const Motion& motion, const RateMotion& rates) {
  return BodyAxisSegment(EvalMotionAt(motion, rates, t), length);
}

AxisPiece BodyAxisSegment(const MotionAt& at, double length) {
  const RotationMatrix r = BuildRotation(at.trig);
  const AxisPiece piece = RelativeAxisSegment(at, length, 0.0);
  return {FixedToBody(r, piece.first), FixedToBody(r, piece.second)};
}

double SectionHeight(const Vec3& origin, bool fixedHeightChosen, double sectionHeight) {
  return fixedHeightChosen ? sectionHeight : origin.z;
}

Vec3 AxisPointAtHeight(double t, double h, const Motion& motion, const RateMotion& rates) {
  return AxisPointAtHeight(EvalMotionAt(motion, rates, t), h);
}

Vec3 AxisPointAtHeight(const MotionAt& at, double h) {
  AxisFrame f = StartFrame(at);
  f.c = Cross(f.omega, at.rates.OriginVelocity()) / f.w2;
  const double lambda = (h - f.origin.z - f.c.z) / f.omega.z;
  return (f.origin + f.c) + f.omega * lambda;
}

Vec3 RelativeAxisPointAtHeight(double t, double h, const Motion& motion, const RateMotion& rates) {
  return RelativeAxisPointAtHeight(EvalMotionAt(motion, rates, t), h);
}

Vec3 RelativeAxisPointAtHeight(const MotionAt& at, double h) {
  AxisFrame f = StartFrame(at);
  f.c = Cross(f.omega, at.rates.OriginVelocity()) / f.w2;
  const double lambda = (h - f.c.z) / f.omega.z;
  return f.c + f.omega * lambda;
}

Vec3 BodyAxisPointAtHeight(double t, double h, const Motion& motion, const RateMotion& rates) {
  return BodyAxisPointAtHeight(EvalMotionAt(motion, rates, t), h);
}

Vec3 BodyAxisPointAtHeight(const MotionAt& at, double h) {
  return FixedToBody(BuildRotation(at.trig), RelativeAxisPointAtHeight(at, h));
}

InstantValues EvalInstant(double t, const Motion& motion, const RateMotion& rates) {
  const MotionRates values = EvalRates(rates, t);
  const EulerTrig trig = EvalEulerTrig(motion, t);
  InstantValues instant;
  instant.t = t;
  for (std::size_t i = 0; i < instant.lawDefined.size(); ++i) {
    instant.lawDefined[i] = LawDefinedAt(motion.laws[i], t);
  }
  instant.origin = EvalOrigin(motion, t);
  instant.velocity = values.OriginVelocity();
  instant.omegaBody = BodyAngularVelocity(trig, values);
  instant.omega = BodyToFixed(BuildRotation(trig), instant.omegaBody);
  const Vec3& w = instant.omega;
  const double w2 = Dot(w, w);
  instant.omegaMagnitude = std::sqrt(w2);
  instant.hasAxis = w2 > 0.0;
  if (!instant.hasAxis) return instant;
  // The axis runs through O + (Omega x v)/|Omega|^2 along Omega; of its points, the one
  // nearest the fixed origin is that point less its part along the axis.
  const Vec3 u = w / instant.omegaMagnitude;
  const Vec3 onAxis = instant.origin + Cross(w, instant.velocity) / w2;
  instant.axisPoint = onAxis + u * -Dot(onAxis, u);
  instant.axisDirection = u;
  const double along = Dot(instant.velocity, w);
  instant.slidingSpeed = along / instant.omegaMagnitude;
  instant.pitch = along / w2;
  return instant;
}
