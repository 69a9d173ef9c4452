/*
 * Turns the server's download blocks into calls on the game's services when a character enters the
 * world. A first request brings the basic record; its handler hands that record over and then
 * requests the other blocks, and each answer comes back through the handler table to its own
 * reader. The readers test the result and whether the counted records fit, mostly before they
 * change anything. One static flag, set while the family is suspended, cuts this down: the basic
 * record then asks for three blocks, the item block only renews serials, and many other blocks are
 * accepted unread.
 */
#include "CAppDownMsgProtocolManager.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "CAppCashMallSystem.h"
#include "CAppChatGameServices.h"
#include "CAppChatMsgProtocolManager.h"
#include "CAppDownGameServices.h"
#include "CAppDownNoticeServices.h"
#include "CAppGuildServices.h"
#include "CAppGuildWarMsgProtocolManager.h"
#include "CAppItemBase.h"
#include "CAppItemNetServices.h"
#include "CAppItemRecords.h"
#include "CAppLinkMsgProtocolManager.h"
#include "CAppLoginSystem.h"
#include "CAppMainActorHud.h"
#include "CAppMapInfoTable.h"
#include "CAppMsgReader.h"
#include "CAppMsgWriter.h"
#include "CAppNetworkManager.h"
#include "CAppQuestMsgProtocolManager.h"
#include "CAppQuestNetServices.h"
#include "CAppShipData.h"
#include "CAppTutorialSystem.h"

bool CAppDownMsgProtocolManager::ms_bSuspended = false;

namespace
{
// The handlers are static, so they find the instance to send with through the network manager. The
// cast is right only while the manager registered under FAMILY is of this class. Callers must test
// for null before they send.
CAppDownMsgProtocolManager* Down()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    return pkNetwork ? static_cast<CAppDownMsgProtocolManager*>(
                           pkNetwork->GetProtocolManager(CAppDownMsgProtocolManager::FAMILY))
                     : nullptr;
}

// The blocks the basic record asks for, in this order.
constexpr std::uint8_t s_aucBlockRequests[] = {20, 10, 120, 30, 50, 60, 70, 90, 72, 84, 110, 40, 74, 76, 78, 80, 82};
// While the family is suspended: items, buffs and quick slots only.
constexpr std::uint8_t s_aucSuspendedRequests[] = {10, 50, 40};
// A quick-slot entry of the download: u8 kind, u8 id, u16 slot.
constexpr std::uint32_t QUICK_SLOT_ENTRY_SIZE = 4;

// A fixed text field: up to its size, cut at the first zero.
std::string FieldText(const char* pcField, std::size_t stSize)
{
    // A field that fills its whole width has no terminator. memchr then returns null and the full
    // size is taken, so nothing behind the field is read.
    const void* pvEnd = std::memchr(pcField, 0, stSize);
    return std::string(pcField, pvEnd ? static_cast<const char*>(pvEnd) - pcField : stSize);
}

// Builds the 64 bits from eight little-endian bytes, highest first, and copies them into a double.
// Working byte by byte allows unaligned offsets such as 94.
double DownF64(const char* pc)
{
    std::uint64_t ullBits = 0;
    for (int i = 7; i >= 0; --i)
        ullBits = (ullBits << 8) | static_cast<std::uint8_t>(pc[i]);
    double d = 0.0;
    std::memcpy(&d, &ullBits, sizeof d);
    return d;
}

// Little-endian as well: the bytes 01 02 00 00 give 0x0201, which is 513. The cast to unsigned
// keeps a byte of 0x80 or more from spreading its sign into the higher bits.
std::uint32_t DownU32(const char* pc)
{
    std::uint32_t ui = 0;
    for (int i = 3; i >= 0; --i)
        ui = (ui << 8) | static_cast<std::uint8_t>(pc[i]);
    return ui;
}

// The basic record's fields (the caller checked its fixed size); the last save-point code ends at its terminator
// or at the end of the payload.
CAppDownCharacterInfo ReadCharacterInfo(const char* pMsg, std::uint32_t uiLength)
{
    CAppDownCharacterInfo kInfo;
    kInfo.m_uiIdentity = DownU32(pMsg + 4);
    // The name field is 27 UTF-16 units, 54 bytes, so it ends at 62, where the next field begins.
    kInfo.m_kName = ReadWireName(pMsg + 8);
    kInfo.m_uiFeature = DownU32(pMsg + 62);
    kInfo.m_uiEquip = DownU32(pMsg + 66);
    kInfo.m_ucRace = static_cast<std::uint8_t>(pMsg[70]);
    kInfo.m_ucClass = static_cast<std::uint8_t>(pMsg[71]);
    kInfo.m_ucSex = static_cast<std::uint8_t>(pMsg[72]);
    // Bytes 73 to 91, the map code and the saved position, are left out here; RecvDownloadCharInfo
    // gives them to the main actor itself.
    kInfo.m_aucLevel[0] = static_cast<std::uint8_t>(pMsg[92]);
    kInfo.m_aucLevel[1] = static_cast<std::uint8_t>(pMsg[93]);
    kInfo.m_adExperience[0] = DownF64(pMsg + 94);
    kInfo.m_adExperience[1] = DownF64(pMsg + 102);
    kInfo.m_dMoney = DownF64(pMsg + 118);
    kInfo.m_iHP = static_cast<std::int32_t>(DownU32(pMsg + 126));
    kInfo.m_iACT = static_cast<std::int32_t>(DownU32(pMsg + 130));
    const std::uint8_t ucMode = static_cast<std::uint8_t>(pMsg[136]);
    // Modes 4, 6 and 8 give the sets 0, 1 and 2: for 6, (6 - 4) / 2 is 1. The other modes, such as
    // 5, name no set and give -1.
    kInfo.m_iWeaponSet = ucMode == 4 || ucMode == 6 || ucMode == 8 ? (ucMode - 4) / 2 : -1;
    kInfo.m_usStatusPoints =
        static_cast<std::uint16_t>(static_cast<std::uint8_t>(pMsg[137]) | static_cast<std::uint8_t>(pMsg[138]) << 8);
    kInfo.m_ucResetPoints = static_cast<std::uint8_t>(pMsg[143]);
    kInfo.m_akSaveMap[0] = FieldText(pMsg + 176, 7);
    kInfo.m_akSaveCode[0] = FieldText(pMsg + 183, 10);
    kInfo.m_akSaveMap[1] = FieldText(pMsg + 193, 7);
    // The subtraction is unsigned and would wrap for a payload under 200 bytes, so the size the
    // caller checks must cover the offsets read in this function.
    kInfo.m_akSaveCode[1] = FieldText(pMsg + 200, uiLength - 200);
    return kInfo;
}

