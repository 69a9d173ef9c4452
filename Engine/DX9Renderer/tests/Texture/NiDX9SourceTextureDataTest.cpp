// Source texture data on the recording device: format selection, level rules, uploads from pixel data and
// persistent data, replacements, updates, cube maps, direct loading and the texture binder.
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include <d3d9.h>

#include "ImageFixtureWriters.h"
#include "NiDX9AdapterCatalog.h"
#include "NiDX9D3DXImageDecoders.h"
#include "NiDX9PersistentSrcTextureRendererData.h"
#include "NiDX9PixelFormatMapping.h"
#include "NiDX9RendererFixture.h"
#include "NiDX9SelectTextureFormat.h"
#include "NiDX9SourceCubeMapData.h"
#include "NiDX9SourceTextureData.h"
#include "NiDX9TextureBinder.h"
#include "NiDX9TextureFactories.h"
#include "NiExtendedImageTranscoder.h"
#include "NiObjectStream.h"
#include "NiPalette.h"
#include "NiPersistentSrcTextureRendererData.h"
#include "NiPixelData.h"
#include "NiSourceCubeMap.h"
#include "NiSourceTexture.h"
#include "NiTextureDefaults.h"
#include "TestFolder.h"

namespace
{
using Bytes = std::vector<std::uint8_t>;
using NiTF = NiTexelFormat;

// A format table holding the chosen slots, each the renderer's description of its Direct3D format.
class FormatTable
{
public:
    // Fills the table the way a renderer would, but without a device. Slots named in kMissing, and
    // slots for which the renderer knows no Direct3D format, keep a null pointer.
    explicit FormatTable(std::initializer_list<std::uint32_t> kMissing = {})
    {
        for (std::uint32_t ui = 0; ui < NiDX9Renderer::TEXTURE_FORMAT_SLOTS; ++ui)
        {
            const D3DFORMAT eFormat = NiDX9Renderer::GetSlotFormat(ui);
            bool bMissing = eFormat == D3DFMT_UNKNOWN;
            for (std::uint32_t uiMissing : kMissing)
                bMissing = bMissing || uiMissing == ui;
            if (bMissing)
                continue;
            NiDX9PixelFormatFromFormat(eFormat, m_akFormats[ui]);
            // The slot number travels with the format, which is how a test can tell from the
            // returned pointer which slot was chosen.
            m_akFormats[ui].SetRendererExtra(ui);
            // The pointers lead into this object's own array, so a table has to be used where it
            // was built and must outlive the formats taken from it.
            m_apkSlots[ui] = &m_akFormats[ui];
        }
    }
    const NiTexelFormat* const* Slots() const { return m_apkSlots; }

private:
    NiTexelFormat m_akFormats[NiDX9Renderer::TEXTURE_FORMAT_SLOTS];
    // Null until the constructor fills a slot; null is what the selection takes as a missing
    // format.
    const NiTexelFormat* m_apkSlots[NiDX9Renderer::TEXTURE_FORMAT_SLOTS] = {};
};

NiTexture::FormatPrefs Prefs(std::int32_t iLayout, std::int32_t iAlpha = NiTexture::AF_DEFAULT,
                             std::int32_t iMipmap = NiTexture::MM_DEFAULT)
{
    // Most callers pass bare numbers. As the case names below show, layout 1 is 16-bit, 2 is
    // 32-bit, 3 compressed, 4 bump and 6 no preference, while alpha 0 is none, 1 binary and 2
    // smooth.
    NiTexture::FormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = iLayout;
    kPrefs.m_eAlphaFormat = iAlpha;
    kPrefs.m_eMipMapped = iMipmap;
    return kPrefs;
}

// The bytes of one level of a 2D texture, or of one face of a cube texture, rows of uiRowBytes.
Bytes ReadLevel(IDirect3DBaseTexture9* pkTexture, std::uint32_t uiLevel, std::uint32_t uiRowBytes, std::uint32_t uiRows,
                int iFace = -1)
{
    // Stays empty when the surface cannot be had or locked, so a comparison with real level bytes
    // then fails instead of reading through a null pointer. For DXT formats the caller passes
    // bytes per block row and the number of block rows.
    Bytes kBytes;
    IDirect3DSurface9* pkSurface = nullptr;
    // The casts are not checked. The caller has to know the kind of texture and pass a face for a
    // cube texture, and only then.
    if (iFace < 0)
        static_cast<IDirect3DTexture9*>(pkTexture)->GetSurfaceLevel(uiLevel, &pkSurface);
    else
        static_cast<IDirect3DCubeTexture9*>(pkTexture)->GetCubeMapSurface(D3DCUBEMAP_FACES(iFace), uiLevel, &pkSurface);
    if (!pkSurface)
        return kBytes;
    D3DLOCKED_RECT kLocked{};
    if (SUCCEEDED(pkSurface->LockRect(&kLocked, nullptr, D3DLOCK_READONLY)))
    {
        for (std::uint32_t uiRow = 0; uiRow < uiRows; ++uiRow)
        {
            // Rows are found by the pitch, which may be larger than the bytes in use; copying
            // uiRowBytes leaves the padding out, so the result compares directly with tightly
            // packed pixel data.
            const auto* puc = static_cast<const std::uint8_t*>(kLocked.pBits) + std::size_t(uiRow) * kLocked.Pitch;
            kBytes.insert(kBytes.end(), puc, puc + uiRowBytes);
        }
        pkSurface->UnlockRect();
    }
    // Getting the surface added a reference, which would keep the texture alive if it were not
    // released here.
    pkSurface->Release();
    return kBytes;
}

Bytes EngineLevel(const NiPixelData& kData, std::uint32_t uiLevel, std::uint32_t uiFace = 0)
{
    const std::uint8_t* puc = kData.LevelPixels(uiLevel, uiFace);
    // A level or face the pixel data does not have gives an empty vector.
    return puc ? Bytes(puc, puc + kData.LevelSize(uiLevel)) : Bytes();
}

class NiDX9SourceTextureDataTest : public NiDX9RendererTest
{
protected:
    // The base class goes first because it provides the recording device that is scripted below.
    // Factories, caps and format answers are then all in place before a test calls Create.
    void SetUp() override
    {
        NiDX9RendererTest::SetUp();
        // The transcoder is global, so the one found here is kept and put back in TearDown for
        // whatever test runs next.
        m_spPreviousTranscoder = NiImageTranscoder::GetImageTranscoder();
        NiImageTranscoder::SetImageTranscoder(new NiExtendedImageTranscoder);
        NiDX9RendererFactories kFactories;
        NiDX9InstallTextureFactories(kFactories);
        NiDX9Renderer::SetFactories(kFactories);
        HalCaps().Caps2 |= D3DCAPS2_DYNAMICTEXTURES;
        // Every slot's format is taken, as a texture, a render target and a cube texture.
        auto kDefault = m_spRecording->m_kAnswers.kCheckDeviceFormat;
        m_spRecording->m_kAnswers.kCheckDeviceFormat = [kDefault](UINT uiAdapter, D3DDEVTYPE eType, D3DFORMAT eAdapter,
                                                                  DWORD uiUsage, D3DRESOURCETYPE eResource,
                                                                  D3DFORMAT eFormat)
        {
            // Depth-stencil questions and formats without a slot fall through to the default
            // answers; whatever has a slot is accepted for each usage and resource type.
            if (!(uiUsage & D3DUSAGE_DEPTHSTENCIL) &&
                NiDX9Renderer::GetFormatSlot(eFormat) != NiDX9Renderer::TEXTURE_FORMAT_NONE)
                return D3D_OK;
            return kDefault(uiAdapter, eType, eAdapter, uiUsage, eResource, eFormat);
        };
    }
    void TearDown() override
    {
        // The renderer goes first, while the factories and the transcoder it was created with are
        // still installed.
        m_spRenderer = nullptr;
        NiDX9Renderer::SetFactories({});
        NiImageTranscoder::SetImageTranscoder(m_spPreviousTranscoder);
        m_spPreviousTranscoder = nullptr;
        NiDX9RendererTest::TearDown();
    }

