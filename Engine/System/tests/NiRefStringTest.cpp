/*
 * Checks a string class whose copies share one text block until one of them changes. The tests
 * follow the size classes of the blocks, sharing and separation, appending and formatting,
 * searching and cutting, and conversion to and from values. Two distinctions run through them: a
 * null string is not the same as an empty one, and arguments that point into the string's own text
 * must survive the change they cause.
 */
#include <gtest/gtest.h>

#include <string>

#include "NiInternedString.h"
#include "NiRefString.h"
#include "NiSystemTestFixtures.h"

namespace
{
using NiRefStringTest = NiStringTableTest;
}

TEST_F(NiRefStringTest, BlocksComeInCapacityClasses)
{
    struct Case
    {
        uint32_t m_uiLength;
        uint32_t m_uiBlockSize;
    };
    // A text needs its length plus 14 bytes, rounded up to 32, 64, 128, 255, 512 or 1024; beyond
    // that the size is exact. So 18 + 14 = 32 fits the first class, 19 moves to 64, and 2000 gets
    // 2014.
    const Case akCases[] = {{0, 32},    {1, 32},     {18, 32},     {19, 64},     {50, 64},
                            {51, 128},  {114, 128},  {115, 255},   {241, 255},   {242, 512},
                            {498, 512}, {499, 1024}, {1010, 1024}, {1011, 1025}, {2000, 2014}};
    for (const Case& kCase : akCases)
    {
        EXPECT_EQ(NiRefString::BlockSizeFor(kCase.m_uiLength), kCase.m_uiBlockSize) << kCase.m_uiLength;
        NiRefString kText(std::string(kCase.m_uiLength, 'x').c_str());
        EXPECT_EQ(kText.GetBlockSize(), kCase.m_uiBlockSize) << kCase.m_uiLength;
        EXPECT_EQ(kText.Length(), kCase.m_uiLength);
        // The capacity leaves out 13 bytes, one less than the sizing above counts, so a fresh
        // block has room for at least one more character.
        EXPECT_EQ(kText.GetCapacity(), kCase.m_uiBlockSize - 13);
    }
    // The integer constructors reserve room without setting a text. A negative size gets the
    // smallest block, and 100 + 14 = 114 gets 128.
    EXPECT_EQ(NiRefString(int32_t(-5)).GetBlockSize(), 32u);
    EXPECT_EQ(NiRefString(uint32_t(100)).GetBlockSize(), 128u);
    EXPECT_TRUE(NiRefString(uint32_t(100)).IsEmpty());
}

TEST_F(NiRefStringTest, CopiesShareUntilOneChanges)
{
    NiRefString kFirst("Shared Text");
    NiRefString kSecond(kFirst);
    // Equal pointers, not just equal texts, prove the sharing; the upper-casing that follows must
    // separate kSecond first or kFirst would change with it.
    EXPECT_EQ(kFirst.GetText(), kSecond.GetText());
    kSecond.ToUpper();
    EXPECT_STREQ(kFirst.GetText(), "Shared Text");
    EXPECT_STREQ(kSecond.GetText(), "SHARED TEXT");
    kSecond.ToLower();
    EXPECT_STREQ(kSecond.GetText(), "shared text");

    NiRefString kThird = kFirst;
    kThird += "!";
    EXPECT_STREQ(kFirst.GetText(), "Shared Text");
    EXPECT_STREQ(kThird.GetText(), "Shared Text!");

    // The source lies inside the block being replaced, so it has to be copied before that block is
    // released or overwritten.
    kFirst = kFirst.GetText() + 7; // assigning a piece of its own text
    EXPECT_STREQ(kFirst.GetText(), "Text");
    kFirst = 'c';
    EXPECT_STREQ(kFirst.GetText(), "c");
    kFirst = static_cast<const char*>(nullptr);
    EXPECT_TRUE(kFirst.IsNull());
    EXPECT_EQ(kFirst.Length(), 0u);
    EXPECT_EQ(kFirst.GetAt(0), '\0');

    NiInternedString kInterned("Interned");
    EXPECT_STREQ(NiRefString(kInterned).GetText(), "Interned");
}

