// The data the whole program works on: the rigid body as a list of vertices with
// their edges, the six laws of time of a motion, and the state of one run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/vec3.h"
#include "model/view_settings.h"

struct LinkNode;

// One vertex of a solid with the head of its list of edges.
struct VertexNode {
  int16_t id = 0;
  Vec3 position;
  VertexNode* next = nullptr;
  LinkNode* links = nullptr;
};

// One edge entry of a vertex: the vertex at the other end (owned by the solid).
struct LinkNode {
  VertexNode* neighbour = nullptr;
  LinkNode* next = nullptr;
};

// A solid is its first vertex; nullptr is the empty solid. Nodes come from the heap budget.
using Solid = VertexNode*;

// One upper-case letter: L Q S C E N F.
using LawKind = char;

// One law of time with its four parameters (roles by kind: L A,B; Q A,B,C; others w,f,A,B).
struct MotionLaw {
  LawKind kind = 'L';
  double p1 = 0.0;
  double p2 = 0.0;
  double p3 = 0.0;
  double p4 = 0.0;
};

// Indices of the six laws.
enum LawIndex { kLawX = 0, kLawY, kLawZ, kLawPrecession, kLawNutation, kLawRotation };

// The six laws: x, y, z of the body origin, precession, nutation, proper rotation.
struct Motion {
  std::array<MotionLaw, 6> laws{};
};

// The derivative laws of a motion (DeriveMotion of kinematics/kinematics.h).
struct RateMotion {
  std::array<MotionLaw, 6> laws{};
};

// Where the solid or the motion of a run comes from; only a typed one is not read again from
// its archive in every cycle.
enum class DataChoice {
  kNone,      // nothing chosen yet ("#")
  kTyped,     // typed in, it lives only in memory ("N")
  kFromFile,  // chosen from an archive ("E", or any other answer than "N")
  kTour,      // set by the guided tour ("S")
};

// The state of one run of the main program.
struct Session {
  Solid solid = nullptr;
  Motion motion;
  RateMotion rateMotion;
  int16_t nextVertexId = 0;
  std::string solidName = "#";
  std::string motionName = "#";
  DataChoice solidChoice = DataChoice::kNone;
  DataChoice motionChoice = DataChoice::kNone;
  bool solidStored = false;
  bool motionStored = false;
  // The view and its numbers, the body origin and the polhodes' settings: what every drawing
  // of a cycle is drawn with.
  ViewSettings view;
  bool verticesAbsolute = true;
  // The vertices' file coordinates, in list order, while a cycle has the solid in body
  // coordinates (at most the 32767 vertices a solid can count).
  std::vector<Vec3> fileCoordinates;
  bool parametersChosen = false;
  char tourCase = 'N';
  int32_t cycleCount = 0;
  bool graphicsFailed = false;
  char endAnswer = 'N';
  bool memoryWindowOn = false;
  bool sessionNumberOn = false;
  int32_t sessionNumber = 1;
};

// The one session of the running program.
Session& TheSession();

// Create a vertex with id nextVertexId (then incremented) at the head of the solid.
VertexNode* AddVertex(Solid& solid, const Vec3& position, int16_t& nextVertexId);
// Create a vertex with the given id at the head of the solid.
VertexNode* AddVertexWithId(Solid& solid, const Vec3& position, int16_t id);
// Create a link entry to neighbour at the head of a vertex's links.
void AddLink(LinkNode*& links, VertexNode* neighbour);
// The first vertex in list order at exactly that point, or nullptr.
VertexNode* FindVertexAt(Solid solid, const Vec3& point, bool& notFound);
// The first vertex in list order with that id, or nullptr.
VertexNode* FindVertexById(Solid solid, int16_t id, bool& notFound);
// An independent copy with both list orders reversed.
Solid CloneSolid(Solid source);
// The heap a copy of the solid takes (its vertex and link nodes).
std::size_t SolidHeapBytes(Solid solid);
// Nothing when the free heap holds that many copies of the solid at once; otherwise the words
// that say it does not, for the purpose named ("l'anteprima": "il solido non entra nella
// memoria libera per l'anteprima (N byte, liberi M)").
std::optional<std::string> NoRoomForCopies(Solid solid, int copies, const std::string& purpose);
// Release every vertex with its links; the solid becomes empty.
void FreeSolid(Solid& solid);
// Number of vertices.
int16_t VertexCount(Solid solid);
// Number of link entries of one vertex.
int16_t LinkCount(const VertexNode* vertex);
// Number of vertices that have at least one link entry.
int16_t LinkedVertexCount(Solid solid);
