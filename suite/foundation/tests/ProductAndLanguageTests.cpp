/*
 * Runs the product, settings and language code against real ini files and folders. Language tests
 * share a fixture that gives each of them a scratch folder with a setting folder inside; a test
 * puts its files there before it builds a CResourceManager on that folder. The settings test works
 * in the setting folder beside the test program instead, and the last test reads the suite's own
 * language files from there.
 */
#include "suite/foundation/ProductInfo.h"
#include "suite/foundation/ResourceManager.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <cwchar>
#include <fstream>
#include <vector>

using testsupport::ScratchFolder;

namespace {

// The folder must already exist: a stream does not create folders, and a failure here goes
// unreported.
void Touch(const std::wstring& path)
{
    std::ofstream(path.c_str(), std::ios::binary) << "x";
}

TEST(ProductInfo, TheProductFolderAndNumberOfAModulePath)
{
    // Works on the text of the path alone. A Tools folder at the end is dropped, so both modules
    // lead to the same product folder.
    EXPECT_EQ(L"C:\\A\\Ardentis\\", suite::CProductInfo::InstallPathOfModule(L"C:\\A\\Ardentis\\Tools\\lib.dll"));
    EXPECT_EQ(L"C:\\A\\Ardentis\\", suite::CProductInfo::InstallPathOfModule(L"C:\\A\\Ardentis\\lib.dll"));
    ScratchFolder folder;
    const std::wstring root(folder.Path());
    CreateDirectoryW((root + L"Ardentis").c_str(), nullptr);
    CreateDirectoryW((root + L"Ardentis\\Tools").c_str(), nullptr);
    CreateDirectoryW((root + L"ardentis2").c_str(), nullptr);
    Touch(root + L"Ardentis\\Tools\\lib.dll");
    suite::CProductInfo product;
    EXPECT_EQ(suite::kSuiteProduct, product.GetProductNumber(root + L"Ardentis\\Tools\\lib.dll"));
    // The product folder is right but the file does not exist, and that is enough to yield no
    // product.
    EXPECT_EQ(suite::kNoProduct, product.GetProductNumber(root + L"Ardentis\\missing.dll"));
    EXPECT_EQ(suite::kNoProduct, product.GetProductNumber(root + L"ardentis\\lib.dll"));  // case counts
    EXPECT_EQ(L"", product.GetProductAppFolderPath(6));
}

TEST(ProductInfo, SettingsAreCutAt259CharactersAndSquareCornersStayOn)
{
    const std::wstring setting = std::wstring(testsupport::ProgramFolder()) + L"setting";
    CreateDirectoryW(setting.c_str(), nullptr);
    const std::wstring file = setting + L"\\CurrentSettings.ini";
    // 300 letters are written so that the cut at 259 shows.
    WritePrivateProfileStringW(L"Settings", L"PRODUCTNAME", std::wstring(300, L'p').c_str(), file.c_str());
    // The leading tab checks that white space before the 1 does not hide it.
    WritePrivateProfileStringW(L"Settings", L"SquareCorners", L"\t1", file.c_str());
    suite::CProductInfo product;
    EXPECT_EQ(file, product.GetSettingsFilePath());
    EXPECT_EQ(std::wstring(259, L'p'), product.GetProductName());
    EXPECT_TRUE(product.IsSquareCorners());
    // The file now says 0, yet the same object must go on answering true once it has read the
    // setting as on.
    WritePrivateProfileStringW(L"Settings", L"SquareCorners", L"0", file.c_str());
    EXPECT_TRUE(product.IsSquareCorners());
    // This file lies beside the test program and not in a scratch folder, so it would otherwise
    // remain for later runs.
    DeleteFileW(file.c_str());
}

class LanguageFiles : public testing::Test {
protected:
    std::wstring Setting(const wchar_t* name) const { return std::wstring(m_folder.Path()) + L"setting\\" + name; }
    // The setting folder has to exist before the tests write into it, since neither the streams
    // nor the profile calls create it.
    void SetUp() override { CreateDirectoryW((std::wstring(m_folder.Path()) + L"setting").c_str(), nullptr); }
    void WriteUtf16(const wchar_t* name, const std::wstring& text) const
    {
        // The byte order mark makes the Windows profile functions read the file as UTF-16; without
        // it they would take the bytes for the ANSI code page. A wchar_t is two bytes on Windows,
        // hence the doubled length.
        std::wstring content = L"\xFEFF" + text;
        std::ofstream(Setting(name).c_str(), std::ios::binary)
            .write(reinterpret_cast<const char*>(content.data()), content.size() * 2);
    }
    ScratchFolder m_folder;
};

TEST_F(LanguageFiles, TextsComeWithLineBreaksAndWithoutTheApproximateSign)
{
    // The file holds a backslash and a letter, not a real line break. TAB shows that the letter
    // does not matter, as \t also becomes a line break, and END that a lone backslash at the end
    // becomes one too. The literal is split after \x2248 because b would be read as another hex
    // digit.
    WriteUtf16(L"English_Strings.ini", L"[Strings]\r\nTWO=first\\nsecond\r\nEND=ends\\\r\nSIGN=a\x2248" L"b\r\n"
                                       L"TAB=x\\ty\r\n");
    WritePrivateProfileStringW(L"Language", L"CurrentLanguage", L"0", Setting(L"CurrentSettings.ini").c_str());
    suite::CResourceManager texts{std::wstring(m_folder.Path())};
    const struct {
        const wchar_t* key;
        const wchar_t* text;
    } cases[] = {{L"TWO", L"first\nsecond"}, {L"END", L"ends\n"}, {L"SIGN", L"ab"}, {L"TAB", L"x\ny"}, {L"NONE", L""}};
    for (const auto& c : cases)
        EXPECT_EQ(c.text, texts.GetString(c.key)) << c.key;
}

TEST_F(LanguageFiles, TheSettingChoosesTheFileEvenWhenItIsMissing)
{
    WriteUtf16(L"English_Strings.ini", L"[Strings]\r\nK=english\r\n");
    // Language 3 is chosen but only the English file exists. The choice stands and the text comes
    // back empty, without falling back to English.
    WritePrivateProfileStringW(L"Language", L"CurrentLanguage", L"3", Setting(L"CurrentSettings.ini").c_str());
    suite::CResourceManager spanish{std::wstring(m_folder.Path())};
    EXPECT_EQ(3, spanish.CurrentLanguage());
    EXPECT_EQ(L"", spanish.GetString(L"K"));
    WritePrivateProfileStringW(L"Language", L"CurrentLanguage", L"16", Setting(L"CurrentSettings.ini").c_str());
    suite::CResourceManager outside{std::wstring(m_folder.Path())};
    // A number outside the range passes the constructor; the exception comes only when a text is
    // asked for.
    EXPECT_THROW(outside.GetString(L"K"), std::invalid_argument);
}

TEST_F(LanguageFiles, WithoutASettingTheDefaultIsWrittenBackAndOtherSectionsStay)
{
    WritePrivateProfileStringW(L"Settings", L"PRODUCTNUM", L"41", Setting(L"CurrentSettings.ini").c_str());
    // Nothing but this construction comes before the file is read back, so it is the constructor
    // that writes the default language.
    suite::CResourceManager texts{std::wstring(m_folder.Path())};
    wchar_t written[8] = {}, kept[8] = {};
    GetPrivateProfileStringW(L"Language", L"CurrentLanguage", L"", written, 8, Setting(L"CurrentSettings.ini").c_str());
    GetPrivateProfileStringW(L"Settings", L"PRODUCTNUM", L"", kept, 8, Setting(L"CurrentSettings.ini").c_str());
    // German is chosen only on a German system with its file; otherwise English.
    EXPECT_STREQ(std::to_wstring(texts.CurrentLanguage()).c_str(), written);
    // The scratch folder has no German file, so the answer is English on a German system as well.
    EXPECT_EQ(0, texts.CurrentLanguage());
    EXPECT_STREQ(L"41", kept);
    EXPECT_EQ(1, suite::CResourceManager::LanguageOfName(L"Deutsch (Deutschland)"));
    EXPECT_EQ(0, suite::CResourceManager::LanguageOfName(L"English (United States)"));
    // A language name that is not recognised gives 0, the same as English.
    EXPECT_EQ(0, suite::CResourceManager::LanguageOfName(L"Fran\x00e7" L"ais"));
}

// The key names of section Strings of a language file, in file order.
std::vector<std::wstring> StringKeys(const std::wstring& file)
{
    std::vector<wchar_t> names(65536);
    // A null key name asks for all key names of the section, each ended by a null, with one more
    // null after the last. The loop steps over a name and its terminator: TWO takes four places.
    DWORD length = GetPrivateProfileStringW(L"Strings", nullptr, L"", names.data(), DWORD(names.size()), file.c_str());
    std::vector<std::wstring> keys;
    for (const wchar_t* name = names.data(); name < names.data() + length && *name; name += wcslen(name) + 1)
        keys.emplace_back(name);
    return keys;
}

TEST_F(LanguageFiles, EveryLanguageOfTheSuiteHasATextForEveryEnglishKey)
{
    const std::wstring shipped = std::wstring(testsupport::ProgramFolder()) + L"setting\\";
    const std::vector<std::wstring> english = StringKeys(shipped + suite::kLanguageFiles[0]);
    // Without this guard, a missing English file would give an empty list and the checks below
    // could pass with nothing compared.
    ASSERT_GT(english.size(), 100u);
    for (int language = 0; language < suite::kLanguageCount; ++language) {
        const wchar_t* file = suite::kLanguageFiles[language];
        ASSERT_TRUE(CopyFileW((shipped + file).c_str(), Setting(file).c_str(), FALSE)) << file;
        // Whole lists are compared, so the keys must also stand in the same order as in the
        // English file.
        EXPECT_EQ(english, StringKeys(Setting(file))) << file;
        WritePrivateProfileStringW(L"Language", L"CurrentLanguage", std::to_wstring(language).c_str(),
                                   Setting(L"CurrentSettings.ini").c_str());
        suite::CResourceManager texts{std::wstring(m_folder.Path())};
        // If another language were in use, the texts checked below would come from the wrong file,
        // so the test stops here.
        ASSERT_EQ(language, texts.CurrentLanguage()) << file;
        for (const std::wstring& key : english)
            EXPECT_FALSE(texts.GetString(key.c_str()).empty()) << file << L" " << key;
    }
}

} // namespace
