// A foundation header that reaches up into the engine.
#pragma once
#include "engine/scan/Planted.h"
#include "classlib/String.h"