// Copies the bytes in the host's own order, so it agrees with the little-endian readers above on a
// little-endian machine. memcpy is used because the offset need not be aligned for a float.
float ReadF32(const char* pc)
{
    float f = 0.0f;
    std::memcpy(&f, pc, sizeof f);
    return f;
}
} // namespace

// Pairs each subtype the server sends with its handler. An answer has its request's number plus
// one: request 10 is answered by 11, request 120 by 121. The numbers 12 to 17 and 101 have no
// request in the lists above. A new block needs an entry here and, if the client must ask for it,
// one in the request list.
const CAppMsgHandlerEntry CAppDownMsgProtocolManager::ms_akHandlers[] = {
    {2, &RecvDownloadCharInfo},
    {41, &RecvDownloadQuickSlot},
    {11, &RecvDownloadItemInfo},
    {12, &RecvDownloadItemUpgrade},
    {13, &RecvDownloadItemAmount},
    {14, &RecvDownloadItemExpire},
    {15, &RecvIgnored},
    {16, &RecvDownloadItemSeal},
    {17, &RecvDownloadCargo},
    {21, &RecvDownloadShipInfo},
    {31, &RecvDownloadSkillInfo},
    {32, &RecvDownloadSkillCoolTime},
    {51, &RecvIgnored},
    {61, &RecvDownloadQuest},
    {71, &RecvDownloadQuestHistory},
    {73, &RecvDownloadMapList},
    {75, &RecvDownloadMailCounts},
    {77, &RecvDownloadFriendList},
    {79, &RecvDownloadRefuseList},
    {81, &RecvDownloadAutoDeleted},
    {83, &RecvIgnored},
    {85, &RecvDownloadGuildInfo},
    {87, &RecvDownloadGuildMembers},
    {89, &RecvDownloadGuildCandidates},
    {91, &RecvDownloadRepeatQuest},
    {101, &RecvWebKey},
    {111, &RecvDownloadScheduledNotices},
    {121, &RecvDownloadBank},
    {123, &RecvDownloadSharedBank},
};

// The flag is static and outlives an instance, so a new manager clears a suspension left over from
// an earlier one.
CAppDownMsgProtocolManager::CAppDownMsgProtocolManager() : CAppMsgProtocolManager(FAMILY, ms_akHandlers)
{
    ms_bSuspended = false;
}

// Subtype 1 asks for the basic record. Its answer, subtype 2, sets off the requests for the other
// blocks, so this is the only send needed to begin.
bool CAppDownMsgProtocolManager::SendDownloadStart()
{
    return SendDownloadRequest(1);
}

// The subtype alone says which block is wanted; nothing is written into the record that goes with
// it.
bool CAppDownMsgProtocolManager::SendDownloadRequest(std::uint8_t ucSubtype)
{
    CAppMsgWriter<1> kRecord;
    return SendMsg(ucSubtype, kRecord.Data(), kRecord.Size());
}

// Works in two ways. While suspended it needs only the first eight bytes, takes the identity and
// asks for the short list of blocks. Otherwise a nonzero result or a record that is too short
// returns false before anything has changed; after that the fields are handed out, and the block
// requests follow.
bool CAppDownMsgProtocolManager::RecvDownloadCharInfo(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint32_t uiIdentity = 0;
    if (!kReader.U32(uiResult) || !kReader.U32(uiIdentity))
        return false;
    CAppDownMsgProtocolManager* pkDown = Down();
    // This branch stands before the test of the result, so a suspended client goes on whatever the
    // result says. It also returns true when there is no manager to send with.
    if (ms_bSuspended)
    {
        CAppMainActorHud::SetAvatarID(uiIdentity);
        for (std::uint8_t ucRequest : s_aucSuspendedRequests)
            if (pkDown)
                pkDown->SendDownloadRequest(ucRequest);
        return true;
    }
    if (uiResult != 0)
        return false;
    // The fixed part of the record must be there before any field is taken.
    if (uiLength < BASIC_RECORD_SIZE)
        return false;
    CAppMainActorHud::SetAvatarID(uiIdentity);
    CAppDownGameServices::Get()->SetCharacterInfo(ReadCharacterInfo(pMsg, uiLength));
    // The tutorial read and new sets: eight words at 144, taken as they are.
    if (CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstancePointer())
    {
        // Eight words of four bytes run from 144 to 175, so the block ends where the first
        // save-point map of ReadCharacterInfo begins, at 176.
        std::uint32_t auiTutorial[CAppTutorialSystem::READ_WORDS];
        for (std::uint32_t i = 0; i < CAppTutorialSystem::READ_WORDS; ++i)
            auiTutorial[i] = DownU32(pMsg + TUTORIAL_BLOCK_OFFSET + 4 * i);
        pkTutorial->SetReadState(auiTutorial);
    }
    CAppMainActorHud::SetMapName(FieldText(pMsg + 73, 7).c_str());
    // The position travels as three 32-bit floats.
    CAppMainActorHud::SetSavedPosition(NiVector3(ReadF32(pMsg + 80), ReadF32(pMsg + 84), ReadF32(pMsg + 88)));
    std::uint16_t usFacing = 0;
    CAppMsgReader kFacing(pMsg + 134, 2);
    kFacing.U16(usFacing);
    // The first factor is 360 / 65535 and turns the 16-bit facing into degrees, the second is pi /
    // 180 and turns degrees into radians. A facing of 16384 gives about 90 degrees, or 1.5708.
    CAppMainActorHud::SetSavedHeading(static_cast<float>(usFacing) * 0.005493248f * 0.017453292f);
    // The requests go out after the record has been handed over, so the character's data is in
    // place before an answer to them is handled.
    if (pkDown)
        for (std::uint8_t ucRequest : s_aucBlockRequests)
            pkDown->SendDownloadRequest(ucRequest);
    // Last, the guild war's tax information of every territory.
    if (CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance())
        if (auto* pkWar = static_cast<CAppGuildWarMsgProtocolManager*>(
                pkNetwork->GetProtocolManager(CAppGuildWarMsgProtocolManager::FAMILY)))
            for (std::uint32_t uiTerritory = 0; uiTerritory < CAppGuildWarMsgProtocolManager::TERRITORY_CNT;
                 ++uiTerritory)
                pkWar->SendRequestTaxInfo(uiTerritory);
    return true;
}

