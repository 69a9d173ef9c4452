// NiDX9Renderer: texture-format tables and selection, texture defaults, texture renderer data and its maps, the
// dynamic-texture lock, purges, the depth-stencil format cache and the renderer locks.
#include "NiDX9Renderer.h"

#include <cstdio>
#include <cstring>

#include <d3d9.h>
#include <d3dx9shader.h>

#include "Ni2DBuffer.h"
#include "NiD3DDefaultShader.h"
#include "NiDX9AdditionalDepthStencilBufferData.h"
#include "NiDX9DeviceInfo.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9DynamicTextureData.h"
#include "NiDX9FramebufferFormat.h"
#include "NiDX9ImplicitBufferData.h"
#include "NiDX9PixelFormatMapping.h"
#include "NiDX9ResultName.h"
#include "NiDX9TextureBinder.h"
#include "NiDX9TextureDataBase.h"
#include "NiDynamicTexture.h"
#include "NiEngineAlloc.h"
#include "NiFragmentMaterial.h"
#include "NiGPUProgramCache.h"
#include "NiMaterial.h"
#include "NiRenderTargetGroup.h"
#include "NiRenderedCubeMap.h"
#include "NiRenderedTexture.h"
#include "NiShader.h"
#include "NiSourceCubeMap.h"
#include "NiSourceTexture.h"

// One value for all renderers, since it is static; SetMipmapSkipLevel on one instance changes it
// for the others.
std::uint32_t NiDX9Renderer::ms_uiMipmapSkipLevel = 0;

namespace
{
// The Direct3D format behind each slot; 6 and 7 (palettized) are never filled.
constexpr D3DFORMAT s_aeSlotFormats[NiDX9Renderer::TEXTURE_FORMAT_SLOTS] = {
    D3DFMT_X1R5G5B5,      D3DFMT_R5G6B5,   D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5,     D3DFMT_A4R4G4B4, D3DFMT_A8R8G8B8,
    D3DFMT_UNKNOWN,       D3DFMT_UNKNOWN,  D3DFMT_DXT1,     D3DFMT_DXT3,         D3DFMT_DXT5,     D3DFMT_V8U8,
    D3DFMT_L6V5U5,        D3DFMT_X8L8V8U8, D3DFMT_L8,       D3DFMT_A8,           D3DFMT_R16F,     D3DFMT_G16R16F,
    D3DFMT_A16B16G16R16F, D3DFMT_R32F,     D3DFMT_G32R32F,  D3DFMT_A32B32G32R32F};

// One cell of the selection table: slots tried in order, then (when iNext >= 0) the list of layout iNext for the
// same alpha format.
struct SelectionCell
{
    // Six is the length of the longest list in the table. Entries past iCount are zero, which is
    // also a valid slot, so readers must stop at iCount.
    std::int8_t aiSlots[6];
    std::int8_t iCount;
    std::int8_t iNext;
};

// Builds a cell at compile time. A list of more than six slots would write past aiSlots, which a
// constant expression does not allow, so such a table row fails to compile.
constexpr SelectionCell Cell(std::initializer_list<int> kSlots, int iNext = -1)
{
    SelectionCell kCell{{0, 0, 0, 0, 0, 0}, 0, std::int8_t(iNext)};
    for (int iSlot : kSlots)
        kCell.aiSlots[kCell.iCount++] = std::int8_t(iSlot);
    return kCell;
}

constexpr std::int32_t SELECTION_LAYOUTS = 15;
// [layout][alpha 0 none, 1 one bit, 2 smooth]; layout 6 is read as 2 and has no row of its own.
constexpr SelectionCell s_aakSelection[SELECTION_LAYOUTS][3] = {
    /* 0 */ {Cell({6}, 3), Cell({7}, 3), Cell({7}, 3)},
    /* 1 */ {Cell({1, 0, 2, 5, 3, 4}), Cell({3, 4, 5}), Cell({4, 5})},
    /* 2 */ {Cell({2, 5, 1, 0, 3, 4}), Cell({5, 3, 4}), Cell({5, 4})},
    /* 3 */ {Cell({8}, 1), Cell({8}, 1), Cell({9}, 1)},
    /* 4 */ {Cell({13, 11, 12}, 2), Cell({13, 12, 11}, 2), Cell({13, 12, 11}, 2)},
    /* 5 */ {Cell({6}, 3), Cell({7}, 3), Cell({7}, 3)},
    /* 6 */ {Cell({}), Cell({}), Cell({})},
    /* 7 */ {Cell({14}, 1), Cell({15, 3, 4, 5}), Cell({15, 3, 4, 5})},
    /* 8 */ {Cell({16, 19, 17, 20, 18, 21}), Cell({16, 19, 17, 20, 18, 21}), Cell({16, 19, 17, 20, 18, 21})},
    /* 9 */ {Cell({19, 20, 21, 16, 17, 18}), Cell({19, 20, 21, 16, 17, 18}), Cell({19, 20, 21, 16, 17, 18})},
    /* 10 */ {Cell({17, 20, 18, 21}), Cell({17, 20, 18, 21}), Cell({17, 20, 18, 21})},
    /* 11 */ {Cell({20, 21, 17, 18}), Cell({20, 21, 17, 18}), Cell({20, 21, 17, 18})},
    /* 12 */ {Cell({18, 21}), Cell({18, 21}), Cell({18, 21})},
    /* 13 */ {Cell({18, 21}), Cell({18, 21}), Cell({18, 21})},
    /* 14 */ {Cell({21, 18}), Cell({21, 18}), Cell({21, 18})},
};

// The order in which a table's default format is looked for.
constexpr std::uint32_t s_auiDefaultOrder[] = {1, 0, 2, 4, 3, 5};
} // namespace

