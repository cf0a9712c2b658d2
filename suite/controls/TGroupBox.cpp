/*
 * Sets two inherited members at construction and overrides no method.
 */
#include "suite/controls/TGroupBox.h"
#include "suite/foundation/SuiteGuard.h"

namespace suite {

CTGroupBox::CTGroupBox()
{
    m_guardSink = &SuiteGuardLine;
    m_disabledCaptionKind = DST_TEXT;
}

}  // namespace suite
