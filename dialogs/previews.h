// The two previews of an archive file: a solid drawn in a fixed pose, a motion as its
// six formulas. Used by the browsers, the guided tour and the parameter dialog.
#pragma once

#include <cstdint>
#include <string>

#include "model/archive.h"

// Draw the solid of fileName in axonometric view, turned into the pose that centro.fct
// gives at t = 0.03, and write title in the message strip; a failed read draws nothing
// and returns the reader's message. The vertices read are numbered from nextVertexId on,
// which is left past the last of them.
ArchiveResult SolidPreview(const std::string& title, const std::string& fileName,
                           int16_t& nextVertexId);
// Write the six laws of the motion file as formulas and title in the message strip; a
// failed read writes nothing and returns the reader's message.
ArchiveResult MotionPreview(const std::string& title, const std::string& fileName);
// Report a failed read: where it failed ("file, riga n") in the message strip, the whole
// message, that place first, in the message box; the key that closed the box.
char ReportArchiveFailure(const ArchiveResult& result);
