// The kinematics of the rigid motion: values and exact rates of the motion laws, the
// placement of the body, the instantaneous screw axis and its sections by horizontal
// planes. Pure functions of their arguments; nothing is cached.
#pragma once

#include <array>
#include <vector>

#include "model/model.h"

// ---- laws --------------------------------------------------------------------------

// The values at one time of the six rate laws: origin velocity, then the rates of
// precession, nutation and proper rotation (indexed like Motion::laws).
struct MotionRates {
  std::array<double, 6> values{};
  // The velocity of the body origin (the first three rates).
  Vec3 OriginVelocity() const { return {values[0], values[1], values[2]}; }
};

// The value at t of one law (kinds L Q S C E N F; 0 for any other letter).
double EvalLaw(LawKind kind, double t, double p1, double p2, double p3, double p4);
// The value at t of one law record.
double EvalLaw(const MotionLaw& law, double t);
// Whether the law has a value of its own at t: false where a guard stands in for its
// argument (a logarithm of w t + f <= 0, a reciprocal of w t + f, or of its square in the
// rate, equal to 0), so that the value and the rate at t are the guards'.
bool LawDefinedAt(const MotionLaw& law, double t);
// True exactly for the upper-case letters L, Q, F, C, S, E, N.
bool IsLawKind(char letter);
// The rate law of one law: same kind letter, parameters d1..d4 (all 0 for an unknown kind).
MotionLaw DeriveLaw(LawKind kind, double p1, double p2, double p3, double p4);
// The rate law of one law record.
MotionLaw DeriveLaw(const MotionLaw& law);
// The rate laws of the six laws of a motion.
RateMotion DeriveMotion(const Motion& motion);
// The value at t of a rate law, the time derivative of the law it came from (0 for an unknown
// kind).
double EvalRateLaw(LawKind kind, double t, double d1, double d2, double d3, double d4);
// The value at t of one rate law record.
double EvalRateLaw(const MotionLaw& rateLaw, double t);
// The six rate values at t.
MotionRates EvalRates(const RateMotion& rates, double t);
// The value at t of a law and of a rate law: EvalLaw and EvalRateLaw bit for bit, the sine,
// cosine or exponential computed once when the rate law is the law's own.
void EvalLawAndRate(const MotionLaw& law, const MotionLaw& rateLaw, double t, double& value,
                    double& rate);
// True when each of the four reals of the record is below 1e-6 in absolute value.
bool IsNullLaw(const MotionLaw& law);
// True when the z rate, the nutation rate and the nutation law are all null.
bool IsPlaneMotion(const Motion& motion, const RateMotion& rates);
// True when the rate laws of the three angles are all null (no screw axis exists).
bool IsTranslation(const Motion& motion);

// ---- placement ---------------------------------------------------------------------

// Cosines and sines of precession (psi), nutation (theta) and proper rotation (phi).
struct EulerTrig {
  double cosPsi = 1.0;
  double sinPsi = 0.0;
  double cosTheta = 1.0;
  double sinTheta = 0.0;
  double cosPhi = 1.0;
  double sinPhi = 0.0;
};

// The body-to-fixed rotation Rz(psi)Rx(theta)Rz(phi), column by column: m1..m3 the body
// x axis in fixed components, m4..m6 the body y axis, m7..m9 the body z axis.
struct RotationMatrix {
  double m1 = 1.0, m2 = 0.0, m3 = 0.0;
  double m4 = 0.0, m5 = 1.0, m6 = 0.0;
  double m7 = 0.0, m8 = 0.0, m9 = 1.0;
};

// Cosine and sine of the three angle laws at t.
EulerTrig EvalEulerTrig(const Motion& motion, double t);
// The rotation of those angles.
RotationMatrix BuildRotation(const EulerTrig& trig);
// Fixed-frame components of a body-frame vector (R v; no translation).
Vec3 BodyToFixed(const RotationMatrix& r, const Vec3& v);
// Body-frame components of a fixed-frame vector (transpose of R; no translation).
Vec3 FixedToBody(const RotationMatrix& r, const Vec3& v);
// Set each target position to the source position turned by R(t), walking both lists in
// step until the source ends; nothing else of the target nodes changes.
void RotateVertices(const Motion& motion, double t, Solid source, Solid target);
// The fixed-frame position of the body origin at t.
Vec3 EvalOrigin(const Motion& motion, double t);
// RotateVertices, then the origin position at t, which is returned.
Vec3 PlaceBody(const Motion& motion, double t, Solid source, Solid target);
// The mean of the vertex positions; the zero vector for the empty solid.
Vec3 VertexCentroid(Solid solid);
// Subtract c from every vertex position.
void SubtractFromVertices(Solid solid, const Vec3& c);
// Add c to every vertex position.
void AddToVertices(Solid solid, const Vec3& c);
// Subtract c from every vertex position, keeping the positions as they were in kept (list
// order), so that the shift can be undone without the rounding of adding c back.
void ShiftToBodyCoordinates(Solid solid, const Vec3& c, std::vector<Vec3>& kept);
// Undo ShiftToBodyCoordinates: the kept positions come back bit for bit and kept is emptied.
// Without kept positions for every vertex, c is added instead.
void ShiftBackToFileCoordinates(Solid solid, const Vec3& c, std::vector<Vec3>& kept);

