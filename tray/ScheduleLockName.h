// The name of the machine-wide lock every tray's check of the schedule takes
// (all logons); on its own for the test probes, which see it from outside.
#pragma once

inline constexpr wchar_t kScheduleLockName[] = L"Global\\{5D0C1E7A-3B52-4C8E-9F41-7A2D6B9E0C13}";
