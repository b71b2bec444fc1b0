#include "render_support.h"

namespace render_test {

Solid MakeCube(double edge) {
  Solid solid = nullptr;
  VertexNode* corner[8];
  const double h = edge / 2;
  int16_t nextVertexId = 0;
  for (int i = 0; i < 8; ++i) {
    corner[i] =
        AddVertex(solid, Vec3{i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h}, nextVertexId);
  }
  // Corners that differ in exactly one bit share an edge; the lower index lists it.
  for (int i = 0; i < 8; ++i) {
    for (int bit = 1; bit < 8; bit <<= 1) {
      if ((i & bit) == 0) AddLink(corner[i]->links, corner[i | bit]);
    }
  }
  return solid;
}

}  // namespace render_test
