#include "CAppUnicodeStringTable.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppTextUtil.h"

namespace
{
// A file image from UTF-8 text: the mark, then every character as one UTF-16 unit (ASCII and a few escapes).
std::vector<uint8_t> Image(const std::u16string& kText, bool bMark = true)
{
    std::u16string kAll = bMark ? std::u16string(1, char16_t(0xFEFF)) + kText : kText;
    const uint8_t* pucBytes = reinterpret_cast<const uint8_t*>(kAll.data());
    return std::vector<uint8_t>(pucBytes, pucBytes + kAll.size() * 2);
}

const std::u16string s_kHeader = u"Code\tKr\tJp\tEn\tGer\tIt\tEsp\tPt\tFr\tTr\tCn\tTw\r\n";

std::u16string Line(const std::u16string& kCode, const std::u16string& kPrefix)
{
    std::u16string kLine = kCode;
    for (int i = 0; i < 11; i++)
        kLine += u"\t" + kPrefix + char16_t(u'0' + (i % 10)) + (i == 10 ? u"!" : u"");
    return kLine + u"\r\n";
}
} // namespace

TEST(CAppUnicodeStringTableTest, RegionColumnsNameColumnQuotesAndApostrophes)
{
    // Region 3 with a name column: the fifth cell after the code.
    const std::u16string kNamed = u"Code\tName\tKr\tJp\tEn\tGer\r\nah01\tHat\tk\tj\te\tg\t\t\t\t\t\t\t\r\n__END\r\n";
    CAppUnicodeStringTable kTable;
    ASSERT_TRUE(kTable.LoadFromMemory(Image(kNamed).data(), uint32_t(Image(kNamed).size()), 3));
    EXPECT_STREQ(kTable.GetText(0), "g");
    EXPECT_STREQ(kTable.FindText("ah01"), "g");

    // Quotes dropped, U+FEFE as an apostrophe, the last column ending at CR LF.
    const std::u16string kQuoted = s_kHeader + u"a\t\"x\"\t\t\t\t\t\t\t\t\t\ty\xFEFEs\"\r\n__END\r\n";
    CAppUnicodeStringTable kQuotes, kLast;
    ASSERT_TRUE(kQuotes.LoadFromMemory(Image(kQuoted).data(), uint32_t(Image(kQuoted).size()), 0));
    EXPECT_STREQ(kQuotes.GetText(0), "x");
    ASSERT_TRUE(kLast.LoadFromMemory(Image(kQuoted).data(), uint32_t(Image(kQuoted).size()), 10));
    EXPECT_STREQ(kLast.GetText(0), "y's");
}

TEST(CAppUnicodeStringTableTest, DuplicatesEndMarkerAndPositions)
{
    const std::u16string kText = s_kHeader + Line(u"c1", u"a") + Line(u"c2", u"b") + Line(u"c1", u"c") +
                                 Line(u"x__ENDx", u"d") + Line(u"c3", u"e");
    CAppUnicodeStringTable kTable;
    ASSERT_TRUE(kTable.LoadFromMemory(Image(kText).data(), uint32_t(Image(kText).size()), 2));
    ASSERT_EQ(kTable.GetCount(), 3u); // the code containing "__END" ends the table
    EXPECT_STREQ(kTable.GetText(0), "a2");
    EXPECT_STREQ(kTable.GetText(2), "c2");
    EXPECT_STREQ(kTable.FindText("c1"), "c2"); // the later line
    EXPECT_EQ(kTable.GetText(3), nullptr);
    EXPECT_EQ(kTable.FindText("c3"), nullptr);
    EXPECT_EQ(kTable.FindText(nullptr), nullptr);
}

TEST(CAppUnicodeStringTableTest, MalformedFilesStayInsideTheData)
{
    struct Case
    {
        std::u16string m_kText;
        bool m_bMark;
        bool m_bLoads;
        uint32_t m_uiCount;
        const char* m_pcFirst;
    };
    const Case akCases[] = {
        {s_kHeader + Line(u"a", u"x"), false, false, 0, nullptr}, // no mark
        {u"", true, true, 0, nullptr},                            // mark only
        {s_kHeader + Line(u"a", u"x"), true, true, 1, "x2"},      // no "__END"
        {s_kHeader + u"a\tonly\r\n__END\r\n", true, true, 1, ""}, // a short line keeps its place, empty
        {s_kHeader + u"a\tb\tc", true, true, 0, nullptr},         // an unterminated last line
        {u"no header line", true, true, 0, nullptr},
        {s_kHeader + u"\r\n\r\n", true, true, 2, ""}, // empty lines
    };
    for (const Case& kCase : akCases)
    {
        const std::vector<uint8_t> kImage = Image(kCase.m_kText, kCase.m_bMark);
        CAppUnicodeStringTable kTable;
        EXPECT_EQ(kTable.LoadFromMemory(kImage.data(), uint32_t(kImage.size()), 2), kCase.m_bLoads);
        EXPECT_EQ(kTable.GetCount(), kCase.m_uiCount);
        if (kCase.m_pcFirst)
        {
            EXPECT_STREQ(kTable.GetText(0), kCase.m_pcFirst);
        }
    }
    // An odd byte count and a region outside 0-10 are taken safely.
    std::vector<uint8_t> kOdd = Image(s_kHeader + Line(u"a", u"x") + u"__END\r\n");
    kOdd.push_back(0x41);
    CAppUnicodeStringTable kTable;
    ASSERT_TRUE(kTable.LoadFromMemory(kOdd.data(), uint32_t(kOdd.size()), 42));
    EXPECT_STREQ(kTable.GetText(0), "x0");
}

