/*
 * Sends item-use and rename requests as family 15 messages and applies the server's answers to the
 * game through the CAppItemNet services. Outgoing values are packed at fixed offsets, or arrive as
 * finished records, and leave through SendMsg with their subtype. Incoming messages are matched by
 * subtype in ms_akHandlers and reach static handlers, which refuse a payload too short for the
 * fields they read. A rename spans both directions: SendRename stores the name after a successful
 * send, and the result handler takes it from there, because it reads nothing but a code from the
 * answer.
 */
#include "CAppUseMsgProtocolManager.h"

#include <cstdlib>
#include <cstring>

#include "AppGameAccessors.h"
#include "AppTextUtil.h"
#include "CAppItemNetServices.h"
#include "CAppLobbyMsgProtocolManager.h"
#include "CAppMsgReader.h"
#include "CAppMsgWriter.h"
#include "CAppNetworkManager.h"
#include "CAppObjectRegistry.h"
#include "CAppUserActor.h"
#include "CAppWordFilter.h"

namespace
{
// One slot serves character and pet renames alike, so only one name can wait at a time and a later
// successful request replaces it. It is file-wide because the handlers that consume it are static
// functions.
std::string s_kPendingRename;

// Gives null when there is no registry, so callers test one result instead of two.
CAppObjectBase* FindUseObject(std::uint32_t uiObjectID)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    return pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
}

// A service answer handed whole to its window; the window's answer is the handler's.
template <std::int32_t SUBTYPE> bool RecvServiceWhole(const char* pMsg, std::uint32_t uiLength)
{
    // A handler receives only payload and length, not its subtype. The template parameter builds
    // the number into a separate function for each table entry, so one body can serve them all.
    return CAppItemNetWindowServices::Get().ServiceAnswer(CAppUseMsgProtocolManager::FAMILY, SUBTYPE, pMsg, uiLength);
}

// The rename answers: the pending name goes to its owner on success; it is cleared in every case.
bool RecvUseRenameResult(const char* pMsg, std::uint32_t uiLength, bool bPet)
{
    // Refused before the payload is read: without a waiting name there is nothing to apply, and a
    // repeated answer cannot set a name twice.
    if (s_kPendingRename.empty())
        return false;
    // The copy must come before the clear, and the clear before parsing. That way even a truncated
    // answer ends the wait, and the name is still at hand for the success branch.
    const std::string kName = s_kPendingRename;
    s_kPendingRename.clear();
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiCode = 0;
    if (!kReader.U32(uiCode))
        return false;
    // Code 0 applies the name. Codes 8 and 39 share the duplicate message and 38 has its own; any
    // other code drops the name silently and still counts as handled.
    if (uiCode == 0)
    {
        if (bPet)
            CAppItemNetPetServices::Get().SetPetName(kName.c_str());
        else
        {
            // The name is given to the character services and to the avatar object separately, so
            // the first is updated even when no avatar exists at the moment.
            CAppItemNetCharacterServices::Get().SetAvatarName(kName.c_str());
            if (CAppObjectBase* pkAvatar = GetAvatar())
                pkAvatar->SetName(kName.c_str());
        }
    }
    else if (uiCode == 8 || uiCode == 39)
        CAppItemNetMessageServices::Get().ShowMessage("CHARCREATE_NAME_DUPLICATE_MSG", {});
    else if (uiCode == 38)
        CAppItemNetMessageServices::Get().ShowMessage("CHARCREATE_NAME_GAP_ERR_MSG", {});
    return true;
}

