/*
 * Packs the ship family's requests into fixed byte records and applies the family's incoming
 * messages to the client. An incoming message reaches its static handler through the table
 * ms_akHandlers; the handler reads the payload with CAppMsgReader, brings the fleet data up to
 * date and then refreshes the views that the current world type calls for, while messages, sounds
 * and effects go out through CAppShipGameServices. Two exchanges keep state between request and
 * answer. A crew hire is remembered in ms_aucCrewRequest and the pending crew values, and a tuning
 * request records the fitted parts in m_kRemovedParts, so these sends have to run before their
 * answers can be applied in full.
 */
#include "CAppShipMsgProtocolManager.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AppCharacterTables.h"
#include "AppGameAccessors.h"
#include "CAppAvatarShip.h"
#include "CAppCrewEmploySystem.h"
#include "CAppDataTableManager.h"
#include "CAppDockShipInfo.h"
#include "CAppDockSystem.h"
#include "CAppExitState.h"
#include "CAppMsgReader.h"
#include "CAppMsgWriter.h"
#include "CAppNetworkManager.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPortShipDisplay.h"
#include "CAppPortStage.h"
#include "CAppShipBase.h"
#include "CAppShipGameServices.h"
#include "CAppShipObjectManager.h"
#include "CAppShipStatusWindow.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "CAppUserShip.h"
#include "CmdChangeStage.h"

namespace
{
// Asks for the implementation anew on each call, so one installed between two messages is used
// from the next call on. Get never returns null, which is why the callers use the reference
// unchecked.
CAppShipGameServices& ShipServices()
{
    return *CAppShipGameServices::Get();
}

CAppShipStatusWindow& ShipFleet()
{
    return *CAppShipStatusWindow::GetInstance();
}

// Without a stage manager the answer is eWorldNone, so a handler can compare world types without
// checking for the manager itself.
int32_t ShipWorldType()
{
    CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages ? pkStages->GetWorldType() : eWorldNone;
}

bool ShipInDock()
{
    return ShipWorldType() == eWorldDock;
}

// False means only that the message was too short to hold the 32-bit result. A refusal still
// returns true with its code in uiResult, and each caller judges the code.
bool ReadShipResult(const char* pMsg, std::uint32_t uiLength, std::uint32_t& uiResult)
{
    CAppMsgReader kReader(pMsg, uiLength);
    return kReader.U32(uiResult);
}

// The local player's own object: the avatar ship at sea, the land avatar elsewhere.
CAppObjectBase* ShipOwnAvatar()
{
    // The ship is asked for first, so it wins whenever an avatar ship exists; the result is null
    // when there is neither object.
    if (CAppAvatarShip* pkShip = GetAvatarShip())
        return pkShip;
    return GetAvatar();
}

// The new HP is an absolute value and the amount travels beside it as the delta; neither is
// computed from the other here. iValue carries the fleet slot for the player's own ship and -1 for
// a ship reported by RecvShipDamage.
void ApplyShipHPChange(CAppObjectBase* pkObject, std::int32_t iNewHP, std::int32_t iKind, std::int32_t iValue,
                       std::uint32_t uiSource, std::int32_t iAmount)
{
    CAppHPChange kChange;
    kChange.m_iNewHP = iNewHP;
    kChange.m_iKind = iKind;
    kChange.m_iValue = iValue;
    kChange.m_ucDelayed = 1;
    kChange.m_uiSourceID = uiSource;
    kChange.m_iDelta = iAmount;
    pkObject->ApplyHPChange(kChange);
}

// Damage kinds 5 and 11 are kept only when their cause is a registered object. The handlers use
// this test to fall back to kind 0 for an id the client does not know.
bool IsKnownShipCause(std::uint32_t uiObjectID)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    return pkRegistry && pkRegistry->GetObject(uiObjectID);
}

// Both part handlers call this after their loop, so the lists and the panel are rebuilt once per
// message and not once per part. It ends on the dock's current slot, the ship whose parts were
// changed.
void RefreshDockPanel()
{
    CAppDockSystem* pkDock = CAppDockSystem::GetInstance();
    pkDock->RefreshPartLists();
    CAppDockShipInfo* pkInfo = CAppDockShipInfo::GetInstance();
    pkInfo->Refresh();
    pkInfo->ShowSlot(pkDock->GetCurrentSlot());
}
} // namespace

// Each entry pairs a message subtype with its handler; the rows are not sorted by number. For many
// requests the answer is one higher, such as 30 and 31 or 186 and 187. Subtypes may share a
// handler when their answers are treated alike, as 51, 61 and 203 do.
const CAppMsgHandlerEntry CAppShipMsgProtocolManager::ms_akHandlers[] = {
    {0, &RecvShipBoxAdded},       {2, &RecvBattleMode},         {5, &RecvIgnored},
    {71, &RecvIgnored},           {191, &RecvIgnored},          {10, &RecvShipInfo},
    {11, &RecvShipRemoved},       {21, &RecvLandToPortResult},  {201, &RecvLandToPortResult},
    {31, &RecvSelectShipResult},  {41, &RecvPortToSeaResult},   {51, &RecvZeroResult},
    {61, &RecvZeroResult},        {203, &RecvZeroResult},       {81, &RecvShipRepairResult},
    {83, &RecvShipRepairResult},  {100, &RecvEnterPort},        {121, &RecvCrewEmployResult},
    {123, &RecvCrewDismissed},    {124, &RecvCrewCondition},    {154, &RecvShipDurability},
    {157, &RecvShipRPDurability}, {158, &RecvShipDamage},       {170, &RecvShipCrash},
    {181, &RecvRegistDockShip},   {187, &RecvShipTuningResult}, {189, &RecvShipPartsRemoved},
    {192, &RecvPartMoveResult},   {194, &RecvShipDestroyed},    {204, &RecvEnterOceanTutorial},
    {205, &RecvSeaShake},         {206, &RecvSeaFog},           {207, &RecvAttackBuffEffect}};

