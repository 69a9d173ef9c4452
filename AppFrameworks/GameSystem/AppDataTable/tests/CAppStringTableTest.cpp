/*
 * Checks a table that maps string keys to typed, formattable texts. Most tests write the lines as
 * UTF-8 literals, turn them into a file image and load that from memory; one goes through a real
 * file. The fixture replaces the message box with a recorder, because a bad line reports itself in
 * a box. The table is a singleton that is destroyed after each test, so entries and pointers do
 * not carry over.
 */
#include "CAppStringTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include <Win32Detail.h>
#include <windows.h>

#include "AppTextUtil.h"
#include "CAppStringParamList.h"
#include "CAppStringTableMissingKeys.h"
#include "TestFolder.h"

namespace
{
// The hook is a plain function pointer without a context argument, so the recorded texts have to
// live outside the fixture.
std::string s_kBoxText;
std::string s_kBoxCaption;
// Returns IDOK at once, so no test waits for a user. A null text is recorded as empty, since a
// std::string cannot be assigned from null.
int CaptureBox(HWND, const char* pcText, const char* pcCaption, UINT)
{
    s_kBoxText = pcText ? pcText : "";
    s_kBoxCaption = pcCaption ? pcCaption : "";
    return IDOK;
}

class CAppStringTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The hook is in place before the table is created, so no box can open during a test. The
        // previous hook is kept for TearDown.
        m_pfnOldBox = detail::SetMessageBoxHook(CaptureBox);
        s_kBoxText.clear();
        s_kBoxCaption.clear();
        m_pkTable = CAppStringTable::GetInstance();
    }
    void TearDown() override
    {
        // The table goes first, while boxes are still caught; only then does the old hook return.
        CAppStringTable::DestroyInstance();
        detail::SetMessageBoxHook(m_pfnOldBox);
    }

    // Loads a table written in UTF-8 here, stored as the game stores it.
    bool LoadText(const char* pcUtf8)
    {
        std::vector<uint8_t> kImage;
        // A failed conversion is reported here, while the return value speaks only for the load,
        // so tests can expect false from it.
        EXPECT_TRUE(CAppStringTable::BuildFileImage(Utf8ToSystemText(pcUtf8).c_str(), kImage));
        return m_pkTable->LoadFromMemory(kImage.data(), uint32_t(kImage.size()));
    }

    CAppStringTable* m_pkTable = nullptr;
    detail::MessageBoxHook m_pfnOldBox = nullptr;
};

TEST_F(CAppStringTableTest, LoadsEntriesWithTypesAndStopsAtEnd)
{
    // The blank line is skipped without counting. "__END" in the first column stops the reading,
    // so neither its own line nor the one after it is stored.
    ASSERT_TRUE(LoadText("1\tSYSTEM\tQUITGAME\t게임을 종료합니다\r\n"
                         "\r\n"
                         "2\tMSBOX\tERR_CLOSEFROMSERVER\tClosed by server\r\n"
                         "3\tSYSMULTI\tMULTI\tmany\r\n"
                         "__END\tCHAT\tAFTER\tnot loaded\r\n"
                         "4\tCHAT\tLATER\tnot loaded either\r\n"));
    EXPECT_EQ(m_pkTable->GetCount(), 3u);
    // The literal is converted before comparing because the table holds text in the system code
    // page, not UTF-8.
    EXPECT_EQ(std::string(m_pkTable->GetString("QUITGAME")), Utf8ToSystemText("게임을 종료합니다"));
    EXPECT_EQ(m_pkTable->GetEntry("ERR_CLOSEFROMSERVER")->GetOutputType(), CAppStringEntry::eMsgBox);
    EXPECT_EQ(m_pkTable->GetEntry("MULTI")->GetOutputType(), CAppStringEntry::eSysMulti);
    // A key that was not loaded comes back as its own text, which is how the tests detect absence.
    EXPECT_STREQ(m_pkTable->GetString("AFTER"), "AFTER");
}

TEST_F(CAppStringTableTest, EveryTypeNameMapsToItsValue)
{
    // The number in each key is the expected enum value, from NORMAL as 0 to SYSMULTI as 6, so the
    // loop can derive key and value from one index.
    ASSERT_TRUE(LoadText("x\tNORMAL\tK0\tt\r\nx\tSYSTEM\tK1\tt\r\nx\tCHAT\tK2\tt\r\nx\tSYS_CHAT\tK3\tt\r\n"
                         "x\tPORTRAIT\tK4\tt\r\nx\tMSBOX\tK5\tt\r\nx\tSYSMULTI\tK6\tt\r\n"));
    for (int i = 0; i < 7; i++)
    {
        const std::string kKey = "K" + std::to_string(i);
        EXPECT_EQ(m_pkTable->GetEntry(kKey.c_str())->GetOutputType(), i);
    }
}

