#pragma once

// DistanceJoint2D is declared with the other 2D joints.
#include "platform/physics/Joint2D.h"
