// kinelab-curves: the numbers behind the drawings as CSV on standard output, for
// plotting them elsewhere and for checking the program against theory.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "kinematics/curves.h"
#include "kinematics/kinematics.h"
#include "model/archive.h"
#include "platform/about.h"
#include "platform/runtime.h"
#include "platform/translation.h"
#include "tools/command_line.h"

namespace {

// The fixed parts of the usage; the defaults between them come from the drawings' numbers.
const char* const kUsageHead =
    "usage: kinelab-curves MODE --motion FILE.fct [--solid FILE.dwg] [--origin X,Y,Z]\n"
    "                      [--height H] [--to T] [--at T] [--step DT] [--length L]\n"
    "                      [--view A|L|P] [--lang CODE]\n"
    "\n"
    "Each option takes its value as --option=VALUE or --option VALUE, before or after MODE.\n"
    "Each row's time is printed as the multiple of the step it is, in the step's decimals;\n"
    "the other numbers in the shortest form that reads back as the same value.\n"
    "\n"
    "MODE is one of:\n"
    "  placement       t,ox,oy,oz,m1..m9: body origin and rotation (columns: body axes)\n"
    "  axis            t,x1,y1,z1,x2,y2,z2,wx,wy,wz: the screw axis piece of the animation\n"
    "                  and the angular velocity in the fixed frame\n"
    "  fixed-axode     t,x1,y1,z1,x2,y2,z2: rulings in the fixed frame\n"
    "  moving-axode    t,x1,y1,z1,x2,y2,z2: rulings in body coordinates\n"
    "  fixed-polhode   t,x,y,z: section points in the fixed frame\n"
    "  moving-polhode  t,x,y,z: section points in the body frame\n"
    "  carried-axode   t,x1,y1,z1,x2,y2,z2: the moving axode's rulings of the instants up\n"
    "                  to --at T, carried by the body's placement at T (fixed frame)\n"
    "  carried-polhode t,x,y,z: the moving polhode's points the same way\n"
    "\n"
    "--solid F     the body origin is the vertex centroid of F (else 0,0,0)\n"
    "--origin X,Y,Z  the body origin, replacing the centroid\n"
    "--height H    fix the cutting plane of the polhodes at H (else it follows the origin)\n"
    "--to T        last instant, inclusive (default 10)\n"
    "--at T        the instant of the carried modes (required there), 0 or later: the\n"
    "              steps before T, then T itself\n";
const char* const kUsageTail =
    "--view V      the view whose screen the numbers follow: A axonometric (default),\n"
    "              L plan, P perspective\n"
    "--lang CODE   the language of the messages (en, it), in place of the environment's\n"
    "--help        this text\n"
    "--version     the version and the licence\n";

// A number of the drawings' table as the usage writes it.
std::string Figure(double value) {
  // %g prints at most six significant digits and drops trailing zeros, so 0.05 stays "0.05" and 10
  // becomes "10"; 32 characters hold any such result.
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Builds the help text on demand, asking the drawings for their steps and lengths, so a changed
// default shows up here without editing the text.
std::string Usage() {
  const auto step = [](Drawing d) { return Figure(DrawingStep(d)); };
  const auto length = [](Drawing d, ViewMode view) { return Figure(AxisLength(d, view)); };
  // The inner parentheses make each middle part a std::string first; without them the head and a
  // literal would be two pointers, which cannot be added.
  return kUsageHead +
         ("--step DT     time increment (default " + step(Drawing::kAnimation) +
          " placement/axis, " + step(Drawing::kFixedAxode) + " axodes, " +
          step(Drawing::kFixedPolhode) + " polhodes)\n") +
         ("--length L    length of the axis pieces (default " + length(Drawing::kAnimation, 'A') +
          ", moving axode " + length(Drawing::kMovingAxode, 'A') +
          "; in the\n              perspective: axis " + length(Drawing::kAnimation, 'P') +
          ", moving axode " + length(Drawing::kMovingAxode, 'P') + ")\n") +
         kUsageTail;
}

// Reports the problem on stderr and hands back exit status 2, so that main can refuse a command
// line with a single return.
int UsageError(const std::string& problem) {
  std::fprintf(stderr, "kinelab-curves: %s\nTry 'kinelab-curves --help' for more information.\n",
               problem.c_str());
  return 2;
}

// A whole text as a finite real.
bool ParseNumber(const std::string& text, double& value) {
  // Nothing is stored in value unless the whole text parses, so a refused number leaves the
  // caller's variable alone.
  if (text.empty()) return false;
  // from_chars does not accept a leading plus sign, so it is skipped here: "+2.5" is read from the
  // '2'.
  const char* first = text.c_str() + (text[0] == '+');
  const char* last = text.c_str() + text.size();
  double v = 0.0;
  auto [end, ec] = std::from_chars(first, last, v);
  // Three refusals: no number or one out of range such as "1e999", trailing characters as in
  // "12abc", and the "inf" or "nan" that from_chars itself accepts.
  if (ec != std::errc() || end != last || !std::isfinite(v)) return false;
  value = v;
  return true;
}

// Splits at the first two commas: "1,20,3" has them at 1 and 4 and gives "1", "20" and "3". A
// further comma lands in the third piece, which ParseNumber then refuses. On failure p may be
// partly filled, so the caller must discard it.
bool ParsePoint(const std::string& text, Vec3& p) {
  const std::size_t a = text.find(',');
  if (a == std::string::npos) return false;
  const std::size_t b = text.find(',', a + 1);
  if (b == std::string::npos) return false;
  return ParseNumber(text.substr(0, a), p.x) && ParseNumber(text.substr(a + 1, b - a - 1), p.y) &&
         ParseNumber(text.substr(b + 1), p.z);
}

// What the command line asks for.
struct Request {
  CurveMode mode = CurveMode::kPlacement;
  std::string motionFile;
  std::string solidFile;
  std::optional<Vec3> origin;
  CurveOptions options;
};

// Read the command line into request; an exit code when the run ends here (help, version, a
// refused command line).
std::optional<int> ReadCommandLine(int argc, char** argv, Request& request) {
  enum { kMotion = 1, kSolid, kOrigin, kHeight, kTo, kAt, kStep, kLength, kView, kHelp, kVersion };
  constexpr int kLang = kVersion + 1;
  static const option kOptions[] = {
      {"motion", required_argument, nullptr, kMotion},
      {"solid", required_argument, nullptr, kSolid},
      {"origin", required_argument, nullptr, kOrigin},
      {"height", required_argument, nullptr, kHeight},
      {"to", required_argument, nullptr, kTo},
      {"at", required_argument, nullptr, kAt},
      {"step", required_argument, nullptr, kStep},
      {"length", required_argument, nullptr, kLength},
      {"view", required_argument, nullptr, kView},
      {"lang", required_argument, nullptr, kLang},
      {"help", no_argument, nullptr, kHelp},
      {"version", no_argument, nullptr, kVersion},
      {nullptr, 0, nullptr, 0},
  };
  CurveOptions& options = request.options;
  std::optional<double> at;
  SetLanguage(LanguagesFromEnvironment());
  opterr = 0;
  for (;;) {
    const int option = getopt_long(argc, argv, ":h", kOptions, nullptr);
    if (option == -1) break;
    const std::string value = optarg != nullptr ? optarg : "";
    const std::string name = option >= kMotion && option <= kView
                                 ? std::string("--") + kOptions[option - kMotion].name
                                 : std::string();
    double number = 0.0;
    const bool numeric =
        option == kHeight || option == kTo || option == kAt || option == kStep || option == kLength;
    if (numeric && !ParseNumber(value, number)) {
      return UsageError(name + " needs a number, not '" + value + "'");
    }
    switch (option) {
      case kMotion:
        request.motionFile = value;
        break;
      case kSolid:
        request.solidFile = value;
        break;
      case kOrigin: {
        Vec3 p;
        if (!ParsePoint(value, p)) return UsageError("--origin needs X,Y,Z, not '" + value + "'");
        request.origin = p;
        break;
      }
      case kHeight:
        options.heightFixed = true;
        options.height = number;
        break;
      case kTo:
        options.to = number;
        break;
      case kAt:
        // The rolling picture is swept from the start of the motion.
        if (number < 0.0) return UsageError("--at must not be before 0, not '" + value + "'");
        at = number;
        break;
      case kStep:
      case kLength:
        // A step or a length of zero or less draws nothing meaningful.
        if (!(number > 0.0))
          return UsageError(name + " must be greater than 0, not '" + value + "'");
        (option == kStep ? options.step : options.length) = number;
        break;
      case kView:
        if (value != "A" && value != "L" && value != "P") {
          return UsageError("--view needs A, L or P, not '" + value + "'");
        }
        options.view = value[0];
        break;
      case kLang:
        UseLanguageOption(value, "kinelab-curves");
        break;
      case 'h':
      case kHelp:
        std::fputs(Usage().c_str(), stdout);
        return 0;
      case kVersion:
        std::fputs(VersionText("kinelab-curves", false).c_str(), stdout);
        return 0;
      default:
        return UsageError(OptionProblem(option, argv, kOptions));
    }
  }
  if (optind >= argc) return UsageError("no mode given");
  const std::optional<CurveMode> mode = CurveModeFromName(argv[optind]);
  if (!mode) return UsageError("unknown mode '" + std::string(argv[optind]) + "'");
  if (optind + 1 < argc)
    return UsageError("unexpected argument '" + std::string(argv[optind + 1]) + "'");
  if (request.motionFile.empty()) return UsageError("--motion FILE.fct is required");
  const bool carried = *mode == CurveMode::kCarriedAxode || *mode == CurveMode::kCarriedPolhode;
  if (carried && !at) return UsageError(std::string(argv[optind]) + " needs --at T");
  if (!carried && at) return UsageError("--at belongs to carried-axode and carried-polhode");
  if (at) options.at = *at;
  request.mode = *mode;
  return std::nullopt;
}

// Read the motion and, when asked, the solid whose centroid is the body origin; an exit code
// when one cannot be read.
std::optional<int> Load(Request& request, Motion& motion) {
  ArchiveResult read = ReadMotion(request.motionFile, motion);
  if (read.noLawBlock) {
    std::fprintf(stderr, "kinelab-curves: no motion laws found in %s\n",
                 request.motionFile.c_str());
    return 2;
  }
  if (!read.ok) {
    std::fprintf(stderr, "kinelab-curves: %s\n", read.message.c_str());
    return 2;
  }
  if (!request.solidFile.empty()) {
    Solid solid = nullptr;
    int16_t nextVertexId = 0;
    read = ReadSolid(request.solidFile, solid, nextVertexId);
    if (!read.ok) {
      std::fprintf(stderr, "kinelab-curves: %s\n", read.message.c_str());
      return 2;
    }
    request.options.origin = VertexCentroid(solid);
    FreeSolid(solid);
  }
  if (request.origin) request.options.origin = *request.origin;
  return std::nullopt;
}

// The table as CSV on standard output, formatted into a buffer that goes out in large writes.
// The first failed write is remembered: a full disk or a closed pipe is an error of the run.
class CsvWriter {
 public:
  explicit CsvWriter(double step) : times_(step), buffer_(kFlushBytes + kSlack) {}

  void Line(const std::string& line) {
    Put(line.data(), line.size());
    Put("\n", 1);
  }

  // A row: its time as the multiple of the step it is (the closing instant of a carried curve
  // as itself), then its numbers.
  void Row(const CurveRow& row) {
    if (error_ != 0) return;  // the rest of the table is not formatted for nothing
    time_.clear();
    AppendTime(time_, row);
    Put(time_.data(), time_.size());
    // Each number is written in place, with the room it may need.
    const std::size_t room = (row.values.size() - 1) * (kCurveNumberRoom + 1) + 1;
    if (used_ + room > buffer_.size()) Flush();
    char* out = buffer_.data() + used_;
    for (std::size_t i = 1; i < row.values.size(); ++i) {
      *out++ = ',';
      out = WriteCurveNumber(out, row.values[i]);
    }
    *out++ = '\n';
    used_ = static_cast<std::size_t>(out - buffer_.data());
    if (used_ >= kFlushBytes) Flush();
  }

  // The time of a row as Row writes it.
  std::string TimeText(const CurveRow& row) const {
    std::string text;
    AppendTime(text, row);
    return text;
  }

  // Write what is buffered and close the output: 0, or the error of the first failed write.
  int Close() {
    Flush();
    // What the C library still holds goes out at the close, where a full disk shows at the
    // latest.
    if (error_ == 0 && std::fflush(stdout) != 0) error_ = errno;
    if (std::fclose(stdout) != 0 && error_ == 0) error_ = errno;
    return error_;
  }

 private:
  static constexpr std::size_t kFlushBytes = 1 << 16;
  // Room beyond kFlushBytes for the row that crosses it: the widest row (13 columns) or a
  // piece of text of any length put in parts.
  static constexpr std::size_t kSlack = 16 * (kCurveNumberRoom + 1);

  void AppendTime(std::string& text, const CurveRow& row) const {
    if (row.steps == kNotAStep) {
      AppendCurveNumber(text, row.values[0]);
    } else {
      times_.Append(text, row.steps);
    }
  }

  // Put size characters, flushing as the buffer fills.
  void Put(const char* text, std::size_t size) {
    while (size > 0) {
      if (used_ == buffer_.size()) Flush();
      const std::size_t part = std::min(size, buffer_.size() - used_);
      std::memcpy(buffer_.data() + used_, text, part);
      used_ += part;
      text += part;
      size -= part;
    }
  }

  void Flush() {
    if (error_ == 0 && used_ > 0 && std::fwrite(buffer_.data(), 1, used_, stdout) != used_) {
      error_ = errno != 0 ? errno : EIO;
    }
    used_ = 0;
  }

  StepTimeText times_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  // The time text of the row being written.
  std::string time_;
  int error_ = 0;
};

// Write the table; the exit code of the run.
int WriteTable(const Request& request, const Motion& motion) {
  const CurveOptions& options = request.options;
  std::string header;
  for (const std::string& column : CurveColumns(request.mode)) {
    header += (header.empty() ? "" : ",") + column;
  }
  // A step that cannot be is refused below, before any row; the writer needs one that can.
  const double step = CurveStep(request.mode, options);
  CsvWriter out(step > 0.0 && std::isfinite(step) ? step : 1.0);
  // The header goes out with the first row, so that a refused curve prints no table.
  bool headerDone = false;
  bool warned = false;
  const CurveResult result =
      ForEachCurveRow(request.mode, motion, options, [&](const CurveRow& row) {
        if (!warned && !std::all_of(row.values.begin(), row.values.end(),
                                    [](double v) { return std::isfinite(v); })) {
          warned = true;
          std::fprintf(stderr,
                       "kinelab-curves: warning: the curve is not finite from t = %s on "
                       "(printed as nan, inf or -inf)\n",
                       out.TimeText(row).c_str());
        }
        if (!headerDone) out.Line(header);
        headerDone = true;
        out.Row(row);
      });
  if (!result.ok) {
    std::fprintf(stderr, "kinelab-curves: %s\n", result.message.c_str());
    return 2;
  }
  if (!headerDone) out.Line(header);
  if (const int error = out.Close(); error != 0) {
    std::fprintf(stderr, "kinelab-curves: cannot write the table: %s\n", std::strerror(error));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A size limit on the output file ends the table with a message, not with a signal.
  IgnoreFileSizeLimitSignal();
  Request request;
  if (const std::optional<int> code = ReadCommandLine(argc, argv, request)) return *code;
  Motion motion;
  if (const std::optional<int> code = Load(request, motion)) return *code;
  return WriteTable(request, motion);
}
