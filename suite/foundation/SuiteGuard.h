// The catch-all guard of the suite library's helpers and controls: the body
// runs; an exception it lets out ends the function with its neutral result and
// one stamped line "Exception caught in <Class>::<Method>" in the suite's main
// log (Log//Log.txt), through the shared guard of foundation/Guard.h.
//
//   void CColorStatic::SetTextColor(COLORREF colour)
//   {
//       SuiteGuarded({L"CColorStatic::SetTextColor"}, [&] { ... });
//   }
#pragma once
#include "foundation/Guard.h"
#include <utility>

namespace suite {

// Writes one guard line to the suite's main log with the date and time.
void SuiteGuardLine(LPCWSTR line) noexcept;

template <class R, class Body>
R SuiteGuarded(const GuardSite& site, R neutral, Body&& body) noexcept
{
    return GuardedTo(&SuiteGuardLine, site, std::move(neutral), std::forward<Body>(body));
}

template <class Body>
void SuiteGuarded(const GuardSite& site, Body&& body) noexcept
{
    GuardedTo(&SuiteGuardLine, site, 0, [&] {
        std::forward<Body>(body)();
        return 0;
    });
}

}  // namespace suite
