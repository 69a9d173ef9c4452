/*
 * Renders a bloom: the scene held in the effect's own full-screen texture is shrunk into a small
 * buffer, blurred back and forth between two small textures, and drawn with the blurred result
 * over the target. The constructor checks the hardware, makes the shared settings once and points
 * their observer at the newest glow. Create must succeed before Render or ResizeBuffers can work,
 * because they need the filters and textures it builds. A changed setting comes back through the
 * observer to OnNotify, which turns it into shader constants, a buffer size or a pass count. The
 * constants are global, so the filters and the composite read the same values.
 */
#include "CGlowScreenEffect.h"

#include "CAppDataItem.h"
#include "CAppDataRegistry.h"
#include "CAppScalarData.h"
#include "NiDX9Renderer.h"
#include "NiInternedString.h"
#include "NiRenderTargetGroup.h"
#include "NiRenderedTexture.h"
#include "NiShaderRegistry.h"

#include <d3d9.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr const char* GLOW_ON = "DID_GLOWSCREENON";
constexpr const char* GLOWNESS = "DID_GLOWNESS";
constexpr const char* BLEND_FACTOR = "DID_GLOWNESSCONFENSATOR";
constexpr const char* GAUSS_FACTOR = "DID_GAUSSFACTOR";
constexpr const char* DOWN_SCALING = "DID_DOWNSCALING";
constexpr const char* NUM_BLURRING = "DID_NUMBLURRING";
// Also the key by which DestroySharedItems takes the group off the panel again, so both uses have
// to name the same group.
constexpr const char* GLOW_PANEL_GROUP = "Glowness Effect";
// A deviation of 0 (the bottom of the item's range) would divide by zero; the kernel then keeps its centre only.
constexpr float MIN_SIGMA = 0.01f;

// Applies the items to the glow it points at.
class GlowObserver : public CAppDataObserver
{
public:
    void OnNotify(int32_t, uint32_t, void*) override
    {
        if (m_pkEffect)
            m_pkEffect->OnNotify();
    }
    // Not owned. It is null while no glow is alive, and notifications are then dropped; the
    // settings keep their values for the next glow.
    CGlowScreenEffect* m_pkEffect = nullptr;
};

// Doubles as the mark that the shared items exist: the constructor creates them while this is
// null, and DestroySharedItems resets it so that a later glow makes them anew.
GlowObserver* s_pkGlowObserver = nullptr;

// Null when the registry does not exist, the name is not registered, or the item is of another
// type. The type is tested before the cast pointer is handed out, so callers need just a null
// check.
CAppNumericData* Numeric(const char* pcName)
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    auto* pkItem = static_cast<CAppNumericData*>(pkRegistry ? pkRegistry->Find(pcName) : nullptr);
    return pkItem && (pkItem->IsDataType(eINT) || pkItem->IsDataType(eFLOAT)) ? pkItem : nullptr;
}

CAppBoolData* GlowSwitch()
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    auto* pkItem = static_cast<CAppBoolData*>(pkRegistry ? pkRegistry->Find(GLOW_ON) : nullptr);
    return pkItem && pkItem->IsDataType(eBOOL) ? pkItem : nullptr;
}

// The item interface carries plain 32-bit values, so the floats for range, step and value are
// passed as their bit patterns and not converted to integers.
CAppDataItem* MakeFloat(const char* pcName, float fValue, float fMin, float fMax, float fStep)
{
    CAppDataItem* pkItem = CAppDataRegistry::GetInstance()->GetOrCreate(pcName, eFLOAT);
    if (!pkItem)
        return nullptr;
    // Minimum, maximum and step, in that order; the value is set after its range.
    pkItem->SetRange(CAppNumericData::FloatBits(fMin), CAppNumericData::FloatBits(fMax),
                     CAppNumericData::FloatBits(fStep));
    pkItem->SetIntValue(CAppNumericData::FloatBits(fValue));
    return pkItem;
}

