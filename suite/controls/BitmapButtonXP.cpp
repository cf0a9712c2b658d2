/*
 * Builds the suite's bitmap button with SuiteGuardLine as its guard sink.
 */
#include "suite/controls/BitmapButtonXP.h"
#include "suite/foundation/SuiteGuard.h"

namespace suite {

CBitmapButtonXP::CBitmapButtonXP() { m_guardSink = &SuiteGuardLine; }

}  // namespace suite
