// The rotation of the Euler angles and the placement of the body's vertices.
#include <cmath>

#include "kinematics/kinematics.h"

EulerTrig EvalEulerTrig(const Motion& motion, double t) {
  return EulerTrigOf(EvalLaw(motion.laws[kLawPrecession], t), EvalLaw(motion.laws[kLawNutation], t),
                     EvalLaw(motion.laws[kLawRotation], t));
}

EulerTrig EulerTrigOf(double psi, double theta, double phi) {
  EulerTrig trig;
  trig.cosPsi = std::cos(psi);
  trig.sinPsi = std::sin(psi);
  trig.cosTheta = std::cos(theta);
  trig.sinTheta = std::sin(theta);
  trig.cosPhi = std::cos(phi);
  trig.sinPhi = std::sin(phi);
  return trig;
}

// The product of the three turns is written out, phi applied first and psi last. With theta = 0 it
// shrinks to one turn about z: m1 = cos(psi + phi), m2 = sin(psi + phi), m9 = 1. The columns stay
// unit length and perpendicular, which FixedToBody relies on.
RotationMatrix BuildRotation(const EulerTrig& e) {
  RotationMatrix r;
  r.m1 = e.cosPsi * e.cosPhi - e.sinPsi * e.cosTheta * e.sinPhi;
  r.m2 = e.sinPsi * e.cosPhi + e.cosPsi * e.cosTheta * e.sinPhi;
  r.m3 = e.sinTheta * e.sinPhi;
  r.m4 = -e.cosPsi * e.sinPhi - e.sinPsi * e.cosTheta * e.cosPhi;
  r.m5 = -e.sinPsi * e.sinPhi + e.cosPsi * e.cosTheta * e.cosPhi;
  r.m6 = e.sinTheta * e.cosPhi;
  r.m7 = e.sinPsi * e.sinTheta;
  r.m8 = -e.cosPsi * e.sinTheta;
  r.m9 = e.cosTheta;
  return r;
}

Vec3 BodyToFixed(const RotationMatrix& r, const Vec3& v) {
  return {r.m1 * v.x + r.m4 * v.y + r.m7 * v.z, r.m2 * v.x + r.m5 * v.y + r.m8 * v.z,
          r.m3 * v.x + r.m6 * v.y + r.m9 * v.z};
}

Vec3 FixedToBody(const RotationMatrix& r, const Vec3& v) {
  // The transpose undoes BodyToFixed only because r is a pure rotation. For psi = 90 degrees and
  // the other angles 0, m2 = 1 and m4 = -1: body (1, 0, 0) goes to fixed (0, 1, 0), and this
  // brings it back.
  return {r.m1 * v.x + r.m2 * v.y + r.m3 * v.z, r.m4 * v.x + r.m5 * v.y + r.m6 * v.z,
          r.m7 * v.x + r.m8 * v.y + r.m9 * v.z};
}

void RotateVertices(const Motion& motion, double t, Solid source, Solid target) {
  const RotationMatrix r = BuildRotation(EvalEulerTrig(motion, t));
  // A shorter target ends the walk early instead of running off its end.
  for (VertexNode *s = source, *d = target; s != nullptr && d != nullptr;
       s = s->next, d = d->next) {
    // The turned vector is complete before it is stored, so source and target may be the same
    // list; repeated calls would then pile one rotation on another.
    d->position = BodyToFixed(r, s->position);
  }
}

Vec3 EvalOrigin(const Motion& motion, double t) {
  return {EvalLaw(motion.laws[kLawX], t), EvalLaw(motion.laws[kLawY], t),
          EvalLaw(motion.laws[kLawZ], t)};
}

Vec3 PlaceBody(const Motion& motion, double t, Solid source, Solid target) {
  // The targets are only turned here; they reach their fixed-frame places once the returned origin
  // is added.
  RotateVertices(motion, t, source, target);
  return EvalOrigin(motion, t);
}

Vec3 VertexCentroid(Solid solid) {
  Vec3 sum;
  long n = 0;
  for (VertexNode* v = solid; v != nullptr; v = v->next) {
    sum.x += v->position.x;
    sum.y += v->position.y;
    sum.z += v->position.z;
    ++n;
  }
  // Without this an empty solid would divide zero by zero.
  if (n == 0) return {};
  return {sum.x / n, sum.y / n, sum.z / n};
}

void SubtractFromVertices(Solid solid, const Vec3& c) {
  for (VertexNode* v = solid; v != nullptr; v = v->next) {
    v->position.x -= c.x;
    v->position.y -= c.y;
    v->position.z -= c.z;
  }
}

void AddToVertices(Solid solid, const Vec3& c) {
  for (VertexNode* v = solid; v != nullptr; v = v->next) {
    v->position.x += c.x;
    v->position.y += c.y;
    v->position.z += c.z;
  }
}

Placement PlacementAt(const Motion& motion, double t) {
  return {EvalOrigin(motion, t), BuildRotation(EvalEulerTrig(motion, t))};
}

Vec3 Carry(const Placement& placement, const Vec3& bodyPoint) {
  // The turn comes before the shift, since bodyPoint is measured from the body origin: the zero
  // vector lands on placement.origin.
  return placement.origin + BodyToFixed(placement.rotation, bodyPoint);
}

void ShiftToBodyCoordinates(Solid solid, const Vec3& c, std::vector<Vec3>& kept) {
  kept.clear();
  // The copy has to precede the subtraction, or the shifted positions would be kept.
  for (VertexNode* v = solid; v != nullptr; v = v->next) kept.push_back(v->position);
  SubtractFromVertices(solid, c);
}

void ShiftBackToFileCoordinates(Solid solid, const Vec3& c, std::vector<Vec3>& kept) {
  // (p - c) + c is not always p: a typed 0.1 would come back as 9.99999999999996E-0002, and
  // two vertices a rounding apart would merge into one place and their edge into a self-link.
  std::size_t count = 0;
  for (VertexNode* v = solid; v != nullptr; v = v->next) ++count;
  // The count is the sole test, so the vertices must keep their order between the two shifts.
  if (kept.size() != count) {
    AddToVertices(solid, c);
  } else {
    std::size_t i = 0;
    for (VertexNode* v = solid; v != nullptr; v = v->next) v->position = kept[i++];
  }
  // A second call in a row finds kept empty and adds c again, so each shift back needs its own
  // shift.
  kept.clear();
}