CAppDataItem* MakeInt(const char* pcName, int32_t iValue, int32_t iMin, int32_t iMax, int32_t iStep)
{
    CAppDataItem* pkItem = CAppDataRegistry::GetInstance()->GetOrCreate(pcName, eINT);
    if (!pkItem)
        return nullptr;
    pkItem->SetRange(uint32_t(iMin), uint32_t(iMax), uint32_t(iStep));
    pkItem->SetIntValue(uint32_t(iValue));
    return pkItem;
}

} // namespace

// The 256 by 256 buffer and the three blur passes equal the starting values of the shared items (1
// << 8 and 3), so a glow made along with the items starts out in step with them.
CGlowScreenEffect::CGlowScreenEffect(const char* pcShaderName, bool bEnabled)
    : CScreenEffect(pcShaderName, bEnabled, ID_GLOW), m_iBlurMode(3), m_uiBufferWidth(256),
      m_uiBufferHeight(256), m_afShift{0.0f, 0.0f}
{
    if (!IsHardwareSupported())
    {
        m_bSupported = false;
        return;
    }
    // Every glow on capable hardware is supported (a glow made again after the effect set was re-created too);
    // the shared items and their observer are made once.
    m_bSupported = true;
    if (!s_pkGlowObserver)
        CreateSharedItems();
    if (s_pkGlowObserver)
    {
        // The newest glow takes over the observer, and the items' present values are applied at
        // once, since no notification is due until one of them changes.
        s_pkGlowObserver->m_pkEffect = this;
        OnNotify();
    }
}

CGlowScreenEffect::~CGlowScreenEffect()
{
    // A newer glow may already have taken the observer over; clearing it without this test would
    // cut that glow off from its settings.
    if (s_pkGlowObserver && s_pkGlowObserver->m_pkEffect == this)
        s_pkGlowObserver->m_pkEffect = nullptr;
    DeleteFilters();
}

// The two blur filters go first because they were built over the textures of the other two. Create
// also calls this, so it has to work when nothing has been made yet.
void CGlowScreenEffect::DeleteFilters()
{
    m_spBlurB = nullptr;
    m_spBlurA = nullptr;
    m_spDownScale = nullptr;
    m_spGlowBlur = nullptr;
}

bool CGlowScreenEffect::IsHardwareSupported()
{
    const NiDX9Renderer* pkRenderer = NiCastTo<NiDX9Renderer>(NiRenderer::GetRenderer());
    if (!pkRenderer)
        return false;
    const D3DCAPS9& kCaps = pkRenderer->GetDeviceCaps();
    // Direct3D packs major and minor version so that a later version compares greater; a 3.0
    // device passes as well.
    return kCaps.PixelShaderVersion >= D3DPS_VERSION(2, 0) && kCaps.VertexShaderVersion >= D3DVS_VERSION(1, 1);
}

// Runs while s_pkGlowObserver is null. The starting values are written before the observer is
// attached, so creating the items sends nothing to a glow; the constructor applies them
// afterwards.
void CGlowScreenEffect::CreateSharedItems()
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstance();
    CAppDataItem* pkOn = pkRegistry->GetOrCreate(GLOW_ON, eBOOL);
    if (pkOn)
        pkOn->SetBoolValue(true);
    CAppDataItem* apkItems[6] = {pkOn,
                                 MakeFloat(GLOWNESS, 0.5f, 0.3f, 0.7f, 0.005f),
                                 MakeFloat(BLEND_FACTOR, 0.5f, 0.0f, 1.0f, 0.01f),
                                 MakeFloat(GAUSS_FACTOR, 1.0f, 0.0f, 10.0f, 0.1f),
                                 MakeInt(DOWN_SCALING, 8, 5, 9, 1),
                                 MakeInt(NUM_BLURRING, 3, 2, 5, 1)};
    s_pkGlowObserver = new GlowObserver;
    for (CAppDataItem* pkItem : apkItems)
        if (pkItem)
            pkItem->AddObserver(s_pkGlowObserver);
    // Labels pair with apkItems by index, so both arrays must keep the same order. The fourth, the
    // Gauss factor, has no label text.
    const char* const apcLabels[6] = {"GlowScreen ON", "Glowness Factor", "Blending Factor ",
                                      nullptr,         "Down Scaling",    "Blurring Number"};
    AddPanelGroup(GLOW_PANEL_GROUP, apkItems, apcLabels, 6);
}