// Deleter for formats that come from the engine's allocator, such as those in m_kDepthFormats: it
// runs the destructor by hand and gives the memory back to that allocator. The formats in
// m_aakFormats are made with make_unique and use the ordinary delete.
void NiDX9Renderer::EngineFree::operator()(NiTexelFormat* pkFormat) const
{
    if (!pkFormat)
        return;
    pkFormat->~NiTexelFormat();
    NiEngineFree(pkFormat);
}

D3DFORMAT NiDX9Renderer::GetSlotFormat(std::uint32_t uiSlot)
{
    return uiSlot < TEXTURE_FORMAT_SLOTS ? s_aeSlotFormats[uiSlot] : D3DFMT_UNKNOWN;
}

// Inverse of GetSlotFormat by linear search. D3DFMT_UNKNOWN is ruled out because the two unfilled
// slots hold it and the search would otherwise answer 6.
std::uint32_t NiDX9Renderer::GetFormatSlot(D3DFORMAT eFormat)
{
    for (std::uint32_t uiSlot = 0; uiSlot < TEXTURE_FORMAT_SLOTS; ++uiSlot)
        if (eFormat != D3DFMT_UNKNOWN && s_aeSlotFormats[uiSlot] == eFormat)
            return uiSlot;
    return TEXTURE_FORMAT_NONE;
}

// Null means a bad index or a format the device does not support for this use. The table keeps
// ownership, and the pointer ends with the next FillFormatTable or ReleaseTextureDefaults.
const NiTexelFormat* NiDX9Renderer::GetTextureFormat(FormatTable eTable, std::uint32_t uiSlot) const
{
    if (eTable >= TEXUSE_COUNT || uiSlot >= TEXTURE_FORMAT_SLOTS)
        return nullptr;
    return m_aakFormats[eTable][uiSlot].get();
}

NiPixelData* NiDX9Renderer::GetDefaultTextureData(FormatTable eTable) const
{
    return eTable < TEXUSE_COUNT ? m_aspDefaultData[eTable].Get() : nullptr;
}

NiSourceTexture* NiDX9Renderer::GetTwoByOneTexture() const
{
    return m_spTwoByOne;
}

// Looks up the answer that BuildTextureDefaults worked out with WalkSelection. Alpha may be 3 here
// although a selection row has three cells, because the stored table has a fourth column.
std::uint32_t NiDX9Renderer::SelectTextureFormat(std::int32_t iLayout, std::int32_t iAlpha, FormatTable eTable) const
{
    if (eTable >= TEXUSE_COUNT || iLayout < 0 || iLayout >= SELECTION_LAYOUTS || iAlpha < 0 || iAlpha > 3)
        return TEXTURE_FORMAT_NONE;
    return m_aaaucSelection[eTable][iLayout][iAlpha];
}

