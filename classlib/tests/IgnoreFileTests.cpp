// The engine's ignore files: a CMapWordToOb of CIgnoreEntry objects stored
// by CArchive. The files are checked byte for byte against bytes built by
// hand from the archive layout, and damaged files must fail to load.
#include "classlib/Afx.h"
#include "classlib/tests/ArchiveBytes.h"
#include "classlib/tests/support/TestSupport.h"
#include <gtest/gtest.h>

using namespace archivetest;

// One entry's values, kept apart from CIgnoreEntry so that the same set can go through the
// archive, be turned into expected bytes by EntryBytes and be compared by ExpectSameEntry. The
// numeric members start at zero and tests rely on it: a field left unset must appear in the file
// as zero, and an unset string as empty.
struct IgnoreFields {
    CString key, value, data;
    BYTE flag1 = 0;
    int kind = 0;
    CString name;
    BYTE admin = 0;
};

// The engine's ignore entry, as its files hold it.
class CIgnoreEntry : public CObject {
    // Gives the class its run-time description and a creator, so that loading can make the object
    // from the class name found in the file.
    DECLARE_SERIAL(CIgnoreEntry)
public:
    // The order of the operators is the file layout. EntryBytes repeats it by hand, so a change
    // here needs the same change there, and files already written would no longer load correctly.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m.key << m.value << m.data << m.flag1 << m.kind << m.name << m.admin;
        else
            ar >> m.key >> m.value >> m.data >> m.flag1 >> m.kind >> m.name >> m.admin;
    }

    IgnoreFields m;
};
// The 1 is the schema written after FF FF in the class tag. Loading compares it, so a file that
// says 2 is refused with badSchema.
IMPLEMENT_SERIAL(CIgnoreEntry, CObject, 1)

namespace {

// The first entry's object tag: new class, schema 1, "CIgnoreEntry".
Bytes NewEntryClass() { return Bytes().Word(0xFFFF).Word(1).Word(12).Chars("CIgnoreEntry"); }

// Builds the expected bytes without CArchive or Serialize, so that a mistake in either cannot
// cancel itself out. The object tag is not included: callers put a class description or a back
// reference before these bytes.
Bytes EntryBytes(const IgnoreFields& e)
{
    return Bytes().Text(e.key).Text(e.value).Text(e.data).Byte(e.flag1).Dword(e.kind).Text(e.name).Byte(e.admin);
}

// A map of ignore entries that owns what it points to.
class IgnoreMap {
public:
    // CMapWordToOb does not delete the objects it points to, so this does, also for a map that a
    // failed load left partly filled.
    ~IgnoreMap()
    {
        WORD key = 0;
        CObject* entry = nullptr;
        // GetNextAssoc moves pos on before the entry is deleted and makes it null after the last
        // one. An empty map starts with null, so the loop does not run.
        for (POSITION pos = map.GetStartPosition(); pos;) {
            map.GetNextAssoc(pos, key, entry);
            delete entry;
        }
    }
    // Takes a copy of the fields into a new entry that the map then owns. Use a key once: SetAt
    // replaces the pointer of a key already present and does not delete the old entry.
    void Add(WORD key, const IgnoreFields& fields)
    {
        CIgnoreEntry* entry = new CIgnoreEntry;
        entry->m = fields;
        map.SetAt(key, entry);
    }
    // Null when the key is missing. The entry still belongs to the map, so the pointer must not
    // outlive it. The cast is unchecked and relies on the map holding CIgnoreEntry objects.
    const CIgnoreEntry* At(WORD key) const
    {
        CObject* entry = nullptr;
        return map.Lookup(key, entry) ? static_cast<const CIgnoreEntry*>(entry) : nullptr;
    }

