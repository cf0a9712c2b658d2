// The list and item classes of the scanner's own categories: the makers each
// category id starts with in the list factory (WormListFactory.h).
#pragma once
#include "engine/scan/WormListFactory.h"

// The makers of the scanner's classes of the id; none for an id without them.
WormClassMakers ScannerCategoryClasses(int id);
