// The framed screen that shows the body at rest with every vertex labelled by its
// coordinates in the body frame.
#pragma once

#include "model/model.h"
#include "render/view.h"

// Show the body raised 10 units above the view's body origin with its vertex labels (in
// perspective, else axonometric), wait for one key, and put every graphics setting back as
// it was (the viewport becomes the full screen).
void ShowBodyCoordinates(const ViewSettings& view, Solid solid);