    // Open to the tests because Store and Load serialise the map itself, not this wrapper.
    CMapWordToOb map;
};

// Distinct fields for each key.
IgnoreFields FieldsFor(WORD key)
{
    IgnoreFields e;
    e.key.Format(L"HKEY_CURRENT_USER\\Software\\Veltrix%u", key);
    e.value.Format(L"value%u", key);
    // Even keys have data and odd keys an empty string, so both forms occur as soon as there are
    // two entries.
    e.data = key % 2 ? L"" : L"C:\\Temp\\x.tmp";
    e.flag1 = static_cast<BYTE>(key % 2);
    e.kind = key % 3;
    e.name = L"Invalid Paths";
    // 1 for keys 4, 9, 14 and so on. Key 9, for example, gets empty data, flag1 1, kind 0 and
    // admin 1, so the two flags and kind vary independently.
    e.admin = static_cast<BYTE>(key % 5 == 4);
    return e;
}

// Calls Serialize on the object directly instead of using the << operator, so the file starts with
// the map's count and has no class tag for the map.
void Store(LPCWSTR path, CObject& object)
{
    CFile file;
    // A failed assertion leaves this helper but not the calling test, which then goes on with
    // whatever file is there.
    ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeWrite));
    CArchive ar(&file, CArchive::store);
    object.Serialize(ar);
    // Closing the archive flushes its buffer into the file, so it must come before the file is
    // closed.
    ar.Close();
    file.Close();
}

// Lets the archive's exceptions through.
void Load(LPCWSTR path, CObject& object)
{
    CFile file(path, CFile::modeRead | CFile::shareDenyNone);
    CArchive ar(&file, CArchive::load);
    // If this throws, unwinding destroys the archive and then the file. That closes the handle,
    // and the damage tests can rewrite the same path on their next round.
    object.Serialize(ar);
    ar.Close();
}

// The null check is an assertion because the lines after it dereference got. The fields use
// EXPECT, so one run reports all that differ. Strings are compared as UTF-8 to make the messages
// readable.
void ExpectSameEntry(const IgnoreFields& expected, const CIgnoreEntry* got, WORD key)
{
    ASSERT_NE(nullptr, got) << "key " << key;
    EXPECT_EQ(ToUtf8(expected.key), ToUtf8(got->m.key)) << "key " << key;
    EXPECT_EQ(ToUtf8(expected.value), ToUtf8(got->m.value)) << "key " << key;
    EXPECT_EQ(ToUtf8(expected.data), ToUtf8(got->m.data)) << "key " << key;
    EXPECT_EQ(expected.flag1, got->m.flag1) << "key " << key;
    EXPECT_EQ(expected.kind, got->m.kind) << "key " << key;
    EXPECT_EQ(ToUtf8(expected.name), ToUtf8(got->m.name)) << "key " << key;
    EXPECT_EQ(expected.admin, got->m.admin) << "key " << key;
}

} // namespace

TEST(IgnoreFile, OneEntryIsExactlyTheseBytes)
{
    ScratchFolder folder;
    IgnoreMap entries;
    // value and admin stay unset, which puts an empty string and a zero byte into the expected
    // file.
    IgnoreFields e;
    e.key = L"K";
    // Two characters, so the length byte is 2 although the text takes four bytes: the length
    // counts UTF-16 units.
    e.data = L"D\x00e9";
    e.flag1 = 1;
    e.kind = 2;
    e.name = L"N";
    entries.Add(0, e);
    Store(folder / L"RC0.DB", entries.map);

    // Numbers are little-endian and nothing is padded: 4 bytes of count and key, 18 of class tag
    // and 30 of fields make 52.
    const std::vector<BYTE> expected = {
        0x01, 0x00,                                                        // count
        0x00, 0x00,                                                        // key 0
        0xFF, 0xFF, 0x01, 0x00, 0x0C, 0x00,                                // new class, schema 1, 12 chars
        'C', 'I', 'g', 'n', 'o', 'r', 'e', 'E', 'n', 't', 'r', 'y',
        0xFF, 0xFE, 0xFF, 0x01, 'K', 0x00,                                 // key
        0xFF, 0xFE, 0xFF, 0x00,                                            // value (empty)
        0xFF, 0xFE, 0xFF, 0x02, 'D', 0x00, 0xE9, 0x00,                     // data
        0x01,                                                              // flag1
        0x02, 0x00, 0x00, 0x00,                                            // kind
        0xFF, 0xFE, 0xFF, 0x01, 'N', 0x00,                                 // display name
        0x00,                                                              // administrator flag
    };
    EXPECT_EQ(Hex(expected), Hex(ReadFileBytes(folder / L"RC0.DB")));
}