CAppShipMsgProtocolManager::CAppShipMsgProtocolManager() : CAppMsgProtocolManager(FAMILY, ms_akHandlers) {}

CAppShipMsgProtocolManager::~CAppShipMsgProtocolManager() = default;

CAppShipMsgProtocolManager* CAppShipMsgProtocolManager::Get()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    // The cast is unchecked, so the manager registered under FAMILY has to be of this class. The
    // result can be null, for instance before the network manager exists, and the static handlers
    // test it before reaching instance data.
    return pkNetwork ? static_cast<CAppShipMsgProtocolManager*>(pkNetwork->GetProtocolManager(FAMILY)) : nullptr;
}

// These values are static and outlive a manager object, so they have to be reset by hand between
// sessions. Otherwise a hire left from an earlier session could be given to a ship selected in the
// next one. m_kRemovedParts belongs to the object and is cleared by each SendShipTuning instead.
void CAppShipMsgProtocolManager::ResetSessionValues()
{
    std::memset(ms_aucCrewRequest, 0, sizeof ms_aucCrewRequest);
    ms_ucPendingCrewSlot = NO_INDEX;
    ms_usPendingCrew = NO_SERIAL;
    ms_uiFirstShake = 0;
    // Clearing the flag is what lets the next RecvSeaShake store its first value again.
    ms_bShakeStored = false;
}

// Sends.

bool CAppShipMsgProtocolManager::SendFiller(std::uint8_t ucSubtype)
{
    // A request without arguments still carries a record of one byte. Subtypes 20, 40 and 200 are
    // sent this way.
    CAppMsgWriter<1> kRecord;
    return SendMsg(ucSubtype, kRecord.Data(), kRecord.Size());
}

bool CAppShipMsgProtocolManager::SendBattleMode(std::uint8_t ucMode)
{
    CAppMsgWriter<1> kRecord;
    kRecord.U8(0, ucMode);
    return SendMsg(1, kRecord.Data(), kRecord.Size());
}

bool CAppShipMsgProtocolManager::SendShipGauge(float fValue)
{
    CAppMsgWriter<4> kRecord;
    // The float's bits are sent unchanged: 1.0f travels as 0x3F800000. A plain conversion to an
    // integer would send 1 and lose any fraction.
    kRecord.U32(0, std::bit_cast<std::uint32_t>(fValue));
    return SendMsg(3, kRecord.Data(), kRecord.Size());
}

// The record has 16 bytes: the state at offset 0 and the coordinates as raw float bits at 4, 8 and
// 12.
bool CAppShipMsgProtocolManager::SendShipPosition(std::uint32_t uiState, float fX, float fY, float fZ)
{
    CAppMsgWriter<16> kRecord;
    kRecord.U32(0, uiState);
    kRecord.U32(4, std::bit_cast<std::uint32_t>(fX));
    kRecord.U32(8, std::bit_cast<std::uint32_t>(fY));
    kRecord.U32(12, std::bit_cast<std::uint32_t>(fZ));
    return SendMsg(4, kRecord.Data(), kRecord.Size());
}

bool CAppShipMsgProtocolManager::SendLandToPort()
{
    return SendFiller(20);
}

bool CAppShipMsgProtocolManager::SendSelectShip(std::uint8_t ucSlot)
{
    CAppMsgWriter<1> kRecord;
    kRecord.U8(0, ucSlot);
    return SendMsg(30, kRecord.Data(), kRecord.Size());
}

bool CAppShipMsgProtocolManager::SendPortToSea()
{
    // The fleet is checked before anything is sent. Without a ship that has a hull the player gets
    // the message at once, and false tells the caller that no request went out.
    if (!ShipFleet().HasShipWithHull())
    {
        ShipServices().ShowMessage("SHIP_HAVENOT_MSG", {});
        return false;
    }
    return SendFiller(40);
}

bool CAppShipMsgProtocolManager::SendPortToLand(std::uint8_t ucValue)
{
    CAppMsgWriter<1> kRecord;
    kRecord.U8(0, ucValue);
    return SendMsg(50, kRecord.Data(), kRecord.Size());
}

bool CAppShipMsgProtocolManager::SendSeaToPort(const char* pcPortCode)
{
    const std::size_t stLength = pcPortCode ? std::strlen(pcPortCode) : 0;
    // Null counts as an empty code, and an empty code is not sent. The upper bound is strict, so
    // the copy cannot overrun the field and at least one byte of it stays free after the code.
    if (stLength == 0 || stLength >= SHIP_NAME_FIELD)
        return false;
    CAppMsgWriter<SHIP_NAME_FIELD> kRecord;
    kRecord.Put(0, pcPortCode, static_cast<std::uint32_t>(stLength));
    return SendMsg(60, kRecord.Data(), kRecord.Size());
}

bool CAppShipMsgProtocolManager::SendShipState(std::uint32_t uiValue)
{
    CAppMsgWriter<4> kRecord;
    kRecord.U32(0, uiValue);
    return SendMsg(70, kRecord.Data(), kRecord.Size());
}

// Both repair requests share this record and differ only in the subtype. The nine bytes are packed
// without padding, with the slot at 0 and the two ids at 1 and 5, so an ordinary struct with
// aligned members would not match the layout.
bool CAppShipMsgProtocolManager::SendRepair(std::uint8_t ucSubtype, std::uint8_t ucSlot, std::int32_t iNpcSecondID,
                                            std::int32_t iNpcID)
{
    CAppMsgWriter<9> kRecord;
    kRecord.U8(0, ucSlot);
    kRecord.U32(1, static_cast<std::uint32_t>(iNpcSecondID));
    kRecord.U32(5, static_cast<std::uint32_t>(iNpcID));
    return SendMsg(ucSubtype, kRecord.Data(), kRecord.Size());
}

