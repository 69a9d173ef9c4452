/*
 * Tests the typed readers and writers for INI settings, and the colour parser, on real files in a
 * test folder. Each test gets a freshly written Option.ini, and debug output is diverted into a
 * string so that reports can be checked. The cases centre on how a missing key, a stored marker
 * text and an unreadable value lead to different results.
 */
#include "AppIniUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <Win32Detail.h>
#include <windows.h>

#include "NiColor.h"
#include "NiRefString.h"
#include "TestFolder.h"

namespace
{
// Shared by all tests of the fixture, so SetUp empties it. Captured texts are appended, which
// means a test must clear it before checking a later report separately.
std::string s_kDebugText;
void CaptureDebug(const char* pcText)
{
    s_kDebugText += pcText ? pcText : "";
}

class AppIniUtilTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_kFile = m_kFolder.Path("Option.ini");
        // Marker stores the very text that the readers use to signal a missing key, so a key can
        // be present and still read as absent.
        m_kFolder.WriteFile("Option.ini", "[GAME]\nBoolTrue=true\nBoolFalse=False\nBoolYes=Yes\nMarker=STRING_DEFAULT\n"
                                          "Red=255,0,0\nHalf=255, 128, 0\nWord=red\nDefaultWord=DEFAULT\nNum=7\n"
                                          "Float=2.5\nNoNumber=abc\n");
        m_pfnOldHook = detail::SetOutputDebugStringHook(CaptureDebug);
        s_kDebugText.clear();
    }
    // Puts back the earlier hook, so that later tests do not write into this capture.
    void TearDown() override { detail::SetOutputDebugStringHook(m_pfnOldHook); }

    const char* File() const { return m_kFile.c_str(); }

    TestFolder m_kFolder;
    std::string m_kFile;
    detail::OutputDebugStringHook m_pfnOldHook = nullptr;
};

TEST_F(AppIniUtilTest, BoolReadsTrueAndFalseInAnyCaseElseTheDefault)
{
    EXPECT_TRUE(GetINI_Bool(File(), "GAME", "BoolTrue", false));
    EXPECT_FALSE(GetINI_Bool(File(), "GAME", "BoolFalse", true));
    // "Yes" is neither true nor false. Asking with both defaults shows that the result follows the
    // default and not the text.
    EXPECT_TRUE(GetINI_Bool(File(), "GAME", "BoolYes", true));
    EXPECT_FALSE(GetINI_Bool(File(), "GAME", "BoolYes", false));
    EXPECT_TRUE(GetINI_Bool(File(), "GAME", "Missing", true));
    EXPECT_TRUE(GetINI_Bool(File(), "GAME", "Marker", true)); // the marker itself reads as missing
}

TEST_F(AppIniUtilTest, StringReportsMissingKeysThroughTheMarker)
{
    char acValue[64];
    // With the marker as default, false means the key is missing, though the buffer is still
    // filled. With another default, as further below, a missing key returns true.
    EXPECT_FALSE(GetINI_String(File(), "GAME", "Missing", acValue, sizeof(acValue), "STRING_DEFAULT"));
    EXPECT_STREQ(acValue, "STRING_DEFAULT");
    EXPECT_TRUE(GetINI_String(File(), "GAME", "Word", acValue, sizeof(acValue), "STRING_DEFAULT"));
    EXPECT_STREQ(acValue, "red");
    EXPECT_TRUE(GetINI_String(File(), "GAME", "Missing", acValue, sizeof(acValue), "fallback"));
    EXPECT_STREQ(acValue, "fallback");
    // A null default is refused even though the key exists.
    EXPECT_FALSE(GetINI_String(File(), "GAME", "Word", acValue, sizeof(acValue), nullptr));

    NiRefString kValue;
    // A stored marker and a missing key both come back as "DEFAULT", not as the marker itself.
    GetINI_StringOrDefault(kValue, File(), "GAME", "Marker");
    EXPECT_STREQ(kValue.GetText(), "DEFAULT");
    GetINI_StringOrDefault(kValue, File(), "GAME", "Missing");
    EXPECT_STREQ(kValue.GetText(), "DEFAULT");
    GetINI_StringOrDefault(kValue, File(), "GAME", "Word");
    EXPECT_STREQ(kValue.GetText(), "red");
}