// An object or ship takes its new name; the target panel shows it when the object is its target.
bool RecvUseRename(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    const char* pcField = nullptr;
    // The name field is fetched inside the condition, so it is taken only after the object id was
    // read; a null field refuses the message before anything is renamed.
    if (!kReader.U32(uiObjectID) || !(pcField = kReader.Span(CAppLobbyMsgProtocolManager::NAME_FIELD_SIZE)))
        return false;
    const std::string kName = ReadWireName(pcField);
    if (CAppObjectBase* pkObject = FindUseObject(uiObjectID))
        pkObject->SetName(kName.c_str());
    // Tested independently of the lookup above, so the panel gets the new name even if the object
    // is not found in the registry.
    if (CAppItemNetPanelServices::Get().GetPanelTargetID() == uiObjectID)
        CAppItemNetPanelServices::Get().ShowPanelTargetName(kName.c_str());
    return true;
}
} // namespace

// Maps incoming subtypes to handlers; outgoing numbers do not appear here. A character rename, for
// example, leaves as 35 and its result returns as 36, a pet's as 38 and 39.
const CAppMsgHandlerEntry CAppUseMsgProtocolManager::ms_akHandlers[] = {{2, &RecvIgnored},
                                                                        {23, &RecvIgnored},
                                                                        {31, &RecvIgnored},
                                                                        {3, &RecvUseCoolTime},
                                                                        {6, &RecvServiceWhole<6>},
                                                                        {7, &RecvServiceWhole<7>},
                                                                        {13, &RecvServiceWhole<13>},
                                                                        {14, &RecvServiceWhole<14>},
                                                                        {16, &RecvServiceWhole<16>},
                                                                        {17, &RecvServiceWhole<17>},
                                                                        {36, &RecvCharRenameResult},
                                                                        {37, &RecvObjectRename},
                                                                        {39, &RecvPetRenameResult},
                                                                        {40, &RecvShipRename},
                                                                        {42, &RecvServiceWhole<42>},
                                                                        {43, &RecvServiceWhole<43>},
                                                                        {45, &RecvPetSkillSealResult},
                                                                        {46, &RecvPetSkillUnseal},
                                                                        {51, &RecvServiceWhole<51>},
                                                                        {52, &RecvServiceWhole<52>},
                                                                        {54, &RecvClassChange},
                                                                        {255, &RecvUseError}};

// The pending name outlives any manager object, so a new manager clears it and does not inherit a
// rename begun under an earlier one.
CAppUseMsgProtocolManager::CAppUseMsgProtocolManager() : CAppMsgProtocolManager(FAMILY, ms_akHandlers)
{
    s_kPendingRename.clear();
}

// Null while there is no network manager. The static_cast is unchecked and relies on the manager
// registered under FAMILY being of this class.
CAppUseMsgProtocolManager* CAppUseMsgProtocolManager::Get()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    return pkNetwork ? static_cast<CAppUseMsgProtocolManager*>(pkNetwork->GetProtocolManager(FAMILY)) : nullptr;
}

// Returns a reference to the live string, which changes with the next rename and empties when its
// answer arrives; copy it to keep the value.
const std::string& CAppUseMsgProtocolManager::GetPendingName()
{
    return s_kPendingRename;
}

// The checks run in a fixed order and the first failure picks the message: empty, forbidden word,
// space or "NULL", then length. A long name containing a space therefore reports the space, not
// the length.
const char* CAppUseMsgProtocolManager::CheckNewName(const char* pcName)
{
    if (!pcName || !*pcName)
        return "CHARCREATE_NAME_NON_MSG";
    // The filter and the length limit work on 16-bit units, not on the bytes of pcName, so a
    // character stored in several bytes is not counted once per byte.
    const WCHAR* pwcName = ConvertToWide(pcName, false);
    std::u16string kWide;
    for (const WCHAR* pwc = pwcName; *pwc; ++pwc)
        kWide.push_back(static_cast<char16_t>(*pwc));
    // Without a keyword filter this check is skipped and the name can still pass.
    const CAppWordFilter* pkFilter = CAppWordFilter::GetKeywordFilter();
    if (pkFilter && pkFilter->ContainsForbiddenWord(kWide))
        return "CHARCREATE_NAME_NON_MSG";
    // The "NULL" search is case-sensitive and matches anywhere in the name: "xNULLx" is refused,
    // "Null" is not.
    if (ContainsSpace(pwcName) || std::strstr(pcName, "NULL"))
        return "CHARCREATE_NAME_GAP_ERR_MSG";
    // The limit itself is refused: with MAX_NAME_UNITS at 14, 13 units pass and 14 fail.
    if (kWide.size() >= MAX_NAME_UNITS)
        return "CHARCREATE_NAME_LENGTH_MSG";
    return nullptr;
}

