// CAppShipNetServices: the ships' requests to the server: the avatar ship's course, speed, heartbeat and blocked
// report, the battle mode, cannon volleys and close attacks, the special weapons' requests, a player ship's
// information request and the sea-to-port request. Every operation is pure: the client answers them with its ship
// network link; tests and tools install their own (CAppShipServices.h). Main thread.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class NiVector3;

class CAppShipNetServices
{
public:
    virtual ~CAppShipNetServices() = default;

    // The avatar ship's requests: the sea move (family 5), the sailing heartbeat (family 14 value 3), the speed
    // and the blocked report (family 14).
    virtual void SendSeaMove(const NiVector3& kFrom, const NiVector3& kTo, float fHeading) = 0;
    virtual void SendHeartbeat() = 0;
    virtual void SendSpeed(float fSpeed) = 0;
    virtual void SendBlocked(const NiVector3& kPosition, bool bStuck) = 0;
    // The battle mode request of the ship family (subtype 1, the mode as its one byte).
    virtual void SendBattleMode(uint8_t ucMode) = 0;
    // The general battle mode's requests through the action request gate: a cannon volley at a sea point from a
    // side (automatic shots name their target's second id, manual ones -1) and a close attack from a side; false
    // when refused.
    virtual bool SendCannonRequest(const NiVector3& kPoint, int32_t iSide, bool bAutomatic, int32_t iTargetID,
                                   const std::vector<uint8_t>& kBalls) = 0;
    virtual bool SendCloseAttack(int32_t iSide) = 0;
    // The special weapon's requests (family 6): subtype 16 torpedo, 18 great cannon, 20 ram, 21 mine, each at a
    // point; the lock-on barrage (15) from a side at (second id, object id) pairs. False when refused.
    virtual bool SendWeaponRequest(int32_t iSubtype, const NiVector3& kPoint) = 0;
    virtual bool SendBarrage(int32_t iSide, const std::vector<std::pair<int32_t, int32_t>>& kPairs) = 0;
    // A player ship's information request (family 7).
    virtual void RequestShipInfo(uint32_t uiSecondID, uint32_t uiObjectID) = 0;
    // The sea-to-port request with the current scene's name.
    virtual void SendSeaToPort() = 0;
};
