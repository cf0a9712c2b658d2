// The entry point of every test program (the programs are wide-character
// programs, so GoogleTest's own main does not serve).
#include <gtest/gtest.h>

int wmain(int argc, wchar_t** argv)
{
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
