// CAppClientEffectLinks: what the world objects and the world scene ask of the effect manager, answered by the
// client: the objects' effect requests (CAppObjectServices::CreateEffectAt) and the actor culling distance of
// the game options, the scene's placement of the effect roots and its removal of every effect when a scene is
// released, the local player's position, the land height and the emptying of the world's objects when a town or
// dungeon goes (CAppSceneHooks), and what combat results read of the stage, the game options and the tutorial
// (CAppCombatServices), what the inventory objects, skills, the action request gate and the delayed actions ask of
// the world, the ground and the player's messages (CAppItemSkillServices), and the ships' effects, sounds, results
// and options (CAppShipServices). Installed with the effect manager at start-up and removed before it is deleted.
// Main thread.
#pragma once

#include "CAppCombatServices.h"
#include "CAppItemSkillServices.h"
#include "CAppObjectServices.h"
#include "CAppSceneHooks.h"
#include "CAppShipServices.h"

class CAppClientEffectLinks : public CAppObjectServices,
                              public CAppSceneHooks,
                              public CAppCombatServices,
                              public CAppItemSkillServices,
                              public CAppShipServices
{
public:
    static constexpr int32_t LAND_RUN_SPEED = 400;
    // The position family's requests of the avatar: sit state, keyboard move, click move, stop position.
    static constexpr uint8_t SIT_STATE = 8;
    static constexpr uint8_t KEY_MOVE = 59;
    static constexpr uint8_t CLICK_MOVE = 60;
    static constexpr uint8_t STOP_POSITION = 61;
    static constexpr uint16_t KEY_MOVE_LENGTH = 27;
    static constexpr uint16_t CLICK_MOVE_LENGTH = 28;
    static constexpr uint16_t STOP_LENGTH = 12;
    // Where the position family's requests go (the network manager's connection by default; null restores it).
    using PositionSender = bool (*)(uint8_t ucSubtype, const void* pvPayload, uint16_t usLength);
    static void SetPositionSender(PositionSender pfnSender);

    // Installs the one instance as the object services and the scene hooks; Uninstall restores the defaults.
    static void Install();
    static void Uninstall();

    void CreateEffectAt(const char* pcFile, float fX, float fY, float fZ, int32_t iFlag) override;
    float GetActorCullingDistance() override;
    bool IsLootableByMe(CAppObjectBase* pkObject) override;
    bool IsLootSource(uint32_t uiObjectID) override;
    void CloseLooting() override;
    void OpenLootWindow(CAppObjectBase* pkObject) override;
    void StartLootTimer() override;
    // The avatar's walks and stops go to the server through the action request gate; a walk is never refused here.
    bool RequestMove(const NiVector3& kFrom, const NiVector3& kTo, uint8_t ucRun) override;
    void RequestStop(const NiVector3& kAt) override;
    // Stat 30 (the run speed) is the land run speed until the character status window holds the stats.
    int32_t GetAvatarStat(int32_t iStat) override;
    // The actor resource data manager's entry, loaded when not held.
    bool FindOrLoadActorResource(int32_t iType, uint16_t usRecord) override;
    // The effect manager's node effect.
    void AttachNodeEffect(const char* pcFile, NiNode* pkNode, uint32_t uiOwnerID) override
    {
        AttachEffect(pcFile, pkNode, uiOwnerID);
    }
    // The effect manager's cached model of the file.
    NiRefPtr<NiAVObject> GetEffectModel(const char* pcFile) override;
    // A CmdBackGroundEquipItem with the fields.
    CAppCommandBase* CreateEquipCommand(uint32_t uiActorID, int32_t iKind, int32_t iIndex, int32_t iSex,
                                        int32_t iClassIndex, int32_t iSlot, int16_t sState) override;
    // The action request gate's act requests go to the act family: 4 a skill on a target, 10 and 11 a skill on
    // targets or an area, 12 an act on targets, 14 an act.
    void SendActRequest(int32_t iSubtype, const CAppActRequest& kRequest) override;
    // The hovered-object tracker forgets an object the registry lost.
    void ForgetHoveredObject(uint32_t uiObjectID) override;

    // The ground items' root joins the scene's actor group.
    void AttachActorGroups(NiAVObject* pkActorGroup) override;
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
    bool IsLandWorld() override;
    float GetGroundHeight(float fX, float fY) override { return GetLandHeight(fX, fY); }
    // The string table's entry of the key, through the game message dispatcher.
    void ShowMessage(const char* pcKey) override;
    // The gate's position requests, written to the position family.
    void SendSitState(uint8_t ucSeated) override;
    void SendMove(const float* pfValues) override;
    void SendKeyMove(const NiVector3& kPosition, const NiVector3& kSecond, int8_t cHeading, int32_t iValue1,
                     int32_t iValue2) override;
    void SendStopPosition(const NiVector3& kPosition) override;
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

    // The actors' combat results, stun markers and item-use effects.
    void ApplyAttackResult(const CAppAttackResult& kResult) override;
    void SplitCombatResults(CAppCombatResultList& kList, int32_t iParts, int32_t iFlag) override;
    bool IsSeaWorldStage() override { return IsSeaWorld(); }
    CAppEffectBase* CreateActorEffect(const char* pcFile, NiAVObject* pkNode, uint32_t uiOwnerID, int32_t iFlag,
                                      float fScale) override;
    bool UpdateActorEffect(CAppEffectBase* pkEffect, float fTime, float fDelta) override;
    void SetActorEffectHidden(CAppEffectBase* pkEffect, bool bHidden) override;
    const char* GetActorEffectName(CAppEffectBase* pkEffect) override;
    void ReleaseActorEffect(CAppEffectBase* pkEffect) override;
    void CreateEffectOnNode(const char* pcFile, NiAVObject* pkNode, uint32_t uiOwnerID) override;
    void PlaySoundAt(const char* pcFile, const NiVector3& kPosition) override { PlaySound3D(pcFile, kPosition); }
    bool GetCameraPosition(NiVector3& kPosition) override;
    // A hit starts the effects of the buffs its attacker cast on the target.
    void ApplyPendingBuffs(CAppObjectBase* pkTarget, int32_t iSourceID) override;
    // From the data tables' skill-action, skill-action buff and resource records.
    bool FindBuffData(int32_t iActType, uint16_t usIndex, bool bCondition, CAppBuffData& kOut) override;
    bool GetItemActionEffects(int32_t iActKind, uint16_t usIndex, char (*paacFiles)[33],
                              char (*paacNodes)[13]) override;
    // The damage table's entry of the key.
    bool FindHitShake(const char* pcKey, CAppHitShakeDefinition& kOut) override;
    // After-image tracers on the shared 300-pair index list (a dual one for four fire points).
    bool StartWeaponTrail(const CAppFirePoints* pkPoints, bool bFourPoints, const char* const* ppcNames,
                          bool bSecondRibbon, uint32_t uiOwnerID, float fDuration) override;
};
