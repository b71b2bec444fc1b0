// The solid reader on any file, with a small heap budget: a failure leaves the solid, the
// vertex counter and the heap as they were and names the file; a solid read holds only its
// own nodes, every edge ends at one of its vertices, and it stores and reads back whole.
#include <cmath>
#include <set>
#include <string>

#include "fuzz_support.h"
#include "model/archive.h"
#include "platform/heap.h"

namespace {

const char* const kName = "corpo.dwg";
const char* const kCopy = "copia.dwg";

struct Counts {
  long vertices = 0;
  long links = 0;
};

// Counts the nodes, checking that every edge ends at a vertex of the same solid.
Counts CheckedCounts(Solid solid) {
  std::set<const VertexNode*> vertices;
  for (VertexNode* v = solid; v != nullptr; v = v->next) {
    FUZZ_CHECK(vertices.insert(v).second, "the vertex list loops");
    FUZZ_CHECK(std::isfinite(v->position.x) && std::isfinite(v->position.y) &&
                   std::isfinite(v->position.z),
               "a vertex read is not finite");
  }
  Counts counts;
  counts.vertices = static_cast<long>(vertices.size());
  for (VertexNode* v = solid; v != nullptr; v = v->next) {
    for (LinkNode* l = v->links; l != nullptr; l = l->next) {
      FUZZ_CHECK(vertices.count(l->neighbour) == 1, "an edge ends outside the solid");
      ++counts.links;
    }
  }
  return counts;
}

long NodeBytes(const Counts& c) {
  return c.vertices * static_cast<long>(sizeof(VertexNode)) +
         c.links * static_cast<long>(sizeof(LinkNode));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::SetUpProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::WriteFile(kName, std::string(reinterpret_cast<const char*>(data), size));
  const long heapAtStart = HeapInUse();

  // A solid of two joined vertices is already in memory, as in a session.
  Solid solid = nullptr;
  int16_t nextId = 40;
  VertexNode* a = AddVertex(solid, {1, 2, 3}, nextId);
  VertexNode* b = AddVertex(solid, {4, 5, 6}, nextId);
  AddLink(a->links, b);
  const Solid oldSolid = solid;
  const int16_t oldId = nextId;
  const long heapWithOld = HeapInUse();

  const ArchiveResult r = ReadSolid(kName, solid, nextId);
  if (!r.ok) {
    FUZZ_CHECK(solid == oldSolid && nextId == oldId && solid->next == a && a->links->neighbour == b,
               "a failed read changed the solid: " + r.message);
    FUZZ_CHECK(HeapInUse() == heapWithOld, "a failed read kept heap: " + r.message);
    FUZZ_CHECK(r.message.rfind(kName, 0) == 0, "the failure does not name the file: " + r.message);
    // Only a file larger than the free heap is refused without a line: it is never read.
    const bool tooLarge = static_cast<long>(size) > MemAvail();
    FUZZ_CHECK(
        tooLarge == (r.message.find("troppo grande per la memoria libera") != std::string::npos),
        "a refusal for size that does not fit the file's size: " + r.message);
    FUZZ_CHECK(tooLarge || r.line >= 1,
               "a malformed solid file is reported without a line: " + r.message);
    FreeSolid(solid);
    FUZZ_CHECK(HeapInUse() == heapAtStart, "freeing the solid did not give back its heap");
    return 0;
  }

  const Counts counts = CheckedCounts(solid);
  FUZZ_CHECK(
      HeapInUse() - heapAtStart == NodeBytes(counts),
      "the heap in use is not the nodes of the solid read (the old solid was not released?)");
  FUZZ_CHECK(nextId == static_cast<int16_t>(oldId + counts.vertices),
             "the vertex counter did not move by the vertices read");

  // What was read can be stored and reads back with every vertex and every edge.
  const ArchiveResult written = WriteSolid(solid, kCopy);
  FUZZ_CHECK(written.ok, "the solid read cannot be stored: " + written.message);
  FUZZ_CHECK(fuzz_support::ReadFile(kCopy) == SolidFileText(solid),
             "the stored file is not the file text");
  // The copy is read beside the solid, so it gets room of its own.
  SetHeapBudget(fuzz_support::kFuzzHeapBudget + NodeBytes(counts));
  Solid again = nullptr;
  int16_t againId = 0;
  const ArchiveResult reread = ReadSolid(kCopy, again, againId);
  SetHeapBudget(fuzz_support::kFuzzHeapBudget);
  FUZZ_CHECK(reread.ok, "the stored solid does not read back: " + reread.message);
  const Counts countsAgain = CheckedCounts(again);
  FUZZ_CHECK(countsAgain.vertices == counts.vertices, "the stored solid lost vertices");
  FUZZ_CHECK(countsAgain.links == counts.links, "the stored solid lost edges");

  FreeSolid(again);
  FreeSolid(solid);
  FUZZ_CHECK(HeapInUse() == heapAtStart, "freeing the solids did not give back their heap");
  return 0;
}
