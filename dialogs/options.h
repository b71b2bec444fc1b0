// The two dialogs run before the views of a cycle: the reference system (body origin and
// height of the cutting plane) and the polhode and height-colour options.
#pragma once

#include <cstdint>

#include "model/model.h"

// Offer to replace the body origin (the barycentre on entry) and to fix the height of the
// cutting plane; sectionHeight is the origin's height unless a height is typed.
void ReferenceSystemDialog(Vec3& bodyOrigin, char& fixedHeightChosen, double& sectionHeight);
// Ask what makes sense for the motion: superimposed polhodes for a plane motion, colour
// bands for an origin that moves vertically; nothing for a translation.
void OptionsDialog(char fixedHeightChosen, const Motion& motion, char& polhodeMode,
                   char& heightColours, double& polhodeTimeOrigin, int16_t& heightStep);
