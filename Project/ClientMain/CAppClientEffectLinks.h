// CAppClientEffectLinks: what the world objects and the world scene ask of the effect manager, answered by the
// client: the objects' effect requests (CAppObjectServices::CreateEffectAt) and the actor culling distance of
// the game options, the scene's placement of the effect roots and its removal of every effect when a scene is
// released, the local player's position, the land height and the emptying of the world's objects when a town or
// dungeon goes (CAppSceneHooks), and what combat results read of the stage, the game options and the tutorial
// (CAppCombatServices), and the ships' effects, sounds, results and options (CAppShipServices). Installed with the
// effect manager at start-up and removed before it is deleted. Main thread.
#pragma once

#include "CAppCombatServices.h"
#include "CAppObjectServices.h"
#include "CAppSceneHooks.h"
#include "CAppShipServices.h"

class CAppClientEffectLinks : public CAppObjectServices,
                              public CAppSceneHooks,
                              public CAppCombatServices,
                              public CAppShipServices
{
public:
    // Installs the one instance as the object services and the scene hooks; Uninstall restores the defaults.
    static void Install();
    static void Uninstall();

    void CreateEffectAt(const char* pcFile, float fX, float fY, float fZ, int32_t iFlag) override;
    float GetActorCullingDistance() override;
    // The actor resource data manager's entry, loaded when not held.
    bool FindOrLoadActorResource(int32_t iType, uint16_t usRecord) override;

    void AttachEffectRoots(NiAVObject* pkActorGroup, NiAVObject* pkEffectGroup) override;
    void RemoveAllEffects() override;
    // The cached character and item models leave the going dungeon's point-light shaders.
    void RemovePointLightsFromModels(CAppSceneBase* pkScene) override;
    bool GetPlayerPosition(NiVector3& kPosition) const override;
    float GetLandHeight(float fX, float fY) const override;
    void ClearWorldObjects() override;

    bool IsSeaWorld() override;
    bool IsShowHPBarOn() override;
    bool IsCameraShakeOn() override;
    void OnTutorialBattleEvent(int32_t iSubEvent) override;
    // The stage manager's world type (the scene's question).
    bool IsSeaWorld() const override;

    void CreateEffectAt(const char* pcFile, const NiVector3& kPosition) override;
    void AttachEffect(const char* pcFile, NiNode* pkNode, uint32_t uiOwnerID) override;
    void RemoveEffect(const char* pcFile, NiNode* pkNode) override;
    void PlaySound3D(const char* pcFile, const NiVector3& kPosition) override;
    void ApplyResult(const CAppShipResult& kResult) override;
    float GetProjectileEffectDistance() override;
    int32_t GetWorldType() override;
    bool GetAvatarPosition(NiVector3& kPosition) override { return GetPlayerPosition(kPosition); }
    float GetTime() override { return GetGlobalTime(); }
    bool GetShipGunKeys(char cClass, const char* apcOut[4]) override;
};
