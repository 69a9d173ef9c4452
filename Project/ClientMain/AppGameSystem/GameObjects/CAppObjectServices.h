// CAppObjectServices: what the world-object code asks of game systems that other parts of the client build (the
// target panel, radar, looting, fishing, pet, quest, guild and guild-war systems, the game options, the
// actor resource data and ship model caches, the scene's shaders, the effect manager, the ship protocol, the main
// HUD, the skill window, the input controller and the stage). One small interface with neutral answers: nothing
// targeted, nothing lootable, every name option on, the head display's own distance, resource data
// present with an empty model, no ship model, requests not sent.
//
// The systems install their implementation with SetObjectServices (tests install recording fakes); the object
// code reaches them through GetObjectServices, which never returns null. The installed object is not owned.
// The party has services of its own (CAppPartyServices). Main thread, or a loader thread under the global lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "NiAVObject.h"
#include "NiNode.h"
#include "NiRefPtr.h"

class CAppActorBase;
struct CAppCharacterResRecord;
class CAppActorModelInstance;
class CAppCameraShakeInfo;
class CAppSkillVisualView;
class CAppCommandBase;
class CAppAttackEventQueue;
struct CAppBuffData;
class CAppActorBuffList;
struct CAppHitShakeDefinition;
class CAppFirePoints;
class CAppAttackProjectile;
class CAppAttackResult;
class CAppEffectBase;
class NiAVObject;
class CAppCombatResultList;
class CAppNPCActor;
class CAppObjectBase;
class NiActorManager;
class NiAVObject;
class NiNode;
class NiTexture;
class NiVector3;

// A sound looping at a world position; deleting it stops it and hands it back to the sound layer.
class CAppLoopSound
{
public:
    virtual ~CAppLoopSound() = default;
    // A muted loop keeps playing silently.
    virtual void SetMuted(bool bMuted) = 0;
};

// The neutral view of a skill-action row that the actors read: its code text, range, target kind (3 ground, 4
// self), type letters ("M", "O", "P"), flag word, and the cast and release sequences of its animation.
struct CAppSkillRow
{
    char m_acCode[9] = {};
    float m_fRange = 0.0f;
    int32_t m_iTargetKind = 0;
    char m_acTypeLetters[8] = {};
    int32_t m_iFlag = 0;
    int32_t m_iCastSequence = -1;
    int32_t m_iReleaseSequence = -1;
    // Hits of one use (a count above 1 splits its results into that many parts).
    int32_t m_iHitCount = 1;
    // The skill's first and second action codes (-1 none); some tell the server when the skill ends.
    int32_t m_aiActionCodes[2] = {-1, -1};
};

class CAppObjectServices
{
public:
    virtual ~CAppObjectServices();