// Cosine and sine of the three angles psi, theta, phi.
EulerTrig EulerTrigOf(double psi, double theta, double phi);

// The motion at one instant: the six laws' values and rates and the cosines and sines of the
// angles, each elementary function evaluated once (EvalLawAndRate). Every operation of one
// instant (the axis pieces, the section points) can start from it, and its numbers are those
// of EvalOrigin, EvalRates and EvalEulerTrig at t, bit for bit.
struct MotionAt {
  double t = 0.0;
  // The laws' values, indexed like Motion::laws.
  std::array<double, 6> values{};
  MotionRates rates;
  EulerTrig trig;
  // The position of the body origin.
  Vec3 Origin() const { return {values[kLawX], values[kLawY], values[kLawZ]}; }
};

// The motion at t.
MotionAt EvalMotionAt(const Motion& motion, const RateMotion& rates, double t);

// Where the body stands at one instant: the position of its origin and its rotation.
struct Placement {
  Vec3 origin;
  RotationMatrix rotation;
};
// The placement at t.
Placement PlacementAt(const Motion& motion, double t);
// The fixed-frame position of a point given in body coordinates.
Vec3 Carry(const Placement& placement, const Vec3& bodyPoint);

// ---- screw axis --------------------------------------------------------------------

// The two end points of a drawn piece of the screw axis.
struct AxisPiece {
  Vec3 first;
  Vec3 second;
};

// The angular velocity in body-frame components (w), as the rates give it.
Vec3 BodyAngularVelocity(const EulerTrig& trig, const MotionRates& rates);
// The angular velocity in fixed-frame components; an exactly zero z component becomes 1e-4.
Vec3 AngularVelocity(const EulerTrig& trig, const MotionRates& rates);
// The piece of the axis at t, of the given length along the angular velocity, starting on
// the plane z = height (steep axis), x = reference.x or y = reference.y (flatter axes).
AxisPiece AxisSegment(const Vec3& reference, double t, double length, double height,
                      const Motion& motion, const RateMotion& rates);
// The same piece of the motion at one instant.
AxisPiece AxisSegment(const Vec3& reference, const MotionAt& at, double length, double height);
// The same piece relative to the body origin (fixed-frame orientation); the start
// plane's value is height in all three cases.
AxisPiece RelativeAxisSegment(double t, double length, double height, const Motion& motion,
                              const RateMotion& rates);
// The same piece of the motion at one instant.
AxisPiece RelativeAxisSegment(const MotionAt& at, double length, double height);
// The relative piece from height 0 seen from the body (body coordinates): a ruling of
// the moving axode.
AxisPiece BodyAxisSegment(double t, double length, const Motion& motion, const RateMotion& rates);
// The same ruling of the motion at one instant.
AxisPiece BodyAxisSegment(const MotionAt& at, double length);

// ---- sections ----------------------------------------------------------------------

// Height of the fixed polhode's cutting plane: sectionHeight when its height was chosen,
// else origin.z.
double SectionHeight(const Vec3& origin, bool fixedHeightChosen, double sectionHeight);
// Fixed-frame point where the axis at t meets the plane z = h.
Vec3 AxisPointAtHeight(double t, double h, const Motion& motion, const RateMotion& rates);
// The same point of the motion at one instant.
Vec3 AxisPointAtHeight(const MotionAt& at, double h);
// Point where the axis at t meets the plane h above the body origin, as a vector from the
// origin in fixed-frame components.
Vec3 RelativeAxisPointAtHeight(double t, double h, const Motion& motion, const RateMotion& rates);
// The same point of the motion at one instant.
Vec3 RelativeAxisPointAtHeight(const MotionAt& at, double h);
// The same point in body-frame coordinates.
Vec3 BodyAxisPointAtHeight(double t, double h, const Motion& motion, const RateMotion& rates);
// The same point of the motion at one instant.
Vec3 BodyAxisPointAtHeight(const MotionAt& at, double h);

// ---- the numbers of an instant -----------------------------------------------------

// What the motion does at one instant, as a table for the teacher.
struct InstantValues {
  double t = 0.0;
  // The body origin O(t) and its velocity v, in the fixed frame.
  Vec3 origin;
  Vec3 velocity;
  // The angular velocity in fixed-frame and in body-frame components, and its magnitude;
  // no component is replaced here, so a vanishing rotation reads as zero.
  Vec3 omega;
  Vec3 omegaBody;
  double omegaMagnitude = 0.0;
  // Whether the instant has a screw axis: false when the angular velocity is exactly zero.
  bool hasAxis = false;
  // The point of the axis nearest the fixed origin, and the unit vector along the angular
  // velocity.
  Vec3 axisPoint;
  Vec3 axisDirection;
  // v . Omega / |Omega|: how fast the body slides along the axis.
  double slidingSpeed = 0.0;
  // v . Omega / |Omega|^2: how far the body slides along the axis per radian it turns.
  double pitch = 0.0;
  // For each of the six laws (indexed like Motion::laws), whether it has a value of its own
  // at t (LawDefinedAt); the numbers made from a law without one are the guards'.
  std::array<bool, 6> lawDefined{true, true, true, true, true, true};
};

// The numbers of the motion at t.
InstantValues EvalInstant(double t, const Motion& motion, const RateMotion& rates);
