/*
 * Draws outlines around a list of chosen geometries. Render first draws the listed objects with
 * special materials into the effect's own texture, then lets the base class run the outline filter
 * over that texture into the given target. Mode, colour, thickness and threshold are shared data
 * items; one observer passes their changes to the newest outline effect, whose OnNotify turns them
 * into the enabled state, the filter shader and global shader constants. The effect counts as
 * enabled only while the list has entries, so an empty list costs no passes.
 */
#include "COutlineEffect.h"

#include "CAppCameraManager.h"
#include "CAppDataRegistry.h"
#include "CAppScalarData.h"
#include "CAppScreenEffectManager.h"
#include "NiColor.h"
#include "NiDX9Renderer.h"
#include "NiGeometry.h"
#include "NiInternedString.h"
#include "NiRenderTargetGroup.h"
#include "NiRenderer.h"
#include "NiShaderRegistry.h"
#include "NiSingleShaderMaterial.h"

#include <d3d9.h>

namespace
{
constexpr const char* OUTLINE_ON = "DID_OUTLINEON";
constexpr const char* OUTLINE_COLOR = "DID_OUTLINECOLOR";
constexpr const char* OUTLINE_THICKNESS = "DID_OUTLINETHICKNESS";
constexpr const char* OUTLINE_THRESHOLD = "DID_OUTLINETHRESHOLD";
// The panel's texts in the system code page (949): "외곽선 효과", "외곽선 ON", "외곽선 색깔", "외곽선 굵기",
// "외곽선 조절".
constexpr const char* OUTLINE_PANEL_GROUP = "\xbf\xdc\xb0\xfb\xbc\xb1 \xc8\xbf\xb0\xfa";
constexpr const char* LABEL_ON = "\xbf\xdc\xb0\xfb\xbc\xb1 ON";
constexpr const char* LABEL_COLOR = "\xbf\xdc\xb0\xfb\xbc\xb1 \xbb\xf6\xb1\xf2";
constexpr const char* LABEL_THICKNESS = "\xbf\xdc\xb0\xfb\xbc\xb1 \xb1\xbd\xb1\xe2";
constexpr const char* LABEL_THRESHOLD = "\xbf\xdc\xb0\xfb\xbc\xb1 \xc1\xb6\xc0\xfd";

class OutlineObserver : public CAppDataObserver
{
public:
    void OnNotify(int32_t, uint32_t, void*) override
    {
        if (m_pkEffect)
            m_pkEffect->OnNotify();
    }
    // Not owned; null while no outline effect is alive, and changes are then not forwarded.
    COutlineEffect* m_pkEffect = nullptr;
};

// Also tells whether the shared items exist: set by CreateSharedItems and reset by
// DestroySharedItems, after which a new effect on capable hardware creates them again.
OutlineObserver* s_pkOutlineObserver = nullptr;

// Null when the registry or the item does not exist or the item has another type. The callers cast
// the result to the class for eType, so the type they ask for must match that cast.
CAppDataItem* FindItem(const char* pcName, nsDataType eType)
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    CAppDataItem* pkItem = pkRegistry ? pkRegistry->Find(pcName) : nullptr;
    return pkItem && pkItem->IsDataType(eType) ? pkItem : nullptr;
}

bool HasPixelShader20()
{
    const NiDX9Renderer* pkRenderer = NiCastTo<NiDX9Renderer>(NiRenderer::GetRenderer());
    return pkRenderer && pkRenderer->GetDeviceCaps().PixelShaderVersion >= D3DPS_VERSION(2, 0);
}
} // namespace

// Materials and shared items are made only with pixel shader 2.0. Without it the effect stays
// unsupported, and both OnNotify and Render return early.
COutlineEffect::COutlineEffect(const char* pcShaderName, bool bEnabled)
    : CScreenEffect(pcShaderName, bEnabled, ID_OUTLINE)
{
    // Room for 1024 geometries up front, so that filling the list does not reallocate until it
    // grows beyond that.
    m_kObjects.reserve(1024);
    if (HasPixelShader20())
    {
        m_bSupported = true;
        m_spSkinnedMaterial = NiSingleShaderMaterial::Create("FxGenerateSkinningOutline", true);
        m_spMaterial = NiSingleShaderMaterial::Create("FxGenerateOutline", true);
        if (!s_pkOutlineObserver)
            CreateSharedItems();
    }
    if (s_pkOutlineObserver)
    {
        // The newest effect takes over the observer and applies the current values at once, as the
        // items may have been changed before it existed.
        s_pkOutlineObserver->m_pkEffect = this;
        OnNotify();
    }
}