    const NiTexelFormat& Slot(std::uint32_t uiSlot) const
    {
        // Needs a created renderer and a slot that is filled, since the pointer is followed
        // without a check.
        return *m_spRenderer->GetTextureFormat(NiDX9Renderer::TEXUSE_TEXTURE, uiSlot);
    }
    // Pixel data in a slot's own format (uploaded without conversion), each level filled with its own byte.
    NiRefPtr<NiPixelData> Levels(std::uint32_t uiWidth, std::uint32_t uiHeight, const NiTexelFormat& kFormat,
                                 std::uint32_t uiLevels, std::uint32_t uiFaces = 1)
    {
        // Each level is filled with 0x10 * face + level + 1, so face 0 level 0 holds 0x01 and face
        // 5 level 3 holds 0x54. The values stay distinct for up to 16 levels per face, so a level
        // uploaded to the wrong place is noticed.
        NiRefPtr<NiPixelData> spData = NiPixelData::Create(uiWidth, uiHeight, kFormat, uiLevels, uiFaces);
        for (std::uint32_t uiFace = 0; uiFace < uiFaces && spData; ++uiFace)
            for (std::uint32_t uiLevel = 0; uiLevel < spData->GetMipmapLevels(); ++uiLevel)
                std::memset(spData->LevelPixels(uiLevel, uiFace), int(0x10 * uiFace + uiLevel + 1),
                            spData->LevelSize(uiLevel));
        return spData;
    }
    static NiDX9SourceTextureData* DataOf(NiTexture* pkTexture)
    {
        // Null for a null texture, for one without renderer data, and for data that is not of the
        // source kind. The cast relies on the DX9 renderer having made the data.
        auto* pkData = pkTexture ? static_cast<NiDX9TextureDataBase*>(pkTexture->GetRendererData()) : nullptr;
        return pkData ? pkData->AsSourceTextureData() : nullptr;
    }
    std::vector<std::vector<uint64_t>> Calls(const char* pcMethod) const
    {
        // The argument lists of one method in the order of the calls. Tests call ClearCalls first,
        // so that textures made during Create are not counted.
        std::vector<std::vector<uint64_t>> kCalls;
        for (const detail::D3D9RecordedCall& kCall : m_spRecording->GetCalls())
            if (std::string(kCall.pcMethod) == pcMethod)
                kCalls.push_back(kCall.kArgs);
        return kCalls;
    }
    static Bytes Replacement(std::uint32_t uiCode, std::uint32_t uiFace = 0)
    {
        // The code selects which replacement image is meant. Comparing its bytes with the uploaded
        // ones tells the reasons for a replacement apart.
        NiPixelData* pkImage = NiTexture::GetReplacementTexture(nullptr, uiCode);
        return pkImage ? EngineLevel(*pkImage, 0, uiFace) : Bytes();
    }

