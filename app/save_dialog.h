// The dialog that offers to store a typed-in solid or motion in an archive file.
#pragma once

#include "model/model.h"

// Offer to save the typed-in, unsaved motion and solid of the session. warn adds the label
// saying that unsaved data will be lost and the "cancellato" messages.
void SaveDialog(Session& session, bool warn);
// The same for the one session of the program.
void SaveDialog(bool warn);
// Give a solid that a cycle shifted to body coordinates its file coordinates back, exactly
// the numbers it had (nothing when it is in file coordinates already).
void ReturnToFileCoordinates(Session& session);