COutlineEffect::~COutlineEffect()
{
    // Lets go of the observer only if it still points here; a newer effect may have replaced this
    // one.
    if (s_pkOutlineObserver && s_pkOutlineObserver->m_pkEffect == this)
        s_pkOutlineObserver->m_pkEffect = nullptr;
    m_spSkinnedMaterial = nullptr;
    m_spMaterial = nullptr;
}

// Sets the starting values before attaching the observer, so nothing is notified during creation.
// The constructor applies them with its own OnNotify call.
void COutlineEffect::CreateSharedItems()
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstance();
    CAppDataItem* pkOn = pkRegistry->GetOrCreate(OUTLINE_ON, eINT);
    if (pkOn)
    {
        // A mode and not a switch: 0 is off, 1 the colour outline and 2 the black outline. It
        // starts at 0.
        pkOn->SetRange(0, 2, 1);
        pkOn->SetIntValue(0);
    }
    CAppDataItem* pkColor = pkRegistry->GetOrCreate(OUTLINE_COLOR, eNICOLOR);
    if (pkColor)
        pkColor->SetPoint3Value(1.0f, 0.0f, 0.0f);
    CAppDataItem* pkThickness = pkRegistry->GetOrCreate(OUTLINE_THICKNESS, eFLOAT);
    if (pkThickness)
    {
        // Floats go through the item interface as 32-bit patterns; passing the numbers themselves
        // would convert them to integers.
        pkThickness->SetRange(CAppNumericData::FloatBits(0.0f), CAppNumericData::FloatBits(5.0f),
                              CAppNumericData::FloatBits(0.1f));
        pkThickness->SetIntValue(CAppNumericData::FloatBits(2.0f));
    }
    CAppDataItem* pkThreshold = pkRegistry->GetOrCreate(OUTLINE_THRESHOLD, eFLOAT);
    if (pkThreshold)
    {
        pkThreshold->SetRange(CAppNumericData::FloatBits(0.0f), CAppNumericData::FloatBits(5.0f),
                              CAppNumericData::FloatBits(0.1f));
        pkThreshold->SetIntValue(CAppNumericData::FloatBits(3.0f));
    }
    s_pkOutlineObserver = new OutlineObserver;
    CAppDataItem* const apkItems[4] = {pkOn, pkColor, pkThickness, pkThreshold};
    for (CAppDataItem* pkItem : apkItems)
        if (pkItem)
            pkItem->AddObserver(s_pkOutlineObserver);
    // Matched to apkItems by index; keep the two arrays in the same order.
    const char* const apcLabels[4] = {LABEL_ON, LABEL_COLOR, LABEL_THICKNESS, LABEL_THRESHOLD};
    AddPanelGroup(OUTLINE_PANEL_GROUP, apkItems, apcLabels, 4);
}

// The items go before the observer they notify, so that none is left holding a pointer to a
// deleted observer.
void COutlineEffect::DestroySharedItems()
{
    const char* const apcNames[4] = {OUTLINE_ON, OUTLINE_COLOR, OUTLINE_THICKNESS, OUTLINE_THRESHOLD};
    RemoveSharedItems(OUTLINE_PANEL_GROUP, apcNames, 4);
    delete s_pkOutlineObserver;
    s_pkOutlineObserver = nullptr;
}

// Applies all four items whichever one changed. A missing item leaves its constant or state as it
// was.
void COutlineEffect::OnNotify()
{
    if (!m_bSupported)
        return;
    if (auto* pkOn = static_cast<CAppNumericData*>(FindItem(OUTLINE_ON, eINT)))
    {
        // The mode sets the enabled state and the filter shader together. A value outside 0 to 2
        // changes neither, so the last valid mode stays in force.
        switch (pkOn->GetInt())
        {
        case 0:
            SetEnabled(false);
            break;
        case 1:
            SetEnabled(true);
            SetShader("FxColorOutlineFilter");
            break;
        case 2:
            SetEnabled(true);
            SetShader("FxBlackOutlineFilter");
            break;
        default:
            break;
        }
    }
    if (auto* pkColor = static_cast<CAppColorData*>(FindItem(OUTLINE_COLOR, eNICOLOR)))
    {
        // The item holds three components; the constant is written as four floats, with alpha
        // fixed at 1.
        const float afColor[4] = {pkColor->m_kValue.r, pkColor->m_kValue.g, pkColor->m_kValue.b, 1.0f};
        SetGlobalConstant("g_OutlineColor", afColor, sizeof(afColor));
    }
    if (auto* pkItem = static_cast<CAppNumericData*>(FindItem(OUTLINE_THICKNESS, eFLOAT)))
    {
        const float fValue = pkItem->GetFloat();
        SetGlobalConstant("g_OutlineThickness", &fValue, sizeof(fValue));
    }
    if (auto* pkItem = static_cast<CAppNumericData*>(FindItem(OUTLINE_THRESHOLD, eFLOAT)))
    {
        const float fValue = pkItem->GetFloat();
        SetGlobalConstant("g_OutlineThreshold", &fValue, sizeof(fValue));
    }
}

