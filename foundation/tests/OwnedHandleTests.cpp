// The owning handle types: each closes its handle when its scope ends, hands
// it on when moved, and leaves it open when released; what "none" is.
#include "testsupport/TestSupport.h"
#include "foundation/handles/FindHandle.h"
#include "foundation/handles/KernelHandle.h"
#include "foundation/registry/RegistryKey.h"
#include <gtest/gtest.h>
#include <utility>

namespace {

// GetHandleInformation fails for a value that is not an open handle of this process, so its result
// alone answers; the flags are not looked at.
bool KernelHandleIsOpen(HANDLE handle)
{
    DWORD flags = 0;
    return GetHandleInformation(handle, &flags) != FALSE;
}

// With every output null, the query tells only whether the key can still be used; a closed key
// gives an error code instead of ERROR_SUCCESS.
bool RegistryKeyIsOpen(HKEY key)
{
    return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr) == ERROR_SUCCESS;
}

} // namespace

TEST(OwnedHandles, KernelHandleIsClosedOnceByItsLastOwner)
{
    HANDLE raw = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(nullptr, raw);
    {
        KernelHandle first(raw);
        KernelHandle second(std::move(first));
        EXPECT_FALSE(first);
        EXPECT_EQ(nullptr, first.Get());
        EXPECT_EQ(raw, second.Get());
        // raw was copied before the move, so it can be probed without an owner; open here means
        // that the move closed nothing.
        EXPECT_TRUE(KernelHandleIsOpen(raw));
    }
    EXPECT_FALSE(KernelHandleIsOpen(raw));
    // What a failed CreateFileW gives is no handle.
    KernelHandle failed(CreateFileW(L"C:\\no such folder\\no such file", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                                    nullptr));
    // CreateFileW fails with INVALID_HANDLE_VALUE, yet Get gives null: an invalid value is turned
    // into the same empty state as a null one.
    EXPECT_FALSE(failed);
    EXPECT_EQ(nullptr, failed.Get());
    // A released handle stays open for the caller.
    HANDLE kept = KernelHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr)).Release();
    // The temporary owner was destroyed at the end of the statement above, so the handle is open
    // only because Release gave it up; the test closes it itself.
    EXPECT_TRUE(KernelHandleIsOpen(kept));
    CloseHandle(kept);
}

TEST(OwnedHandles, RegistryKeyOpensClosesAndReportsTheStatus)
{
    testsupport::ScratchRegKey scratch;
    scratch.SetDword(L"", L"n", 1);
    LSTATUS status = ERROR_SUCCESS;
    EXPECT_FALSE(OpenRegistryKey(scratch.Root(), scratch.Sub(L"absent"), KEY_READ, &status));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, status);
    HKEY raw = nullptr;
    {
        RegistryKey key = OpenRegistryKey(scratch.Root(), scratch.Path(), KEY_READ, &status);
        ASSERT_TRUE(key);
        EXPECT_EQ(ERROR_SUCCESS, status);
        raw = key.Get();
        RegistryKey other;
        // Move assignment this time: the scope ends with two owners, of which only other still
        // holds the key.
        other = std::move(key);
        EXPECT_FALSE(key);
        EXPECT_TRUE(RegistryKeyIsOpen(raw));
    }
    EXPECT_FALSE(RegistryKeyIsOpen(raw));
}

TEST(OwnedHandles, FindHandleTakesInvalidHandleValueForNone)
{
    testsupport::ScratchFolder folder;
    testsupport::WriteFileBytes(folder / L"one.txt", {'x'});
    WIN32_FIND_DATAW entry{};
    EXPECT_FALSE(FindHandle(FindFirstFileW(folder / L"absent*", &entry)));
    EXPECT_EQ(INVALID_HANDLE_VALUE, FindHandle().Get());
    FindHandle find(FindFirstFileW(folder / L"*.txt", &entry));
    ASSERT_TRUE(find);
    EXPECT_STREQ(L"one.txt", entry.cFileName);
    EXPECT_FALSE(FindNextFileW(find.Get(), &entry));
    // The error code has to be read before Close, whose own system call could replace it.
    EXPECT_EQ(DWORD(ERROR_NO_MORE_FILES), GetLastError());
    find.Close();
    EXPECT_FALSE(find);
    EXPECT_EQ(INVALID_HANDLE_VALUE, find.Get());
}
