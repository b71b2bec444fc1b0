// The list operations of a solid. Every node comes from the heap budget so that the
// free-memory figure the program shows accounts for the body too.
#include "model/model.h"

#include <vector>

#include "platform/heap.h"
#include "platform/translation.h"

Session& TheSession() {
  static Session session;
  return session;
}

VertexNode* AddVertex(Solid& solid, const Vec3& position, int16_t& nextVertexId) {
  VertexNode* vertex = AddVertexWithId(solid, position, nextVertexId);
  nextVertexId = static_cast<int16_t>(nextVertexId + 1);
  return vertex;
}

VertexNode* AddVertexWithId(Solid& solid, const Vec3& position, int16_t id) {
  VertexNode* vertex = HeapNew<VertexNode>();
  vertex->id = id;
  vertex->position = position;
  vertex->links = nullptr;
  vertex->next = solid;
  solid = vertex;
  return vertex;
}

void AddLink(LinkNode*& links, VertexNode* neighbour) {
  LinkNode* link = HeapNew<LinkNode>();
  link->neighbour = neighbour;
  link->next = links;
  links = link;
}

VertexNode* FindVertexAt(Solid solid, const Vec3& point, bool& notFound) {
  for (VertexNode* v = solid; v != nullptr; v = v->next) {
    // Exact comparison on purpose: the archive text gives every occurrence of a vertex
    // the same digits, so equal coordinates are equal reals.
    if (v->position.x == point.x && v->position.y == point.y && v->position.z == point.z) {
      notFound = false;
      return v;
    }
  }
  notFound = true;
  return nullptr;
}

VertexNode* FindVertexById(Solid solid, int16_t id, bool& notFound) {
  for (VertexNode* v = solid; v != nullptr; v = v->next) {
    if (v->id == id) {
      notFound = false;
      return v;
    }
  }
  notFound = true;
  return nullptr;
}

Solid CloneSolid(Solid source) {
  // Each vertex and each link end is found by its id, as the id search of the copy would
  // find it (the copy's first vertex with that id is the source's last), through one table
  // of every 16-bit id instead of a search per link.
  std::vector<VertexNode*> byId(65536, nullptr);
  auto slot = [&byId](int16_t id) -> VertexNode*& { return byId[static_cast<uint16_t>(id)]; };
  Solid copy = nullptr;
  for (VertexNode* v = source; v != nullptr; v = v->next) {
    slot(v->id) = AddVertexWithId(copy, v->position, v->id);
  }
  for (VertexNode* v = source; v != nullptr; v = v->next) {
    VertexNode* c = slot(v->id);
    for (LinkNode* l = v->links; l != nullptr; l = l->next) {
      AddLink(c->links, l->neighbour != nullptr ? slot(l->neighbour->id) : nullptr);
    }
  }
  return copy;
}

std::size_t SolidHeapBytes(Solid solid) {
  std::size_t bytes = 0;
  for (VertexNode* v = solid; v != nullptr; v = v->next) {
    bytes += sizeof(VertexNode);
    for (LinkNode* l = v->links; l != nullptr; l = l->next) bytes += sizeof(LinkNode);
  }
  return bytes;
}

std::optional<std::string> NoRoomForCopies(Solid solid, int copies, const std::string& purpose) {
  const std::size_t bytes = static_cast<std::size_t>(copies) * SolidHeapBytes(solid);
  if (HeapCanHold(bytes)) return std::nullopt;
  return FillIn(Tr("il solido non entra nella memoria libera per %s (%s byte, liberi %s)"),
                {purpose, std::to_string(bytes), std::to_string(MemAvail())});
}

void FreeSolid(Solid& solid) {
  VertexNode* v = solid;
  while (v != nullptr) {
    LinkNode* l = v->links;
    while (l != nullptr) {
      LinkNode* nextLink = l->next;
      HeapDelete(l);
      l = nextLink;
    }
    VertexNode* nextVertex = v->next;
    HeapDelete(v);
    v = nextVertex;
  }
  solid = nullptr;
}

int16_t VertexCount(Solid solid) {
  int16_t n = 0;
  for (VertexNode* v = solid; v != nullptr; v = v->next) n = static_cast<int16_t>(n + 1);
  return n;
}

int16_t LinkCount(const VertexNode* vertex) {
  int16_t n = 0;
  if (vertex == nullptr) return 0;
  for (const LinkNode* l = vertex->links; l != nullptr; l = l->next)
    n = static_cast<int16_t>(n + 1);
  return n;
}

int16_t LinkedVertexCount(Solid solid) {
  int16_t n = 0;
  for (VertexNode* v = solid; v != nullptr; v = v->next) {
    if (v->links != nullptr) n = static_cast<int16_t>(n + 1);
  }
  return n;
}
