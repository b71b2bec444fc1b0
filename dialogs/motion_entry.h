// The text-mode form in which a new motion is typed in, law by law.
#pragma once

#include "model/model.h"

// Fill all six laws of motion from the keyboard (angles first, then the origin).
void EnterMotion(Motion& motion);
// Ask the kind of one law and its parameters; the parameters a kind does not use become 0.
void EnterLaw(LawKind& kind, double& p1, double& p2, double& p3, double& p4);