// Finds the first supported slot for a layout and alpha format, so the format table must be filled
// before. For layout 0 without alpha it tries slot 6, which is never filled, then DXT1 through row
// 3, then R5G6B5 and the rest of row 1.
std::uint32_t NiDX9Renderer::WalkSelection(std::int32_t iLayout, std::int32_t iAlpha, FormatTable eTable) const
{
    // The default values are replaced first, as the selection table has no usable row or column
    // for them.
    if (iLayout == NiTexture::PL_DEFAULT)
        iLayout = NiTexture::PL_TRUE_COLOR_32;
    if (iAlpha == NiTexture::AF_DEFAULT)
        iAlpha = NiTexture::AF_NONE;
    if (iLayout < 0 || iLayout >= SELECTION_LAYOUTS || iAlpha < 0 || iAlpha > 2)
        return TEXTURE_FORMAT_NONE;
    const FormatTableSlots& kSlots = m_aakFormats[eTable];
    // Continuations go from compressed, palettized and bump layouts to the colour layouts, never back: a chain
    // is at most three cells long.
    for (int iCell = 0; iCell < 4 && iLayout >= 0; ++iCell)
    {
        // The alpha column stays the same along the chain, so a request for smooth alpha moves
        // from DXT3 to A4R4G4B4 and not to an opaque format.
        const SelectionCell& kCell = s_aakSelection[iLayout][iAlpha];
        for (int i = 0; i < kCell.iCount; ++i)
        {
            if (kSlots[std::size_t(kCell.aiSlots[i])])
                return std::uint32_t(kCell.aiSlots[i]);
        }
        // A negative iNext ends the loop. The floating-point rows 8 to 14 have no continuation:
        // without a supported slot of their own they give TEXTURE_FORMAT_NONE, not a colour
        // format.
        iLayout = kCell.iNext;
    }
    return TEXTURE_FORMAT_NONE;
}

const NiTexelFormat* NiDX9Renderer::FindClosestPixelFormat(const NiTexture::FormatPrefs& kPrefs) const
{
    std::uint32_t uiSlot = SelectTextureFormat(kPrefs.m_ePixelLayout, kPrefs.m_eAlphaFormat, TEXUSE_TEXTURE);
    // The range test also catches TEXTURE_FORMAT_NONE, so an unmet preference gives null.
    return uiSlot < TEXTURE_FORMAT_SLOTS ? m_aakFormats[TEXUSE_TEXTURE][uiSlot].get() : nullptr;
}

// Asks Direct3D about each slot's format for one resource type and usage, and keeps a description
// of those it accepts. An empty slot is how the rest of the code knows that a format is
// unsupported.
void NiDX9Renderer::FillFormatTable(FormatTable eTable, D3DRESOURCETYPE eType, DWORD uiUsage)
{
    FormatTableSlots& kSlots = m_aakFormats[eTable];
    for (std::uint32_t uiSlot = 0; uiSlot < TEXTURE_FORMAT_SLOTS; ++uiSlot)
    {
        // Cleared before the checks, so a format refused this time does not stay from an earlier
        // fill. Plain pointers to the old entry, such as those in m_apkDefaultFormats, are stale
        // until BuildTextureDefaults sets them again.
        kSlots[uiSlot].reset();
        const D3DFORMAT eFormat = s_aeSlotFormats[uiSlot];
        if (eFormat == D3DFMT_UNKNOWN)
            continue;
        if (FAILED(ms_pkD3D9->CheckDeviceFormat(m_kParams.uiAdapter, m_eDeviceType, m_eAdapterFormat, uiUsage, eType,
                                                eFormat)))
            continue;
        auto pkFormat = std::make_unique<NiTexelFormat>();
        NiDX9PixelFormatFromFormat(eFormat, *pkFormat);
        // The slot number travels with the format, so its table entry can be found again without a
        // search.
        pkFormat->SetRendererExtra(uiSlot);
        kSlots[uiSlot] = std::move(pkFormat);
    }
}

void NiDX9Renderer::ReleaseTextureDefaults()
{
    m_spTwoByOne = nullptr;
    for (std::uint32_t ui = 0; ui < TEXUSE_COUNT; ++ui)
    {
        m_aspDefaultData[ui] = nullptr;
        m_apkDefaultFormats[ui] = nullptr;
        // Filling by bytes works because each table cell is a single byte and TEXTURE_FORMAT_NONE
        // fits in one.
        std::memset(m_aaaucSelection[ui], TEXTURE_FORMAT_NONE, sizeof(m_aaaucSelection[ui]));
        for (std::unique_ptr<NiTexelFormat>& pkFormat : m_aakFormats[ui])
            pkFormat.reset();
    }
    m_uiDefaultTextureSlot = TEXTURE_FORMAT_NONE;
}