// The items are removed while the observer they were given still exists, and the observer is
// deleted after them. The reverse order would leave items pointing at freed memory.
void CGlowScreenEffect::DestroySharedItems()
{
    const char* const apcNames[6] = {GLOW_ON, GLOWNESS, BLEND_FACTOR, GAUSS_FACTOR, DOWN_SCALING, NUM_BLURRING};
    RemoveSharedItems(GLOW_PANEL_GROUP, apcNames, 6);
    delete s_pkGlowObserver;
    s_pkGlowObserver = nullptr;
}

// Applies all the items whichever one changed, so it does not matter which notification arrives.
// An item that is missing leaves its setting as it was.
void CGlowScreenEffect::OnNotify()
{
    if (!m_bSupported)
        return;
    if (CAppBoolData* pkOn = GlowSwitch())
        SetEnabled(pkOn->GetValue());
    if (CAppNumericData* pkItem = Numeric(GLOWNESS))
    {
        const float fValue = pkItem->GetFloat();
        SetGlobalConstant("g_fGlowness", &fValue, sizeof(fValue));
    }
    if (CAppNumericData* pkItem = Numeric(BLEND_FACTOR))
    {
        const float fValue = pkItem->GetFloat();
        SetGlobalConstant("g_fBlendFactor", &fValue, sizeof(fValue));
    }
    if (CAppNumericData* pkItem = Numeric(GAUSS_FACTOR))
        SetSampleWeights(pkItem->GetFloat());
    // The item holds a power of two: 5 gives a 32-texel square, 8 gives 256 and 9 gives 512.
    // Before Create there are no buffers, and ResizeBuffers then changes nothing.
    if (CAppNumericData* pkItem = Numeric(DOWN_SCALING))
    {
        // The item's range is 5..9; anything else written past the panel is held to it.
        const uint32_t uiSize = 1u << std::clamp(pkItem->GetInt(), 5, 9);
        ResizeBuffers(uiSize, uiSize);
    }
    if (CAppNumericData* pkItem = Numeric(NUM_BLURRING))
        SetBlurMode(pkItem->GetInt());
}

CScreenEffect* CGlowScreenEffect::GetFilter(uint32_t uiIndex) const
{
    switch (uiIndex)
    {
    case 0:
        return m_spDownScale;
    case 1:
        return m_spGlowBlur;
    case 2:
        return m_spBlurA;
    case 3:
        return m_spBlurB;
    default:
        return nullptr;
    }
}

// Builds the chain of textures: T0 is this effect's full-screen texture, T1 belongs to the
// downscale filter and T2 to the glow blur. After a false result the filters made so far stay
// until the next Create or the destructor releases them.
bool CGlowScreenEffect::Create(uint32_t uiWidth, uint32_t uiHeight)
{
    if (!m_bSupported)
        return false;
    DeleteFilters();
    m_spDownScale = new CScreenEffect("FxDownScale2x2Filter", true, ID_FILTER);
    m_spGlowBlur = new CScreenEffect("FxGlownessBlurringFilter", true, ID_FILTER);
    m_spBlurA = new CScreenEffect("FxBlurringFilter", true, ID_FILTER);
    m_spBlurB = new CScreenEffect("FxBlurringFilter", true, ID_FILTER);
    if (!CScreenEffect::Create(uiWidth, uiHeight))
        return false;
    if (!m_spDownScale->Create(m_uiBufferWidth, m_uiBufferHeight) ||
        !m_spGlowBlur->Create(m_uiBufferWidth, m_uiBufferHeight))
        return false;
    // The blur filters get no textures of their own: A works over T1 and B over T2. Both textures
    // must exist by now, so the two Create calls above come first.
    if (!m_spBlurA->CreateFromTexture(m_spDownScale->GetTexture()) ||
        !m_spBlurB->CreateFromTexture(m_spGlowBlur->GetTexture()))
        return false;
    // Closes the chain at both ends: the composite reads the blurred T1 in its second stage, and
    // the downscale filter reads the scene from T0.
    if (!SetQuadTexture(1, m_spDownScale->GetTexture()) || !m_spDownScale->SetQuadTexture(0, m_spTexture))
        return false;
    SetDownscaleOffsets();
    SetSampleWeights(1.0f);
    return true;
}

