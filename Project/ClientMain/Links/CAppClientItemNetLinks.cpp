/*
 * Connects the item, loot, crew, ship window and chat systems to the running game: Install hands
 * them pointers to objects that live here, and Uninstall takes them back. Requests travel outward
 * through small sender and hook classes to the message family that carries them, and answer false
 * when that family is absent. The texts of loot, crew and chat meet in one message link object.
 * The remaining methods serve the character status window and unpack the options of an item
 * record, which the inventory link calls while it builds an item.
 */
#include "CAppClientItemNetLinks.h"

#include <cstring>
#include <string>

#include "AppGameAccessors.h"
#include "AppItemKind.h"
#include "CAppAvatarShip.h"
#include "CAppBonusSkillQuizSystem.h"
#include "CAppCallbackActor.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppChatGameServices.h"
#include "CAppClientBalloonBoardLinks.h"
#include "CAppClientHeadNoticeLinks.h"
#include "CAppClientInventoryLinks.h"
#include "CAppClientQuestLinks.h"
#include "CAppClientScheduledNoticeLinks.h"
#include "CAppCrewEmploySystem.h"
#include "CAppEffectManager.h"
#include "CAppEquipAppearanceManager.h"
#include "CAppFishingMsgProtocolManager.h"
#include "CAppFrameTimer.h"
#include "CAppGameOptions.h"
#include "CAppGroundMsgProtocolManager.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemSkillServices.h"
#include "CAppLootingSystem.h"
#include "CAppMainActorHud.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppParamMsgProtocolManager.h"
#include "CAppPosMsgProtocolManager.h"
#include "CAppQuestSystem.h"
#include "CAppServerItemRecord.h"
#include "CAppShipGameServices.h"
#include "CAppShipMsgProtocolManager.h"
#include "CAppShipStatusWindow.h"
#include "CAppShipWindowHooks.h"
#include "CAppStageManager.h"
#include "CAppTownIdleState.h"
#include "NiNode.h"

