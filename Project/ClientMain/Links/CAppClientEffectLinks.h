// CAppClientEffectLinks: what the world objects and the world scene ask of the effect manager, answered by the
// client: the objects' effect requests (CAppObjectServices::CreateEffectAt) and the actor culling distance of
// the game options, the scene's placement of the effect roots and its removal of every effect when a scene is
// released, the local player's position, the land height and the emptying of the world's objects when a town or
// dungeon goes (CAppSceneHooks), and what combat results read of the stage, the game options and the tutorial
// (CAppCombatServices), and what the inventory objects, skills, the action request gate and the delayed actions ask
// of the world, the ground and the player's messages (CAppItemSkillServices). The ships' topics have links of
// their own (CAppClientShipLinks), installed with these. Installed with the effect manager at start-up and removed
// before it is deleted. Main thread.
#pragma once

#include <memory>

#include "CAppCombatServices.h"
#include "CAppItemSkillServices.h"
#include "CAppObjectServices.h"
#include "CAppSceneHooks.h"

class CAppClientEffectLinks : public CAppObjectServices,
                              public CAppSceneHooks,
                              public CAppCombatServices,
                              public CAppItemSkillServices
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
    bool GetNameOption(const char* pcName) override;
    bool IsLootableByMe(CAppObjectBase* pkObject) override;
    // A death gives the corpse the drops announced for it while it lived.
    void OnObjectDied(CAppObjectBase* pkObject) override;
    // The avatar reached a corpse to loot: its window opens, taking everything when asked.
    void OpenLoot(CAppObjectBase* pkObject, bool bAll) override;
    // The camp rule (when asked) and the hostility test of the avatar against the target actor.
    bool IsAttackAllowed(CAppObjectBase* pkTarget, bool bCampRule) override;
    // The avatar's combat reservation (CAppReservedTarget) and its attack requests through the action request
    // gate. A reserved skill is held without its skill object (the skill window uses its own road).
    void ReservationClear() override;
    void ReservationReservePosition(const NiVector3& kPosition) override;
    void ReservationReserve(int32_t iKind, uint32_t uiTargetID, int32_t iSkill, float fX, float fY, float fZ) override;
    void ReservationSetPendingObject(int32_t iKind, uint32_t uiObjectID) override;
    void ReservationStartTimer(int32_t iTimer, int32_t iMilliseconds) override;
    bool ReservationTimerRunning(int32_t iTimer) override;
    uint32_t ReservationGetPendingObject() override;
    void ReservationReserveAttack(uint32_t uiTargetID) override;
    bool RequestAttack(int32_t iKind, uint32_t uiSecondID, uint32_t uiTargetID) override;
    bool IsActionRequestPending() override;
    void SetCurrentTarget(uint32_t uiObjectID) override;
    // What the reservation carries out: the avatar goes on with its reserved action (approach 0), walks to a
    // reserved point, or attacks the reserved target.
    bool UseArmedOrQueuedSkill() override;
    void MoveAvatarTo(const NiVector3& kPosition) override;
    void ContinueAction(CAppObjectBase* pkTarget, int32_t iKind, CAppSkillObjectBase* pkSkill,
                        const NiVector3& kPosition) override;
    void RequestAttack(CAppObjectBase* pkTarget) override;
    bool IsLootSource(uint32_t uiObjectID) override;
    void CloseLooting() override;
    void OpenLootWindow(CAppObjectBase* pkObject) override;
    void StartLootTimer() override;
    // The avatar's walks and stops go to the server through the action request gate; a walk is never refused here.
    bool RequestMove(const NiVector3& kFrom, const NiVector3& kTo, uint8_t ucRun) override;
    void RequestStop(const NiVector3& kAt) override;
    // Stat 30 (the run speed) is the land run speed until the character status window holds the stats.
    int32_t GetAvatarStat(int32_t iStat) override;
    // The local actor's HP and mana go to the main actor HUD (character window on land, ship window at sea); its
    // stun flag is the HUD's figure.
    void HudSetHP(int32_t iHP, int32_t iMaxHP) override;
    void HudSetMaxHP(int32_t iMaxHP) override;
    void HudSetMP(int32_t iMP) override;
    void HudSetMaxMP(int32_t iMaxMP) override;
    void HudSetStunned(bool bStunned) override;
    bool HudIsStunned(bool bOwn) override;
    // The avatar's reflect pose and the avatar ship's PvP mark are the HUD's PvP flag; the avatar's buffs live in
    // the HUD's list.
    void HudSetReflectPose(bool bOn) override;
    // The avatar's camp values are kept by the HUD for the next avatar.
    void HudSetCamp(int32_t iCode, int32_t iID) override;
    bool HudGetReflectPose(bool bOwn) override;
    bool HudSetPvpMark(bool bOn) override;
    CAppActorBuffList* GetAvatarBuffList() override;
    // The actor resource data manager's entry, loaded when not held.
    bool FindOrLoadActorResource(int32_t iType, uint16_t usRecord) override;
    // The effect manager's node effect.
    void AttachNodeEffect(const char* pcFile, NiNode* pkNode, uint32_t uiOwnerID) override;
    // The effect manager's cached model of the file.
    NiRefPtr<NiAVObject> GetEffectModel(const char* pcFile) override;
    // A CmdBackGroundEquipItem with the fields.
    CAppCommandBase* CreateEquipCommand(uint32_t uiActorID, int32_t iKind, int32_t iIndex, int32_t iSex,
                                        int32_t iClassIndex, int32_t iSlot, int16_t sState) override;
    // A new main actor ends the input controller's area-skill targeting.
    void OnMainActorChanged(CAppActorBase* pkActor) override;
    // The equipment view's request of another player's equipment: item family, subtype 191.
    void RequestEquipView(uint32_t uiSecondID, uint32_t uiObjectID) override;
    // The summoned pet of the pet system (none without one).
    uint32_t GetMyPetId() override;
    // A merchant or guard that appears, and the map's NPC list, refresh the NPCs' quest marks.
    void RegisterMerchantNpc(uint32_t uiObjectID) override;
    void RegisterGuardNpc(uint32_t uiObjectID) override;
    void RefreshNpcMarks() override;
    // The skills' and attacks' hostility test spares the party system's members.
    bool IsPartyMember(const CAppObjectBase* pkObject) override;
    // The action request gate's act requests go to the act family: 4 a skill on a target, 10 and 11 a skill on
    // targets or an area, 12 an act on targets, 14 an act.
    void SendActRequest(int32_t iSubtype, const CAppActRequest& kRequest) override;
    // The target panel's current target and its selection (CAppTargetInfoSystem).
    uint32_t GetTargetId() override;
    CAppObjectBase* GetTargetObject() override;
    void ClearTarget() override;
    void ReleaseTarget() override;
    void SelectTargetById(uint32_t uiObjectID) override;
    bool TargetPanelHitTest(int16_t sX, int16_t sY) override;
    // The guild system's emblem number of an emblem value (-1: none) and its 16 x 11 head picture.
    int32_t GetEmblemIndex(uint32_t uiKey) override;
    NiTexture* GetEmblemTexture(int32_t iIndex) override;
    // The skill window's selection, arming, casting and skill use (CAppSkillWindow).
    bool SkillWindowHasSelectedSkill() override;
    bool SkillWindowHasArmedSkill() override;
    void SkillWindowDisarmSkill() override;
    void SkillWindowCancelCasting() override;
    bool SkillWindowIsCasting() override;
    void SkillWindowOnCastCancelled() override;
    void SkillWindowChangeCastingTime(int32_t iValue) override;
    void SkillWindowUseSkill(uint32_t uiTargetID, int32_t iSkill, float fX, float fY, float fZ) override;
    CAppSkillObjectBase* FindLearntSkill(const char* pcCode) override;
    // The pet command bar's pet-skill icons: a skill id is a position of the skill window's pet list; the equipped
    // pet item's record names one per slot while its pet is out (condition 1).
    CAppSkillObjectBase* GetPetSkill(uint16_t usSkillID) override;
    bool GetSummonedPetSkill(int32_t iSlot, uint16_t& usSkillID) override;
    void SetSkillCasting(bool bCasting) override;
    // The hovered-object tracker forgets an object the registry lost.
    void ForgetHoveredObject(uint32_t uiObjectID) override;

    // The actor manager's four group roots and the ground items' root join the scene's actor group.
    void AttachActorGroups(NiAVObject* pkActorGroup) override;
    void AttachShips(NiAVObject* pkActorGroup, NiAVObject* pkControlGroup) override;
    void AttachEffectRoots(NiAVObject* pkActorGroup, NiAVObject* pkEffectGroup) override;
    void RemoveAllEffects() override;
    void ReleaseLandmarkEffects() override;
    // The fishing system: its flag, floats, lines and catch models; cleared with the scene.
    bool IsFishingActive() override;
    void ClearFishingFlag() override;
    void ToggleFishing() override;
    // The input controller's pet area-skill cursor goes when it is shown.
    void EndPetPointerMode() override;
    void RemoveFishingLine(uint32_t uiObjectID) override;
    void RemoveFishingFloat(uint32_t uiObjectID) override;
    NiNode* CreateFishingFloat(int32_t iKind, uint32_t uiObjectID, const NiVector3& kSpot) override;
    void SetFishingLine(uint32_t uiObjectID, const NiVector3& kRod, const NiVector3& kEnd) override;
    NiRefPtr<NiAVObject> LoadFishingCatch(int32_t iModel) override;
    void EndFishing() override;
    void ResetFishing() override;
    // The current scene's region effects; every callback actor lets its own go when the scene does.
    bool SceneHasRegionEffects() override;
    NiRefPtr<NiNode> GetRegionEffectAt(const NiVector3& kPosition) override;
    void DetachRegionEffects() override;
    bool SendSkillEnd(bool bPet, uint16_t usSkillID) override;
    // The cached character and item models leave the going dungeon's point-light shaders.
    void RemovePointLightsFromModels(CAppSceneBase* pkScene) override;
    bool GetPlayerPosition(NiVector3& kPosition) const override;
    float GetLandHeight(float fX, float fY) const override;
    void ClearWorldObjects() override;

    // The character status window's land (0) and sea (1) level; 0 without the window.
    int32_t GetAvatarLevel(int32_t iKind) override;
    // The inventory's bag stacks (none while the inventory does not exist).
    int32_t GetBagTotal(int32_t iItemType, uint16_t usItemIndex) override;
    CAppItemBase* FindFirstBagStack(int32_t iItemType, uint16_t usItemIndex) override;
    void RemoveLinkFromBagStacks(CAppLinkObjectBase* pkLink, int32_t iItemType, uint16_t usItemIndex) override;

    bool IsSeaWorld() override;
    bool IsShowHPBarOn() override;
    void ApplyPendingDamage(CAppObjectBase* pkObject, int32_t iFromID, int32_t iPart) override;
    bool IsCameraShakeOn() override;
    void OnTutorialBattleEvent(int32_t iSubEvent) override;
    bool IsLandWorld() override;
    float GetGroundHeight(float fX, float fY) override { return GetLandHeight(fX, fY); }
    // The string table's entry of the key, through the game message dispatcher.
    void ShowMessage(const char* pcKey) override;
    // The gate's position requests, written to the position family.
    void SendSitState(uint8_t ucSeated) override;
    bool SendTradeCancel() override;
    void SendMove(const float* pfValues) override;
    void SendKeyMove(const NiVector3& kPosition, const NiVector3& kSecond, int8_t cHeading, int32_t iValue1,
                     int32_t iValue2) override;
    void SendStopPosition(const NiVector3& kPosition) override;
    // The gate's weapon-set request: the link family's set change with the set's main-weapon slot.
    void SendWeaponSet(uint8_t ucSlot) override;
    // The gate's request lock holds the inventory's weapon changes; its release sends a held set change.
    void SetInventoryBusy(bool bBusy) override;
    // The stage manager's world type (the scene's question).
    bool IsSeaWorld() const override;

    // The battle mode's lock-on marks drawn in the sea scene.
    void RenderShipControl(NiCamera* pkCamera) override;
    // The shadow manager's blob-shadow disc, which every character clones under its "center" dummy.
    NiAVObject* GetCircleShadowModel() override;
    void PreloadRecordEffects(const CAppCharacterResRecord* pkRecord) override;
    // The background colour of the area's row of the map colour table.
    bool GetAreaBackground(const char* pcAreaCode, uint32_t& uiR, uint32_t& uiG, uint32_t& uiB) const override;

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
    void PlaySoundAt(const char* pcFile, const NiVector3& kPosition) override;
    bool GetCameraPosition(NiVector3& kPosition) override;
    // A hit starts the effects of the buffs its attacker cast on the target.
    void ApplyPendingBuffs(CAppObjectBase* pkTarget, int32_t iSourceID) override;
    // From the data tables' skill-action, skill-action buff and resource records.
    bool FindBuffData(int32_t iActType, uint16_t usIndex, bool bCondition, CAppBuffData& kOut) override;
    bool GetItemActionEffects(int32_t iActKind, uint16_t usIndex, char (*paacFiles)[33],
                              char (*paacNodes)[13]) override;
    // The damage table's entry of the key.
    bool FindHitShake(const char* pcKey, CAppHitShakeDefinition& kOut) override;
    // The skill visual table's entry (null before the table exists); a camera shake on the current target camera;
    // a "foot" text key's footstep.
    const CAppSkillVisualView* FindSkillVisual(const char* pcCode) override;
    NiAVObject* GetShipHitNode(CAppObjectBase* pkObject, const NiVector3* pkPoint) override;
    // A looping positional sound of the sound manager (null without it or the file).
    std::unique_ptr<CAppLoopSound> StartLoopSound(const char* pcFile, const NiVector3& kPosition, bool bMuted) override;
    // The projectile tail's size from the game options (0 when not set).
    int32_t GetProjectileTracerLength() override;
    float GetProjectileTracerWidth() override;
    // The effect manager's projectile (null without the manager or the model).
    CAppAttackProjectile* CreateProjectileEffect(const char* pcName, CAppAttackEventQueue* pkQueue,
                                                 uint32_t uiAttackerID, int32_t iKey, int32_t iIndex,
                                                 uint8_t ucEffectFlag) override;
    void StartCameraShake(const CAppCameraShakeInfo& kShake, int32_t iKind) override;
    bool PlayFootstepKey(const char* pcKey, const NiVector3& kPosition) override;
    void HideLandMark() override;
    // After-image tracers on the shared 300-pair index list (a dual one for four fire points).
    bool StartWeaponTrail(const CAppFirePoints* pkPoints, bool bFourPoints, const char* const* ppcNames,
                          bool bSecondRibbon, uint32_t uiOwnerID, float fDuration) override;
    // The water manager's surface height now (the point's own height without water).
    float GetWaterHeight(const NiVector3& kPosition) override;
    // A ship's forward vector; a shot's hit rocks it through its shake record.
    bool GetShipForward(CAppObjectBase* pkObject, NiVector3& kForward) override;
    void RockShip(CAppObjectBase* pkShip, float fSign) override;
};
