#pragma once

// BoxCollider2D is declared with the other 2D collider shapes.
#include "platform/physics/Collider2D.h"
