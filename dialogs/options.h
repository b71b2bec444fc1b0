// The two dialogs run before the views of a cycle: the reference system (body origin and
// height of the cutting plane) and the polhode and height-colour options.
#pragma once

#include <cstdint>

#include "model/model.h"

// Offer to replace the body origin (the barycentre on entry) and to fix the height of the
// cutting plane (the answer "S"); sectionHeight is the origin's height unless a height is typed.
void ReferenceSystemDialog(Vec3& bodyOrigin, bool& fixedHeightChosen, double& sectionHeight);
// Ask what makes sense for the motion: superimposed polhodes for a plane motion (the answer
// "S"), colour bands for an origin that moves vertically (the answer "S"); nothing for a
// translation.
void OptionsDialog(bool fixedHeightChosen, const Motion& motion, PolhodeMode& polhodeMode,
                   bool& heightColours, double& polhodeTimeOrigin, int16_t& heightStep);