TEST_F(CAppStringTableTest, RejectedFiles)
{
    // No byte-order mark.
    const std::u16string kNoMark = u"1\tCHAT\tK\tt\r\n";
    EXPECT_FALSE(m_pkTable->LoadFromMemory(kNoMark.data(), uint32_t(kNoMark.size() * 2)));
    EXPECT_FALSE(m_pkTable->LoadFromMemory(nullptr, 0));
    EXPECT_FALSE(m_pkTable->Load("/nonexistent/Keyword_En.dat"));
    // A missing mark, empty input or an absent file fails silently; the box is used only for a bad
    // line.
    EXPECT_TRUE(s_kBoxText.empty());

    // An unknown type name (also what a line starting with a tab turns into) shows the line and fails; the
    // lines before it stay.
    EXPECT_FALSE(LoadText("1\tCHAT\tFIRST\tok\r\n2\tchat\tBAD\tlower case\r\n3\tCHAT\tNEVER\tx\r\n"));
    EXPECT_EQ(s_kBoxCaption, "ERROR");
    EXPECT_EQ(s_kBoxText, "2\tchat\tBAD\tlower case");
    EXPECT_STREQ(m_pkTable->GetString("FIRST"), "ok");
    // Loading ended at the bad second line, so the valid third one was not read.
    EXPECT_STREQ(m_pkTable->GetString("NEVER"), "NEVER");
    EXPECT_FALSE(LoadText("\tCHAT\tKEY\ttext\r\n"));
}

TEST_F(CAppStringTableTest, FirstLineOfAKeyWinsWithItsParameters)
{
    // Text, type and parameter list all stay those of the first line: "K" with 5 gives "first 5"
    // and remains a CHAT entry.
    ASSERT_TRUE(LoadText("1\tCHAT\tK\tfirst &<a>\ta=%d\r\n2\tSYSTEM\tK\tsecond &<a>\ta=%s\r\n"));
    EXPECT_STREQ(m_pkTable->GetString("K"), "first &<a>");
    EXPECT_EQ(m_pkTable->GetEntry("K")->GetOutputType(), CAppStringEntry::eChat);
    EXPECT_STREQ(m_pkTable->FormatString("K", 5), "first 5");
}

TEST_F(CAppStringTableTest, MissingKeysGiveTheKeyOrTheSharedDefaultEntry)
{
    ASSERT_TRUE(LoadText("1\tCHAT\tPLAIN\tno parameters\r\n"));
    EXPECT_STREQ(m_pkTable->GetString("NOPE"), "NOPE");
    // Both lookups return the same object, and the second overwrites the display text of the
    // first. A caller has to use the result before it asks for another missing key.
    CAppStringEntry* pkFirst = m_pkTable->GetEntry("MISSING_1");
    CAppStringEntry* pkSecond = m_pkTable->GetEntry("MISSING_2");
    EXPECT_EQ(pkFirst, pkSecond);
    EXPECT_EQ(pkFirst, m_pkTable->GetDefaultEntry());
    EXPECT_STREQ(pkSecond->GetDisplayText(), "MISSING_2");
    EXPECT_EQ(pkSecond->GetOutputType(), CAppStringEntry::eChat);
    EXPECT_STREQ(pkSecond->GetText(), "DEFAULT_KEYWORD");

    EXPECT_STREQ(m_pkTable->FormatString("PLAIN", 1), "PLAIN"); // no parameters: the key
    EXPECT_STREQ(m_pkTable->FormatString("NOPE", 1), "NOPE");
    // Null means the key exists but has no parameters; a key that does not exist gives the default
    // entry instead.
    EXPECT_EQ(m_pkTable->FormatEntry("PLAIN", 1), nullptr);
    EXPECT_EQ(m_pkTable->FormatEntry("NOPE", 1), m_pkTable->GetDefaultEntry());
    // Every lookup of a missing key is remembered once; found keys and the table's own loading are not.
    EXPECT_EQ(GetMissingStringKeys(), (std::set<std::string>{"MISSING_1", "MISSING_2", "NOPE"}));
}

