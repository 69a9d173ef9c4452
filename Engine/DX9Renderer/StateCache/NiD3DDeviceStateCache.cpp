/*
 * Mirrors the state of a Direct3D 9 device, so that a value already set is not sent again.
 * UpdateRenderState takes the properties of an object, and the Apply methods decode their flag
 * words and translate them through lookup tables. Render, stage and sampler states keep a current
 * and a saved value, which the save and restore methods copy between. The Init methods give the
 * mirror its first known values, since the constructor marks the entries as unknown. Shaders and
 * textures are mirrored as plain pointers without a reference.
 */
#include "NiD3DDeviceStateCache.h"

#include <bit>
#include <cstdio>

#include <d3d9.h>

#include "NiActiveProperties.h"
#include "NiAlphaProperty.h"
#include "NiD3DPassLimits.h"
#include "NiDX9ColorPacking.h"
#include "NiDX9ShaderConstantShadow.h"
#include "NiDitherProperty.h"
#include "NiFogProperty.h"
#include "NiMaterialProperty.h"
#include "NiRangeFogProperty.h"
#include "NiShadeProperty.h"
#include "NiSpatialTransform.h"
#include "NiSpecularProperty.h"
#include "NiStencilProperty.h"
#include "NiWireframeProperty.h"
#include "NiZBufferProperty.h"

