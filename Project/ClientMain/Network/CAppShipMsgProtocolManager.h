// CAppShipMsgProtocolManager: family 14, the player's fleet: ship slots and their ships (durability, energy,
// parts, crew), moves between land, port, sea, dock and the sea tutorial, repairs, ship building and tuning in the
// dock, the avatar ship's reports at sea, damage to ships and the sea events (camera shake, fog, attack buff).
//
// The fleet lives in CAppShipStatusWindow, the dock in CAppDockSystem and CAppDockShipInfo; the systems around them
// are reached through CAppShipGameServices. Counts and names in the payloads are checked against the payload: a
// count past its end refuses the message before anything changes, and a ship name is cut at its 7-byte field.
//
// The remembered crew request, the pending crew and the first shake value are process-wide, like the suspension
// flag the guild-war change-over sets (it silences the three sea events). Main thread only.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "CAppMsgProtocolManager.h"

class CAppShipData;

class CAppShipMsgProtocolManager : public CAppMsgProtocolManager
{
public:
    static constexpr std::int32_t FAMILY = 14;
    static constexpr std::uint32_t SHIP_INFO_LENGTH = 58;
    static constexpr std::uint32_t SHIP_NAME_FIELD = 7;
    static constexpr std::int32_t PART_COUNT = 13;
    static constexpr std::uint8_t NO_INDEX = 255;
    static constexpr std::uint16_t NO_SERIAL = 0xFFFF;

    // One part laid out for a part slot of the tuning request.
    struct TuningPart
    {
        std::uint8_t m_ucInventoryIndex = NO_INDEX;
        std::uint16_t m_usSerial = NO_SERIAL;
    };
    struct TuningRecord
    {
        std::uint8_t m_ucDockSlot = NO_INDEX;
        TuningPart m_akParts[PART_COUNT];
    };
    // A part the current ship carried before a tuning request.
    struct RemovedPart
    {
        std::uint16_t m_usSerial = NO_SERIAL;
        std::uint16_t m_usPartSlot = 0;
        std::uint32_t m_uiItem = 0;
    };

    CAppShipMsgProtocolManager();
    ~CAppShipMsgProtocolManager() override;

    static CAppShipMsgProtocolManager* Get();

    // Sends (each the network manager's answer unless said otherwise).
    bool SendBattleMode(std::uint8_t ucMode);
    bool SendShipGauge(float fValue);
    bool SendShipPosition(std::uint32_t uiState, float fX, float fY, float fZ);
    bool SendLandToPort();
    bool SendSelectShip(std::uint8_t ucSlot);
    // False (nothing sent, "SHIP_HAVENOT_MSG" shown) without a ship that has a body part.
    bool SendPortToSea();
    bool SendPortToLand(std::uint8_t ucValue);
    // The port code in a 7-byte field; false (nothing sent) for a code that is not 1 to 6 characters.
    bool SendSeaToPort(const char* pcPortCode);
    bool SendShipState(std::uint32_t uiValue);
    bool SendShipRepair(std::uint8_t ucSlot, std::int32_t iNpcSecondID, std::int32_t iNpcID);
    bool SendShipRepairInPort(std::uint8_t ucSlot, std::int32_t iNpcSecondID, std::int32_t iNpcID);
    // False without sending when the data tables have no crew record of the code.
    bool SendCrewEmploy(std::uint16_t usCrew, std::uint8_t ucSlot);
    // False without sending when the slot holds no ship or its crew has no record.
    bool SendCrewRecovery(std::uint8_t ucSlot);
    bool SendRegistDockShip(std::uint8_t ucDockSlot, std::uint8_t ucInventoryIndex, std::uint16_t usSerial);
    // Fills the removed-parts map with the current ship's parts first.
    // The former ship's parts (the fleet's current ship when null) are remembered first.
    bool SendShipTuning(const TuningRecord& kRecord, const CAppShipData* pkFormer = nullptr);
    bool SendDockShipParts(std::uint8_t ucSlot, const std::uint16_t ausSerials[PART_COUNT]);
    bool SendLandToOceanTutorial();
    bool SendOceanTutorialToLand(std::uint8_t ucValue);

