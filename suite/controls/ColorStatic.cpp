/*
 * Builds the suite's coloured label with SuiteGuardLine as its guard sink.
 */
#include "suite/controls/ColorStatic.h"
#include "suite/foundation/SuiteGuard.h"

namespace suite {

CColorStatic::CColorStatic() { m_guardSink = &SuiteGuardLine; }

}  // namespace suite