bool CAppShipMsgProtocolManager::SendShipRepair(std::uint8_t ucSlot, std::int32_t iNpcSecondID, std::int32_t iNpcID)
{
    return SendRepair(80, ucSlot, iNpcSecondID, iNpcID);
}

bool CAppShipMsgProtocolManager::SendShipRepairInPort(std::uint8_t ucSlot, std::int32_t iNpcSecondID,
                                                      std::int32_t iNpcID)
{
    return SendRepair(82, ucSlot, iNpcSecondID, iNpcID);
}

// Builds the record that hiring and recovery share: crew id at 0, slot at 2 and the crew's code at
// 3, which makes 2 + 1 + 12 = 15 bytes. The crew must have a table record; without one nothing is
// sent and the remembered request stays as it was.
bool CAppShipMsgProtocolManager::SendCrewRecord(std::uint8_t ucSubtype, std::uint16_t usCrew, std::uint8_t ucSlot,
                                                bool bRemember)
{
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppCrewRecord* pkCrew = pkTables ? pkTables->GetCrewRecord(usCrew) : nullptr;
    if (!pkCrew)
        return false;
    CAppMsgWriter<15> kRecord;
    kRecord.U16(0, usCrew);
    kRecord.U8(2, ucSlot);
    // The record's code, cut to its field and terminated.
    char acCode[12] = {};
    // A fixed 11 bytes are copied whatever the code's length, so the table's field must be at
    // least that long. The twelfth byte keeps the zero of the initializer.
    std::memcpy(acCode, pkCrew->m_kHead.m_acCode, sizeof acCode - 1);
    kRecord.Put(3, acCode, sizeof acCode);
    // The copy is made before sending because RecvCrewEmployResult takes the crew id from it. Only
    // a hire passes true; a recovery request must not overwrite the id of a hire whose answer is
    // still awaited.
    if (bRemember)
        std::memcpy(ms_aucCrewRequest, kRecord.Data(), sizeof ms_aucCrewRequest);
    return SendMsg(ucSubtype, kRecord.Data(), kRecord.Size());
}

bool CAppShipMsgProtocolManager::SendCrewEmploy(std::uint16_t usCrew, std::uint8_t ucSlot)
{
    return SendCrewRecord(120, usCrew, ucSlot, true);
}

// The crew id comes from the fleet's ship in the slot, so the caller cannot name another crew. An
// empty slot ends here, and a crew id without a table record ends in SendCrewRecord.
bool CAppShipMsgProtocolManager::SendCrewRecovery(std::uint8_t ucSlot)
{
    const CAppShipData* pkShip = ShipFleet().GetShip(ucSlot);
    if (!pkShip)
        return false;
    return SendCrewRecord(122, pkShip->GetCrewID(), ucSlot, false);
}

bool CAppShipMsgProtocolManager::SendRegistDockShip(std::uint8_t ucDockSlot, std::uint8_t ucInventoryIndex,
                                                    std::uint16_t usSerial)
{
    CAppMsgWriter<4> kRecord;
    kRecord.U8(0, ucDockSlot);
    kRecord.U8(1, ucInventoryIndex);
    kRecord.U16(2, usSerial);
    return SendMsg(180, kRecord.Data(), kRecord.Size());
}

// Notes which parts are fitted before asking for the change. The removal message (subtype 189)
// gives only a position and a serial for each part, so RecvShipPartsRemoved needs these notes to
// find the item and the part slot.
bool CAppShipMsgProtocolManager::SendShipTuning(const TuningRecord& kTuning, const CAppShipData* pkFormer)
{
    // Clearing first keeps parts of an earlier request from being matched. If there is no ship to
    // read, the map stays empty and the removal handler skips every part.
    m_kRemovedParts.clear();
    // A ship given by the caller takes precedence over the fleet's current one, for the case where
    // the parts to remember are not those of the current ship.
    if (const CAppShipData* pkShip = pkFormer ? pkFormer : ShipFleet().GetCurrentShip())
        for (std::int32_t iSlot = 0; iSlot < PART_COUNT; ++iSlot)
        {
            if (pkShip->GetPartItem(iSlot) == CAppShipData::EMPTY_ITEM)
                continue;
            RemovedPart kPart;
            kPart.m_usSerial = pkShip->GetPartKey(iSlot);
            kPart.m_usPartSlot = static_cast<std::uint16_t>(iSlot);
            kPart.m_uiItem = pkShip->GetPartItem(iSlot);
            // The serial is the key, because it is what the removal message names. Parts with
            // equal serials would share one entry, the later slot replacing the earlier.
            m_kRemovedParts[kPart.m_usSerial] = kPart;
        }
    CAppMsgWriter<1 + PART_COUNT * 3> kRecord;
    kRecord.U8(0, kTuning.m_ucDockSlot);
    for (std::int32_t i = 0; i < PART_COUNT; ++i)
    {
        // Each part slot takes three bytes after the dock slot. For i = 2 the inventory index lies
        // at byte 7 and the serial at bytes 8 and 9. All PART_COUNT entries are written, so the
        // record's length does not depend on how many parts change.
        kRecord.U8(1 + i * 3, kTuning.m_akParts[i].m_ucInventoryIndex);
        kRecord.U16(2 + i * 3, kTuning.m_akParts[i].m_usSerial);
    }
    return SendMsg(186, kRecord.Data(), kRecord.Size());
}