TEST_F(NiRefStringTest, AppendsFormatsAndReplaces)
{
    NiRefString kText("ab");
    kText.Append(kText);
    kText += kText;
    EXPECT_STREQ(kText.GetText(), "abababab");
    // Appends the last two of eight characters from the block that is itself growing; the literal
    // below, less its first two characters, is the 10-character result.
    kText.Append(kText.GetText() + 6);
    EXPECT_STREQ(kText.GetText(), "abababababab" + 2);
    EXPECT_EQ(kText.Length(), 10u);

    // The result says whether the room was already there: false for the call that has to enlarge
    // the block, true for the repeat.
    EXPECT_FALSE(kText.Reserve(100));
    EXPECT_TRUE(kText.Reserve(100));
    EXPECT_STREQ(kText.GetText(), "ababababab");

    NiRefString kLong;
    kLong.Format("%s-%d-%s", "left", 42, std::string(300, 'r').c_str());
    // "left-" has 5 characters, "42-" has 3, and the rest is the run of 300.
    EXPECT_EQ(kLong.Length(), 5u + 3 + 300);
    EXPECT_EQ(std::string(kLong.GetText(), 8), "left-42-");
    kLong.Format("[%s]", kLong.GetText() + 5); // its own text among the arguments
    // Skipping 5 of the 308 characters leaves 303, and the brackets make 305. The result must be
    // built before the old text goes, as it is one of the arguments.
    EXPECT_EQ(kLong.Length(), 305u);
    EXPECT_EQ(std::string(kLong.GetText(), 5), "[42-r");
    kLong.Format("%s", "");
    // Formatting to nothing leaves an empty text, not a null string.
    EXPECT_TRUE(kLong.IsEmpty());
    EXPECT_FALSE(kLong.IsNull());

    NiRefString kReplace("aaa-a-aa");
    NiRefString kOriginal(kReplace);
    kReplace.ReplaceAll("aa", "b");
    // Matches are taken from the left without overlap: in "aaa" the first two characters become
    // "b" and the third stays.
    EXPECT_STREQ(kReplace.GetText(), "ba-a-b");
    kReplace.ReplaceAll("-", "<=>");
    EXPECT_STREQ(kReplace.GetText(), "ba<=>a<=>b");
    kReplace.ReplaceAll("zz", "y");
    EXPECT_STREQ(kReplace.GetText(), "ba<=>a<=>b");
    EXPECT_STREQ(kOriginal.GetText(), "aaa-a-aa");

    EXPECT_STREQ((NiRefString("a") + NiRefString("b")).GetText(), "ab");
    EXPECT_STREQ((NiRefString("a") + "c").GetText(), "ac");
    EXPECT_STREQ(("d" + NiRefString("a")).GetText(), "da");
}

TEST_F(NiRefStringTest, ComparesSearchesAndCuts)
{
    NiRefString kText("Hello, World");
    EXPECT_EQ(kText.Compare("Hello, World"), 0);
    // Two texts compare as -1, 0 or 1, but against null the result is the first character's value,
    // negative when the null string is on the left. Callers should rely on the sign alone.
    EXPECT_EQ(kText.Compare("Hello"), 1);
    EXPECT_EQ(kText.Compare("Zebra"), -1);
    EXPECT_EQ(kText.Compare(nullptr), 'H');
    EXPECT_EQ(NiRefString().Compare("abc"), -'a');
    EXPECT_EQ(NiRefString().Compare(nullptr), 0);
    EXPECT_TRUE(kText.Equals("Hello, World"));
    EXPECT_FALSE(kText.Equals(nullptr));
    EXPECT_TRUE(NiRefString().Equals(nullptr));
    EXPECT_TRUE(kText.EqualsNoCase("hello, WORLD"));
    EXPECT_FALSE(kText.EqualsNoCase("hello"));
    EXPECT_TRUE(kText == "Hello, World");
    EXPECT_TRUE(kText != NiRefString("x"));
    EXPECT_TRUE(NiRefString("b") > "a");

    EXPECT_EQ(kText.Find('o'), 4);
    EXPECT_EQ(kText.Find('o', 5), 8);
    EXPECT_EQ(kText.Find('o', 12), -1);
    EXPECT_EQ(kText.FindText("World"), 7);
    EXPECT_EQ(kText.FindText("World", 8), -1);
    // An empty search text counts as not found, in contrast to strstr, which matches it at the
    // start.
    EXPECT_EQ(kText.FindText(""), -1);
    EXPECT_EQ(kText.FindLast('l'), 10);
    EXPECT_EQ(kText.FindOneOf(",W"), 5);
    EXPECT_EQ(kText.FindOneOf("xyz"), -1);
    EXPECT_TRUE(kText.Contains("lo, W"));
    EXPECT_FALSE(kText.Contains(""));
    EXPECT_FALSE(NiRefString().Contains("a"));

    EXPECT_STREQ(kText.GetSubstring(7, 12).GetText(), "World");
    // GetSubstring takes an exclusive end and gives a null string when that end passes the length
    // of 12, whereas Mid and Left cut an excessive count down to what is there.
    EXPECT_TRUE(kText.GetSubstring(7, 13).IsNull());
    EXPECT_TRUE(kText.GetSubstring(5, 5).IsNull());
    EXPECT_STREQ(kText.Mid(7).GetText(), "World");
    EXPECT_STREQ(kText.Mid(7, 2).GetText(), "Wo");
    EXPECT_STREQ(kText.Mid(7, 50).GetText(), "World");
    EXPECT_TRUE(kText.Mid(12).IsNull());
    EXPECT_STREQ(kText.Left(5).GetText(), "Hello");
    EXPECT_STREQ(kText.Left(50).GetText(), "Hello, World");
    EXPECT_TRUE(kText.Left(0).IsNull());
    EXPECT_STREQ(kText.SpanUntil(0, ",").GetText(), "Hello");
    // Without a stop character the result is null, not the remaining text.
    EXPECT_TRUE(kText.SpanUntil(0, "#").IsNull());
}