namespace
{
// The services hold the addresses of these objects, as the comparisons in Uninstall show, so the
// objects must live for as long as they are installed. Static storage gives them that.
CAppClientItemNetLinks s_kItemNetLinks;
CAppClientItemNetMessageLinks s_kItemNetMessageLinks;
CAppClientItemNetBuffLinks s_kItemNetBuffLinks;
CAppClientItemNetWorldLinks s_kItemNetWorldLinks;
CAppClientItemNetCharacterLinks s_kItemNetCharacterLinks;
CAppClientItemNetShipLinks s_kItemNetShipLinks;
CAppClientItemNetSkillWindowLinks s_kItemNetSkillWindowLinks;
CAppClientItemNetPetLinks s_kItemNetPetLinks;
CAppClientItemNetPanelLinks s_kItemNetPanelLinks;
CAppClientItemNetInventoryLinks s_kItemNetInventoryLinks;
CAppClientItemNetWindowLinks s_kItemNetWindowLinks;

// The loot window's requests go out through the ground family, a catch's through the fishing family.
class LootNetSender : public CAppLootingSystem::Sender
{
public:
    bool SendTake(std::uint32_t uiKind, std::uint32_t uiSecondValue, std::uint32_t uiEntryID) override
    {
        // The family is looked up at each request rather than kept, so the sender can stay
        // installed while the family does not exist. False tells the loot system that the request
        // did not go out.
        CAppGroundMsgProtocolManager* pkGround = CAppGroundMsgProtocolManager::Get();
        // SendPickupItem takes the entry id before the second value, the reverse of this method's
        // own order. Both are 32-bit numbers, so the compiler would not notice if they were
        // exchanged.
        return pkGround && pkGround->SendPickupItem(uiKind, uiEntryID, uiSecondValue);
    }
    bool SendLeave(std::uint32_t uiObjectID, std::uint32_t uiSecondID) override
    {
        CAppGroundMsgProtocolManager* pkGround = CAppGroundMsgProtocolManager::Get();
        return pkGround && pkGround->SendGroundObjectInfo(uiObjectID, uiSecondID);
    }
    bool SendFishingLoot(bool bTake, const char* pcCode, std::uint16_t usNumber) override
    {
        CAppFishingMsgProtocolManager* pkFishing = CAppFishingMsgProtocolManager::Get();
        return pkFishing && pkFishing->SendFishingLoot(bTake, pcCode, usNumber);
    }
};
LootNetSender s_kLootSender;

void ShowLootMessage(const char* pcKey)
{
    // Loot texts have no values to fill in, hence the empty argument list.
    s_kItemNetMessageLinks.ShowMessage(pcKey, {});
}

// The crew window's requests go out through the ship family; its messages through the game message dispatcher.
class CrewNetHooks : public CAppCrewEmployHooks
{
public:
    bool SendHire(std::uint16_t usCrew, std::uint8_t ucSlot) override
    {
        CAppShipMsgProtocolManager* pkShips = CAppShipMsgProtocolManager::Get();
        return pkShips && pkShips->SendCrewEmploy(usCrew, ucSlot);
    }
    bool SendDismiss(std::uint8_t ucSlot) override
    {
        CAppShipMsgProtocolManager* pkShips = CAppShipMsgProtocolManager::Get();
        return pkShips && pkShips->SendCrewRecovery(ucSlot);
    }
    void ShowMessage(const char* pcKey) override { s_kItemNetMessageLinks.ShowMessage(pcKey, {}); }
    void KeepCharacterWindowState(bool bRestore) override
    {
        // The window is only asked for if it already exists; without it there is no state to save
        // or restore and the call does nothing.
        if (CAppCharacterStatusWindow* pkWindow = CAppCharacterStatusWindow::GetInstancePointer())
            pkWindow->SaveOrRestoreWindowState(bRestore);
    }
};
CrewNetHooks s_kCrewHooks;

// The port and dock ship windows: the ship family's requests, the inventory's money and the main-actor HUD's
// avatar ship.
class ShipWindowNetHooks : public CAppShipWindowHooks
{
public:
    bool SendSelectShip(std::uint8_t ucSlot) override
    {
        CAppShipMsgProtocolManager* pkShips = CAppShipMsgProtocolManager::Get();
        return pkShips && pkShips->SendSelectShip(ucSlot);
    }
    bool SendDestroyShip(std::uint8_t ucSlot, const std::uint16_t ausKeys[PART_COUNT]) override
    {
        CAppShipMsgProtocolManager* pkShips = CAppShipMsgProtocolManager::Get();
        return pkShips && pkShips->SendDockShipParts(ucSlot, ausKeys);
    }
    bool SendRegisterShip(std::uint8_t ucSlot, std::uint8_t ucIndex, std::uint16_t usKey) override
    {
        CAppShipMsgProtocolManager* pkShips = CAppShipMsgProtocolManager::Get();
        return pkShips && pkShips->SendRegistDockShip(ucSlot, ucIndex, usKey);
    }
    bool SendBuildShip(std::uint8_t ucSlot, const std::uint8_t aucIndex[PART_COUNT],
                       const std::uint16_t ausKeys[PART_COUNT], const CAppShipData* pkFormer) override
    {
        CAppShipMsgProtocolManager* pkShips = CAppShipMsgProtocolManager::Get();
        // Tested before the record is built, because there is no one to send it to; the other
        // requests fold the same test into their return line.
        if (!pkShips)
            return false;
        CAppShipMsgProtocolManager::TuningRecord kRecord;
        kRecord.m_ucDockSlot = ucSlot;
        // Index and key arrive in two parallel arrays and are paired by position: indices {4, 7,
        // ...} with keys {10, 11, ...} give the parts {4, 10}, {7, 11} and so on. The caller must
        // supply PART_COUNT entries in both, since array parameters are plain pointers and their
        // length is not checked by the compiler.
        for (std::int32_t i = 0; i < PART_COUNT; ++i)
            kRecord.m_akParts[i] = {aucIndex[i], ausKeys[i]};
        return pkShips->SendShipTuning(kRecord, pkFormer);
    }
    bool SendDockToTown() override
    {
        // This is the one send request of the ship windows that goes through the position family
        // instead of the ship family.
        CAppPosMsgProtocolManager* pkPosition = CAppPosMsgProtocolManager::Get();
        return pkPosition && pkPosition->SendDockEnter();
    }
    bool FitPartModel(CAppUserShip* pkShip, std::int32_t iSlot, std::uint16_t usItem) override
    {
        return CAppEquipAppearanceManager::GetInstance()->ChangePart(pkShip, iSlot, usItem);
    }
    bool RemovePartModel(CAppUserShip* pkShip, std::int32_t iSlot) override
    {
        return CAppEquipAppearanceManager::GetInstance()->ResetShipPart(pkShip, iSlot);
    }
    void OnTutorialEvent(std::int32_t iEvent) override { CAppShipGameServices::Get()->OnTutorialShipEvent(iEvent); }
    const char* GetMapResourceName() override
    {
        const CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
        const CAppMapInfo* pkMap = pkMaps ? pkMaps->FindByCode(GetItemSkillServices().GetCurrentMapCode()) : nullptr;
        // An unknown map code or a missing map table gives an empty string, not null, so the
        // caller gets a string it can read in either case.
        return pkMap ? pkMap->GetResName() : "";
    }
    void SetInventoryShipSlot(std::uint8_t ucSlot) override
    {
        CAppShipGameServices::Get()->SetInventoryShipSlot(ucSlot);
    }
    double GetMoney() override
    {
        CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
        // Without an inventory the player counts as having no money, so the windows need no
        // separate case for it.
        return pkInventory ? pkInventory->GetMoney() : 0.0;
    }
    CAppAvatarShip* CreateAvatarShipAt(const NiVector3& kPosition) override
    {
        const CAppShipData* pkShip = CAppShipStatusWindow::GetInstance()->GetCurrentShip();
        // Leaving here, before the HUD is touched, keeps its saved record and position as they
        // were when there is no current ship.
        if (!pkShip)
            return nullptr;
        // CreateAvatarShip takes no arguments, so the ship's record, place and heading are stored
        // with the HUD first. These three calls must stay ahead of the creation. The record is the
        // item of part 0 of the current ship.
        CAppMainActorHud::SetShipRecord(pkShip->GetPartItem(0));
        CAppMainActorHud::SetSavedPosition(kPosition);
        CAppMainActorHud::SetSavedHeading(0.0f);
        CAppAvatarShip* pkAvatar = CAppMainActorHud::CreateAvatarShip();
        NiNode* pkNode = pkAvatar ? pkAvatar->GetNode() : nullptr;
        // Two cases leave here: no ship was made, and the caller gets null, or the ship has no
        // node, and the caller gets it back without its being moored or attached. Everything below
        // needs the node.
        if (!pkNode)
            return pkAvatar;
        // A ship kept from the sea moors at the spot too, and either hangs in the harbour scene's actors: the sea
        // scene that held it is gone.
        pkAvatar->SetupAt(kPosition);
        pkAvatar->SetPosition(kPosition);
        CAppTownIdleState::AttachToActorGroup(pkNode, CAppFrameTimer::GetGlobal().GetAccumTime());
        return pkAvatar;
    }
};
ShipWindowNetHooks s_kShipWindowHooks;

// The game messages of the chat and level trial families go to the game message dispatcher as the item families'
// do; the head notices, social actions, the party board, the scheduled notices and the quiz's mark to their systems.
class ChatMessageLinks : public CAppChatGameServices
{
public:
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        s_kItemNetMessageLinks.ShowMessage(pcKey, kArgs);
    }
    // Head notices go to the head notice board.
    void OnHeadNoticeAccepted() override { CAppClientHeadNoticeLinks::OnAccepted(); }
    void ShowHeadNotice(std::uint8_t ucType, std::uint32_t uiObjectID, const char* pcText) override
    {
        CAppClientHeadNoticeLinks::OnShow(ucType, uiObjectID, pcText);
    }
    void HideHeadNotice(std::uint32_t uiObjectID) override { CAppClientHeadNoticeLinks::OnHide(uiObjectID); }
    // Another player's social action plays on land only.
    void PlaySocialAction(std::uint32_t uiObjectID, std::uint16_t usAction) override
    {
        const CAppObjectRegistry* pkObjects = CAppObjectRegistry::GetInstancePointer();
        CAppObjectBase* pkObject = pkObjects ? pkObjects->GetObject(uiObjectID) : nullptr;
        // An unknown id, a world other than land and an object of another type all end here
        // without a message. The type test must stay ahead of the static_cast below, which checks
        // nothing itself and would treat any object as an actor.
        if (!pkObject || !GetItemSkillServices().IsLandWorld() ||
            !NiIsKindOf(CAppCallbackActor::ms_kTypeRecord, pkObject))
            return;
        static_cast<CAppCallbackActor*>(pkObject)->StartSocialAction(usAction);
    }
    // The party-recruiting board and the scheduled notices take their messages through their own links.
    void OpenPartyBoard() override { CAppClientBalloonBoardLinks::AnswerOpenBoard(); }
    void ClearPartyBoard() override { CAppClientBalloonBoardLinks::AnswerClearBoard(); }
    void AddPartyBoardEntry(const CAppPartyBoardEntryInfo& kEntry) override
    {
        CAppClientBalloonBoardLinks::AnswerAddPost(kEntry);
    }
    void RemovePartyBoardEntry(std::uint32_t uiObjectID) override
    {
        CAppClientBalloonBoardLinks::AnswerRemovePost(uiObjectID);
    }
    void AddScheduledNotice(const CAppScheduledNoticeInfo& kNotice) override
    {
        CAppClientScheduledNoticeLinks::AnswerAdd(kNotice);
    }
    void RemoveScheduledNotice(std::uint32_t uiNoticeID) override
    {
        CAppClientScheduledNoticeLinks::AnswerRemove(uiNoticeID);
    }
    // A successful cheat with "allwin 1" leaves its mark with the bonus quiz.
    void SetQuizAllWin() override { CAppBonusSkillQuizSystem::GetInstance()->SetAllWin(true); }
};
ChatMessageLinks s_kChatMessageLinks;
} // namespace

