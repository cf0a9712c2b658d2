#include "classlib/Afx.h"
#include <gtest/gtest.h>

TEST(CStringFormat, UsesTheWindowsRunTimeRules)
{
    CString text;
    text.Format(L"%s=%d %ld %I64d %hs %%", L"key", -1, 70000L, 1LL << 40, "narrow");
    EXPECT_STREQ(L"key=-1 70000 1099511627776 narrow %", text);
}
