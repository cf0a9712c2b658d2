// The in-process server module Tracewipe.dll: its classes, the class factory
// and the registration under HKEY_CLASSES_ROOT (ThreadingModel "Both").
#pragma once
#include <windows.h>
#include <unknwn.h>

namespace servermodule {

// A new object of one class, reference count 1; null when out of memory.
using Creator = IUnknown* (*)();

struct ServerClass {
    const CLSID* clsid;
    LPCWSTR progId;
    LPCWSTR description;
    Creator create;
};

// The table of the module's classes (ServerClasses.cpp).
extern const ServerClass kClasses[];
extern const int kClassCount;

// Threads of the module that outlive a call (a wipe) hold the module loaded.
void ThreadStarted();
void ThreadEnded();

} // namespace servermodule