// The base class resizes the full-screen texture, so the downscale filter has to be pointed at the
// current one or it would go on reading the old scene texture. The small buffers keep their size,
// which does not depend on the screen.
bool CGlowScreenEffect::Resize(uint32_t uiWidth, uint32_t uiHeight)
{
    if (!CScreenEffect::Resize(uiWidth, uiHeight))
        return false;
    return m_spDownScale && m_spDownScale->SetQuadTexture(0, m_spTexture);
}

// Takes effect at the next Render, which picks its sequence of passes from this value.
bool CGlowScreenEffect::SetBlurMode(int32_t iMode)
{
    m_iBlurMode = iMode;
    return true;
}

bool CGlowScreenEffect::ResizeBuffers(uint32_t uiWidth, uint32_t uiHeight)
{
    if (!m_bCreated || !m_spDownScale || !m_spGlowBlur || !m_spBlurA || !m_spBlurB)
        return false;
    // OnNotify comes here for a change to any item, so an unchanged size must not rebuild the
    // textures.
    if (uiWidth == m_uiBufferWidth && uiHeight == m_uiBufferHeight)
        return true;
    m_uiBufferWidth = uiWidth;
    m_uiBufferHeight = uiHeight;
    if (!m_spDownScale->Resize(uiWidth, uiHeight) || !m_spGlowBlur->Resize(uiWidth, uiHeight))
        return false;
    // Resizing gives T1 and T2 anew, so whatever refers to them is bound again: the two blur
    // filters here, the composite's second stage below.
    if (!m_spBlurA->SetTexture(m_spDownScale->GetTexture()) || !m_spBlurB->SetTexture(m_spGlowBlur->GetTexture()))
        return false;
    if (!SetQuadTexture(1, m_spDownScale->GetTexture()) || !m_spDownScale->SetQuadTexture(0, m_spTexture))
        return false;
    // The offsets and the kernel step by the buffer's texels.
    SetDownscaleOffsets();
    CAppNumericData* pkGauss = Numeric(GAUSS_FACTOR);
    SetSampleWeights(pkGauss ? pkGauss->GetFloat() : 1.0f);
    return true;
}

// Four sample points half a texel either side of the centre, so that the shrink averages a 2 by 2
// block. At 256 texels each offset is 0.5 / 256, about 0.00195, plus or minus. Pairs are stored v
// first, then u, and the other 12 of the 16 slots stay zero.
void CGlowScreenEffect::SetDownscaleOffsets()
{
    float afOffsets[CONSTANT_SLOTS * 2] = {};
    int i = 0;
    for (int j = 0; j < 2; j++)
    {
        for (int k = 0; k < 2; k++)
        {
            afOffsets[i++] = (float(k) - 0.5f) / float(m_uiBufferHeight);
            afOffsets[i++] = (float(j) - 0.5f) / float(m_uiBufferWidth);
        }
    }
    SetGlobalConstant("g_fDownScaleOffsets", afOffsets, sizeof(afOffsets));
}