TEST_F(AppIniUtilTest, NumbersAndDefaults)
{
    EXPECT_EQ(GetINI_Int(File(), "GAME", "Num", 3), 7);
    EXPECT_EQ(GetINI_Int(File(), "GAME", "Missing", 3), 3);
    EXPECT_FLOAT_EQ(GetINI_Float(File(), "GAME", "Float", 1.0f), 2.5f);
    EXPECT_FLOAT_EQ(GetINI_Float(File(), "GAME", "Missing", 1.25f), 1.25f);
    // The key exists, so the default does not apply; text without a number reads as 0.
    EXPECT_FLOAT_EQ(GetINI_Float(File(), "GAME", "NoNumber", 1.25f), 0.0f);
    EXPECT_EQ(GetINI_Int(m_kFolder.Path("none.ini").c_str(), "GAME", "Num", 9), 9);
}

TEST_F(AppIniUtilTest, ColoursFromSettingTexts)
{
    const NiColor kDefault(0.1f, 0.2f, 0.3f);
    NiColor kColor;
    GetINI_RGB(kColor, File(), "GAME", "Red", kDefault);
    EXPECT_EQ(kColor, NiColor(1.0f, 0.0f, 0.0f));
    GetINI_RGB(kColor, File(), "GAME", "Half", kDefault);
    // 128 / 255 = 0.50196; the blanks after the commas do no harm.
    EXPECT_NEAR(kColor.g, 0.50196f, 1e-5f);
    EXPECT_TRUE(s_kDebugText.empty());

    GetINI_RGB(kColor, File(), "GAME", "Word", kDefault);
    // A word that is no colour gives mid grey instead of the caller's default, and GetColor()
    // reports it.
    EXPECT_EQ(kColor, NiColor(0.5f, 0.5f, 0.5f));
    EXPECT_NE(s_kDebugText.find("GetColor()"), std::string::npos);

    for (const char* pcKey : {"Missing", "DefaultWord", "Marker"})
    {
        // Cleared on every pass, so that a report from the previous key cannot satisfy the check.
        s_kDebugText.clear();
        GetINI_RGB(kColor, File(), "GAME", pcKey, kDefault);
        EXPECT_EQ(kColor, kDefault) << pcKey;
        EXPECT_NE(s_kDebugText.find("GetINI_RGB()"), std::string::npos) << pcKey;
    }

    // "0" and "-0" count as numbers; a missing third token does not.
    EXPECT_TRUE(GetColor(kColor, "0,-0,255", kDefault));
    EXPECT_EQ(kColor, NiColor(0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(GetColor(kColor, "255,255", kDefault));
    // Failure writes the default over the blue left by the call before.
    EXPECT_EQ(kColor, kDefault);
}

TEST_F(AppIniUtilTest, WritersRoundTripThroughTheFile)
{
    const std::string kNew = m_kFolder.Path("New.ini");
    EXPECT_TRUE(SetINI_Int(kNew.c_str(), "S", "Int", -12));
    EXPECT_TRUE(SetINI_Bool(kNew.c_str(), "S", "Bool", true));
    EXPECT_TRUE(SetINI_Float(kNew.c_str(), "S", "Float", 0.25f));
    EXPECT_TRUE(SetINI_String(kNew.c_str(), "S", "Text", "hello"));
    // A null text is refused, and the "hello" call before it is the successful one.
    EXPECT_FALSE(SetINI_String(kNew.c_str(), "S", "Text", nullptr));

    EXPECT_EQ(GetINI_Int(kNew.c_str(), "S", "Int", 0), -12);
    EXPECT_TRUE(GetINI_Bool(kNew.c_str(), "S", "Bool", false));
    EXPECT_FLOAT_EQ(GetINI_Float(kNew.c_str(), "S", "Float", 0.0f), 0.25f);
    char acValue[32];
    // Reading the values back as strings pins the stored form: six decimals for a float and
    // capitals for a bool, which GetINI_Bool accepts because it ignores case.
    EXPECT_TRUE(GetINI_String(kNew.c_str(), "S", "Float", acValue, sizeof(acValue), "STRING_DEFAULT"));
    EXPECT_STREQ(acValue, "0.250000");
    EXPECT_TRUE(GetINI_String(kNew.c_str(), "S", "Bool", acValue, sizeof(acValue), "STRING_DEFAULT"));
    EXPECT_STREQ(acValue, "TRUE");
    EXPECT_TRUE(IsFileExist(kNew.c_str()));
    EXPECT_FALSE(IsFileExist(m_kFolder.Path("none.ini").c_str()));
}
} // namespace
