/*
 * Runs CString through formatting, searching, slicing, editing, trimming, comparing, tokenizing,
 * buffer access and narrow conversion, and compares each outcome with a literal or a computed
 * length. The tests share no state, since each builds its own strings. Two calls follow an order:
 * Tokenize carries its place in a caller's variable from call to call, and text written through
 * GetBuffer gets its length from ReleaseBuffer.
 */
#include "classlib/Afx.h"
#include <gtest/gtest.h>

TEST(CStringFormat, UsesTheWindowsRunTimeRules)
{
    CString text;
    // The argument widths must match the codes: %s takes wide text and %hs narrow, and %I64d takes
    // the 64-bit 1LL << 40, which is 1099511627776.
    text.Format(L"%s=%d %ld %I64d %hs %%", L"key", -1, 70000L, 1LL << 40, "narrow");
    EXPECT_STREQ(L"key=-1 70000 1099511627776 narrow %", text);
    text.AppendFormat(L"|%04X-%04X|%.2f", 0u, 0xABCDu, 1.5);
    EXPECT_STREQ(L"key=-1 70000 1099511627776 narrow %|0000-ABCD|1.50", text);

    CString longText;
    // The result is 3000 + 3 = 3003 characters long. GetString hands the variable arguments a
    // plain pointer, and the temporary behind it lives until the statement ends.
    longText.Format(L"%s%s", CString(L'x', 3000).GetString(), L"end");
    EXPECT_EQ(3003, longText.GetLength());
}

TEST(CStringSearch, FindsFromAnIndexAndReportsMinusOne)
{
    CString text(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Key");
    // HKEY_LOCAL_MACHINE fills indexes 0 to 17, so the backslashes stand at 18 and 27 and SOFTWARE
    // starts at 19.
    EXPECT_EQ(18, text.Find(L'\\'));
    EXPECT_EQ(27, text.Find(L'\\', 19));
    EXPECT_EQ(27, text.ReverseFind(L'\\'));
    EXPECT_EQ(19, text.Find(L"SOFTWARE"));
    EXPECT_EQ(-1, text.Find(L"SOFTWARE", 20));
    EXPECT_EQ(-1, text.Find(L'x', 100));
    EXPECT_EQ(-1, CString().ReverseFind(L'\\'));
    EXPECT_EQ(4, text.FindOneOf(L"_\\"));
}

TEST(CStringPieces, LeftMidRightClampToTheText)
{
    CString text(L"abcdef");
    EXPECT_STREQ(L"ab", text.Left(2));
    EXPECT_STREQ(L"abcdef", text.Left(99));
    EXPECT_STREQ(L"", text.Left(-1));
    EXPECT_STREQ(L"cdef", text.Mid(2));
    EXPECT_STREQ(L"cd", text.Mid(2, 2));
    EXPECT_STREQ(L"", text.Mid(10));
    EXPECT_STREQ(L"ef", text.Right(2));
    EXPECT_STREQ(L"abcdef", text.Right(10));
}

TEST(CStringEdits, ReplaceRemoveInsertDeleteReportWhatTheyDid)
{
    CString text(L"a.b.c");
    EXPECT_EQ(2, text.Replace(L".", L"::"));
    EXPECT_STREQ(L"a::b::c", text);
    // Empty search text matches nothing, so the string stays a::b::c and the four colons are still
    // there for Remove.
    EXPECT_EQ(0, text.Replace(L"", L"x"));
    EXPECT_EQ(4, text.Remove(L':'));
    EXPECT_STREQ(L"abc", text);
    // Insert and Delete return the new length. Index 99 is clamped to the end, giving 4 + 2 = 6,
    // and Delete(4, 10) takes only the two characters left.
    EXPECT_EQ(4, text.Insert(1, L'-'));
    EXPECT_EQ(6, text.Insert(99, L"!!"));
    EXPECT_STREQ(L"a-bc!!", text);
    EXPECT_EQ(4, text.Delete(4, 10));
    EXPECT_STREQ(L"a-bc", text);

    CString doubled(L"aaa");
    EXPECT_EQ(3, doubled.Replace(L"a", L"aa")) << "replacement text is not searched again";
    EXPECT_STREQ(L"aaaaaa", doubled);
}

TEST(CStringTrim, TrimsWhiteSpaceOrTheGivenCharacters)
{
    EXPECT_STREQ(L"C:\\Path\\", CString(L" \t C:\\Path\\ \r\n").Trim());
    EXPECT_STREQ(L"x  ", CString(L"  x  ").TrimLeft());
    EXPECT_STREQ(L"Path", CString(L"\\\\Path\\").Trim(L'\\'));
    EXPECT_STREQ(L"Path", CString(L"\"'Path'\"").Trim(L"\"'"));
}

TEST(CStringCase, ComparesWithAndWithoutCase)
{
    CString text(L"Software\\Veltrix");
    EXPECT_STREQ(L"SOFTWARE\\VELTRIX", CString(text).MakeUpper());
    EXPECT_STREQ(L"software\\veltrix", CString(text).MakeLower());
    EXPECT_NE(0, text.Compare(L"SOFTWARE\\VELTRIX"));
    EXPECT_EQ(0, text.CompareNoCase(L"SOFTWARE\\VELTRIX"));
    EXPECT_LT(CString(L"a").Compare(L"b"), 0);
    EXPECT_TRUE(CString(L"a") < CString(L"b"));
    EXPECT_TRUE(text == L"Software\\Veltrix");
    EXPECT_TRUE(CString() == static_cast<LPCWSTR>(nullptr));
}

TEST(CStringTokenize, SkipsRepeatedDelimitersAndEndsWithMinusOne)
{
    CString text(L";;one;two;;three;");
    int position = 0;
    std::vector<std::wstring> tokens;
    // The loop tests position and not the token: Tokenize moves it past each token and sets it to
    // -1 once none is left.
    for (CString token = text.Tokenize(L";", position); position != -1; token = text.Tokenize(L";", position))
        tokens.push_back(token.GetString());
    EXPECT_EQ((std::vector<std::wstring>{L"one", L"two", L"three"}), tokens);
}

TEST(CStringBuffer, ReleaseBufferFixesTheLength)
{
    CString text;
    wchar_t* buffer = text.GetBuffer(MAX_PATH);
    ASSERT_NE(0u, GetWindowsDirectoryW(buffer, MAX_PATH));
    text.ReleaseBuffer();
    EXPECT_EQ(static_cast<int>(wcslen(text)), text.GetLength());
    EXPECT_EQ(L':', text[1]);

    CString counted(L"abcdef");
    counted.GetBuffer();
    // An explicit length cuts the text there, where the call without one above measures up to the
    // terminating null.
    counted.ReleaseBuffer(3);
    EXPECT_STREQ(L"abc", counted);
}

TEST(CStringConversion, NarrowTextComesFromTheAnsiCodePage)
{
    EXPECT_STREQ(L"plain", CString("plain"));
    EXPECT_STREQ(L"ab", CString("abc", 2));
    EXPECT_EQ("plain", ToAnsi(L"plain"));
    EXPECT_EQ("\xC3\xBC", ToUtf8(L"\x00FC"));

    // The constructor stops at the embedded null, so only the 4 characters of "with" reach the
    // BSTR, which the caller must free.
    BSTR copy = CString(L"with\0nul").AllocSysString();
    EXPECT_EQ(4u, SysStringLen(copy));
    SysFreeString(copy);
}
