// The motion (.fct) and solid (.dwg) archive files.
#include "model/archive.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/heap.h"

namespace {

const char* const kLineEnd = "\r\n";

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A decimal real as the archive files write it or a person types it: optional sign,
// digits with an optional point (at least one digit), optional exponent.
bool IsRealToken(const std::string& s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == s.size();
}

bool IsIntegerToken(const std::string& s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i) {
    if (!IsDigit(s[i])) return false;
  }
  return true;
}

// The text without a leading '+', which from_chars does not take.
const char* SkipPlus(const std::string& s) {
  return s.c_str() + (!s.empty() && s[0] == '+');
}

const char* const kLawKeywords[6] = {"Barx",        "Bary",      "Barz",
                                     "precessione", "nutazione", "rotazione"};

struct KindEntry {
  LawKind kind;
  const char* keyword;
  int count;
};

// In the order the reader compares them.
const KindEntry kKinds[7] = {
    {'L', "At+B", 2},         {'S', "Asen(wt+f)+B", 4}, {'C', "Acos(wt+f)+B", 4},
    {'E', "Aesp(wt+f)+B", 4}, {'N', "Aln(wt+f)+B", 4},  {'Q', "At^2+Bt+C", 3},
    {'F', "A/(wt+f)+B", 4},
};

ArchiveResult Failure(const std::string& message, int line = 0) {
  ArchiveResult r;
  r.ok = false;
  r.message = message;
  r.line = line;
  return r;
}

// Store the whole text as the file, reporting a name that cannot be written and bytes that
// the disk refuses; the old file stays as it was in both cases.
ArchiveResult Store(const std::string& fileName, const std::string& bytes) {
  const int code = StoreFile(fileName, bytes);
  if (code == 0) return {};
  return Failure(fileName +
                 (code == 101 ? ": errore di scrittura" : ": impossibile creare il file"));
}

bool ReadPoint(ArchiveText& file, Vec3& p) {
  return file.ReadReal(p.x) && file.ReadReal(p.y) && file.ReadReal(p.z);
}

bool IsFinitePoint(const Vec3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

// ---- ArchiveText -----------------------------------------------------------------

void ArchiveText::Start(const std::string& fileName) {
  fileName_ = fileName;
  current_.clear();
  fetched_ = ended_ = readFailed_ = failPastEnd_ = false;
  line_ = column_ = failLine_ = 0;
}

ArchiveResult ArchiveText::Load(const std::string& fileName) {
  Start(fileName);
  if (!file_.OpenRead(fileName)) {
    ended_ = true;
    return Failure(fileName + ": file non trovato o illeggibile");
  }
  // A body or a motion takes more heap than its text: a file larger than the free heap
  // could never be held, however it reads.
  if (file_.Size() > MemAvail()) {
    file_.Close();
    ended_ = true;
    return Failure(fileName + ": file troppo grande per la memoria libera (" +
                   std::to_string(file_.Size()) + " byte, liberi " + std::to_string(MemAvail()) +
                   ")");
  }
  return {};
}

void ArchiveText::SetText(const std::string& fileName, const std::string& bytes) {
  Start(fileName);
  file_.OpenText(bytes);
}

bool ArchiveText::Fetch() {
  if (fetched_ || ended_) return fetched_;
  if (!file_.ReadLine(current_)) {
    ended_ = true;
    readFailed_ = file_.IoResult() != 0;
    file_.Close();
    return false;
  }
  // An editor's UTF-8 signature is no part of the first keyword.
  if (line_ == 0 && current_.rfind("\xEF\xBB\xBF", 0) == 0) current_.erase(0, 3);
  fetched_ = true;
  return true;
}

std::string ArchiveText::ReadKeywordLine(std::size_t maxLength) {
  failLine_ = line_;
  failPastEnd_ = !Fetch();
  if (failPastEnd_) return "";
  std::string text =
      column_ < current_.size() ? current_.substr(column_, maxLength) : std::string();
  NextLine();
  return text;
}

bool ArchiveText::NextToken(std::string& token) {
  while (Fetch()) {
    while (column_ < current_.size() && IsBlank(current_[column_])) ++column_;
    if (column_ < current_.size()) break;
    NextLine();
  }
  failLine_ = line_;
  failPastEnd_ = !Fetch();
  if (failPastEnd_) return false;
  const std::size_t start = column_;
  while (column_ < current_.size() && !IsBlank(current_[column_])) ++column_;
  token = current_.substr(start, column_ - start);
  return true;
}

bool ArchiveText::ReadReal(double& value) {
  std::string token;
  if (!NextToken(token) || !IsRealToken(token)) return false;
  const char* first = SkipPlus(token);
  double v = 0.0;
  auto [end, ec] = DecimalToDouble(first, token.c_str() + token.size(), v);
  if (ec != std::errc() || end != token.c_str() + token.size()) return false;
  value = v;
  return true;
}

bool ArchiveText::ReadInteger(int16_t& value) {
  std::string token;
  if (!NextToken(token) || !IsIntegerToken(token)) return false;
  const char* first = SkipPlus(token);
  int v = 0;
  auto [end, ec] = std::from_chars(first, token.c_str() + token.size(), v);
  if (ec != std::errc() || end != token.c_str() + token.size() || v < -32768 || v > 32767) {
    return false;
  }
  value = static_cast<int16_t>(v);
  return true;
}

void ArchiveText::NextLine() {
  if (Fetch()) {
    ++line_;
    fetched_ = false;
  }
  column_ = 0;
}

bool ArchiveText::AtEnd() {
  return !Fetch();
}

int ArchiveText::LineNumber() const {
  return static_cast<int>(failLine_) + 1;
}

ArchiveResult ArchiveText::Error(const std::string& expected) const {
  std::string message = fileName_ + ", riga " + std::to_string(LineNumber()) + ": " + expected;
  if (failPastEnd_) message += readFailed_ ? " (errore di lettura)" : " (il file finisce prima)";
  return Failure(message, LineNumber());
}

// ---- numbers ---------------------------------------------------------------------

std::string ArchiveNumberText(double value) {
  if (!std::isfinite(value)) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%23f", value);
    return buffer;
  }
  if (value == 0.0) return " 0.00000000000000E+0000";
  char buffer[64];
  // 14 decimals after the first digit: 15 significant digits, rounded.
  std::snprintf(buffer, sizeof buffer, "%.14E", std::fabs(value));
  const std::string text = buffer;
  const std::size_t e = text.find('E');
  const int exponent = std::atoi(text.c_str() + e + 1);
  std::string digits = text.substr(0, e);
  // Rounding the largest doubles to 15 digits carries them past the largest double, and
  // such a text would not read back: they are written as the largest 15-digit value that
  // does (the digits have one fixed width, so they compare as text).
  const char* const kLargestDigits = "1.79769313486231";
  if (exponent == 308 && digits > kLargestDigits) digits = kLargestDigits;
  char out[64];
  std::snprintf(out, sizeof out, "%c%sE%c%04d", value < 0.0 ? '-' : ' ', digits.c_str(),
                exponent < 0 ? '-' : '+', std::abs(exponent));
  return out;
}

