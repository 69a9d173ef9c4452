// CAppClientObjectCombatLinks: the client's answers to what the actors' acts, the attack events, the combat result
// lists, the state flags and the naval shots ask of the combat systems (CAppObjectCombatServices): the combat
// results' display, the ships' requests through the ship network topic, the ships' hit nodes, forward vectors and
// rocking, and the finished naval shots that leave the user ship's special weapon controller. Installed with the
// other object links at start-up (CAppClientObjectLinks). Main thread.
#pragma once

#include "CAppObjectCombatServices.h"

class CAppClientObjectCombatLinks : public CAppObjectCombatServices
{
public:
    // The actors' combat results, stun markers and item-use effects.
    void ApplyAttackResult(const CAppAttackResult& kResult) override;
    void SplitCombatResults(CAppCombatResultList& kList, int32_t iParts, int32_t iFlag) override;
    NiAVObject* GetShipHitNode(CAppObjectBase* pkObject, const NiVector3* pkPoint) override;
    // A ship's forward vector; a shot's hit rocks it through its shake record.
    bool GetShipForward(CAppObjectBase* pkObject, NiVector3& kForward) override;
    void RockShip(CAppObjectBase* pkShip, float fSign) override;
    // The ship network topic's battle mode request.
    bool SendShipBattleMode(uint8_t ucMode) override;
    // Not built yet.
    void ReleaseWeaponShot(uint32_t uiShipID, int32_t iWeapon, int32_t iKey) override;
};
