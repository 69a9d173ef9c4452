/*
 * Pins the behaviour of the free text, key and math helpers, including their answers for empty,
 * null, oversized and out-of-range input. The text tests cover tokenizing, code-page conversion,
 * money and key names, and searching and splitting; the last test covers angles and clamps. No
 * data table is loaded and the tests share no fixture, so each one stands alone. Ownership differs
 * between the helpers: ConvertToWide and ConvertToMultiByte hand out rotating shared buffers,
 * while the results of ConvertBomTextToMultiByte and SplitText must be released with delete[].
 */
#include "AppTextUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include <Win32WindowDetail.h>
#include <windows.h>

#include "AppMathUtil.h"
#include "CAppTokenizer.h"
#include "NiMatrix3x3.h"
#include "NiRefString.h"
#include "NiVector3.h"

namespace
{
std::u16string Wide(const WCHAR* pwc)
{
    return std::u16string(pwc);
}

TEST(AppTextUtilTest, TokenizerSkipsDelimiterRunsAndEndsWithEmptyTokens)
{
    CAppTokenizer kTokens(",,a,,b,");
    EXPECT_STREQ(kTokens.NextToken(",").GetText(), "a");
    EXPECT_STREQ(kTokens.NextToken(",").GetText(), "b");
    EXPECT_STREQ(kTokens.NextToken(",").GetText(), "");
    EXPECT_STREQ(kTokens.NextToken(",").GetText(), "");

    // The delimiter argument is a set of characters, not a sequence: the run of four between "one"
    // and "two" is skipped as a whole, and the tab stays in the token because it is not in the
    // set.
    CAppTokenizer kLines("one\r\n\r\ntwo\tcol\r\n");
    EXPECT_STREQ(kLines.NextToken("\r\n").GetText(), "one");
    EXPECT_STREQ(kLines.NextToken("\r\n").GetText(), "two\tcol");
    EXPECT_TRUE(kLines.NextToken("\r\n").IsEmpty());
}

TEST(AppTextUtilTest, ConversionsRotateThroughFiveBuffers)
{
    const WCHAR* apwc[6];
    const char* apcTexts[6] = {"t0", "t1", "t2", "t3", "t4", "t5"};
    for (int i = 0; i < 6; i++)
        apwc[i] = ConvertToWide(apcTexts[i], false);
    // The sixth conversion reuses the first buffer, so apwc[0] now reads "t5". A caller must copy
    // a result it still needs after five further conversions.
    EXPECT_EQ(apwc[0], apwc[5]);
    EXPECT_EQ(Wide(apwc[0]), u"t5");
    EXPECT_EQ(Wide(apwc[1]), u"t1"); // the five most recent stay valid

    const char* apcMb[6];
    for (int i = 0; i < 6; i++)
        apcMb[i] = ConvertToMultiByte(u"m", false);
    EXPECT_EQ(apcMb[0], apcMb[5]);
}

TEST(AppTextUtilTest, ApostropheEscapeAndKoreanRoundTrip)
{
    const std::string kKorean = Utf8ToSystemText("검 'Sword'");
    // Code-page text goes to the terminal as the UTF-8 it came from; empty and null give empty text.
    EXPECT_NE(kKorean, "검 'Sword'");
    EXPECT_EQ(SystemTextToUtf8(kKorean.c_str()), "검 'Sword'");
    EXPECT_EQ(SystemTextToUtf8(""), "");
    EXPECT_EQ(SystemTextToUtf8(nullptr), "");
    // With the flag set, each apostrophe becomes U+FEFE on the way to wide text and is turned back
    // on the way to multi-byte. Converting back without the flag therefore does not give the
    // original text.
    const WCHAR* pwcEscaped = ConvertToWide(kKorean.c_str(), true);
    EXPECT_EQ(Wide(pwcEscaped), std::u16string(u"검 \xFEFESword\xFEFE"));
    EXPECT_EQ(std::string(ConvertToMultiByte(pwcEscaped, true)), kKorean);
    EXPECT_NE(std::string(ConvertToMultiByte(pwcEscaped, false)), kKorean);

    // Texts longer than a buffer are cut and stay terminated.
    const std::string kLong(3000, 'x');
    // 3000 characters exceed the buffer; one place is kept for the terminator, hence the size
    // minus one.
    EXPECT_EQ(Wide(ConvertToWide(kLong.c_str(), false)).size(), CONVERT_BUFFER_SIZE - 1);
    const std::u16string kLongWide(3000, u'y');
    EXPECT_EQ(std::strlen(ConvertToMultiByte(kLongWide.c_str(), false)), CONVERT_BUFFER_SIZE - 1);
}

TEST(AppTextUtilTest, BomTextNeedsTheMark)
{
    EXPECT_EQ(ConvertBomTextToMultiByte(u"no mark"), nullptr);
    // The mark itself is not part of the result. The text is a new[] array that the caller
    // releases.
    char* pcText = ConvertBomTextToMultiByte(u"\xFEFFwith mark");
    ASSERT_NE(pcText, nullptr);
    EXPECT_STREQ(pcText, "with mark");
    delete[] pcText;
}

TEST(AppTextUtilTest, MoneyStrings)
{
    // Negative amounts show as "0". Rounding comes before grouping, so 999999.6 becomes 1000000
    // and gains its second comma.
    const struct
    {
        double m_dAmount;
        const char* m_pcText;
    } akCases[] = {{-5, "0"},
                   {0, "0"},
                   {7, "7"},
                   {999, "999"},
                   {1000, "1,000"},
                   {1234567, "1,234,567"},
                   {12345678, "12,345,678"},
                   {999999.6, "1,000,000"}};
    for (const auto& kCase : akCases)
        EXPECT_STREQ(MakeMoneyString(kCase.m_dAmount).GetText(), kCase.m_pcText) << kCase.m_dAmount;
}

TEST(AppTextUtilTest, VirtualKeysByName)
{
    // Names match by exact case. A name outside the table yields its first byte as a signed char:
    // "page up" gives 'p', "x" gives 120, and the byte 0xB0 (176) gives 176 - 256 = -80.
    const struct
    {
        const char* m_pcName;
        int32_t m_iCode;
    } akCases[] = {{"PAGE UP", 33},  {"PAGE DOWN", 34}, {"A", 65},    {"Z", 90},      {"0", 48},
                   {"9", 57},        {"`", 222},        {"~", 192},   {"'", 222},     {";", 186},
                   {"\\", 220},      {"NUMPAD7", 103},  {"F12", 123}, {"ESCAPE", 27}, {"x", 120},
                   {"page up", 'p'}, {"\xB0\xA1", -80}, {"", 0}};
    for (const auto& kCase : akCases)
        EXPECT_EQ(GetVirtualKeyByName(kCase.m_pcName), kCase.m_iCode) << kCase.m_pcName;
}

TEST(AppTextUtilTest, KeyIsDownOnlyWhileHeld)
{
    const int32_t iKey = GetVirtualKeyByName("F7");
    EXPECT_FALSE(IsKeyDown(iKey));
    detail::InjectKeyEvent(nullptr, UINT(iKey), true); // no window needs the message; the key state changes
    EXPECT_TRUE(IsKeyDown(iKey));
    EXPECT_FALSE(IsKeyDown(GetVirtualKeyByName("F8")));
    detail::InjectKeyEvent(nullptr, UINT(iKey), false);
    EXPECT_FALSE(IsKeyDown(iKey));
    // A name outside the table may give a negative code: never down, never out of range.
    EXPECT_FALSE(IsKeyDown(GetVirtualKeyByName("\xB0\xA1")));
}

TEST(AppTextUtilTest, FindTextAfterMatchesASubsequence)
{
    char acRest[64] = "unchanged";
    // The text must go on after the match: an exact match with nothing behind it returns false and
    // leaves the output as it was.
    EXPECT_FALSE(FindTextAfter("soloday", "soloday", acRest));
    EXPECT_STREQ(acRest, "unchanged");
    // The output receives what follows the last matched character, here ",1,2".
    EXPECT_TRUE(FindTextAfter("soloday,1,2", "soloday", acRest));
    EXPECT_STREQ(acRest, ",1,2");
    EXPECT_TRUE(FindTextAfter("name >> OK done", " >> OK", acRest));
    EXPECT_STREQ(acRest, " done");
    EXPECT_TRUE(FindTextAfter("s-o-l-o!", "solo", nullptr)); // not necessarily contiguous
    EXPECT_FALSE(FindTextAfter("abc", "", acRest));
    EXPECT_FALSE(FindTextAfter("abc", "z", acRest));
}

TEST(AppTextUtilTest, SplitTextDropsThePieceAfterTheLastSeparator)
{
    // The items are new[] arrays owned by the caller, who deletes iCount of them. "a,b,c," gives
    // three because a separator follows each piece.
    char* apcItems[SPLIT_TEXT_MAX_ITEMS] = {};
    int32_t iCount = -1;
    SplitText(apcItems, iCount, ",", "a,b,c,");
    ASSERT_EQ(iCount, 3);
    EXPECT_STREQ(apcItems[0], "a");
    EXPECT_STREQ(apcItems[2], "c");
    for (int i = 0; i < iCount; i++)
        delete[] apcItems[i];

    // More pieces than the work area holds, and a piece longer than an item: bounded.
    const std::string kMany = std::string(40, 'x') + ",1,2,3,4,5,6,7,8,9,10,11,12,";
    SplitText(apcItems, iCount, ",", kMany.c_str());
    ASSERT_EQ(iCount, SPLIT_TEXT_MAX_ITEMS);
    // The 40-character first piece is cut to the item size less its terminator.
    EXPECT_EQ(std::strlen(apcItems[0]), SPLIT_TEXT_ITEM_SIZE - 1);
    for (int i = 0; i < iCount; i++)
        delete[] apcItems[i];
}

TEST(AppTextUtilTest, BlankAndSpaceTests)
{
    EXPECT_TRUE(IsBlankText(""));
    EXPECT_TRUE(IsBlankText("   "));
    EXPECT_FALSE(IsBlankText(" a "));
    // U+3000, the ideographic space, counts as a space. The literal is split because "b" is a hex
    // digit and would otherwise become part of the escape.
    EXPECT_TRUE(ContainsSpace(u"a\x3000"
                              "b"));
    EXPECT_TRUE(ContainsSpace(u"a b"));
    EXPECT_FALSE(ContainsSpace(u"ab"));
}

TEST(AppMathUtilTest, AnglesAndClamps)
{
    // A full turn of 2 pi is taken off or added: 7 - 6.2832 = 0.7168 and -4 + 6.2832 = 2.2832.
    EXPECT_NEAR(WrapAngle(7.0f), 0.7168f, 1e-4f);
    EXPECT_NEAR(WrapAngle(-4.0f), 2.2832f, 1e-4f);
    EXPECT_NEAR(WrapAngle(1.0f), 1.0f, 1e-6f);
    // The upper bound comes before the lower one in the argument list.
    EXPECT_EQ(ClampValue(5.0f, 3.0f, 1.0f), 3.0f);
    EXPECT_EQ(ClampValue(-5.0f, 3.0f, 1.0f), 1.0f);
    EXPECT_EQ(ClampValue(2.0f, 1.0f, 3.0f), 1.0f); // upper wins

    EXPECT_NEAR(GetAngleBetween(NiVector3(1, 0, 0), NiVector3(0, 1, 0)), 1.5707963f, 1e-6f);
    EXPECT_EQ(GetAngleBetween(NiVector3(1, 0, 0), NiVector3(1, 0, 0)), 0.0f);
    EXPECT_NEAR(GetAngleBetween(NiVector3(1, 0, 0), NiVector3(-1, 0, 0)), 3.14159265f, 1e-6f);
    // A NaN component gives pi instead of passing NaN on to the caller.
    EXPECT_NEAR(GetAngleBetween(NiVector3(NAN, 0, 0), NiVector3(1, 0, 0)), 3.14159265f, 1e-6f);

    // Forward axis (column 1) pointing along -x and 30 degrees up.
    const float fUp = 0.5f;
    const float fFlat = std::sqrt(1.0f - fUp * fUp);
    // Column 1 is (-0.866, 0, 0.5). The pitch is the arcsine of its z part, asin(0.5) = 0.5236,
    // and heading along -x is yaw 0.
    const NiMatrix3x3 kRotation(0, -fFlat, 0, 0, 0, 0, 0, fUp, 0);
    float fPitch = 0, fYaw = 0;
    GetPitchYawFromRotation(kRotation, fPitch, fYaw);
    EXPECT_NEAR(fPitch, 0.5235988f, 1e-5f);
    EXPECT_NEAR(fYaw, 0.0f, 1e-6f);
    // A z part of 2 lies outside the arcsine's domain, yet the pitch must come out as pi/2, not
    // NaN.
    GetPitchYawFromRotation(NiMatrix3x3(0, 0, 0, 0, 0, 0, 0, 2.0f, 0), fPitch, fYaw);
    EXPECT_NEAR(fPitch, 1.5707963f, 1e-6f);
}
} // namespace