// Keys 0..n-1 walk by bucket (key >> 4, 17 buckets), the newest key first in
// a bucket; the first entry carries the class, the others tag 0x8001.
TEST(IgnoreFile, EntriesAreWrittenInWalkOrderWithOneClassDescription)
{
    struct Case {
        WORD count;
        std::vector<WORD> fileOrder;
    };
    // Keys 0 to 15 shift down to bucket 0 and 16 to 19 to bucket 1. With 20 entries the file
    // therefore runs from 15 down to 0, then from 19 down to 16.
    const Case cases[] = {
        {0, {}},
        {1, {0}},
        {3, {2, 1, 0}},
        {20, {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 19, 18, 17, 16}},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        IgnoreMap entries;
        for (WORD key = 0; key < c.count; ++key)
            entries.Add(key, FieldsFor(key));
        // The same name serves all cases: modeCreate empties the file, so nothing of the previous
        // case remains.
        Store(folder / L"RC1.DB", entries.map);

        Bytes expected;
        expected.Word(c.count);
        for (size_t i = 0; i < c.fileOrder.size(); ++i) {
            // The key precedes the object's tag. Archive index 0 means a null pointer, the class
            // description takes 1 and the first object 2, so a later entry refers to its class as
            // 0x8000 | 1.
            expected.Word(c.fileOrder[i]);
            if (i == 0)
                expected.Append(NewEntryClass());
            else
                expected.Word(0x8001);
            expected.Append(EntryBytes(FieldsFor(c.fileOrder[i])));
        }
        EXPECT_EQ(Hex(expected.Data()), Hex(ReadFileBytes(folder / L"RC1.DB"))) << c.count << " entries";
    }
}

// With no entries there is no object to describe, so the count is the whole file and no class tag
// follows.
TEST(IgnoreFile, EmptyFileIsTwoZeroBytesAndLoadsEmpty)
{
    ScratchFolder folder;
    IgnoreMap stored, loaded;
    Store(folder / L"RC2.DB", stored.map);
    EXPECT_EQ("00 00 ", Hex(ReadFileBytes(folder / L"RC2.DB")));
    Load(folder / L"RC2.DB", loaded.map);
    EXPECT_TRUE(loaded.map.IsEmpty());
}

TEST(IgnoreFile, StoreThenLoadGivesTheSameEntries)
{
    ScratchFolder folder;
    IgnoreMap stored, loaded;
    // Keys 0 to 39 get ordinary fields and key 40 the long string, 41 entries spread over three
    // buckets.
    const WORD count = 40;
    for (WORD key = 0; key < count; ++key)
        stored.Add(key, FieldsFor(key));
    IgnoreFields longKey = FieldsFor(count);
    // 302 characters do not fit the one-byte length, which ends at 254. The length is then written
    // as FF and the word 0x012E.
    longKey.key = CString(L'k', 300) + L"\x4E2D\x00fc";   // long length form, beyond Latin-1
    stored.Add(count, longKey);
    Store(folder / L"RC3.DB", stored.map);
    Load(folder / L"RC3.DB", loaded.map);

    // count + 1 is computed as int, the 41 entries that include the long one.
    ASSERT_EQ(count + 1, loaded.map.GetCount());
    for (WORD key = 0; key <= count; ++key)
        ExpectSameEntry(stored.At(key)->m, loaded.At(key), key);
}

// Files written by the 8-bit build of the class library hold strings without
// the FF FE FF mark: a length (same forms) and ANSI characters.
TEST(IgnoreFile, ReadsAnsiStringsOfHandMadeFiles)
{
    ScratchFolder folder;
    // 32 bytes, so the length fits one byte and cannot be taken for the FF that announces a longer
    // form.
    const char* ansiKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Caf\xE9";
    const std::string ansiData(300, 'd');
    IgnoreFields expected = FieldsFor(0);
    // The expected text passes through CString's own 8-bit conversion, so the test need not say
    // which character E9 is in the machine's code page.
    expected.key = CString(ansiKey);
    expected.data = CString(ansiData.c_str());
    Bytes file;
    file.Word(1).Word(0).Append(NewEntryClass());
    file.Byte(static_cast<BYTE>(strlen(ansiKey))).Chars(ansiKey);      // ANSI, short length
    file.Text(expected.value);                                        // wide
    file.Byte(0xFF).Word(300).Chars(ansiData.c_str());                  // ANSI, long length
    // name is wide again: the mark is looked for string by string, so one entry may mix both
    // forms.
    file.Byte(expected.flag1).Dword(expected.kind).Text(expected.name).Byte(expected.admin);
    WriteFileBytes(folder / L"RC4.DB", file.Data());

    IgnoreMap loaded;
    Load(folder / L"RC4.DB", loaded.map);
    ASSERT_EQ(1, loaded.map.GetCount());
    ExpectSameEntry(expected, loaded.At(0), 0);
}