// What was installed before is not remembered, so Uninstall empties the places instead of
// restoring them. A link object added above needs its line here and a matching one in Uninstall,
// or its service would stay set after the others are gone.
void CAppClientItemNetLinks::Install()
{
    CAppItemNetMessageServices::Set(&s_kItemNetMessageLinks);
    CAppItemNetBuffServices::Set(&s_kItemNetBuffLinks);
    CAppItemNetWorldServices::Set(&s_kItemNetWorldLinks);
    CAppItemNetCharacterServices::Set(&s_kItemNetCharacterLinks);
    CAppItemNetShipServices::Set(&s_kItemNetShipLinks);
    CAppItemNetSkillWindowServices::Set(&s_kItemNetSkillWindowLinks);
    CAppItemNetPetServices::Set(&s_kItemNetPetLinks);
    CAppItemNetPanelServices::Set(&s_kItemNetPanelLinks);
    CAppItemNetInventoryServices::Set(&s_kItemNetInventoryLinks);
    CAppItemNetWindowServices::Set(&s_kItemNetWindowLinks);
    CAppCharacterStatusWindow::SetServices(&s_kItemNetLinks);
    CAppLootingSystem::SetSender(&s_kLootSender);
    CAppLootingSystem::SetMessageFunction(&ShowLootMessage);
    CAppCrewEmploySystem::SetHooks(&s_kCrewHooks);
    CAppShipWindowHooks::SetHooks(&s_kShipWindowHooks);
    CAppClientInventoryLinks::Install();
    CAppClientQuestLinks::Install();
    CAppChatGameServices::Set(&s_kChatMessageLinks);
}

