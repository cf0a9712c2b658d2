// The maker's suite: Veltrix runs as one of its components when the suite is
// installed and the settings file gives the suite's product number.
#pragma once
#include "classlib/String.h"

inline constexpr const wchar_t* kSuiteProductNumber = L"63";

// HKLM SOFTWARE\Ardentis exists and the folder its AppFolder names exists.
bool IsSuiteInstalled();

// PRODUCTNUM of section Settings of the settings file (empty when missing).
CString ReadProductNumber();
