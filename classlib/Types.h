// Windows headers in the order the class library needs them, and the few
// plain types it adds.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <ole2.h>

// An opaque place in a list or map walk; null ends the walk.
struct __POSITION {};
typedef __POSITION* POSITION;

#define BEFORE_START_POSITION ((POSITION)-1L)