void CAppClientItemNetLinks::Uninstall()
{
    // Each item service is emptied only while it still holds the object from this file, so one
    // that was replaced in the meantime stays installed. IsInstalled has to be asked first because
    // Get returns a reference, which cannot stand for "none".
    if (CAppItemNetMessageServices::IsInstalled() && &CAppItemNetMessageServices::Get() == &s_kItemNetMessageLinks)
        CAppItemNetMessageServices::Set(nullptr);
    if (CAppItemNetBuffServices::IsInstalled() && &CAppItemNetBuffServices::Get() == &s_kItemNetBuffLinks)
        CAppItemNetBuffServices::Set(nullptr);
    if (CAppItemNetWorldServices::IsInstalled() && &CAppItemNetWorldServices::Get() == &s_kItemNetWorldLinks)
        CAppItemNetWorldServices::Set(nullptr);
    if (CAppItemNetCharacterServices::IsInstalled() &&
        &CAppItemNetCharacterServices::Get() == &s_kItemNetCharacterLinks)
        CAppItemNetCharacterServices::Set(nullptr);
    if (CAppItemNetShipServices::IsInstalled() && &CAppItemNetShipServices::Get() == &s_kItemNetShipLinks)
        CAppItemNetShipServices::Set(nullptr);
    if (CAppItemNetSkillWindowServices::IsInstalled() &&
        &CAppItemNetSkillWindowServices::Get() == &s_kItemNetSkillWindowLinks)
        CAppItemNetSkillWindowServices::Set(nullptr);
    if (CAppItemNetPetServices::IsInstalled() && &CAppItemNetPetServices::Get() == &s_kItemNetPetLinks)
        CAppItemNetPetServices::Set(nullptr);
    if (CAppItemNetPanelServices::IsInstalled() && &CAppItemNetPanelServices::Get() == &s_kItemNetPanelLinks)
        CAppItemNetPanelServices::Set(nullptr);
    if (CAppItemNetInventoryServices::IsInstalled() &&
        &CAppItemNetInventoryServices::Get() == &s_kItemNetInventoryLinks)
        CAppItemNetInventoryServices::Set(nullptr);
    if (CAppItemNetWindowServices::IsInstalled() && &CAppItemNetWindowServices::Get() == &s_kItemNetWindowLinks)
        CAppItemNetWindowServices::Set(nullptr);
    // The places from here to the ship window hooks are emptied without asking who holds them,
    // unlike the item services above.
    CAppCharacterStatusWindow::SetServices(nullptr);
    CAppLootingSystem::SetSender(nullptr);
    CAppLootingSystem::SetMessageFunction(nullptr);
    CAppCrewEmploySystem::SetHooks(nullptr);
    CAppShipWindowHooks::SetHooks(nullptr);
    CAppClientInventoryLinks::Uninstall();
    CAppClientQuestLinks::Uninstall();
    // Get returns a pointer here, so no IsInstalled is needed: a null simply differs from the
    // address and nothing happens.
    if (CAppChatGameServices::Get() == &s_kChatMessageLinks)
        CAppChatGameServices::Set(nullptr);
}