    // Target panel.
    virtual uint32_t GetTargetId() { return 0xFFFFFFFFu; }
    virtual CAppObjectBase* GetTargetObject() { return nullptr; }
    virtual void ClearTarget() {}
    virtual void ReleaseTarget() {}
    // Radar.
    virtual void RadarAddObject(CAppObjectBase* /*pkObject*/, bool /*bA*/, bool /*bB*/) {}
    virtual void RadarRemoveObject(uint32_t /*uiObjectID*/) {}
    // Looting.
    virtual bool IsLootableByMe(CAppObjectBase* /*pkObject*/) { return false; }
    virtual bool IsLootSource(uint32_t /*uiObjectID*/) { return false; }
    virtual void CloseLooting() {}
    // At sea a loot is the looting system's window for the object and its request timer.
    virtual void OpenLootWindow(CAppObjectBase* /*pkObject*/) {}
    virtual void StartLootTimer() {}
    // The target system selects the object by id (it must exist and not be scenery).
    virtual void SelectTargetById(uint32_t /*uiObjectID*/) {}
    virtual void OnObjectDied(CAppObjectBase* /*pkObject*/) {}
    // Fishing.
    virtual bool IsFishingActive() { return false; }
    virtual void RemoveFishingLine(uint32_t /*uiObjectID*/) {}
    virtual void RemoveFishingFloat(uint32_t /*uiObjectID*/) {}
    // The fishing system's float of the kind (0 waiting, 1 hauling) for the actor at the spot, its line from the rod
    // to the end (made on first use, then moved), one of its three catch models (0 a fish, 1 another catch, 2 the
    // empty hook of a failure), and its end call after a catch. Null or nothing while there is no fishing system.
    virtual NiNode* CreateFishingFloat(int32_t /*iKind*/, uint32_t /*uiObjectID*/, const NiVector3& /*kSpot*/)
    {
        return nullptr;
    }
    virtual void SetFishingLine(uint32_t /*uiObjectID*/, const NiVector3& /*kRod*/, const NiVector3& /*kEnd*/) {}
    virtual NiRefPtr<NiAVObject> LoadFishingCatch(int32_t /*iModel*/) { return nullptr; }
    virtual void EndFishing() {}
    // The local player's walk marker on the ground goes.
    virtual void HideLandMark() {}
    // Whether the current scene shows region effects on moving actors, and its region effect at a position (a
    // node of the caller's, null for none).
    virtual bool SceneHasRegionEffects() { return false; }
    virtual NiRefPtr<NiNode> GetRegionEffectAt(const NiVector3& /*kPosition*/) { return nullptr; }
    // Pets.
    virtual uint32_t GetMyPetId() { return 0xFFFFFFFFu; }
    virtual void OnOwnPetAppeared() {}
    virtual void OnOwnPetDied() {}
    // Quests and guild war.
    virtual void RegisterMerchantNpc(uint32_t /*uiObjectID*/) {}
    virtual void RegisterGuardNpc(uint32_t /*uiObjectID*/) {}
    virtual void RefreshNpcMarks() {}
    virtual void SetupGuildWarNpc(CAppNPCActor* /*pkNpc*/) {}
    // Guild (the party has its own services, CAppPartyServices). Whether the point lies on the selected target's
    // panel.
    virtual bool TargetPanelHitTest(int16_t /*sX*/, int16_t /*sY*/) { return false; }
    // Emblem index 0-511 of an emblem key, -1 for none.
    virtual int32_t GetEmblemIndex(uint32_t /*uiKey*/) { return -1; }
    virtual NiTexture* GetEmblemTexture(int32_t /*iIndex*/) { return nullptr; }
    // Game options.
    virtual float GetActorCullingDistance() { return 10000.0f; }
    // The name display items SHOWPLAYERNAME, SHOWGUILDNAME, SHOWNPCNAME, SHOWMONSTERNAME.
    virtual bool GetNameOption(const char* /*pcName*/) { return true; }
    // Actor resource data of (type, record): found or loaded -> true.
    virtual bool FindOrLoadActorResource(int32_t /*iType*/, uint16_t /*usRecord*/) { return true; }
    // A clone of the resource's model root for a new actor (null: the actor makes an empty one).
    virtual NiRefPtr<NiNode> CloneActorModel(int32_t iType, uint16_t usRecord);
    // A new actor's model: the held resource data's clone (its animation manager included), else the model root
    // CloneActorModel gives without animations; null when neither has one.
    virtual CAppActorModelInstance* CloneActorInstance(int32_t iType, uint16_t usRecord);
    virtual void ApplyModelShaders(int32_t /*iType*/, uint16_t /*usRecord*/) {}
    // The ship animation set of (type, record), loading allowed (the ship model cache's clone); null when there is
    // none.
    virtual NiRefPtr<NiActorManager> CreateShipModel(int32_t iType, uint16_t usRecord);
    // Effects.
    virtual void CreateEffectAt(const char* /*pcFile*/, float /*fX*/, float /*fY*/, float /*fZ*/, int32_t /*iFlag*/) {}
    // Ship protocol: family 14 subtype 1 with one byte.
    virtual bool SendShipBattleMode(uint8_t /*ucMode*/) { return false; }
    // Main HUD: the copy of the local player's state flags.
    virtual void SetHudStateFlags(uint32_t /*uiFlags*/) {}
    // What the local player's death resets: the armed skill, the pet-skill selection, the click-move target, the
    // pending reserved target, the HUD toggle, the ship control and the cursor.
    virtual void OnAvatarDied() {}
    virtual void OnAvatarShipSunk() {}
    virtual void ClearPetSkillSelection() {}
    // The rebirth menu (shown on the local player's death, hidden on revival).
    virtual void ShowRebirthMenu(bool bShow);
    // The current stage has a state with this id.
    virtual bool StageHasState(int32_t /*iStateID*/) { return false; }

