// The animation of the rigid motion with its frames and screw axis, page-flipped.
#pragma once

#include "model/model.h"
#include "render/view.h"

// Animate the motion of solid (body coordinates) in the view until Esc is read; returns
// with both pages set to page 0, page 0 cleared and the working copy of the solid released.
void AnimateMotion(const ViewSettings& view, const Motion& motion, Solid solid);