std::string ArchiveCoordinatesText(const Vec3& p) {
  return ArchiveNumberText(p.x) + " " + ArchiveNumberText(p.y) + " " + ArchiveNumberText(p.z);
}

// ---- motion files ----------------------------------------------------------------

int ParameterCount(LawKind kind) {
  for (const KindEntry& k : kKinds) {
    if (k.kind == kind) return k.count;
  }
  return 0;
}

std::string KindText(LawKind kind) {
  for (const KindEntry& k : kKinds) {
    if (k.kind == kind) return k.keyword;
  }
  return "";
}

std::string LawKeyword(int index) {
  return index >= 0 && index < 6 ? kLawKeywords[index] : "";
}

ArchiveResult ReadLaw(ArchiveText& file, MotionLaw& law) {
  const std::string kindLine = file.ReadKeywordLine(255);
  const KindEntry* entry = nullptr;
  for (const KindEntry& k : kKinds) {
    if (kindLine == k.keyword) {
      entry = &k;
      break;
    }
  }
  if (entry == nullptr) {
    return file.Error(
        "atteso il tipo della legge (At+B, At^2+Bt+C, Asen(wt+f)+B, Acos(wt+f)+B, "
        "Aesp(wt+f)+B, Aln(wt+f)+B o A/(wt+f)+B)");
  }
  double p[4] = {0.0, 0.0, 0.0, 0.0};
  for (int i = 0; i < entry->count; ++i) {
    if (!file.ReadReal(p[i])) {
      return file.Error("atteso il parametro " + std::to_string(i + 1) + " di " +
                        std::to_string(entry->count) + " della legge " + entry->keyword +
                        " (un numero reale)");
    }
    file.NextLine();
  }
  law.kind = entry->kind;
  law.p1 = p[0];
  law.p2 = p[1];
  law.p3 = p[2];
  law.p4 = p[3];
  return {};
}

