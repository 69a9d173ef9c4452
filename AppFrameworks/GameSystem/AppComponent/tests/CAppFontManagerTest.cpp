// The font manager over a small installation: font settings files of the Korean region in "Data/Font".
#include "CAppFontManager.h"
#include "CAppPathManager.h"
#include "TestFolder.h"
#include "TextTestSupport.h"
#include "wingdi.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
class FontInstallation
{
public:
    explicit FontInstallation(const std::string& kSettings)
    {
        BoxFace();
        m_kFolder.WriteFile("Data/Font/FontSetting_Kr.ini", kSettings);
        std::filesystem::create_directories(m_kFolder.Path("Bin"));
        CAppPathManager::Create();
        g_pkAppPathManager->m_iRegion = 0;
        g_pkAppPathManager->BuildFromModuleFileName(m_kFolder.Path("Bin/gameclient").c_str());
    }
    ~FontInstallation()
    {
        CAppFontManager::DestroyInstance();
        CAppPathManager::Destroy();
    }
    TestFolder m_kFolder;
};
} // namespace

TEST(CAppFontManagerTest, SettingsMakeDefaultBitmapAndCentreFonts)
{
    FontInstallation kInstall("[DEFAULT_FONT]\r\nCOUNT=3\r\n"
                              "FONT_SIZE_0=0\r\nFONT_TEXTURE_0=256\r\nFONT_NAME_0=TestBox\r\n"
                              "FONT_SIZE_1=12\r\nFONT_TEXTURE_1=256\r\nFONT_NAME_1=TestBox\r\n"
                              "FONT_SIZE_2=12\r\nFONT_TEXTURE_2=512\r\nFONT_NAME_2=TestBox\r\n"
                              "[BITMAP_FONT]\r\nCOUNT=1\r\n"
                              "FONT_NAME_0=Wrong\r\nFONT_SIZE_0=10\r\n"
                              "FONT_NAME_1=Digits\r\nFONT_SIZE_1=20\r\nFONT_TEXTURE_1=digits.tga\r\n"
                              "FONT_GLYPHSET_1=0123456789\r\n");
    ImageReadersInstalled kReaders;
    kInstall.m_kFolder.WriteFile("Data/Font/digits.tga", MakeTGA(200, 20, 0xFFFFFFFF));
    CAppFontManager* pkFonts = CAppFontManager::GetInstance();

    // Entry 0 (size 0) is skipped, entry 2 repeats face and size: the second entry is the one default font.
    NiMBCFont* pkDefault = pkFonts->GetDefaultFont();
    ASSERT_NE(pkDefault, nullptr);
    EXPECT_TRUE(pkDefault->Matches("TestBox", 12));
    EXPECT_EQ(pkDefault->GetPageSize(), 256);
    EXPECT_EQ(pkFonts->GetFont(0), pkDefault);
    // Without a chat font name the chat font is the default font.
    EXPECT_EQ(pkFonts->GetChatFont(), pkDefault);
    // The bitmap font reads the keys ending in _1.
    NiMBCFont* pkDigits = pkFonts->FindFont("Digits", 20);
    ASSERT_NE(pkDigits, nullptr);
    EXPECT_TRUE(pkDigits->IsBitmapFont());
    EXPECT_NE(pkDigits->GetGlyph("7", false, 0), nullptr);
    EXPECT_EQ(pkFonts->FindFont("Wrong", 10), nullptr);
    // Without a centre-message name the font is made under the missing-value text, size 20.
    EXPECT_STREQ(pkFonts->GetCenterMessageFontName(), "STRING_DEFAULT");
    EXPECT_EQ(pkFonts->GetCenterMessageFontSize(), 20);
    EXPECT_NE(pkFonts->FindFont("STRING_DEFAULT", 20), nullptr);
    EXPECT_EQ(pkFonts->GetFontCount(), 3u);

    // Adding an existing face and size with another page size keeps the first font.
    EXPECT_FALSE(pkFonts->AddFont("TestBox", 12, 1024));
    EXPECT_EQ(pkFonts->FindFont("TestBox", 12)->GetPageSize(), 256);
    EXPECT_TRUE(pkFonts->AddFont("TestBox", 13, 1024));
    EXPECT_EQ(pkFonts->FindFont("testbox", 13), nullptr); // exact names
}

TEST(CAppFontManagerTest, ChatFontFontFilesAndFallback)
{
    const char* pcSerif = "/usr/share/fonts/truetype/nanum/NanumMyeongjo.ttf";
    FontInstallation kInstall("[LOAD_FONT]\r\nCOUNT=2\r\nFONT_NAME_0=Serif.ttf\r\n"
                              "[CHATTING_FONT]\r\nFONT_NAME=TestBox\r\n"
                              "[DEFAULT_FONT]\r\nCOUNT=1\r\nFONT_SIZE_0=40000\r\nFONT_TEXTURE_0=512\r\n"
                              "FONT_NAME_0=TestBox\r\n"
                              "[CENTERSYSTEMMSG_FONT]\r\nFONT_NAME=TestBox\r\nFONT_SIZE=18\r\n");
    const bool bSerif = std::filesystem::exists(pcSerif);
    if (bSerif)
        std::filesystem::copy_file(pcSerif, kInstall.m_kFolder.Path("Data/Font/Serif.ttf"));
    CAppFontManager* pkFonts = CAppFontManager::GetInstance();

    // A separate chat font (defaults 14 and 512), not in the list.
    NiMBCFont* pkChat = pkFonts->GetChatFont();
    ASSERT_NE(pkChat, nullptr);
    EXPECT_TRUE(pkChat->Matches("TestBox", 14));
    EXPECT_EQ(pkChat->GetPageSize(), 512);
    EXPECT_EQ(pkFonts->FindFont("TestBox", 14), nullptr);
    // A size GDI cannot make is skipped; with no default font a 12-pixel font of the default face stands in,
    // and Korean text measures its size in it.
    NiMBCFont* pkDefault = pkFonts->GetDefaultFont();
    ASSERT_NE(pkDefault, nullptr);
    EXPECT_TRUE(pkDefault->Matches("", 12));
    const NiMBCGlyph* pkGlyph = pkDefault->GetGlyph("\xB0\xA1", true, 0);
    ASSERT_NE(pkGlyph, nullptr);
    EXPECT_EQ(pkGlyph->m_usHeight, 12 + 2);
    EXPECT_NE(pkFonts->FindFont("TestBox", 18), nullptr);

    // The font file is installed while the manager lives and removed with it.
    const std::string kFile = g_pkAppPathManager->m_szFontPath + std::string("Serif.ttf");
    if (bSerif)
    {
        EXPECT_EQ(AddFontResourceA(kFile.c_str()), 1); // a second registration of the same file
        EXPECT_TRUE(RemoveFontResourceA(kFile.c_str()));
    }
    CAppFontManager::DestroyInstance();
    EXPECT_FALSE(RemoveFontResourceA(kFile.c_str()));
}