bool CAppUseMsgProtocolManager::SendUseItem(const std::uint8_t* pucInvenIndex, bool bUsable)
{
    if (!pucInvenIndex || !bUsable)
    {
        CAppItemNetMessageServices::Get().ShowMessage("ITEMUSEMSG_WRONGPLACE", {});
        return false;
    }
    // The tutorial is told before the send, so it hears of the use even if SendMsg then fails.
    CAppItemNetCharacterServices::Get().OnTutorialItemUse(*pucInvenIndex);
    const std::uint8_t aucRecord[2] = {*pucInvenIndex, 255};
    return SendMsg(1, aucRecord, 2);
}

// Taking the array by reference fixes its size at compile time and makes sizeof give all 20 bytes;
// a plain pointer parameter would give the pointer's size.
bool CAppUseMsgProtocolManager::SendItemSeal(const std::uint8_t (&aucRecord)[20])
{
    return SendMsg(5, aucRecord, sizeof aucRecord);
}

bool CAppUseMsgProtocolManager::SendItemUpgrade(const std::uint8_t (&aucRecord)[30])
{
    return SendMsg(12, aucRecord, sizeof aucRecord);
}

bool CAppUseMsgProtocolManager::SendUseCommand22(std::uint8_t ucA, std::uint16_t usB, std::uint32_t uiC)
{
    // Packed without padding: u8 at 0, u16 at 1, u32 at 3, which makes 1 + 2 + 4 = 7 bytes.
    CAppMsgWriter<7> kRecord;
    kRecord.U8(0, ucA);
    kRecord.U16(1, usB);
    kRecord.U32(3, uiC);
    return SendMsg(22, kRecord.Data(), kRecord.Size());
}

// The byte goes first in the record although it is the second parameter.
bool CAppUseMsgProtocolManager::SendUseCommand30(std::uint16_t usA, std::uint8_t ucB)
{
    CAppMsgWriter<3> kRecord;
    kRecord.U8(0, ucB);
    kRecord.U16(1, usA);
    return SendMsg(30, kRecord.Data(), kRecord.Size());
}

bool CAppUseMsgProtocolManager::SendRename(std::uint8_t ucSubtype, std::uint8_t ucA, std::uint16_t usB,
                                           const char* pcName)
{
    if (const char* pcKey = CheckNewName(pcName))
    {
        CAppItemNetMessageServices::Get().ShowMessage(pcKey, {});
        return false;
    }
    // The u8 and u16 take 3 of the 57 bytes, which leaves 54 for the name field.
    CAppMsgWriter<57> kRecord;
    kRecord.U8(0, ucA);
    kRecord.U16(1, usB);
    std::uint8_t aucName[CAppLobbyMsgProtocolManager::NAME_FIELD_SIZE];
    CAppLobbyMsgProtocolManager::WriteName(aucName, pcName);
    kRecord.Put(3, aucName, sizeof aucName);
    // The name is stored only once the send succeeded, because a failed request gets no answer to
    // clear it.
    if (!SendMsg(ucSubtype, kRecord.Data(), kRecord.Size()))
        return false;
    s_kPendingRename = pcName;
    return true;
}

bool CAppUseMsgProtocolManager::SendCharRename(std::uint8_t ucA, std::uint16_t usB, const char* pcName)
{
    return SendRename(35, ucA, usB, pcName);
}

