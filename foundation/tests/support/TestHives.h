// Hive files of one test: made in a scratch folder of their own, loaded under
// keys of their own and listed in the hivelist key; unlisted and unloaded when
// the object goes. Wine's hivelist key is empty, so a test sees only its own.
#pragma once
#include "testsupport/TestSupport.h"
#include "testsupport/hives/HiveFixture.h"
#include <gtest/gtest.h>
#include <utility>
#include <vector>

class TestHives {
public:
    TestHives() = default;
    TestHives(const TestHives&) = delete;
    TestHives& operator=(const TestHives&) = delete;
    ~TestHives()
    {
        for (const CString& value : m_listed)
            hivefixture::Unlist(value);
        for (const auto& [root, name] : m_loaded)
            hivefixture::Unload(root, name);
    }

    // A hive file loaded as root\<name> and listed (see
    // hivefixture::MakeHiveFile for the filler); gives the name.
    CString AddLoaded(HKEY root, LPCWSTR marker, size_t fillerChars = 0)
    {
        CString name = testsupport::UniqueName(L"VtrHive");
        AddLoadedAs(root, name, FileOf(name), marker, fillerChars);
        return name;
    }

    // The same with the name and the file given.
    void AddLoadedAs(HKEY root, const CString& name, const CString& file, LPCWSTR marker, size_t fillerChars = 0)
    {
        EXPECT_TRUE(hivefixture::MakeHiveFile(file, marker, fillerChars)) << ToUtf8(file);
        EXPECT_TRUE(hivefixture::Load(root, name, file)) << ToUtf8(name);
        m_loaded.emplace_back(root, name);
        AddListed(hivefixture::ListName(root, name), hivefixture::DevicePath(file));
    }

    void AddListed(const CString& valueName, const CString& data)
    {
        EXPECT_TRUE(hivefixture::List(valueName, data)) << ToUtf8(valueName);
        m_listed.push_back(valueName);
    }

    CString FileOf(const CString& name) const { return m_files / (name + L".hive"); }
    CString operator/(LPCWSTR name) const { return m_files / name; }
    const CString& Folder() const { return m_files.Path(); }

private:
    testsupport::ScratchFolder m_files;
    std::vector<std::pair<HKEY, CString>> m_loaded;
    std::vector<CString> m_listed;
};
