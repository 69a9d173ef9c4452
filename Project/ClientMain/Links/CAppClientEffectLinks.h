// CAppClientEffectLinks: what the world objects and the world scene ask of the effect manager, answered by the
// client: the objects' effect requests (CAppObjectEffectServices::CreateEffectAt) and the actor culling distance of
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
#include "CAppSceneHooks.h"

class CAppClientEffectLinks : public CAppSceneHooks, public CAppCombatServices, public CAppItemSkillServices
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

    bool IsActionRequestPending() override;
    // The combat results' reactions: the stun flag and the battle chat line are answered; the knock-backs, pushes,
    // action changes, hit reactions, HP bars, hit and stun effects and the ship's weapon letters are named in the
    // list of unanswered services, and the weapon kind with the avatar's.
    bool StartFirstKnockBack(CAppObjectBase* pkTarget) override;
    bool StartFirstPush(CAppObjectBase* pkShip) override;
    void ChangeAction(CAppObjectBase* pkActor, int32_t iAction) override;
    bool StartKnockBackByKey(CAppObjectBase* pkTarget, int32_t iKey, int32_t iFlag) override;
    void OnHit(CAppObjectBase* pkTarget, int32_t iResultCode) override;
    void ShowHPBar(CAppObjectBase* pkObject, float fSeconds) override;
    bool PlaysOwnHitEffect(CAppObjectBase* pkAttacker) override;
    void PlayOwnHitEffect(CAppObjectBase* pkAttacker, CAppObjectBase* pkTarget, bool bCritical) override;
    void OnHitEffect(CAppObjectBase* pkTarget, bool bCritical) override;
    bool IsStunned(CAppObjectBase* pkTarget) override;
    void ShowStunEffect(CAppObjectBase* pkTarget) override;
    void AddBattleMessage(const char* pcText) override;
    bool GetShipWeaponLetters(char& cKind, char& cSize) override;
    int32_t GetCurrentWeaponKind() override;
    // The world, the map and the player: the stage manager's world type, the map table's current map, the area
    // last announced, the character's name, the summoned pet; the death of an object with
    // loot goes to the looting links. The guild war's side, scores and result board are named as not built, and
    // the quest scroll's level check with the quest scrolls.
    bool IsPortWorld() override;
    bool IsDockWorld() override;
    const char* GetCurrentMapCode() override;
    int32_t GetCurrentMapKind() override;
    int32_t GetAreaType() override;
    const char* GetPlayerName() override;
    bool IsMyPet(const CAppObjectBase* pkObject) override;
    bool CheckQuestLevel(const char* pcQuestCode) override;
    // The character status window's class and level rule for the item's code.
    bool CanUseItem(const CAppItemBase* pkItem) override;
    void SetGuildWarScores(int32_t iFirst, int32_t iSecond) override;
    int32_t GetGuildWarSide() override;
    void ShowGuildWarResult(int32_t iTitle, const char* pcText1, const char* pcText2, int32_t iValue1, int32_t iValue2,
                            const CAppGuildWarResultEntry* pkSide0, int32_t iCount0,
                            const CAppGuildWarResultEntry* pkSide1, int32_t iCount1,
                            const CAppGuildWarResultEntry* pkOwn) override;
    void OnLootObjectDied(CAppObjectBase* pkObject) override;
    // What the reservation carries out: the avatar goes on with its reserved action (approach 0), walks to a
    // reserved point, or attacks the reserved target.
    bool UseArmedOrQueuedSkill() override;
    // The key the input controller kept while the avatar was busy, and the weapon set the inventory kept.
    bool RunDeferredKey() override;
    bool RunDeferredWeaponSet() override;
    void MoveAvatarTo(const NiVector3& kPosition) override;
    void ContinueAction(CAppObjectBase* pkTarget, int32_t iKind, CAppSkillObjectBase* pkSkill,
                        const NiVector3& kPosition) override;
    void RequestAttack(CAppObjectBase* pkTarget) override;
    // The skills' and attacks' hostility test spares the party system's members.
    bool IsPartyMember(const CAppObjectBase* pkObject) override;
    // The action request gate's act requests go to the act family: 4 a skill on a target, 10 and 11 a skill on
    // targets or an area, 12 an act on targets, 14 an act.
    void SendActRequest(int32_t iSubtype, const CAppActRequest& kRequest) override;
    CAppSkillObjectBase* FindLearntSkill(const char* pcCode) override;
    // The pet command bar's pet-skill icons: a skill id is a position of the skill window's pet list; the equipped
    // pet item's record names one per slot while its pet is out (condition 1).
    CAppSkillObjectBase* GetPetSkill(uint16_t usSkillID) override;
    bool GetSummonedPetSkill(int32_t iSlot, uint16_t& usSkillID) override;
    void SetSkillCasting(bool bCasting) override;

    // The actor manager's four group roots and the ground items' root join the scene's actor group.
    void AttachActorGroups(NiAVObject* pkActorGroup) override;
    void AttachShips(NiAVObject* pkActorGroup, NiAVObject* pkControlGroup) override;
    void AttachEffectRoots(NiAVObject* pkActorGroup, NiAVObject* pkEffectGroup) override;
    // A dungeon's ground items hang under its effect group.
    void AttachGroundObjects(NiAVObject* pkEffectGroup) override;
    void RemoveAllEffects() override;
    void ReleaseLandmarkEffects() override;
    void ResetFishing() override;
    void DetachRegionEffects() override;
    // The cached character and item models leave the going dungeon's point-light shaders.
    void RemovePointLightsFromModels(CAppSceneBase* pkScene) override;
    bool GetPlayerPosition(NiVector3& kPosition) const override;
    float GetLandHeight(float fX, float fY) const override;
    void ClearWorldObjects() override;
    // The collision mesh's walls: loaded from the map's ground-mesh file, read back as edges.
    void LoadCollisionMesh(const char* pcPath) override;
    uint32_t GetCollisionEdgeCount() const override;
    void GetCollisionEdge(uint32_t uiIndex, float& fX0, float& fY0, float& fX1, float& fY1) const override;
    // The walls' crossing nearest the end (or the start) that the avatar's path agent may stand on.
    bool FindStandPoint(const NiVector3& kStart, const NiVector3& kEnd, float fClearance, bool bNearEnd,
                        NiVector3& kPoint) const override;
    bool IsGrassOptionOn() const override;
    // The map's view-distance levels go to the game options' distance tiers.
    void SetViewDistances(int32_t iGroup, float fLevel2, float fLevel1, float fBase) override;
    void SetTreeSwitchDistances(float fLevel2, float fLevel1, float fBase) override;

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
    // The background colour of the area's row of the map colour table.
    bool GetAreaBackground(const char* pcAreaCode, uint32_t& uiR, uint32_t& uiG, uint32_t& uiB) const override;

    // A hit starts the effects of the buffs its attacker cast on the target.
    void ApplyPendingBuffs(CAppObjectBase* pkTarget, int32_t iSourceID) override;
    void StartCameraShake(const CAppCameraShakeInfo& kShake, int32_t iKind) override;
};
