// The quest texts file: a UTF-16 profile file parsed once into sections and keys; missing texts read ".", values
// are cut at 25,599 units, files without the byte-order mark or of odd length are refused.
#include <gtest/gtest.h>

#include <string>

#include "CAppQuestStringData.h"
#include "TestFolder.h"

namespace
{
// Builds the bytes of a UTF-16 file, low byte first whatever the machine's own order: 'A' becomes
// 41 00. Leaving out the mark gives a file the parser must refuse.
std::string Utf16File(const std::u16string& kText, bool bBom = true)
{
    std::string kBytes = bBom ? std::string("\xFF\xFE", 2) : std::string();
    for (char16_t c : kText)
    {
        kBytes.push_back(char(c & 0xFF));
        kBytes.push_back(char(c >> 8));
    }
    return kBytes;
}

// Passes the length along with the bytes, since UTF-16 text is full of zero bytes that would end a
// C string early.
bool Parse(CAppQuestStringData& kTable, const std::string& kBytes)
{
    return kTable.Parse(reinterpret_cast<const std::uint8_t*>(kBytes.data()), kBytes.size());
}
} // namespace

TEST(CAppQuestStringDataTest, SectionsAndKeysAreFoundAndMissingOnesReadAFullStop)
{
    CAppQuestStringData kTable;
    // One text holds the special cases: a comment, a repeated key, blanks around a key, an empty
    // value, an unclosed section line, and a last line with a bare LF before it and no line end
    // after it.
    ASSERT_TRUE(Parse(kTable, Utf16File(u"; quest texts\r\n[qt0001]\r\nTitle=첫 임무\r\n  desc = With = signs\r\n"
                                        u"Title=second title is ignored\r\n[QT0002]\r\nmission1=Hunt\r\nrunDlg=\r\n"
                                        u"[broken\r\nstray=dropped\r\n[qt0003]\nTitle=LF only")));
    // The first of two equal keys wins.
    EXPECT_EQ(kTable.Get("qt0001", "Title"), u"첫 임무");
    EXPECT_EQ(kTable.Get("qt0001", "desc"), u" With = signs") << "the value runs from after '=' to the line's end";
    EXPECT_EQ(kTable.Get("qt0002", "Mission1"), u"Hunt") << "sections and keys ignore ASCII case";
    EXPECT_EQ(kTable.Get("qt0002", "runDlg"), u"") << "an empty value is a value";
    EXPECT_EQ(kTable.Find("qt0002", "stray"), nullptr) << "keys after an unclosed section line belong to none";
    EXPECT_EQ(kTable.Get("qt0003", "Title"), u"LF only");
    // Get turns a missing key or section into "."; Find returns null, which tells a missing text
    // from a stored one.
    EXPECT_EQ(kTable.Get("qt0001", "preDlg"), u".");
    EXPECT_EQ(kTable.Get("qt0009", "Title"), u".");
    EXPECT_EQ(kTable.Find("qt0009", "Title"), nullptr);
    EXPECT_FALSE(kTable.HasSection(std::string(300, 'q').c_str()));
}

TEST(CAppQuestStringDataTest, HostileFilesAreRefusedOrBounded)
{
    CAppQuestStringData kTable;
    EXPECT_FALSE(Parse(kTable, Utf16File(u"[qt0001]\r\nTitle=x\r\n", false))) << "no byte-order mark";
    // One extra byte leaves half a UTF-16 unit at the end.
    EXPECT_FALSE(Parse(kTable, Utf16File(u"[qt0001]\r\nTitle=x\r\n") + "x")) << "odd length";
    EXPECT_FALSE(Parse(kTable, std::string("\xFE\xFF", 2))) << "big-endian mark";
    EXPECT_FALSE(Parse(kTable, ""));
    // The mark alone is a valid file with no sections, unlike the empty input above.
    EXPECT_TRUE(Parse(kTable, Utf16File(u"")));
    EXPECT_EQ(kTable.GetSectionCount(), 0u);

    // 30,000 units exceed the limit, so the value is cut to VALUE_UNITS and the parse still
    // succeeds.
    const std::u16string kLong(30000, u'a');
    ASSERT_TRUE(Parse(kTable, Utf16File(u"[qt0001]\r\nTitle=" + kLong + u"\r\n")));
    EXPECT_EQ(kTable.Get("qt0001", "Title").size(), size_t(CAppQuestStringData::VALUE_UNITS));
}

TEST(CAppQuestStringDataTest, SavedTablesReadBackAndAMissingFileIsAnEmptyTable)
{
    TestFolder kFolder;
    CAppQuestStringData kTable;
    kTable.Set("qt0002", "Title", u"Second");
    kTable.Set("qt0001", "Title", u"첫 임무");
    kTable.Set("qt0001", "desc", u"line");
    // Setting a key again replaces its value in place: Title stays ahead of desc in the saved
    // file.
    kTable.Set("qt0001", "Title", u"First");
    const std::string kPath = kFolder.ProgramPath("StringData_Kr.in_");
    ASSERT_TRUE(kTable.Save(kPath.c_str()));
    // Sections are written in the order they were first set, not sorted, so qt0002 comes first.
    EXPECT_EQ(kFolder.ReadFile("StringData_Kr.in_"),
              Utf16File(u"[qt0002]\r\nTitle=Second\r\n[qt0001]\r\nTitle=First\r\ndesc=line\r\n"));

    CAppQuestStringData kRead;
    ASSERT_TRUE(kRead.Load(kPath.c_str()));
    EXPECT_EQ(kRead.Get("qt0001", "Title"), u"First");
    EXPECT_TRUE(kRead.RemoveSection("qt0002"));
    EXPECT_FALSE(kRead.HasSection("qt0002"));
    EXPECT_EQ(kRead.Get("qt0001", "desc"), u"line");

    // A missing file counts as success and empties the table, which still held qt0001 until now.
    EXPECT_TRUE(kRead.Load(kFolder.ProgramPath("StringData_Jp.in_").c_str()));
    EXPECT_EQ(kRead.GetSectionCount(), 0u);
    kFolder.WriteFile("StringData_En.in_", "no mark");
    // A file that exists but lacks the mark is a failure, unlike a missing one.
    EXPECT_FALSE(kRead.Load(kFolder.ProgramPath("StringData_En.in_").c_str()));
}
