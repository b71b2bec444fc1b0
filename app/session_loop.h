// The cycles of a session: main menu, a tour cycle or a normal cycle, the closing question.
#pragma once

#include "model/model.h"

// How a cycle went.
enum class CycleOutcome {
  Shown,       // the views ran; the closing question follows
  ReadFailed,  // an archive could not be read: reported, nothing in memory changed
};

// A guided-tour cycle for session.tourCase: previews, presets, plan and axonometric views,
// axodes and polhodes.
CycleOutcome TourCycle(Session& session);
// A normal cycle: read the chosen files, the reference-system and options dialogs, the views
// of the chosen projection.
CycleOutcome NormalCycle(Session& session);
// The closing question of a cycle, the frame, the save offer and the shift back to file
// coordinates; endAnswer gets the key answered.
void EndOfCycle(Session& session);
// The session loop from the first main menu to the answer "S", then the closing page.
void RunSessionLoop(Session& session);
