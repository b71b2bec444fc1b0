// The text-mode form in which a new body is typed in: its vertices, then its edges.
#pragma once

#include <cstdint>

#include "model/model.h"

// Type in a whole solid; solid is empty on entry. Vertex ids come from nextVertexId.
void EnterSolid(Solid& solid, int16_t& nextVertexId);
// The edge part of the form: passes of "vertex, edge count, edge ends" until answered "S".
void EnterEdges(Solid& solid);
// Read count edge ends for one vertex and link them to it.
void EnterLinks(VertexNode& vertex, Solid solid, int count);
// List every vertex whose coordinates differ from point, four to a line.
void ListOtherVertices(Solid solid, const Vec3& point);
