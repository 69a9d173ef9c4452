// CAppClientShipNetLinks: the client's answers to the ships' requests to the server (CAppShipNetServices),
// written by the protocol managers of the position, ship, act and item families and the action request gate; the
// sea-to-port request goes through the port ship display. Installed with the other ship links
// (CAppClientShipLinks). Main thread.
#pragma once

#include "CAppShipNetServices.h"

class CAppClientShipNetLinks : public CAppShipNetServices
{
public:
    // The avatar ship's course: the position family's sea move request with the destination heading's float bits.
    void SendSeaMove(const NiVector3& kFrom, const NiVector3& kTo, float fHeading) override;
    // The avatar ship's reports to the ship family: the sailing heartbeat (70 with the value 3), its desired speed
    // (3) and the blocked report (4: 1 free, 0 blocked, with the position).
    void SendHeartbeat() override;
    void SendSpeed(float fSpeed) override;
    void SendBlocked(const NiVector3& kPosition, bool bStuck) override;
    void SendBattleMode(uint8_t ucMode) override;
    // Cannon volleys through the gate's cannon act (the side as the skill, the target's second id as the value),
    // close attacks as ship-skill act 255 with the side as the value.
    bool SendCannonRequest(const NiVector3& kPoint, int32_t iSide, bool bAutomatic, int32_t iTargetID,
                           const std::vector<uint8_t>& kBalls) override;
    bool SendCloseAttack(int32_t iSide) override;
    // The special weapons' requests of the act family (16 torpedo, 18 great cannon, 20 ram, 21 mine, 15 barrage).
    bool SendWeaponRequest(int32_t iSubtype, const NiVector3& kPoint) override;
    bool SendBarrage(int32_t iSide, const std::vector<std::pair<int32_t, int32_t>>& kPairs) override;
    // A player ship's information request goes to the item family.
    void RequestShipInfo(uint32_t uiSecondID, uint32_t uiObjectID) override;
    void SendSeaToPort() override;
};