// The array parameter is really a pointer, so the caller must supply PART_COUNT serials. Serial i
// lies at 1 + 2 * i, which puts the third one at byte 5.
bool CAppShipMsgProtocolManager::SendDockShipParts(std::uint8_t ucSlot, const std::uint16_t ausSerials[PART_COUNT])
{
    CAppMsgWriter<1 + PART_COUNT * 2> kRecord;
    kRecord.U8(0, ucSlot);
    for (std::int32_t i = 0; i < PART_COUNT; ++i)
        kRecord.U16(1 + i * 2, ausSerials[i]);
    return SendMsg(193, kRecord.Data(), kRecord.Size());
}

bool CAppShipMsgProtocolManager::SendLandToOceanTutorial()
{
    return SendFiller(200);
}

bool CAppShipMsgProtocolManager::SendOceanTutorialToLand(std::uint8_t ucValue)
{
    CAppMsgWriter<1> kRecord;
    kRecord.U8(0, ucValue);
    return SendMsg(202, kRecord.Data(), kRecord.Size());
}

// Handlers.

bool CAppShipMsgProtocolManager::RecvShipBoxAdded(const char*, std::uint32_t)
{
    // The slot is opened first because the second message prints the count this call returns. The
    // payload is not read: one message opens one slot.
    const std::int32_t iUsed = ShipFleet().OpenNextSlot();
    ShipServices().ShowMessage("SHIPBOX_ADD", {"1"});
    ShipServices().ShowMessage("SHIPBOX_TOTAL_ADD", {std::to_string(iUsed)});
    return true;
}

bool CAppShipMsgProtocolManager::RecvBattleMode(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    std::uint8_t ucMode = 0;
    if (!kReader.U32(uiObjectID) || !kReader.U8(ucMode))
        return false;
    CAppShipObjectManager* pkShips = CAppShipObjectManager::GetInstancePointer();
    CAppObjectBase* pkShip = pkShips ? pkShips->FindShip(uiObjectID) : nullptr;
    // The ship groups hold the other players' ships; the avatar ship is the character's own object.
    CAppAvatarShip* pkAvatarShip = GetAvatarShip();
    if (!pkShip && pkAvatarShip && pkAvatarShip->GetObjectID() == uiObjectID)
        pkShip = pkAvatarShip;
    // An id that belongs to no ship, or to a ship that is not a CAppUserShip, is turned down and
    // no battle mode changes.
    if (!pkShip || !NiCastTo<CAppUserShip>(pkShip))
        return false;
    ShipServices().SetShipBattleMode(pkShip, ucMode);
    return true;
}

// Accepts the message without looking at its content; subtypes 5, 71 and 191 need no action here.
bool CAppShipMsgProtocolManager::RecvIgnored(const char*, std::uint32_t)
{
    return true;
}

// Replaces one fleet slot with the ship described by the message. The whole record is read into
// locals and checked before the fleet is touched, so a short record or a slot out of range leaves
// the former ship in place.
bool CAppShipMsgProtocolManager::RecvShipInfo(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucSlot = 0;
    std::uint32_t auiValues[5] = {};
    char acName[SHIP_NAME_FIELD + 1] = {};
    std::uint16_t ausParts[PART_COUNT] = {};
    if (!kReader.Skip(4) || !kReader.U8(ucSlot))
        return false;
    // The single reads are not tested here or in the loop below. The one check of Failed after the
    // last read covers them all, and it has to stay ahead of the first use of the values.
    for (std::uint32_t& uiValue : auiValues)
        kReader.U32(uiValue);
    // The name is cut within its field: an unterminated field keeps its 7 characters.
    kReader.Bytes(acName, SHIP_NAME_FIELD);
    for (std::uint16_t& usPart : ausParts)
        kReader.U16(usPart);
    if (kReader.Failed() || ucSlot >= CAppShipStatusWindow::SLOT_COUNT)
        return false;
    CAppShipStatusWindow& kFleet = ShipFleet();
    // The slot is emptied first so that the record fills a new ship. Laid over the former one, it
    // would leave behind values the record does not carry, such as the crew.
    kFleet.RemoveShip(ucSlot);
    CAppShipData* pkShip = kFleet.GetOrCreateShip(ucSlot);
    pkShip->SetSlotIndex(ucSlot);
    // The five values arrive as maximum, RP and current durability, then maximum and current
    // energy. Changing this order would swap gauges without any error.
    pkShip->SetMaxDurability(static_cast<std::int32_t>(auiValues[0]));
    pkShip->SetRPDurability(static_cast<std::int32_t>(auiValues[1]));
    pkShip->SetCurDurability(static_cast<std::int32_t>(auiValues[2]));
    pkShip->SetMaxEnergy(static_cast<std::int32_t>(auiValues[3]));
    pkShip->SetCurEnergy(static_cast<std::int32_t>(auiValues[4]));
    pkShip->SetName(acName);
    for (std::int32_t i = 0; i < PART_COUNT; ++i)
        pkShip->SetPartItem(i, ausParts[i]);
    // The inventory and the fleet window are told only now, when the ship's data is complete.
    ShipServices().SetInventoryShipSlot(ucSlot);
    kFleet.ShowShip(ucSlot);
    kFleet.ShowFirstShip();
    return true;
}

bool CAppShipMsgProtocolManager::RecvShipRemoved(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucSlot = 0;
    if (!kReader.Skip(4) || !kReader.U8(ucSlot))
        return false;
    ShipFleet().RemoveShip(ucSlot);
    return true;
}

bool CAppShipMsgProtocolManager::RecvLandToPortResult(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t uiResult = 0;
    if (!ReadShipResult(pMsg, uiLength, uiResult))
        return false;
    // Only result 12 is turned down; every other value returns true with nothing shown. Subtypes
    // 21 and 201 both arrive here. The -1 keeps the NPC dialog on its page.
    if (uiResult == 12) // no ship selected
    {
        ShipServices().ShowNpcText("SHIP_HAVENOT_MSG", -1);
        return false;
    }
    return true;
}