    // The application clock (the frame timer's accumulated time).
    virtual float GetGlobalTime();
    // Main-actor HUD and status windows of the local player.
    virtual void HudSetHP(int32_t /*iHP*/, int32_t /*iMaxHP*/) {}
    virtual void HudSetMaxHP(int32_t /*iMaxHP*/) {}
    virtual void HudSetMP(int32_t /*iMP*/) {}
    virtual void HudSetMaxMP(int32_t /*iMaxMP*/) {}
    virtual void RefreshCharacterStatus() {}
    virtual int32_t GetShipStatusHP() { return 0; }
    virtual int32_t GetShipStatusDurability() { return 0; }
    virtual void SetShipStatusDurability(int32_t /*iValue*/, int32_t /*iSlot*/) {}
    virtual void SetPetHP(int32_t /*iHP*/) {}
    // A character status stat of the local player (13 melee delay, 14 melee reach, 19 ranged delay, 20 ranged
    // reach, 30 run speed).
    virtual int32_t GetAvatarStat(int32_t /*iStat*/) { return 0; }
    // Shows the string-table text of the key through the game message dispatcher.
    virtual void DispatchMessage(const char* /*pcKey*/) {}
    // The skill-action row of (act kind, skill code); null when the tables have none.
    virtual const CAppSkillRow* FindSkillRow(int32_t /*iActKind*/, int32_t /*iSkillCode*/) { return nullptr; }
    // The equipment appearance manager's knowledge of a player: 0 nothing, 1 the player but not this weapon set,
    // 2 the weapon set too (its stored equipment is then put on).
    virtual int32_t GetEquipmentKnowledge(uint32_t /*uiObjectID*/, int16_t /*sWeaponSet*/) { return 0; }
    // The item protocol's equipment requests: the whole equipment, or one weapon set of a known player.
    virtual void RequestEquipment(uint32_t /*uiSecondID*/, uint32_t /*uiObjectID*/) {}
    // The actor pool made the actor the main actor (the input controller ends area-skill targeting).
    virtual void OnMainActorChanged(CAppActorBase* /*pkActor*/) {}
    // The equipment-information request of another player's equipment view (second id, object id).
    virtual void RequestEquipView(uint32_t /*uiSecondID*/, uint32_t /*uiObjectID*/) {}
    virtual void RequestWeaponSet(uint32_t /*uiSecondID*/, uint32_t /*uiObjectID*/, int16_t /*sWeaponSet*/) {}
    virtual void PutOnStoredEquipment(uint32_t /*uiObjectID*/, int16_t /*sWeaponSet*/) {}
    virtual void SetWeaponSet(uint32_t /*uiObjectID*/, int16_t /*sWeaponSet*/) {}
    virtual void ClearFishingFlag() {}
    // Local avatar input: the combat reservation, the action request gate, the skill window and the systems a
    // click reaches.
    virtual void ReservationClear() {}
    virtual void ReservationReservePosition(const NiVector3& /*kPosition*/) {}
    virtual void ReservationReserve(int32_t /*iKind*/, uint32_t /*uiTargetID*/, int32_t /*iSkill*/, float /*fX*/,
                                    float /*fY*/, float /*fZ*/)
    {
    }
    virtual void ReservationSetPendingObject(int32_t /*iKind*/, uint32_t /*uiObjectID*/) {}
    virtual void ReservationStartTimer(int32_t /*iTimer*/, int32_t /*iMilliseconds*/) {}
    virtual bool ReservationTimerRunning(int32_t /*iTimer*/) { return false; }
    virtual bool SkillWindowHasSelectedSkill() { return false; }
    virtual bool IsBonusSkillQuizRunning() { return false; }
    // The registry lost the object: the hovered-object tracker forgets it.
    virtual void ForgetHoveredObject(uint32_t /*uiObjectID*/) {}
    virtual bool SkillWindowHasArmedSkill() { return false; }
    virtual void SkillWindowDisarmSkill() {}
    virtual void SkillWindowCancelCasting() {}
    virtual bool SkillWindowIsCasting() { return false; }
    virtual bool IsShiftDown();
    virtual bool RequestMove(const NiVector3& /*kFrom*/, const NiVector3& /*kTo*/, uint8_t /*ucRun*/) { return true; }
    virtual void RequestStop(const NiVector3& /*kAt*/) {}
    virtual bool RequestAttack(int32_t /*iKind*/, uint32_t /*uiSecondID*/, uint32_t /*uiTargetID*/) { return false; }
    // The equipped weapon kind (-1 none ... 7) and the firearms' ammunition.
    virtual int32_t GetEquippedWeaponKind() { return -1; }
    virtual bool HasAmmunition() { return false; }
    virtual void ToggleFishing() {}
    // The pet's area-skill cursor (the input controller's pointer mode) is switched off when it is on.
    virtual void EndPetPointerMode() {}
    // The act family's skill-end request (subtype 46 for the local player, 124 for its pet) with the skill's id;
    // false when nothing was sent.
    virtual bool SendSkillEnd(bool /*bPet*/, uint16_t /*usSkillID*/) { return false; }
    virtual int32_t GetTradeState() { return 0; }
    virtual void OpenNpcDialog(uint32_t /*uiObjectID*/) {}
    // The camp and hostility rules for an attack on the target.
    virtual bool IsAttackAllowed(CAppObjectBase* /*pkTarget*/, bool /*bCampRule*/) { return false; }
    virtual void SetCurrentTarget(uint32_t /*uiObjectID*/) {}
    // The main-actor HUD's copies of the local avatar's stun flag, camp values and reflect pose; without a HUD the
    // actor's own flags answer.
    virtual void HudSetStunned(bool /*bStunned*/) {}
    virtual bool HudIsStunned(bool bOwn) { return bOwn; }
    virtual void HudSetCamp(int32_t /*iCode*/, int32_t /*iID*/) {}
    // The reflect pose of the land avatar and the PvP mark of the avatar ship are the HUD's one sea PvP flag.
    virtual void HudSetReflectPose(bool /*bOn*/) {}
    virtual bool HudGetReflectPose(bool bOwn) { return bOwn; }
    // The avatar ship's PvP mark set or cleared: true when the HUD took it (and shows the mark itself).
    virtual bool HudSetPvpMark(bool /*bOn*/) { return false; }
    // The HUD's buff list, which the local player's avatar (land or ship) keeps its buffs and conditions in;
    // null: the avatar keeps its own.
    virtual CAppActorBuffList* GetAvatarBuffList() { return nullptr; }
    // The skill window's casting bar and skill selection after a cancel; a changed casting time.
    virtual void SkillWindowOnCastCancelled() {}
    virtual void SkillWindowChangeCastingTime(int32_t /*iValue*/) {}
    virtual void SetAreaSkillTargeting(bool /*bOn*/) {}
    // The skill window's skill use (request kind 3) and its icon refresh; the action request gate's pending flag.
    virtual void SkillWindowUseSkill(uint32_t /*uiTargetID*/, int32_t /*iSkill*/, float /*fX*/, float /*fY*/,
                                     float /*fZ*/)
    {
    }
    virtual void SkillWindowRefreshIcons() {}
    virtual bool IsActionRequestPending() { return false; }
    // The reservation's pending object (-1 none) and a reserved attack (kind 0) on an object.
    virtual uint32_t ReservationGetPendingObject() { return 0xFFFFFFFFu; }
    virtual void ReservationReserveAttack(uint32_t /*uiTargetID*/) {}
    // Looting: opens an object's loot (taking everything when asked); the auto-loot game option.
    virtual void OpenLoot(CAppObjectBase* /*pkObject*/, bool /*bAll*/) {}
    virtual bool IsAutoLootOn() { return false; }
    // The player input controller: sends its queued move request (false when nothing was sent), resets its
    // move mode.
    virtual bool SendQueuedMoveRequest() { return true; }
    virtual void ResetInputMoveMode() {}
    // The equipment appearance manager puts a slot's stored item on again (a background equip command), when it
    // holds that player's equipment.
    virtual void ReequipSlot(uint32_t /*uiObjectID*/, int32_t /*iSlot*/) {}
    // The circle-shadow model the shadow code loaded (the disc geometry each character carries a marked clone of);
    // null when there is none.
    virtual NiAVObject* GetCircleShadowModel() { return nullptr; }
    // A render group node of the current scene (0 ground, 1 building, 2 object, ...); null without a scene.
    virtual NiNode* GetSceneGroupNode(int32_t /*iGroup*/) { return nullptr; }
    // An effect of the effect folder on the node, for its owner (the effect manager's node effects); a null node
    // shows nothing.
    virtual void AttachNodeEffect(const char* /*pcFile*/, NiNode* /*pkNode*/, uint32_t /*uiOwnerID*/) {}
    // The local player's combat level (the character status).
    virtual int32_t GetPlayerCombatLevel() { return 0; }
    // The effect manager loads and caches the effect files a monster's resource record names, ahead of the fight
    // (the map's monsters as their resources load); nothing without an effect manager.
    virtual void PreloadRecordEffects(const CAppCharacterResRecord* /*pkRecord*/) {}
    // The effect manager's cached model of an effect file (loaded from the effect folder the first time and
    // kept); callers clone it. Null when there is none.
    virtual NiRefPtr<NiAVObject> GetEffectModel(const char* /*pcFile*/) { return nullptr; }
    // A background equip command that puts the item (kind, index, state) on the actor's slot again, for the
    // caller to post; null when there is no equipment appearance manager to run it.
    virtual CAppCommandBase* CreateEquipCommand(uint32_t /*uiActorID*/, int32_t /*iKind*/, int32_t /*iIndex*/,
                                                int32_t /*iSex*/, int32_t /*iClassIndex*/, int32_t /*iSlot*/,
                                                int16_t /*sState*/)
    {
        return nullptr;
    }

