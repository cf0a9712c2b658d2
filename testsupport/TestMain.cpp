// The entry point of every test program (the programs are wide-character
// programs, so GoogleTest's own main does not serve).
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>

int wmain(int argc, wchar_t** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testsupport::TakeXpPathsWhenAsked();
    return RUN_ALL_TESTS();
}