bool CAppShipMsgProtocolManager::RecvSelectShipResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint8_t ucSlot = 0;
    // A refusal ends here, so the fleet's selection stays as it was until the server confirms the
    // new slot with result 0.
    if (!kReader.U32(uiResult) || !kReader.U8(ucSlot) || uiResult != 0)
        return false;
    CAppShipStatusWindow& kFleet = ShipFleet();
    kFleet.ShowShip(ucSlot);
    kFleet.SelectShip(ucSlot);
    const std::int32_t iWorld = ShipWorldType();
    if (iWorld == eWorldPort)
    {
        ShipServices().RefreshMainHud();
        CAppPortShipDisplay::GetInstance()->Refresh();
    }
    else if (iWorld == eWorldDock)
    {
        CAppDockShipInfo::GetInstance()->ShowSlot(ucSlot);
        // A crew hired in the dock joins the ship once it is selected.
        const CAppShipData* pkShip = kFleet.GetCurrentShip();
        // SetCrew takes no slot, so a hire made in the dock can be applied only after SelectShip.
        // It needs a ship without a crew and the very slot of the hire: a crew hired for slot 2 is
        // not given to slot 1 when that one is selected.
        if (pkShip && pkShip->GetCrewID() == CAppShipData::NO_CREW && ucSlot == ms_ucPendingCrewSlot)
            kFleet.SetCrew(ms_usPendingCrew);
    }
    return false;
}

bool CAppShipMsgProtocolManager::RecvPortToSeaResult(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t uiResult = 0;
    if (!ReadShipResult(pMsg, uiLength, uiResult))
        return false;
    static const struct
    {
        std::uint32_t m_uiResult;
        const char* m_pcKey;
    } s_akRefusals[] = {{4, "ERR_SHIPDURZERO"},
                        {31, "CREW_NOEMPLOY"},
                        {33, "ERR_NOTENOUGHSHIPLEVELTOSELECT"},
                        {42, "ERR_NOTENOUGHSHIPPARTS"}};
    if (uiResult == 0)
    {
        ShipServices().PlayEventSound("sailfrom");
        return true;
    }
    // A listed code shows its own text, so result 31 shows "CREW_NOEMPLOY". A code missing from
    // the table is refused without a message; a new refusal text needs only a new row.
    for (const auto& kRefusal : s_akRefusals)
        if (kRefusal.m_uiResult == uiResult)
        {
            ShipServices().ShowMessage(kRefusal.m_pcKey, {});
            break;
        }
    return false;
}

// False covers both a message too short for its result and any result other than 0.
bool CAppShipMsgProtocolManager::RecvZeroResult(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t uiResult = 0;
    return ReadShipResult(pMsg, uiLength, uiResult) && uiResult == 0;
}

bool CAppShipMsgProtocolManager::RecvShipRepairResult(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t uiResult = 0;
    if (!ReadShipResult(pMsg, uiLength, uiResult))
        return false;
    if (uiResult == 28) // the gauge is full already
        return true;
    // The failure box completes the handling, so the answer is true. False is left for a short
    // message, a fleet without a current ship and a missing avatar.
    if (uiResult != 0)
    {
        ShipServices().ShowMessageBox("FAILURE", "CANT_REPAIRE_YOUR_SHIP");
        return true;
    }
    const CAppShipData* pkShip = ShipFleet().GetCurrentShip();
    if (!pkShip)
        return false;
    // The cost shown is the one the client holds for its current ship; the message carries none
    // that is read here. The text is set before the avatar is looked up, so it changes even when
    // there is no object for the effect.
    ShipServices().SetNpcText("SHIP_RPRECOVERY_MSG2", {std::to_string(pkShip->GetRepairCost())});
    if (!ShipOwnAvatar())
        return false;
    ShipServices().ShowRepairEffect(ShipWorldType());
    return true;
}

// Leaves the current stage through its exit state: the change command is stored there, and the
// current state is told to switch to it. Nothing is loaded in this call. The port and the ocean
// tutorial differ only in the stage type and map name passed in.
bool CAppShipMsgProtocolManager::EnterHarbourStage(const char* pMsg, std::uint32_t uiLength, std::int32_t iStageType,
                                                   const char* pcMapName)
{
    CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    CAppStageBase* pkStage = pkStages ? pkStages->GetCurrentStage() : nullptr;
    if (!pkStage)
        return false;
    // A repeated message for the stage already reached counts as done and starts no second change.
    if (pkStage->GetStageID() == iStageType)
        return true;
    const std::int32_t iWorld = pkStages->GetWorldType();
    // Leaving the sea requires a known current map; leaving the land does not. From any other
    // world, the dock for example, the method returns true without changing the stage.
    if (iWorld == eWorldSea || iWorld == eWorldSeaTutorial)
    {
        ShipServices().ResetAreaName();
        if (!ShipServices().IsCurrentMapKnown())
            return false;
    }
    else if (iWorld == eWorldLand)
        ShipServices().ResetAreaName();
    else
        return true;
    CAppStageStateBase* pkState = pkStage->GetCurrentState();
    CAppExitState* pkExit = NiCastTo<CAppExitState>(pkStage->FindState(CAppStageBase::eExit));
    // Both states are checked before the command is created, so this return leaves no command
    // allocated and no state half switched.
    if (!pkState || !pkExit)
        return false;
    CmdChangeStage* pkCommand = new CmdChangeStage;
    pkCommand->SetTarget(iStageType, CAppStageBase::eLoading, NiRefString(pcMapName));
    // The exit state gets its target before the current state is told to switch, so the command is
    // already waiting when the exit state takes over.
    pkExit->SetPendingCommand(pkCommand);
    pkState->SetNextStateID(CAppStageBase::eExit);
    pkState->SetUpdateState(eChangeState);
    pkStages->SetEntryMode(2);
    return true;
}