// The login state is set before the payload is read, so a failed, short or suspended block still
// brings the character into the world. A missing or nonzero result leaves the quick slots alone
// and counts as handled; a block cut off later returns false.
bool CAppDownMsgProtocolManager::RecvDownloadQuickSlot(const char* pMsg, std::uint32_t uiLength)
{
    // The last block of the download: the character is in the world, also while suspended.
    CAppLoginSystem::GetInstance()->SetState(19);
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    if (ms_bSuspended || !kReader.U32(uiResult) || uiResult != 0)
        return true;
    // Three weapon-set links come first, {u8 item type, u16 item} each (type 255 or item 0xFFFF: the set links
    // nothing), then two more inventory entries; the quick-slot entries from byte 18: u8 kind, u8 id, u16 slot each.
    std::uint8_t aucLinkTypes[3] = {};
    std::uint16_t ausLinkItems[3] = {};
    for (std::uint8_t i = 0; i < 3; ++i)
        if (!kReader.U8(aucLinkTypes[i]) || !kReader.U16(ausLinkItems[i]))
            return false;
    std::uint8_t ucCount = 0;
    // The result takes 4 bytes, the links 9 and the skipped entries 4, so the count is byte 17 and
    // the entries begin at 18. The size test comes before the links are set, so a block with too
    // many entries changes neither links nor slots.
    if (!kReader.Skip(4) || !kReader.U8(ucCount) || !kReader.Holds(ucCount, QUICK_SLOT_ENTRY_SIZE))
        return false;
    // Only bullets and bait link to a weapon set, as in the link family's own answer.
    for (std::uint8_t i = 0; i < 3; ++i)
        if ((aucLinkTypes[i] == CAppLinkMsgProtocolManager::BULLET_TYPE ||
             aucLinkTypes[i] == CAppLinkMsgProtocolManager::BAIT_TYPE) &&
            ausLinkItems[i] != 0xFFFF)
            CAppItemNetInventoryServices::Get().SetIndexedLink(i, static_cast<std::int16_t>(ausLinkItems[i]),
                                                               aucLinkTypes[i]);
    for (std::uint8_t i = 0; i < ucCount; ++i)
    {
        // The id is one byte here although RestoreQuickSlot takes sixteen bits, so this block can
        // name only the ids 0 to 255.
        std::uint8_t ucKind = 0;
        std::uint8_t ucID = 0;
        std::uint16_t usSlot = 0;
        if (!kReader.U8(ucKind) || !kReader.U8(ucID) || !kReader.U16(usSlot))
            return false;
        CAppDownGameServices::Get()->RestoreQuickSlot(ucKind, ucID, usSlot);
    }
    return true;
}

// Learns the skills in the order of the list and sets the points afterwards, as SetSkillPoints
// expects. A suspended block is accepted at any length, and a nonzero result is accepted with
// nothing changed.
bool CAppDownMsgProtocolManager::RecvDownloadSkillInfo(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    if (ms_bSuspended)
        return true;
    if (!kReader.U32(uiResult))
        return false;
    if (uiResult != 0)
        return true;
    std::uint32_t auiPoints[2] = {};
    std::uint8_t aucResetPoints[2] = {};
    std::uint8_t ucCount = 0;
    // Result, points, reset points and count take 4 + 8 + 2 + 1 = 15 bytes. The size test runs
    // before the first skill is learnt, so an oversized count does not leave half a list behind.
    if (!kReader.U32(auiPoints[0]) || !kReader.U32(auiPoints[1]) || !kReader.U8(aucResetPoints[0]) ||
        !kReader.U8(aucResetPoints[1]) || !kReader.U8(ucCount) || !kReader.Holds(ucCount, SKILL_ENTRY_SIZE))
        return false;
    CAppDownGameServices* pkServices = CAppDownGameServices::Get();
    for (std::uint8_t i = 0; i < ucCount; ++i)
    {
        // An entry is four bytes: u8 act type, u8 slot, u16 row. SKILL_ENTRY_SIZE must change
        // together with these reads, or the test above covers the wrong span.
        std::uint8_t ucActType = 0;
        std::uint8_t ucSlot = 0;
        std::uint16_t usRow = 0;
        if (!kReader.U8(ucActType) || !kReader.U8(ucSlot) || !kReader.U16(usRow))
            return false;
        pkServices->LearnSkill(ucActType, ucSlot, usRow);
    }
    const std::int32_t aiPoints[2] = {static_cast<std::int32_t>(auiPoints[0]), static_cast<std::int32_t>(auiPoints[1])};
    pkServices->SetSkillPoints(aiPoints, aucResetPoints);
    return true;
}

// This block has no result word; it begins with the count. Each entry is a u8 key and a u32 of
// remaining milliseconds, five bytes, so three entries need 1 + 15 = 16 bytes.
bool CAppDownMsgProtocolManager::RecvDownloadSkillCoolTime(const char* pMsg, std::uint32_t uiLength)
{
    if (ms_bSuspended)
        return true;
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucCount = 0;
    if (!kReader.U8(ucCount) || !kReader.Holds(ucCount, SKILL_COOLDOWN_ENTRY_SIZE))
        return false;
    for (std::uint8_t i = 0; i < ucCount; ++i)
    {
        std::uint8_t ucKey = 0;
        std::uint32_t uiRemaining = 0;
        if (!kReader.U8(ucKey) || !kReader.U32(uiRemaining))
            return false;
        CAppDownGameServices::Get()->ApplySkillCooldown(ucKey, uiRemaining);
    }
    return true;
}

