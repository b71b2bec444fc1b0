// The animation of the rigid motion with its frames and screw axis, page-flipped.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/model.h"
#include "render/view.h"

// How long the keys hint stays on the first frames, in milliseconds of the clock.
constexpr unsigned kKeysHintMs = 2500;

// Animate the motion of solid (body coordinates) in the view until Esc is read; returns
// with both pages set to page 0, page 0 cleared and the working copy of the solid released.
// keysHint: the first frames tell which keys act, until a key is pressed or kKeysHintMs
// have passed. When the free heap cannot hold the working copy, nothing is shown and the
// words that say so come back (nothing comes back from an animation that ran).
std::optional<std::string> AnimateMotion(const ViewSettings& view, const Motion& motion,
                                         Solid solid, bool keysHint = false);
// The lines of the keys hint, in code page 437: every key the animation acts on, each line
// short enough to keep clear of the status at the right of the top row.
std::vector<std::string> KeysHintLines();
