/*
 * Checks the process-wide list of live textures, the settings a texture holds, the built-in
 * replacement images and the lookup of textures by name. The list tests take a snapshot by walking
 * from the head and compare positions relative to each other, so textures alive before the test do
 * no harm. The replacement images and their format are static state, so that test sets the format
 * it needs first. The search-all test relies on the same list: textures answer from there without
 * being stored in the palette.
 */
#include "NiObjectStream.h"
#include "NiPixelData.h"
#include "NiSourceTexture.h"
#include "NiTexturePalette.h"
#include "TextureTestObjects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// The snapshot holds raw pointers and takes no references, so its entries are valid only while the
// textures live.
std::vector<NiTexture*> TextureList()
{
    std::vector<NiTexture*> kList;
    for (NiTexture* pkTexture = NiTexture::GetListHead(); pkTexture; pkTexture = pkTexture->GetNext())
        kList.push_back(pkTexture);
    return kList;
}

// Positions of the textures in the list, -1 for those not in it.
std::vector<int> ListPositions(const std::vector<NiTexture*>& kTextures)
{
    // One snapshot serves the whole query, which keeps the returned positions comparable with each
    // other.
    const std::vector<NiTexture*> kList = TextureList();
    std::vector<int> kPositions;
    for (NiTexture* pkTexture : kTextures)
    {
        int iPosition = -1;
        // The scan runs on after a match, so the last one counts: a texture at positions 0 and 2
        // would be reported as 2.
        for (std::size_t i = 0; i < kList.size(); i++)
            iPosition = kList[i] == pkTexture ? static_cast<int>(i) : iPosition;
        kPositions.push_back(iPosition);
    }
    return kPositions;
}

TEST(NiTextureTest, EveryTextureIsListedFromCreationToDestruction)
{
    NiRefPtr<NiTexture> spA = new TestFixedTexture;
    NiRefPtr<NiTexture> spB = new TestFixedTexture;
    NiRefPtr<NiTexture> spC = new TestFixedTexture;
    EXPECT_EQ(NiTexture::GetListTail(), spC.Get());
    // If other textures already fill positions 0 to 2, A, B and C are expected at 3, 4 and 5.
    std::vector<int> kPositions = ListPositions({spA, spB, spC});
    ASSERT_NE(kPositions[0], -1);
    EXPECT_EQ(kPositions[1], kPositions[0] + 1);
    EXPECT_EQ(kPositions[2], kPositions[0] + 2);

    // Unlinking from the middle, then the tail, keeps the chain intact in both directions.
    NiTexture* pkA = spA;
    NiTexture* pkC = spC;
    // This was the only reference to B, so clearing it destroys the texture. The raw pointers to A
    // and C add no references, which is why clearing spC below destroys C as well.
    spB = nullptr;
    EXPECT_EQ(pkA->GetNext(), pkC);
    EXPECT_EQ(pkC->GetPrev(), pkA);
    spC = nullptr;
    EXPECT_EQ(NiTexture::GetListTail(), pkA);
    EXPECT_EQ(pkA->GetNext(), nullptr);
    // The tail sits at size minus one: with four textures left, A must be at 3.
    EXPECT_EQ(ListPositions({pkA}).front(), static_cast<int>(TextureList().size()) - 1);
}

TEST(NiTextureTest, PreferencesAndRendererDataAreOwnedByTheTexture)
{
    NiRefPtr<NiTexture> spTexture = new TestFixedTexture;
    const NiTexture::FormatPrefs kDefault;
    EXPECT_EQ(spTexture->GetFormatPrefs().m_ePixelLayout, NiTexture::PL_DEFAULT);
    EXPECT_EQ(spTexture->GetFormatPrefs().m_eAlphaFormat, NiTexture::AF_DEFAULT);
    EXPECT_EQ(spTexture->GetFormatPrefs().m_eMipMapped, NiTexture::MM_DEFAULT);
    NiTexture::FormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = NiTexture::PL_COMPRESSED;
    spTexture->SetFormatPrefs(kPrefs);
    // Only the pixel layout was changed, so the comparison must notice a difference in a single
    // field.
    EXPECT_FALSE(spTexture->GetFormatPrefs() == kDefault);

    // Replacing and destroying free the renderer data (the sanitizer build reports a leak otherwise).
    spTexture->SetRendererData(new NiTexture::RendererData(8, 4));
    spTexture->SetRendererData(new NiTexture::RendererData(16, 2));
    EXPECT_EQ(spTexture->GetRendererData()->GetWidth(), 16u);
    EXPECT_TRUE(HasViewerLine(spTexture, "--- NiTexture ---"));
}