// Lets the table accept a subtype whose content the client does not use: it counts as handled and
// its payload is not read.
bool CAppDownMsgProtocolManager::RecvIgnored(const char*, std::uint32_t)
{
    return true;
}

namespace
{
// Reads uiCount short records from the reader, or fails when they run past the payload.
bool ReadShortItemRecords(CAppMsgReader& kReader, std::uint32_t uiCount, std::vector<CAppShortItemRecord>& kRecords)
{
    // The test comes before the resize, so a large count in a short payload is refused without
    // memory being set aside for it. If a single record fails later, the vector is left partly
    // filled and the caller must drop it.
    if (!kReader.Holds(uiCount, CAppShortItemRecord::SIZE))
        return false;
    kRecords.resize(uiCount);
    for (CAppShortItemRecord& kRecord : kRecords)
        if (!ReadShortItemRecord(kReader, kRecord))
            return false;
    return true;
}

// The slotted records first; then those without a slot, and those whose slot was refused (marked in the caller's
// copy), in the first free place. Amounts are 1 unless given per record.
void PlaceInTwoPasses(CAppItemHolder& kHolder, std::vector<CAppShortItemRecord>& kRecords,
                      const std::vector<std::uint16_t>* pkAmounts = nullptr)
{
    // Amounts are matched to records by index, so the two vectors must have the same length and
    // the records must not be reordered between the passes.
    const auto Amount = [&](std::size_t i) { return pkAmounts ? (*pkAmounts)[i] : std::uint16_t(1); };
    // Records that name a slot go first, so that one without a slot cannot take a place that a
    // later record names. With A (no slot) and B (slot 0), B gets slot 0 and A the next free
    // place.
    for (std::size_t i = 0; i < kRecords.size(); ++i)
    {
        CAppShortItemRecord& kRecord = kRecords[i];
        if (kRecord.m_usPosition == ITEM_NO_SLOT)
            continue;
        // Overwriting the refused position is what carries the record into the second pass, which
        // is why the vector is changed here.
        if (!AddItemFromRecord(kHolder, kRecord, kRecord.m_ucStorage, kRecord.m_usPosition, Amount(i)))
            kRecord.m_usPosition = ITEM_NO_SLOT;
    }
    // The result is not looked at in this pass: an item that finds no free place now is not tried
    // again.
    for (std::size_t i = 0; i < kRecords.size(); ++i)
        if (kRecords[i].m_usPosition == ITEM_NO_SLOT)
            AddItemFromRecord(kHolder, kRecords[i], kRecords[i].m_ucStorage, ITEM_NO_SLOT, Amount(i));
}

// While suspended the items already exist: each takes its new serial, then the serial map is rebuilt.
void RekeyItems(const std::vector<CAppShortItemRecord>& kRecords)
{
    CAppDownGameServices* pkServices = CAppDownGameServices::Get();
    std::vector<CAppItemBase*> kFound;
    kFound.reserve(kRecords.size());
    for (const CAppShortItemRecord& kRecord : kRecords)
    {
        // The serial is the value that changes, so the item is looked up by its inventory index. A
        // record whose index is not held is passed over.
        CAppItemBase* pkItem = pkServices->FindItemByInvenIndex(kRecord.m_ucInvenIndex);
        if (!pkItem)
            continue;
        pkItem->SetSerial(kRecord.m_usSerial);
        kFound.push_back(pkItem);
    }
    // The map is built from the items found here and no others, so an item the server did not list
    // is no longer in it. The serials must be set first, because they are the keys.
    pkServices->RebuildSerialMap(kFound);
}
} // namespace

// Fills the bag from the item list. While suspended the same records only renew the serials of the
// items already held, and the result word is not tested then; otherwise a nonzero result refuses
// the block.
bool CAppDownMsgProtocolManager::RecvDownloadItemInfo(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint8_t ucBagSize = 0;
    std::uint16_t usCount = 0;
    if (!kReader.U32(uiResult) || !kReader.U8(ucBagSize) || !kReader.Skip(1) || !kReader.U16(usCount))
        return false;
    // The records are read into our own copy, where refused positions are marked for the second pass.
    std::vector<CAppShortItemRecord> kRecords;
    if (!ms_bSuspended && uiResult != 0)
        return false;
    // All records are read before a page is added or an item placed, so a block that runs short
    // leaves the bag as it was.
    if (!ReadShortItemRecords(kReader, usCount, kRecords))
        return false;
    if (ms_bSuspended)
    {
        RekeyItems(kRecords);
        return true;
    }

    CAppDownGameServices* pkServices = CAppDownGameServices::Get();
    // A bag below the base size has no extra slots.
    const std::int32_t iExtra = ucBagSize > BAG_BASE_SLOTS ? ucBagSize - BAG_BASE_SLOTS : 0;
    // Rounds up, so a page that is only partly open counts: one extra slot makes one page,
    // BAG_PAGE_SLOTS + 1 make two.
    const std::int32_t iPages = (iExtra + BAG_PAGE_SLOTS - 1) / BAG_PAGE_SLOTS;
    // Starting at 1 leaves out the first extra page: no call for zero or one page, two calls for
    // three.
    for (std::int32_t i = 1; i < iPages; ++i)
        pkServices->AddBagPage();
    pkServices->SetExtraBagSlots(iExtra);

    // Pages and slot count are set before this call, so the inventory has its full size when the
    // records name their slots.
    PlaceInTwoPasses(pkServices->GetInventory(), kRecords);
    return true;
}

