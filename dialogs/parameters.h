// The dialog that settles the fundamental parameters of a run: the solid, the motion,
// the projection and the numbers of that projection.
#pragma once

#include <cstdint>
#include <string>

#include "model/model.h"

// One pass of the parameter questions. Returns with both choices set (typed in for the
// answer "N", from a file for any other), a valid view letter and valid numbers for it; the
// stored flags follow the choices. A solid shown on the way numbers its vertices from
// nextVertexId on.
void SelectParameters(double& screenDistance, double& observerHeight, std::string& solidName,
                      std::string& motionName, DataChoice& solidChoice, ViewMode& viewMode,
                      DataChoice& motionChoice, int16_t& scale, bool& solidStored,
                      bool& motionStored, int16_t& nextVertexId);
// The same on the fields of a session.
void SelectParameters(Session& session);
