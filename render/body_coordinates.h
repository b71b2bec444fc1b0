// The framed screen that shows the body at rest with every vertex labelled by its
// coordinates in the body frame.
#pragma once

#include "model/model.h"

// Show the body raised 10 units above bodyOrigin with its vertex labels, wait for one key,
// and put every graphics setting back as it was (the viewport becomes the full screen).
void ShowBodyCoordinates(const Vec3& bodyOrigin, Solid solid, ViewMode mode, int scale);