bool COutlineEffect::Create(uint32_t uiWidth, uint32_t uiHeight)
{
    if (!CScreenEffect::Create(uiWidth, uiHeight))
        return false;
    // Read after the base class has created the effect, from its stored size and not from the
    // arguments. The shader gets width and height as floats.
    const float afSize[2] = {float(m_uiWidth), float(m_uiHeight)};
    SetGlobalConstant("g_QuadScreenSize", afSize, sizeof(afSize));
    return true;
}

// Both conditions count: the mode item may switch outlines on, yet with no object listed there is
// nothing to draw. m_bEnabled alone therefore does not tell whether the effect will run.
bool COutlineEffect::IsEnabled() const
{
    return m_bEnabled && !m_kObjects.empty();
}

// Asks again at each call, because which stage follows depends on what is enabled at that moment.
// Without a manager the answer is the renderer's default target, and null without a renderer.
NiRenderTargetGroup* COutlineEffect::GetRenderTarget()
{
    // The outline draws over the following stage instead of owning one.
    if (CAppScreenEffectManager* pkManager = CAppScreenEffectManager::GetInstancePointer())
        return pkManager->GetNextEnabledTarget(this);
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    return pkRenderer ? pkRenderer->GetDefaultRenderTargetGroup() : nullptr;
}

// Draws the objects into m_spRenderTarget directly and not through GetRenderTarget, which answers
// another stage's target. The object list is left as it is.
bool COutlineEffect::Render(NiRenderTargetGroup* pkTarget)
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!m_bSupported || !pkRenderer || !m_spRenderTarget)
        return false;
    // The renderer and the camera are asked for at each render: the camera manager frees its cameras when it
    // rebuilds them for a new scene.
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    NiCamera* pkCamera = pkCameras ? pkCameras->GetCurrentNiCamera() : nullptr;
    // The background colour is renderer-wide state, so it is saved here and put back on both paths
    // below, whether or not the target could be opened.
    NiColorA kBackground;
    pkRenderer->GetBackgroundColor(kBackground);
    // Clearing to black with zero alpha leaves pixels that no listed object covers empty for the
    // filter pass.
    pkRenderer->SetBackgroundColor(NiColorA(0.0f, 0.0f, 0.0f, 0.0f));
    // The depth buffer is cleared too, so the listed objects hide one another but are not hidden
    // by the rest of the scene. Without a camera the target is still cleared, which removes the
    // previous picture.
    if (pkRenderer->BeginUsingRenderTargetGroup(m_spRenderTarget,
                                                NiRenderer::CLEAR_BACKBUFFER | NiRenderer::CLEAR_ZBUFFER))
    {
        if (pkCamera)
        {
            pkRenderer->SetCameraData(pkCamera);
            for (NiGeometry* pkGeometry : m_kObjects)
            {
                if (!pkGeometry)
                    continue;
                // The counted reference keeps the geometry's own material alive while another one
                // is set in its place; a plain pointer could be left dangling.
                NiRefPtr<NiMaterial> spPrevious = pkGeometry->GetActiveMaterial();
                // Skinned geometry needs the material that handles skinning; the plain one serves
                // everything else.
                pkGeometry->SetActiveMaterial(pkGeometry->GetSkinInstance() ? m_spSkinnedMaterial : m_spMaterial);
                // Draws at once, while the swapped material is set. A deferred draw would happen
                // after the original material is back.
                pkGeometry->DrawNow(pkRenderer);
                pkGeometry->SetActiveMaterial(spPrevious);
            }
        }
        pkRenderer->EndUsingRenderTargetGroup();
    }
    pkRenderer->SetBackgroundColor(kBackground);
    // The filter pass runs after the object target has been closed, because it reads the texture
    // that was just drawn.
    return CScreenEffect::Render(pkTarget);
}
