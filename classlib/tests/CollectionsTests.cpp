/*
 * Exercises the string array, the string list and the maps on small contents that can be followed
 * by hand. Elements are reached by index, by POSITION or by key, and each test builds its own
 * containers. A walk keeps a POSITION that the call fetching an element also moves on, and it ends
 * once that becomes null. The map tests also fix how keys compare and in which order a walk meets
 * them.
 */
#include "classlib/Afx.h"
#include <gtest/gtest.h>
#include <vector>

TEST(CArray, InsertsRemovesAndGrows)
{
    CStringArray names;
    names.Add(L"b");
    names.InsertAt(0, L"a");
    // An index equal to the size appends; the next insert at 2 then pushes "d" up to 3.
    names.InsertAt(2, L"d");
    names.InsertAt(2, L"c");
    ASSERT_EQ(4, names.GetSize());
    EXPECT_STREQ(L"abcd", names[0] + names[1] + names[2] + names[3]);
    // Takes two elements from index 1, "b" and "c", which leaves "a" and "d" and an upper bound of
    // 1.
    names.RemoveAt(1, 2);
    EXPECT_EQ(1, names.GetUpperBound());
    EXPECT_STREQ(L"d", names.GetAt(1));
    EXPECT_THROW(names.RemoveAt(5), std::out_of_range);
    // Index 4 lies beyond the two elements left, so the array grows to 5 and the gap at 2 and 3 is
    // filled with empty strings.
    names.SetAtGrow(4, L"e");
    EXPECT_EQ(5, names.GetSize());
    EXPECT_TRUE(names[3].IsEmpty());
}

TEST(CList, WalksBothWaysAndEditsAtPositions)
{
    CStringList list;
    list.AddTail(L"b");
    list.AddHead(L"a");
    POSITION last = list.AddTail(L"d");
    list.InsertBefore(last, L"c");
    std::vector<std::wstring> forward, backward;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        forward.push_back(list.GetNext(pos).GetString());
    for (POSITION pos = list.GetTailPosition(); pos;)
        backward.push_back(list.GetPrev(pos).GetString());
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"b", L"c", L"d"}), forward);
    EXPECT_EQ((std::vector<std::wstring>{L"d", L"c", L"b", L"a"}), backward);

    POSITION found = list.Find(L"c");
    ASSERT_NE(nullptr, found);
    list.RemoveAt(found);
    EXPECT_EQ(3, list.GetCount());
    EXPECT_EQ(nullptr, list.Find(L"c"));
    // FindIndex counts from zero at the head: a, b, d.
    EXPECT_STREQ(L"d", list.GetAt(list.FindIndex(2)));
    EXPECT_STREQ(L"a", list.RemoveHead());
    EXPECT_STREQ(L"d", list.RemoveTail());
    EXPECT_STREQ(L"b", list.GetHead());
}

TEST(CMap, LooksUpReplacesAndRemoves)
{
    CMapStringToString map;
    map.SetAt(L"HKEY_LOCAL_MACHINE\\Key\\A", L"A");
    map[L"HKEY_LOCAL_MACHINE\\Key\\B"] = L"B";
    map.SetAt(L"HKEY_LOCAL_MACHINE\\Key\\A", L"A2");
    CString value;
    EXPECT_EQ(2, map.GetCount());
    ASSERT_TRUE(map.Lookup(L"HKEY_LOCAL_MACHINE\\Key\\A", value));
    EXPECT_STREQ(L"A2", value);
    EXPECT_FALSE(map.Lookup(L"hkey_local_machine\\key\\a", value)) << "keys are case-sensitive";
    EXPECT_TRUE(map.RemoveKey(L"HKEY_LOCAL_MACHINE\\Key\\A"));
    EXPECT_FALSE(map.RemoveKey(L"HKEY_LOCAL_MACHINE\\Key\\A"));
    EXPECT_EQ(1, map.GetCount());
}

// The walk order decides how files written from a map look: buckets upward
// (key >> 4 modulo 17 for numbers), newest key first inside a bucket.
TEST(CMap, WalksBucketsUpwardNewestFirst)
{
    CMap<WORD, WORD, int, int> map;
    // Keys 0 to 3 share bucket 0, while 16 and 17 fall into bucket 1. Adding 3 after them makes
    // the expected order differ from a plain reversal of insertion.
    for (WORD key : {0, 1, 2, 16, 17, 3, 272})
        map.SetAt(key, key * 10);
    std::vector<WORD> order;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        WORD key;
        int value;
        map.GetNextAssoc(pos, key, value);
        EXPECT_EQ(key * 10, value);
        order.push_back(key);
    }
    // 272 >> 4 = 17, which falls into bucket 0 again.
    const std::vector<WORD> expected{272, 3, 2, 1, 0, 17, 16};
    EXPECT_EQ(expected, order);
    CMap<WORD, WORD, int, int> empty;
    EXPECT_EQ(nullptr, empty.GetStartPosition());
}
