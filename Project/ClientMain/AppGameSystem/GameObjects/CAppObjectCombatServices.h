// CAppObjectCombatServices: what the actors' acts, the attack events, the combat result lists, the state flags and the
// naval shots ask of the combat systems: a combat result shown and a list's results split, the avatar ship's battle
// mode request, where a shot hits a ship, a ship's forward vector and its rocking from a hit, and the special weapon
// controller's finished shots. Every operation is pure: the client answers them with its combat link
// (CAppClientObjectCombatLinks), installed at start-up with the other object links; its start-up check names the topic
// when it is missing. While nothing is installed (the libraries' own tests, a tool) CAppObjectCombatServicesAbsent
// answers: nothing shown or sent, no ships. Main thread.
#pragma once

#include <cstdint>

class CAppAttackResult;
class CAppCombatResultList;
class CAppObjectBase;
class NiAVObject;
class NiVector3;

class CAppObjectCombatServices
{
public:
    virtual ~CAppObjectCombatServices() = default;

    // The installed implementation, or the absent stand-in; never null.
    static CAppObjectCombatServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppObjectCombatServices* pkServices);
    static bool IsInstalled();

    // The avatar ship's battle mode request (the ship family's subtype 1 with one byte); false when nothing was sent.
    virtual bool SendShipBattleMode(uint8_t ucMode) = 0;
    // Combat results (the item and skill effect library): one record shown at once, and a list's pending records
    // split into parts (CAppAttackResult::Apply and ApplySplit).
    virtual void ApplyAttackResult(const CAppAttackResult& kResult) = 0;
    virtual void SplitCombatResults(CAppCombatResultList& kList, int32_t iParts, int32_t iFlag) = 0;
    // Where a shot hits a ship: its damage node nearest to the point (without a point, or without damage nodes, its
    // hull node); null for other objects.
    virtual NiAVObject* GetShipHitNode(CAppObjectBase* pkObject, const NiVector3* pkPoint) = 0;
    // Naval weapon shots: the ship's special weapon controller forgets a finished shot (weapon 0 the torpedo by its
    // shot key, 1 the great cannon by its argument) or frees a mine slot (weapon 2, slots 0-19).
    enum : int32_t
    {
        WEAPON_SHOT_TORPEDO = 0,
        WEAPON_SHOT_CANNON = 1,
        WEAPON_SHOT_MINE = 2
    };
    virtual void ReleaseWeaponShot(uint32_t uiShipID, int32_t iWeapon, int32_t iKey) = 0;
    // A ship's forward vector (false for other objects), and its rocking from a hit on one side (sign -1 or +1),
    // which the ship's motion takes when the camera-shake option is on.
    virtual bool GetShipForward(CAppObjectBase* pkObject, NiVector3& kForward) = 0;
    virtual void RockShip(CAppObjectBase* pkShip, float fSign) = 0;
};

// The stand-in while nothing is installed: nothing shown, split or sent, no hit node, no ship. Tests derive their
// combat answers from it.
class CAppObjectCombatServicesAbsent : public CAppObjectCombatServices
{
public:
    bool SendShipBattleMode(uint8_t) override { return false; }
    void ApplyAttackResult(const CAppAttackResult&) override {}
    void SplitCombatResults(CAppCombatResultList&, int32_t, int32_t) override {}
    NiAVObject* GetShipHitNode(CAppObjectBase*, const NiVector3*) override { return nullptr; }
    void ReleaseWeaponShot(uint32_t, int32_t, int32_t) override {}
    bool GetShipForward(CAppObjectBase*, NiVector3&) override { return false; }
    void RockShip(CAppObjectBase*, float) override {}
};
