// The run counter (num.uty) and the switches of the free-memory label and of the run
// number (cmem.uty), both in the working directory, handled once at start-up.
#pragma once

#include <string>

#include "model/model.h"

// Read cmem.uty and num.uty into the session's switches and number, and write the next
// run's number to num.uty (a console message and a key wait on a protected disk when the
// number is shown).
void UpdateSessionCounter(Session& session);
