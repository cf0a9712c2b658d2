// The class library: the small set of classes the product's code is written
// against (strings, collections, serialisation, files, times, threads).
#pragma once
#include "classlib/Types.h"
#include "classlib/String.h"
#include "classlib/Collections.h"