namespace
{
// A failed read is not reported to the caller, so use this only where the size has been tested
// beforehand, as the ship block does.
std::int32_t ReadI32(CAppMsgReader& kReader)
{
    std::uint32_t ui = 0;
    kReader.U32(ui);
    return static_cast<std::int32_t>(ui);
}

// One 3224-byte ship record into the slot's ship data (the reader holds at least the record).
void ReadShipRecord(CAppMsgReader& kReader, CAppDownGameServices& kServices)
{
    std::uint8_t ucSlot = 0;
    kReader.U8(ucSlot);
    CAppShipData* pkShip = kServices.GetShipData(ucSlot);
    if (!pkShip)
    {
        // The slot byte is already taken, so one byte less than the record is skipped. Without the
        // skip the next ship would be read from the middle of this one.
        kReader.Skip(CAppDownMsgProtocolManager::SHIP_RECORD_SIZE - 1);
        return;
    }
    pkShip->SetSlotIndex(ucSlot);
    pkShip->SetMaxDurability(ReadI32(kReader));
    pkShip->SetRPDurability(ReadI32(kReader));
    pkShip->SetCurDurability(ReadI32(kReader));
    pkShip->SetMaxEnergy(ReadI32(kReader));
    pkShip->SetCurEnergy(ReadI32(kReader));
    // Seven bytes go into a zeroed array of eight, so the text is terminated even when the field
    // is full.
    char acCode[8] = {};
    kReader.Bytes(acCode, 7);
    // A slot takes 5 + 24 * FUSION_OPTION_CNT bytes. There are 28 bytes before the slots and 11
    // after them, so thirteen slots of ten options, 245 bytes each, make up the 3224.
    for (std::int32_t iSlot = 0; iSlot < CAppShipData::SLOT_CNT; ++iSlot)
    {
        std::uint16_t usItem = 0;
        std::uint16_t usSerial = 0;
        std::uint8_t ucState = 0;
        kReader.U16(usItem);
        kReader.U16(usSerial);
        kReader.U8(ucState);
        std::int32_t aaiPair[CAppShipData::FUSION_OPTION_CNT][2];
        std::int32_t aaiValues[4][CAppShipData::FUSION_OPTION_CNT];
        // The pairs come option by option, but the four values come kind by kind: the first value
        // of every option, then the second of every option. That is why the second array is
        // indexed by kind first.
        for (auto& aiPair : aaiPair)
        {
            aiPair[0] = ReadI32(kReader);
            aiPair[1] = ReadI32(kReader);
        }
        for (auto& aiValues : aaiValues)
            for (std::int32_t& iValue : aiValues)
                iValue = ReadI32(kReader);
        // Tested only after the whole slot has been read, since an empty slot takes the same
        // number of bytes. Leaving earlier would shift every slot that follows.
        if (usItem == CAppShipData::EMPTY_ITEM)
        {
            pkShip->SetPartItem(iSlot, CAppShipData::EMPTY_ITEM);
            pkShip->SetPartKey(iSlot, 0);
            continue;
        }
        pkShip->SetPartItem(iSlot, usItem);
        pkShip->SetPartKey(iSlot, usSerial);
        for (std::int32_t i = 0; i < CAppShipData::FUSION_OPTION_CNT; ++i)
        {
            // The option index comes before the slot index in both calls. The pair and the first
            // three values go in together, the fourth value separately.
            pkShip->SetPartFusionOption(i, iSlot, aaiPair[i][0], aaiPair[i][1], aaiValues[0][i], aaiValues[1][i],
                                        aaiValues[2][i]);
            pkShip->SetPartFusionValue(i, iSlot, aaiValues[3][i]);
        }
    }
    std::uint16_t usCrew = 0;
    kReader.U16(usCrew);
    pkShip->SetCrew(usCrew);
    pkShip->SetCrewState(ReadI32(kReader));
    pkShip->SetSailDays(ReadI32(kReader));
    // The last byte of the record is unused but must be passed over, or the next ship would start
    // one byte early.
    kReader.Skip(1);
    pkShip->SetName(acCode);
    // The check comes last because it judges the filled ship, with its parts, crew and name in
    // place.
    kServices.CheckShip(pkShip);
}
} // namespace

// Rebuilds the whole ship list from an eight-byte head and the records after it. The first four
// bytes, where other blocks have their result, are skipped untested.
bool CAppDownMsgProtocolManager::RecvDownloadShipInfo(const char* pMsg, std::uint32_t uiLength)
{
    if (ms_bSuspended)
        return true;
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucOpenSlots = 0;
    std::uint8_t ucCurrent = 0;
    std::uint8_t ucCount = 0;
    if (!kReader.Skip(4) || !kReader.U8(ucOpenSlots) || !kReader.U8(ucCurrent) || !kReader.U8(ucCount) ||
        !kReader.Skip(1))
        return false;
    // ReadShipRecord does not test its own reads and relies on this check. Two ships need 2 * 3224
    // = 6448 bytes behind the head.
    if (!kReader.Holds(ucCount, SHIP_RECORD_SIZE))
        return false;
    CAppDownGameServices* pkServices = CAppDownGameServices::Get();
    // The reset opens the ship slots, so it has to come before the records look up their ship
    // data. The current ship is selected once all are filled.
    pkServices->ResetShipList(ucOpenSlots);
    for (std::uint8_t i = 0; i < ucCount; ++i)
        ReadShipRecord(kReader, *pkServices);
    pkServices->SelectShip(ucCurrent);
    return true;
}

