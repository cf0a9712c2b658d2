// The MD5 digest of files: the RFC 1321 test suite, the read buffer's edges,
// and files that cannot be read.
#include "testsupport/TestSupport.h"
#include "tools/duplicates/FileMD5.h"
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

std::vector<BYTE> Pattern(size_t size)
{
    std::vector<BYTE> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<BYTE>((i * 7 + 3) % 251);
    return bytes;
}

std::vector<BYTE> Text(const char* text) { return std::vector<BYTE>(text, text + strlen(text)); }

} // namespace

TEST(FileMD5, DigestsOfKnownContents)
{
    const struct {
        std::vector<BYTE> content;
        const char* digest;
    } cases[] = {
        {{}, "D41D8CD98F00B204E9800998ECF8427E"},
        {Text("a"), "0CC175B9C0F1B6A831C399E269772661"},
        {Text("abc"), "900150983CD24FB0D6963F7D28E17F72"},
        {Text("message digest"), "F96B697D7CB7938D525A2F31AAF161D0"},
        {Text("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
        {Pattern(55), "030157BE00035D098644CFC70E5DEAEA"},   // padding fits the block
        {Pattern(56), "8E758DF1EC8681FC06DAA64253668F13"},   // padding needs a second block
        {Pattern(64), "7A0CBE2EAB91195C56EAE7F83588D243"},
        {Pattern(1000000), "FE30DD0000A3009ED26235DC9C910B99"}, // one read
        {Pattern(1000001), "C0B07D3D5E184171FFB71C6B5B4A5939"}, // two reads
    };
    ScratchFolder folder;
    CFileMD5 md5;
    for (const auto& each : cases) {
        const CString path = folder / L"content.dat";
        WriteFileBytes(path, each.content);
        EXPECT_STREQ(md5.GetFileMD5(path), each.digest) << "size " << each.content.size();
    }
}

TEST(FileMD5, UnreadableFilesHaveNoDigest)
{
    ScratchFolder folder;
    CFileMD5 md5;
    EXPECT_STREQ(md5.GetFileMD5(folder / L"missing.txt"), "");

    const CString held = folder / L"held.txt";
    WriteFileBytes(held, Text("abc"));
    {
        // Held open for writing without sharing reads.
        HANDLE writer = CreateFileW(held, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(writer, INVALID_HANDLE_VALUE);
        EXPECT_STREQ(md5.GetFileMD5(held), "");
        CloseHandle(writer);
    }
    // The text of one call is replaced by the next, at the same place.
    const char* first = md5.GetFileMD5(held);
    EXPECT_STREQ(first, "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(md5.GetFileMD5(folder / L"missing.txt"), first);
    EXPECT_STREQ(first, "");
}