namespace
{
// Where the obtained-item record keeps the seal and fusion options.
constexpr std::uint32_t SEAL_COUNT_AT = 25;
// The distance to the next offset sets the room: 66 - 26 = 40 bytes, five seals of 8 bytes.
// SEAL_CNT has to agree with this, because the copy loop runs to SEAL_CNT and not to the next
// offset.
constexpr std::uint32_t SEALS_AT = 26;
constexpr std::uint32_t FUSION_COUNT_AT = 66;
// 147 - 67 = 80 bytes, ten pairs of two 4-byte numbers. The single count byte before them puts the
// pairs at odd offsets, one reason to read them through RecordI32.
constexpr std::uint32_t FUSION_PAIRS_AT = 67;
// 307 - 147 = 160 bytes, four runs of ten 4-byte numbers. FUSION_CNT has to match the ten, since
// it is also the stride from one run to the next.
constexpr std::uint32_t FUSION_VALUES_AT = 147;
constexpr std::uint32_t OPTIONS_END = 307;
// The pet block a pet item takes: its pet record, right after the options.
constexpr std::uint32_t PET_BLOCK_AT = OPTIONS_END;
// Kept apart from OPTIONS_END because a record may be long enough for its options and still lack
// the pet block; the two parts are tested separately.
constexpr std::uint32_t PET_BLOCK_END = PET_BLOCK_AT + CAppItemBase::PET_RECORD_SIZE;

// Reads a 4-byte number stored lowest byte first, one byte at a time, so neither the alignment of
// the record nor the byte order of the machine matters. The bytes 10 27 00 00 (hex) give 0x2710,
// which is 10000, and FE FF FF FF gives -2. The caller must have checked that four bytes exist at
// uiAt.
std::int32_t RecordI32(const char* pcRecord, std::uint32_t uiAt)
{
    std::uint32_t ui = 0;
    // The step through std::uint8_t matters: where char is signed, a byte of 0x80 or more would
    // otherwise be widened with ones and overwrite the higher bytes of the result.
    for (std::uint32_t i = 0; i < 4; ++i)
        ui |= std::uint32_t(static_cast<std::uint8_t>(pcRecord[uiAt + i])) << (8 * i);
    return static_cast<std::int32_t>(ui);
}
} // namespace