ArchiveResult ReadMotion(const std::string& fileName, Motion& motion) {
  ArchiveText file;
  ArchiveResult loaded = file.Load(fileName);
  if (!loaded.ok) return loaded;
  // Read into a copy: a file that turns out malformed halfway changes nothing.
  Motion fresh = motion;
  bool anyBlock = false;
  for (int turn = 0; turn < 6; ++turn) {
    const std::string keyword = file.ReadKeywordLine(255);
    for (int index = 0; index < 6; ++index) {
      if (keyword != kLawKeywords[index]) continue;
      ArchiveResult r = ReadLaw(file, fresh.laws[index]);
      if (!r.ok) return r;
      anyBlock = true;
      break;
    }
    // Any other line uses up the turn and nothing more.
  }
  if (!anyBlock) {
    // An empty file, a foreign one or one in another encoding would otherwise read as a
    // motion that stands still, and the student would never learn why.
    ArchiveResult r = Failure(fileName +
                                  ", riga 1: nessun blocco di legge (Barx, Bary, Barz, "
                                  "precessione, nutazione o rotazione)",
                              1);
    r.noLawBlock = true;
    return r;
  }
  motion = fresh;
  return {};
}

bool MotionFileText(const Motion& motion, std::string& bytes) {
  std::string text;
  for (int index = 0; index < 6; ++index) {
    const MotionLaw& law = motion.laws[index];
    const int count = ParameterCount(law.kind);
    if (count == 0) return false;
    text += std::string(kLawKeywords[index]) + kLineEnd + KindText(law.kind) + kLineEnd;
    const double p[4] = {law.p1, law.p2, law.p3, law.p4};
    for (int i = 0; i < count; ++i) {
      text += ArchiveNumberText(p[i]);
      if (!(index == 5 && i == count - 1)) text += kLineEnd;
    }
  }
  bytes = text;
  return true;
}

ArchiveResult WriteMotion(const std::string& fileName, const Motion& motion) {
  for (int index = 0; index < 6; ++index) {
    const MotionLaw& law = motion.laws[index];
    if (ParameterCount(law.kind) == 0) {
      return Failure(fileName + ": la legge " + kLawKeywords[index] + " non ha un tipo valido");
    }
    // A value the 23-character form cannot hold would not read back.
    const double p[4] = {law.p1, law.p2, law.p3, law.p4};
    for (double v : p) {
      if (!std::isfinite(v)) {
        return Failure(fileName + ": la legge " + kLawKeywords[index] +
                       " ha un parametro non rappresentabile");
      }
    }
  }
  std::string bytes;
  MotionFileText(motion, bytes);
  return Store(fileName, bytes);
}

// ---- solid files -----------------------------------------------------------------

namespace {

// The vertices of a solid being read, found by their exact coordinates in constant time: a
// file names a vertex by its coordinates in every record and link, and a search of the list
// for each would make reading a large body quadratic. -0 and 0 are one key, as they compare
// equal. Its slots are at most twice the 32767 vertices a file can count.
class VertexIndex {
 public:
  explicit VertexIndex(std::size_t vertices) {
    std::size_t size = 16;
    while (size < 2 * vertices) size *= 2;
    slots_.assign(size, nullptr);
  }
  // Add a vertex; one at the same coordinates added before is hidden, as the later one
  // stands nearer the head of the list.
  void Add(VertexNode* vertex) {
    std::size_t i = Home(vertex->position);
    while (slots_[i] != nullptr && !Same(slots_[i]->position, vertex->position)) i = Next(i);
    slots_[i] = vertex;
  }
  // The vertex nearest the head of the list at exactly that point, or nullptr.
  VertexNode* Find(const Vec3& p) const {
    for (std::size_t i = Home(p); slots_[i] != nullptr; i = Next(i)) {
      if (Same(slots_[i]->position, p)) return slots_[i];
    }
    return nullptr;
  }

 private:
  static bool Same(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
  static uint64_t Bits(double v) {
    if (v == 0.0) v = 0.0;  // the two zeros hash alike
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
  }
  // Coordinates are often small whole numbers, whose bits all sit at the top of the double:
  // each word is mixed through every bit before its low bits choose the slot.
  static uint64_t Mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
  }
  std::size_t Home(const Vec3& p) const {
    const uint64_t h = Mix(Bits(p.x) ^ Mix(Bits(p.y) ^ Mix(Bits(p.z))));
    return static_cast<std::size_t>(h) & (slots_.size() - 1);
  }
  std::size_t Next(std::size_t i) const { return (i + 1) & (slots_.size() - 1); }
  std::vector<VertexNode*> slots_;
};

// The k link lines of one record, each attached to vertex when find gives a vertex for it.
template <typename FindFn>
ArchiveResult ReadLinkLines(ArchiveText& file, FindFn find, VertexNode* vertex, int16_t k) {
  if (k < 0) k = 0;
  if (vertex != nullptr && !HeapCanHold(static_cast<std::size_t>(k) * sizeof(LinkNode))) {
    return file.Error(std::to_string(k) + " legami non entrano nella memoria libera");
  }
  for (int j = 0; j < k; ++j) {
    Vec3 p;
    if (!ReadPoint(file, p)) {
      return file.Error("attese le coordinate del legame " + std::to_string(j + 1) + " di " +
                        std::to_string(k) + " (tre numeri reali)");
    }
    file.NextLine();
    VertexNode* w = find(p);
    // A record or a link that names no vertex of the solid attaches nothing.
    if (vertex != nullptr && w != nullptr) AddLink(vertex->links, w);
  }
  return {};
}

}  // namespace

