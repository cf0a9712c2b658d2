// The string list's VARIANT form: round trips, the empty list, null elements.
#include "foundation/VariantStrings.h"
#include <gtest/gtest.h>
#include <oleauto.h>

namespace {

// Checks that a list of strings survives the trip into a VARIANT holding a SAFEARRAY and back, and
// that the reader accepts arrays built by hand. A case makes its list with Strings, or fills an
// array itself and passes it to ReadAndDestroy, which takes over the array and flattens what was
// read into one string. Both converters report success as 0.
CStringArray Strings(std::initializer_list<CString> texts)
{
    CStringArray array;
    for (const CString& text : texts)
        array.Add(text);
    return array;
}

// The strings of a SAFEARRAY in the list's VARIANT form, each followed by "|".
CString ReadAndDestroy(SAFEARRAY* array)
{
    // The tag says VT_BSTR even when the array's elements are VARIANTs; the writer's output has
    // the same mismatch.
    VARIANT value;
    value.vt = VT_ARRAY | VT_BSTR;
    value.parray = array;
    CStringArray strings;
    const int result = VariantToStringArray(value, strings);
    ::SafeArrayDestroy(array);
    CString joined;
    for (INT_PTR i = 0; i < strings.GetSize(); ++i)
        joined += strings.GetAt(i) + L"|";
    return result == 0 ? joined : CString(L"failed");
}

TEST(VariantStringsTest, RoundTripsKeepOrderAndEmbeddedNuls)
{
    // The length is given because the constructor would otherwise stop at the NUL and leave just
    // "a".
    const CString withNul(L"a\0b", 3);
    const CStringArray cases[] = {
        Strings({L"one"}),
        Strings({L"C:\\Temp\\x.txt", L"", L"third"}),
        Strings({withNul, L"after"}),
    };
    for (const CStringArray& strings : cases) {
        VARIANT value;
        ::VariantInit(&value);
        ASSERT_EQ(0, StringArrayToVariant(strings, value));
        EXPECT_EQ(VT_ARRAY | VT_BSTR, value.vt);
        ASSERT_NE(nullptr, value.parray);
        EXPECT_EQ(1u, ::SafeArrayGetDim(value.parray));
        VARTYPE elementType = VT_EMPTY;
        ::SafeArrayGetVartype(value.parray, &elementType);
        EXPECT_EQ(VT_VARIANT, elementType);
        LONG lower = -1;
        ::SafeArrayGetLBound(value.parray, 1, &lower);
        EXPECT_EQ(0, lower);

        // Starts with an entry so that a reader that appends is caught: one string would come back
        // as two.
        CStringArray back = Strings({L"stale"});
        ASSERT_EQ(0, VariantToStringArray(value, back));
        ASSERT_EQ(strings.GetSize(), back.GetSize());
        for (INT_PTR i = 0; i < strings.GetSize(); ++i) {
            EXPECT_EQ(strings.GetAt(i).GetLength(), back.GetAt(i).GetLength()) << i;
            EXPECT_TRUE(strings.GetAt(i) == back.GetAt(i)) << i << ": " << (LPCWSTR)back.GetAt(i);
        }
        ::SafeArrayDestroy(value.parray);
    }
}

TEST(VariantStringsTest, EmptyArrayLeavesTheVariantAlone)
{
    // A recognisable value, 42, shows whether the call touched the VARIANT before returning 1.
    VARIANT value;
    value.vt = VT_I4;
    value.lVal = 42;
    CStringArray none;
    EXPECT_EQ(1, StringArrayToVariant(none, value));
    EXPECT_EQ(VT_I4, value.vt);
    EXPECT_EQ(42, value.lVal);
}

TEST(VariantStringsTest, NullStringElementsAreSkipped)
{
    SAFEARRAYBOUND bound = {3, 0};
    SAFEARRAY* array = ::SafeArrayCreate(VT_VARIANT, 1, &bound);
    ASSERT_NE(nullptr, array);
    const LPCWSTR texts[] = {L"first", nullptr, L"last"};
    VARIANT* elements = nullptr;
    ASSERT_EQ(S_OK, ::SafeArrayAccessData(array, (void**)&elements));
    for (int i = 0; i < 3; ++i) {
        elements[i].vt = VT_BSTR;
        // A null element must leave no trace; read as an empty string it would give
        // "first||last|".
        elements[i].bstrVal = texts[i] ? ::SysAllocString(texts[i]) : nullptr;
    }
    ::SafeArrayUnaccessData(array);
    EXPECT_EQ(CString(L"first|last|"), ReadAndDestroy(array));
}

TEST(VariantStringsTest, ReadsArraysOfPlainStringsToo)
{
    // Two elements with lower bound 5, so a reader that counts from index 0 fails. The data
    // pointer below still starts at the first element.
    SAFEARRAYBOUND bound = {2, 5};
    SAFEARRAY* array = ::SafeArrayCreate(VT_BSTR, 1, &bound);
    ASSERT_NE(nullptr, array);
    BSTR* elements = nullptr;
    ASSERT_EQ(S_OK, ::SafeArrayAccessData(array, (void**)&elements));
    elements[0] = ::SysAllocString(L"five");
    elements[1] = ::SysAllocString(L"six");
    ::SafeArrayUnaccessData(array);
    EXPECT_EQ(CString(L"five|six|"), ReadAndDestroy(array));
}

} // namespace