// Fills the format tables first, then derives from them the selection table, the default formats
// and white default pixels, and last the 2x1 texture. It fails without a Direct3D object, without
// a default format for plain textures or when the ramp cannot be made.
bool NiDX9Renderer::BuildTextureDefaults()
{
    if (!ms_pkD3D9)
        return false;
    m_spTwoByOne = nullptr;
    FillFormatTable(TEXUSE_TEXTURE, D3DRTYPE_TEXTURE, 0);
    FillFormatTable(TEXUSE_RENDERED_TEXTURE, D3DRTYPE_TEXTURE, D3DUSAGE_RENDERTARGET);
    FillFormatTable(TEXUSE_CUBE, D3DRTYPE_CUBETEXTURE, 0);
    FillFormatTable(TEXUSE_RENDERED_CUBE, D3DRTYPE_CUBETEXTURE, D3DUSAGE_RENDERTARGET);

    m_uiDefaultTextureSlot = TEXTURE_FORMAT_NONE;
    for (std::uint32_t uiTable = 0; uiTable < TEXUSE_COUNT; ++uiTable)
    {
        // All combinations are worked out once here, so a later selection is a plain table read.
        // Any change to a format table needs this loop again.
        for (std::int32_t iLayout = 0; iLayout < SELECTION_LAYOUTS; ++iLayout)
            for (std::int32_t iAlpha = 0; iAlpha < 4; ++iAlpha)
                m_aaaucSelection[uiTable][iLayout][iAlpha] =
                    std::uint8_t(WalkSelection(iLayout, iAlpha, FormatTable(uiTable)));
        m_apkDefaultFormats[uiTable] = nullptr;
        m_aspDefaultData[uiTable] = nullptr;
        // The first supported slot wins: R5G6B5, X1R5G5B5, X8R8G8B8, A4R4G4B4, A1R5G5B5, A8R8G8B8.
        // Opaque formats come before those with alpha.
        for (std::uint32_t uiSlot : s_auiDefaultOrder)
        {
            if (m_aakFormats[uiTable][uiSlot])
            {
                m_apkDefaultFormats[uiTable] = m_aakFormats[uiTable][uiSlot].get();
                if (uiTable == TEXUSE_TEXTURE)
                    m_uiDefaultTextureSlot = uiSlot;
                break;
            }
        }
        // A use without any of these formats is no failure at this point; it merely has no default
        // data. Only the plain texture table is required, and it is tested after the loop.
        if (!m_apkDefaultFormats[uiTable])
            continue;
        NiPixelData* pkData = NiPixelData::Create(4, 4, *m_apkDefaultFormats[uiTable]);
        // All bits set is white in each of the six default formats, opaque where there is alpha.
        // With a 16-bit format the 4x4 block is 32 bytes.
        if (pkData)
            std::memset(pkData->GetPixels(), 0xFF, std::size_t(4) * 4 * pkData->GetPixelStride());
        m_aspDefaultData[uiTable] = pkData;
    }
    const NiTexelFormat* pkDefault = m_apkDefaultFormats[TEXUSE_TEXTURE];
    if (!pkDefault)
        return false;
    NiTexture::SetReplacementFormat(*pkDefault);

    // Black and transparent, then white: the default shader's 2x1 ramp.
    NiRefPtr<NiPixelData> spRamp = NiPixelData::Create(2, 1, *pkDefault);
    if (!spRamp)
        return false;
    // The stride is the size of one pixel, so the second pixel starts there: for a 16-bit format
    // bytes 0 and 1 are cleared, and 2 and 3 set.
    const std::uint32_t uiStride = spRamp->GetPixelStride();
    std::memset(spRamp->GetPixels(), 0x00, uiStride);
    std::memset(spRamp->GetPixels() + uiStride, 0xFF, uiStride);
    NiTexture::FormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = NiTexture::PL_DEFAULT;
    kPrefs.m_eAlphaFormat = NiTexture::AF_NONE;
    // A smaller level of a 2x1 image would be one pixel and could not keep both ends of the ramp.
    kPrefs.m_eMipMapped = NiTexture::MM_NO;
    m_spTwoByOne = NiSourceTexture::CreateFromPixelData(spRamp, kPrefs);
    return m_spTwoByOne != nullptr;
}

