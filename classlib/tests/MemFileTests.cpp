// CMemFile: an archive over memory holds what it would write to a file, and
// reads back from it; positions past the end and before the start.
#include "classlib/tests/ArchiveBytes.h"

using namespace archivetest;

// Makes the same archive calls on memory and on a disk file and compares the bytes, then loads
// from the memory. The 128-byte buffer is smaller than the 300-byte block.
TEST(CMemFile, AnArchiveStoresAndLoadsThroughIt)
{
    const CString text(L"entry \x00e9");
    CMemFile memory;
    {
        CArchive ar(&memory, CArchive::store, 128);
        ar << text << static_cast<DWORD>(0x01020304);
        std::vector<BYTE> block(300, 0x55);   // more than the buffer holds
        ar.Write(block.data(), 300);
        // Flushes what is still buffered; before this the memory may lack the last bytes.
        ar.Close();
    }
    ScratchFolder folder;
    {
        CFile file(folder / L"same.bin", CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store, 128);
        ar << text << static_cast<DWORD>(0x01020304);
        std::vector<BYTE> block(300, 0x55);
        ar.Write(block.data(), 300);
        ar.Close();
    }
    EXPECT_EQ(Hex(ReadFileBytes(folder / L"same.bin")), Hex(memory.GetBytes()));

    // Storing left the position at the end, where a load would find nothing.
    memory.SeekToBegin();
    CArchive ar(&memory, CArchive::load, 128);
    CString read;
    DWORD number = 0;
    ar >> read >> number;
    EXPECT_EQ(ToUtf8(text), ToUtf8(read));
    EXPECT_EQ(0x01020304u, number);
    // Asks for 100 bytes more than remain. Read reports the shortfall in its result and does not
    // throw.
    std::vector<BYTE> rest(400, 0);
    EXPECT_EQ(300u, ar.Read(rest.data(), 400)) << "the end gives fewer bytes";
}

TEST(CMemFile, PositionsPastTheEndAndBeforeTheStart)
{
    CMemFile memory;
    memory.Write("ab", 2);
    // 2 + 3 = 5: the seek itself is allowed past the end, and the write after it fills bytes 2 to
    // 4.
    EXPECT_EQ(5u, memory.Seek(3, CFile::current));
    memory.Write("c", 1);
    EXPECT_EQ("61 62 00 00 00 63 ", Hex(memory.GetBytes())) << "the gap is zero bytes";
    char buffer[4] = {};
    // Position 4 of 6, so two bytes are left for the first read and none for the second.
    memory.Seek(-2, CFile::end);
    EXPECT_EQ(2u, memory.Read(buffer, 4));
    EXPECT_EQ(0u, memory.Read(buffer, 4));
    // 6 - 7 is before the start.
    EXPECT_EQ(CFileException::badSeek, CauseOf<CFileException>([&] { memory.Seek(-7, CFile::end); }));
    EXPECT_EQ(6u, memory.GetPosition()) << "a refused seek leaves the position";
    memory.SetLength(1);
    EXPECT_EQ("61 ", Hex(memory.GetBytes()));
}