bool CAppShipMsgProtocolManager::RecvEnterPort(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucGo = 0;
    // The first byte is skipped and the second is a go flag; zero means the port is not entered.
    if (!kReader.Skip(1) || !kReader.U8(ucGo) || ucGo == 0)
        return false;
    return EnterHarbourStage(pMsg, uiLength, eStagePort, "map_port");
}

bool CAppShipMsgProtocolManager::RecvEnterOceanTutorial(const char* pMsg, std::uint32_t uiLength)
{
    return EnterHarbourStage(pMsg, uiLength, eStageOceanTutorial, "map_as1");
}

bool CAppShipMsgProtocolManager::RecvCrewEmployResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint16_t usCrew = 0;
    std::uint8_t ucSlot = 0;
    if (!kReader.U32(uiResult) || !kReader.U16(usCrew) || !kReader.U8(ucSlot) || uiResult != 0)
        return false;
    const std::int32_t iWorld = ShipWorldType();
    // In the dock the hire is only noted, since its slot may not be the selected one.
    // RecvSelectShipResult hands the crew over when that slot is selected. On land nothing
    // changes, and in the other worlds the crew joins the current ship below.
    if (iWorld == eWorldDock)
    {
        ms_ucPendingCrewSlot = ucSlot;
        ms_usPendingCrew = usCrew;
        return true;
    }
    if (iWorld == eWorldLand)
        return true;
    // Rebuilds the crew id from the remembered request, low byte first: bytes 0x2C and 0x01 give
    // 0x012C, which is 300. This has to match the byte order in which CAppMsgWriter stores a U16
    // at offset 0.
    const std::uint16_t usRequested = static_cast<std::uint16_t>(ms_aucCrewRequest[0] | (ms_aucCrewRequest[1] << 8));
    ShipFleet().SetCrew(usRequested);
    ShipServices().OnCrewEmployed();
    ShipServices().ShowMessage("MSG_CREWEMPLOYSUCCES", {});
    return true;
}

bool CAppShipMsgProtocolManager::RecvCrewDismissed(const char*, std::uint32_t)
{
    // The old crew is cleared before Employ runs below, so the waiting hire starts from a ship
    // without a crew.
    ShipFleet().SetCrew(CAppShipData::NO_CREW);
    ShipServices().OnCrewDismissed();
    // A hire that waited for the dismissal goes out now, without asking again.
    if (CAppCrewEmploySystem* pkCrew = CAppCrewEmploySystem::GetInstancePointer())
        pkCrew->Employ(true);
    return true;
}

bool CAppShipMsgProtocolManager::RecvCrewCondition(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucCondition = 0;
    if (!kReader.U8(ucCondition))
        return false;
    // The comparison must come before SetCrewCondition, which overwrites the old value. Only a
    // rise triggers the tutorial event; from 3 to 5 does, from 5 to 5 does not.
    if (ucCondition > ShipFleet().GetCrewCondition())
        ShipServices().OnTutorialShipEvent(1);
    ShipFleet().SetCrewCondition(ucCondition);
    return true;
}

// Handles durability changes of the player's own ships. The fleet slot is updated in every world;
// after that, land needs nothing more, the dock redraws its panel and lists, and elsewhere the
// change is applied to the avatar object. Without an avatar it returns before the fleet is
// touched.
bool CAppShipMsgProtocolManager::RecvShipDurability(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucSlot = 0;
    std::uint32_t uiDurability = 0;
    std::uint8_t ucKind = 0;
    std::uint32_t uiCause = 0;
    std::uint32_t uiAmount = 0;
    if (!kReader.U8(ucSlot) || !kReader.U32(uiDurability) || !kReader.U8(ucKind) || !kReader.U32(uiCause) ||
        !kReader.U32(uiAmount))
        return false;
    CAppObjectBase* pkAvatar = ShipOwnAvatar();
    if (!pkAvatar)
        return false;
    const std::int32_t iDurability = static_cast<std::int32_t>(uiDurability);
    const std::int32_t iAmount = static_cast<std::int32_t>(uiAmount);
    ShipFleet().SetCurrentDurability(ucSlot, iDurability);
    const std::int32_t iWorld = ShipWorldType();
    if (iWorld == eWorldLand)
        return true;
    if (iWorld == eWorldDock)
    {
        // The panel is redrawn for the selected slot, which need not be the slot the message
        // reports.
        CAppDockShipInfo::GetInstance()->ShowSlot(ShipFleet().GetSelectedSlot());
        CAppDockSystem::GetInstance()->RefreshShipLists();
        return true;
    }
    std::int32_t iChangeKind = ucKind;
    switch (ucKind)
    {
    case 3:
        // The sign is dropped, so an amount of -40 is shown as 40.
        ShipServices().ShowDamageNumber(pkAvatar, std::abs(iAmount), 2);
        break;
    case 4:
    case 12:
        // The object still has its old HP here, because ApplyShipHPChange runs after the switch.
        // With 900 HP and a new durability of 850 the number shown is 50; moved below the change,
        // it would no longer show the loss.
        ShipServices().ShowDamageNumber(pkAvatar, pkAvatar->GetHP() - iDurability, 0);
        break;
    case 5:
    case 11:
        if (IsKnownShipCause(uiCause))
            ShipServices().OnTutorialBattleEvent(9);
        else
            iChangeKind = 0;
        break;
    case 9:
    case 10:
        ShipServices().PlayEventSound("shiprepair");
        break;
    default:
        // Kind 6 and kinds from 14 up update only the fleet, not the avatar's HP. Kinds 0, 1, 2,
        // 7, 8 and 13 need no extra effect and go on to the HP change.
        if (ucKind == 6 || ucKind >= 14)
            return true;
        break;
    }
    ApplyShipHPChange(pkAvatar, iDurability, iChangeKind, ucSlot, uiCause, iAmount);
    return true;
}

