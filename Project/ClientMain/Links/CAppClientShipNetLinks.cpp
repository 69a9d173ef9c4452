/*
 * Turns the ships' requests into calls on the protocol managers and the action request gate,
 * looked up again on each call. A report without a result is dropped silently when its manager is
 * missing, while the requests returning bool answer false, so the caller can tell that nothing
 * went out. The weapon points and the barrage record are laid out here as raw bytes in the
 * machine's own byte order.
 */
#include "CAppClientShipNetLinks.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "AppGameAccessors.h"
#include "CAppActMsgProtocolManager.h"
#include "CAppActionRequestGate.h"
#include "CAppAvatarShip.h"
#include "CAppItemMsgProtocolManager.h"
#include "CAppPortShipDisplay.h"
#include "CAppPosMsgProtocolManager.h"
#include "CAppShipMsgProtocolManager.h"
#include "NiNode.h"

namespace
{
// The avatar ship's sailing heartbeat carries this value.
constexpr uint32_t SAILING_STATE = 3;
} // namespace

void CAppClientShipNetLinks::SendSeaMove(const NiVector3& kFrom, const NiVector3& kTo, float fHeading)
{
    // The cast keeps the float's bit pattern and does not convert the value: a heading of 1.0 goes
    // out as 0x3F800000, not as 1.
    if (CAppPosMsgProtocolManager* pkPosition = CAppPosMsgProtocolManager::Get())
        pkPosition->SendSeaMoveRequest(std::bit_cast<uint32_t>(fHeading), kFrom, kTo);
}

void CAppClientShipNetLinks::SendHeartbeat()
{
    if (CAppShipMsgProtocolManager* pkShips = CAppShipMsgProtocolManager::Get())
        pkShips->SendShipState(SAILING_STATE);
}

void CAppClientShipNetLinks::SendSpeed(float fSpeed)
{
    if (CAppShipMsgProtocolManager* pkShips = CAppShipMsgProtocolManager::Get())
        pkShips->SendShipGauge(fSpeed);
}

void CAppClientShipNetLinks::SendBlocked(const NiVector3& kPosition, bool bStuck)
{
    // The flag is inverted on the way out: a stuck ship sends 0, a free one 1.
    if (CAppShipMsgProtocolManager* pkShips = CAppShipMsgProtocolManager::Get())
        pkShips->SendShipPosition(bStuck ? 0u : 1u, kPosition.x, kPosition.y, kPosition.z);
}

void CAppClientShipNetLinks::SendBattleMode(uint8_t ucMode)
{
    if (CAppShipMsgProtocolManager* pkShips = CAppShipMsgProtocolManager::Get())
        pkShips->SendBattleMode(ucMode);
}

// The unnamed flag (automatic fire) is not passed on, so automatic and manual volleys make the
// same request.
bool CAppClientShipNetLinks::SendCannonRequest(const NiVector3& kPoint, int32_t iSide, bool, int32_t iTargetID,
                                               const std::vector<uint8_t>& kBalls)
{
    CAppActionRequestGate* pkGate = CAppActionRequestGate::GetInstance();
    return pkGate && pkGate->RequestCannon(iSide, nullptr, kPoint, iTargetID, kBalls);
}

// The request carries the ship's own position, so it fails while there is no avatar ship or the
// ship has no scene node.
bool CAppClientShipNetLinks::SendCloseAttack(int32_t iSide)
{
    CAppActionRequestGate* pkGate = CAppActionRequestGate::GetInstance();
    CAppAvatarShip* pkShip = GetAvatarShip();
    NiNode* pkNode = pkShip ? pkShip->GetNode() : nullptr;
    return pkGate && pkNode && pkGate->RequestShipSkillSlot(255, 255, nullptr, pkNode->GetTranslate(), iSide);
}

bool CAppClientShipNetLinks::SendWeaponRequest(int32_t iSubtype, const NiVector3& kPoint)
{
    CAppActMsgProtocolManager* pkAct = CAppActMsgProtocolManager::Get();
    if (!pkAct)
        return false;
    const float afPoint[3] = {kPoint.x, kPoint.y, kPoint.z};
    uint8_t aucPoint[12];
    // The three floats fill the 12 bytes without gaps: x at 0, y at 4, z at 8. Subtype 20 takes
    // the floats themselves, the other subtypes these bytes.
    std::memcpy(aucPoint, afPoint, sizeof(aucPoint));
    switch (iSubtype)
    {
    case 16:
        return pkAct->SendShipWeaponTarget(0, aucPoint);
    case 18:
        return pkAct->SendShipWeapon(aucPoint);
    case 20:
        return pkAct->SendShipWeaponPosition(afPoint);
    case 21:
        return pkAct->SendShipWeaponEx(aucPoint);
    default:
        // Any other subtype is refused, 15 among them: the barrage needs a target list and has its
        // own method.
        return false;
    }
}

bool CAppClientShipNetLinks::SendBarrage(int32_t iSide, const std::vector<std::pair<int32_t, int32_t>>& kPairs)
{
    CAppActMsgProtocolManager* pkAct = CAppActMsgProtocolManager::Get();
    if (!pkAct)
        return false;
    // Sequence word (the sender's), the side, the pair count, then (second id, object id) per target.
    const size_t uiPairs = std::min<size_t>(kPairs.size(), 32);
    // Nine header bytes and eight per pair: 3 pairs make 33 bytes, the limit of 32 pairs makes
    // 265. Pairs past the limit are left out without notice. The zero fill leaves bytes 0 to 3
    // empty for the sender's sequence word, and an empty list still sends the header with a count
    // of 0.
    std::vector<uint8_t> kRecord(9 + 8 * uiPairs, 0);
    std::memcpy(kRecord.data() + 4, &iSide, 4);
    kRecord[8] = uint8_t(uiPairs);
    for (size_t i = 0; i < uiPairs; i++)
    {
        // Pair i starts at 9 + 8 * i: for i = 2 the first value lies at 25 and the second at 29.
        std::memcpy(kRecord.data() + 9 + 8 * i, &kPairs[i].first, 4);
        std::memcpy(kRecord.data() + 13 + 8 * i, &kPairs[i].second, 4);
    }
    return pkAct->SendShipFire(kRecord);
}

void CAppClientShipNetLinks::RequestShipInfo(uint32_t uiSecondID, uint32_t uiObjectID)
{
    if (CAppItemMsgProtocolManager* pkItems = CAppItemMsgProtocolManager::Get())
        pkItems->SendAppearanceReq(uiSecondID, uiObjectID);
}

void CAppClientShipNetLinks::SendSeaToPort()
{
    CAppPortShipDisplay::GetInstance()->SendSeaToPort();
}
