/*
 * Checks what the log writer leaves on disk: the cleaned file name, the layout of a line under the
 * different Open switches, the change to a new file when the old one grows too large, and the cut
 * of long messages. Each test that writes uses its own scratch folder and reads the files back as
 * raw bytes, so line ends count as CR LF.
 */
#include "CNetLogFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "NetTestSupport.h"

namespace
{
using nettest::ReadAll;
using nettest::ScratchFolder;

TEST(CNetLogFileTest, SlashAndColonAfterTheLastBackslashBecomeUnderscores)
{
    ScratchFolder folder("logname");
    CNetLogFile log;
    const std::string name = folder.str() + "\\Client_LINE/1:2_System1.log";
    log.Open(name.c_str(), 1, 0, 0, 0);
    EXPECT_EQ(folder.str() + "\\Client_LINE_1_2_System1.log", log.GetFileName());
    log.Open("C:\\logs\\a:b.log", 0, 0, 0, 0);
    EXPECT_STREQ("C:\\logs\\a_b.log", log.GetFileName()); // the drive's colon stays
}

TEST(CNetLogFileTest, LineFormats)
{
    ScratchFolder folder("logformat");
    const std::string name = folder.str() + "\\format.log";
    const std::filesystem::path file = folder.path / "format.log";
    CNetLogFile log;

    log.Open(name.c_str(), 1, 0, 0, 1);
    log.Write("first %d", 1);
    log.Write("second");
    EXPECT_EQ("0 : first 1\r\n1 : second\r\n", ReadAll(file));

    log.Open(name.c_str(), 1, 0, 0, 0); // deletes the old file
    log.Write("plain");
    EXPECT_EQ("plain\r\n", ReadAll(file));

    log.Open(name.c_str(), 1, 0, 1, 1);
    log.Write("dated");
    const std::string dated = ReadAll(file);
    // "0 MM/DD/YY hh:mm:ss : dated\r\n"
    ASSERT_EQ(29u, dated.size()) << dated;
    // The positions follow from the layout: "0 " takes two characters, so the first slash is at 4,
    // the first colon at 13, and the text after the seconds starts at 19.
    EXPECT_EQ('/', dated[4]);
    EXPECT_EQ(':', dated[13]);
    EXPECT_EQ(" : dated\r\n", dated.substr(19));

    // A disabled Open still removes the file left by the previous one, and Write creates none.
    log.Open(name.c_str(), 0, 0, 0, 0);
    log.Write("disabled");
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(CNetLogFileTest, RotatesAfterAMillionBytes)
{
    ScratchFolder folder("logrotate");
    const std::string name = folder.str() + "\\TestClient_Sys803151407.log";
    const std::filesystem::path first = folder.path / "TestClient_Sys803151407.log";
    CNetLogFile log;
    log.Open(name.c_str(), 1, 1, 0, 0);
    {
        std::ofstream fill(first, std::ios::binary);
        // The bytes are added from outside, so rotation must depend on the file's real size and
        // not on what the log wrote itself.
        fill << std::string(1000001, 'x');
    }
    log.Write("one more under the old name");
    // The 27 characters plus CR LF make 29. The oversized file still takes this line, and only the
    // following one goes to the new name.
    EXPECT_EQ(1000001u + 29u, std::filesystem::file_size(first));
    log.Write("next");
    EXPECT_EQ("next\r\n", ReadAll(folder.path / "TestClient_Sys803151407(0).log"));
    EXPECT_EQ(1, log.GetRotation());

    {
        std::ofstream fill(folder.path / "TestClient_Sys803151407(0).log", std::ios::binary | std::ios::app);
        fill << std::string(1000000, 'y');
    }
    log.Write("rotate again");
    log.Write("after");
    EXPECT_EQ("after\r\n", ReadAll(folder.path / "TestClient_Sys803151407(1).log"));
    EXPECT_EQ(2, log.GetRotation());
}

TEST(CNetLogFileTest, LongMessagesAreCut)
{
    ScratchFolder folder("loglong");
    const std::string name = folder.str() + "\\long.log";
    CNetLogFile log;
    log.Open(name.c_str(), 1, 0, 0, 0);
    log.Write("%s", std::string(5000, 'z').c_str());
    // The text is cut to 1023 characters, and the line end is still added after it.
    EXPECT_EQ(1023u + 2u, ReadAll(folder.path / "long.log").size());
}
} // namespace
