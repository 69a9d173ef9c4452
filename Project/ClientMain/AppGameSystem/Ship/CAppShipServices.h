// CAppShipServices: what the ships ask of systems built elsewhere in the client: effects and 3D sounds, the
// application of attack results, the camera-shake and projectile options, the world type, the local player's
// avatar, the clock, and the avatar ship's requests to the server. Neutral answers by default (nothing shown,
// nothing sent, no avatar, world type 0); the client installs its implementation with SetShipServices, tests
// install recording fakes. GetShipServices never returns null; the installed object is not owned. Main thread.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "CAppShipRecords.h"

class CAppObjectBase;
class CAppShipWeaponShot;
class NiNode;
class NiVector3;

// What a ship skill (special weapon or multi-hit skill) shows: its hits and their total time, and the effect and
// sound names of its fire, cast, projectile and hit.
struct CAppShipSkill
{
    int32_t m_iHitCount = 1;
    int32_t m_iTotalMs = 0;
    const char* m_pcFireEffect = "";
    const char* m_pcFireSound = "";
    const char* m_pcCastEffect = "";
    const char* m_pcCastSound = "";
    const char* m_pcProjectile = "";
    const char* m_pcHitNode = "";
    const char* m_pcHitEffect = "";
    const char* m_pcHitSound = "";
};

class CAppShipServices
{
public:
    virtual ~CAppShipServices() = default;