bool CAppUseMsgProtocolManager::SendPetRename(std::uint8_t ucA, std::uint16_t usB, const char* pcName)
{
    // Checked before the name, so without a summoned pet the player sees this line and no name
    // message.
    if (!CAppItemNetPetServices::Get().HasSummonedPet())
    {
        CAppItemNetMessageServices::Get().ShowSystemLine("PET_NP_SUMMONS_MSG1", false);
        return false;
    }
    return SendRename(38, ucA, usB, pcName);
}

bool CAppUseMsgProtocolManager::SendPetCombine(const std::uint8_t (&aucRecord)[6])
{
    return SendMsg(41, aucRecord, sizeof aucRecord);
}

bool CAppUseMsgProtocolManager::SendUseOnItem(std::uint32_t uiA, std::uint8_t ucB, std::uint16_t usC)
{
    // The u16 ends at byte 2 and the u32 starts at 5; bytes 3 and 4 are not written here. The
    // offset differs from the 7-byte records, where the u32 starts at 3.
    CAppMsgWriter<9> kRecord;
    kRecord.U8(0, ucB);
    kRecord.U16(1, usC);
    kRecord.U32(5, uiA);
    return SendMsg(44, kRecord.Data(), kRecord.Size());
}

bool CAppUseMsgProtocolManager::SendItemReseal(const std::uint8_t (&aucRecord)[11])
{
    return SendMsg(50, aucRecord, sizeof aucRecord);
}

// Wire order differs from parameter order: ucB comes first, then usA, then uiC.
bool CAppUseMsgProtocolManager::SendUseCommand53(std::uint16_t usA, std::uint8_t ucB, std::uint32_t uiC)
{
    CAppMsgWriter<7> kRecord;
    kRecord.U8(0, ucB);
    kRecord.U16(1, usA);
    kRecord.U32(3, uiC);
    return SendMsg(53, kRecord.Data(), kRecord.Size());
}

// Gives its subtypes a table entry, so they count as handled without any effect.
bool CAppUseMsgProtocolManager::RecvIgnored(const char*, std::uint32_t)
{
    return true;
}

bool CAppUseMsgProtocolManager::RecvUseCoolTime(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucGroup = 0;
    std::uint32_t uiMilliseconds = 0;
    if (!kReader.U8(ucGroup) || !kReader.U32(uiMilliseconds))
        return false;
    CAppItemNetInventoryServices::Get().SetCoolTime(ucGroup, uiMilliseconds);
    return true;
}

bool CAppUseMsgProtocolManager::RecvCharRenameResult(const char* pMsg, std::uint32_t uiLength)
{
    return RecvUseRenameResult(pMsg, uiLength, false);
}

bool CAppUseMsgProtocolManager::RecvPetRenameResult(const char* pMsg, std::uint32_t uiLength)
{
    return RecvUseRenameResult(pMsg, uiLength, true);
}

bool CAppUseMsgProtocolManager::RecvObjectRename(const char* pMsg, std::uint32_t uiLength)
{
    return RecvUseRename(pMsg, uiLength);
}

bool CAppUseMsgProtocolManager::RecvShipRename(const char* pMsg, std::uint32_t uiLength)
{
    return RecvUseRename(pMsg, uiLength);
}

bool CAppUseMsgProtocolManager::RecvPetSkillSealResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiCode = 0;
    if (!kReader.U32(uiCode))
        return false;
    if (uiCode == 0)
        CAppItemNetSkillWindowServices::Get().RefreshPetSkills();
    else if (uiCode == 48)
        CAppItemNetMessageServices::Get().ShowMessage("PET_SKILL_SEALSLOT_UNSEAL_MAX", {});
    return true;
}

