// CArchive and CRuntimeClass through real files: number widths, counts,
// string length forms, object tags and indices, the buffer.
#include "classlib/Afx.h"
#include "classlib/tests/ArchiveBytes.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <memory>

using namespace archivetest;

// Two serialisable classes, and one that is not.
class CSmallThing : public CObject {
    DECLARE_SERIAL(CSmallThing)
public:
    // Stores a single byte with no base call, so an object in the file is its tag plus one byte.
    // The expected bytes in the object tests count on that size.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_value;
        else
            ar >> m_value;
    }
    BYTE m_value = 0;
};
// The schema number 2 goes into the file ahead of the class name when the class is first stored,
// and is also what m_wSchema returns.
IMPLEMENT_SERIAL(CSmallThing, CObject, 2)

class COtherThing : public CObject {
    DECLARE_SERIAL(COtherThing)
};
// There is no Serialize override here, so an object of this class adds nothing to the file after
// its tag.
IMPLEMENT_SERIAL(COtherThing, CObject, 3)

class CPlainThing : public CObject {
    // Dynamic creation without serialisation: the runtime class can create an object, but
    // IsSerializable is false and storing one in an archive throws.
    DECLARE_DYNCREATE(CPlainThing)
};
IMPLEMENT_DYNCREATE(CPlainThing, CObject)