    NiRefPtr<NiImageTranscoder> m_spPreviousTranscoder;
};

TEST(NiDX9SelectTextureFormatTest, CandidatesFollowTheSourceKindAndThePreferences)
{
    // This test has no fixture and no device, so it has to save the global transcoder itself and
    // restore it at the end.
    NiRefPtr<NiImageTranscoder> spPrevious = NiImageTranscoder::GetImageTranscoder();
    NiImageTranscoder::SetImageTranscoder(new NiExtendedImageTranscoder);
    struct Case
    {
        const char* pcName;
        NiTexelFormat kSource;
        NiTexture::FormatPrefs kPrefs;
        std::initializer_list<std::uint32_t> kMissing;
        std::uint32_t uiExpected;
    };
    // The first two rows show how a missing slot moves the choice: a 16-bit request without alpha
    // gives slot 1, and with slots 0 and 1 taken away it gives slot 2. The bump rows do the same
    // with 13 and then 12.
    const Case akCases[] = {
        {"RGB, 16-bit, no 16-bit RGB", NiTF::RGB24, Prefs(1, 0), {0, 1}, 2},
        {"RGB, 16-bit", NiTF::RGB24, Prefs(1, 0), {}, 1},
        // The transcoder does not compress: compressed preferences fall back to colour formats, or to nothing.
        {"RGB, compressed", NiTF::RGB24, Prefs(3, 0), {}, 2},
        {"RGB, no preference", NiTF::RGB24, Prefs(6), {}, 2},
        {"bump from RGBA", NiTF::RGBA32, Prefs(4), {}, 13},
        {"bump from RGBA, no X8L8V8U8", NiTF::RGBA32, Prefs(4), {13}, 12},
        {"DXT1 as is", NiTF::DXT1, Prefs(6), {}, 8},
        {"DXT1 with 32-bit preference", NiTF::DXT1, Prefs(2), {}, 5},
        {"DXT5 with 16-bit preference", NiTF::DXT5, Prefs(1, 2), {}, 4},
        {"one channel, smooth alpha", NiTF::A8, Prefs(6, 2), {}, 15},
        {"one channel, no alpha", NiTF::L8, Prefs(6, 0), {}, 14},
        {"half float, one channel", NiTF::R16H, Prefs(6), {}, 16},
        {"float, four channels", NiTF::RGBA128F, Prefs(6), {}, 21},
        {"RGBA, binary alpha", NiTF::RGBA32, Prefs(2, 1), {}, 5},
        {"RGBA, compressed", NiTF::RGBA32, Prefs(3, 1), {}, NiDX9Renderer::TEXTURE_FORMAT_NONE},
    };
    for (const Case& kCase : akCases)
    {
        // Built anew for each row, because the missing slots differ, and kept alive while the
        // pointer found in it is read.
        FormatTable kTable(kCase.kMissing);
        const NiTexelFormat* pkFound = NiDX9SelectTextureFormat(kCase.kSource, kCase.kPrefs, kTable.Slots());
        // The selection reports failure as null, which is turned into the no-format number here so
        // that both outcomes fit one expected column.
        EXPECT_EQ(pkFound ? pkFound->GetRendererExtra() : NiDX9Renderer::TEXTURE_FORMAT_NONE, kCase.uiExpected)
            << kCase.pcName;
    }
    // Tiled sources, depth formats, an empty table and a missing transcoder give nothing.
    FormatTable kFull;
    NiTexelFormat kTiled = NiTF::RGBA32;
    // Only the layout word differs from the plain RGBA format, so the null result comes from the
    // tiling and not from the channels.
    kTiled.SetLayoutWord(1);
    EXPECT_EQ(NiDX9SelectTextureFormat(kTiled, Prefs(2), kFull.Slots()), nullptr);
    EXPECT_EQ(NiDX9SelectTextureFormat(NiTF::D16, Prefs(2), kFull.Slots()), nullptr);
    // The list leaves out 6 and 7, for which the renderer has no format anyway, so no slot of this
    // table is filled.
    FormatTable kEmpty({0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21});
    EXPECT_EQ(NiDX9SelectTextureFormat(NiTF::RGBA32, Prefs(2), kEmpty.Slots()), nullptr);
    // Even a source that matches a slot exactly gets nothing without a transcoder, so one has to
    // be installed before textures are made.
    NiImageTranscoder::SetImageTranscoder(nullptr);
    EXPECT_EQ(NiDX9SelectTextureFormat(NiTF::RGBA32, Prefs(2), kFull.Slots()), nullptr);
    NiImageTranscoder::SetImageTranscoder(spPrevious);
}

TEST_F(NiDX9SourceTextureDataTest, SkippedLevelsHalveTheTextureAndFillFromLowerLevels)
{
    ASSERT_NE(Create(Windowed()), nullptr);
    // Set before the texture is created, because the level rule is applied when the renderer data
    // is built. It is back at 0 right after, and the finished texture keeps its shorter chain.
    m_spRenderer->SetMipmapSkipLevel(2);
    // Nine levels are the full chain from 256 down to 1.
    NiRefPtr<NiPixelData> spImage = Levels(256, 128, Slot(5), 9);
    ASSERT_NE(spImage, nullptr);
    m_spRecording->ClearCalls();
    NiRefPtr<NiSourceTexture> spTexture = NiSourceTexture::CreateFromPixelData(spImage, Prefs(2, 2, 1));
    m_spRenderer->SetMipmapSkipLevel(0);
    ASSERT_NE(spTexture, nullptr);
    auto kCreates = Calls("CreateTexture");
    ASSERT_EQ(kCreates.size(), 1u);
    // Skipping two levels gives 256 >> 2 = 64, 128 >> 2 = 32 and 9 - 2 = 7. The list holds width,
    // height, levels, usage, format and pool.
    EXPECT_EQ(kCreates[0], (std::vector<uint64_t>{64, 32, 7, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED}));
    NiDX9SourceTextureData* pkData = DataOf(spTexture);
    ASSERT_NE(pkData, nullptr);
    EXPECT_EQ(pkData->GetLevelCount(), 7u);
    EXPECT_EQ(pkData->GetSkippedLevels(), 2u);
    EXPECT_TRUE(pkData->IsMipmapped());
    EXPECT_FALSE(pkData->IsReplacement());
    // The source size still counts the whole face, including the two levels that were never
    // uploaded.
    EXPECT_EQ(pkData->GetSourceSize(), spImage->FaceSize());
    EXPECT_EQ(pkData->GetPixelFormat().GetRendererExtra(), 5u);
    for (std::uint32_t uiLevel = 0; uiLevel < 7; ++uiLevel)
    {
        // A side stops at 1 instead of reaching 0: at level 6 the width is 64 >> 6 = 1, and the
        // height 32 >> 6 = 0 becomes 1. Texture level 0 must hold image level 2, hence the offset
        // in the comparison.
        const std::uint32_t uiWidth = std::max(64u >> uiLevel, 1u), uiHeight = std::max(32u >> uiLevel, 1u);
        EXPECT_EQ(ReadLevel(pkData->GetD3DTexture(), uiLevel, uiWidth * 4, uiHeight),
                  EngineLevel(*spImage, uiLevel + 2))
            << uiLevel;
    }

    // A skip level beyond the chain keeps the last level.
    m_spRenderer->SetMipmapSkipLevel(20);
    m_spRecording->ClearCalls();
    NiRefPtr<NiSourceTexture> spSmall = NiSourceTexture::CreateFromPixelData(Levels(4, 2, Slot(5), 3), Prefs(2, 2, 1));
    m_spRenderer->SetMipmapSkipLevel(0);
    kCreates = Calls("CreateTexture");
    ASSERT_EQ(kCreates.size(), 1u);
    EXPECT_EQ(kCreates[0][0], 1u);
    EXPECT_EQ(kCreates[0][1], 1u);
    EXPECT_EQ(kCreates[0][2], 1u);
}

TEST_F(NiDX9SourceTextureDataTest, NonPowerOfTwoImagesFollowTheDeviceCaps)
{
    struct Case
    {
        DWORD uiTextureCaps;
        bool bReplaced;
        std::uint32_t uiLevels;
        D3DFORMAT eFormat;
    };
    // A compressed preference with DXT5 data: kept as DXT5 where mipmapped non-power-of-two textures work, turned
    // into 32-bit colour where only one level is allowed, replaced where the size is refused.
    for (const Case& kCase :
         {Case{D3DPTEXTURECAPS_POW2, true, 1, D3DFMT_A8R8G8B8},
          Case{D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_NONPOW2CONDITIONAL, false, 1, D3DFMT_A8R8G8B8},
          Case{0, false, 7, D3DFMT_DXT5}})
    {
        // Assigned rather than added, so that each round starts from exactly these caps. This must
        // happen before Create, which reads them.
        HalCaps().TextureCaps = kCase.uiTextureCaps;
        ASSERT_NE(Create(Windowed()), nullptr);
        // Seven levels are the full chain for 100 texels: 100, 50, 25, 12, 6, 3, 1.
        NiRefPtr<NiPixelData> spImage = Levels(100, 100, NiTF::DXT5, 7);
        ASSERT_NE(spImage, nullptr);
        m_spRecording->ClearCalls();
        NiRefPtr<NiSourceTexture> spTexture = NiSourceTexture::CreateFromPixelData(spImage, Prefs(3, 2, 1));
        NiDX9SourceTextureData* pkData = DataOf(spTexture);
        ASSERT_NE(pkData, nullptr);
        EXPECT_EQ(pkData->IsReplacement(), kCase.bReplaced) << kCase.uiTextureCaps;
        auto kCreates = Calls("CreateTexture");
        ASSERT_EQ(kCreates.size(), 1u);
        // Index 2 of the recorded arguments is the level count. Under the conditional cap the
        // seven levels of the image shrink to one.
        EXPECT_EQ(kCreates[0][2], kCase.uiLevels) << kCase.uiTextureCaps;
        if (kCase.bReplaced)
        {
            // The replacement brings its own size, 32 texels wide, so nothing of the 100x100 image
            // shows in the call. Its rows are compared as 32 texels of two bytes.
            EXPECT_EQ(kCreates[0][0], 32u);
            EXPECT_EQ(ReadLevel(pkData->GetD3DTexture(), 0, 32 * 2, 32), Replacement(0x80000006u));
        }
        else
        {
            EXPECT_EQ(kCreates[0][0], 100u);
            EXPECT_EQ(kCreates[0][4], std::uint64_t(kCase.eFormat)) << kCase.uiTextureCaps;
        }
        // The texture goes before the renderer that made its data; after that Direct3D and the
        // adapter catalog are released, or the next round would still see the old caps.
        spTexture = nullptr;
        // The next caps need a new catalog.
        m_spRenderer = nullptr;
        NiDX9Renderer::ReleaseDirect3D9();
        NiDX9AdapterCatalog::ReleaseCatalog();
    }
}

TEST_F(NiDX9SourceTextureDataTest, MissingImagesAndUnusableFormatsAreReplaced)
{
    ASSERT_NE(Create(Windowed()), nullptr);
    // No image at all: the missing-image replacement, and a debug text naming the file.
    DebugTexts().clear();
    // A missing file does not make Create fail: the caller gets a texture that draws the
    // replacement image, so only IsReplacement or the debug text tells.
    NiRefPtr<NiSourceTexture> spMissing = NiSourceTexture::Create("no such folder/missing.tga");
    ASSERT_NE(spMissing, nullptr);
    NiDX9SourceTextureData* pkData = DataOf(spMissing);
    ASSERT_NE(pkData, nullptr);
    EXPECT_TRUE(pkData->IsReplacement());
    EXPECT_EQ(ReadLevel(pkData->GetD3DTexture(), 0, 64, 32), Replacement(0x80000005u));
    ASSERT_FALSE(DebugTexts().empty());
    EXPECT_NE(DebugTexts().back().find("missing.tga"), std::string::npos);

    // A format nothing converts to (a depth format): the no-format replacement; updates leave it alone.
    NiRefPtr<NiPixelData> spDepth = NiPixelData::Create(8, 8, NiTF::D16);
    NiRefPtr<NiSourceTexture> spUnusable = NiSourceTexture::CreateFromPixelData(spDepth);
    pkData = DataOf(spUnusable);
    ASSERT_NE(pkData, nullptr);
    EXPECT_TRUE(pkData->IsReplacement());
    EXPECT_EQ(ReadLevel(pkData->GetD3DTexture(), 0, 64, 32), Replacement(0x80000004u));
    // A new revision would normally cause an upload. The replacement has nothing to do with these
    // pixels, so Update must leave the texture's bytes as they were.
    spDepth->MarkAsChanged();
    const Bytes kBefore = ReadLevel(pkData->GetD3DTexture(), 0, 64, 32);
    pkData->Update();
    EXPECT_EQ(ReadLevel(pkData->GetD3DTexture(), 0, 64, 32), kBefore);

    // A device that refuses the texture leaves data without a Direct3D texture.
    m_spRecording->Script("CreateTexture", {E_OUTOFMEMORY});
    NiRefPtr<NiSourceTexture> spRefused = NiSourceTexture::CreateFromPixelData(Levels(4, 4, Slot(5), 1), Prefs(2));
    pkData = DataOf(spRefused);
    ASSERT_NE(pkData, nullptr);
    // Data being present does not mean there is a texture to bind, so users of GetD3DTexture have
    // to expect null.
    EXPECT_EQ(pkData->GetD3DTexture(), nullptr);
}

TEST_F(NiDX9SourceTextureDataTest, UpdatesFollowThePixelAndPaletteRevisions)
{
    ASSERT_NE(Create(Windowed()), nullptr);
    // An 8-bit palettized image converted to 32 bits: one index everywhere.
    NiRefPtr<NiPixelData> spImage = NiPixelData::Create(4, 4, NiTF::PAL8);
    ASSERT_NE(spImage, nullptr);
    // The remaining entries stay zero, so an upload that used a wrong index would show up as
    // black.
    NiPalette::Entry akEntries[256] = {};
    akEntries[1] = {0x10, 0x20, 0x30, 0xFF};
    akEntries[2] = {0x40, 0x50, 0x60, 0xFF};
    NiRefPtr<NiPalette> spPalette = new NiPalette(false, 256, akEntries);
    spImage->AttachPalette(spPalette);
    // One byte per texel: 16 bytes set the whole 4x4 image to palette index 1.
    std::memset(spImage->GetPixels(), 1, 16);
    NiRefPtr<NiSourceTexture> spTexture = NiSourceTexture::CreateFromPixelData(spImage, Prefs(2, 0, 0));
    NiDX9SourceTextureData* pkData = DataOf(spTexture);
    ASSERT_NE(pkData, nullptr);
    ASSERT_FALSE(pkData->IsReplacement());
    IDirect3DBaseTexture9* pkD3D = pkData->GetD3DTexture();
    auto Texel = [pkD3D]()
    {
        // In memory the bytes run blue, green, red, so they are put back together from the highest
        // down. Entry {0x10, 0x20, 0x30} reads as 0x102030, and 0 stands for a failed read.
        Bytes k = ReadLevel(pkD3D, 0, 4, 1);
        return k.size() == 4 ? (std::uint32_t(k[2]) << 16 | std::uint32_t(k[1]) << 8 | k[0]) : 0u;
    };
    EXPECT_EQ(Texel(), 0x102030u);

    // Pixels changed without a new revision are not uploaded.
    std::memset(spImage->GetPixels(), 2, 16);
    pkData->Update();
    EXPECT_EQ(Texel(), 0x102030u);
    spImage->MarkAsChanged();
    pkData->Update();
    EXPECT_EQ(Texel(), 0x405060u);
    // The data remembers which revision it uploaded, and that is how the next Update knows there
    // is nothing to do.
    EXPECT_EQ(pkData->GetSourceRevision(), spImage->GetRevision());

    // A new palette revision uploads again; so does another palette object.
    spPalette->GetEntries()[2] = {0x70, 0x80, 0x90, 0xFF};
    pkData->Update();
    EXPECT_EQ(Texel(), 0x405060u);
    spPalette->MarkAsChanged();
    pkData->Update();
    EXPECT_EQ(Texel(), 0x708090u);
    akEntries[2] = {0x01, 0x02, 0x03, 0xFF};
    // The image's pixels stay the same here; the different palette object alone must cause the
    // upload, so the data has to remember which palette it used.
    spImage->AttachPalette(new NiPalette(false, 256, akEntries));
    pkData->Update();
    EXPECT_EQ(Texel(), 0x010203u);
    EXPECT_EQ(pkData->GetPalette(), spImage->GetPalette());

    // With the drop switch on, a static texture lets go of its pixels after the upload.
    NiSetDropPixelDataAfterUpload(true);
    NiRefPtr<NiSourceTexture> spDropped = NiSourceTexture::CreateFromPixelData(Levels(4, 4, Slot(5), 1), Prefs(2));
    NiSetDropPixelDataAfterUpload(false);
    ASSERT_NE(DataOf(spDropped), nullptr);
    EXPECT_EQ(spDropped->GetSourcePixelData(), nullptr);
    EXPECT_NE(DataOf(spDropped)->GetD3DTexture(), nullptr);
    // Updating after the pixels are gone must cope with a source that has no pixel data.
    DataOf(spDropped)->Update();
}

TEST_F(NiDX9SourceTextureDataTest, DXTLevelsLandBlockForBlockWhateverThePitch)
{
    ASSERT_NE(Create(Windowed()), nullptr);
    NiRefPtr<NiPixelData> spImage = NiPixelData::Create(16, 8, NiTF::DXT1, 4);
    ASSERT_NE(spImage, nullptr);
    // The four levels take 64 + 16 + 8 + 8 = 96 bytes. Steps of 7 do not repeat within 256 bytes,
    // so each byte of the image is different and any misplaced block is found.
    for (std::uint32_t ui = 0; ui < spImage->TotalSize(); ++ui)
        spImage->GetPixels()[ui] = std::uint8_t(ui * 7 + 3);
    m_spRecording->ClearCalls();
    NiRefPtr<NiSourceTexture> spTexture = NiSourceTexture::CreateFromPixelData(spImage, Prefs(3, 1, 1));
    NiDX9SourceTextureData* pkData = DataOf(spTexture);
    ASSERT_NE(pkData, nullptr);
    auto kCreates = Calls("CreateTexture");
    ASSERT_EQ(kCreates.size(), 1u);
    EXPECT_EQ(kCreates[0], (std::vector<uint64_t>{16, 8, 4, 0, D3DFMT_DXT1, D3DPOOL_MANAGED}));
    for (std::uint32_t uiLevel = 0; uiLevel < 4; ++uiLevel)
    {
        // DXT1 stores 4x4 texels in 8 bytes, and a level smaller than a block still takes a whole
        // one: level 2 is 4x2, where 2 / 4 = 0 is raised to 1.
        const std::uint32_t uiBlocksWide = std::max((16u >> uiLevel) / 4, 1u);
        const std::uint32_t uiBlocksHigh = std::max((8u >> uiLevel) / 4, 1u);
        EXPECT_EQ(ReadLevel(pkData->GetD3DTexture(), uiLevel, uiBlocksWide * 8, uiBlocksHigh),
                  EngineLevel(*spImage, uiLevel))
            << uiLevel;
    }

    // Into a destination with a wider pitch (and a DXT5 level of 6 pixels: two blocks a row), each block row
    // still lands at the start of its destination row.
    struct Case
    {
        std::int32_t eKind;
        std::uint32_t uiWidth, uiHeight, uiBlockBytes;
    };
    for (const Case& kCase :
         {Case{NiTF::TK_DXT1, 16, 8, 8}, Case{NiTF::TK_DXT5, 6, 5, 16}, Case{NiTF::TK_DXT3, 2, 1, 16}})
    {
        // Rounds up to whole blocks: a width of 6 gives (6 + 3) / 4 = 2 blocks, or 32 bytes in
        // DXT5, and a height of 5 gives two block rows.
        const std::uint32_t uiRowBytes = (kCase.uiWidth + 3) / 4 * kCase.uiBlockBytes;
        const std::uint32_t uiBlockRows = (kCase.uiHeight + 3) / 4;
        // 24 bytes of padding per row, so a copy that ignored the pitch would put the second block
        // row in the wrong place.
        const std::int32_t iPitch = std::int32_t(uiRowBytes + 24);
        Bytes kSource(std::size_t(uiRowBytes) * uiBlockRows);
        for (std::size_t ui = 0; ui < kSource.size(); ++ui)
            kSource[ui] = std::uint8_t(ui + 1);
        Bytes kDest(std::size_t(iPitch) * uiBlockRows, 0xEE);
        // The height is given in texels although the rows copied are block rows. The 0 takes the
        // place of the pixel stride, for which the RGBA call below passes 4.
        NiDX9SourceTextureData::CopyLevelRows(kDest.data(), iPitch, kCase.uiHeight, kSource.data(),
                                              std::uint32_t(kSource.size()), kCase.uiWidth, kCase.uiHeight, 0,
                                              kCase.eKind);
        for (std::uint32_t uiRow = 0; uiRow < uiBlockRows; ++uiRow)
        {
            EXPECT_EQ(Bytes(kDest.begin() + uiRow * iPitch, kDest.begin() + uiRow * iPitch + uiRowBytes),
                      Bytes(kSource.begin() + uiRow * uiRowBytes, kSource.begin() + (uiRow + 1) * uiRowBytes))
                << kCase.eKind << " row " << uiRow;
            // The first padding byte still has its filler value, so the copy wrote no further than
            // the row.
            EXPECT_EQ(kDest[uiRow * iPitch + uiRowBytes], 0xEE) << kCase.eKind;
        }
    }
    // A source shorter than its size says is never read past its end.
    Bytes kShort(20, 0x42);
    Bytes kDest(64, 0);
    NiDX9SourceTextureData::CopyLevelRows(kDest.data(), 16, 4, kShort.data(), 20, 4, 4, 4, NiTF::TK_RGBA);
    EXPECT_EQ(kDest[0], 0x42);
    EXPECT_EQ(kDest[16], 0);
}

TEST_F(NiDX9SourceTextureDataTest, PersistentDataIsUploadedInItsOwnFormat)
{
    ASSERT_NE(Create(Windowed()), nullptr);
    // While the renderer lives, scene files make the Direct3D 9 kind of persistent data.
    NiRefPtr<NiObject> spMade = NiObjectStream::CreateObjectByName("NiPersistentSrcTextureRendererData");
    ASSERT_NE(spMade, nullptr);
    EXPECT_TRUE(NiIsKindOf(NiDX9PersistentSrcTextureRendererData::ms_kTypeRecord, spMade.Get()));

    NiRefPtr<NiPersistentSrcTextureRendererData> spPersistent = new NiDX9PersistentSrcTextureRendererData;
    NiTexelFormat kFormat;
    NiDX9PixelFormatFromFormat(D3DFMT_A8R8G8B8, kFormat);
    // Takes the Direct3D number out of the description. The A8R8G8B8 expected below therefore has
    // to be worked out from the channel layout.
    kFormat.SetRendererFormat(-1);
    spPersistent->SetPixelFormat(kFormat);
    // Two levels, one face and 256 + 64 = 320 bytes.
    ASSERT_TRUE(spPersistent->AllocatePixels(2, 1, 8 * 8 * 4 + 4 * 4 * 4));
    spPersistent->SetPixelStride(4);
    spPersistent->GetWidths()[0] = 8;
    spPersistent->GetHeights()[0] = 8;
    spPersistent->GetWidths()[1] = 4;
    spPersistent->GetHeights()[1] = 4;
    spPersistent->GetOffsets()[0] = 0;
    spPersistent->GetOffsets()[1] = 256;
    // One more offset than there are levels: the last one marks the end, so the size of level 1 is
    // 320 - 256 = 64 bytes.
    spPersistent->GetOffsets()[2] = 320;
    for (std::uint32_t ui = 0; ui < 320; ++ui)
        spPersistent->GetPixels()[ui] = std::uint8_t(ui);
    NiRefPtr<NiSourceTexture> spTexture = new NiSourceTexture;
    spTexture->SetPersistentSourceRendererData(spPersistent);
    m_spRecording->ClearCalls();
    // The renderer is asked directly because the texture was built by hand, without one of the
    // NiSourceTexture create functions.
    ASSERT_TRUE(m_spRenderer->CreateSourceTextureRendererData(spTexture));
    NiDX9SourceTextureData* pkData = DataOf(spTexture);
    ASSERT_NE(pkData, nullptr);
    EXPECT_FALSE(pkData->IsReplacement());
    EXPECT_TRUE(pkData->IsMipmapped());
    EXPECT_EQ(pkData->GetSourceSize(), 320u);
    auto kCreates = Calls("CreateTexture");
    ASSERT_EQ(kCreates.size(), 1u);
    EXPECT_EQ(kCreates[0], (std::vector<uint64_t>{8, 8, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED}));
    // Level 1 is 4x4 texels of four bytes: 16 bytes a row and four rows, the 64 bytes that start
    // at offset 256.
    const Bytes kLevel1 = ReadLevel(pkData->GetD3DTexture(), 1, 16, 4);
    EXPECT_EQ(kLevel1, Bytes(spPersistent->GetPixels() + 256, spPersistent->GetPixels() + 320));

    // A hostile stride never reads past a level; a size the device cannot hold gets no texture.
    spPersistent->SetPixelStride(4000);
    // The old data is taken off first so that the next call builds it again from the changed
    // description.
    spTexture->SetRendererData(nullptr);
    ASSERT_TRUE(m_spRenderer->CreateSourceTextureRendererData(spTexture));
    ASSERT_NE(DataOf(spTexture), nullptr);
    // A width of 1048576 texels is beyond the device. The creation still returns true and leaves
    // data whose texture is null.
    spPersistent->GetWidths()[0] = 1u << 20;
    spTexture->SetRendererData(nullptr);
    ASSERT_TRUE(m_spRenderer->CreateSourceTextureRendererData(spTexture));
    ASSERT_NE(DataOf(spTexture), nullptr);
    EXPECT_EQ(DataOf(spTexture)->GetD3DTexture(), nullptr);
    // Releases the texture, and its data with it, while the renderer still exists.
    spTexture = nullptr;

    // The engine's own factory is back once the renderer is gone.
    m_spRenderer = nullptr;
    spMade = NiObjectStream::CreateObjectByName("NiPersistentSrcTextureRendererData");
    ASSERT_NE(spMade, nullptr);
    // The same name now gives the engine's plain class, so the renderer has to undo its
    // registration when it goes away.
    EXPECT_FALSE(NiIsKindOf(NiDX9PersistentSrcTextureRendererData::ms_kTypeRecord, spMade.Get()));
}

TEST_F(NiDX9SourceTextureDataTest, CubeMapsNeedSquarePowerOfTwoFacesAndAColourFormat)
{
    // Without this cap the device would not take cube textures with mipmaps, and the four levels
    // expected below could not be made.
    HalCaps().TextureCaps |= D3DPTEXTURECAPS_MIPCUBEMAP;
    ASSERT_NE(Create(Windowed()), nullptr);
    // Only fills in the cube's fields. The renderer data is made by the explicit create call, so a
    // test can look at that call's result.
    auto MakeCube = [](NiPixelData* pkFaces, NiTexture::FormatPrefs kPrefs = Prefs(2, 2, 1))
    {
        NiRefPtr<NiSourceCubeMap> spCube = new NiSourceCubeMap;
        spCube->SetFormatPrefs(kPrefs);
        spCube->SetSourcePixelData(pkFaces);
        return spCube;
    };
    // Six faces of 8x8 with 4 levels: every face and level lands.
    NiRefPtr<NiPixelData> spFaces = Levels(8, 8, Slot(5), 4, 6);
    NiRefPtr<NiSourceCubeMap> spCube = MakeCube(spFaces);
    m_spRecording->ClearCalls();
    ASSERT_TRUE(m_spRenderer->CreateSourceCubeMapRendererData(spCube));
    auto kCreates = Calls("CreateCubeTexture");
    ASSERT_EQ(kCreates.size(), 1u);
    // The list holds edge length, levels, usage, format and pool; a cube texture has one edge
    // where a 2D texture has width and height.
    EXPECT_EQ(kCreates[0], (std::vector<uint64_t>{8, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED}));
    NiDX9SourceTextureData* pkData = DataOf(spCube);
    ASSERT_NE(pkData, nullptr);
    // With a different fill byte for each face and level, this loop also finds faces that were
    // swapped or levels that went to a neighbouring face.
    for (int iFace = 0; iFace < 6; ++iFace)
        for (std::uint32_t uiLevel = 0; uiLevel < 4; ++uiLevel)
            EXPECT_EQ(ReadLevel(pkData->GetD3DTexture(), uiLevel, (8 >> uiLevel) * 4, 8 >> uiLevel, iFace),
                      EngineLevel(*spFaces, uiLevel, std::uint32_t(iFace)))
                << iFace << " " << uiLevel;
    EXPECT_EQ(pkData->GetSourceSize(), spFaces->FaceSize() * 6);
    // An update copies every face again.
    std::memset(spFaces->LevelPixels(0, 5), 0x77, spFaces->LevelSize(0));
    spFaces->MarkAsChanged();
    pkData->Update();
    EXPECT_EQ(ReadLevel(pkData->GetD3DTexture(), 0, 32, 8, 5), EngineLevel(*spFaces, 0, 5));

    // Faces that are not square, palettized faces and no faces at all are replaced, each by its own image.
    struct Case
    {
        NiRefPtr<NiPixelData> spFaces;
        std::uint32_t uiCode;
    };
    // The second case has square faces but only one of them, and it gets the same image as the
    // faces that are not square.
    for (const Case& kCase :
         {Case{Levels(64, 32, Slot(5), 1, 6), 0x80000009u}, Case{Levels(8, 8, Slot(5), 1, 1), 0x80000009u},
          Case{Levels(8, 8, NiTF::PAL8, 1, 6), 0x80000007u}, Case{nullptr, 0x80000008u}})
    {
        NiRefPtr<NiSourceCubeMap> spBad = MakeCube(kCase.spFaces);
        // A replaced cube map still counts as a success, so callers that care have to ask
        // IsReplacement.
        ASSERT_TRUE(m_spRenderer->CreateSourceCubeMapRendererData(spBad)) << std::hex << kCase.uiCode;
        NiDX9SourceTextureData* pkBad = DataOf(spBad);
        ASSERT_NE(pkBad, nullptr);
        EXPECT_TRUE(pkBad->IsReplacement());
        ASSERT_NE(pkBad->GetD3DTexture(), nullptr);
        // The replacement must be a cube texture as well, because whatever uses this map samples
        // it as a cube.
        EXPECT_EQ(pkBad->GetD3DTexture()->GetType(), D3DRTYPE_CUBETEXTURE);
        EXPECT_EQ(ReadLevel(pkBad->GetD3DTexture(), 0, 64, 32, 3), Replacement(kCase.uiCode, 3))
            << std::hex << kCase.uiCode;
    }

    // A device without any cube format gets no data; a refused cube texture neither.
    NiRefPtr<NiSourceCubeMap> spRefused = MakeCube(Levels(8, 8, Slot(5), 1, 6));
    m_spRecording->Script("CreateCubeTexture", {E_OUTOFMEMORY});
    // Unlike a refused 2D texture, which keeps data without a Direct3D texture, a refused cube
    // texture ends with no renderer data at all.
    EXPECT_FALSE(m_spRenderer->CreateSourceCubeMapRendererData(spRefused));
    EXPECT_EQ(spRefused->GetRendererData(), nullptr);
}

class NiDX9LoadDirectTest : public NiDX9SourceTextureDataTest
{
protected:
    // The decoders are registered after the base SetUp, and a failed registration is reported here
    // before any file is loaded.
    void SetUp() override
    {
        NiDX9SourceTextureDataTest::SetUp();
        ASSERT_TRUE(NiDX9RegisterD3DXImageDecoders());
    }
    std::string Write(const char* pcName, const Bytes& kBytes)
    {
        // Writes the bytes below the test's own folder and returns the full path that the loaders
        // need.
        m_kFolder.WriteFile(pcName, std::string(kBytes.begin(), kBytes.end()));
        return m_kFolder.Path(pcName);
    }
    static Bytes Dds(std::uint32_t uiSize, bool bCube)
    {
        // An uncompressed 32-bit DDS file whose masks put alpha highest and blue lowest, as in
        // A8R8G8B8.
        ImageFixtures::DDSSpec kSpec;
        kSpec.uiWidth = kSpec.uiHeight = uiSize;
        kSpec.uiPixelFlags = ImageFixtures::DDS::PF_RGB | ImageFixtures::DDS::PF_ALPHAPIXELS;
        kSpec.uiFourCC = 0;
        kSpec.uiBitCount = 32;
        kSpec.auiMasks[0] = 0xFF0000;
        kSpec.auiMasks[1] = 0xFF00;
        kSpec.auiMasks[2] = 0xFF;
        kSpec.auiMasks[3] = 0xFF000000;
        if (bCube)
        {
            // A cube file needs both marks: the complex flag in the first caps word, and the cube
            // map with all its faces in the second.
            kSpec.uiCaps1 |= ImageFixtures::DDS::CAPS_COMPLEX;
            kSpec.uiCaps2 = ImageFixtures::DDS::CAPS2_CUBEMAP | ImageFixtures::DDS::CAPS2_ALL_FACES;
        }
        // One level without mipmaps. A cube file carries its six faces one after another, so for
        // size 8 that is 8 * 8 * 4 * 6 = 1536 bytes.
        kSpec.kData.assign(std::size_t(uiSize) * uiSize * 4 * (bCube ? 6 : 1), 0x5A);
        return ImageFixtures::WriteDDS(kSpec);
    }