    static void SetSuspended(bool bSuspended) { ms_bSuspended = bSuspended; }
    static bool IsSuspended() { return ms_bSuspended; }
    const std::unordered_map<std::uint16_t, RemovedPart>& GetRemovedParts() const { return m_kRemovedParts; }
    static std::uint8_t GetPendingCrewSlot() { return ms_ucPendingCrewSlot; }
    static std::uint16_t GetPendingCrew() { return ms_usPendingCrew; }
    static std::uint32_t GetFirstShakeValue() { return ms_uiFirstShake; }
    // Forgets the remembered and pending crew and the first shake value (a new session).
    static void ResetSessionValues();

    // Handlers.
    static bool RecvShipBoxAdded(const char* pMsg, std::uint32_t uiLength);
    static bool RecvBattleMode(const char* pMsg, std::uint32_t uiLength);
    static bool RecvIgnored(const char* pMsg, std::uint32_t uiLength);
    static bool RecvShipInfo(const char* pMsg, std::uint32_t uiLength);
    static bool RecvShipRemoved(const char* pMsg, std::uint32_t uiLength);
    static bool RecvLandToPortResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvSelectShipResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvPortToSeaResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvZeroResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvShipRepairResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvEnterPort(const char* pMsg, std::uint32_t uiLength);
    static bool RecvCrewEmployResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvCrewDismissed(const char* pMsg, std::uint32_t uiLength);
    static bool RecvCrewCondition(const char* pMsg, std::uint32_t uiLength);
    static bool RecvShipDurability(const char* pMsg, std::uint32_t uiLength);
    static bool RecvShipRPDurability(const char* pMsg, std::uint32_t uiLength);
    static bool RecvShipDamage(const char* pMsg, std::uint32_t uiLength);
    static bool RecvShipCrash(const char* pMsg, std::uint32_t uiLength);
    static bool RecvRegistDockShip(const char* pMsg, std::uint32_t uiLength);
    static bool RecvShipTuningResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvShipPartsRemoved(const char* pMsg, std::uint32_t uiLength);
    static bool RecvPartMoveResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvShipDestroyed(const char* pMsg, std::uint32_t uiLength);
    static bool RecvEnterOceanTutorial(const char* pMsg, std::uint32_t uiLength);
    static bool RecvSeaShake(const char* pMsg, std::uint32_t uiLength);
    static bool RecvSeaFog(const char* pMsg, std::uint32_t uiLength);
    static bool RecvAttackBuffEffect(const char* pMsg, std::uint32_t uiLength);

private:
    bool SendCrewRecord(std::uint8_t ucSubtype, std::uint16_t usCrew, std::uint8_t ucSlot, bool bRemember);
    bool SendRepair(std::uint8_t ucSubtype, std::uint8_t ucSlot, std::int32_t iNpcSecondID, std::int32_t iNpcID);
    bool SendFiller(std::uint8_t ucSubtype);
    // The stage change to the port or the sea tutorial by the current world.
    static bool EnterHarbourStage(const char* pMsg, std::uint32_t uiLength, std::int32_t iStageType,
                                  const char* pcMapName);

    static const CAppMsgHandlerEntry ms_akHandlers[];
    std::unordered_map<std::uint16_t, RemovedPart> m_kRemovedParts;

    static inline bool ms_bSuspended = false;
    static inline std::uint8_t ms_aucCrewRequest[15] = {};
    static inline std::uint8_t ms_ucPendingCrewSlot = NO_INDEX;
    static inline std::uint16_t ms_usPendingCrew = NO_SERIAL;
    static inline std::uint32_t ms_uiFirstShake = 0;
    static inline bool ms_bShakeStored = false;
};