// Samples a Gaussian at 13 texel positions and scales the weights to sum to 1, which keeps the
// blur from changing overall brightness. With a deviation of 1 the centre weighs about 0.184, its
// four direct neighbours 0.112 each, the four diagonals 0.068 and the four points two texels out
// 0.025.
CGlowScreenEffect::Kernel CGlowScreenEffect::MakeKernel(float fSigma, uint32_t uiWidth, uint32_t uiHeight)
{
    const float fDeviation = std::max(fSigma, MIN_SIGMA);
    struct Tap
    {
        float fWeight;
        float afOffset[2];
    };
    Tap akTaps[TAP_COUNT];
    uint32_t uiCount = 0;
    for (int y = -2; y <= 2; y++)
    {
        for (int x = -2; x <= 2; x++)
        {
            // Keeps a diamond out of the 5 by 5 grid: the rows hold 1, 3, 5, 3 and 1 points, which
            // makes exactly TAP_COUNT. Changing the bound without the constant would overrun
            // akTaps or leave part of it unset.
            if (std::abs(x) + std::abs(y) > 2)
                continue;
            const float fVariance = fDeviation * fDeviation;
            akTaps[uiCount].fWeight = std::exp(-float(x * x + y * y) / (2.0f * fVariance)) /
                                      std::sqrt(2.0f * std::numbers::pi_v<float> * fVariance);
            akTaps[uiCount].afOffset[0] = float(y) / float(uiHeight);
            akTaps[uiCount].afOffset[1] = float(x) / float(uiWidth);
            uiCount++;
        }
    }
    // Each offset travels with its weight in the Tap. Equal weights are common here because of the
    // symmetry, and the stable sort keeps them in scan order, so the result is repeatable.
    std::stable_sort(akTaps, akTaps + TAP_COUNT, [](const Tap& a, const Tap& b) { return a.fWeight > b.fWeight; });
    // The sum cannot be zero: the centre point has exponent 0 and always contributes a positive
    // weight.
    float fSum = 0.0f;
    for (const Tap& kTap : akTaps)
        fSum += kTap.fWeight;
    Kernel kKernel;
    for (uint32_t i = 0; i < TAP_COUNT; i++)
    {
        kKernel.afWeight[i] = akTaps[i].fWeight / fSum;
        kKernel.aafOffset[i] = {akTaps[i].afOffset[0], akTaps[i].afOffset[1]};
    }
    return kKernel;
}

void CGlowScreenEffect::SetSampleWeights(float fSigma)
{
    const Kernel kKernel = MakeKernel(fSigma, m_uiBufferWidth, m_uiBufferHeight);
    // The arrays cover all 16 shader slots, and the three past the 13 taps stay zero and add
    // nothing. A weight is repeated in all four components so that the shader can multiply a whole
    // colour by it.
    float afWeights[CONSTANT_SLOTS * 4] = {};
    float afOffsets[CONSTANT_SLOTS * 2] = {};
    for (uint32_t i = 0; i < TAP_COUNT; i++)
    {
        for (int c = 0; c < 4; c++)
            afWeights[i * 4 + c] = kKernel.afWeight[i];
        afOffsets[i * 2] = kKernel.aafOffset[i][0];
        afOffsets[i * 2 + 1] = kKernel.aafOffset[i][1];
    }
    SetGlobalConstant("g_fSampleWeights", afWeights, sizeof(afWeights));
    SetGlobalConstant("g_fSampleOffsets", afOffsets, sizeof(afOffsets));
}

void CGlowScreenEffect::SetScreenShift(float fX, float fY)
{
    m_afShift[0] = fX;
    m_afShift[1] = fY;
    SetGlobalConstant("g_ScreenSift", m_afShift, sizeof(m_afShift));
}

// Answers 4, one past the last filter, for an effect that is not one of this glow's filters.
uint32_t CGlowScreenEffect::FilterIndex(const CScreenEffect* pkFilter) const
{
    for (uint32_t i = 0; i < 4; i++)
        if (GetFilter(i) == pkFilter)
            return i;
    return 4;
}

// Draws pkFrom's quad, with its own shader and source texture, into the target of pkInto. The
// shift in force is recorded with the pass, so SetScreenShift has to be called before it.
bool CGlowScreenEffect::Pass(CScreenEffect* pkFrom, CScreenEffect* pkInto)
{
    if (!pkFrom || !pkInto)
        return false;
    m_kLastPasses.push_back({FilterIndex(pkFrom), FilterIndex(pkInto), {m_afShift[0], m_afShift[1]}});
    return pkFrom->Render(pkInto->GetRenderTarget());
}