    TestFolder m_kFolder;
};

TEST_F(NiDX9LoadDirectTest, OnlyBitmapTargaAndDdsFilesLoadDirectly)
{
    ASSERT_NE(Create(Windowed()), nullptr);
    NiRefPtr<NiSourceTexture> spTexture = new NiSourceTexture;
    // Lets the test build texture data on the stack and call LoadDirect on it, without a create
    // function choosing another way to load the file.
    struct Holder : NiDX9SourceTextureData
    {
        Holder(NiTexture* pkTexture, NiDX9Renderer* pkRenderer) : NiDX9SourceTextureData(pkTexture, pkRenderer) {}
    };
    // A PNG file the decoders could read is not loaded directly; neither is an empty DDS file nor garbage.
    ImageFixtures::PNGSpec kPng;
    kPng.kRows = {1, 2, 3, 4};
    // This file is valid, so its refusal comes from its kind, while the empty and garbage files
    // have accepted extensions and fail on their contents.
    const std::string kPngPath = Write("picture.png", ImageFixtures::WritePNG(kPng));
    const std::string kEmpty = Write("empty.dds", {});
    const std::string kGarbage = Write("garbage.TGA", Bytes(40, 0x33));
    for (const std::string& kPath : {kPngPath, kEmpty, kGarbage, m_kFolder.Path("absent.bmp")})
    {
        // Made anew for each path, so that nothing from one attempt can hide the result of the
        // next. A failed load must leave the texture pointer null.
        Holder kData(spTexture, m_spRenderer);
        EXPECT_FALSE(kData.LoadDirect(kPath.c_str(), m_spRenderer, Prefs(6))) << kPath;
        EXPECT_EQ(kData.GetD3DTexture(), nullptr);
    }
    // A bump-map preference takes only bump formats.
    const std::string kFlat = Write("flat.dds", Dds(4, false));
    {
        Holder kData(spTexture, m_spRenderer);
        // The same object is used for both calls: a refused load leaves it able to take the file
        // afterwards with other preferences.
        EXPECT_FALSE(kData.LoadDirect(kFlat.c_str(), m_spRenderer, Prefs(4)));
        EXPECT_TRUE(kData.LoadDirect(kFlat.c_str(), m_spRenderer, Prefs(6)));
        ASSERT_NE(kData.GetD3DTexture(), nullptr);
        EXPECT_EQ(kData.GetD3DTexture()->GetType(), D3DRTYPE_TEXTURE);
        // 4 x 4 texels of four bytes.
        EXPECT_EQ(kData.GetSourceSize(), 64u);
    }

    // A cube file becomes a cube texture, through the texture's load-direct flag.
    const std::string kCube = Write("sky.DDS", Dds(8, true));
    // The last argument asks for direct loading. The upper-case extension is accepted like the
    // lower-case one above.
    NiRefPtr<NiSourceTexture> spSky = NiSourceTexture::Create(kCube.c_str(), Prefs(6), true);
    ASSERT_NE(spSky, nullptr);
    NiDX9SourceTextureData* pkData = DataOf(spSky);
    ASSERT_NE(pkData, nullptr);
    ASSERT_NE(pkData->GetD3DTexture(), nullptr);
    EXPECT_EQ(pkData->GetD3DTexture()->GetType(), D3DRTYPE_CUBETEXTURE);
    EXPECT_EQ(pkData->GetWidth(), 8u);
    EXPECT_EQ(pkData->GetSourceSize(), 8u * 8 * 4 * 6);
    // Direct loading goes past the engine's pixel data, so nothing is left on the texture to
    // convert or upload again later.
    EXPECT_EQ(spSky->GetSourcePixelData(), nullptr);
    EXPECT_EQ(ReadLevel(pkData->GetD3DTexture(), 0, 32, 8, 2), Bytes(256, 0x5A));
}

TEST_F(NiDX9SourceTextureDataTest, TheBinderCreatesOnFirstUseAndUpdatesOnlyChangingTextures)
{
    ASSERT_NE(Create(Windowed()), nullptr);
    NiDX9TextureBinder* pkBinder = m_spRenderer->GetTextureBinder();
    ASSERT_NE(pkBinder, nullptr);
    EXPECT_EQ(pkBinder->BindHook(nullptr, 1, 2, 3, 4, 5), 0u);
    // All three start as true so that the next check can see them being written even when there is
    // no texture.
    bool bChanged = true, bMipmapped = true, bNonPow2 = true;
    EXPECT_EQ(pkBinder->PrepareTextureForRendering(nullptr, bChanged, bMipmapped, bNonPow2), nullptr);
    EXPECT_FALSE(bChanged || bMipmapped || bNonPow2);

    NiRefPtr<NiPixelData> spImage = Levels(8, 4, Slot(5), 4);
    NiRefPtr<NiSourceTexture> spTexture = NiSourceTexture::CreateFromPixelData(spImage, Prefs(2, 2, 1));
    // Made without a renderer's precache: the first prepare creates it.
    spTexture->SetRendererData(nullptr);
    IDirect3DBaseTexture9* pkD3D = pkBinder->PrepareTextureForRendering(spTexture, bChanged, bMipmapped, bNonPow2);
    ASSERT_NE(pkD3D, nullptr);
    // The first prepare reports a change because it made the data; the second returns the same
    // pointer and reports none.
    EXPECT_TRUE(bChanged);
    EXPECT_TRUE(bMipmapped);
    EXPECT_FALSE(bNonPow2);
    EXPECT_EQ(pkBinder->PrepareTextureForRendering(spTexture, bChanged, bMipmapped, bNonPow2), pkD3D);
    EXPECT_FALSE(bChanged);
    EXPECT_EQ(pkBinder->GetTextureFormatSlot(spTexture), 5u);

    // A static texture is not uploaded again; a non-static one is.
    std::memset(spImage->LevelPixels(0), 0x99, spImage->LevelSize(0));
    // The new revision is not enough by itself: the binder leaves static textures alone, so level
    // 0 still reads as its fill byte 1, in 8 * 4 * 4 = 128 bytes.
    spImage->MarkAsChanged();
    pkBinder->PrepareTextureForRendering(spTexture, bChanged, bMipmapped, bNonPow2);
    EXPECT_EQ(ReadLevel(pkD3D, 0, 32, 4), Bytes(128, 1));
    // Neither the pixels nor the revision change here. Turning the static flag off is what lets
    // the waiting revision through at the next prepare.
    spTexture->SetStatic(false);
    pkBinder->PrepareTextureForRendering(spTexture, bChanged, bMipmapped, bNonPow2);
    EXPECT_EQ(ReadLevel(pkD3D, 0, 32, 4), Bytes(128, 0x99));

    // Non-power-of-two sizes are reported; precaching makes data; other kinds without data give nothing.
    NiRefPtr<NiSourceTexture> spOdd = NiSourceTexture::CreateFromPixelData(Levels(6, 4, Slot(5), 1), Prefs(2));
    spOdd->SetRendererData(nullptr);
    // Precaching makes the data without preparing the texture for drawing, so DataOf finds it
    // right after the call.
    EXPECT_TRUE(pkBinder->PrecacheTexture(spOdd));
    ASSERT_NE(DataOf(spOdd), nullptr);
    EXPECT_NE(pkBinder->PrepareTextureForRendering(spOdd, bChanged, bMipmapped, bNonPow2), nullptr);
    // A width of 6 is no power of two, and the single level makes the mipmap flag false.
    EXPECT_TRUE(bNonPow2);
    EXPECT_FALSE(bMipmapped);
    spOdd->SetRendererData(nullptr);
    // Answers 5 although the data was taken off one line before, so the question can be asked of a
    // texture that has not been prepared yet.
    EXPECT_EQ(pkBinder->GetTextureFormatSlot(spOdd), 5u);
    EXPECT_TRUE(m_spRenderer->PrecacheTexture(spOdd, 0, 0));
    EXPECT_EQ(pkBinder->GetTextureFormatSlot(nullptr), NiDX9Renderer::TEXTURE_FORMAT_NONE);
    EXPECT_FALSE(pkBinder->PrecacheTexture(nullptr));

    // Purging every texture leaves none with data.
    EXPECT_TRUE(m_spRenderer->PurgeAllTextures(false));
    EXPECT_EQ(spTexture->GetRendererData(), nullptr);
    EXPECT_EQ(spOdd->GetRendererData(), nullptr);
}

TEST_F(NiDX9SourceTextureDataTest, TwoThreadsPreparingOneTextureCreateItsDataOnce)
{
    ASSERT_NE(Create(Windowed()), nullptr);
    NiDX9TextureBinder* pkBinder = m_spRenderer->GetTextureBinder();
    ASSERT_NE(pkBinder, nullptr);
    // Whether the threads really meet depends on timing, so the race is run 20 times with a new
    // texture each time.
    for (int iRound = 0; iRound < 20; ++iRound)
    {
        NiRefPtr<NiSourceTexture> spTexture =
            NiSourceTexture::CreateFromPixelData(Levels(16, 16, Slot(5), 1), Prefs(2));
        // Removes the data made during creation, so both threads find a texture without any. The
        // calls are cleared afterwards to count only what the threads do.
        spTexture->SetRendererData(nullptr);
        m_spRecording->ClearCalls();
        std::atomic<bool> bGo{false};
        IDirect3DBaseTexture9* apkResults[2] = {};
        auto Prepare = [&](int i)
        {
            // Both threads spin until the flag is set, which brings their calls as close together
            // as possible.
            while (!bGo)
                std::this_thread::yield();
            // Each thread has its own flags and writes its own element of the result array, which
            // is read only after both have joined.
            bool bChanged, bMipmapped, bNonPow2;
            apkResults[i] = pkBinder->PrepareTextureForRendering(spTexture, bChanged, bMipmapped, bNonPow2);
        };
        std::thread kFirst(Prepare, 0), kSecond(Prepare, 1);
        bGo = true;
        // The threads use this round's variables by reference, so both must end before the round
        // does.
        kFirst.join();
        kSecond.join();
        // One thread creates the texture while the other waits for the lock and then finds the
        // data there, so both come back with the same pointer.
        EXPECT_EQ(m_spRecording->CountCalls("CreateTexture"), 1u);
        EXPECT_NE(apkResults[0], nullptr);
        EXPECT_EQ(apkResults[0], apkResults[1]);
        // Each thread has given up the texture lock on its way out, whether it made the data or
        // found it.
        EXPECT_EQ(m_spRenderer->GetSourceDataLock().GetLockDepth(), 0u);
    }
}
} // namespace
