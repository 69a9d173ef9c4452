/*
 * Checks that the slot outline and both emoticon outlines of UIMouseOverManager take their
 * pictures from the expected files and cut the expected squares out of them. The test writes its
 * own PNG files and points CAppPathManager at their folder before it asks for the manager. It then
 * follows each image down to the source texture's file name and to the first rectangle of its
 * screen image.
 */
#include <string>

#include "CAppPathManager.h"
#include "ImageFixtureWriters.h"
#include "NiScreenTexture.h"
#include "NiSourceTexture.h"
#include "NiTexturingProperty.h"
#include "TestFolder.h"
#include "UIStaticImage.h"
#include "UITestSupport.h"
#include "UITextureCache.h"

using namespace ImageFixtures;

namespace
{
std::string Png(std::uint32_t uiWidth, std::uint32_t uiHeight)
{
    PNGSpec kSpec;
    kSpec.uiWidth = uiWidth;
    kSpec.uiHeight = uiHeight;
    // Four bytes for each pixel, all at full value: a 32 x 64 picture takes 8192 bytes.
    kSpec.kRows.assign(uiWidth * uiHeight * 4, 0xFF);
    const Bytes kFile = WritePNG(kSpec);
    return std::string(kFile.begin(), kFile.end());
}

std::string TextureFile(const UIStaticImage* pkImage)
{
    // A null at one step passes through the rest, so a missing image, property, map or source
    // texture ends as an empty string.
    const NiScreenTexture* pkScreen = pkImage ? pkImage->GetScreenImage() : nullptr;
    const NiTexturingProperty* pkTexturing = pkScreen ? pkScreen->GetTexturingProperty() : nullptr;
    const NiTexturingProperty::Map* pkMap = pkTexturing ? pkTexturing->GetBaseMap() : nullptr;
    const NiSourceTexture* pkTexture = pkMap ? NiCastTo<NiSourceTexture>(pkMap->GetTexture()) : nullptr;
    return pkTexture ? std::string(static_cast<const char*>(pkTexture->GetFileName())) : std::string();
}
} // namespace

class UIMouseOverManagerTest : public UITest
{
protected:
    void TearDown() override
    {
        UITest::TearDown();
        UITextureCache::DestroyInstance();
        CAppPathManager::Destroy();
    }
};

TEST_F(UIMouseOverManagerTest, OutlinePicturesComeFromTheLocalizedTextures)
{
    TestFolder kFolder;
    // The slot outline only under its plain name, the emoticon outlines in the English folder.
    kFolder.WriteFile("slotoutline.png", Png(64, 64));
    kFolder.WriteFile("En/slotoutline_emoticon_En.png", Png(32, 64));
    CAppPathManager::Create();
    g_pkAppPathManager->m_iRegion = 0;
    std::snprintf(g_pkAppPathManager->m_szUITexturePath, CAppPathManager::PATH_SIZE, "%s/", kFolder.Root().c_str());

    UIMouseOverManager* pkOver = UIMouseOverManager::GetInstance();
    const struct
    {
        const UIStaticImage* m_pkImage;
        const char* m_pcFile;
        // The small emoticon outline starts at 46 and is 18 high, so it ends at 64, the bottom
        // edge of the 32 x 64 picture.
        std::int16_t m_sTexTop, m_sSize;
    } akCases[] = {
        {pkOver->GetSlotOutline(), "slotoutline.png", 0, 40},
        {pkOver->GetEmoticonOutline(), "En\\slotoutline_emoticon_En.png", 0, 24},
        {pkOver->GetSmallEmoticonOutline(), "En\\slotoutline_emoticon_En.png", 46, 18},
    };
    for (const auto& kCase : akCases)
    {
        ASSERT_NE(kCase.m_pkImage, nullptr) << kCase.m_pcFile;
        ASSERT_NE(kCase.m_pkImage->GetScreenImage(), nullptr) << kCase.m_pcFile;
        const std::string kFile = TextureFile(kCase.m_pkImage);
        // Just the end of the name is compared, since what stands before it depends on the test
        // folder.
        EXPECT_EQ(kFile.substr(kFile.size() - std::string(kCase.m_pcFile).size()), kCase.m_pcFile);
        const NiScreenTexture::ScreenRect& kRect = kCase.m_pkImage->GetScreenImage()->GetScreenRect(0);
        EXPECT_EQ(kRect.m_sTexLeft, 0);
        EXPECT_EQ(kRect.m_sTexTop, kCase.m_sTexTop);
        EXPECT_EQ(kRect.m_sPixWidth, kCase.m_sSize);
        EXPECT_EQ(kRect.m_sPixHeight, kCase.m_sSize);
    }
}