TEST_F(NiRefStringTest, ConvertsToAndFromValues)
{
    struct BoolCase
    {
        const char* m_pcText;
        bool m_bOk;
        bool m_bValue;
    };
    // Leading blanks and case are ignored and text after the word is tolerated, so "true!" passes,
    // but the word itself must be complete.
    const BoolCase akBools[] = {{"  \tTRUE", true, true}, {"False", true, false}, {"true!", true, true},
                                {"tru", false, false},    {"yes!", false, false}, {"", false, false}};
    for (const BoolCase& kCase : akBools)
    {
        // Starts from the opposite value, so a conversion that reports success without writing
        // would be noticed.
        bool bValue = !kCase.m_bValue;
        EXPECT_EQ(NiRefString(kCase.m_pcText).ToBool(bValue), kCase.m_bOk) << kCase.m_pcText;
        if (kCase.m_bOk)
        {
            EXPECT_EQ(bValue, kCase.m_bValue) << kCase.m_pcText;
        }
    }

    int32_t iValue = 7;
    // A valid "0" must be told apart from a failed conversion, though both could yield zero.
    EXPECT_TRUE(NiRefString("0").ToInt(iValue));
    EXPECT_EQ(iValue, 0);
    EXPECT_TRUE(NiRefString("-12").ToInt(iValue));
    EXPECT_EQ(iValue, -12);
    EXPECT_FALSE(NiRefString("abc").ToInt(iValue));
    float fValue = 0.0f;
    EXPECT_TRUE(NiRefString("2.5").ToFloat(fValue));
    EXPECT_EQ(fValue, 2.5f);
    EXPECT_FALSE(NiRefString("x").ToFloat(fValue));

    float afVector[3] = {};
    EXPECT_TRUE(NiRefString("(1, -2.5, 0)").ToVector3(afVector));
    EXPECT_EQ(afVector[1], -2.5f);
    EXPECT_FALSE(NiRefString("(1, 2)").ToVector3(afVector));
    float afColor[4] = {};
    EXPECT_TRUE(NiRefString("#RGB(0.5, 1, 0)").ToRGB(afColor));
    EXPECT_EQ(afColor[0], 0.5f);
    // A component above 1 is refused, and so is the tag of the other form: ToRGB does not take
    // "#RGBA", nor ToRGBA "#RGB".
    EXPECT_FALSE(NiRefString("#RGB(0.5, 1.5, 0)").ToRGB(afColor));
    EXPECT_FALSE(NiRefString("#RGBA(0.5, 1, 0, 1)").ToRGB(afColor));
    NiRefString kColor = NiRefString::FromColorA(0.25f, 0.5f, 0.75f, 1.0f);
    EXPECT_STREQ(kColor.GetText(), "#RGBA(0.250000, 0.500000, 0.750000, 1.000000)");
    EXPECT_TRUE(kColor.ToRGBA(afColor));
    // 0.75 is exact both in binary and in six decimals, so the trip through text can be compared
    // for equality.
    EXPECT_EQ(afColor[2], 0.75f);
    EXPECT_FALSE(NiRefString("#RGB(0.5, 1, 0, 1)").ToRGBA(afColor));

    EXPECT_STREQ(NiRefString::FromBool(true).GetText(), "TRUE");
    EXPECT_STREQ(NiRefString::FromBool(false).GetText(), "FALSE");
    EXPECT_STREQ(NiRefString::FromInt(-35).GetText(), "-35");
    EXPECT_STREQ(NiRefString::FromFloat(0.5f).GetText(), "0.500000");
}
