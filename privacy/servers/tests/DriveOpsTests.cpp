// The free space wipe: the drives offered, the drives taken, and a wipe of
// a small drive of the test's own (VTR_WIPE_DRIVE, a tmpfs the test script
// mounts): its free space is filled and given back, its files keep their bytes.
#include "privacy/servers/tests/ServerTestSupport.h"
#include "classlib/Collections.h"
#include "foundation/VariantStrings.h"
#include <gtest/gtest.h>

using namespace servertests;

namespace {

CStringArray Drives(ITWDriveOps* server)
{
    VARIANT drives;
    VariantInit(&drives);
    server->GetDrives(&drives);
    CStringArray strings;
    VariantToStringArray(drives, strings);
    VariantClear(&drives);
    return strings;
}

HRESULT GiveDrives(ITWDriveOps* server, std::initializer_list<LPCWSTR> names)
{
    CStringArray strings;
    for (LPCWSTR name : names)
        strings.Add(name);
    VARIANT drives;
    VariantInit(&drives);
    StringArrayToVariant(strings, drives);
    const HRESULT result = server->SetDrives(drives);
    VariantClear(&drives);
    return result;
}

bool WaitForWipe(ITWDriveOps* server, DWORD timeoutMs)
{
    for (DWORD waited = 0; waited < timeoutMs; waited += 100) {
        BYTE running = 1;
        server->GetWipeState(&running);
        if (!running)
            return true;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        Sleep(100);
    }
    return false;
}

TEST(DriveOps, OffersTheFixedDrivesAndStartsOnlyWhenFlagged)
{
    ITWDriveOps* server = Create<ITWDriveOps>(kProgIdTWDriveOps, IID_ITWDriveOps);
    ASSERT_NE(nullptr, server);
    const CStringArray drives = Drives(server);
    bool hasC = false;
    for (INT_PTR i = 0; i < drives.GetSize(); ++i)
        hasC = hasC || drives[i] == L"C:\\";
    EXPECT_TRUE(hasC);
    // No drive that is not a fixed drive of this machine is taken.
    EXPECT_EQ(S_OK, GiveDrives(server, {L"Q:", L"bogus"}));
    server->SetStartFlag(1);
    EXPECT_EQ(S_FALSE, server->Start());
    // Drives given, but the start flag is 0.
    GiveDrives(server, {L"C:"});
    server->SetStartFlag(0);
    EXPECT_EQ(S_FALSE, server->Start());
    BYTE running = 1;
    server->GetWipeState(&running);
    EXPECT_EQ(0, running);
    // What the last Start did: nothing started, the drive given not wiped.
    LONG wiped = -1, notWiped = -1;
    running = 1;
    EXPECT_EQ(S_OK, server->GetLastWipe(&running, &wiped, &notWiped));
    EXPECT_EQ(0, running);
    EXPECT_EQ(0, wiped);
    EXPECT_EQ(1, notWiped);
    server->Release();
}

TEST(DriveOps, WipesTheFreeSpaceOfASmallDriveAndKeepsItsFiles)
{
    wchar_t drive[8] = {};
    if (!GetEnvironmentVariableW(L"VTR_WIPE_DRIVE", drive, 8))
        GTEST_SKIP() << "no drive of the test's own (VTR_WIPE_DRIVE)";
    const std::wstring root = std::wstring(drive) + L"\\";
    const std::wstring kept = root + L"kept.bin";
    Plant(kept, 300000);
    const std::vector<BYTE> keptBytes = Bytes(kept);
    ULARGE_INTEGER freeBefore{}, total{}, freeNow{};
    ASSERT_TRUE(GetDiskFreeSpaceExW(root.c_str(), &freeBefore, &total, nullptr));

    CConnectedCoordinator coordinator;
    coordinator->InitializeLog();
    ITWDriveOps* server = Create<ITWDriveOps>(kProgIdTWDriveOps, IID_ITWDriveOps);
    ASSERT_NE(nullptr, server);
    // The drive of the test's own and one that is no fixed drive here.
    GiveDrives(server, {drive, L"Q:"});
    server->SetStartFlag(1);
    const DWORD started = GetTickCount();
    ASSERT_EQ(S_OK, server->Start());
    ASSERT_TRUE(WaitForWipe(server, 120000));
    const DWORD took = GetTickCount() - started;
    BYTE running = 1;
    LONG wiped = -1, notWiped = -1;
    EXPECT_EQ(S_OK, server->GetLastWipe(&running, &wiped, &notWiped));
    EXPECT_EQ(0, running);
    EXPECT_EQ(1, wiped);
    EXPECT_EQ(1, notWiped);
    server->Release();

    EXPECT_EQ(keptBytes, Bytes(kept));
    ASSERT_TRUE(GetDiskFreeSpaceExW(root.c_str(), &freeNow, &total, nullptr));
    EXPECT_EQ(freeBefore.QuadPart, freeNow.QuadPart) << "the wipe file is gone";
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((root + L"VeltrixWipe*").c_str(), &data);
    EXPECT_EQ(INVALID_HANDLE_VALUE, find);
    if (find != INVALID_HANDLE_VALUE)
        FindClose(find);
    // The report: the whole free space, less what the file system keeps back.
    const auto messages = coordinator.Sink().Messages();
    double wipedMb = -1;
    for (const std::wstring& line : messages)
        if (line.rfind(L"Wiped ", 0) == 0)
            wipedMb = wcstod(line.c_str() + 6, nullptr);
    const double freeMb = freeBefore.QuadPart / 1048576.0;
    EXPECT_GT(wipedMb, freeMb * 0.9) << "free " << freeMb << " MB";
    EXPECT_LE(wipedMb, freeMb + 0.01);
    printf("wiped %.2f MB of %.2f MB free in %lu ms\n", wipedMb, freeMb, took);
}

} // namespace