namespace
{
// The personal or shared bank block: result, bank size, record count, money (and the shared bank's time), then
// full item records.
bool ReadBankBlock(const char* pMsg, std::uint32_t uiLength, bool bShared)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint8_t ucSize = 0;
    std::uint16_t usCount = 0;
    std::uint32_t uiMoney = 0;
    std::uint32_t uiTime = 0;
    // The time is read only for the shared bank, so the item records begin at byte 12 in the
    // personal block and at byte 16 in the shared one.
    if (!kReader.U32(uiResult) || !kReader.U8(ucSize) || !kReader.Skip(1) || !kReader.U16(usCount) ||
        !kReader.U32(uiMoney) || (bShared && !kReader.U32(uiTime)))
        return false;
    if (uiResult != 0)
        return false;
    // Tested before ResetBank, which empties the bank: a block refused up to here leaves the old
    // content in place.
    if (!kReader.Holds(usCount, CAppFullItemRecord::SIZE))
        return false;
    CAppDownGameServices* pkServices = CAppDownGameServices::Get();
    // The money is taken as a signed number, so 0xFFFFFFFF becomes -1 and not 4294967295. The page
    // count is rounded down, unlike that of the bag.
    pkServices->ResetBank(bShared, static_cast<double>(static_cast<std::int32_t>(uiMoney)), ucSize,
                          ucSize / CAppDownMsgProtocolManager::BANK_PAGE_SLOTS);
    if (bShared)
        pkServices->SetSharedBankTime(uiTime);
    CAppItemHolder& kBank = pkServices->GetBank(bShared);
    const std::uint8_t ucStorage = bShared ? ITEM_STORAGE_SHARED_BANK : ITEM_STORAGE_BANK;
    for (std::uint16_t i = 0; i < usCount; ++i)
    {
        CAppFullItemRecord kRecord;
        if (!ReadFullItemRecord(kReader, kRecord))
            return false;
        // The storage comes from the kind of block and not from the record. A bank item needs a
        // slot: one without is passed over, and there is no second pass as there is for the bag.
        if (kRecord.m_usPosition != ITEM_NO_SLOT)
            AddItemFromRecord(kBank, kRecord, ucStorage);
    }
    // Reached only when every record could be read; a failure in the loop returns without marking
    // the bank as loaded.
    pkServices->SetBankLoaded(bShared);
    return true;
}
} // namespace

// Asks for the shared bank once the personal one has been read, which is why 122 is not in the
// request list. A refused personal block therefore sends no request for the shared one.
bool CAppDownMsgProtocolManager::RecvDownloadBank(const char* pMsg, std::uint32_t uiLength)
{
    if (ms_bSuspended)
        return true;
    if (!ReadBankBlock(pMsg, uiLength, false))
        return false;
    if (CAppDownMsgProtocolManager* pkDown = Down())
        pkDown->SendDownloadRequest(122);
    return true;
}

bool CAppDownMsgProtocolManager::RecvDownloadSharedBank(const char* pMsg, std::uint32_t uiLength)
{
    if (ms_bSuspended)
        return true;
    return ReadBankBlock(pMsg, uiLength, true);
}

// The suspended flag is passed on instead of tested here, so the guild services decide what to
// take from the record. Without services the block is refused.
bool CAppDownMsgProtocolManager::RecvDownloadGuildInfo(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildServices* pkGuild = CAppGuildServices::Get();
    return pkGuild && pkGuild->LoadGuildRecord(pMsg, uiLength, ms_bSuspended);
}

// While suspended this returns false and the list is not read, whereas most blocks here return
// true in that case. The candidate list does the same.
bool CAppDownMsgProtocolManager::RecvDownloadGuildMembers(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildServices* pkGuild = CAppGuildServices::Get();
    return pkGuild && !ms_bSuspended && pkGuild->LoadMemberList(pMsg, uiLength);
}

bool CAppDownMsgProtocolManager::RecvDownloadGuildCandidates(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildServices* pkGuild = CAppGuildServices::Get();
    return pkGuild && !ms_bSuspended && pkGuild->LoadCandidateList(pMsg, uiLength);
}

bool CAppDownMsgProtocolManager::RecvDownloadRepeatQuest(const char* pMsg, std::uint32_t uiLength)
{
    if (ms_bSuspended)
        return true;
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint32_t uiCount = 0;
    if (!kReader.U32(uiResult) || !kReader.U32(uiCount))
        return false;
    // A count above 0x7FFFFFFF becomes negative here, and the test for less than zero refuses it.
    const std::int32_t iCount = static_cast<std::int32_t>(uiCount);
    if (uiResult != 0 || iCount < 0 || iCount > MAX_REPEAT_QUESTS)
        return false;
    // The entries are passed on as raw bytes from offset 8, with the number of bytes left. Whether
    // iCount entries fit is not tested here, so the receiver must keep within that number.
    CAppDownGameServices::Get()->SetRepeatQuests(iCount, pMsg + kReader.Position(), kReader.Remaining());
    return true;
}

bool CAppDownMsgProtocolManager::RecvDownloadQuest(const char* pMsg, std::uint32_t uiLength)
{
    // Slot, quest, two marks and the last word take 1 + 2 + 1 + 1 + 4 = 9 bytes, which leaves 6
    // for three 16-bit counts. The reads below must add up to this size, as they rely on the one
    // test of the whole list.
    constexpr std::uint32_t ENTRY_SIZE = 15;
    if (ms_bSuspended)
        return true;
    CAppQuestNetServices* pkQuests = CAppQuestMsgProtocolManager::GetServices();
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint8_t ucCount = 0;
    // A list whose count runs past the payload is refused whole.
    if (!pkQuests || !kReader.U32(uiResult) || !kReader.U8(ucCount) || !kReader.Holds(ucCount, ENTRY_SIZE))
        return false;
    if (uiResult != 0)
        return true;
    std::vector<CAppQuestDownRecord> kQuests(ucCount);
    for (CAppQuestDownRecord& kQuest : kQuests)
    {
        kReader.U8(kQuest.m_ucSlot);
        kReader.U16(kQuest.m_usQuest);
        for (std::uint16_t& usCount : kQuest.m_ausCounts)
            kReader.U16(usCount);
        kReader.U8(kQuest.m_ucComplete);
        kReader.U8(kQuest.m_ucFailure);
        kReader.U32(kQuest.m_uiMiniView);
    }
    // The list is handed over in one call, also when it is empty, so a count of zero still reaches
    // the quest services.
    pkQuests->DownloadQuests(kQuests);
    return true;
}

bool CAppDownMsgProtocolManager::RecvDownloadQuestHistory(const char* pMsg, std::uint32_t uiLength)
{
    if (ms_bSuspended)
        return true;
    CAppQuestNetServices* pkQuests = CAppQuestMsgProtocolManager::GetServices();
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint8_t ucCount = 0;
    // An entry is two 16-bit values, four bytes. A list that does not fit is refused even when the
    // result is nonzero, because the result is tested afterwards.
    if (!pkQuests || !kReader.U32(uiResult) || !kReader.U8(ucCount) || !kReader.Holds(ucCount, 4))
        return false;
    if (uiResult != 0)
        return true;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> kHistory(ucCount);
    for (auto& kEntry : kHistory)
    {
        kReader.U16(kEntry.first);
        kReader.U16(kEntry.second);
    }
    pkQuests->DownloadHistory(kHistory);
    return true;
}

