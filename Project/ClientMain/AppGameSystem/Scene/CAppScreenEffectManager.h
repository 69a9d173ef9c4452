// CAppScreenEffectManager: owns the post-process screen effects and chains them each frame: the scene is drawn
// into the first enabled effect's texture, each enabled effect draws into the next enabled effect's target, the
// last into the back buffer. Which effects exist is fixed by the [DevData] switches of "DevDataSetting.ini"
// ("GLOWSCREENEFFECT_INFO", "OUTLINEEFFECT_INFO", "COLORFILTEREFFECT_INFO"); without them there are no effects
// and the scene draws straight into the current target. It also owns the colour filter's item (DID_COLORFILTER:
// 0 off, 1 mono tone, 2 sepia tone) and is where other code finds the glow (FindEffect (1)).
//
// Created on first use; destroyed with the client's singletons, removing the effects' shared items. Main thread
// only; nothing is reported.
#pragma once

#include "AppSingletonBase.h"
#include "CPostProcessEffect.h"

#include <cstdint>
#include <memory>
#include <vector>

class CAppDataItem;
class CAppDataObserver;
class NiDepthStencilBuffer;
class NiRenderTargetGroup;
class NiRenderedTexture;

class CAppScreenEffectManager : public AppSingletonBase<CAppScreenEffectManager>
{
public:
    static constexpr const char* COLOR_FILTER = "DID_COLORFILTER";

    CAppScreenEffectManager();
    ~CAppScreenEffectManager() override;

    static CAppScreenEffectManager* GetInstance();

    // Appends the effects the developer switches ask for, in the order glow, outline, colour filter.
    void CreateEffects();
    // Purges and deletes every effect.
    void RemoveAllEffects();
    // RemoveAllEffects, then CreateEffects.
    void RecreateEffects();
    void AddEffect(CPostProcessEffect* pkEffect);
    // The later effects move down; an index past the end does nothing.
    void RemoveEffect(uint32_t uiIndex);

    uint32_t GetEffectCount() const { return uint32_t(m_kEffects.size()); }
    // Null past the end.
    CPostProcessEffect* GetEffect(uint32_t uiIndex) const;
    // The first effect with that id, or null.
    CPostProcessEffect* FindEffect(int32_t iID) const;

    // Before the scene draws: points the renderer at the first enabled effect's target.
    void BeginScene();
    // After the scene's world groups: each enabled effect draws into the next one's target, the last into the
    // back buffer.
    void RenderEffects();
    // The texture the scene is drawn into this frame (the first enabled effect's), or null.
    NiRenderedTexture* GetSceneTexture() const;
    NiRenderTargetGroup* GetSceneRenderTarget() const;
    // The target of the first enabled effect after pkEffect, or the back buffer when none follows.
    NiRenderTargetGroup* GetNextEnabledTarget(const CPostProcessEffect* pkEffect) const;
    // After a display reset: the outline, the glow and the colour filter take the new back-buffer size.
    void ResizeEffects(uint32_t uiWidth, uint32_t uiHeight);
    // Gives the glow's target that depth buffer.
    bool AttachDepthToGlow(NiDepthStencilBuffer* pkDepth);

    // Applies DID_COLORFILTER to the colour filter.
    void OnNotify();

    // Debug read-back: the targets the chain drew into in the last RenderEffects, in order.
    const std::vector<NiRenderTargetGroup*>& GetLastChainTargets() const { return m_kLastTargets; }

private:
    std::unique_ptr<CAppDataObserver> m_pkColorObserver;
    std::vector<CPostProcessEffect*> m_kEffects;
    CAppDataItem* m_pkColorFilter;
    std::vector<NiRenderTargetGroup*> m_kLastTargets;
};