bool CAppShipMsgProtocolManager::RecvShipRPDurability(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucSlot = 0;
    std::uint32_t uiRP = 0;
    std::uint32_t uiMax = 0;
    if (!kReader.U8(ucSlot) || !kReader.U32(uiRP) || !kReader.U32(uiMax))
        return false;
    CAppShipStatusWindow& kFleet = ShipFleet();
    const CAppShipData* pkShip = kFleet.GetShip(ucSlot);
    // Compared before the new value is stored, since afterwards no drop could be seen. Only a fall
    // in RP durability triggers the event, and a slot without a ship triggers none.
    if (pkShip && static_cast<std::int32_t>(uiRP) < pkShip->GetRPDurability())
        ShipServices().OnTutorialBattleEvent(8);
    kFleet.SetRPDurability(ucSlot, static_cast<std::int32_t>(uiRP));
    kFleet.SetMaxDurability(ucSlot, static_cast<std::int32_t>(uiMax));
    const std::int32_t iWorld = ShipWorldType();
    // The dock is redrawn only when the message concerns the selected ship; for another slot the
    // stored values are enough until it is shown.
    if (iWorld == eWorldDock && ucSlot == kFleet.GetSelectedSlot())
    {
        CAppDockShipInfo::GetInstance()->ShowSlot(ucSlot);
        CAppDockSystem::GetInstance()->RefreshShipLists();
    }
    else if (iWorld == eWorldSea || iWorld == eWorldSeaTutorial)
    {
        if (CAppAvatarShip* pkAvatarShip = GetAvatarShip())
        {
            // The avatar ship keeps its own copies of both values, so they have to be set beside
            // those of the fleet.
            pkAvatarShip->SetRPDurability(static_cast<std::int32_t>(uiRP), ucSlot);
            pkAvatarShip->SetMaxHP(static_cast<std::int32_t>(uiMax));
        }
    }
    return true;
}

// Applies a hit to a ship found by its object id. The six values are the ship, the kind, the RP
// durability and the HP after the hit, the attacker and the amount. All of them are read before
// the ship is looked up, so a short record changes nothing.
bool CAppShipMsgProtocolManager::RecvShipDamage(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t auiRecord[6] = {};
    for (std::uint32_t& uiValue : auiRecord)
        kReader.U32(uiValue);
    if (kReader.Failed())
        return false;
    const std::uint32_t uiShipID = auiRecord[0];
    const std::uint32_t uiKind = auiRecord[1];
    const std::int32_t iValueB = static_cast<std::int32_t>(auiRecord[3]);
    const std::uint32_t uiAttacker = auiRecord[4];
    const std::int32_t iAmount = static_cast<std::int32_t>(auiRecord[5]);
    CAppShipObjectManager* pkShips = CAppShipObjectManager::GetInstancePointer();
    CAppObjectBase* pkShip = pkShips ? pkShips->FindShip(uiShipID) : nullptr;
    if (!pkShip)
        return false;
    std::int32_t iChangeKind = static_cast<std::int32_t>(uiKind);
    bool bApply = true;
    // The kinds follow RecvShipDurability, but without the tutorial events and the repair sound.
    // Kind 6 and kinds above 12 leave the HP and the RP durability alone, while the own ship's
    // handler lets 13 through as well.
    switch (uiKind)
    {
    case 3:
        ShipServices().ShowDamageNumber(pkShip, std::abs(iAmount), 2);
        break;
    case 4:
    case 12:
        // Uses the HP from before the hit, so this too has to run ahead of ApplyShipHPChange.
        ShipServices().ShowDamageNumber(pkShip, pkShip->GetHP() - iValueB, 0);
        break;
    case 5:
    case 11:
        if (!IsKnownShipCause(uiAttacker))
            iChangeKind = 0;
        break;
    case 6:
        bApply = false;
        break;
    default:
        bApply = uiKind <= 12;
        break;
    }
    if (bApply)
        ApplyShipHPChange(pkShip, iValueB, iChangeKind, -1, uiAttacker, iAmount);
    // Every kind that changes the HP but the plain damage number (3) also brings the RP durability after the hit;
    // the own ship's fleet window shows it for the selected ship.
    if (bApply && uiKind != 3)
        if (CAppShipBase* pkShipBase = NiCastTo<CAppShipBase>(pkShip))
        {
            const std::int32_t iRP = static_cast<std::int32_t>(auiRecord[2]);
            pkShipBase->SetRPDurability(iRP, -1);
            CAppShipStatusWindow& kFleet = ShipFleet();
            if (pkShipBase == GetAvatarShip() && kFleet.GetSelectedSlot() != CAppShipStatusWindow::NO_SLOT)
                kFleet.SetRPDurability(kFleet.GetSelectedSlot(), iRP);
        }
    if (ShipInDock())
        CAppDockSystem::GetInstance()->RefreshShipLists();
    return true;
}

bool CAppShipMsgProtocolManager::RecvShipCrash(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    std::uint32_t uiFlag = 0;
    if (!kReader.U32(uiObjectID) || !kReader.U32(uiFlag))
        return false;
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    // An id without a registered object is no error: the effect is left out and the message still
    // counts as handled.
    if (CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr)
        ShipServices().ShowShipCrash(pkObject, static_cast<std::int32_t>(uiFlag));
    return true;
}