TEST_F(CAppStringTableTest, ParametersFollowTheDefinitionsNotThePlaceholders)
{
    // Values are matched to the definitions in order, so "Sword" goes to item and 3 to count,
    // although the text shows count first.
    ASSERT_TRUE(LoadText("1\tSYSTEM\tGOT\t&<count> x &<item>\titem=%s count=%d\r\n"
                         "2\tCHAT\tMIX\t&<who> paid &<gold> (&<unknown>)\twho=%s gold=%.1f big=%lld\r\n"));
    EXPECT_STREQ(m_pkTable->FormatString("GOT", "Sword", 3), "3 x Sword");

    // The value for big is passed although no placeholder shows it, since each definition takes
    // one value. 2.25 lies exactly between two results and rounds to the even digit, giving 2.2.
    // The unknown placeholder prints its bare name.
    CAppStringEntry* pkEntry = m_pkTable->FormatEntry("MIX", "Ann", 2.25, 1LL << 40);
    ASSERT_NE(pkEntry, nullptr);
    EXPECT_STREQ(pkEntry->GetDisplayText(), "Ann paid 2.2 (unknown)");
    // Formatting leaves the template untouched, so the same entry can be formatted again with
    // other values.
    EXPECT_STREQ(pkEntry->GetFormatText(), "&<who> paid &<gold> (&<unknown>)");
    EXPECT_STREQ(m_pkTable->FormatEntry("MIX", "Bo", 1.0, 0LL)->GetDisplayText(), "Bo paid 1.0 (unknown)");
}

TEST_F(CAppStringTableTest, FormattedValuesAreBounded)
{
    ASSERT_TRUE(LoadText("1\tCHAT\tNAME\t[&<n>]\tn=%s\r\n2\tCHAT\tWRITE\t[&<n>]\tn=%n\r\n"));
    const std::string kLong(5000, 'n');
    // The 5000 characters are cut to PIECE_SIZE - 1. The limit applies to the single value, so the
    // closing bracket still follows.
    const std::string kResult = m_pkTable->FormatString("NAME", kLong.c_str());
    EXPECT_EQ(kResult, "[" + std::string(CAppStringParamList::PIECE_SIZE - 1, 'n') + "]");
    int iTarget = 12345;
    EXPECT_STREQ(m_pkTable->FormatString("WRITE", &iTarget), "[]");
    EXPECT_EQ(iTarget, 12345); // never written through
}

TEST_F(CAppStringTableTest, FindKeyOfTextVisitsTheLegacyBuckets)
{
    // "B" and "g" share bucket 29 of the 37 (66 and 103); "A" lies in 28 and "Z" in 16. Buckets are visited in
    // increasing order, each from its newest entry.
    ASSERT_TRUE(LoadText("1\tCHAT\tB\tsame\r\n2\tCHAT\tg\tsame\r\n3\tCHAT\tA\tx\r\n4\tCHAT\tZ\tother\r\n"));
    EXPECT_STREQ(m_pkTable->FindKeyOfText("same"), "g");
    EXPECT_STREQ(m_pkTable->FindKeyOfText("other"), "Z");
    EXPECT_EQ(m_pkTable->FindKeyOfText("none"), nullptr);
    EXPECT_EQ(m_pkTable->FindKeyOfText(nullptr), nullptr);

    // Bucket 16 comes first with "Z", then 28 with "A", then 29 with "g" before "B", because "g"
    // was added later.
    std::vector<std::string> kOrder;
    m_pkTable->ForEachInLegacyOrder([&](const char* pcKey, CAppStringEntry&) { kOrder.push_back(pcKey); });
    EXPECT_EQ(kOrder, (std::vector<std::string>{"Z", "A", "g", "B"}));
}

TEST_F(CAppStringTableTest, LoadsFromAFileThroughTheFileLayer)
{
    TestFolder kFolder;
    std::vector<uint8_t> kImage;
    ASSERT_TRUE(CAppStringTable::BuildFileImage("1\tNORMAL\tHELLO\tHi\r\n", kImage));
    // The image contains zero bytes, so the string is built from iterators; a C string would end
    // at the first of them.
    kFolder.WriteFile("Keyword_En.dat", std::string(kImage.begin(), kImage.end()));
    ASSERT_TRUE(m_pkTable->Load(kFolder.Path("Keyword_En.dat").c_str()));
    EXPECT_STREQ(m_pkTable->GetString("HELLO"), "Hi");
}
} // namespace
