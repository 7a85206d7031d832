// The framework's atomic replacement of files, seen from inside: what the
// temporary file exposes while a save is under way.

#include "save/AtomicFile.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Orvo;
using namespace OrvoTest;

// The new content of a file that only its owner may read is never readable
// by others, not even under its temporary name (which a crash would leave).
TEST(AtomicFile, TemporaryFileIsNoMoreOpenThanItsTarget)
{
    TemporaryFolder folder;
    const std::string target = folder.file("private.jpg");
    writeBytes(target, {1, 2, 3});
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    AtomicFile file(target);
    ASSERT_TRUE(file.Create(nullptr));
    struct stat info;
    ASSERT_EQ(::stat(file.TemporaryPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u) << std::oct << (info.st_mode & 0777);
    ASSERT_TRUE(file.Commit(nullptr));
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A target whose name is as long as the file system allows is replaced like any other: the
// temporary file's name is not made from the target's.
TEST(AtomicFile, TargetsWithTheLongestNamesAreReplaced)
{
    TemporaryFolder folder;
    const std::string target = folder.file(std::string(251, 'n') + ".jpg");
    writeBytes(target, {1, 2, 3});
    AtomicFile file(target);
    StatusTemplate status;
    ASSERT_TRUE(file.Create(&status)) << status.GetMessage();
    ASSERT_EQ(::write(file.Descriptor(), "new", 3), 3);
    ASSERT_TRUE(file.Commit(&status)) << status.GetMessage();
    EXPECT_EQ(readBytes(target), std::vector<unsigned char>({'n', 'e', 'w'}));
}
