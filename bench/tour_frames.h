// One tour case as its cycle prepares it, and one frame of its animation: shared by the
// benchmarks and by the timing of the same frames in the browser build.
#pragma once

#include <filesystem>
#include <string>

#include "app/tour.h"
#include "kinematics/drawing_steps.h"
#include "kinematics/kinematics.h"
#include "model/archive.h"
#include "model/model.h"
#include "platform/graphics.h"
#include "render/animation.h"
#include "render/projection.h"
#include "render/scene.h"

constexpr int kTourScale = 3;

// One tour case as its cycle prepares it: the shipped files (in dataDirectory) read, the
// presets applied and the body shifted to body coordinates.
struct TourScene {
  Solid solid = nullptr;
  Motion motion;
  RateMotion rates;
  Session settings;
  bool ok = false;
  std::string error;

  TourScene(int index, const std::filesystem::path& dataDirectory) {
    const TourCaseInfo& c = kTourCases[index];
    const std::filesystem::path here = std::filesystem::current_path();
    // The readers take names in the working folder, as the program does.
    std::filesystem::current_path(dataDirectory);
    int16_t nextId = 0;
    ArchiveResult solidRead = ReadSolid(c.solidFile, solid, nextId);
    ArchiveResult motionRead = ReadMotion(c.motionFile, motion);
    std::filesystem::current_path(here);
    if (!solidRead.ok || !motionRead.ok) {
      error = solidRead.ok ? motionRead.message : solidRead.message;
      return;
    }
    settings.view.bodyOrigin = VertexCentroid(solid);
    ApplyTourPresets(c.key, settings);
    SubtractFromVertices(solid, settings.view.bodyOrigin);
    rates = DeriveMotion(motion);
    ok = true;
  }
  ~TourScene() { FreeSolid(solid); }
  // The settings the tour draws this case with in a view.
  ViewSettings View(ViewMode mode) const {
    ViewSettings view = settings.view;
    view.viewMode = mode;
    view.scale = kTourScale;
    return view;
  }
  TourScene(const TourScene&) = delete;
  TourScene& operator=(const TourScene&) = delete;
};

// The animation of a scene, frame by frame: clear, place, both frames, body and screw axis
// on the hidden page, then the page flip; motion time runs on as it does on the screen.
class TourFrames {
 public:
  TourFrames(const TourScene& scene, ViewMode mode)
      : scene_(scene), view_(scene.View(mode)), mode_(mode) {
    Solid reversed = CloneSolid(scene.solid);
    copy_ = CloneSolid(reversed);
    FreeSolid(reversed);
    SetActivePage(active_);
    SetVisualPage(0);
  }
  ~TourFrames() { FreeSolid(copy_); }
  TourFrames(const TourFrames&) = delete;
  TourFrames& operator=(const TourFrames&) = delete;

  void Next() {
    t_ += DrawingStep(Drawing::kAnimation);
    ClearDevice();
    const Vec3 origin = PlaceBody(scene_.motion, t_, scene_.solid, copy_);
    SetColor(WHITE);
    DrawFixedFrame(view_);
    DrawBodyFrame(view_, origin, scene_.motion, t_);
    DrawSolid(view_, origin, copy_);
    SetColor(LIGHTGREEN);
    DrawScrewAxis(view_, origin, t_, AxisLength(Drawing::kAnimation, mode_), scene_.motion,
                  scene_.rates);
    active_ = 1 - active_;
    SetActivePage(active_);
    SetVisualPage(1 - active_);
  }

 private:
  const TourScene& scene_;
  ViewSettings view_;
  ViewMode mode_;
  Solid copy_ = nullptr;
  double t_ = 0;
  int active_ = 1;
};