// Fills only the option fields; the serial, place and amount are the caller's to set. Seals and
// fusion values are copied, but the pet record is handed over as a pointer into the bytes of
// kItem, so kRecord may be used only while those bytes exist.
void CAppClientItemNetLinks::CopyItemOptions(const CAppNetItem& kItem, CAppServerItemRecord& kRecord)
{
    // A record too short for its options leaves the item without them; the counts are bounded by the inventory.
    const char* pcRecord = kItem.m_pcRecord;
    // One test against the end of the whole block lets the loops below read without checks. With
    // ten fusions the last number read takes bytes 303 to 306, so a record of 307 bytes just fits,
    // while one of 306 gets no options at all rather than some of them.
    if (!pcRecord || kItem.m_uiRecordSize < OPTIONS_END)
        return;
    // The count is read as unsigned, so a byte of 0x80 or more does not turn negative. The loop
    // copies all SEAL_CNT entries whatever the count says, so entries past the count hold whatever
    // the record carried there.
    kRecord.m_iSealCount = static_cast<std::uint8_t>(pcRecord[SEAL_COUNT_AT]);
    for (std::uint32_t i = 0; i < CAppServerItemRecord::SEAL_CNT; ++i)
        std::memcpy(kRecord.m_aaucSeals[i], pcRecord + SEALS_AT + i * 8, 8);
    kRecord.m_iFusionCount = static_cast<std::uint8_t>(pcRecord[FUSION_COUNT_AT]);
    constexpr std::uint32_t FUSIONS = CAppServerItemRecord::FUSION_CNT;
    for (std::uint32_t i = 0; i < FUSIONS; ++i)
    {
        // The two halves of a pair lie side by side: for i = 1 they are read at 67 + 8 = 75 and at
        // 79.
        kRecord.m_aaiFusionPairs[i][0] = RecordI32(pcRecord, FUSION_PAIRS_AT + i * 8);
        kRecord.m_aaiFusionPairs[i][1] = RecordI32(pcRecord, FUSION_PAIRS_AT + i * 8 + 4);
        // The values lie run by run, not fusion by fusion: first all first values, then all second
        // ones, and so on. With ten fusions, entry 2 has its four numbers at 155, 195, 235 and
        // 275, each 40 bytes after the one before.
        kRecord.m_aiFusionValue1[i] = RecordI32(pcRecord, FUSION_VALUES_AT + i * 4);
        kRecord.m_aiFusionValue2[i] = RecordI32(pcRecord, FUSION_VALUES_AT + (FUSIONS + i) * 4);
        kRecord.m_auiFusionValue3[i] =
            static_cast<std::uint32_t>(RecordI32(pcRecord, FUSION_VALUES_AT + (2 * FUSIONS + i) * 4));
        kRecord.m_aiFusionExtra[i] = RecordI32(pcRecord, FUSION_VALUES_AT + (3 * FUSIONS + i) * 4);
    }
    // A pet item keeps its pet record; the inventory copies it while the record is still there.
    if (kItem.m_ucType == item_tbl_pet && kItem.m_uiRecordSize >= PET_BLOCK_END)
        kRecord.m_pucPetRecord = reinterpret_cast<const std::uint8_t*>(pcRecord + PET_BLOCK_AT);
}

void CAppClientItemNetLinks::ShowGameMessage(const char* pcKey, const char* pcArg)
{
    // A null argument means a text without values and gives an empty list; it must not reach the
    // list, as a std::string cannot be built from null. An empty string is still passed on as one
    // argument.
    s_kItemNetMessageLinks.ShowMessage(pcKey, pcArg ? std::vector<std::string>{pcArg} : std::vector<std::string>{});
}

bool CAppClientItemNetLinks::IsShowExpOn()
{
    const CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    // While no options object exists, the experience display counts as switched off.
    return pkOptions && pkOptions->IsExpShown();
}

void CAppClientItemNetLinks::OnLevelChanged(std::int32_t, const char* pcEffectFile)
{
    CAppObjectBase* pkAvatar = GetAvatar();
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    // The effect hangs on the avatar's node, so it needs the avatar, its node and the effect
    // manager. If one is missing, only the effect is left out; the refreshes below still run,
    // because the new level applies even when nothing can be shown.
    if (pkAvatar && pkAvatar->GetNode() && pkEffects)
        pkEffects->CreateEffectOnNode(pcEffectFile, pkAvatar->GetNode(), true, pkAvatar->GetObjectID(), false, false,
                                      false);
    // The bag's icons follow the level rules from the next frame on (several level changes refresh once).
    if (CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer())
        pkInventory->RequestRefreshAll();
    // A level decides which quests and class changes the NPCs offer.
    if (CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstancePointer())
        pkQuests->RefreshAllNpcMarks();
}

bool CAppClientItemNetLinks::SendStatReset()
{
    // {u8 1, i32 8}: the reset request's fixed payload.
    CAppParamMsgProtocolManager* pkParam = CAppParamMsgProtocolManager::Get();
    // Nothing is queued for later here: false means that the parameter family was absent or did
    // not send the request.
    return pkParam && pkParam->SendStatIncrease(1, 8);
}

std::int32_t CAppClientItemNetLinks::GetWorldType()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    // Without a stage manager the answer is 0, which a caller cannot tell from a real world type
    // of 0.
    return pkStages ? pkStages->GetWorldType() : 0;
}

bool CAppClientItemNetLinks::SendStatPoint(std::uint8_t ucStat)
{
    // One byte, the stat index.
    CAppParamMsgProtocolManager* pkParam = CAppParamMsgProtocolManager::Get();
    return pkParam && pkParam->SendClassInit(ucStat);
}
