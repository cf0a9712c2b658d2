// Fixtures shared by the engine's tests.
#pragma once
#include "classlib/Afx.h"
#include "classlib/tests/support/TestSupport.h"
#include "engine/CategoryWorm.h"

namespace enginetest {

// The folder IgnoreData of the test program (its program folder), made for
// one test and removed with its contents afterwards.
class IgnoreDataFolder {
public:
    IgnoreDataFolder() : m_path(testsupport::ProgramFolder() + L"IgnoreData\\")
    {
        testsupport::RemoveTree(m_path);
        CreateDirectoryW(m_path, nullptr);
    }
    ~IgnoreDataFolder() { testsupport::RemoveTree(m_path); }
    IgnoreDataFolder(const IgnoreDataFolder&) = delete;
    IgnoreDataFolder& operator=(const IgnoreDataFolder&) = delete;
    CString operator/(LPCWSTR name) const { return m_path + name; }

private:
    CString m_path;
};

// An item class of the font category whose removal always fails.
class CTestFontWorm : public TCategoryWorm<CTestFontWorm, CATEGORY_FONT> {
public:
    using TCategoryWorm::TCategoryWorm;
    BYTE Quarantine() override { return 0; }
    int StoredValueType() const { return m_nValueType; }
};

} // namespace enginetest
