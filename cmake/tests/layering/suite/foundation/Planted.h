// The suite's foundation reaching up into the library's control kit.
#pragma once
#include "suite/controls/Planted.h"
