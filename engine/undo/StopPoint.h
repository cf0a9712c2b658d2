// The removal's stop points (foundation/StopPoint.h).
#pragma once
#include "foundation/StopPoint.h"

namespace engine {
using seam::StopPoint;
}