TEST(NiTextureTest, ReplacementImagesAreCheckersOfTheirCodeColours)
{
    NiTexture::SetReplacementFormat(NiTexelFormat::RGBA32);
    // Codes without the top bit, and 0x8000000A, just past the highest code used below, have no
    // image.
    EXPECT_EQ(NiTexture::GetReplacementTexture(nullptr, 0), nullptr);
    EXPECT_EQ(NiTexture::GetReplacementTexture(nullptr, 0x7FFFFFFF), nullptr);
    EXPECT_EQ(NiTexture::GetReplacementTexture(nullptr, 0x8000000A), nullptr);

    // 0x80000001: blue at top-left and bottom-right, yellow at the other two cells, opaque.
    NiPixelData* pkData = NiTexture::GetReplacementTexture(nullptr, 0x80000001);
    ASSERT_NE(pkData, nullptr);
    EXPECT_EQ(pkData->LevelWidth(0), 32u);
    EXPECT_EQ(pkData->GetFaces(), 1u);
    // Rows are 32 pixels of 4 bytes with no padding: (16, 0) starts at byte 64, (0, 16) at byte
    // 2048. The bytes are widened to int so that a failure prints numbers.
    auto Pixel = [pkData](std::uint32_t x, std::uint32_t y)
    {
        const std::uint8_t* puc = pkData->LevelPixels(0, 0) + (y * 32 + x) * 4;
        return std::vector<int>{puc[0], puc[1], puc[2], puc[3]};
    };
    const std::vector<int> kBlue{0, 0, 255, 255};
    const std::vector<int> kYellow{255, 255, 0, 255};
    EXPECT_EQ(Pixel(0, 0), kBlue);
    EXPECT_EQ(Pixel(31, 31), kBlue);
    EXPECT_EQ(Pixel(16, 0), kYellow);
    EXPECT_EQ(Pixel(0, 16), kYellow);
    // Cells are 16 by 16 pixels, so (15, 15) is still in the top-left cell while (16, 0) opens the
    // next one.
    EXPECT_EQ(Pixel(15, 15), kBlue);

    // Cached per code; cube-map codes have six faces.
    EXPECT_EQ(NiTexture::GetReplacementTexture(nullptr, 0x80000001), pkData);
    for (std::uint32_t uiCode : {0x80000002u, 0x80000007u, 0x80000008u, 0x80000009u})
        EXPECT_EQ(NiTexture::GetReplacementTexture(nullptr, uiCode)->GetFaces(), 6u) << std::hex << uiCode;

    // A new format rebuilds.
    NiRefPtr<NiPixelData> spOld = pkData;
    NiTexture::SetReplacementFormat(NiTexelFormat::BGRA32);
    NiPixelData* pkRebuilt = NiTexture::GetReplacementTexture(nullptr, 0x80000001);
    ASSERT_NE(pkRebuilt, nullptr);
    // spOld keeps the first image alive, so the new one cannot be given the same address and pass
    // for it.
    EXPECT_NE(pkRebuilt, spOld.Get());
    EXPECT_EQ(pkRebuilt->GetPixelFormat(), NiTexelFormat::BGRA32);
    std::uint32_t uiPixel = 0;
    std::memcpy(&uiPixel, pkRebuilt->LevelPixels(0, 0), 4);
    const NiTexelFormat& kFormat = NiTexelFormat::BGRA32;
    // Reading through the mask and shift of the format keeps the check free of assumptions about
    // where each channel lies in the pixel.
    auto Channel = [&](std::int32_t eChannel)
    { return (uiPixel & kFormat.GetChannelMask(eChannel)) >> kFormat.GetChannelShift(eChannel); };
    EXPECT_EQ(Channel(NiTexelFormat::CH_BLUE), 255u);
    EXPECT_EQ(Channel(NiTexelFormat::CH_RED), 0u);
    EXPECT_EQ(Channel(NiTexelFormat::CH_ALPHA), 255u);
    // The format is static and outlasts the test, so a default one is left for the tests that
    // follow.
    NiTexture::SetReplacementFormat(NiTexelFormat());
}

