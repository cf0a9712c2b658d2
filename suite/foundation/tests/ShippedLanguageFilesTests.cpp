// The language files the suite ships (laid into the test's "setting"
// folder): every file has the English file's keys, and no text is a
// placeholder made of its key's words ("Free ram1" for IDS_FREE_RAM1,
// "Privacy registry allstream" for IDS_PRIVACY_REG_ALLSTREAM).
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <cwctype>
#include <map>
#include <string>
#include <vector>

namespace {

// English stands in its own list so that its texts, too, are checked for being empty or a
// placeholder; its comparison of keys with itself then passes of course. A language not named here
// is not checked at all.
const wchar_t* const kLanguages[] = {L"English", L"Bengali", L"ChineseS", L"ChineseT", L"French", L"German",
                                     L"Greek", L"Gujrati", L"Hindi", L"Japanese", L"Kannada", L"Marathi",
                                     L"Russian", L"Spanish", L"Tamil", L"Telugu"};

// Reads the "Strings" section of one language file into a map sorted by key, so later comparisons
// do not depend on the order in the file. A file that is missing or has no such section gives an
// empty map, not an error.
std::map<std::wstring, std::wstring> Texts(const wchar_t* language)
{
    const std::wstring file =
        std::wstring(testsupport::ProgramFolder()) + L"setting\\" + language + L"_Strings.ini";
    // Room for 65536 characters. Windows cuts a longer section short to fit, so its last entries
    // would be missing from the map.
    std::vector<wchar_t> section(1 << 16);
    const DWORD length = GetPrivateProfileSectionW(L"Strings", section.data(), DWORD(section.size()), file.c_str());
    std::map<std::wstring, std::wstring> texts;
    // The section comes as "key=text" strings one after another, each with its own null, and an
    // empty string ends them. The step of length plus one passes that null.
    for (const wchar_t* line = section.data(); line < section.data() + length && *line; line += wcslen(line) + 1) {
        const std::wstring entry(line);
        // Only the first equals sign splits, so a text may hold more of them. A line without one
        // is dropped, and of two entries with the same key the later wins.
        const size_t equals = entry.find(L'=');
        if (equals != std::wstring::npos)
            texts[entry.substr(0, equals)] = entry.substr(equals + 1);
    }
    return texts;
}

std::vector<std::wstring> Words(const std::wstring& text)
{
    // Starting with one empty word keeps back() valid. A separator opens a new word only after a
    // filled one, so runs of separators add none, and a last empty word is removed:
    // "IDS_FREE_RAM1" gives "ids", "free", "ram1".
    std::vector<std::wstring> words(1);
    for (wchar_t c : text) {
        if (std::iswalpha(c) || std::iswdigit(c))
            words.back() += wchar_t(std::towlower(c));
        else if (!words.back().empty())
            words.emplace_back();
    }
    if (words.back().empty())
        words.pop_back();
    return words;
}

// A key's words as a placeholder spells them out: without "IDS", "EN",
// "MSG", "BTN" and "ADT", abbreviations written in full.
std::vector<std::wstring> KeyWords(const std::wstring& key)
{
    // Looked up in lower case, as Words() returns it. The misspellings are those of the keys:
    // "SHEDULE" has to become "schedule" to match a text spelled correctly.
    static const std::map<std::wstring, std::vector<std::wstring>> spelled = {
        {L"reg", {L"registry"}},       {L"schedular", {L"scheduler"}}, {L"shedular", {L"scheduler"}},
        {L"shedule", {L"schedule"}},   {L"grp", {L"group"}},           {L"phy", {L"physical"}},
        {L"mem", {L"memory"}},         {L"priv", {L"privacy"}},        {L"optim", {L"optimizer"}},
        {L"ignorlist", {L"ignore", L"list"}}, {L"defrage", {L"defragment"}},
    };
    std::vector<std::wstring> words;
    for (const std::wstring& word : Words(key)) {
        const auto full = spelled.find(word);
        for (const std::wstring& part : full == spelled.end() ? std::vector<std::wstring>{word} : full->second)
            if (part != L"ids" && part != L"en" && part != L"msg" && part != L"btn" && part != L"adt")
                words.push_back(part);
    }
    return words;
}

// A word of letters with a number glued on ("ram1", "option3").
bool IsNumberedWord(const std::wstring& word)
{
    size_t letters = 0;
    while (letters < word.size() && std::iswalpha(word[letters]))
        ++letters;
    return letters > 0 && letters < word.size() &&
           word.find_first_not_of(L"0123456789", letters) == std::wstring::npos;
}

bool IsKeyInWords(const std::wstring& key, const std::wstring& text)
{
    std::vector<std::wstring> words;
    for (const std::wstring& word : Words(text)) {
        // One numbered word decides at once, without a look at the key. A shipped text can
        // therefore hold no word such as "ram1", whatever its key is.
        if (IsNumberedWord(word))
            return true;
        if (word != L"msg" && word != L"btn")
            words.push_back(word);
    }
    // A single word is let through because a short label may rightly equal its key: IDS_BTN_DELETE
    // leaves "delete", and "Delete" is a proper text for it.
    return words.size() >= 2 && words == KeyWords(key);
}

TEST(ShippedLanguageFiles, ThePlaceholderTestKnowsAPlaceholder)
{
    EXPECT_TRUE(IsKeyInWords(L"IDS_FREE_RAM1", L"Free ram1"));
    EXPECT_TRUE(IsKeyInWords(L"IDS_PRIVACY_REG_ALLSTREAM", L"Privacy registry allstream"));
    EXPECT_TRUE(IsKeyInWords(L"IDS_ADT_SHEDULE_NOT_SET", L"Schedule not set"));
    EXPECT_TRUE(IsKeyInWords(L"IDS_ALREADY_OPTIMIZE_MSG_EN", L"Already optimize"));
    EXPECT_TRUE(IsKeyInWords(L"IDS_OPTION1_TITLE_EN", L"Option1 title"));
    EXPECT_FALSE(IsKeyInWords(L"IDS_FREE_RAM1", L"Optimize"));
    EXPECT_FALSE(IsKeyInWords(L"IDS_BTN_DELETE", L"Delete"));
    // The key gives "ram optimizer title" and the text only "ram optimizer"; a part of the key's
    // words is not enough.
    EXPECT_FALSE(IsKeyInWords(L"IDS_RAM_OPTIMIZER_TITLE", L"RAM Optimizer"));
}

TEST(ShippedLanguageFiles, EveryTextSaysWhatItMeansInEveryLanguage)
{
    const auto english = Texts(L"English");
    // Without this check a missing English file would leave nothing to compare, and other missing
    // files would equal it.
    ASSERT_GT(english.size(), 200u) << "the English file is laid into the test's setting folder";
    for (const wchar_t* language : kLanguages) {
        const auto texts = Texts(language);
        std::vector<std::wstring> keys, englishKeys;
        for (const auto& [key, text] : texts) {
            keys.push_back(key);
            EXPECT_FALSE(text.empty()) << ToUtf8(language) << " " << ToUtf8(key.c_str());
            EXPECT_FALSE(IsKeyInWords(key, text))
                << ToUtf8(language) << " " << ToUtf8(key.c_str()) << "=" << ToUtf8(text.c_str());
        }
        for (const auto& entry : english)
            englishKeys.push_back(entry.first);
        // Both lists come out of sorted maps, so a difference means a key missing or added. A
        // language file that could not be read fails here, since the loop over its texts had
        // nothing to check.
        EXPECT_EQ(englishKeys, keys) << ToUtf8(language);
    }
}

} // namespace