// Lets the device information choose a depth format that goes with the back buffer and the given
// colour format, then returns a shared description of it. Null means that no format suits or the
// default group has no onscreen buffer.
const NiTexelFormat* NiDX9Renderer::FindClosestDepthStencilFormat(const NiTexelFormat* pkFrontBufferFormat,
                                                                  std::uint32_t uiDepthBPP,
                                                                  std::uint32_t uiStencilBPP) const
{
    if (!m_spDefaultGroup || !m_pkDeviceInfo || !pkFrontBufferFormat)
        return nullptr;
    auto* pkFront = static_cast<NiDX92DBufferData*>(m_spDefaultGroup->GetBufferRendererData(0));
    // The cast above is only a guess at the type; this test confirms it, so a default group with
    // another kind of buffer is refused.
    if (!pkFront || !NiIsKindOf(NiDX9OnscreenBufferData::ms_kTypeRecord, pkFront))
        return nullptr;
    const D3DFORMAT eBackBuffer = m_kPresent.BackBufferFormat;
    const D3DFORMAT eDepth = m_pkDeviceInfo->ChooseDepthStencilFormat(
        GetDisplayFormatFor(D3DToFrameBufferFormat(eBackBuffer)), NiDX9FormatFromPixelFormat(*pkFrontBufferFormat),
        uiDepthBPP, uiStencilBPP);
    if (eDepth == D3DFMT_UNKNOWN)
        return nullptr;
    // One description is kept per Direct3D format, so equal answers return the same pointer. The
    // map owns it and callers must not free it.
    auto kFound = m_kDepthFormats.find(std::uint32_t(eDepth));
    if (kFound != m_kDepthFormats.end())
        return kFound->second.get();
    NiTexelFormat* pkFormat = NiDX9NewPixelFormatFromFormat(eDepth);
    if (!pkFormat)
        return nullptr;
    // The entry takes ownership with EngineFree, the deleter that matches how the format was
    // allocated.
    m_kDepthFormats.emplace(std::uint32_t(eDepth), std::unique_ptr<NiTexelFormat, EngineFree>(pkFormat));
    return pkFormat;
}

// Takes the renderer lock before the precache lock. Code that needs both should keep this order,
// since the opposite order on another thread could deadlock.
void NiDX9Renderer::LockRendererAndGeometry()
{
    LockRenderer();
    LockPrecache();
}

// Releases in the reverse order of LockRendererAndGeometry.
void NiDX9Renderer::UnlockRendererAndGeometry()
{
    UnlockPrecache();
    UnlockRenderer();
}

// Without a fixed-function material the current default material stays as it is.
void NiDX9Renderer::UseLegacyPipelineAsDefaultMaterial()
{
    if (m_spFixedFunctionMaterial)
        SetCurrentDefaultMaterial(m_spFixedFunctionMaterial);
}

// The work is done by the installed factory; without one the answer is false. The two numbers are
// ignored.
bool NiDX9Renderer::PrecacheTexture(NiTexture* pkTexture, std::uint32_t, std::uint32_t)
{
    const NiDX9RendererFactories& kFactories = GetFactories();
    return kFactories.kPrecacheTexture && kFactories.kPrecacheTexture(*this, pkTexture);
}

bool NiDX9Renderer::SetMipmapSkipLevel(std::uint32_t uiSkip)
{
    // Only the number is stored; textures that already have renderer data are not rebuilt here.
    ms_uiMipmapSkipLevel = uiSkip;
    return true;
}

std::uint32_t NiDX9Renderer::GetMipmapSkipLevel() const
{
    return ms_uiMipmapSkipLevel;
}

bool NiDX9Renderer::PurgeTexture(NiTexture* pkTexture)
{
    NiDX9PurgeTextureData(pkTexture);
    return true;
}

// The argument is ignored, and the result is true whatever was purged.
bool NiDX9Renderer::PurgeAllTextures(bool)
{
    NiDX9PurgeAllTextureData();
    return true;
}

// Makes renderer data for a source texture that has none. True also covers data that was already
// there and the case without a factory, so callers that need the data should look at the texture
// itself.
bool NiDX9Renderer::CreateSourceTextureRendererData(NiSourceTexture* pkTexture)
{
    if (!pkTexture)
        return false;
    const NiDX9RendererFactories& kFactories = GetFactories();
    // The lock comes before the test for existing data. The other way round, two threads could
    // both find none and both create it.
    LockSourceDataCreate();
    bool bResult = true;
    if (!pkTexture->GetRendererData() && kFactories.kCreateSourceTextureData)
        bResult = kFactories.kCreateSourceTextureData(*this, pkTexture);
    UnlockSourceDataCreate();
    return bResult;
}

