/*
 * Keeps an ordered list of screen effects and links them afresh each frame by looking for the next
 * enabled one. BeginScene redirects the renderer before the world is drawn, and RenderEffects
 * walks the list afterwards, so switching an effect on or off between frames reroutes the chain
 * without rebuilding it. OnNotify turns the colour filter item's value into that effect's state
 * and shader. List order is therefore drawing order.
 */
#include "CAppScreenEffectManager.h"

#include "AppIniUtil.h"
#include "CAppDataRegistry.h"
#include "CAppDevDataControlManager.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CGlowScreenEffect.h"
#include "COutlineEffect.h"
#include "CScreenEffect.h"
#include "NiRenderTargetGroup.h"
#include "NiRenderer.h"

namespace
{
constexpr const char* COLOR_GROUP = "Color Filter";

// A missing path manager counts as switched off, and so does a missing key, because false is
// passed as the default.
bool IsSwitchedOn(const char* pcKey)
{
    return g_pkAppPathManager && GetINI_Bool(g_pkAppPathManager->m_szDevDataSettingFile, "DevData", pcKey, false);
}
} // namespace

CAppScreenEffectManager::CAppScreenEffectManager() : m_pkColorFilter(nullptr)
{
    // GetInstance discards the result of its new expression and returns this pointer, so it has to
    // be set here. Setting it first also lets code called further down reach the manager.
    ms_pkInstance = this;
    if (IsSwitchedOn("COLORFILTEREFFECT_INFO"))
    {
        m_pkColorFilter = CAppDataRegistry::GetInstance()->GetOrCreate(COLOR_FILTER, eINT);
        if (m_pkColorFilter)
        {
            // The start value and range are set before the observer is attached, so these two
            // calls do not reach it.
            m_pkColorFilter->SetIntValue(0);
            m_pkColorFilter->SetRange(0, 2, 1);
            m_pkColorObserver = std::make_unique<CAppOwnerObserver<CAppScreenEffectManager>>(this);
            m_pkColorFilter->AddObserver(m_pkColorObserver.get());
            CAppDevDataControlManager* pkDev = CAppDevDataControlManager::GetInstancePointer();
            // The developer group is filled only when this call creates it; a group that already
            // exists is left as it is.
            if (pkDev && !pkDev->FindGroup(COLOR_GROUP) && pkDev->AddGroup(COLOR_GROUP))
                pkDev->FindGroup(COLOR_GROUP)->AddItem(m_pkColorFilter, "Mono Filter");
        }
        OnNotify();
    }
    // Comes after the item is set up, because creating the colour filter ends in OnNotify, which
    // reads the item.
    CreateEffects();
}

CAppScreenEffectManager::~CAppScreenEffectManager()
{
    RemoveAllEffects();
    if (CAppDevDataControlManager* pkDev = CAppDevDataControlManager::GetInstancePointer())
    {
        // The group lets go of the item before the registry removes it, so the group is not left
        // pointing at a removed item.
        if (CAppDevDataGroup* pkGroup = pkDev->FindGroup(COLOR_GROUP))
            pkGroup->ClearItems();
    }
    // The registries may already be gone at shut-down; the item is then only compared.
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
        pkRegistry->RemoveNamed(COLOR_FILTER, m_pkColorFilter);
    m_pkColorFilter = nullptr;
    CGlowScreenEffect::DestroySharedItems();
    COutlineEffect::DestroySharedItems();
    // The observer is freed after the item has left the registry, since the item was given a raw
    // pointer to it.
    m_pkColorObserver.reset();
}

CAppScreenEffectManager* CAppScreenEffectManager::GetInstance()
{
    if (!ms_pkInstance)
        new CAppScreenEffectManager;
    return ms_pkInstance;
}

void CAppScreenEffectManager::CreateEffects()
{
    if (IsSwitchedOn("GLOWSCREENEFFECT_INFO"))
        AddEffect(new CGlowScreenEffect("FxGlowScreenEffect", false));
    if (IsSwitchedOn("OUTLINEEFFECT_INFO"))
        AddEffect(new COutlineEffect("FxColorOutlineFilter", false));
    if (IsSwitchedOn("COLORFILTEREFFECT_INFO"))
    {
        AddEffect(new CScreenEffect("FxMonoToneFilter", false, CPostProcessEffect::ID_COLOR_FILTER));
        // The new filter is built with the mono shader, so the item's value is applied again. With
        // the value at 2, RecreateEffects thus ends with the sepia shader.
        OnNotify();
    }
}

void CAppScreenEffectManager::AddEffect(CPostProcessEffect* pkEffect)
{
    if (!pkEffect)
        return;
    // The list holds one reference for each entry, given back by the Release in RemoveEffect or
    // RemoveAllEffects.
    pkEffect->AddRef();
    m_kEffects.push_back(pkEffect);
}

void CAppScreenEffectManager::RemoveEffect(uint32_t uiIndex)
{
    if (uiIndex >= m_kEffects.size())
        return;
    CPostProcessEffect* pkEffect = m_kEffects[uiIndex];
    // The entry leaves the list before the purge, so a lookup made meanwhile no longer finds the
    // effect.
    m_kEffects.erase(m_kEffects.begin() + uiIndex);
    pkEffect->Purge();
    pkEffect->Release();
}

void CAppScreenEffectManager::RemoveAllEffects()
{
    for (CPostProcessEffect* pkEffect : m_kEffects)
    {
        pkEffect->Purge();
        pkEffect->Release();
    }
    m_kEffects.clear();
    // These are raw pointers to targets of the effects just released, so they are dropped together
    // with them.
    m_kLastTargets.clear();
}