TEST(NiTexturePaletteTest, StoresReplacesAndReleasesByName)
{
    NiRefPtr<NiTexturePalette> spPalette = new NiTexturePalette(false);
    NiRefPtr<NiTexture> spFirst = new TestFixedTexture(1, 1);
    NiRefPtr<NiTexture> spSecond = new TestFixedTexture(2, 2);
    spPalette->SetTexture("Data\\stone.dds", spFirst);
    // One reference is held by spFirst, the other by the palette.
    EXPECT_EQ(spFirst->GetRefCount(), 2u);
    EXPECT_EQ(spPalette->GetTexture("Data\\stone.dds", nullptr), spFirst.Get());
    // With search-all off, a difference in case is enough to miss the entry.
    EXPECT_EQ(spPalette->GetTexture("data\\stone.dds", nullptr), nullptr);
    spPalette->SetTexture("Data\\stone.dds", spSecond);
    // Storing under a name already in use drops the reference to the former texture and adds no
    // second entry.
    EXPECT_EQ(spFirst->GetRefCount(), 1u);
    EXPECT_EQ(spPalette->GetTexture("Data\\stone.dds", spFirst), spSecond.Get());
    EXPECT_EQ(spPalette->GetCount(), 1u);
    spPalette = nullptr;
    EXPECT_EQ(spSecond->GetRefCount(), 1u);

    // A new stream already has a palette with search-all off, and a name set on the stream can be
    // read back from it.
    NiObjectStream kStream;
    ASSERT_NE(kStream.GetTexturePalette(), nullptr);
    EXPECT_FALSE(kStream.GetTexturePalette()->GetSearchAll());
    kStream.SetTexture("a.tga", spFirst);
    EXPECT_EQ(kStream.GetTexture("a.tga", nullptr), spFirst.Get());
}

TEST(NiTexturePaletteTest, SearchAllFindsOtherSourceTexturesIgnoringCase)
{
    // The names differ only in case, and both textures stay alive so that both can match.
    NiRefPtr<NiSourceTexture> spFirst = NiSourceTexture::Create("Palette\\Wood.dds");
    NiRefPtr<NiSourceTexture> spSecond = NiSourceTexture::Create("palette\\wood.DDS");
    ASSERT_TRUE(spFirst && spSecond);
    NiRefPtr<NiTexturePalette> spPalette = new NiTexturePalette(false);
    // Nothing was stored in this palette, so the lookup fails until search-all is switched on.
    EXPECT_EQ(spPalette->GetTexture("PALETTE\\WOOD.dds", nullptr), nullptr);
    spPalette->SetSearchAll(true);
    EXPECT_EQ(spPalette->GetTexture("PALETTE\\WOOD.dds", nullptr), spFirst.Get());
    // The requester itself is skipped: the next match answers.
    EXPECT_EQ(spPalette->GetTexture("PALETTE\\WOOD.dds", spFirst), spSecond.Get());
    EXPECT_EQ(spPalette->GetTexture("palette\\other.dds", nullptr), nullptr);
    // Non-source textures have no file name and never match.
    NiRefPtr<NiTexture> spFixed = new TestFixedTexture;
    EXPECT_EQ(spPalette->GetTexture("", nullptr), nullptr);
}
} // namespace