TEST(CArchiveString, LengthFormsByLength)
{
    struct Case {
        int length;
        std::string header;
    };
    // The lengths sit on both sides of each change of form. FF FE FF marks wide text; then 254
    // still fits one byte, 255 needs FF and a word, and 0xFFFD is the last length in a word.
    // 0xFFFE is the mark itself in the word's place, so it moves on to FF FF and 32 bits.
    const Case cases[] = {
        {0, "FF FE FF 00 "},
        {254, "FF FE FF FE "},
        {255, "FF FE FF FF FF 00 "},
        {0xFFFD, "FF FE FF FF FD FF "},
        {0xFFFE, "FF FE FF FF FF FF FE FF 00 00 "},
        {0x10000, "FF FE FF FF FF FF 00 00 01 00 "},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        CString text;
        // Even positions get characters from 0x0400 up and odd ones small Latin letters, so a
        // store that kept one byte per character would lose text.
        for (int i = 0; i < c.length; ++i)
            text += static_cast<wchar_t>(i % 2 ? L'a' + i % 26 : 0x0400 + i % 256);
        {
            // The inner scope ends the archive before the file it points to, and closes the file
            // before its bytes are read back.
            CFile file(folder / L"s.bin", CFile::modeCreate | CFile::modeWrite);
            CArchive ar(&file, CArchive::store);
            // The extra byte after the text shows on reading that the string took exactly its own
            // bytes: one too many or too few and 0x5A would not come next.
            ar << text << static_cast<BYTE>(0x5A);
            ar.Close();
        }
        std::vector<BYTE> bytes = ReadFileBytes(folder / L"s.bin");
        // Each expected byte is written as two digits and a space, so "FF FE FF 00 " is 12
        // characters and 4 bytes.
        size_t headerSize = c.header.size() / 3;
        // Two bytes per character plus the closing 0x5A: length 254 gives 4 + 508 + 1 = 513. It is
        // an ASSERT because the next check slices headerSize bytes out of the vector.
        ASSERT_EQ(headerSize + 2 * c.length + 1, bytes.size()) << "length " << c.length;
        EXPECT_EQ(c.header, Hex(std::vector<BYTE>(bytes.begin(), bytes.begin() + headerSize))) << "length " << c.length;
        EXPECT_EQ(0x5A, bytes.back()) << "length " << c.length;

        CString back;
        BYTE after = 0;
        CFile file(folder / L"s.bin", CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        ar >> back >> after;
        // Compared through a bool so that a failure prints the two lengths and not up to 65536
        // characters.
        EXPECT_TRUE(back == text) << "length " << c.length << " read back as " << back.GetLength();
        EXPECT_EQ(0x5A, after) << "length " << c.length;
    }
}

TEST(CArchiveString, ReadsAnsiLengthForms)
{
    struct Case {
        Bytes bytes;
        CString expected;
    };
    // Without the wide mark the count is one of bytes: one byte, or FF and a word, or FF FF FF and
    // 32 bits. The last case uses the longest form for a length of 2, so the reader has to go by
    // the form and not by the size. The literal is split after \xE9 because the c would otherwise
    // be read as another hex digit.
    const Case cases[] = {
        {Bytes().Byte(0), L""},
        {Bytes().Byte(3).Chars("abc"), L"abc"},
        {Bytes().Byte(4).Chars("ab\xE9" "c"), CString("ab\xE9" "c")},
        {Bytes().Byte(0xFF).Word(255).Chars(std::string(255, 'x').c_str()), CString(L'x', 255)},
        {Bytes().Byte(0xFF).Word(0xFFFF).Dword(2).Chars("yz"), L"yz"},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        // A copy takes the closing byte, so the table entry stays as it is for the failure
        // messages.
        Bytes file = c.bytes;
        file.Byte(0x5A);
        WriteFileBytes(folder / L"a.bin", file.Data());
        CString text;
        BYTE after = 0;
        CFile f(folder / L"a.bin", CFile::modeRead);
        CArchive ar(&f, CArchive::load);
        ar >> text >> after;
        EXPECT_EQ(c.expected, text) << Hex(c.bytes.Data());
        EXPECT_EQ(0x5A, after) << Hex(c.bytes.Data());
    }
}

TEST(CArchiveNumbers, WidthsAndCounts)
{
    ScratchFolder folder;
    {
        CFile file(folder / L"n.bin", CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        // The C++ type of each operand sets its width: the plain -2 is an int and takes four
        // bytes, a bool takes one. The values together make 1+2+4+4+4+8+8+1+1 = 33 bytes, low byte
        // first.
        ar << static_cast<BYTE>(0x12) << static_cast<WORD>(0x3456) << -2 << static_cast<LONG>(0x789ABCDE)
           << static_cast<DWORD>(0xF0E0D0C0) << static_cast<LONGLONG>(-3) << static_cast<ULONGLONG>(0x0102030405060708)
           << true << false;
        // A count takes the narrowest form whose all-ones value is not needed as the escape.
        // 0xFFFE is a plain word; 0xFFFF becomes FF FF and 32 bits; 0xFFFFFFFF fills both escapes
        // and is followed by 64 bits.
        ar.WriteCount(0xFFFE);
        ar.WriteCount(0xFFFF);
        ar.WriteCount(0xFFFFFFFE);
        ar.WriteCount(0xFFFFFFFF);
        ar.Close();
    }
    EXPECT_EQ("12 56 34 FE FF FF FF DE BC 9A 78 C0 D0 E0 F0 FD FF FF FF FF FF FF FF 08 07 06 05 04 03 02 01 01 00 "
              "FE FF "
              "FF FF FF FF 00 00 "
              "FF FF FE FF FF FF "
              "FF FF FF FF FF FF FF FF FF FF 00 00 00 00 ",
              Hex(ReadFileBytes(folder / L"n.bin")));

    CFile file(folder / L"n.bin", CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    BYTE by = 0;
    WORD w = 0;
    int i = 0;
    LONG l = 0;
    DWORD dw = 0;
    LONGLONG ll = 0;
    ULONGLONG ull = 0;
    // Both start as the opposite of what is stored, so a read that changes nothing fails the test.
    bool yes = false, no = true;
    // The file holds no type marks, so the values must be read with the same types and in the same
    // order as they were written.
    ar >> by >> w >> i >> l >> dw >> ll >> ull >> yes >> no;
    EXPECT_EQ(0x12, by);
    EXPECT_EQ(0x3456, w);
    EXPECT_EQ(-2, i);
    EXPECT_EQ(0x789ABCDE, l);
    EXPECT_EQ(0xF0E0D0C0, dw);
    EXPECT_EQ(-3, ll);
    EXPECT_EQ(0x0102030405060708ull, ull);
    EXPECT_TRUE(yes);
    EXPECT_FALSE(no);
    for (DWORD_PTR count : {DWORD_PTR(0xFFFE), DWORD_PTR(0xFFFF), DWORD_PTR(0xFFFFFFFE), DWORD_PTR(0xFFFFFFFF)})
        EXPECT_EQ(count, ar.ReadCount());
}

// Classes and objects share one index counter; from 0x7FFF on, an index is
// 7FFF followed by 32 bits (0x80000000 marking a class).
TEST(CArchiveObjects, TagsBackReferencesAndBigIndices)
{
    ScratchFolder folder;
    // With this many objects the last one gets 0x7FFE, the highest index that fits the short form,
    // and the next class stored is the first to need the long one.
    const DWORD smallCount = 0x7FFD;                      // indices 2..0x7FFE; class CSmallThing is 1
    // The archive tells objects apart by address, so they must stay alive and in place until
    // storing is done. Growth of the vector moves the pointers, not the objects.
    std::vector<std::unique_ptr<CSmallThing>> things;
    for (DWORD i = 0; i < smallCount; ++i) {
        things.push_back(std::make_unique<CSmallThing>());
        // The value wraps at 256, so object 256 holds 0 again and the last one, 0x7FFC, holds
        // 0xFC.
        things.back()->m_value = static_cast<BYTE>(i);
    }
    COtherThing other, other2;
    {
        CFile file(folder / L"o.bin", CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        for (const auto& thing : things)
            ar << thing.get();
        ar << &other;                                // class 0x7FFF, object 0x8000
        ar << &other2;                               // object 0x8001
        // These were all stored before, so they go out as bare indices with no content, and the
        // null pointer as index 0.
        ar << things[0].get() << things.back().get() << &other2 << static_cast<CObject*>(nullptr);
        ar.Close();
    }
    std::vector<BYTE> bytes = ReadFileBytes(folder / L"o.bin");
    Bytes head;
    // A new class is FFFF, its schema, the length of its name and the name without a terminator.
    // The first object's byte 0 follows at once. The second object names its class by index:
    // 0x8000 with class 1 added is 0x8001, then its byte 1.
    head.Word(0xFFFF).Word(2).Word(11).Chars("CSmallThing").Byte(0).Word(0x8001).Byte(1);
    ASSERT_GT(bytes.size(), head.Size());
    EXPECT_EQ(Hex(head.Data()), Hex(std::vector<BYTE>(bytes.begin(), bytes.begin() + head.Size())));
    Bytes tail;
    // The last object still uses the short class tag 0x8001; its byte is 0x7FFC cut to 0xFC.
    tail.Word(0x8001).Byte(static_cast<BYTE>(smallCount - 1));                        // the last CSmallThing
    tail.Word(0xFFFF).Word(3).Word(11).Chars("COtherThing");                     // new class
    // Class index 0x7FFF does not fit beside the class bit in a word, so the word 7FFF leads in
    // 0x80000000 | 0x7FFF. Nothing lies between this and the name before it, since COtherThing
    // stores no data.
    tail.Word(0x7FFF).Dword(0x80007FFF);                                         // big class index
    tail.Word(0x0002).Word(0x7FFE).Word(0x7FFF).Dword(0x8001).Word(0x0000);      // back-references, null
    ASSERT_GT(bytes.size(), tail.Size());
    EXPECT_EQ(Hex(tail.Data()), Hex(std::vector<BYTE>(bytes.end() - tail.Size(), bytes.end())));

    CFile file(folder / L"o.bin", CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    std::vector<std::unique_ptr<CSmallThing>> read;
    // Indices are not in the file for new objects but are counted again while loading, so the
    // objects have to be read in the order they were stored.
    for (DWORD i = 0; i < smallCount; ++i) {
        CSmallThing* thing = nullptr;
        ar >> thing;
        // The vector owns the object before the asserts run, as a failing assert leaves the test
        // at once.
        read.emplace_back(thing);
        ASSERT_NE(nullptr, thing) << "object " << i;
        ASSERT_EQ(static_cast<BYTE>(i), thing->m_value) << "object " << i;
    }
    // A newly read object belongs to the caller, so it goes into a unique_ptr.
    std::unique_ptr<CObject> readOther(ar.ReadObject(RUNTIME_CLASS(COtherThing)));
    std::unique_ptr<CObject> readOther2(ar.ReadObject(RUNTIME_CLASS(COtherThing)));
    EXPECT_TRUE(readOther && readOther->IsKindOf(RUNTIME_CLASS(COtherThing)));
    EXPECT_TRUE(readOther2 && readOther2.get() != readOther.get());
    // Back-references return the pointers handed out before. They are only compared here: owning
    // them again would delete the objects twice.
    EXPECT_EQ(read.front().get(), ar.ReadObject(RUNTIME_CLASS(CSmallThing)));
    // A null class accepts an object of any class; the next line shows that a base class of the
    // stored one will do as well.
    EXPECT_EQ(read.back().get(), ar.ReadObject(nullptr));
    EXPECT_EQ(readOther2.get(), ar.ReadObject(RUNTIME_CLASS(CObject)));
    EXPECT_EQ(nullptr, ar.ReadObject(RUNTIME_CLASS(CSmallThing)));
}

TEST(CArchiveObjects, WrongClassRequestedOrWrongDirectionThrows)
{
    ScratchFolder folder;
    CSmallThing thing;
    CPlainThing plain;
    {
        // The file is open for reading too, so the refusal below comes from the archive's
        // direction and not from the file.
        CFile file(folder / L"w.bin", CFile::modeCreate | CFile::modeReadWrite);
        CArchive ar(&file, CArchive::store);
        ar << &thing;
        // The cause names what the archive is, not what was tried: reading from a storing archive
        // gives writeOnly, and writing to a loading one gives readOnly.
        EXPECT_EQ(CArchiveException::writeOnly, CauseOf<CArchiveException>([&] { ar.ReadCount(); }));
        bool refused = false;
        try {
            ar << &plain;
        } catch (CNotSupportedException* e) {
            refused = true;
            // Exceptions of this library are thrown as pointers, so the handler has to free them
            // with Delete.
            e->Delete();
        }
        EXPECT_TRUE(refused) << "a class that is not serialisable is not stored";
        ar.Close();
    }
    CFile file(folder / L"w.bin", CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    EXPECT_EQ(CArchiveException::readOnly, CauseOf<CArchiveException>([&] { ar << static_cast<BYTE>(1); }));
    // The file begins with a CSmallThing, which is not derived from the requested COtherThing.
    EXPECT_EQ(CArchiveException::badClass, CauseOf<CArchiveException>([&] { ar.ReadObject(RUNTIME_CLASS(COtherThing)); }));
}

// Bytes reach the file when the buffer is full and at Close; a loading
// archive's Flush puts the file back where the archive is.
TEST(CArchiveBuffer, WritesThroughTheBuffer)
{
    ScratchFolder folder;
    // Declared outside the inner scope because both archives use it in turn, and it has to outlive
    // them.
    CFile file(folder / L"b.bin", CFile::modeCreate | CFile::modeReadWrite);
    {
        CArchive ar(&file, CArchive::store);
        std::vector<BYTE> block(4096, 0x42);
        // One byte short of the 4096-byte buffer. The next byte fills it without a write; the one
        // after that sends 4096 bytes to the file and waits in the buffer itself until Close makes
        // it 4097.
        ar.Write(block.data(), 4095);
        EXPECT_EQ(0u, file.GetLength());
        ar << static_cast<BYTE>(0x43);
        EXPECT_EQ(0u, file.GetLength()) << "a full buffer is written with the next byte";
        ar << static_cast<BYTE>(0x44);
        EXPECT_EQ(4096u, file.GetLength());
        ar.Close();
        EXPECT_EQ(4097u, file.GetLength());
    }
    // Storing left the file at its end, and the loading archive reads from wherever the file
    // stands.
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    BYTE by = 0;
    ar >> by;
    EXPECT_EQ(0x42, by);
    EXPECT_EQ(4096u, file.GetPosition()) << "the archive reads a buffer at a time";
    // One byte of 4096 has been used, so Flush moves the file back over the 4095 unread ones, to
    // position 1.
    ar.Flush();
    EXPECT_EQ(1u, file.GetPosition());
}

TEST(CRuntimeClass, KindsNamesAndCreation)
{
    CSmallThing thing;
    CMapWordToOb map;
    EXPECT_STREQ("CSmallThing", thing.GetRuntimeClass()->m_lpszClassName);
    EXPECT_EQ(2u, thing.GetRuntimeClass()->m_wSchema);
    EXPECT_EQ(static_cast<int>(sizeof(CSmallThing)), thing.GetRuntimeClass()->m_nObjectSize);
    EXPECT_TRUE(thing.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_TRUE(thing.IsKindOf(RUNTIME_CLASS(CSmallThing)));
    EXPECT_FALSE(thing.IsKindOf(RUNTIME_CLASS(CMapWordToOb)));
    EXPECT_TRUE(thing.IsSerializable());
    EXPECT_TRUE(map.IsSerializable());
    EXPECT_FALSE(CPlainThing().IsSerializable());
    // The relation runs from derived to base; the swapped pair two lines down is false.
    EXPECT_TRUE(RUNTIME_CLASS(CArchiveException)->IsDerivedFrom(RUNTIME_CLASS(CException)));
    EXPECT_TRUE(RUNTIME_CLASS(CStdioFile)->IsDerivedFrom(RUNTIME_CLASS(CFile)));
    EXPECT_FALSE(RUNTIME_CLASS(CFile)->IsDerivedFrom(RUNTIME_CLASS(CStdioFile)));

    // Narrow and wide names are both accepted, and letter case counts.
    EXPECT_EQ(RUNTIME_CLASS(CSmallThing), CRuntimeClass::FromName("CSmallThing"));
    EXPECT_EQ(RUNTIME_CLASS(CMapWordToOb), CRuntimeClass::FromName(L"CMapWordToOb"));
    EXPECT_EQ(nullptr, CRuntimeClass::FromName("CPlainThing")) << "only serialisable classes are found by name";
    EXPECT_EQ(nullptr, CRuntimeClass::FromName("csmallthing"));

    // Both creation calls return a new object that the caller must delete. The first goes by name,
    // which needs a serialisable class; the second starts from the runtime class itself and so
    // also works for CPlainThing.
    std::unique_ptr<CObject> created(CRuntimeClass::CreateObject(L"CSmallThing"));
    EXPECT_TRUE(created && created->IsKindOf(RUNTIME_CLASS(CSmallThing)));
    std::unique_ptr<CObject> plain(RUNTIME_CLASS(CPlainThing)->CreateObject());
    EXPECT_TRUE(plain && plain->GetRuntimeClass() == RUNTIME_CLASS(CPlainThing));
    EXPECT_EQ(nullptr, RUNTIME_CLASS(CFile)->CreateObject()) << "a dynamic class is not creatable";
}
