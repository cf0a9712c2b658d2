// Whole-file reads beside whole-file rewrites.
#include "testsupport/TestSupport.h"
#include "foundation/files/FileReplace.h"
#include <gtest/gtest.h>

using namespace testsupport;

TEST(FileReplace, ReadGivesBackExactlyWhatWasWritten)
{
    ScratchFolder folder;
    std::string bytes;
    for (int i = 0; i < 200000; ++i)
        bytes += static_cast<char>(i % 251);   // NULs included, more than one read's worth
    const CString path = folder / L"stored.db";
    ASSERT_TRUE(ReplaceFileContents(path, bytes.data(), bytes.size()));
    std::string read = "left over";
    EXPECT_TRUE(ReadFileContents(path, read));
    EXPECT_TRUE(read == bytes) << read.size() << " bytes read";

    ASSERT_TRUE(ReplaceFileContents(path, "", 0));
    EXPECT_TRUE(ReadFileContents(path, read));
    EXPECT_TRUE(read.empty());

    read = "left over";
    EXPECT_FALSE(ReadFileContents(folder / L"missing.db", read));
    EXPECT_TRUE(read.empty());
}
