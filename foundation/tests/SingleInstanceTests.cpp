// CSingleInstance across processes: the probe holds a guard name as a first
// instance, and a second copy of it finds the name taken. The wake-up of the
// first instance's window needs a display and runs in SessionTests.sh.
#include "foundation/handles/KernelHandle.h"
#include "foundation/processes/SingleInstance.h"
#include "foundation/tests/ProcessProbeFixtures.h"
#include <gtest/gtest.h>

using namespace testsupport;
using namespace proctest;

TEST(SingleInstance, TheFirstCreateHoldsTheNameForTheRestOfTheProcess)
{
    CString name = UniqueName(L"guard-");
    {
        CSingleInstance first;
        EXPECT_TRUE(first.Create(name));
        CSingleInstance second;
        EXPECT_FALSE(second.Create(name));
    }
    EXPECT_TRUE(KernelHandle(OpenMutexW(SYNCHRONIZE, FALSE, name))) << "kept after the guard object went";
    EXPECT_FALSE(CSingleInstance().Create(name));
}

TEST(SingleInstance, ASecondInstanceIsRecognisedWhileTheFirstRuns)
{
    CString name = UniqueName(L"guard-");
    {
        RunningProgram first(Quoted(ProbePath()) + L" guard " + name);
        ASSERT_TRUE(WaitForMutex(name, 20000));
        int exitCode = 0;
        ProbeAnswer second = RunProbe(ProbePath(), L"guard " + name, &exitCode);
        EXPECT_EQ("SECOND", second["INSTANCE"]);
        EXPECT_EQ(2, exitCode);
        EXPECT_FALSE(CSingleInstance().Create(name)) << "nor is this one first";
        EXPECT_EQ(DWORD(STILL_ACTIVE), first.WaitForExit(0));
    } // the first instance is ended, as by a crash
    EXPECT_TRUE(CSingleInstance().Create(name)) << "the name is free again";
}

TEST(SingleInstance, ANameHeldByAnotherKindOfObjectCountsAsFirst)
{
    CString name = UniqueName(L"guard-");
    KernelHandle event(CreateEventW(nullptr, TRUE, FALSE, name));
    ASSERT_TRUE(event);
    EXPECT_TRUE(CSingleInstance().Create(name));
    EXPECT_FALSE(KernelHandle(OpenMutexW(SYNCHRONIZE, FALSE, name))) << "no mutex could be made";
}