bool NiDX9Renderer::CreateSourceCubeMapRendererData(NiSourceCubeMap* pkCubeMap)
{
    if (!pkCubeMap)
        return false;
    const NiDX9RendererFactories& kFactories = GetFactories();
    // Same order as for source textures: lock, then test, then create, with a single way out that
    // unlocks.
    LockSourceDataCreate();
    bool bResult = true;
    if (!pkCubeMap->GetRendererData() && kFactories.kCreateSourceCubeMapData)
        bResult = kFactories.kCreateSourceCubeMapData(*this, pkCubeMap);
    UnlockSourceDataCreate();
    return bResult;
}

// Creates the data through the factory and enters the texture in m_kRenderedTextures, the map from
// which a reset knows what to rebuild. Existing data is accepted as it is and the map is left
// alone.
bool NiDX9Renderer::CreateRenderedTextureRendererData(NiRenderedTexture* pkTexture)
{
    if (!pkTexture)
        return false;
    if (pkTexture->GetRendererData())
        return true;
    const NiDX9RendererFactories& kFactories = GetFactories();
    NiDX9TextureDataBase* pkData =
        kFactories.kCreateRenderedTextureData ? kFactories.kCreateRenderedTextureData(*this, pkTexture) : nullptr;
    if (!pkData)
        return false;
    m_kRenderedTextures[pkTexture] = pkData;
    return true;
}

bool NiDX9Renderer::CreateRenderedCubeMapRendererData(NiRenderedCubeMap* pkCubeMap)
{
    if (!pkCubeMap)
        return false;
    if (pkCubeMap->GetRendererData())
        return true;
    const NiDX9RendererFactories& kFactories = GetFactories();
    NiDX9TextureDataBase* pkData =
        kFactories.kCreateRenderedCubeMapData ? kFactories.kCreateRenderedCubeMapData(*this, pkCubeMap) : nullptr;
    if (!pkData)
        return false;
    // Recorded only after creation succeeded, so a failed attempt leaves no entry behind.
    // ForgetRenderedCubeMap takes it out again.
    m_kRenderedCubeMaps[pkCubeMap] = pkData;
    return true;
}

bool NiDX9Renderer::CreateDynamicTextureRendererData(NiDynamicTexture* pkTexture)
{
    if (!pkTexture)
        return false;
    auto* pkExisting = static_cast<NiDX9TextureDataBase*>(pkTexture->GetRendererData());
    // Only data of the dynamic kind counts as present. Renderer data of another kind does not stop
    // the factory call below.
    if (pkExisting && pkExisting->AsDynamicTextureData())
        return true;
    const NiDX9RendererFactories& kFactories = GetFactories();
    NiDX9DynamicTextureData* pkData =
        kFactories.kCreateDynamicTextureData ? kFactories.kCreateDynamicTextureData(*this, pkTexture) : nullptr;
    if (!pkData)
        return false;
    m_kDynamicTextures[pkTexture] = pkData;
    return true;
}

// Palettes get no renderer data: the palettized format slots are never filled, so no texture
// format here uses one.
void NiDX9Renderer::CreatePaletteRendererData(NiPalette*) {}

bool NiDX9Renderer::CreateDepthStencilRendererData(NiDepthStencilBuffer* pkDSBuffer, const NiTexelFormat* pkFormat,
                                                   std::uint32_t)
{
    if (!pkDSBuffer)
        return false;
    // Only success is reported. The last parameter is ignored.
    return NiDX9AdditionalDepthStencilBufferData::Create(m_pkDevice, pkDSBuffer, pkFormat) != nullptr;
}

// Cuts the link between a texture and its data and updates the map. A texture that was never
// entered is merely detached.
void NiDX9Renderer::ForgetRenderedTexture(NiTexture* pkTexture)
{
    if (!pkTexture)
        return;
    pkTexture->DetachRendererData();
    // A reset keeps the key: it rebuilds the data of every texture in the map.
    auto kFound = m_kRenderedTextures.find(pkTexture);
    if (kFound == m_kRenderedTextures.end())
        return;
    // Setting null leaves the map's entries in place, so a loop over the map stays valid, which
    // erasing the entry it stands on would break.
    if (m_bResetting)
        kFound->second = nullptr;
    else
        m_kRenderedTextures.erase(kFound);
}

void NiDX9Renderer::ForgetRenderedCubeMap(NiTexture* pkCubeMap)
{
    if (!pkCubeMap)
        return;
    pkCubeMap->DetachRendererData();
    // A reset keeps the key: it rebuilds the data of every texture in the map.
    auto kFound = m_kRenderedCubeMaps.find(pkCubeMap);
    if (kFound == m_kRenderedCubeMaps.end())
        return;
    // Outside a reset the entry has to go, or the map would keep a key for a cube map that may no
    // longer exist.
    if (m_bResetting)
        kFound->second = nullptr;
    else
        m_kRenderedCubeMaps.erase(kFound);
}

