// The two archive formats: motions (.fct, six law blocks) and solids (.dwg, vertices and
// their links by coordinates). Readers never stop the program: a missing, unreadable or
// malformed file gives a result naming the file, the line and what was expected there,
// and the object passed in is left as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/model.h"
#include "platform/files.h"

// Outcome of reading or writing an archive file.
struct ArchiveResult {
  bool ok = true;
  // Empty on success; otherwise "<file>, riga <n>: <what was expected>" (or the file and
  // the failure when no line is concerned).
  std::string message;
  // The 1-based line the message is about; 0 when none.
  int line = 0;
  // A motion file in which not one law block was found (empty, or not a motion file).
  bool noLawBlock = false;
};

// The lines of an archive file with a read position, read as the archive readers read:
// a number skips blanks and line ends before it and must be a whole token; a keyword is
// a whole line; reading past the last line gives empty lines. Lines end at CR LF, LF or
// CR, and a UTF-8 byte-order mark before the first line is passed over. The file is read
// as the position moves on, so a reader's memory does not grow with the file.
class ArchiveText {
 public:
  // Open a file given by its DOS-style name; a file larger than the free heap could ever
  // hold as a body or a motion is refused before anything of it is read.
  ArchiveResult Load(const std::string& fileName);
  // Take the lines from memory (for tests and tools); fileName only names them in messages.
  void SetText(const std::string& fileName, const std::string& bytes);
  // The next whole line (up to maxLength characters), moving past it; "" past the end.
  std::string ReadKeywordLine(std::size_t maxLength = 255);
  // The next number, skipping blanks and line ends; false when there is none or it is not a real.
  bool ReadReal(double& value);
  // The next number as a 16-bit integer; false when there is none, it is not an integer or out of
  // range.
  bool ReadInteger(int16_t& value);
  // Move past the rest of the current line.
  void NextLine();
  // True when no line is left after the read position.
  bool AtEnd();
  // The 1-based number of the line the last read looked at (one past the last line when the
  // file had ended).
  int LineNumber() const;
  // A failed result naming the file, that line and what was expected there.
  ArchiveResult Error(const std::string& expected) const;
  // The name the lines were read from, as given.
  const std::string& FileName() const { return fileName_; }

 private:
  // Make current_ the line at the read position; false when the text has ended there.
  bool Fetch();
  bool NextToken(std::string& token);
  void Start(const std::string& fileName);
  TextFile file_;
  std::string fileName_;
  std::string current_;      // the line at the read position, once fetched
  bool fetched_ = false;     // current_ holds the line at line_
  bool ended_ = false;       // there is no line at line_
  bool readFailed_ = false;  // the file could not be read to its end
  std::size_t line_ = 0;     // index of the current line
  std::size_t column_ = 0;   // position inside the current line
  std::size_t failLine_ = 0;
  bool failPastEnd_ = false;  // the line of the last failed read is past the end
};

// The 23-character scientific text of a real: sign (blank or '-'), d.dddddddddddddd,
// 'E', exponent sign and four digits, rounded to 15 significant digits.
std::string ArchiveNumberText(double value);
// The 71-character coordinates line of a point (three numbers, one blank between).
std::string ArchiveCoordinatesText(const Vec3& point);

// Read a motion file; on success every law whose block it holds is replaced, the others
// keep what they held; on failure motion is unchanged. A file without a single law block
// is malformed at its line 1 (noLawBlock), not a motion that stands still.
ArchiveResult ReadMotion(const std::string& fileName, Motion& motion);
// Read one law block from its kind line on (its law keyword has been read).
ArchiveResult ReadLaw(ArchiveText& file, MotionLaw& law);
// Create or replace a motion file with the six blocks (no line end after the last number).
ArchiveResult WriteMotion(const std::string& fileName, const Motion& motion);
// The motion file's bytes as WriteMotion writes them; false when a law has an unknown kind.
bool MotionFileText(const Motion& motion, std::string& bytes);
// Parameters stored for a kind: 2 for L, 3 for Q, 4 for S C E N F, 0 otherwise.
int ParameterCount(LawKind kind);
// The kind keyword of the motion file ("At+B", ...); "" for an unknown kind.
std::string KindText(LawKind kind);
// The law keyword of law index 0..5 ("Barx" ... "rotazione").
std::string LawKeyword(int index);

// Read a solid file into a new solid; on success the old solid is released and replaced
// (ids from nextVertexId); on failure solid and nextVertexId are unchanged.
ArchiveResult ReadSolid(const std::string& fileName, Solid& solid, int16_t& nextVertexId);
// Read the k link lines of one record and attach them to vertex (none: read, not attached).
ArchiveResult ReadLinks(ArchiveText& file, Solid solid, VertexNode* vertex, int16_t k);
// Create or replace a solid file with the vertices and the records of the linked vertices.
ArchiveResult WriteSolid(Solid solid, const std::string& fileName);
// The solid file's bytes as WriteSolid writes them.
std::string SolidFileText(Solid solid);