    // Effects and sounds.
    virtual void CreateEffectAt(const char* /*pcFile*/, const NiVector3& /*kPosition*/) {}
    virtual void AttachEffect(const char* /*pcFile*/, NiNode* /*pkNode*/, uint32_t /*uiOwnerID*/) {}
    // A mark (the PvP mark, a quest mark) that plays in a loop on the node until it is removed; a plain attached
    // effect unless the client answers it.
    virtual void AttachMark(const char* pcFile, NiNode* pkNode, uint32_t uiOwnerID)
    {
        AttachEffect(pcFile, pkNode, uiOwnerID);
    }
    // The effects of the name on that node only.
    virtual void RemoveEffect(const char* /*pcFile*/, NiNode* /*pkNode*/) {}
    virtual void PlaySound3D(const char* /*pcFile*/, const NiVector3& /*kPosition*/) {}
    // An attack result shown and applied (damage numbers, reactions).
    virtual void ApplyResult(const CAppShipResult& /*kResult*/) {}
    // Options and state.
    virtual bool IsCameraShakeOn() { return false; }
    virtual float GetProjectileEffectDistance() { return 10000.0f; }
    virtual int32_t GetWorldType() { return 0; }
    virtual bool GetAvatarPosition(NiVector3& /*kPosition*/) { return false; }
    virtual float GetTime() { return 0.0f; }
    // The ship skill of (kind, skill index); false when the tables have none.
    virtual bool GetShipSkill(int32_t /*iKind*/, uint16_t /*usSkill*/, CAppShipSkill& /*kOut*/) { return false; }
    // The ship-gun texts of the sea scene for a size class letter: FIRE_EFFECT_x, FIRE_SOUND_x, DAMAGE_EFFECT_x,
    // DAMAGE_SOUND_x; false for another letter.
    virtual bool GetShipGunKeys(char /*cClass*/, const char* /*apcOut*/[4]) { return false; }
    // A new instance of the stop marker model "ES_shipstop.nif" of the effect folder; null when it does not load.
    virtual NiNode* LoadStopMarker() { return nullptr; }
    // The current stage's state id is this one.
    virtual bool IsStageState(int32_t /*iState*/) { return false; }
    virtual const char* GetClassTitle(int32_t /*iClass*/) { return nullptr; }
    // The avatar ship's requests: the sea move (family 5), the sailing heartbeat (family 14 value 3), the speed
    // and the blocked report (family 14).
    virtual void SendSeaMove(const NiVector3& /*kFrom*/, const NiVector3& /*kTo*/, float /*fHeading*/) {}
    virtual void SendHeartbeat() {}
    // The battle mode request of the ship family (subtype 1, the mode as its one byte).
    virtual void SendBattleMode(uint8_t /*ucMode*/) {}
    // The general battle mode's requests through the action request gate: a cannon volley at a sea point from a
    // side (automatic shots name their target's second id, manual ones -1) and a close attack from a side; false
    // when refused.
    virtual bool SendCannonRequest(const NiVector3& /*kPoint*/, int32_t /*iSide*/, bool /*bAutomatic*/,
                                   int32_t /*iTargetID*/, const std::vector<uint8_t>& /*kBalls*/)
    {
        return false;
    }
    // The inventory's check of the cannon balls for a side's guns (false, with its own messages, when none are
    // linked or too few are left) and their data for the request; passes with no data by default.
    virtual bool GetCannonBalls(int32_t /*iSide*/, std::vector<uint8_t>& /*kBalls*/) { return true; }
    // The skill window is casting with its cast locked: no cannon request then.
    virtual bool IsCastingLocked() { return false; }
    // The skill window's selected ground-targeted skill used at the sea point; false without one.
    virtual bool UseSelectedGroundSkill(const NiVector3& /*kPoint*/) { return false; }
    virtual bool SendCloseAttack(int32_t /*iSide*/) { return false; }
    // The fitted cannon's range and the hit radius of its shots (300 with more than one broadside gun, else 100);
    // false without a cannon.
    virtual bool GetCannonRecord(float& /*fRange*/, float& /*fHitRadius*/) { return false; }
    // A player-facing message by its string-table key.
    virtual void ShowMessage(const char* /*pcKey*/) {}
    // The target panel's selected object (null without one), dropping it, and a new selection.
    virtual CAppObjectBase* GetSelectedTarget() { return nullptr; }
    virtual void ClearSelectedTarget() {}
    virtual void SelectTarget(CAppObjectBase* /*pkObject*/) {}
    // The landmark marker of a manual cannon target, shown for the lifetime.
    virtual void ShowCannonTarget(const NiVector3& /*kPoint*/, float /*fRadius*/, float /*fLifetime*/) {}
    virtual void SendSpeed(float /*fSpeed*/) {}
    virtual void SendBlocked(const NiVector3& /*kPosition*/, bool /*bStuck*/) {}
    // A player ship's information request (family 7) and its hull change through the equipment appearance.
    virtual void RequestShipInfo(uint32_t /*uiSecondID*/, uint32_t /*uiObjectID*/) {}
    virtual void ChangeHullPart(CAppObjectBase* /*pkShip*/, uint16_t /*usHullCode*/) {}
    // The special weapon's requests (family 6): subtype 16 torpedo, 18 great cannon, 20 ram, 21 mine, each at a
    // point; the lock-on barrage (15) from a side at (second id, object id) pairs. False when refused.
    virtual bool SendWeaponRequest(int32_t /*iSubtype*/, const NiVector3& /*kPoint*/) { return false; }
    virtual bool SendBarrage(int32_t /*iSide*/, const std::vector<std::pair<int32_t, int32_t>>& /*kPairs*/)
    {
        return false;
    }
    // The sea tutorial's own barrage from a side.
    virtual void RunTutorialBarrage(int32_t /*iSide*/) {}
    // The selected ship's current energy (-1 without a selected ship) and one of its statistics (0 without).
    virtual int32_t GetShipEnergy() { return -1; }
    virtual int32_t GetShipStatistic(int32_t /*iStat*/) { return 0; }
    // The mine marker at an install point with its radius, shown for the lifetime.
    virtual void ShowMineMarker(const NiVector3& /*kPoint*/, float /*fRadius*/, float /*fLifetime*/) {}
    // A new instance of the cannon hit-range marker "mouse_cannonhitrange00.nif" of the effect folder with the
    // hit-range material, its animation started; null when it does not load.
    virtual NiNode* LoadHitRangeMarker() { return nullptr; }
    // A new instance of the install-range model "mine_installrange.nif" of the effect folder; null when it does
    // not load.
    virtual NiNode* LoadMineInstallMarker() { return nullptr; }
    // The sea control's surroundings. The cursor lies on the sea map's port entrance (the scene's port pick); the
    // sea-to-port request with the current scene's name.
    virtual bool IsCursorOverPortEntrance() { return false; }
    virtual void SendSeaToPort() {}
    // The object under the cursor (the collision mesh's object pick) with the point hit; null when none.
    virtual CAppObjectBase* PickObjectUnderCursor(NiVector3& /*kPoint*/) { return nullptr; }
    // The target tracker's highlight of the hovered object (null: none).
    virtual void HighlightObject(CAppObjectBase* /*pkObject*/) {}
    // Looting, trade and talk go through the object services (IsLootableByMe, OpenLoot, GetTradeState,
    // OpenNpcDialog). The looting system reports loot left on the object; the ship may attack the object (the ship's
    // camp against its camp, the area, its PvP state, party and pet); the NPC portrait dialog is open.
    virtual bool HasLoot(CAppObjectBase* /*pkObject*/) { return false; }
    // The options' automatic acquisition at sea.
    virtual bool IsAutoAcquisitionOn() { return false; }
    virtual bool IsHostileTo(CAppObjectBase* /*pkObject*/) { return false; }
    virtual bool IsPortraitOpen() { return false; }
    // The ship HUD's brake indicator image (0 off, 1 on), its throttle needle (the desired speed as a fraction of
    // the top speed, 0 to 1) and the tutorial's battle events (4 battle mode, 6 special-weapon mode).
    virtual void SetBrakeIndicator(int32_t /*iImage*/) {}
    virtual void SetThrottleIndicator(float /*fFraction*/) {}
    // The ship status window's speed scale (the world's top speed: 2000 at sea, 500 in the sea tutorial) and the
    // ship's current speed, which it shows and the HUD's speed bar draws as a fraction of that scale.
    virtual void SetSpeedScale(float /*fTopSpeed*/) {}
    virtual void ShowShipSpeed(float /*fSpeed*/) {}
    virtual void OnTutorialBattleEvent(int32_t /*iEvent*/) {}
    // A flying mine, torpedo or great-cannon shell (CAppShipWeaponShot::Kind) of the owner's special weapon with
    // the projectile model; the effect system owns it. Null when none is made.
    virtual CAppShipWeaponShot* CreateWeaponShot(int32_t /*iKind*/, const char* /*pcProjectile*/,
                                                 uint32_t /*uiOwnerID*/)
    {
        return nullptr;
    }
};

void SetShipServices(CAppShipServices* pkServices);
CAppShipServices& GetShipServices();