void NiDX9Renderer::ForgetDynamicTexture(NiTexture* pkTexture)
{
    if (!pkTexture)
        return;
    pkTexture->DetachRendererData();
    // A reset keeps the key: it rebuilds the data of every texture in the map.
    auto kFound = m_kDynamicTextures.find(pkTexture);
    if (kFound == m_kDynamicTextures.end())
        return;
    // Same rule as for rendered textures: null during a reset, erased otherwise.
    if (m_bResetting)
        kFound->second = nullptr;
    else
        m_kDynamicTextures.erase(kFound);
}

namespace
{
// Gives null for a null texture, for one without renderer data and for data of another kind, so
// the lock functions need a single test.
NiDX9DynamicTextureData* DynamicDataOf(NiDynamicTexture* pkTexture)
{
    auto* pkData = pkTexture ? static_cast<NiDX9TextureDataBase*>(pkTexture->GetRendererData()) : nullptr;
    return pkData ? pkData->AsDynamicTextureData() : nullptr;
}
} // namespace

// Gives the caller memory to write level 0 into. With dynamic textures the texture itself is
// locked; otherwise a staging texture is, and UnLockDynamicTexture copies it over. On failure the
// result is null and the pitch 0.
void* NiDX9Renderer::LockDynamicTexture(NiDynamicTexture* pkTexture, std::int32_t& iPitch)
{
    iPitch = 0;
    NiDX9DynamicTextureData* pkData = DynamicDataOf(pkTexture);
    // A second lock before the unlock is refused.
    if (!pkData || pkData->IsLocked())
        return nullptr;
    IDirect3DTexture9* pkLockable = m_bDynamicTextures ? pkData->GetD3DTexture2D() : pkData->GetStagingTexture();
    if (!pkLockable)
        return nullptr;
    D3DLOCKED_RECT kLocked{};
    // D3DLOCK_DISCARD drops the old contents, so the caller must write the whole level. Direct3D
    // takes the flag only for textures created as dynamic, hence 0 for the staging texture.
    HRESULT hr = pkLockable->LockRect(0, &kLocked, nullptr, m_bDynamicTextures ? D3DLOCK_DISCARD : 0);
    if (FAILED(hr))
    {
        char acText[128];
        std::snprintf(acText, sizeof(acText), "NiDX9Renderer::LockDynamicTexture Failed> LockRect - %s",
                      NiDX9ResultName(hr));
        DebugText(acText);
        return nullptr;
    }
    // The pitch is the distance in bytes between rows and can exceed the width times the pixel
    // size, so rows must be stepped by it.
    iPitch = kLocked.Pitch;
    pkData->SetLocked(true);
    return kLocked.pBits;
}

bool NiDX9Renderer::UnLockDynamicTexture(NiDynamicTexture* pkTexture)
{
    NiDX9DynamicTextureData* pkData = DynamicDataOf(pkTexture);
    if (!pkData || !pkData->IsLocked())
        return false;
    // Must pick the same texture as LockDynamicTexture did, so m_bDynamicTextures may not change
    // between the two calls.
    IDirect3DTexture9* pkLocked = m_bDynamicTextures ? pkData->GetD3DTexture2D() : pkData->GetStagingTexture();
    if (!pkLocked)
        return false;
    char acText[128];
    HRESULT hr = pkLocked->UnlockRect(0);
    if (FAILED(hr))
    {
        std::snprintf(acText, sizeof(acText), "NiDX9Renderer::UnLockDynamicTexture Failed> UnlockRect - %s",
                      NiDX9ResultName(hr));
        DebugText(acText);
        return false;
    }
    if (!m_bDynamicTextures)
    {
        // The copy has to follow the unlock, since Direct3D does not update from a texture that is
        // still locked.
        hr = m_pkDevice->UpdateTexture(pkLocked, pkData->GetD3DTexture2D());
        if (FAILED(hr))
        {
            std::snprintf(acText, sizeof(acText), "NiDX9Renderer::UnLockDynamicTexture Failed> UpdateTexture - %s",
                          NiDX9ResultName(hr));
            DebugText(acText);
            return false;
        }
    }
    pkData->SetLocked(false);
    return true;
}