bool CAppDownMsgProtocolManager::RecvDownloadMapList(const char* pMsg, std::uint32_t uiLength)
{
    constexpr std::uint32_t CODE_SIZE = 12;
    if (ms_bSuspended)
        return true;
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint32_t uiCount = 0;
    if (!kReader.U32(uiResult) || !kReader.U32(uiCount))
        return false;
    // A failed or empty list is accepted before the size is tested, so it needs no codes behind
    // the count.
    if (uiResult != 0 || uiCount == 0)
        return true;
    if (!kReader.Holds(uiCount, CODE_SIZE))
        return false;
    CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    for (std::uint32_t i = 0; i < uiCount; ++i)
    {
        const std::string kCode = FieldText(kReader.Span(CODE_SIZE), CODE_SIZE);
        // Stops at the first code the table does not take; areas added before it stay. A missing
        // table fails only here, once there is a code to add.
        if (!pkMaps || !pkMaps->AddExploredArea(kCode.c_str()))
            return false;
    }
    return true;
}

namespace
{
// An item update block: u16 count, then records of uiSize bytes that begin with the inventory index; each record
// of a held item goes to fnApply with the item and a reader over the rest of its record. Refused whole when the
// records run past the payload; ignored while suspended.
template <class Apply>
bool ForEachItemUpdate(const char* pMsg, std::uint32_t uiLength, std::uint32_t uiSize, Apply fnApply)
{
    // The suspended test comes first, so a block of any length is accepted then. These blocks have
    // no result word: two records of three bytes need 2 + 6 = 8 bytes.
    if (CAppDownMsgProtocolManager::IsSuspended())
        return true;
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint16_t usCount = 0;
    if (!kReader.U16(usCount) || !kReader.Holds(usCount, uiSize))
        return false;
    CAppDownGameServices* pkServices = CAppDownGameServices::Get();
    for (std::uint16_t i = 0; i < usCount; ++i)
    {
        // Each record gets a reader of its own, limited to uiSize bytes, so a callback that reads
        // less than its record does not shift the next one.
        CAppMsgReader kRecord(kReader.Span(uiSize), uiSize);
        std::uint8_t ucInvenIndex = 0;
        kRecord.U8(ucInvenIndex);
        // The callback runs for every index, held or not, so it must look the item up and cope
        // with null itself.
        fnApply(*pkServices, ucInvenIndex, kRecord);
    }
    return true;
}
} // namespace

bool CAppDownMsgProtocolManager::RecvDownloadItemUpgrade(const char* pMsg, std::uint32_t uiLength)
{
    // Three bytes a record: the inventory index and two state bytes, which go to the item
    // together.
    return ForEachItemUpdate(pMsg, uiLength, 3,
                             [](CAppDownGameServices& kServices, std::uint8_t ucIndex, CAppMsgReader& kRecord)
                             {
                                 std::uint8_t aucState[2] = {};
                                 kRecord.Bytes(aucState, 2);
                                 if (CAppItemBase* pkItem = kServices.FindItemByInvenIndex(ucIndex))
                                     pkItem->SetUpgradeState(aucState);
                             });
}

bool CAppDownMsgProtocolManager::RecvDownloadItemAmount(const char* pMsg, std::uint32_t uiLength)
{
    // The inventory's update code of a downloaded amount.
    constexpr std::int32_t AMOUNT_CODE = 51;
    // Index and a 16-bit amount. The item is not looked up here, since the inventory's own update
    // works by index.
    return ForEachItemUpdate(pMsg, uiLength, 3,
                             [](CAppDownGameServices& kServices, std::uint8_t ucIndex, CAppMsgReader& kRecord)
                             {
                                 std::uint16_t usAmount = 0;
                                 kRecord.U16(usAmount);
                                 kServices.UpdateItemAmount(AMOUNT_CODE, ucIndex, usAmount);
                             });
}

bool CAppDownMsgProtocolManager::RecvDownloadItemExpire(const char* pMsg, std::uint32_t uiLength)
{
    return ForEachItemUpdate(pMsg, uiLength, 5,
                             [](CAppDownGameServices& kServices, std::uint8_t ucIndex, CAppMsgReader& kRecord)
                             {
                                 std::uint32_t uiTime = 0;
                                 kRecord.U32(uiTime);
                                 CAppItemBase* pkItem = kServices.FindItemByInvenIndex(ucIndex);
                                 if (!pkItem)
                                     return;
                                 pkItem->SetExpiryTime(static_cast<std::int32_t>(uiTime));
                                 // Both values are stored in the item, but neither joins the
                                 // expiry notices: 0 means no time is set, and 0xFFFFFFFF is -1 as
                                 // the signed number the item receives.
                                 if (uiTime != 0 && uiTime != 0xFFFFFFFF)
                                     kServices.WatchItemExpiry(pkItem);
                             });
}

bool CAppDownMsgProtocolManager::RecvDownloadItemSeal(const char* pMsg, std::uint32_t uiLength)
{
    // Index and count take two bytes, and space for all SEAL_CNT options follows whatever the
    // count says, so every record has the same size.
    return ForEachItemUpdate(
        pMsg, uiLength, 2 + CAppFullItemRecord::SEAL_CNT * CAppFullItemRecord::OPTION_SIZE,
        [](CAppDownGameServices& kServices, std::uint8_t ucIndex, CAppMsgReader& kRecord)
        {
            std::uint8_t ucCount = 0;
            std::uint8_t aaucSeal[CAppFullItemRecord::SEAL_CNT][CAppFullItemRecord::OPTION_SIZE] = {};
            kRecord.U8(ucCount);
            kRecord.Bytes(aaucSeal, sizeof aaucSeal);
            CAppItemBase* pkItem = kServices.FindItemByInvenIndex(ucIndex);
            if (!pkItem)
                return;
            // The count is clamped by the item; only that many options are taken.
            const std::int32_t iCount = ucCount;
            pkItem->SetSealOptionCount(&iCount);
            // Runs to the item's own count, read back after the clamp, and not to the count
            // received. That keeps the index inside the array as long as the item allows no more
            // than SEAL_CNT options.
            for (std::int32_t i = 0; i < pkItem->GetSealOptionCount(); ++i)
                pkItem->SetSealOption(i, aaucSeal[i]);
        });
}

