#include "CAppSceneHooks.h"

#include "AppLogOnce.h"
#include "CAppScreenEffectManager.h"
#include "CGlowScreenEffect.h"

namespace
{
// Before the client installs its hooks (a library's own test, a tool) or when a scene asks too early: the first
// call says so in the debug log, every call answers as a world without actors, effects, walls or options would.
// The calls are counted too, and the client's start-up check fails on them.
class NotInstalledSceneHooks final : public CAppSceneHooks
{
public:
    bool GetPlayerPosition(NiVector3& kPosition) const override
    {
        Missing();
        return false;
    }
    void AttachActorGroups(NiAVObject* pkActorGroup) override { Missing(); }
    void AttachEffectRoots(NiAVObject* pkActorGroup, NiAVObject* pkEffectGroup) override { Missing(); }
    void AttachGroundObjects(NiAVObject* pkEffectGroup) override { Missing(); }
    void AttachShips(NiAVObject* pkActorGroup, NiAVObject* pkControlGroup) override { Missing(); }
    void LoadCollisionMesh(const char* pcPath) override { Missing(); }
    uint32_t GetCollisionEdgeCount() const override
    {
        Missing();
        return 0;
    }
    void GetCollisionEdge(uint32_t uiIndex, float& fX0, float& fY0, float& fX1, float& fY1) const override
    {
        Missing();
    }
    bool FindStandPoint(const NiVector3& kStart, const NiVector3& kEnd, float fClearance, bool bNearEnd,
                        NiVector3& kPoint) const override
    {
        Missing();
        return false;
    }
    void RemovePointLightsFromModels(CAppSceneBase* pkScene) override { Missing(); }
    float GetLandHeight(float fX, float fY) const override
    {
        Missing();
        return 0.0f;
    }
    void RemoveAllEffects() override { Missing(); }
    void ResetFishing() override { Missing(); }
    void DetachRegionEffects() override { Missing(); }
    void ReleaseLandmarkEffects() override { Missing(); }
    void ClearWorldObjects() override { Missing(); }
    void RenderShipControl(NiCamera* pkCamera) override { Missing(); }
    bool GetAreaBackground(const char* pcAreaCode, uint32_t& uiR, uint32_t& uiG, uint32_t& uiB) const override
    {
        Missing();
        return false;
    }
    bool IsGrassOptionOn() const override
    {
        Missing();
        return true;
    }
    void SetViewDistances(int32_t iGroup, float fLevel2, float fLevel1, float fBase) override { Missing(); }
    void SetTreeSwitchDistances(float fLevel2, float fLevel1, float fBase) override { Missing(); }
    bool IsSeaWorld() const override
    {
        Missing();
        return false;
    }

private:
    void Missing() const
    {
        WriteLogOnce(m_bReported, "scene hooks are not installed: the scene attaches no actors, effects or walls");
    }

    mutable bool m_bReported = false;
};

NotInstalledSceneHooks s_kDefaults;
CAppSceneHooks* s_pkHooks = nullptr;
uint32_t s_uiUnhookedCalls = 0;
} // namespace

CAppSceneHooks::~CAppSceneHooks() = default;

CAppSceneHooks& CAppSceneHooks::Get()
{
    if (s_pkHooks)
        return *s_pkHooks;
    ++s_uiUnhookedCalls;
    return s_kDefaults;
}

bool CAppSceneHooks::IsInstalled()
{
    return s_pkHooks != nullptr;
}

uint32_t CAppSceneHooks::GetUnhookedCalls()
{
    return s_uiUnhookedCalls;
}

void CAppSceneHooks::ResetUnhookedCalls()
{
    s_uiUnhookedCalls = 0;
}

void CAppSceneHooks::SetHooks(CAppSceneHooks* pkHooks)
{
    s_pkHooks = pkHooks;
}

bool CAppSceneHooks::HasGlowEffect() const
{
    // The client makes the manager with its game systems; without one there is no glow to switch.
    const CAppScreenEffectManager* pkManager = CAppScreenEffectManager::GetInstancePointer();
    return pkManager && pkManager->FindEffect(CPostProcessEffect::ID_GLOW) != nullptr;
}

void CAppSceneHooks::SetGlowEffect(bool bOn)
{
    CGlowScreenEffect::SetGlowOn(bOn);
}
