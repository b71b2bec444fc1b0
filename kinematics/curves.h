// The numbers behind the drawings as tables: placement, screw axis, axodes and polhodes
// at the instants the drawings use, for plotting elsewhere and for checking.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kinematics/drawing_steps.h"
#include "kinematics/shortest_text.h"
#include "model/model.h"

// Which curve a table holds.
enum class CurveMode {
  kPlacement,
  kAxis,
  kFixedAxode,
  kMovingAxode,
  kFixedPolhode,
  kMovingPolhode,
  // The moving axode's rulings and the moving polhode's points of the instants up to `at`,
  // carried by the placement at `at`: the moving curve as it stands on the fixed one then.
  kCarriedAxode,
  kCarriedPolhode
};

// The mode of a name ("placement", "axis", "fixed-axode", "moving-axode",
// "fixed-polhode", "moving-polhode", "carried-axode", "carried-polhode").
std::optional<CurveMode> CurveModeFromName(const std::string& name);
// The name of a mode.
std::string CurveModeName(CurveMode mode);

// What the drawings take from the session besides the motion.
struct CurveOptions {
  // The body origin in file coordinates (the vertex centroid unless the user chose one).
  Vec3 origin;
  // True when the cutting plane is fixed at height (the answer "S" of the dialog).
  bool heightFixed = false;
  double height = 0.0;
  // Last instant, inclusive.
  double to = 10.0;
  // The instant whose placement carries the moving curves (the carried modes, which end at it).
  double at = 0.0;
  // Time increment; the drawing's own when empty.
  std::optional<double> step;
  // Length of the axis piece; the drawing's own in the view when empty.
  std::optional<double> length;
  // The view whose screen the table follows where the screens differ by view ("A", "L"
  // or "P").
  ViewMode view = 'A';
};

// A table: the column names and one row of numbers per instant.
struct CurveTable {
  std::vector<std::string> columns;
  std::vector<std::vector<double>> rows;
};

// Outcome of a curve computation; message says why there is no table.
struct CurveResult {
  bool ok = true;
  std::string message;
};

// The column names of a mode, t first.
std::vector<std::string> CurveColumns(CurveMode mode);
// The drawing whose points a mode's table holds.
Drawing CurveDrawing(CurveMode mode);
// The time increment the drawing of a mode uses.
double DefaultCurveStep(CurveMode mode);
// One row of a table as it is made: its numbers, t first, and how many steps its instant is
// from 0 (the instant `at` closing a carried curve is none: kNotAStep).
struct CurveRow {
  const std::vector<double>& values;
  long steps;
};
constexpr long kNotAStep = -1;

// The time step of a table (the drawing's own unless the options give one).
double CurveStep(CurveMode mode, const CurveOptions& options);
// Hand each row of the curve to sink in time order, computing only what the table holds; fails
// for a step that is not positive, for a carried curve at an instant before 0 and for a
// screw-axis curve of a pure translation (which has no axis).
CurveResult ForEachCurveRow(CurveMode mode, const Motion& motion, const CurveOptions& options,
                            const std::function<void(const CurveRow&)>& sink);
// The whole table of a curve.
CurveResult ComputeCurve(CurveMode mode, const Motion& motion, const CurveOptions& options,
                         CurveTable& table);
// One CSV line (no line end): each number in the shortest form that reads back as the same
// double, zero as 0 whatever its sign, any NaN as nan and the infinities as inf and -inf.
std::string CurveCsvRow(const std::vector<double>& row);
// Append one number to text as CurveCsvRow writes it.
void AppendCurveNumber(std::string& text, double value);
// The room WriteCurveNumber needs.
constexpr std::size_t kCurveNumberRoom = kShortestTextRoom;
// Write one number at out as CurveCsvRow writes it, and return its end; out has
// kCurveNumberRoom characters of room (the text itself is at most 24 of them).
char* WriteCurveNumber(char* out, double value);
// The instant `steps` steps from 0 as a decimal with the step's decimals: the exact multiple
// of the step as the shortest text of the step writes it ("1.00" for 50 steps of 0.02), where
// adding the step again and again would give 1.0000000000000004.
std::string CurveTimeText(long steps, double step);

// CurveTimeText for many rows of one step, the step's text taken apart once.
class StepTimeText {
 public:
  // The step is positive and finite.
  explicit StepTimeText(double step);
  // Append the instant of `steps` (0 or more) steps.
  void Append(std::string& text, long steps) const;

 private:
  // The step is digits_ x 10^-decimals_ x 10^zeros_ (one of the two powers is 1).
  std::string digits_;
  int decimals_ = 0;
  int zeros_ = 0;
  // digits_ as a number, when it fits.
  bool small_ = false;
  std::uint64_t value_ = 0;
};