namespace
{
// Direct3D takes float render states as their raw 32 bits, so 1.0f has to be passed as 0x3F800000
// and not converted to the integer 1.
constexpr std::uint32_t F(float fValue)
{
    return std::bit_cast<std::uint32_t>(fValue);
}

using Entry = NiD3DDeviceStateCache::StateEntry;

// Render state number and value; ZENABLE is replaced by the cache's own value.
constexpr Entry s_akRenderStateDefaults[] = {
    {D3DRS_ZENABLE, 0},
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
    {D3DRS_ZWRITEENABLE, 1},
    {D3DRS_ALPHATESTENABLE, 0},
    {D3DRS_LASTPIXEL, 1},
    {D3DRS_SRCBLEND, D3DBLEND_ONE},
    {D3DRS_DESTBLEND, D3DBLEND_ZERO},
    {D3DRS_CULLMODE, D3DCULL_CCW},
    {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
    {D3DRS_ALPHAREF, 0},
    {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
    {D3DRS_DITHERENABLE, 0},
    {D3DRS_ALPHABLENDENABLE, 0},
    {D3DRS_FOGENABLE, 0},
    {D3DRS_SPECULARENABLE, 0},
    {D3DRS_FOGCOLOR, 0},
    {D3DRS_FOGTABLEMODE, D3DFOG_NONE},
    {D3DRS_FOGSTART, F(0.0f)},
    {D3DRS_FOGEND, F(1.0f)},
    {D3DRS_FOGDENSITY, F(1.0f)},
    {D3DRS_RANGEFOGENABLE, 0},
    {D3DRS_STENCILENABLE, 0},
    {D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILPASS, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILFUNC, D3DCMP_ALWAYS},
    {D3DRS_STENCILREF, 0},
    {D3DRS_STENCILMASK, 0xFFFFFFFF},
    {D3DRS_STENCILWRITEMASK, 0xFFFFFFFF},
    {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF},
    {D3DRS_WRAP0, 0},
    {D3DRS_WRAP1, 0},
    {D3DRS_WRAP2, 0},
    {D3DRS_WRAP3, 0},
    {D3DRS_WRAP4, 0},
    {D3DRS_WRAP5, 0},
    {D3DRS_WRAP6, 0},
    {D3DRS_WRAP7, 0},
    {D3DRS_CLIPPING, 1},
    {D3DRS_LIGHTING, 1},
    {D3DRS_AMBIENT, 0},
    {D3DRS_FOGVERTEXMODE, D3DFOG_NONE},
    {D3DRS_COLORVERTEX, 1},
    {D3DRS_LOCALVIEWER, 1},
    {D3DRS_NORMALIZENORMALS, 0},
    {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
    {D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2},
    {D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL},
    {D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL},
    {D3DRS_VERTEXBLEND, 0},
    {D3DRS_CLIPPLANEENABLE, 0},
    {D3DRS_POINTSIZE, F(1.0f)},
    {D3DRS_POINTSIZE_MIN, F(1.0f)},
    {D3DRS_POINTSPRITEENABLE, 0},
    {D3DRS_POINTSCALEENABLE, 0},
    {D3DRS_POINTSCALE_A, F(1.0f)},
    {D3DRS_POINTSCALE_B, F(0.0f)},
    {D3DRS_POINTSCALE_C, F(0.0f)},
    {D3DRS_MULTISAMPLEANTIALIAS, 1},
    {D3DRS_MULTISAMPLEMASK, 0xFFFFFFFF},
    {D3DRS_PATCHEDGESTYLE, 0},
    {D3DRS_DEBUGMONITORTOKEN, 0},
    {D3DRS_POINTSIZE_MAX, F(64.0f)},
    {D3DRS_INDEXEDVERTEXBLENDENABLE, 0},
    {D3DRS_COLORWRITEENABLE, 0xF},
    {D3DRS_TWEENFACTOR, F(0.0f)},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD},
    {D3DRS_POSITIONDEGREE, 3},
    {D3DRS_NORMALDEGREE, 1},
    {D3DRS_SCISSORTESTENABLE, 0},
    {D3DRS_SLOPESCALEDEPTHBIAS, 0},
    {D3DRS_ANTIALIASEDLINEENABLE, 0},
    {D3DRS_MINTESSELLATIONLEVEL, F(1.0f)},
    {D3DRS_MAXTESSELLATIONLEVEL, F(1.0f)},
    {D3DRS_ADAPTIVETESS_X, F(0.0f)},
    {D3DRS_ADAPTIVETESS_Y, F(0.0f)},
    {D3DRS_ADAPTIVETESS_Z, F(1.0f)},
    {D3DRS_ADAPTIVETESS_W, F(0.0f)},
    {D3DRS_ENABLEADAPTIVETESSELLATION, 0},
    {D3DRS_TWOSIDEDSTENCILMODE, 0},
    {D3DRS_CCW_STENCILFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_CCW_STENCILZFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_CCW_STENCILPASS, D3DSTENCILOP_KEEP},
    {D3DRS_CCW_STENCILFUNC, D3DCMP_ALWAYS},
    {D3DRS_COLORWRITEENABLE1, 0xF},
    {D3DRS_COLORWRITEENABLE2, 0xF},
    {D3DRS_COLORWRITEENABLE3, 0xF},
    {D3DRS_BLENDFACTOR, 0xFFFFFFFF},
    {D3DRS_SRGBWRITEENABLE, 0},
    {D3DRS_DEPTHBIAS, 0},
    {D3DRS_WRAP8, 0},
    {D3DRS_WRAP9, 0},
    {D3DRS_WRAP10, 0},
    {D3DRS_WRAP11, 0},
    {D3DRS_WRAP12, 0},
    {D3DRS_WRAP13, 0},
    {D3DRS_WRAP14, 0},
    {D3DRS_WRAP15, 0},
    {D3DRS_SEPARATEALPHABLENDENABLE, 0},
    {D3DRS_SRCBLENDALPHA, D3DBLEND_ONE},
    {D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO},
    {D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD},
};
// Adding or dropping a row stops the build until the count here is changed as well.
static_assert(std::size(s_akRenderStateDefaults) == 103);

// Texture-stage state and value; TEXCOORDINDEX takes the stage, COLOROP and ALPHAOP of stages above 0 DISABLE.
constexpr Entry s_akStageDefaults[] = {
    {D3DTSS_COLOROP, D3DTOP_MODULATE}, {D3DTSS_COLORARG1, D3DTA_TEXTURE},
    {D3DTSS_COLORARG2, D3DTA_CURRENT}, {D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
    {D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {D3DTSS_ALPHAARG2, D3DTA_CURRENT},
    {D3DTSS_BUMPENVMAT00, 0},          {D3DTSS_BUMPENVMAT01, 0},
    {D3DTSS_BUMPENVMAT10, 0},          {D3DTSS_BUMPENVMAT11, 0},
    {D3DTSS_TEXCOORDINDEX, 0},         {D3DTSS_BUMPENVLSCALE, 0},
    {D3DTSS_BUMPENVLOFFSET, 0},        {D3DTSS_TEXTURETRANSFORMFLAGS, 0},
    {D3DTSS_COLORARG0, D3DTA_CURRENT}, {D3DTSS_ALPHAARG0, D3DTA_CURRENT},
    {D3DTSS_RESULTARG, D3DTA_CURRENT}, {D3DTSS_RESULTARG, D3DTA_CURRENT},
};
} // namespace

// In these rows uiCurrent is the state number and uiSaved its default value, unlike the mirror's
// entries, where both are values of one state. The ZENABLE row is handed out as 0, not as the
// cache's own default. The table is static, so the caller must not free it.
const Entry* NiD3DDeviceStateCache::GetRenderStateDefaults(std::uint32_t& uiCount)
{
    uiCount = static_cast<std::uint32_t>(std::size(s_akRenderStateDefaults));
    return s_akRenderStateDefaults;
}

// The compare, blend, stencil and cull tables are indexed by numbers taken from property flags, so
// their order must not change. The orders also differ: 0 means ALWAYS for the alpha and depth
// tests but NEVER for the stencil test, and 7 is the other way round.
NiD3DDeviceStateCache::NiD3DDeviceStateCache(NiDX9Renderer* pkRenderer, IDirect3DDevice9* pkDevice)
    : m_auiVertexBlend{D3DVBF_DISABLE, D3DVBF_1WEIGHTS, D3DVBF_1WEIGHTS, D3DVBF_2WEIGHTS, D3DVBF_3WEIGHTS},
      m_auiBlendFactor{D3DBLEND_ONE,       D3DBLEND_ZERO,         D3DBLEND_SRCCOLOR,   D3DBLEND_INVSRCCOLOR,
                       D3DBLEND_DESTCOLOR, D3DBLEND_INVDESTCOLOR, D3DBLEND_SRCALPHA,   D3DBLEND_INVSRCALPHA,
                       D3DBLEND_DESTALPHA, D3DBLEND_INVDESTALPHA, D3DBLEND_SRCALPHASAT},
      m_auiAlphaTest{D3DCMP_ALWAYS,  D3DCMP_LESS,     D3DCMP_EQUAL,        D3DCMP_LESSEQUAL,
                     D3DCMP_GREATER, D3DCMP_NOTEQUAL, D3DCMP_GREATEREQUAL, D3DCMP_NEVER},
      // A new fog property's colour.
      m_kFogColor(0.0f, 0.0f, 0.0f), m_auiStencilCompare{D3DCMP_NEVER,        D3DCMP_LESS,    D3DCMP_EQUAL,
                                                         D3DCMP_LESSEQUAL,    D3DCMP_GREATER, D3DCMP_NOTEQUAL,
                                                         D3DCMP_GREATEREQUAL, D3DCMP_ALWAYS},
      m_auiStencilAction{D3DSTENCILOP_KEEP,    D3DSTENCILOP_ZERO,    D3DSTENCILOP_REPLACE,
                         D3DSTENCILOP_INCRSAT, D3DSTENCILOP_DECRSAT, D3DSTENCILOP_INVERT},
      m_auiCull{D3DCULL_CW, D3DCULL_CCW, D3DCULL_CW, D3DCULL_CCW, D3DCULL_CCW, D3DCULL_CW, D3DCULL_NONE, D3DCULL_NONE},
      m_auiDepthCompare{D3DCMP_ALWAYS,  D3DCMP_LESS,     D3DCMP_EQUAL,        D3DCMP_LESSEQUAL,
                        D3DCMP_GREATER, D3DCMP_NOTEQUAL, D3DCMP_GREATEREQUAL, D3DCMP_NEVER},
      m_pkDevice(pkDevice), m_pkRenderer(pkRenderer)
{
    // With both halves set to the same mark, an ordinary first value differs from the mirror and
    // reaches the device, while restoring an untouched entry finds no difference and sends
    // nothing.
    for (StateEntry& kEntry : m_akRenderStates)
        kEntry = {INVALID_STATE, INVALID_STATE};
    for (auto& akStage : m_aakStageStates)
        for (StateEntry& kEntry : akStage)
            kEntry = {INVALID_STATE, INVALID_STATE};
    for (auto& akSampler : m_aakSamplerStates)
        for (StateEntry& kEntry : akSampler)
            kEntry = {INVALID_STATE, INVALID_STATE};
    // The cache holds its own reference to the device until the destructor. A null device is
    // accepted: the setters then update the mirror alone.
    if (m_pkDevice)
        m_pkDevice->AddRef();
    m_spDefaultAlpha = new NiAlphaProperty;
    // In 0x00EC the blend bit (0x1) and the test bit (0x200) are clear. The source factor is 6
    // (SRCALPHA) and the destination factor 7 (INVSRCALPHA), so setting bit 0 alone would give
    // ordinary transparency.
    m_spDefaultAlpha->SetFlags(0x00EC);
    m_spDefaultAlpha->SetTestRef(0);
    // Packs the starting colour at once. ApplyFogProperty packs again only when the colour
    // changes, so a first fog property that is black relies on this value.
    PackFogColor(m_kFogColor);
}

NiD3DDeviceStateCache::~NiD3DDeviceStateCache()
{
    m_spDefaultAlpha = nullptr;
    if (m_pkDevice)
        m_pkDevice->Release();
    m_pkDevice = nullptr;
    // The shadow is reference counted and may live on after this cache, so its back pointer is
    // cleared before the reference is dropped. Its CommitConstants then takes the processing mode
    // to be hardware.
    if (m_spConstantShadow)
        m_spConstantShadow->SetDeviceStateCache(nullptr);
    m_spConstantShadow = nullptr;
    m_kMaterialCache.Purge(NiMaterialProperty::GetDefault());
}

// Called when an index is out of range, before the mirror or the device is touched. A text longer
// than the buffer is cut, not overrun.
void NiD3DDeviceStateCache::ReportRefused(const char* pcOperation, std::uint32_t uiFirst, std::uint32_t uiSecond)
{
    char acText[128];
    std::snprintf(acText, sizeof(acText), "NiDX9DeviceStateCache::%s> refused out-of-range state (%u, %u)\n",
                  pcOperation, uiFirst, uiSecond);
    OutputDebugStringA(acText);
}

// The colour and its packed form must change together, because ApplyFogProperty compares the first
// to decide whether the second is still good.
void NiD3DDeviceStateCache::PackFogColor(const NiColor& kColor)
{
    m_kFogColor = kColor;
    m_uiPackedFogColor = NiDX9PackColor(kColor.r, kColor.g, kColor.b);
}

void NiD3DDeviceStateCache::UpdateRenderState(const NiActiveProperties* pkState)
{
    if (!pkState)
        return;
    // Apart from the material method, the Apply methods ignore a null property, and the device
    // then keeps what the previous object set. The casts rely on each property slot holding its
    // own class.
    auto Get = [pkState](int iType) { return pkState->GetProperty(iType); };
    ApplyWireframeProperty(static_cast<const NiWireframeProperty*>(Get(NiProperty::WIREFRAME)));
    ApplyShadeProperty(static_cast<const NiShadeProperty*>(Get(NiProperty::SHADE)));
    ApplyAlphaProperty(static_cast<const NiAlphaProperty*>(Get(NiProperty::ALPHA)));
    ApplyZBufferProperty(static_cast<const NiZBufferProperty*>(Get(NiProperty::ZBUFFER)));
    ApplyDitherProperty(static_cast<const NiDitherProperty*>(Get(NiProperty::DITHER)));
    ApplySpecularProperty(static_cast<const NiSpecularProperty*>(Get(NiProperty::SPECULAR)));
    ApplyStencilProperty(static_cast<const NiStencilProperty*>(Get(NiProperty::STENCIL)));
    ApplyMaterialProperty(static_cast<NiMaterialProperty*>(Get(NiProperty::MATERIAL)));
    ApplyFogProperty(static_cast<const NiFogProperty*>(Get(NiProperty::FOG)));
}

// Bit 0 turns blending on, bits 1 to 4 and 5 to 8 are the source and destination factors, bit 9
// turns the alpha test on and bits 10 to 12 are its function. For example, 0x12ED blends with
// SRCALPHA and INVSRCALPHA and tests with function 4, GREATER.
void NiD3DDeviceStateCache::ApplyAlphaProperty(const NiAlphaProperty* pkProperty)
{
    if (!pkProperty)
        return;
    std::uint16_t usFlags = pkProperty->GetFlags();
    if (usFlags & 0x1)
    {
        ApplyRenderState(D3DRS_ALPHABLENDENABLE, 1);
        // Blend functions 11..15 have no Direct3D value: they clamp to the last one.
        std::uint32_t uiSrc = (usFlags >> 1) & 0xF, uiDest = (usFlags >> 5) & 0xF;
        ApplyRenderState(D3DRS_SRCBLEND, m_auiBlendFactor[uiSrc < 11 ? uiSrc : 10]);
        ApplyRenderState(D3DRS_DESTBLEND, m_auiBlendFactor[uiDest < 11 ? uiDest : 10]);
    }
    else
    {
        // The factors are left as they were, since they have no effect while blending is off; this
        // saves two state changes.
        ApplyRenderState(D3DRS_ALPHABLENDENABLE, 0);
    }
    if (usFlags & 0x200)
    {
        ApplyRenderState(D3DRS_ALPHATESTENABLE, 1);
        ApplyRenderState(D3DRS_ALPHAFUNC, m_auiAlphaTest[(usFlags >> 10) & 7]);
        ApplyRenderState(D3DRS_ALPHAREF, pkProperty->GetTestRef());
    }
    else
    {
        ApplyRenderState(D3DRS_ALPHATESTENABLE, 0);
    }
}

void NiD3DDeviceStateCache::ApplyDitherProperty(const NiDitherProperty* pkProperty)
{
    if (pkProperty)
        ApplyRenderState(D3DRS_DITHERENABLE, pkProperty->GetFlags() & 1);
}

void NiD3DDeviceStateCache::ApplyShadeProperty(const NiShadeProperty* pkProperty)
{
    if (pkProperty)
        ApplyRenderState(D3DRS_SHADEMODE, (pkProperty->GetFlags() & 1) ? D3DSHADE_GOURAUD : D3DSHADE_FLAT);
}

void NiD3DDeviceStateCache::ApplySpecularProperty(const NiSpecularProperty* pkProperty)
{
    if (pkProperty)
        ApplyRenderState(D3DRS_SPECULARENABLE, pkProperty->GetFlags() & 1);
}

void NiD3DDeviceStateCache::ApplyWireframeProperty(const NiWireframeProperty* pkProperty)
{
    if (pkProperty)
        ApplyRenderState(D3DRS_FILLMODE, (pkProperty->GetFlags() & 1) ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
}

// Bit 0 enables the test; bits 1 to 3, 4 to 6 and 7 to 9 are the actions for stencil fail, depth
// fail and pass; bits 10 and 11 are the draw mode and bits 12 to 15 the function. For example,
// 0x7101 passes always, writes the reference on a pass and keeps the stencil value otherwise.
void NiD3DDeviceStateCache::ApplyStencilProperty(const NiStencilProperty* pkProperty)
{
    if (!pkProperty)
        return;
    std::uint16_t usFlags = pkProperty->GetFlags();
    if (usFlags & 1)
    {
        // Actions 6 and 7 have no Direct3D value: they clamp to the last one.
        auto Action = [this](std::uint32_t uiAction) { return m_auiStencilAction[uiAction < 6 ? uiAction : 5]; };
        // The flags are 16 bits wide, so the shift leaves a number from 0 to 15. Values from 8 up
        // take the last table entry, ALWAYS.
        std::uint32_t uiFunction = usFlags >> 12;
        ApplyRenderState(D3DRS_STENCILENABLE, 1);
        ApplyRenderState(D3DRS_STENCILFUNC, m_auiStencilCompare[uiFunction < 8 ? uiFunction : 7]);
        ApplyRenderState(D3DRS_STENCILREF, pkProperty->GetStencilReference());
        ApplyRenderState(D3DRS_STENCILMASK, pkProperty->GetStencilMask());
        ApplyRenderState(D3DRS_STENCILFAIL, Action((usFlags >> 1) & 7));
        ApplyRenderState(D3DRS_STENCILZFAIL, Action((usFlags >> 4) & 7));
        ApplyRenderState(D3DRS_STENCILPASS, Action((usFlags >> 7) & 7));
    }
    else
    {
        ApplyRenderState(D3DRS_STENCILENABLE, 0);
    }
    // Culling travels with the stencil property, so it is set even when the stencil test is off.
    // The table holds a pair per draw mode, normal and swapped: mode 2 with the swap gives index
    // 5, CW instead of CCW, and mode 3 gives NONE either way.
    ApplyRenderState(D3DRS_CULLMODE, m_auiCull[2 * ((usFlags >> 10) & 3) + (m_bCullSwap ? 1 : 0)]);
}

// Bit 0 enables the test, bit 1 enables writing and bits 2 to 5 are the function. Flags of 0xF
// therefore test and write with function 3, LESSEQUAL. Functions from 8 up take the last entry,
// NEVER, and the function is left alone while the test is off.
void NiD3DDeviceStateCache::ApplyZBufferProperty(const NiZBufferProperty* pkProperty)
{
    if (!pkProperty)
        return;
    std::uint16_t usFlags = pkProperty->GetFlags();
    if (usFlags & 1)
    {
        std::uint32_t uiFunction = (usFlags >> 2) & 0xF;
        ApplyRenderState(D3DRS_ZENABLE, 1);
        ApplyRenderState(D3DRS_ZFUNC, m_auiDepthCompare[uiFunction < 8 ? uiFunction : 7]);
    }
    else
    {
        ApplyRenderState(D3DRS_ZENABLE, 0);
    }
    ApplyRenderState(D3DRS_ZWRITEENABLE, (usFlags >> 1) & 1);
}

void NiD3DDeviceStateCache::ApplyFogProperty(const NiFogProperty* pkProperty)
{
    if (!pkProperty)
        return;
    std::uint16_t usFlags = pkProperty->GetFlags();
    // Disabled fog leaves distances, modes and colour as they are; they are written again when a
    // property enables fog.
    if (!(usFlags & 1))
    {
        ApplyRenderState(D3DRS_FOGENABLE, 0);
        return;
    }
    ApplyRenderState(D3DRS_FOGENABLE, 1);
    float fDensity, fStart, fEnd;
    // A range fog property brings its own distances. Other fog properties give a depth as a
    // fraction of the camera range, so SetCameraNearAndFar must have been called before this for
    // the current camera.
    if (NiIsExactKindOf(NiRangeFogProperty::ms_kTypeRecord, pkProperty))
    {
        const auto* pkRange = static_cast<const NiRangeFogProperty*>(pkProperty);
        fDensity = pkRange->GetDepth();
        fStart = pkRange->GetNear();
        fEnd = pkRange->GetFar();
    }
    else
    {
        // Near 1, far 101 and depth 0.5 give a fog depth of 50, so fog starts at 51. With a
        // largest fog value of 1 the end factor is 0 and fog is full at 101. With 0.5 the factor
        // is 1 and the end moves to 151, so an object at the far plane is (101 - 51) / (151 - 51)
        // = half fogged.
        float fDepth = m_fDepthRange * pkProperty->GetDepth();
        fStart = m_fCameraFar - fDepth;
        fEnd = m_fCameraFar + fDepth * m_fFogEndFactor;
        fDensity = 1.0f / fDepth;
    }
    ApplyRenderState(D3DRS_FOGDENSITY, F(fDensity));
    ApplyRenderState(D3DRS_FOGSTART, F(fStart));
    ApplyRenderState(D3DRS_FOGEND, F(fEnd));

    // The table and vertex fog modes are switched only on devices with table fog, and one is set
    // to NONE whenever the other is LINEAR. Without that capability only the range-fog state
    // changes here.
    bool bTableFog = (m_uiCapFlags & CAP_TABLE_FOG) != 0;
    switch ((usFlags >> 1) & 3)
    {
    case 0:
        if (bTableFog)
        {
            ApplyRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
            ApplyRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
        }
        ApplyRenderState(D3DRS_RANGEFOGENABLE, 0);
        break;
    case 1:
        if (bTableFog)
        {
            ApplyRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
            ApplyRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
        }
        ApplyRenderState(D3DRS_RANGEFOGENABLE, 1);
        break;
    // Functions 2 and 3 are not drawn: they take back the enable made above, although the
    // distances have been written by then.
    default:
        ApplyRenderState(D3DRS_FOGENABLE, 0);
        break;
    }
    // Comparing first saves packing the same colour for every object that shares it.
    if (pkProperty->GetFogColor() != m_kFogColor)
        PackFogColor(pkProperty->GetFogColor());
    ApplyRenderState(D3DRS_FOGCOLOR, m_uiPackedFogColor);
}

void NiD3DDeviceStateCache::ApplyMaterialProperty(NiMaterialProperty* pkProperty)
{
    // The update comes before the commit, so that the commit works from this property and not the
    // previous one.
    m_kMaterialCache.Update(pkProperty);
    m_kMaterialCache.Commit(m_pkDevice);
}

// Goes through the normal alpha path with the default property, whose flags turn blending and
// testing off. The blend factors on the device stay as they were.
void NiD3DDeviceStateCache::ApplyDefaultAlpha()
{
    ApplyAlphaProperty(m_spDefaultAlpha);
}

// The last weight of a vertex follows from the others, so the table asks for one weight fewer than
// there are bones: 4 bones give 3 weights and 2 give 1. A count of 0 turns blending off, and 1
// shares the entry value of 2.
void NiD3DDeviceStateCache::SetVertexBlend(std::uint32_t uiBoneCount)
{
    std::uint16_t usBones = static_cast<std::uint16_t>(uiBoneCount);
    if (usBones > 4)
    {
        ReportRefused("SetVertexBlend", usBones, 0);
        return;
    }
    SetRenderState(D3DRS_VERTEXBLEND, m_auiVertexBlend[usBones], false);
}

// A scaled transform changes the length of normals, which lighting needs at length one. Scales
// from 0.99 to 1.01 count as unscaled: 1.005 leaves normalising off and 2 turns it on. Either
// force flag keeps it on whatever the scale, and so does a scale that is not a number.
void NiD3DDeviceStateCache::SetNormalizeFromScale(const NiSpatialTransform& kTransform)
{
    float fScale = kTransform.m_fScale;
    bool bUnit = fScale >= 0.99f && fScale <= 1.01f;
    bool bOff = bUnit && !m_bForceNormalizeNormals && !m_bInternalNormalizeNormals;
    SetRenderState(D3DRS_NORMALIZENORMALS, bOff ? 0 : 1, false);
}

void NiD3DDeviceStateCache::SetMaxFogValue(float fValue)
{
    // Written as a negated test so that NaN is caught along with zero and negative values. All of
    // them become a tiny positive number, which keeps the division below finite.
    if (!(fValue > 0.0f))
        fValue = 0.00001f;
    m_fMaxFogValue = fValue;
    // The factor says how far beyond the far plane fog ends, measured in fog depths: 1 gives 0 and
    // 0.25 gives 3. ApplyFogProperty uses it for fog that depends on the camera.
    m_fFogEndFactor = 1.0f / fValue - 1.0f;
}

void NiD3DDeviceStateCache::GetCameraNearAndFar(float& fNear, float& fFar) const
{
    fNear = m_fCameraNear;
    fFar = m_fCameraFar;
}

// The range is stored ready for the fog formula. Nothing is sent to the device here; the next
// enabled fog property picks the values up.
void NiD3DDeviceStateCache::SetCameraNearAndFar(float fNear, float fFar)
{
    m_fCameraNear = fNear;
    m_fCameraFar = fFar;
    m_fDepthRange = fFar - fNear;
}

void NiD3DDeviceStateCache::PurgeMaterial(NiMaterialProperty* pkProperty)
{
    m_kMaterialCache.Purge(pkProperty);
}

// Calls the device directly instead of going through SetRenderState, which would skip a default
// the mirror already holds. A device that no longer agrees with the mirror is therefore brought
// back in line. Current and saved get the same value, so a restore straight afterwards changes
// nothing.
void NiD3DDeviceStateCache::InitRenderStates()
{
    for (const StateEntry& kDefault : s_akRenderStateDefaults)
    {
        std::uint32_t uiValue = kDefault.uiCurrent == D3DRS_ZENABLE ? m_uiDepthEnableDefault : kDefault.uiSaved;
        m_akRenderStates[kDefault.uiCurrent] = {uiValue, uiValue};
        if (m_pkDevice)
            m_pkDevice->SetRenderState(static_cast<D3DRENDERSTATETYPE>(kDefault.uiCurrent), uiValue);
    }
}

// Takes a snapshot of the whole mirror and replaces whatever single states were saved before. The
// device is not called.
void NiD3DDeviceStateCache::SaveRenderStates()
{
    for (StateEntry& kEntry : m_akRenderStates)
        kEntry.uiSaved = kEntry.uiCurrent;
}

void NiD3DDeviceStateCache::RestoreRenderState(std::uint32_t uiState)
{
    if (uiState >= RENDER_STATE_COUNT)
    {
        ReportRefused("RestoreRenderState", uiState, 0);
        return;
    }
    // Passing false keeps the saved value, so the same state can be restored again later.
    SetRenderState(uiState, m_akRenderStates[uiState].uiSaved, false);
}

// Walks all state numbers, including those Direct3D does not define. An entry still holding the
// constructor's mark in both halves compares equal and does not reach the device.
void NiD3DDeviceStateCache::RestoreRenderStates()
{
    for (std::uint32_t ui = 0; ui < RENDER_STATE_COUNT; ++ui)
        SetRenderState(ui, m_akRenderStates[ui].uiSaved, false);
}

// Compares with the mirror, calls the device only on a difference, then updates the mirror. With
// bSave the value being replaced is saved: going from 5 to 7 saves 5. There is one saved value, so
// a further saving call to 9 overwrites it with 7.
void NiD3DDeviceStateCache::SetRenderState(std::uint32_t uiState, std::uint32_t uiValue, bool bSave)
{
    if (uiState >= RENDER_STATE_COUNT)
    {
        ReportRefused("SetRenderState", uiState, uiValue);
        return;
    }
    StateEntry& kEntry = m_akRenderStates[uiState];
    if (kEntry.uiCurrent != uiValue && m_pkDevice)
        m_pkDevice->SetRenderState(static_cast<D3DRENDERSTATETYPE>(uiState), uiValue);
    // Must come before the assignment below, or the new value would be saved in place of the old
    // one.
    if (bSave)
        kEntry.uiSaved = kEntry.uiCurrent;
    kEntry.uiCurrent = uiValue;
}

// Answers from the mirror without asking the device. INVALID_STATE comes back for a number out of
// range and also for a state that has not been set yet.
std::uint32_t NiD3DDeviceStateCache::GetRenderState(std::uint32_t uiState) const
{
    return uiState < RENDER_STATE_COUNT ? m_akRenderStates[uiState].uiCurrent : INVALID_STATE;
}

std::uint32_t NiD3DDeviceStateCache::GetSavedRenderState(std::uint32_t uiState) const
{
    return uiState < RENDER_STATE_COUNT ? m_akRenderStates[uiState].uiSaved : INVALID_STATE;
}

void NiD3DDeviceStateCache::SetPixelShader(IDirect3DPixelShader9* pkShader, bool bSave)
{
    // The old shader is saved even when the new one is the same, so a later RestorePixelShader
    // matches this call and not an earlier one.
    if (bSave)
        m_pkSavedPixelShader = m_pkPixelShader;
    if (pkShader != m_pkPixelShader)
    {
        m_pkPixelShader = pkShader;
        if (m_pkDevice)
            m_pkDevice->SetPixelShader(pkShader);
    }
}

void NiD3DDeviceStateCache::RestorePixelShader()
{
    // The saved pointer is kept, so a second restore gives the same shader again.
    SetPixelShader(m_pkSavedPixelShader, false);
}

// To be called before a pixel shader is freed. Both pointers are compared by address only, so a
// stale one could be restored after its shader is gone, or match a new shader created at the same
// address and skip the device call.
void NiD3DDeviceStateCache::ClearPixelShader(IDirect3DPixelShader9* pkShader)
{
    if (pkShader == m_pkPixelShader)
    {
        m_pkPixelShader = nullptr;
        if (m_pkDevice)
            m_pkDevice->SetPixelShader(nullptr);
    }
    if (pkShader == m_pkSavedPixelShader)
        m_pkSavedPixelShader = nullptr;
}

// Like InitRenderStates, this writes stage states straight to the device. The stage and sampler
// limits are used as array indices here without a check, so they must not exceed the sizes of the
// mirror arrays.
void NiD3DDeviceStateCache::InitTextureStageStates()
{
    std::uint32_t uiStages = NiD3DPassLimits::GetMaxTextureBlendStages();
    for (std::uint32_t uiStage = 0; uiStage < uiStages; ++uiStage)
    {
        for (const StateEntry& kDefault : s_akStageDefaults)
        {
            std::uint32_t uiState = kDefault.uiCurrent, uiValue = kDefault.uiSaved;
            // Stage 2, for example, reads texture coordinate set 2 and starts with both operations
            // disabled, while stage 0 keeps the table's MODULATE and SELECTARG1.
            if (uiState == D3DTSS_TEXCOORDINDEX)
                uiValue = uiStage;
            else if (uiStage > 0 && (uiState == D3DTSS_COLOROP || uiState == D3DTSS_ALPHAOP))
                uiValue = D3DTOP_DISABLE;
            m_aakStageStates[uiStage][uiState] = {uiValue, uiValue};
            if (m_pkDevice)
                m_pkDevice->SetTextureStageState(uiStage, static_cast<D3DTEXTURESTAGESTATETYPE>(uiState), uiValue);
        }
    }
    // The position in this list is the index passed to SetSamplerState, so the order of the values
    // must be kept.
    static constexpr std::uint32_t s_auiSamplerDefaults[SAMPLER_STATE_COUNT] = {D3DTADDRESS_WRAP,
                                                                                D3DTADDRESS_WRAP,
                                                                                D3DTADDRESS_WRAP,
                                                                                0,
                                                                                D3DTEXF_POINT,
                                                                                D3DTEXF_POINT,
                                                                                D3DTEXF_NONE,
                                                                                0,
                                                                                0,
                                                                                1,
                                                                                0,
                                                                                0,
                                                                                256};
    std::uint32_t uiSamplers = NiD3DPassLimits::GetMaxSamplers();
    for (std::uint32_t uiSampler = 0; uiSampler < uiSamplers; ++uiSampler)
    {
        for (std::uint32_t uiIndex = 0; uiIndex < SAMPLER_STATE_COUNT; ++uiIndex)
        {
            // A mirror that differs from the value makes the set below reach the device.
            std::uint32_t uiValue = s_auiSamplerDefaults[uiIndex];
            m_aakSamplerStates[uiSampler][uiIndex] = {uiValue + 1, uiValue + 1};
            SetSamplerState(uiSampler, uiIndex, uiValue, false);
        }
    }
}

// Saves the stage and sampler entries in one loop over the blend stages, the same range
// RestoreTextureStageStates walks. Textures have no saved value and are not part of it.
void NiD3DDeviceStateCache::SaveTextureStageStates()
{
    std::uint32_t uiStages = NiD3DPassLimits::GetMaxTextureBlendStages();
    for (std::uint32_t uiStage = 0; uiStage < uiStages; ++uiStage)
    {
        for (StateEntry& kEntry : m_aakStageStates[uiStage])
            kEntry.uiSaved = kEntry.uiCurrent;
        for (StateEntry& kEntry : m_aakSamplerStates[uiStage])
            kEntry.uiSaved = kEntry.uiCurrent;
    }
}

void NiD3DDeviceStateCache::RestoreTextureStageState(std::uint32_t uiStage, std::uint32_t uiState)
{
    // Checked here as well as in SetTextureStageState, because the saved value is read from the
    // array before that call is made.
    if (uiStage >= STAGE_COUNT || uiState >= STAGE_STATE_COUNT)
    {
        ReportRefused("RestoreTextureStageState", uiStage, uiState);
        return;
    }
    SetTextureStageState(uiStage, uiState, m_aakStageStates[uiStage][uiState].uiSaved, false);
}

// Goes through the single restores, so only states that differ from their saved value cost a
// device call.
void NiD3DDeviceStateCache::RestoreTextureStageStates()
{
    std::uint32_t uiStages = NiD3DPassLimits::GetMaxTextureBlendStages();
    for (std::uint32_t uiStage = 0; uiStage < uiStages; ++uiStage)
    {
        for (std::uint32_t uiState = 0; uiState < STAGE_STATE_COUNT; ++uiState)
            RestoreTextureStageState(uiStage, uiState);
        for (std::uint32_t uiIndex = 0; uiIndex < SAMPLER_STATE_COUNT; ++uiIndex)
            RestoreSamplerState(uiStage, uiIndex);
    }
}

// Follows the same rules as SetRenderState: no device call for an unchanged value, and with bSave
// the replaced value is kept for one later restore. The mirror is updated even without a device.
void NiD3DDeviceStateCache::SetTextureStageState(std::uint32_t uiStage, std::uint32_t uiState, std::uint32_t uiValue,
                                                 bool bSave)
{
    if (uiStage >= STAGE_COUNT || uiState >= STAGE_STATE_COUNT)
    {
        ReportRefused("SetTextureStageState", uiStage, uiState);
        return;
    }
    StateEntry& kEntry = m_aakStageStates[uiStage][uiState];
    if (kEntry.uiCurrent != uiValue && m_pkDevice)
        m_pkDevice->SetTextureStageState(uiStage, static_cast<D3DTEXTURESTAGESTATETYPE>(uiState), uiValue);
    if (bSave)
        kEntry.uiSaved = kEntry.uiCurrent;
    kEntry.uiCurrent = uiValue;
}

std::uint32_t NiD3DDeviceStateCache::GetTextureStageState(std::uint32_t uiStage, std::uint32_t uiState) const
{
    if (uiStage >= STAGE_COUNT || uiState >= STAGE_STATE_COUNT)
        return INVALID_STATE;
    return m_aakStageStates[uiStage][uiState].uiCurrent;
}

std::uint32_t NiD3DDeviceStateCache::GetSavedTextureStageState(std::uint32_t uiStage, std::uint32_t uiState) const
{
    if (uiStage >= STAGE_COUNT || uiState >= STAGE_STATE_COUNT)
        return INVALID_STATE;
    return m_aakStageStates[uiStage][uiState].uiSaved;
}

// Clears the mirror without telling the device. It fits a device that has already let go of its
// textures; if one is still bound, a later SetTexture with null finds no difference and returns
// early.
void NiD3DDeviceStateCache::ClearTextures()
{
    for (IDirect3DBaseTexture9*& pkTexture : m_apkTextures)
        pkTexture = nullptr;
}

// The mirror takes no reference, so RemoveTexture has to be called for a texture before its
// address can be used again. Otherwise a new texture at that address would look already bound.
void NiD3DDeviceStateCache::SetTexture(std::uint32_t uiStage, IDirect3DBaseTexture9* pkTexture)
{
    if (uiStage >= STAGE_COUNT)
    {
        ReportRefused("SetTexture", uiStage, 0);
        return;
    }
    if (m_apkTextures[uiStage] == pkTexture)
        return;
    m_apkTextures[uiStage] = pkTexture;
    if (m_pkDevice)
        m_pkDevice->SetTexture(uiStage, pkTexture);
}

// Stages from uiFirst up to uiBlendEnd lose their texture and both operations; from there up to
// uiSamplerEnd just the texture goes. With 2, 4 and 6, stages 2 and 3 are switched off fully,
// while 4 and 5 are only unbound.
void NiD3DDeviceStateCache::DisableStages(std::uint32_t uiFirst, std::uint32_t uiBlendEnd, std::uint32_t uiSamplerEnd)
{
    std::uint32_t uiStage = uiFirst;
    for (; uiStage < uiBlendEnd; ++uiStage)
    {
        // A stage already off in all four respects is passed over without any calls. The range
        // check guards the array access; a stage beyond the array goes on to the setters, which
        // refuse and report it.
        if (uiStage < STAGE_COUNT && !m_apkTextures[uiStage])
        {
            const StateEntry* pkStates = m_aakStageStates[uiStage];
            if (pkStates[D3DTSS_COLOROP].uiCurrent == D3DTOP_DISABLE &&
                pkStates[D3DTSS_ALPHAOP].uiCurrent == D3DTOP_DISABLE &&
                pkStates[D3DTSS_TEXTURETRANSFORMFLAGS].uiCurrent == D3DTTFF_DISABLE)
                continue;
        }
        SetTexture(uiStage, nullptr);
        SetTextureStageState(uiStage, D3DTSS_COLOROP, D3DTOP_DISABLE, false);
        SetTextureStageState(uiStage, D3DTSS_ALPHAOP, D3DTOP_DISABLE, false);
        SetTextureStageState(uiStage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE, false);
    }
    // Continues from where the first loop stopped. When uiFirst is already at or past uiBlendEnd,
    // the first loop does not run and this one starts at uiFirst.
    for (; uiStage < uiSamplerEnd; ++uiStage)
    {
        // An index beyond the array is still passed on, so that SetTexture reports it.
        if (uiStage >= STAGE_COUNT || m_apkTextures[uiStage])
            SetTexture(uiStage, nullptr);
    }
}

// Null means either that nothing is bound or that the stage is out of range.
IDirect3DBaseTexture9* NiD3DDeviceStateCache::GetTexture(std::uint32_t uiStage) const
{
    return uiStage < STAGE_COUNT ? m_apkTextures[uiStage] : nullptr;
}

// The loop does not stop at the first match, because one texture may be bound to several stages.
// Null is turned away early, since it would match every empty stage and cause needless device
// calls.
void NiD3DDeviceStateCache::RemoveTexture(IDirect3DBaseTexture9* pkTexture)
{
    if (!pkTexture)
        return;
    for (std::uint32_t uiStage = 0; uiStage < STAGE_COUNT; ++uiStage)
    {
        if (m_apkTextures[uiStage] != pkTexture)
            continue;
        m_apkTextures[uiStage] = nullptr;
        if (m_pkDevice)
            m_pkDevice->SetTexture(uiStage, nullptr);
    }
}