TEST(CAppUnicodeStringTableTest, CellsAreCutEndedAndConverted)
{
    struct Case
    {
        std::u16string m_kCode;
        std::u16string m_kCell;
        std::string m_kText; // UTF-8
    };
    const std::u16string kW(1022, u'w');
    const std::string kW8(1022, 'w');
    const Case akCases[] = {
        {u"a", std::u16string(3000, u'w'), std::string(CAppUnicodeStringTable::CELL_UNITS, 'w')},
        {u"a", kW + u"w\uAC00", kW8 + "w"},      // what lies past the cut is not read
        {u"a", kW + u"\"\"x\"y", kW8 + "x"},     // dropped quotes do not count
        {u"a", u"x\uAC00\"y\xFEFE", "x가y'"},    // through the code page
        {u"a", std::u16string(u"p\0q", 3), "p"}, // a NUL unit ends the text
        {u"q\"1", u"t", "t"},                    // codes keep their quotes
    };
    for (const Case& kCase : akCases)
    {
        const std::u16string kText =
            s_kHeader + kCase.m_kCode + u"\t" + kCase.m_kCell + u"\t\t\t\t\t\t\t\t\t\t\r\n__END\r\n";
        CAppUnicodeStringTable kTable;
        ASSERT_TRUE(kTable.LoadFromMemory(Image(kText).data(), uint32_t(Image(kText).size()), 0));
        ASSERT_NE(kTable.GetText(0), nullptr);
        EXPECT_EQ(std::string(kTable.GetText(0)), Utf8ToSystemText(kCase.m_kText.c_str()));
        EXPECT_EQ(std::u16string(kTable.GetCode(0), kTable.GetCode(0) + kCase.m_kCode.size()), kCase.m_kCode);
    }
}

TEST(CAppUnicodeStringTableTest, WrittenImagesReadBack)
{
    std::vector<CAppUnicodeStringTable::Line> kLines(2);
    kLines[0].m_kCode = "me0001";
    kLines[0].m_kName = "name";
    kLines[0].m_kTexts = {"상인", "x", "Merchant's"};
    kLines[1].m_kCode = "me0002";
    std::vector<uint8_t> kImage;
    CAppUnicodeStringTable::BuildFileImage(kLines, true, kImage);
    CAppUnicodeStringTable kKorean, kEnglish;
    ASSERT_TRUE(kKorean.LoadFromMemory(kImage.data(), uint32_t(kImage.size()), 0));
    ASSERT_TRUE(kEnglish.LoadFromMemory(kImage.data(), uint32_t(kImage.size()), 2));
    EXPECT_EQ(std::string(kKorean.GetText(0)), Utf8ToSystemText("상인"));
    EXPECT_STREQ(kEnglish.GetText(0), "Merchant's");
    EXPECT_STREQ(kEnglish.GetText(1), "");
    EXPECT_STREQ(kEnglish.GetCode(1), "me0002");
}

TEST(CAppUnicodeStringTableTest, LoadsAppendAndEarlierTextsStay)
{
    // Enough lines that the code index grows, a lone CR inside a cell and the name-column mark past the first
    // eight units; a second file's duplicate code takes over the look-up by code but not the earlier position.
    std::u16string kFirst = s_kHeader;
    for (int i = 0; i < 3000; i++)
    {
        const std::string kNumber = std::to_string(i);
        kFirst += Line(u"c" + std::u16string(kNumber.begin(), kNumber.end()), u"t");
    }
    kFirst += u"cr\tA\rB\tx\r\n__END\r\n";
    CAppUnicodeStringTable kTable;
    ASSERT_TRUE(kTable.LoadFromMemory(Image(kFirst).data(), uint32_t(Image(kFirst).size()), 0));
    ASSERT_EQ(kTable.GetCount(), 3001u);
    const char* pcFirst = kTable.GetText(0);
    EXPECT_STREQ(pcFirst, "t0");
    EXPECT_STREQ(kTable.FindText("c2999"), "t0");
    EXPECT_STREQ(kTable.FindText("cr"), "A\rB");

    const std::u16string kSecond = u"x\tCode\tName\tKr\r\nc7\tname\tlater\t\r\nnew\tn\tfresh\t\r\n__END\r\n";
    ASSERT_TRUE(kTable.LoadFromMemory(Image(kSecond).data(), uint32_t(Image(kSecond).size()), 0));
    EXPECT_EQ(kTable.GetCount(), 3003u);
    EXPECT_EQ(kTable.GetText(0), pcFirst);
    EXPECT_STREQ(kTable.GetText(7), "t0");
    EXPECT_STREQ(kTable.FindText("c7"), "later");
    EXPECT_STREQ(kTable.FindText("new"), "fresh");
    EXPECT_STREQ(kTable.GetCode(3002), "new");
    EXPECT_EQ(kTable.FindText("c3000"), nullptr);
}
