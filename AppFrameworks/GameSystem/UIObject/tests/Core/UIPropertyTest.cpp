// The value texts of layout files and the property objects' item lists.
#include "UIProperty.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale.h>
#include <string>
#include <vector>

#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "NiColorA.h"
#include "UITestSupport.h"

namespace
{
struct BoolCase
{
    const char* m_pcText;
    bool m_bExpected;
};

TEST(UIValueTextTest, BooleansAreTrueOnlyOnALeadingTrueInAnyCase)
{
    // The match looks at the first four characters only. Text after them is ignored, but a leading
    // space already spoils it, and shorter text can't match.
    const BoolCase akCases[] = {{"TRUE", true}, {"True", true}, {"trueish", true}, {"tRuE1", true},  {"tru", false},
                                {"", false},    {"1", false},   {"yes", false},    {"FALSE", false}, {" true", false}};
    for (const BoolCase& kCase : akCases)
        EXPECT_EQ(ParseBool(kCase.m_pcText), kCase.m_bExpected) << kCase.m_pcText;
    EXPECT_FALSE(ParseBool(nullptr));
    EXPECT_STREQ(BoolToText(true).GetText(), "TRUE");
    EXPECT_STREQ(BoolToText(false).GetText(), "FALSE");
}

TEST(UIValueTextTest, NumbersReadAsFarAsTheyGo)
{
    EXPECT_EQ(ParseInt("  -42px"), -42);
    EXPECT_EQ(ParseInt("abc"), 0);
    EXPECT_EQ(ParseInt(""), 0);
    // A number too large for the type stops at the largest int instead of wrapping.
    EXPECT_EQ(ParseInt("99999999999"), 2147483647);
    EXPECT_EQ(ParseUInt("17 apples"), 17u);
    EXPECT_EQ(ParseUInt("none"), 0u);
    // A minus sign is accepted for unsigned values and wraps, so -1 becomes 2^32 - 1.
    EXPECT_EQ(ParseUInt("-1"), 4294967295u);
    // An exponent belongs to the number: 1.5e1 is read as 15 and reading stops at the x.
    EXPECT_FLOAT_EQ(ParseFloat("1.5e1x"), 15.0f);
    EXPECT_FLOAT_EQ(ParseFloat("x"), 0.0f);
    EXPECT_STREQ(IntToText(-7).GetText(), "-7");
    EXPECT_STREQ(UIntToText(4000000000u).GetText(), "4000000000");
}

TEST(UIValueTextTest, RealsUseThePointWhateverTheLocale)
{
    EXPECT_STREQ(FloatToText(1.5f).GetText(), "1.500000");
    EXPECT_STREQ(FloatToText(-0.25f).GetText(), "-0.250000");
    // A locale with ',' as decimal separator, when the machine has one.
    for (const char* pcName : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
    {
        locale_t kComma = newlocale(LC_ALL_MASK, pcName, static_cast<locale_t>(nullptr));
        // A locale that is not installed gives null and the next name is tried. Where none of them
        // exists, the loop checks nothing and the test rests on the two lines above.
        if (!kComma)
            continue;
        // The locale is switched for this thread alone. Both conversions run while it is in force
        // and their results are stored. The old locale must be back before freelocale, since
        // freeing one still in use is undefined.
        const locale_t kOld = uselocale(kComma);
        const std::string kWritten = FloatToText(1.5f).GetText();
        const float fRead = ParseFloat("1.5");
        uselocale(kOld);
        freelocale(kComma);
        EXPECT_EQ(kWritten, "1.500000") << pcName;
        EXPECT_FLOAT_EQ(fRead, 1.5f) << pcName;
        // One locale with a comma is enough to show the effect.
        break;
    }
}

// The six decimals are worked out from the float times 10^6; they must be what the general conversion writes,
// ties (x.xxxxxx5 exactly) rounding to even included, for every size, sign and non-finite value.
TEST(UIValueTextTest, RealsWriteWhatTheGeneralConversionWrites)
{
    // Produces the reference text with std::to_chars at six fixed decimals, which ignores the
    // locale. Widening the float to double is exact, so nothing is lost before rounding. The
    // function writes no terminator, so one byte is kept back and the null is put where the output
    // ended. The largest float needs 39 digits, a sign, a point and six decimals, well within the
    // buffer.
    const auto Expected = [](float fValue)
    {
        char acBuffer[400];
        *std::to_chars(acBuffer, acBuffer + sizeof(acBuffer) - 1, static_cast<double>(fValue), std::chars_format::fixed,
                       6)
             .ptr = '\0';
        return std::string(acBuffer);
    };
    // These are the values where the sign, the rounding or the size is delicate: both zeros,
    // numbers near half of the sixth decimal, denormals, numbers on both sides of 10^12, the
    // extremes and the non-finite ones.
    std::vector<float> kValues = {0.0f,
                                  -0.0f,
                                  1.0f,
                                  -1.0f,
                                  0.5f,
                                  0.0000005f,
                                  -0.0000005f,
                                  0.0000015f,
                                  0.0000025f,
                                  2.5e-6f,
                                  1e-7f,
                                  -1e-7f,
                                  1e-40f,
                                  -1e-45f,
                                  0.1f,
                                  0.7f,
                                  123456.789f,
                                  999999.9999f,
                                  16777216.0f,
                                  1e11f,
                                  9.99e11f,
                                  1e12f,
                                  -3e12f,
                                  3.4e38f,
                                  -3.4e38f,
                                  std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::quiet_NaN()};
    // Exact ties: k / 2^21 has a seventh decimal of 5 followed by more digits or none; k + 0.5 over 10^6 too.
    for (std::uint32_t k = 1; k < 4000; k += 37)
    {
        // Dividing by a power of two is exact, and k stays below 4000, so it fits the 24
        // significant bits of a float and the cast changes nothing. The second value is rounded to
        // a float and lies very close to a half in the sixth decimal.
        kValues.push_back(static_cast<float>(std::ldexp(static_cast<double>(k), -21)));
        kValues.push_back(static_cast<float>((k + 0.5) / 1e6));
    }
    // A fixed start makes the sequence the same in each run, so a failing value can be reproduced.
    // The unsigned multiplication wraps by definition, which the generator relies on.
    std::uint32_t uiBits = 0x12345678u;
    for (int i = 0; i < 20000; ++i)
    {
        uiBits = uiBits * 1664525u + 1013904223u;
        float fValue;
        // Copies the bits instead of converting the number, so the values spread over the whole
        // range of exponents and may include NaN and infinity.
        std::memcpy(&fValue, &uiBits, sizeof(fValue));
        kValues.push_back(fValue);
        // Adds a value of everyday size, from -1000 to just under 1000 in steps of about a
        // thousandth, which random bits would seldom give.
        kValues.push_back(static_cast<float>(uiBits % 2000000) / 1000.0f - 1000.0f);
    }
    // The assertion ends the test at the first difference, as one fault could otherwise report
    // thousands of lines. The expected side is a std::string, so characters are compared and not
    // pointers.
    for (const float fValue : kValues)
        ASSERT_EQ(FloatToText(fValue).GetText(), Expected(fValue)) << fValue;
    // Negative zero keeps its sign in the text. The float nearest to 0.0000005 lies just below the
    // half, so it rounds down to zero.
    EXPECT_STREQ(ColorToText(NiColorA(-0.0f, 0.0000005f, 1e-7f, 1.0f)).GetText(),
                 "#RGBA(-0.000000, 0.000000, 0.000000, 1.000000)");
}

TEST(UIValueTextTest, ColoursReadUpToTheFirstBadPiece)
{
    struct ColorCase
    {
        const char* m_pcText;
        NiColorA m_kExpected;
    };
    // The parts are read from left to right, and the first one that is no number, or lies outside
    // 0 to 1 such as 2.0 or nan, ends the reading. It and the parts after it become 0, even where
    // those are valid. Without the leading # nothing is read at all.
    const ColorCase akCases[] = {
        {"#RGBA(1.0, 0.5, 0.25, 1.0)", NiColorA(1.0f, 0.5f, 0.25f, 1.0f)},
        {"#RGBA(1.0, 0.5)", NiColorA(1.0f, 0.5f, 0.0f, 0.0f)},
        {"RGBA(1.0, 0.5, 0.25, 1.0)", NiColorA(0.0f, 0.0f, 0.0f, 0.0f)},
        {"#RGBA(0.5, 2.0, 0.5, 0.5)", NiColorA(0.5f, 0.0f, 0.0f, 0.0f)},
        {"#RGBA(0.5, x, 0.5, 0.5)", NiColorA(0.5f, 0.0f, 0.0f, 0.0f)},
        {"#RGBA(0, 0.0, -0, 1)", NiColorA(0.0f, 0.0f, 0.0f, 1.0f)},
        {"#RGBA(0.2, nan, 0.5, 0.5)", NiColorA(0.2f, 0.0f, 0.0f, 0.0f)},
        {"", NiColorA(0.0f, 0.0f, 0.0f, 0.0f)},
    };
    for (const ColorCase& kCase : akCases)
    {
        // The start value of 9 would show up in any component that ParseColor left unwritten.
        NiColorA kColor(9.0f, 9.0f, 9.0f, 9.0f);
        ParseColor(kCase.m_pcText, kColor);
        EXPECT_EQ(kColor, kCase.m_kExpected) << kCase.m_pcText;
    }
    EXPECT_STREQ(ColorToText(NiColorA(1.0f, 0.5f, 0.25f, 1.0f)).GetText(),
                 "#RGBA(1.000000, 0.500000, 0.250000, 1.000000)");
}

TEST(UIValueTextTest, RectanglesArePositionAndSizeInTheTextAndCornersInMemory)
{
    struct RectCase
    {
        const char* m_pcText;
        UIRect m_kExpected;
    };
    // A missing or unreadable part counts as 0, but unlike with colours the parts after it are
    // still read: in "-5,x,10,10" the top is 0 while the right is -5 + 10 = 5 and the bottom is
    // 10. In the fifth row 30000 + 30000 = 60000 does not fit 16 bits and is stored as -5536.
    const RectCase akCases[] = {
        {"10, 20, 30, 40", UIRect(10, 20, 40, 60)},
        {"10, 20", UIRect(10, 20, 10, 20)},
        {"", UIRect(0, 0, 0, 0)},
        {"-5,x,10,10", UIRect(-5, 0, 5, 10)},
        {"30000, 0, 30000, 1", UIRect(30000, 0, static_cast<std::int16_t>(60000), 1)},
        // Position and size at the int limits: the corner wraps to 16 bits instead of overflowing.
        {"2147483647, -2147483648, 1, -1", UIRect(-1, 0, 0, -1)},
    };
    // In the last row the low 16 bits of 2147483647 give a left of -1 and those of -2147483648 a
    // top of 0. Adding 1 to the first wraps to low bits of 0, and taking 1 from the second wraps
    // to -1.
    for (const RectCase& kCase : akCases)
        EXPECT_EQ(ParseRect(kCase.m_pcText), kCase.m_kExpected) << kCase.m_pcText;
    EXPECT_STREQ(RectToText(UIRect(10, 20, 40, 60)).GetText(), "10, 20, 30, 40");

    UIRect kRect;
    UIPoint kOffset;
    // The first four numbers are position and size as before, so the corner is 1 + 3 = 4 and 2 + 4
    // = 6. The last two go into the offset unchanged.
    ParseRectOffset("1, 2, 3, 4, 5, -6", kRect, kOffset);
    EXPECT_EQ(kRect, UIRect(1, 2, 4, 6));
    EXPECT_EQ(kOffset.x, 5);
    EXPECT_EQ(kOffset.y, -6);
    EXPECT_STREQ(RectOffsetToText(kRect, kOffset).GetText(), "1, 2, 3, 4, 5, -6");

    const UIPoint kPoint = ParsePoint("3, -2");
    EXPECT_EQ(kPoint.x, 3);
    EXPECT_EQ(kPoint.y, -2);
    EXPECT_STREQ(PointToText(kPoint).GetText(), "3, -2");
}

TEST(UIValueTextTest, ImageTextsTakeBothRectangleKeys)
{
    NiRefString kFile;
    UIRect kRect;
    // The offset starts at 7 to show that the short key, which has no offset, resets it to 0 and
    // does not leave the old one.
    UIPoint kOffset(7, 7);
    EXPECT_TRUE(ParseImageText("image:a.png ltwh:0, 0, 16, 16", kFile, kRect, kOffset));
    EXPECT_STREQ(kFile.GetText(), "a.png");
    EXPECT_EQ(kRect, UIRect(0, 0, 16, 16));
    EXPECT_EQ(kOffset.x, 0);
    EXPECT_EQ(kOffset.y, 0);

    // The key is matched in any case, and writing the value back gives it in lower case. The
    // backslash stays part of the file name.
    EXPECT_TRUE(ParseImageText("image:Button\\ok.png LTWH_LT:1, 2, 3, 4, 5, 6", kFile, kRect, kOffset));
    EXPECT_STREQ(kFile.GetText(), "Button\\ok.png");
    EXPECT_EQ(kRect, UIRect(1, 2, 4, 6));
    EXPECT_EQ(kOffset.x, 5);
    EXPECT_EQ(kOffset.y, 6);
    EXPECT_STREQ(ImageToText(kFile.GetText(), kRect, kOffset).GetText(),
                 "image:Button\\ok.png ltwh_lt:1, 2, 3, 4, 5, 6");

    // Text without a file name is refused, but the output is still emptied, so the name from the
    // previous call doesn't linger.
    EXPECT_FALSE(ParseImageText("image:", kFile, kRect, kOffset));
    EXPECT_STREQ(kFile.GetText(), "");

    // What follows the UI texture folder is kept, subfolder included, with either kind of slash.
    // For paths outside that folder just the bare file name is left.
    EXPECT_STREQ(TexturePathToLayoutName("..\\Data\\UI\\Texture\\Kr\\a_Kr.png").GetText(), "Kr\\a_Kr.png");
    EXPECT_STREQ(TexturePathToLayoutName("Data/UI/Texture/b.png").GetText(), "b.png");
    EXPECT_STREQ(TexturePathToLayoutName("Data\\Other\\c.png").GetText(), "c.png");
    EXPECT_STREQ(TexturePathToLayoutName("d.png").GetText(), "d.png");
}

TEST(UIValueTextTest, DataTypeAndExplainNamesIgnoreCase)
{
    EXPECT_EQ(ParseDataTypeName("eicon"), 15);
    EXPECT_EQ(ParseDataTypeName("eNoData"), -1);
    EXPECT_EQ(ParseDataTypeName(""), -1);
    EXPECT_STREQ(DataTypeToName(15), "eICON");
    // Numbers without a name fall back to the same text that reads as -1, so an unknown type
    // survives writing and reading as no type.
    EXPECT_STREQ(DataTypeToName(99), "eNoData");
    EXPECT_STREQ(DataTypeToName(-1), "eNoData");

    EXPECT_EQ(ParseExplainType("eattack"), 10);
    EXPECT_EQ(ParseExplainType("eEXPERIENCE_SEAPENALTY"), 22);
    // The default and unknown names both give 23. Writing 23 gives an empty text, so the default
    // cannot be told from a missing value in a file.
    EXPECT_EQ(ParseExplainType("eDefaultType"), 23);
    EXPECT_EQ(ParseExplainType("unknown"), 23);
    EXPECT_STREQ(ExplainTypeToName(10), "eATTACK");
    EXPECT_STREQ(ExplainTypeToName(23), "");
    EXPECT_STREQ(ExplainTypeToName(-3), "");

    NiRefString kName;
    std::int32_t iType = 0;
    ParseDataLinkText("id:DID_HP type:eint", kName, iType);
    EXPECT_STREQ(kName.GetText(), "DID_HP");
    EXPECT_EQ(iType, 0);
    ParseDataLinkText("id:DID_HP", kName, iType);
    EXPECT_STREQ(kName.GetText(), "DID_HP");
    // A missing type resets the output to -1, although it held 0 from the call before.
    EXPECT_EQ(iType, -1);
    // The text has to begin with the id key. Otherwise neither part is taken, not even the type,
    // which is valid by itself.
    ParseDataLinkText("name:DID_HP type:eINT", kName, iType);
    EXPECT_STREQ(kName.GetText(), "");
    EXPECT_EQ(iType, -1);
    EXPECT_STREQ(DataLinkToText("DID_HP", 15).GetText(), "id:DID_HP type:eICON");
}

TEST(UIValueTextTest, PartsLongerThanAnyBufferAreReadWhole)
{
    // The name is 604 characters long. Reading the right type after it shows that the parser
    // neither cuts the name nor loses its place behind it.
    const std::string kLongName = "DID_" + std::string(600, 'X');
    NiRefString kName;
    std::int32_t iType = 0;
    ParseDataLinkText(("id:" + kLongName + " type:eBOOL").c_str(), kName, iType);
    EXPECT_EQ(kName.GetText(), kLongName);
    EXPECT_EQ(iType, 2);
}

TEST(UIValueTextTest, FontAndSizeTexts)
{
    NiRefString kName;
    std::uint32_t uiSize = 0;
    ParseFontText("font:Nanum Gothic size:12", kName, uiSize);
    EXPECT_STREQ(kName.GetText(), "Nanum Gothic");
    EXPECT_EQ(uiSize, 12u);
    EXPECT_STREQ(FontToText("Nanum Gothic", 12).GetText(), "font:Nanum Gothic size:12");
    // An empty font name must survive writing and reading without the size being taken for the
    // name.
    ParseFontText(FontToText("", 14).GetText(), kName, uiSize);
    EXPECT_STREQ(kName.GetText(), "");
    EXPECT_EQ(uiSize, 14u);
    // Every "font:" is dropped, then every " size:" read as a comma, each scanned left to right once.
    const struct
    {
        const char* pcText;
        const char* pcName;
        std::uint32_t uiSize;
    } akCases[] = {
        {"font:font:Dotum size:9", "Dotum", 9},
        {"fofont:nt:Gulim size:10", "font:Gulim", 10},
        {"font:A size: size:7", "A", 7},
        {"font:B size:11 size:3", "B", 11},
        {"font:C", "C", 0},
        {"", "", 0},
    };
    // In the second text, removing the inner "font:" joins the rest into a new "font:", which
    // stays because the scan has already passed it. In the third, two commas in a row enclose
    // nothing and 7 is still the size, so empty parts are skipped. In the fourth, the first size
    // wins and the 3 is ignored.
    for (const auto& kCase : akCases)
    {
        ParseFontText(kCase.pcText, kName, uiSize);
        EXPECT_STREQ(kName.GetText(), kCase.pcName) << kCase.pcText;
        EXPECT_EQ(uiSize, kCase.uiSize) << kCase.pcText;
    }

    std::int16_t sWidth = 0;
    std::int16_t sHeight = 0;
    ParseSizeText("width:32 height:-8", sWidth, sHeight);
    EXPECT_EQ(sWidth, 32);
    EXPECT_EQ(sHeight, -8);
    EXPECT_STREQ(SizeToText(sWidth, sHeight).GetText(), "width:32 height:-8");
}

class CmdNothing : public CAppCommandBase
{
public:
    // The command exists so that a name can be registered, so its clone has no state to copy.
    CAppCommandBase* Clone() const override { return new CmdNothing; }
    std::int32_t Execute() override { return 0; }
};

TEST(UIValueTextTest, CommandLinkTextsNameCommandsByTheirRegisteredNames)
{
    // This test has no fixture, so it creates the command manager itself. It has to destroy it at
    // the end, after the last conversion that looks up a name.
    CAppCommandManager::Create();
    const std::int32_t iOpen = CAppCommandManager::GetInstance()->Register("CID_OPEN", new CmdNothing);
    std::int32_t iID = 0;
    NiRefString kParam;
    ParseCommandLinkText("id:CID_OPEN data:3,DBCLICK", iID, kParam);
    EXPECT_EQ(iID, iOpen);
    // Everything after the data key belongs to the parameter, the comma included.
    EXPECT_STREQ(kParam.GetText(), "3,DBCLICK");
    ParseCommandLinkText("id:CID_OPEN", iID, kParam);
    EXPECT_EQ(iID, iOpen);
    EXPECT_STREQ(kParam.GetText(), "");
    ParseCommandLinkText("id:CID_MISSING data:x", iID, kParam);
    // The id comes from the registered names, so a name that was not registered gives -1 and not
    // the id of the previous call.
    EXPECT_EQ(iID, -1);
    EXPECT_STREQ(CommandLinkToText(iOpen, "7").GetText(), "id:CID_OPEN data:7");
    CAppCommandManager::DestroyInstance();
}

// An enumeration over a test control's horizontal alignment.
class HorizontalAlignProperty : public UIEnumProperty
{
public:
    HorizontalAlignProperty() : UIEnumProperty("hor", "AlignInfo") {}

protected:
    void AddItems() override { AddHorizontalAlignItems(); }
    bool GetInt(UIObjectBase* pkObject, std::int32_t& iValue) override
    {
        // With no object there is no value to report, and false says so while iValue stays
        // untouched.
        if (!pkObject)
            return false;
        std::int32_t iVertical = 0;
        pkObject->GetAlign(iVertical, iValue);
        return true;
    }
    // SetAlign takes both directions at once, so the current vertical value is read first and
    // passed back. Passing 0 in its place would clear the vertical alignment whenever the
    // horizontal one is edited.
    void SetInt(UIObjectBase* pkObject, std::int32_t iValue) override
    {
        std::int32_t iVertical = 0;
        std::int32_t iHorizontal = 0;
        pkObject->GetAlign(iVertical, iHorizontal);
        pkObject->SetAlign(iVertical, iValue);
    }
};

class UIPropertyTest : public UITest
{
};

TEST_F(UIPropertyTest, EnumerationsMatchNamesExactlyAndWriteOnlyKnownValues)
{
    HorizontalAlignProperty kProperty;
    kProperty.FillItems();
    kProperty.FillItems(); // refilled, not doubled
    EXPECT_EQ(kProperty.GetItemCount(), 4u);

    NiRefPtr<UIObjectBase> spControl = Control(nullptr, 0, 0, 10, 10);
    // The vertical value of 4 is there to show that setting the horizontal one does not disturb
    // it.
    spControl->SetAlign(4, 0);
    kProperty.SetValue(spControl, "CENTER");
    std::int32_t iVertical = 0;
    std::int32_t iHorizontal = 0;
    spControl->GetAlign(iVertical, iHorizontal);
    EXPECT_EQ(iVertical, 4);
    EXPECT_EQ(iHorizontal, 5);

    // Names must match in case too, and null is ignored. Both leave the 5 set by "CENTER" in
    // place.
    kProperty.SetValue(spControl, "center");
    kProperty.SetValue(spControl, nullptr);
    spControl->GetAlign(iVertical, iHorizontal);
    EXPECT_EQ(iHorizontal, 5);

    NiRefString kText;
    kProperty.GetValue(kText, spControl);
    EXPECT_STREQ(kText.GetText(), "CENTER");
    // No item stands for 2, so the text comes out empty and the old "CENTER" is replaced.
    spControl->SetAlign(0, 2);
    kProperty.GetValue(kText, spControl);
    EXPECT_STREQ(kText.GetText(), "");

    kProperty.ReleaseItems();
    EXPECT_EQ(kProperty.GetItemCount(), 0u);
    // After the items are released no name can be resolved, so even a valid one leaves the 2
    // untouched.
    kProperty.SetValue(spControl, "LEFT");
    spControl->GetAlign(iVertical, iHorizontal);
    EXPECT_EQ(iHorizontal, 2);
}

TEST(UIListPropertyTest, ItemsKeepTheirSlotsWhenRemoved)
{
    UIListProperty kList("CommandLinkInfo", eUIPROP_COMMANDLINK, "CommandLinkInfo");
    const char* pcName = nullptr;
    double dValue = 0.0;
    EXPECT_FALSE(kList.GetItemAt(0, pcName, dValue));
    kList.AddItem("a", 1);
    kList.AddItem("b", 2);
    kList.AddItem("a", 3);
    kList.AddItem("c", 4);
    // Two entries share the name "a", and the search returns the first in slot order.
    ASSERT_TRUE(kList.FindValue("a", dValue));
    EXPECT_EQ(dValue, 1.0);
    EXPECT_FALSE(kList.FindValue("A", dValue));
    ASSERT_TRUE(kList.FindName(4, pcName));
    EXPECT_STREQ(pcName, "c");

    // Removes the first "a" and leaves its slot empty, so the count stays 4 and the other items
    // keep their indexes. The search by name then skips the gap and finds the second "a" with 3.
    kList.RemoveItem("a");
    EXPECT_EQ(kList.GetItemCount(), 4u);
    EXPECT_FALSE(kList.GetItemAt(0, pcName, dValue));
    ASSERT_TRUE(kList.FindValue("a", dValue));
    EXPECT_EQ(dValue, 3.0);
    // A removed item in the last slot does shorten the list, from 4 to 3. The empty slot 0
    // remains, which is why "b" is still found at index 1. Code that walks the list must therefore
    // expect GetItemAt to fail below the count.
    kList.RemoveItem("c");
    EXPECT_EQ(kList.GetItemCount(), 3u);
    ASSERT_TRUE(kList.GetItemAt(1, pcName, dValue));
    EXPECT_STREQ(pcName, "b");

    kList.ClearItems();
    EXPECT_EQ(kList.GetItemCount(), 0u);
    // Clearing drops the empty slots as well, so the next item makes a count of 1.
    kList.AddItem("d", 5);
    EXPECT_EQ(kList.GetItemCount(), 1u);
}
} // namespace