void CAppScreenEffectManager::RecreateEffects()
{
    RemoveAllEffects();
    CreateEffects();
}

CPostProcessEffect* CAppScreenEffectManager::GetEffect(uint32_t uiIndex) const
{
    return uiIndex < m_kEffects.size() ? m_kEffects[uiIndex] : nullptr;
}

CPostProcessEffect* CAppScreenEffectManager::FindEffect(int32_t iID) const
{
    for (CPostProcessEffect* pkEffect : m_kEffects)
        if (pkEffect->GetID() == iID)
            return pkEffect;
    return nullptr;
}

void CAppScreenEffectManager::OnNotify()
{
    if (m_kEffects.empty() || !m_pkColorFilter)
        return;
    // The cast relies on whatever carries this id being a CScreenEffect, as the one made in
    // CreateEffects is.
    auto* pkFilter = static_cast<CScreenEffect*>(FindEffect(CPostProcessEffect::ID_COLOR_FILTER));
    if (!pkFilter || !pkFilter->IsSupported())
        return;
    switch (static_cast<CAppNumericData*>(m_pkColorFilter)->GetInt())
    {
    case 0:
        pkFilter->SetEnabled(false);
        break;
    case 1:
        pkFilter->SetEnabled(true);
        pkFilter->SetShader("FxMonoToneFilter");
        break;
    case 2:
        pkFilter->SetEnabled(true);
        pkFilter->SetShader("FxSepiaToneFilter");
        break;
    // Any other value leaves the filter in its present state.
    default:
        break;
    }
}

NiRenderTargetGroup* CAppScreenEffectManager::GetNextEnabledTarget(const CPostProcessEffect* pkEffect) const
{
    // Null starts the search at the head of the list. With glow, outline and colour filter listed
    // and the outline disabled, asking for glow sets the flag at glow, passes over the outline and
    // returns the colour filter's target.
    bool bAfter = pkEffect == nullptr;
    for (CPostProcessEffect* pkNext : m_kEffects)
    {
        if (bAfter && pkNext->IsEnabled())
            return pkNext->GetRenderTarget();
        // Tested after the return above, so an effect is not handed its own target.
        if (pkNext == pkEffect)
            bAfter = true;
    }
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    return pkRenderer ? pkRenderer->GetDefaultRenderTargetGroup() : nullptr;
}

NiRenderTargetGroup* CAppScreenEffectManager::GetSceneRenderTarget() const
{
    for (CPostProcessEffect* pkEffect : m_kEffects)
        if (pkEffect->IsEnabled())
            return pkEffect->GetRenderTarget();
    // Null tells BeginScene to leave the renderer's current target alone.
    return nullptr;
}

NiRenderedTexture* CAppScreenEffectManager::GetSceneTexture() const
{
    // Picks by the same rule as GetSceneRenderTarget, so texture and target come from the same
    // effect.
    for (CPostProcessEffect* pkEffect : m_kEffects)
        if (pkEffect->IsEnabled())
            return pkEffect->GetTexture();
    return nullptr;
}

void CAppScreenEffectManager::BeginScene()
{
    NiRenderTargetGroup* pkTarget = GetSceneRenderTarget();
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkTarget || !pkRenderer)
        return;
    // The renderer uses one target group at a time, so an open one must be ended before the next
    // begins.
    if (pkRenderer->GetCurrentRenderTargetGroup())
        pkRenderer->EndUsingRenderTargetGroup();
    pkRenderer->BeginUsingRenderTargetGroup(pkTarget, NiRenderer::CLEAR_BACKBUFFER | NiRenderer::CLEAR_ZBUFFER);
}

void CAppScreenEffectManager::RenderEffects()
{
    // Cleared before the renderer test, so a call that draws nothing leaves an empty list.
    m_kLastTargets.clear();
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkRenderer)
        return;
    for (CPostProcessEffect* pkEffect : m_kEffects)
    {
        if (!pkEffect->IsEnabled())
            continue;
        // The scene or the previous effect may have left its target open; it is closed before this
        // effect draws.
        if (pkRenderer->GetCurrentRenderTargetGroup())
            pkRenderer->EndUsingRenderTargetGroup();
        NiRenderTargetGroup* pkTarget = GetNextEnabledTarget(pkEffect);
        m_kLastTargets.push_back(pkTarget);
        pkEffect->Render(pkTarget);
    }
}

void CAppScreenEffectManager::ResizeEffects(uint32_t uiWidth, uint32_t uiHeight)
{
    for (int32_t iID :
         {CPostProcessEffect::ID_OUTLINE, CPostProcessEffect::ID_GLOW, CPostProcessEffect::ID_COLOR_FILTER})
    {
        // An effect that was not created is skipped. The cast needs all three ids to belong to
        // CScreenEffect objects.
        if (auto* pkEffect = static_cast<CScreenEffect*>(FindEffect(iID)))
            pkEffect->Resize(uiWidth, uiHeight);
    }
}

bool CAppScreenEffectManager::AttachDepthToGlow(NiDepthStencilBuffer* pkDepth)
{
    CPostProcessEffect* pkGlow = FindEffect(CPostProcessEffect::ID_GLOW);
    NiRenderTargetGroup* pkTarget = pkGlow ? pkGlow->GetRenderTarget() : nullptr;
    // False when there is no glow, when it has no target or when the depth buffer is null;
    // otherwise the attach call decides.
    return pkTarget && pkDepth && pkTarget->AttachDepthStencilBuffer(pkDepth);
}