bool CAppShipMsgProtocolManager::RecvRegistDockShip(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucSlot = 0;
    std::uint16_t usSerial = 0;
    if (!kReader.U8(ucSlot) || !kReader.U16(usSerial))
        return false;
    // The dock learns of the new ship before its slot is selected. The answer to that selection
    // (subtype 31) then shows the ship through RecvSelectShipResult.
    CAppDockSystem::GetInstance()->OnShipRegistered(ucSlot, usSerial);
    if (CAppShipMsgProtocolManager* pkManager = Get())
        pkManager->SendSelectShip(ucSlot);
    ShipServices().OnTutorialShipEvent(0);
    return true;
}

bool CAppShipMsgProtocolManager::RecvShipTuningResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucCount = 0;
    // The length of the whole list is checked first: a count of 3 needs 6 more bytes. This lets
    // the loop read without tests and keeps a cut-off list from being equipped in part.
    if (!kReader.U8(ucCount) || ucCount * 2u > kReader.Remaining())
        return false;
    CAppDockSystem* pkDock = CAppDockSystem::GetInstance();
    // The message names no ship, so the parts go to the dock's current slot, and without one there
    // is nothing to equip.
    if (!pkDock->HasCurrentSlot())
        return false;
    for (std::uint8_t i = 0; i < ucCount; ++i)
    {
        std::uint16_t usSerial = 0;
        kReader.U16(usSerial);
        ShipFleet().EquipPart(pkDock->GetCurrentSlot(), usSerial);
    }
    RefreshDockPanel();
    ShipServices().ShowMessage("SHIP_TUNING_SUCCESS_MSG", {});
    return true;
}

// Takes parts off the ship in the dock's current slot. Each entry brings four bytes, a position
// and a serial; the item and the part slot come from what SendShipTuning noted.
bool CAppShipMsgProtocolManager::RecvShipPartsRemoved(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucCount = 0;
    if (!kReader.U8(ucCount) || ucCount * 4u > kReader.Remaining())
        return false;
    CAppDockSystem* pkDock = CAppDockSystem::GetInstance();
    CAppShipMsgProtocolManager* pkManager = Get();
    if (!pkDock->HasCurrentSlot() || !pkManager)
        return false;
    for (std::uint8_t i = 0; i < ucCount; ++i)
    {
        std::uint16_t usPosition = 0;
        std::uint16_t usSerial = 0;
        kReader.U16(usPosition);
        kReader.U16(usSerial);
        const auto kFound = pkManager->m_kRemovedParts.find(usSerial);
        // A serial that was not noted is skipped and the remaining entries are still handled. The
        // notes themselves stay until the next SendShipTuning clears them.
        if (kFound == pkManager->m_kRemovedParts.end())
            continue;
        const RemovedPart& kPart = kFound->second;
        ShipFleet().DisjointPart(pkDock->GetCurrentSlot(), usSerial, usPosition,
                                 static_cast<std::uint16_t>(kPart.m_uiItem), kPart.m_usPartSlot);
    }
    if (ShipInDock())
        RefreshDockPanel();
    return true;
}

bool CAppShipMsgProtocolManager::RecvPartMoveResult(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t uiResult = 0;
    if (!ReadShipResult(pMsg, uiLength, uiResult))
        return false;
    // Only the full inventory gets a text; every other result is accepted silently.
    if (uiResult == 38) // the inventory is full
        ShipServices().ShowMessage("INVENFULL_COMMON_MSG1", {});
    return true;
}

bool CAppShipMsgProtocolManager::RecvShipDestroyed(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucSlot = 0;
    if (!kReader.U8(ucSlot))
        return false;
    CAppShipStatusWindow& kFleet = ShipFleet();
    // The selection is compared before RemoveShip, which could change it. The gauges are cleared
    // only when the lost ship is the one they show.
    if (ucSlot == kFleet.GetSelectedSlot())
        kFleet.ClearGauges();
    kFleet.RemoveShip(ucSlot);
    // GetInstancePointer is used with a null check because a ship can be lost while no dock panel
    // exists.
    if (CAppDockShipInfo* pkInfo = CAppDockShipInfo::GetInstancePointer())
        pkInfo->RemoveShip(ucSlot);
    ShipServices().RemoveInventoryShipSlot(ucSlot);
    return true;
}

bool CAppShipMsgProtocolManager::RecvSeaShake(const char* pMsg, std::uint32_t uiLength)
{
    // While suspended, the message is accepted but not read, so it does not count as the first
    // shake either.
    if (ms_bSuspended)
        return true;
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t auiValues[4] = {};
    for (std::uint32_t& uiValue : auiValues)
        kReader.U32(uiValue);
    if (kReader.Failed())
        return false;
    // Only the first value of the first shake is kept, until ResetSessionValues clears the flag.
    // Later shakes still start with their own three values.
    if (!ms_bShakeStored)
    {
        ms_uiFirstShake = auiValues[0];
        ms_bShakeStored = true;
    }
    ShipServices().StartSeaShake(auiValues[1], auiValues[2], auiValues[3]);
    return true;
}

bool CAppShipMsgProtocolManager::RecvSeaFog(const char* pMsg, std::uint32_t uiLength)
{
    if (ms_bSuspended)
        return true;
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiValue = 0;
    if (!kReader.Skip(4) || !kReader.U32(uiValue))
        return false;
    // The value is a signed whole number converted to float, unlike the raw float bits of the
    // sends: 0xFFFFFFFF becomes -1.0, not 4294967295.
    ShipServices().StartSeaFog(static_cast<float>(static_cast<std::int32_t>(uiValue)));
    return true;
}

bool CAppShipMsgProtocolManager::RecvAttackBuffEffect(const char*, std::uint32_t)
{
    if (!ms_bSuspended)
        ShipServices().ShowAttackBuffEffect();
    return true;
}