bool CAppUseMsgProtocolManager::RecvPetSkillUnseal(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiSerial = 0;
    std::uint8_t ucSlot = 0;
    std::uint32_t uiMode = 0;
    if (!kReader.U32(uiSerial) || !kReader.U8(ucSlot) || !kReader.U32(uiMode))
        return false;
    // The serial arrives as 32 bits but the inventory looks items up by 16. Without the range test
    // 0x10005 would be cut to 5 and match a different item.
    if (uiSerial > 0xFFFFu || !CAppItemNetInventoryServices::Get().HasItem(static_cast<std::uint16_t>(uiSerial)))
        return false;
    // Mode 51 passes on the slot from the message, while mode 52 ignores it and passes 255. Other
    // modes change no slot, but the window is still refreshed.
    if (uiMode == 51)
        CAppItemNetPetServices::Get().OpenPetSkillSlots(uiSerial, ucSlot);
    else if (uiMode == 52)
        CAppItemNetPetServices::Get().OpenPetSkillSlots(uiSerial, 255);
    CAppItemNetSkillWindowServices::Get().RefreshPetSkills();
    return true;
}

bool CAppUseMsgProtocolManager::RecvClassChange(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint32_t uiObjectID = 0;
    std::uint32_t uiClassWord = 0;
    if (!kReader.U32(uiResult) || !kReader.U32(uiObjectID) || !kReader.U32(uiClassWord))
        return false;
    // A nonzero result is accepted quietly; the object id and class word are then ignored.
    if (uiResult != 0)
        return true;
    CAppObjectBase* pkObject = FindUseObject(uiObjectID);
    // The id may name any kind of object, so the type is checked before the static_cast, which
    // does no check of its own.
    if (!pkObject || !NiIsKindOf(CAppUserActor::ms_kTypeRecord, pkObject))
        return false;
    auto* pkActor = static_cast<CAppUserActor*>(pkObject);
    // Reorders the bytes of the class word: 0x04030201 becomes {0x03, 0x01, 0x04, 0x02}.
    const std::uint8_t aucValues[4] = {
        static_cast<std::uint8_t>(uiClassWord >> 16), static_cast<std::uint8_t>(uiClassWord),
        static_cast<std::uint8_t>(uiClassWord >> 24), static_cast<std::uint8_t>(uiClassWord >> 8)};
    CAppItemNetWorldServices::Get().SetActorClassValues(uiObjectID, aucValues);
    CAppItemNetWorldServices::Get().PlayObjectEffect(uiObjectID, "changeup.nif");
    CAppItemNetMessageServices::Get().PlayEventSound("landlevelup");
    // Values, effect and sound above apply to any actor; the steps below are for the player's own
    // avatar only.
    if (uiObjectID != GetAvatarObjectID())
        return true;
    CAppItemNetCharacterServices::Get().SetAvatarFeature(uiClassWord);
    // Without an equip appearance there is nothing to refresh. The class values and the feature
    // set above stay in place.
    if (!pkActor->GetEquipAppearance())
        return false;
    CAppItemNetWorldServices::Get().RefreshEquipAppearance(uiObjectID);
    static constexpr std::int32_t SOCIAL_ACTIONS[3] = {6, 4, 3};
    // The remainder is 0 to 2, so it always indexes the table: a random 7 gives 1 and picks action
    // 4.
    CAppItemNetCharacterServices::Get().ShowRandomSocialAction(SOCIAL_ACTIONS[std::rand() % 3]);
    return true;
}

bool CAppUseMsgProtocolManager::RecvUseError(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiCode = 0;
    if (!kReader.U32(uiCode))
        return false;
    // Codes outside this list leave the key null; they show nothing, yet the message counts as
    // handled.
    const char* pcKey = uiCode == 2    ? "ERR_SKILLCOOLTIME"
                        : uiCode == 3  ? "MSG_WRONGSTATE"
                        : uiCode == 30 ? "ERR_WRONGAREA"
                        : uiCode == 40 ? "ITEM_DATE_EXPIRE"
                        : uiCode == 47 ? "SAVEPOINT_ERROR_MSG1"
                                       : nullptr;
    if (pcKey)
        CAppItemNetMessageServices::Get().ShowMessage(pcKey, {});
    return true;
}