TEST(IgnoreFile, DamagedClassTagsThrowArchiveException)
{
    struct Case {
        const char* what;
        Bytes firstTag;
        WORD secondTag;
        int cause;
    };
    // The valid class tag gives index 1 to the class and 2 to the first object. Hence 0x8002 asks
    // for a class where an object stands, 0x0001 for an object where the class stands, and 5 and 7
    // lie beyond what was read. The misspelt name keeps its 12 characters, so the name itself is
    // what fails.
    const Case cases[] = {
        {"another class name", Bytes().Word(0xFFFF).Word(1).Word(12).Chars("CIgnoreEntrx"), 0x8001, CArchiveException::badClass},
        {"another schema", Bytes().Word(0xFFFF).Word(2).Word(12).Chars("CIgnoreEntry"), 0x8001, CArchiveException::badSchema},
        {"a class that is not serialisable", Bytes().Word(0xFFFF).Word(0xFFFF).Word(11).Chars("CPlainThing"), 0x8001,
         CArchiveException::badClass},
        {"an empty class name", Bytes().Word(0xFFFF).Word(1).Word(0), 0x8001, CArchiveException::badClass},
        {"a class index that is the first object", NewEntryClass(), 0x8002, CArchiveException::badIndex},
        {"a class index not read yet", NewEntryClass(), 0x8005, CArchiveException::badIndex},
        {"an object index not read yet", NewEntryClass(), 0x0007, CArchiveException::badIndex},
        {"an object index that is the class", NewEntryClass(), 0x0001, CArchiveException::badIndex},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        Bytes file;
        file.Word(2).Word(0).Append(c.firstTag).Append(EntryBytes(FieldsFor(0)));
        // The first four cases fail before this entry is reached. The other four have a good first
        // entry and fail at this tag.
        file.Word(1).Word(c.secondTag).Append(EntryBytes(FieldsFor(1)));
        WriteFileBytes(folder / L"RC5.DB", file.Data());

        // A new map each round, so entries read before a failure are freed and do not carry over.
        IgnoreMap loaded;
        EXPECT_EQ(c.cause, CauseOf<CArchiveException>([&] { Load(folder / L"RC5.DB", loaded.map); })) << c.what;
    }
}

// Wherever the file is cut, loading it ends with endOfFile.
TEST(IgnoreFile, TruncatedFilesThrowEndOfFile)
{
    ScratchFolder folder;
    IgnoreMap stored;
    // Two entries, so that cuts also fall inside the second one's back reference, not just in the
    // class description.
    for (WORD key = 0; key < 2; ++key)
        stored.Add(key, FieldsFor(key));
    Store(folder / L"RC6.DB", stored.map);
    const std::vector<BYTE> whole = ReadFileBytes(folder / L"RC6.DB");
    ASSERT_GT(whole.size(), 100u);

    // Starts with an empty file, where even the count is missing, and stops one byte short,
    // because the whole file would load.
    for (size_t size = 0; size < whole.size(); ++size) {
        WriteFileBytes(folder / L"RC6.DB", std::vector<BYTE>(whole.begin(), whole.begin() + size));
        IgnoreMap loaded;
        // Stays -1 when nothing is thrown, so a cut file that loads without complaint fails the
        // check below.
        int cause = -1;
        CString fileName;
        try {
            Load(folder / L"RC6.DB", loaded.map);
        } catch (CArchiveException* e) {
            // The exception arrives as a pointer and is gone after Delete, so its members are
            // copied first.
            cause = e->m_cause;
            fileName = e->m_strFileName;
            e->Delete();
        }
        // An assertion, so the first bad cut ends the test instead of repeating the message for
        // the cuts that follow.
        ASSERT_EQ(CArchiveException::endOfFile, cause) << "cut after " << size << " of " << whole.size() << " bytes";
        ASSERT_EQ(folder / L"RC6.DB", fileName) << "cut after " << size;
    }
}
