#include "testsupport/TestSupport.h"
#include "updater/GradientStatic.h"
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

CString ModulePath(HMODULE module)
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(module, path, MAX_PATH);
    return path;
}

}  // namespace

// A library named "msimg32.dll" in a folder that a search by bare name looks
// in before the system folder: the gradient static still takes the system's.
TEST(SystemLibraries, TheGradientLibraryComesFromTheSystemFolder)
{
    ASSERT_EQ(nullptr, ::GetModuleHandleW(L"msimg32.dll")) << "this program must not have loaded it yet";
    ScratchFolder decoys;
    ASSERT_TRUE(::CopyFileW(ModulePath(nullptr), decoys / L"msimg32.dll", FALSE));
    ASSERT_TRUE(::SetDllDirectoryW(decoys.Path()));
    CString loaded;
    {
        CGradientStatic gradient;
        loaded = ModulePath(::GetModuleHandleW(L"msimg32.dll"));
    }
    ::SetDllDirectoryW(nullptr);
    wchar_t system[MAX_PATH] = {};
    ::GetSystemDirectoryW(system, MAX_PATH);
    EXPECT_EQ(0, loaded.CompareNoCase(CString(system) + L"\\msimg32.dll")) << ToUtf8(loaded);
}