// Unbinds before releasing, so that the state cache does not go on holding a shader that may just
// have been destroyed. This clears the current vertex shader even when it is a different one.
void NiDX9Renderer::ReleaseVertexShaderObject(IDirect3DVertexShader9*& rpkShader)
{
    if (m_spDeviceState)
        m_spDeviceState->SetVertexShader(nullptr, false);
    if (rpkShader)
        rpkShader->Release();
    // The caller's own pointer is cleared through the reference, so a second call releases
    // nothing.
    rpkShader = nullptr;
}

void NiDX9Renderer::ReleasePixelShaderObject(IDirect3DPixelShader9*& rpkShader)
{
    // Same order as for vertex shaders: unbind, release, clear the caller's pointer.
    if (m_spDeviceState)
        m_spDeviceState->SetPixelShader(nullptr, false);
    if (rpkShader)
        rpkShader->Release();
    rpkShader = nullptr;
}

NiShader* NiDX9Renderer::CreateShaderInstanceDescriptor(const NiMaterialDescriptor* pkDescriptor)
{
    const NiDX9RendererFactories& kFactories = GetFactories();
    // Null means that no factory is installed or that it made no shader.
    return kFactories.kCreateFragmentShader ? kFactories.kCreateFragmentShader(*this, pkDescriptor) : nullptr;
}

NiShader* NiDX9Renderer::GetDefaultShader() const
{
    return m_spDefaultShader;
}

// Keeps two views of one shader, which must be set together. The smart pointer owns it; the typed
// pointer is for calls specific to NiD3DDefaultShader, and PurgeEffect tests it for null.
void NiDX9Renderer::SetDefaultShader(NiShader* pkShader)
{
    m_spDefaultShader = pkShader;
    m_pkD3DDefaultShader = NiCastTo<NiD3DDefaultShader>(pkShader);
}

NiMaterial* NiDX9Renderer::GetFixedFunctionMaterial() const
{
    return m_spFixedFunctionMaterial;
}

void NiDX9Renderer::SetFixedFunctionMaterial(NiMaterial* pkMaterial)
{
    m_spFixedFunctionMaterial = pkMaterial;
}

// Gives a material one program cache for vertex and one for pixel programs, each made for the
// highest profile the device supports. Without a material, a device or a factory nothing happens.
void NiDX9Renderer::SetGPUProgramCaches(NiFragmentMaterial* pkMaterial, bool bOption1, bool bOption2, bool bOption3,
                                        bool bOption4, const char* pcWorkingDirectory)
{
    const NiDX9RendererFactories& kFactories = GetFactories();
    if (!pkMaterial || !m_pkDevice || !kFactories.kCreateGPUProgramCache)
        return;
    // A null directory means the default one of NiMaterial; an empty string is passed on as it is.
    const char* pcFolder = pcWorkingDirectory ? pcWorkingDirectory : NiMaterial::GetDefaultProgramDirectory();
    // A device without a profile of a kind gets no cache of that kind.
    static constexpr std::uint32_t s_auiTypes[] = {NiGPUProgram::PROGRAM_VERTEX, NiGPUProgram::PROGRAM_PIXEL};
    for (std::uint32_t uiType : s_auiTypes)
    {
        const char* pcProfile = uiType == NiGPUProgram::PROGRAM_VERTEX ? D3DXGetVertexShaderProfile(m_pkDevice)
                                                                       : D3DXGetPixelShaderProfile(m_pkDevice);
        if (!pcProfile)
            continue;
        NiRefPtr<NiGPUProgramCache> spCache = kFactories.kCreateGPUProgramCache(
            *this, uiType, pcProfile, pkMaterial, pcFolder, bOption1, bOption2, bOption3, bOption4);
        // When the factory makes no cache, the material keeps what it had for that type.
        if (spCache)
            pkMaterial->SetProgramCache(spCache, uiType);
    }
}

// The caller's array must have room for TEXTURE_FORMAT_SLOTS pointers, as the size in the
// parameter is not checked by the language. Unsupported slots become null, and a bad table number
// makes them all null.
void NiDX9Renderer::GetFormatTable(FormatTable eTable, const NiTexelFormat* apkSlots[TEXTURE_FORMAT_SLOTS]) const
{
    for (std::uint32_t uiSlot = 0; uiSlot < TEXTURE_FORMAT_SLOTS; ++uiSlot)
        apkSlots[uiSlot] = GetTextureFormat(eTable, uiSlot);
}

NiDX9TextureBinder* NiDX9Renderer::GetTextureBinder() const
{
    return m_spTextureBinder;
}

void NiDX9Renderer::SetTextureBinder(NiDX9TextureBinder* pkBinder)
{
    m_spTextureBinder = pkBinder;
}