// Each sequence starts by shrinking T0 and ends in T1, where the composite expects the blurred
// picture. In between, the passes alternate between T1 and T2, so none reads the texture it is
// drawing into.
bool CGlowScreenEffect::Render(NiRenderTargetGroup* pkTarget)
{
    if (!m_bSupported || !m_spQuad || !m_spDownScale)
        return false;
    CScreenEffect* pkDown = m_spDownScale;
    CScreenEffect* pkGlow = m_spGlowBlur;
    CScreenEffect* pkA = m_spBlurA;
    CScreenEffect* pkB = m_spBlurB;
    m_kLastPasses.clear();
    // The previous Render leaves its last shift in the constant; without this reset the shrink
    // pass would be displaced.
    SetScreenShift(0.0f, 0.0f);
    bool bDrawn = true;
    if (m_iBlurMode >= 0 && m_iBlurMode <= 2)
    {
        // The shrink goes straight into T2 here, so a single blur pass is enough to finish in T1.
        // The &= does not short-circuit: later passes still run after one has failed.
        bDrawn &= Pass(pkDown, pkGlow);
        SetScreenShift(0.0f, 0.002f);
        bDrawn &= Pass(pkGlow, pkDown);
    }
    else if (m_iBlurMode == 3)
    {
        // T0 to T1, T1 to T2, then T2 back to T1, with small opposite horizontal shifts on the two
        // blur passes.
        bDrawn &= Pass(pkDown, pkA);
        SetScreenShift(-0.001f, 0.0f);
        bDrawn &= Pass(pkA, pkGlow);
        SetScreenShift(0.001f, 0.0f);
        bDrawn &= Pass(pkGlow, pkDown);
    }
    else
    {
        // T0 to T1, then T2, T1, T2 and T1 again. The four shifts cancel out in pairs: up and down
        // by 0.002, left and right by 0.001.
        bDrawn &= Pass(pkDown, pkA);
        SetScreenShift(0.0f, 0.002f);
        bDrawn &= Pass(pkA, pkB);
        SetScreenShift(-0.001f, 0.0f);
        bDrawn &= Pass(pkB, pkA);
        SetScreenShift(0.001f, 0.0f);
        bDrawn &= Pass(pkA, pkGlow);
        SetScreenShift(0.0f, -0.002f);
        bDrawn &= Pass(pkGlow, pkDown);
    }
    // The composite comes first in the expression so that it is drawn even when a blur pass
    // failed; the failure still shows in the result.
    return CScreenEffect::Render(pkTarget) && bDrawn;
}

// Writes the shared item and not this class's enabled flag, so that the panel and the glow cannot
// disagree; OnNotify carries the value over to the effect.
void CGlowScreenEffect::SetGlowOn(bool bOn)
{
    if (CAppBoolData* pkOn = GlowSwitch())
        pkOn->SetBoolValue(bOn);
}

float CGlowScreenEffect::GetGlowness()
{
    CAppNumericData* pkItem = Numeric(GLOWNESS);
    return pkItem ? pkItem->GetFloat() : 1.0f;
}

float CGlowScreenEffect::GetBlendFactor()
{
    CAppNumericData* pkItem = Numeric(BLEND_FACTOR);
    return pkItem ? pkItem->GetFloat() : 0.5f;
}

// An exponent and not a size: the default 8 stands for a buffer of 256 texels.
int32_t CGlowScreenEffect::GetDownScaling()
{
    CAppNumericData* pkItem = Numeric(DOWN_SCALING);
    return pkItem ? pkItem->GetInt() : 8;
}

int32_t CGlowScreenEffect::GetNumBlurring()
{
    CAppNumericData* pkItem = Numeric(NUM_BLURRING);
    return pkItem ? pkItem->GetInt() : 3;
}