// Empties the cargo hold and fills it again. Result and size are tested before ResetCargo, so a
// refused block leaves the old cargo. The result must be zero, or the block counts as failed.
bool CAppDownMsgProtocolManager::RecvDownloadCargo(const char* pMsg, std::uint32_t uiLength)
{
    // Cargo records: the short record's first nine bytes, then the amount.
    constexpr std::uint32_t CARGO_RECORD_SIZE = 11;
    constexpr std::uint8_t TRADE_GOODS_TYPE = 41;
    if (ms_bSuspended)
        return true;
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint16_t usCapacity = 0;
    std::uint16_t usCount = 0;
    if (!kReader.U32(uiResult) || !kReader.U16(usCapacity) || !kReader.U16(usCount))
        return false;
    if (uiResult != 0)
        return false;
    if (!kReader.Holds(usCount, CARGO_RECORD_SIZE))
        return false;
    CAppDownGameServices* pkServices = CAppDownGameServices::Get();
    pkServices->ResetCargo(usCapacity);
    std::vector<CAppShortItemRecord> kGoods;
    std::vector<std::uint16_t> kAmounts;
    for (std::uint16_t i = 0; i < usCount; ++i)
    {
        CAppShortItemRecord kRecord;
        std::uint16_t usAmount = 0;
        // The reads add up to 1 + 2 + 1 + 2 + 1 + 2 + 2 = 11 bytes, the size tested above. They
        // need no test of their own but must stay in step with it.
        kReader.U8(kRecord.m_ucItemType);
        kReader.U16(kRecord.m_usItemIndex);
        kReader.U8(kRecord.m_ucStorage);
        kReader.U16(kRecord.m_usPosition);
        kReader.U8(kRecord.m_ucInvenIndex);
        kReader.U16(kRecord.m_usSerial);
        kReader.U16(usAmount);
        // Every record is read in full before this choice, so one that is not trade goods for the
        // cargo hold is dropped without moving the start of the next.
        if (kRecord.m_ucItemType == TRADE_GOODS_TYPE && kRecord.m_ucStorage == ITEM_STORAGE_CARGO)
        {
            // Record and amount are added together, so that both keep the same index;
            // PlaceInTwoPasses pairs them by it.
            kGoods.push_back(kRecord);
            kAmounts.push_back(usAmount);
        }
    }
    // The cargo hold belongs to the inventory's holder, so the goods go there, and the storage in
    // each record names the hold.
    PlaceInTwoPasses(pkServices->GetInventory(), kGoods, &kAmounts);
    return true;
}

// Also works while the family is suspended, as the flag is not tested. A nonzero result needs no
// key behind it and is still passed on.
bool CAppDownMsgProtocolManager::RecvWebKey(const char* pMsg, std::uint32_t uiLength)
{
    if (!pMsg || uiLength < 4)
        return false;
    const std::int32_t iResult = static_cast<std::int32_t>(DownU32(pMsg));
    std::string kKey;
    if (iResult == 0)
    {
        // The key must end inside the payload; an unterminated one is dropped whole.
        const char* pcKey = pMsg + 4;
        const std::uint32_t uiRoom = uiLength - 4;
        const std::size_t stLength = strnlen(pcKey, uiRoom);
        // A length equal to the room means that no zero byte was found. This also covers a payload
        // of just four bytes, where the room is 0.
        if (stLength == uiRoom)
            return false;
        kKey.assign(pcKey, stLength);
    }
    CAppCashMallSystem::GetInstance()->OnWebKey(iResult, kKey);
    return true;
}

bool CAppDownMsgProtocolManager::RecvDownloadMailCounts(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint8_t aucCounts[3] = {};
    // The seven bytes must be there even when the result is nonzero or the family is suspended;
    // only the use of the counts depends on those two.
    if (!ms_pkNoticeServices || !kReader.U32(uiResult) || !kReader.Bytes(aucCounts, sizeof aucCounts))
        return false;
    if (uiResult == 0 && !ms_bSuspended)
        ms_pkNoticeServices->SetMailCounts(aucCounts[0], aucCounts[1], aucCounts[2]);
    return true;
}

bool CAppDownMsgProtocolManager::RecvDownloadScheduledNotices(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint8_t ucCount = 0;
    if (!ms_pkNoticeServices || !kReader.U32(uiResult) || !kReader.U8(ucCount))
        return false;
    if (uiResult != 0 || ucCount == 0 || ms_bSuspended)
        return true;
    // A count that is too high is cut to the whole records present, not refused: with 2000 bytes
    // left, a count of 5 becomes 2000 / 685 = 2.
    const std::uint32_t uiHeld = std::min<std::uint32_t>(ucCount, kReader.Remaining() /
                                                                       CAppChatMsgProtocolManager::NOTICE_RECORD_SIZE);
    std::vector<CAppScheduledNoticeInfo> kNotices;
    for (std::uint32_t i = 0; i < uiHeld; ++i)
    {
        // Steps by the full record size, however few lines the notice has, so a record that cannot
        // be read is left out alone and the next still starts in the right place.
        const char* pcRecord = kReader.Span(CAppChatMsgProtocolManager::NOTICE_RECORD_SIZE);
        CAppScheduledNoticeInfo kNotice;
        if (CAppChatMsgProtocolManager::ReadScheduledNotice(pcRecord, CAppChatMsgProtocolManager::NOTICE_RECORD_SIZE,
                                                            kNotice))
            kNotices.push_back(std::move(kNotice));
    }
    // A block with no readable record is dropped: the notices held stay.
    if (!kNotices.empty())
        ms_pkNoticeServices->ReplaceScheduledNotices(kNotices);
    return true;
}
