// The replacement images renderers draw in place of textures they cannot use.
#include "NiTexture.h"

#include "NiPixelData.h"

#include <cstring>

namespace
{
// Two checker colours, as red, green and blue, and the number of faces that receive the same
// pattern.
struct TextureReplacementSpec
{
    float afColor1[3];
    float afColor2[3];
    std::uint32_t uiFaces;
};

// Indexed by the low bits of the replacement code. Entries 0, 5 and 6 repeat one colour and so
// come out solid; entries 2, 7, 8 and 9 have six faces.
constexpr TextureReplacementSpec s_akReplacementSpecs[NiTexture::REPLACEMENT_COUNT] = {
    {{1, 0, 1}, {1, 0, 1}, 1}, {{0, 0, 1}, {1, 1, 0}, 1}, {{0, 1, 0}, {1, 0, 0}, 6}, {{0, 1, 1}, {1, 1, 0}, 1},
    {{1, 0, 0}, {1, 1, 0}, 1}, {{1, 0, 1}, {1, 0, 1}, 1}, {{0, 1, 1}, {0, 1, 1}, 1}, {{0, 1, 0}, {1, 1, 0}, 6},
    {{0, 1, 0}, {1, 0, 1}, 6}, {{0, 1, 0}, {0, 1, 1}, 6}};

NiRefPtr<NiPixelData> g_aspReplacements[NiTexture::REPLACEMENT_COUNT];
NiTexelFormat g_kReplacementFormat;

// Scales each channel to 0 to 255, shifts it into place and lets the mask trim it. Green 1 in a
// 5:6:5 format (shift 5, mask 0x7E0) gives 0x1FE0, trimmed to 0x7E0, which is full green. This
// relies on the table holding only 0 and 1: a value in between would lose its high bits in a
// narrow channel. A channel with mask 0 adds nothing.
std::uint32_t PackTextureReplacementColor(const NiTexelFormat& kFormat, const float afColor[3])
{
    const float afRGBA[4] = {afColor[0], afColor[1], afColor[2], 1.0f};
    const std::int32_t aeChannels[4] = {NiTexelFormat::CH_RED, NiTexelFormat::CH_GREEN, NiTexelFormat::CH_BLUE,
                                        NiTexelFormat::CH_ALPHA};
    std::uint32_t uiPixel = 0;
    for (std::uint32_t c = 0; c < 4; c++)
    {
        const std::uint32_t uiValue = static_cast<std::uint32_t>(afRGBA[c] * 255.0f);
        const std::uint8_t ucShift = kFormat.GetChannelShift(aeChannels[c]);
        // Shifting a 32-bit value by 32 or more is undefined in C++.
        const std::uint32_t uiShifted = ucShift < 32 ? (uiValue << ucShift) : 0;
        uiPixel |= uiShifted & kFormat.GetChannelMask(aeChannels[c]);
    }
    return uiPixel;
}

NiPixelData* BuildTextureReplacement(std::uint32_t uiIndex)
{
    const TextureReplacementSpec& kSpec = s_akReplacementSpecs[uiIndex];
    const std::uint32_t uiSize = NiTexture::REPLACEMENT_SIZE;
    NiPixelData* pkData = NiPixelData::Create(uiSize, uiSize, g_kReplacementFormat, 1, kSpec.uiFaces);
    if (!pkData)
        return nullptr;

    const std::uint32_t uiStride = pkData->GetPixelStride();
    const std::uint32_t uiColor1 = PackTextureReplacementColor(g_kReplacementFormat, kSpec.afColor1);
    const std::uint32_t uiColor2 = PackTextureReplacementColor(g_kReplacementFormat, kSpec.afColor2);
    for (std::uint32_t f = 0; f < kSpec.uiFaces; f++)
    {
        std::uint8_t* pucFace = pkData->LevelPixels(0, f);
        if (!pucFace)
            continue;
        // Formats below one byte a pixel or packed in blocks carry no per-pixel masks: left blank.
        if (uiStride == 0 || std::uint64_t(uiStride) * uiSize * uiSize != pkData->LevelSize(0))
        {
            std::memset(pucFace, 0, pkData->LevelSize(0));
            continue;
        }
        for (std::uint32_t y = 0; y < uiSize; y++)
        {
            for (std::uint32_t x = 0; x < uiSize; x++)
            {
                // 2 x 2 cells of 16 x 16: top-left and bottom-right take colour 1.
                const bool bFirst = ((x < uiSize / 2) == (y < uiSize / 2));
                const std::uint32_t uiPixel = bFirst ? uiColor1 : uiColor2;
                // Rows follow each other without padding, which the size check above has
                // established: at 4 bytes a pixel the level must be exactly 4096 bytes.
                std::uint8_t* pucPixel = pucFace + (std::uint64_t(y) * uiSize + x) * uiStride;
                // Writes the low byte first, whatever the host order. The packed value has only
                // four bytes, so the rest of a wider pixel is zero.
                for (std::uint32_t b = 0; b < uiStride; b++)
                    pucPixel[b] = b < 4 ? static_cast<std::uint8_t>(uiPixel >> (8 * b)) : 0;
            }
        }
    }
    return pkData;
}
} // namespace

NiPixelData* NiTexture::GetReplacementTexture(NiTexture*, std::uint32_t uiCode)
{
    if (uiCode < REPLACEMENT_FIRST)
        return nullptr;
    const std::uint32_t uiIndex = uiCode & 0x7FFFFFFFu;
    if (uiIndex >= REPLACEMENT_COUNT)
        return nullptr;
    // A failed build leaves the slot null, so the next request tries again. The slot keeps its own
    // reference to the image.
    if (!g_aspReplacements[uiIndex])
        g_aspReplacements[uiIndex] = BuildTextureReplacement(uiIndex);
    return g_aspReplacements[uiIndex];
}

void NiTexture::SetReplacementFormat(const NiTexelFormat& kFormat)
{
    g_kReplacementFormat = kFormat;
    // Cached images are still in the previous format; emptying the slots makes the next request
    // rebuild them in the new one.
    ReleaseReplacementTextures();
}

const NiTexelFormat& NiTexture::GetReplacementFormat()
{
    return g_kReplacementFormat;
}

void NiTexture::ReleaseReplacementTextures()
{
    for (NiRefPtr<NiPixelData>& spData : g_aspReplacements)
        spData = nullptr;
}