    // Combat results (the item and skill effect library): one record shown at once, and a list's pending records
    // split into parts (CAppAttackResult::Apply and ApplySplit).
    virtual void ApplyAttackResult(const CAppAttackResult& /*kResult*/) {}
    virtual void SplitCombatResults(CAppCombatResultList& /*kList*/, int32_t /*iParts*/, int32_t /*iFlag*/) {}
    // The actor's looting-ownership effect goes (its last owned drop was removed).
    virtual void RemoveLootOwnershipEffect(CAppObjectBase* /*pkActor*/) {}
    // Acts aimed at the local player: the player trade is cancelled (state 3 is open; true when the cancel was
    // sent) and a seated player stands up (the position family's sit state).
    virtual bool SendTradeCancel() { return false; }
    virtual void SendSitState(uint8_t /*ucSeated*/) {}
    // The world is a sea map (the stage manager's answer).
    virtual bool IsSeaWorldStage() { return false; }
    // Actor effects (the effect manager's caller-owned effects under the actor effect root): created on a node
    // (null when the manager gives none), updated (true once finished), hidden, and handed back.
    virtual CAppEffectBase* CreateActorEffect(const char* /*pcFile*/, NiAVObject* /*pkNode*/, uint32_t /*uiOwnerID*/,
                                              int32_t /*iFlag*/, float /*fScale*/)
    {
        return nullptr;
    }
    virtual bool UpdateActorEffect(CAppEffectBase* /*pkEffect*/, float /*fTime*/, float /*fDelta*/) { return false; }
    virtual void SetActorEffectHidden(CAppEffectBase* /*pkEffect*/, bool /*bHidden*/) {}
    virtual const char* GetActorEffectName(CAppEffectBase* /*pkEffect*/) { return nullptr; }
    virtual void ReleaseActorEffect(CAppEffectBase* /*pkEffect*/) {}
    // An effect file following a node of an object, owned by the object id (a one-shot effect of the manager).
    virtual void CreateEffectOnNode(const char* /*pcFile*/, NiAVObject* /*pkNode*/, uint32_t /*uiOwnerID*/) {}
    // The item-action record of (act kind, index): its four effect entries of a 32-byte effect file name and a
    // 12-byte node name. False without a record.
    virtual bool GetItemActionEffects(int32_t /*iActKind*/, uint16_t /*usIndex*/, char (* /*paacFiles*/)[33],
                                      char (* /*paacNodes*/)[13])
    {
        return false;
    }
    // A projectile effect for a target of an attack event (the effect manager's; null when it makes none).
    virtual CAppAttackProjectile* CreateProjectileEffect(const char* /*pcName*/, CAppAttackEventQueue* /*pkQueue*/,
                                                         uint32_t /*uiAttackerID*/, int32_t /*iKey*/,
                                                         int32_t /*iIndex*/, uint8_t /*ucEffectFlag*/)
    {
        return nullptr;
    }
    // Where a shot hits a ship: its damage node nearest to the point (without a point, or without damage nodes, its
    // hull node); null for other objects.
    virtual NiAVObject* GetShipHitNode(CAppObjectBase* /*pkObject*/, const NiVector3* /*pkPoint*/) { return nullptr; }
    // The length (sample pairs, 0 for no tail) and width of projectile tails, from the game options.
    virtual int32_t GetProjectileTracerLength() { return 0; }
    virtual float GetProjectileTracerWidth() { return 0.0f; }
    // A sound file looping at a world position, muted or not; null when the sound layer makes none.
    virtual std::unique_ptr<CAppLoopSound> StartLoopSound(const char* /*pcFile*/, const NiVector3& /*kPosition*/,
                                                          bool /*bMuted*/)
    {
        return nullptr;
    }
    // A sound file played once at a world position.
    virtual void PlaySoundAt(const char* /*pcFile*/, const NiVector3& /*kPosition*/) {}
    // The current engine camera's world position; false without a camera.
    virtual bool GetCameraPosition(NiVector3& /*kPosition*/) { return false; }
    // A weapon trail of the fire points (two-point, or four-point with two ribbons) handed to the effect manager:
    // the first ribbon's three names, and the second ribbon's when asked; true when one was made.
    virtual bool StartWeaponTrail(const CAppFirePoints* /*pkPoints*/, bool /*bFourPoints*/,
                                  const char* const* /*ppcNames*/, bool /*bSecondRibbon*/, uint32_t /*uiOwnerID*/,
                                  float /*fDuration*/)
    {
        return false;
    }
    // The skill-action data of a buff (or, with bCondition, of a condition) of (act type, index); false without
    // a record.
    virtual bool FindBuffData(int32_t /*iActType*/, uint16_t /*usIndex*/, bool /*bCondition*/, CAppBuffData& /*kOut*/)
    {
        return false;
    }
    // The damage table's hit shake of the key; false (the definition left as it is) without one.
    virtual bool FindHitShake(const char* /*pcKey*/, CAppHitShakeDefinition& /*kOut*/) { return false; }
    // The skill visual table's entry of a skill code; null without one.
    virtual const CAppSkillVisualView* FindSkillVisual(const char* /*pcCode*/) { return nullptr; }
    // The camera-shake game option, and a shake of the kind given to the current target camera.
    virtual bool IsCameraShakeOn() { return false; }
    virtual void StartCameraShake(const CAppCameraShakeInfo& /*kShake*/, int32_t /*iKind*/) {}
    // An animation text key of an actor at its position: a "foot" key plays a footstep; true when one played.
    virtual bool PlayFootstepKey(const char* /*pcKey*/, const NiVector3& /*kPosition*/) { return false; }
    // Naval weapon shots: the ship's special weapon controller forgets a finished shot (weapon 0 the torpedo by its
    // shot key, 1 the great cannon by its argument) or frees a mine slot (weapon 2, slots 0-19).
    enum : int32_t
    {
        WEAPON_SHOT_TORPEDO = 0,
        WEAPON_SHOT_CANNON = 1,
        WEAPON_SHOT_MINE = 2
    };
    virtual void ReleaseWeaponShot(uint32_t /*uiShipID*/, int32_t /*iWeapon*/, int32_t /*iKey*/) {}
    // A ship's forward vector (false for other objects), and its rocking from a hit on one side (sign -1 or +1),
    // which the ship's motion takes when the camera-shake option is on.
    virtual bool GetShipForward(CAppObjectBase* /*pkObject*/, NiVector3& /*kForward*/) { return false; }
    virtual void RockShip(CAppObjectBase* /*pkShip*/, float /*fSign*/) {}
    // The sea's height at a point and the current time; the point's own height without water.
    virtual float GetWaterHeight(const NiVector3& kPosition);
};

CAppObjectServices& GetObjectServices();
// Null restores the neutral services.
void SetObjectServices(CAppObjectServices* pkServices);
