// The pictures of the pixel tests: screen textures composed on the CPU agree with what the GL device draws (texels
// one to one, the rectangle's colour, alpha blending, a rectangle wrapped from the left edge), PNG files keep a
// picture exactly, and a comparison names the pixels that differ.
#include <cstdio>

#include <gtest/gtest.h>

#include "NiDX9GLRendererTest.h"
#include "NiScreenTexture.h"
#include "NiTestPicture.h"
#include "NiTexturingProperty.h"

namespace
{
class NiTestPictureGLTest : public NiDX9GLRendererTest
{
protected:
    NiTestPictureGLTest() : NiDX9GLRendererTest(true, 64, 48) {}
};

// A 32x32 texture of a gradient: red rises along x, green along y, alpha in steps by column.
NiSourceTexture* GradientTexture()
{
    NiPixelData* pkPixels = new NiPixelData(32, 32, NiTexelFormat::RGBA32);
    for (std::uint32_t uiY = 0; uiY < 32; ++uiY)
    {
        for (std::uint32_t uiX = 0; uiX < 32; ++uiX)
        {
            std::uint8_t* pucTexel = pkPixels->GetPixels() + (uiY * 32 + uiX) * 4;
            pucTexel[0] = std::uint8_t(uiX * 8);
            pucTexel[1] = std::uint8_t(uiY * 8);
            pucTexel[2] = 40;
            pucTexel[3] = uiX < 24 ? 255 : std::uint8_t(uiX * 4);
        }
    }
    NiSourceTexture* pkTexture = NiSourceTexture::CreateFromPixelData(pkPixels);
    return pkTexture;
}

TEST_F(NiTestPictureGLTest, ComposedScreenTexturesMatchTheDevice)
{
    for (const auto eMode : {NiTexturingProperty::APPLY_MODULATE, NiTexturingProperty::APPLY_REPLACE})
    {
        SCOPED_TRACE(int(eMode));
        NiRefPtr<NiScreenTexture> spScreen = new NiScreenTexture(GradientTexture());
        spScreen->GetTexturingProperty()->SetApplyMode(eMode);
        spScreen->AddScreenRect(2, 3, 32, 32, 0, 0);
        spScreen->AddScreenRect(10, 30, 20, 12, 4, 8, NiColorA(0.5f, 1.0f, 0.25f, 0.75f));
        spScreen->AddScreenRect(36, -6, 12, 10, 20, 2, NiColorA(1.0f, 0.5f, 1.0f, 1.0f)); // wraps to column 58

        ASSERT_TRUE(BeginFrame());
        m_spRenderer->RenderScreenTexture(spScreen);
        ASSERT_NO_FATAL_FAILURE(EndFrame());

        NiTestPicture kExpected(64, 48, 0x000040);
        ASSERT_NO_FATAL_FAILURE(kExpected.Compose(*spScreen));
        const NiTestPicture kActual = Picture();
        ASSERT_EQ(kActual.GetWidth(), 64u);
        EXPECT_TRUE(
            PicturesMatch(kActual, kExpected, 3,
                          eMode == NiTexturingProperty::APPLY_MODULATE ? "compose_modulate" : "compose_replace"));
        // The wrapped rectangle's right part is really there.
        EXPECT_NE(kActual.At(60, 40), 0x000040u);
    }
}

TEST(NiTestPictureTest, PNGFilesKeepThePictureAndComparisonsNameTheDifferingPixels)
{
    NiTestPicture kPicture(5, 3, 0x102030);
    kPicture.Set(4, 2, 0xFF8001);
    ASSERT_TRUE(kPicture.WritePNG("picture_roundtrip.png"));
    NiTestPicture kRead;
    ASSERT_TRUE(NiTestPicture::ReadPNG("picture_roundtrip.png", kRead));
    std::remove("picture_roundtrip.png");
    EXPECT_TRUE(PicturesMatch(kRead, kPicture, 0, "roundtrip"));

    NiTestPicture kOther = kPicture;
    kOther.Set(1, 1, 0x102035);
    EXPECT_TRUE(PicturesMatch(kOther, kPicture, 5, "within_tolerance"));
    const ::testing::AssertionResult kResult = PicturesMatch(kOther, kPicture, 4, "differs");
    EXPECT_FALSE(kResult);
    EXPECT_NE(std::string(kResult.message()).find("(1, 1) is #102035"), std::string::npos) << kResult.message();
    std::remove("differs.actual.png");
    std::remove("differs.expected.png");
    EXPECT_FALSE(PicturesMatch(NiTestPicture(4, 3), kPicture, 255, "size"));
    std::remove("size.actual.png");
    std::remove("size.expected.png");
    EXPECT_FALSE(MatchesGolden(kPicture, "no_such_folder/missing.png", 0));
    std::remove("missing.actual.png");
}
} // namespace