ArchiveResult ReadLinks(ArchiveText& file, Solid solid, VertexNode* vertex, int16_t k) {
  return ReadLinkLines(
      file,
      [solid](const Vec3& p) {
        bool notFound = false;
        return FindVertexAt(solid, p, notFound);
      },
      vertex, k);
}

ArchiveResult ReadSolid(const std::string& fileName, Solid& solid, int16_t& nextVertexId) {
  ArchiveText file;
  ArchiveResult loaded = file.Load(fileName);
  if (!loaded.ok) return loaded;
  // Build a new solid; the caller's solid and counter change only when all of it read.
  Solid fresh = nullptr;
  int16_t counter = nextVertexId;
  auto fail = [&fresh](const ArchiveResult& r) {
    FreeSolid(fresh);
    return r;
  };
  int16_t n = 0;
  if (!file.ReadInteger(n)) return fail(file.Error("atteso il numero dei vertici (un intero)"));
  file.NextLine();
  if (n < 0) n = 0;
  if (!HeapCanHold(static_cast<std::size_t>(n) * sizeof(VertexNode))) {
    return fail(file.Error(std::to_string(n) + " vertici non entrano nella memoria libera"));
  }
  VertexIndex index(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    Vec3 p;
    if (!ReadPoint(file, p)) {
      return fail(file.Error("attese le coordinate del vertice " + std::to_string(i + 1) + " di " +
                             std::to_string(n) + " (tre numeri reali)"));
    }
    file.NextLine();
    index.Add(AddVertex(fresh, p, counter));
  }
  auto find = [&index](const Vec3& p) { return index.Find(p); };
  int16_t m = 0;
  if (!file.ReadInteger(m)) {
    return fail(file.Error("atteso il numero dei vertici con legami (un intero)"));
  }
  file.NextLine();
  if (m < 0) m = 0;
  for (int record = 0; record < m; ++record) {
    if (file.ReadKeywordLine(8) != "vertice") continue;  // the line is the whole record
    if (file.AtEnd()) continue;
    Vec3 p;
    if (!ReadPoint(file, p)) {
      return fail(file.Error("attese le coordinate del vertice del record " +
                             std::to_string(record + 1) + " (tre numeri reali)"));
    }
    file.NextLine();
    VertexNode* v = find(p);
    if (file.ReadKeywordLine(8) != "legami_" || file.AtEnd()) continue;
    int16_t k = 0;
    if (!file.ReadInteger(k)) return fail(file.Error("atteso il numero dei legami (un intero)"));
    file.NextLine();
    ArchiveResult r = ReadLinkLines(file, find, v, k);
    if (!r.ok) return fail(r);
  }
  FreeSolid(solid);
  solid = fresh;
  nextVertexId = counter;
  return {};
}

std::string SolidFileText(Solid solid) {
  std::string text = std::to_string(VertexCount(solid)) + kLineEnd;
  for (VertexNode* v = solid; v != nullptr; v = v->next) {
    text += ArchiveCoordinatesText(v->position) + kLineEnd;
  }
  text += std::to_string(LinkedVertexCount(solid)) + kLineEnd;
  for (VertexNode* v = solid; v != nullptr; v = v->next) {
    if (v->links == nullptr) continue;
    text += std::string("vertice") + kLineEnd + ArchiveCoordinatesText(v->position) + kLineEnd +
            "legami_" + kLineEnd + std::to_string(LinkCount(v)) + kLineEnd;
    for (LinkNode* l = v->links; l != nullptr; l = l->next) {
      text += ArchiveCoordinatesText(l->neighbour->position) + kLineEnd;
    }
  }
  return text;
}

ArchiveResult WriteSolid(Solid solid, const std::string& fileName) {
  for (VertexNode* v = solid; v != nullptr; v = v->next) {
    if (!IsFinitePoint(v->position)) {
      return Failure(fileName + ": un vertice ha coordinate non rappresentabili");
    }
    for (LinkNode* l = v->links; l != nullptr; l = l->next) {
      if (l->neighbour == nullptr) return Failure(fileName + ": un legame non ha vertice");
    }
  }
  return Store(fileName, SolidFileText(solid));
}
