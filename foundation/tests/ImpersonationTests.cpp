// Impersonation: the thread carries the token while the object lives.
#include "foundation/processes/Impersonation.h"
#include "foundation/handles/KernelHandle.h"
#include <gtest/gtest.h>

namespace {

bool ThreadHasToken()
{
    HANDLE token = nullptr;
    if (!OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token))
        return false;
    CloseHandle(token);
    return true;
}

} // namespace

TEST(Impersonation, TheThreadActsAsTheTokensUserWhileTheObjectLives)
{
    KernelHandle process;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_DUPLICATE | TOKEN_QUERY, process.Receive()));
    ASSERT_FALSE(ThreadHasToken());
    {
        Impersonation asUser(process.Get());
        EXPECT_TRUE(static_cast<bool>(asUser));
        EXPECT_TRUE(ThreadHasToken());
    }
    EXPECT_FALSE(ThreadHasToken());
    Impersonation none(nullptr);
    EXPECT_FALSE(static_cast<bool>(none));
    EXPECT_FALSE(ThreadHasToken());
}
