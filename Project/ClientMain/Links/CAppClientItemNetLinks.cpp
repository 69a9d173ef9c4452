#include "CAppClientItemNetLinks.h"
#include "AppItemKind.h"
#include "CAppBonusSkillQuizSystem.h"
#include "CAppClientHeadNoticeLinks.h"
#include "CAppGlobalLock.h"
#include "CAppObjectCommandQueue.h"
#include "CAppTutorialSystem.h"
#include "CmdEquipment.h"
#include "CmdPlayerAllInfo.h"
#include "CmdSkillBuff.h"

#include "CAppCashItemExpirySystem.h"
#include "CAppCashListSystem.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "AppCharacterTables.h"
#include "AppGameAccessors.h"
#include "CAppActorBase.h"
#include "CAppAvatarShip.h"
#include "CAppCallbackActor.h"
#include "CAppChangeJobSystem.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppChatGameServices.h"
#include "CAppChattingSystem.h"
#include "CAppClientBalloonBoardLinks.h"
#include "CAppClientInventoryLinks.h"
#include "CAppClientItemServiceLinks.h"
#include "CAppClientQuestLinks.h"
#include "CAppClientScheduledNoticeLinks.h"
#include "CAppCrewEmploySystem.h"
#include "CAppDataTableManager.h"
#include "CAppEffectManager.h"
#include "CAppEquipAppearanceManager.h"
#include "CAppEventSound.h"
#include "CAppFishingMsgProtocolManager.h"
#include "CAppFrameTimer.h"
#include "CAppGameMessageDispatcher.h"
#include "CAppGameOptions.h"
#include "CAppGroundMsgProtocolManager.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppItemSkillServices.h"
#include "CAppLootingSystem.h"
#include "CAppMainActorHud.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppMessageArg.h"
#include "CAppMsgReader.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppOceanSystem.h"
#include "CAppParamMsgProtocolManager.h"
#include "CAppPetSystem.h"
#include "CAppPosMsgProtocolManager.h"
#include "CAppQuestSystem.h"
#include "CAppRandomBoxSystem.h"
#include "CAppSceneManager.h"
#include "CAppSceneOcean.h"
#include "CAppServerItemRecord.h"
#include "CAppShipGameServices.h"
#include "CAppShipMsgProtocolManager.h"
#include "CAppShipStatusWindow.h"
#include "CAppShipWindowHooks.h"
#include "CAppSkillWindow.h"
#include "CAppSocialActionSystem.h"
#include "CAppStageManager.h"
#include "CAppStringTable.h"
#include "CAppTargetInfoSystem.h"
#include "CAppTownIdleState.h"
#include "NiNode.h"

namespace
{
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
        CAppGroundMsgProtocolManager* pkGround = CAppGroundMsgProtocolManager::Get();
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
        if (!pkShips)
            return false;
        CAppShipMsgProtocolManager::TuningRecord kRecord;
        kRecord.m_ucDockSlot = ucSlot;
        for (std::int32_t i = 0; i < PART_COUNT; ++i)
            kRecord.m_akParts[i] = {aucIndex[i], ausKeys[i]};
        return pkShips->SendShipTuning(kRecord, pkFormer);
    }
    bool SendDockToTown() override
    {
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
        return pkMap ? pkMap->GetResName() : "";
    }
    void SetInventoryShipSlot(std::uint8_t ucSlot) override
    {
        CAppShipGameServices::Get()->SetInventoryShipSlot(ucSlot);
    }
    double GetMoney() override
    {
        CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
        return pkInventory ? pkInventory->GetMoney() : 0.0;
    }
    CAppAvatarShip* CreateAvatarShipAt(const NiVector3& kPosition) override
    {
        const CAppShipData* pkShip = CAppShipStatusWindow::GetInstance()->GetCurrentShip();
        if (!pkShip)
            return nullptr;
        CAppMainActorHud::SetShipRecord(pkShip->GetPartItem(0));
        CAppMainActorHud::SetSavedPosition(kPosition);
        CAppMainActorHud::SetSavedHeading(0.0f);
        CAppAvatarShip* pkAvatar = CAppMainActorHud::CreateAvatarShip();
        NiNode* pkNode = pkAvatar ? pkAvatar->GetNode() : nullptr;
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
    CAppCharacterStatusWindow::SetServices(nullptr);
    CAppLootingSystem::SetSender(nullptr);
    CAppLootingSystem::SetMessageFunction(nullptr);
    CAppCrewEmploySystem::SetHooks(nullptr);
    CAppShipWindowHooks::SetHooks(nullptr);
    CAppClientInventoryLinks::Uninstall();
    CAppClientQuestLinks::Uninstall();
    if (CAppChatGameServices::Get() == &s_kChatMessageLinks)
        CAppChatGameServices::Set(nullptr);
}

std::string CAppClientItemNetInventoryLinks::GetItemName(std::uint8_t ucType, std::uint16_t usIndex)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const char* pcName = pkTables ? pkTables->GetItemName(ucType, usIndex) : nullptr;
    return pcName ? pcName : std::string();
}

void CAppClientItemNetWindowLinks::ShowRandomBoxItem(std::uint8_t ucType, std::uint16_t usIndex, std::uint16_t usAmount)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppTableRecordHead* pkRecord = pkTables ? pkTables->GetItemRecord(ucType, usIndex) : nullptr;
    if (!pkRecord)
        return;
    const std::string kCode(pkRecord->m_acCode, strnlen(pkRecord->m_acCode, sizeof pkRecord->m_acCode));
    CAppRandomBoxSystem::GetInstance()->ShowItemResult(kCode.c_str(), usAmount);
}

void CAppClientItemNetWindowLinks::HideRandomBox()
{
    if (CAppRandomBoxSystem* pkBox = CAppRandomBoxSystem::GetInstancePointer())
        pkBox->Hide();
}

void CAppClientItemNetPetLinks::PetEvent(std::int32_t iFamily, std::int32_t iSubtype, const char* pcMsg,
                                         std::uint32_t uiLength)
{
    CAppPetSystem::GetInstance()->OnServerMessage(iFamily, iSubtype, pcMsg, uiLength);
}

void CAppClientItemNetPetLinks::SetPetName(const char* pcName)
{
    CAppPetSystem::GetInstance()->OnRenamed(pcName);
}

void CAppClientItemNetCharacterLinks::ShowRandomSocialAction(std::int32_t iAction)
{
    if (CAppSocialActionSystem* pkActions = CAppSocialActionSystem::GetInstancePointer())
        pkActions->PerformAction(iAction);
}

void CAppClientItemNetWindowLinks::ShowLoot(std::uint32_t uiEntryID, std::uint32_t uiObjectID)
{
    CAppLootingSystem::GetInstance()->OnItemPicked(uiEntryID, static_cast<std::int32_t>(uiObjectID));
}

void CAppClientItemNetShipLinks::SetSeaState(std::uint32_t uiState, std::uint8_t ucDayTime)
{
    // The day time is kept with its arrival as the base an ocean entered later starts its light from.
    CAppSceneOcean::SetDayTimeBase(ucDayTime, CAppFrameTimer::GetGlobal().GetAccumTime());
    CAppShipStatusWindow::GetInstance()->SetSailDays(static_cast<std::int32_t>(uiState));
    CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    if (auto* pkOcean = NiCastTo<CAppSceneOcean>(pkScenes ? pkScenes->GetCurrentScene() : nullptr))
        pkOcean->ApplyDayTime(ucDayTime);
}

void CAppClientItemNetMessageLinks::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    if (!pkTable || !pcKey)
        return;
    std::vector<CAppMessageArg> kValues;
    for (const std::string& kArg : kArgs)
        kValues.emplace_back(kArg);
    CAppGameMessageDispatcher::GetInstance()->Dispatch(
        kValues.empty() ? pkTable->GetEntry(pcKey) : pkTable->FormatEntryArgs(pcKey, kValues.data(), kValues.size()));
}

void CAppClientItemNetMessageLinks::ShowSystemLine(const char* pcKey, bool)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer();
    if (!pkTable || !pkChat || !pcKey)
        return;
    const char* pcText = pkTable->GetString(pcKey);
    pkChat->AddSystemLine(CAppChattingSystem::SYSTEM, pcText ? pcText : pcKey);
}

void CAppClientItemNetMessageLinks::PlayEventSound(const char* pcName)
{
    CAppEventSound::GetInstance()->Play(pcName);
}

void CAppClientItemNetWindowLinks::OnJobChanged(std::uint32_t uiNewClass)
{
    CAppChangeJobSystem::GetInstance()->OnJobChanged(static_cast<std::int32_t>(uiNewClass));
}

void CAppClientItemNetPanelLinks::SetPanelTarget(std::uint32_t uiObjectID, std::uint32_t uiLevel)
{
    CAppTargetInfoSystem::GetInstance()->OnSelectAnswer(0, uiObjectID, static_cast<std::int32_t>(uiLevel));
}

void CAppClientItemNetPanelLinks::ClearPanelTarget()
{
    CAppTargetInfoSystem::GetInstance()->ClearTarget();
}

void CAppClientItemNetPanelLinks::ConfirmPanelTarget()
{
    CAppTargetInfoSystem::GetInstance()->OnReleaseAnswer(0);
}

std::uint32_t CAppClientItemNetPanelLinks::GetPanelTargetID()
{
    const CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstancePointer();
    return pkTarget ? static_cast<std::uint32_t>(pkTarget->GetTargetId()) : 0xFFFFFFFFu;
}

void CAppClientItemNetPanelLinks::ShowPanelTargetName(const char* pcName)
{
    CAppTargetInfoSystem::GetInstance()->SetTargetName(pcName);
}

void CAppClientItemNetSkillWindowLinks::SkillWindowEvent(std::int32_t iSubtype, std::uint32_t uiA, std::uint32_t uiB,
                                                         std::uint32_t uiC, const char* pcBlock,
                                                         std::uint32_t uiBlockSize)
{
    CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstance();
    switch (iSubtype)
    {
    case 37:
        // Side, points, entry count and the 4-byte entries; a count past the message is cut to what arrived.
        pkWindow->OnSkillReset(static_cast<std::int32_t>(uiA), static_cast<std::int32_t>(uiB),
                               uiC <= uiBlockSize / 4 ? uiC : uiBlockSize / 4,
                               reinterpret_cast<const std::uint8_t*>(pcBlock));
        break;
    case 38:
        pkWindow->SetResetPoints(0, static_cast<std::int32_t>(uiA));
        pkWindow->SetResetPoints(1, static_cast<std::int32_t>(uiB));
        break;
    case 40:
        pkWindow->OnSkillLearnt(static_cast<std::int32_t>(uiB), static_cast<std::uint8_t>(uiA),
                                static_cast<std::uint16_t>(uiC), nullptr);
        break;
    case 42:
        pkWindow->OnSkillLevelUp(static_cast<std::uint8_t>(uiA), static_cast<std::uint16_t>(uiB));
        break;
    case 43:
        // New skill points: the tutorials of the points gained (event 0).
        pkWindow->SetSkillPoints(static_cast<std::int32_t>(uiA), static_cast<std::int32_t>(uiB));
        if (CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstancePointer())
            pkTutorial->OnSkillEvent(0);
        break;
    case 72:
    case 73:
        pkWindow->SetToggleFromServer(static_cast<std::int32_t>(uiA), static_cast<std::uint16_t>(uiB), iSubtype == 72);
        break;
    default:
        break;
    }
}

bool CAppClientItemNetInventoryLinks::HasItem(std::uint16_t usSerial)
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    return pkInventory && pkInventory->FindItemBySerial(usSerial);
}

std::int32_t CAppClientItemNetInventoryLinks::GetItemSlot(std::uint16_t usSerial)
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    const CAppItemBase* pkItem = pkInventory ? pkInventory->FindItemBySerial(usSerial) : nullptr;
    return pkItem && pkItem->GetStorage() == 0 ? pkItem->GetSlot() : -1;
}

void CAppClientItemNetInventoryLinks::SetItemSlot(std::uint16_t usSerial, std::int32_t iSlot)
{
    if (CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer(); pkInventory && iSlot >= 0)
        pkInventory->MoveToBagSlot(usSerial, static_cast<std::uint16_t>(iSlot));
}

void CAppClientItemNetInventoryLinks::ClearSlot(std::int32_t iSlot)
{
    if (CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer(); pkInventory && iSlot >= 0)
        pkInventory->PlaceInBag(static_cast<std::uint16_t>(iSlot), nullptr);
}

namespace
{
// Where the obtained-item record keeps the seal and fusion options.
constexpr std::uint32_t SEAL_COUNT_AT = 25;
constexpr std::uint32_t SEALS_AT = 26;
constexpr std::uint32_t FUSION_COUNT_AT = 66;
constexpr std::uint32_t FUSION_PAIRS_AT = 67;
constexpr std::uint32_t FUSION_VALUES_AT = 147;
constexpr std::uint32_t OPTIONS_END = 307;
// The pet block a pet item takes: its pet record, right after the options.
constexpr std::uint32_t PET_BLOCK_AT = OPTIONS_END;
constexpr std::uint32_t PET_BLOCK_END = PET_BLOCK_AT + CAppItemBase::PET_RECORD_SIZE;

std::int32_t RecordI32(const char* pcRecord, std::uint32_t uiAt)
{
    std::uint32_t ui = 0;
    for (std::uint32_t i = 0; i < 4; ++i)
        ui |= std::uint32_t(static_cast<std::uint8_t>(pcRecord[uiAt + i])) << (8 * i);
    return static_cast<std::int32_t>(ui);
}
} // namespace

void CAppClientItemNetLinks::CopyItemOptions(const CAppNetItem& kItem, CAppServerItemRecord& kRecord)
{
    // A record too short for its options leaves the item without them; the counts are bounded by the inventory.
    const char* pcRecord = kItem.m_pcRecord;
    if (!pcRecord || kItem.m_uiRecordSize < OPTIONS_END)
        return;
    kRecord.m_iSealCount = static_cast<std::uint8_t>(pcRecord[SEAL_COUNT_AT]);
    for (std::uint32_t i = 0; i < CAppServerItemRecord::SEAL_CNT; ++i)
        std::memcpy(kRecord.m_aaucSeals[i], pcRecord + SEALS_AT + i * 8, 8);
    kRecord.m_iFusionCount = static_cast<std::uint8_t>(pcRecord[FUSION_COUNT_AT]);
    constexpr std::uint32_t FUSIONS = CAppServerItemRecord::FUSION_CNT;
    for (std::uint32_t i = 0; i < FUSIONS; ++i)
    {
        kRecord.m_aaiFusionPairs[i][0] = RecordI32(pcRecord, FUSION_PAIRS_AT + i * 8);
        kRecord.m_aaiFusionPairs[i][1] = RecordI32(pcRecord, FUSION_PAIRS_AT + i * 8 + 4);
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

bool CAppClientItemNetInventoryLinks::AddItem(const CAppNetItem& kItem)
{
    CAppServerItemRecord kRecord;
    kRecord.m_usSerial = kItem.m_usSerial;
    kRecord.m_ucInvenIndex = kItem.m_ucInvenIndex;
    kRecord.m_iKind = kItem.m_ucType;
    kRecord.m_usIndex = kItem.m_usIndex;
    kRecord.m_iStorage = kItem.m_ucStorage;
    // A position of 0xFFFF leaves the place to the inventory.
    kRecord.m_iSlot = kItem.m_usPosition == 0xFFFF ? -1 : kItem.m_usPosition;
    kRecord.m_aucUpgrade[0] = static_cast<std::uint8_t>(kItem.m_usUpgrade & 0xFF);
    kRecord.m_aucUpgrade[1] = static_cast<std::uint8_t>(kItem.m_usUpgrade >> 8);
    kRecord.m_iExpiry = static_cast<std::int32_t>(kItem.m_uiExpiry);
    kRecord.m_iAmount = kItem.m_usAmount;
    kRecord.m_ucBound = kItem.m_ucInfoByte;
    CAppClientItemNetLinks::CopyItemOptions(kItem, kRecord);
    return CAppInventorySystem::GetInstance()->CreateItemFromServer(kRecord) != nullptr;
}

void CAppClientItemNetInventoryLinks::RemoveItem(std::uint16_t usSerial)
{
    if (CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer())
        pkInventory->RemoveItem(usSerial);
}

void CAppClientItemNetInventoryLinks::UpdateAmount(std::uint32_t uiStorage, std::uint16_t usSerial,
                                                   std::uint16_t usSlot)
{
    // The move answer: the item's new place (slot 0xFFFF: the first free bag slot).
    if (CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer())
        pkInventory->ApplyMoveResult(static_cast<std::int32_t>(uiStorage), usSerial,
                                     usSlot == 0xFFFF ? -1 : static_cast<std::int32_t>(usSlot));
}

void CAppClientItemNetInventoryLinks::SetItemAmount(std::uint16_t usSerial, std::uint16_t usAmount,
                                                    std::uint8_t ucStorage, std::uint32_t uiReason)
{
    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    const CAppItemBase* pkItem = pkInventory ? pkInventory->FindItemBySerial(usSerial) : nullptr;
    if (!pkItem)
        return;
    if (ucStorage == 2)
        pkInventory->SetGoodsAmount(pkItem->GetInvenIndex(), usAmount);
    else
        pkInventory->SetItemAmount(static_cast<std::int32_t>(uiReason), pkItem->GetInvenIndex(), usAmount);
}

void CAppClientItemNetInventoryLinks::SetExtraSlots(std::int32_t iExtraSlots)
{
    if (iExtraSlots >= 0)
        CAppInventorySystem::GetInstance()->ApplyBagSize(static_cast<std::uint32_t>(iExtraSlots));
}

void CAppClientItemNetInventoryLinks::SetLayout(std::int32_t iLayout)
{
    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstance();
    pkInventory->SetWeaponSet(iLayout);
    pkInventory->PlayWeaponChangeSound();
}

void CAppClientItemNetInventoryLinks::RefreshInventory()
{
    // Move, pet and link answers of one frame refresh the icons once, at the inventory's next update.
    if (CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer())
        pkInventory->RequestRefreshAll();
}

void CAppClientItemNetInventoryLinks::SetShellLink(std::int16_t sSerial)
{
    CAppInventorySystem::GetInstance()->SetShellLink(static_cast<std::uint16_t>(sSerial));
}

void CAppClientItemNetInventoryLinks::SetIndexedLink(std::uint8_t ucIndex, std::int16_t sSerial, std::uint32_t uiType)
{
    // The unlink value names no item: the set links nothing.
    CAppInventorySystem::GetInstance()->SetAmmoLink(ucIndex, static_cast<std::int32_t>(uiType), sSerial);
}

void CAppClientItemNetInventoryLinks::SetConsumableLink(std::uint16_t usValue)
{
    CAppInventorySystem::GetInstance()->SetCrewItem(static_cast<std::int16_t>(usValue));
}

void CAppClientItemNetInventoryLinks::SetCoolTime(std::uint8_t ucGroup, std::uint32_t uiMilliseconds)
{
    CAppInventorySystem::GetInstance()->StartCooldown(ucGroup, static_cast<float>(uiMilliseconds) / 1000.0f);
}

std::int32_t CAppClientItemNetShipLinks::GetCurrentShipSlot()
{
    const CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
    return pkFleet ? pkFleet->GetSelectedSlot() : CAppShipStatusWindow::NO_SLOT;
}

void CAppClientItemNetShipLinks::SetShipHP(std::uint8_t ucSlot, std::uint32_t uiA, std::uint32_t uiB)
{
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
    pkFleet->SetEnergy(ucSlot, static_cast<std::int32_t>(uiA));
    pkFleet->SetMaxEnergy(static_cast<std::int32_t>(uiB));
}

void CAppClientItemNetShipLinks::SetShipStat(std::uint32_t uiIndex, std::uint32_t uiValue)
{
    if (uiIndex < static_cast<std::uint32_t>(CAppShipStatusWindow::STAT_COUNT))
        CAppShipStatusWindow::GetInstance()->SetShipStat(static_cast<std::int32_t>(uiIndex),
                                                         static_cast<std::int32_t>(uiValue));
}

void CAppClientItemNetShipLinks::RefreshShipStats()
{
    CAppShipStatusWindow::GetInstance()->RefreshShipStats();
    if (CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstancePointer())
        pkOcean->RefreshCannonRange();
}

void CAppClientItemNetCharacterLinks::SetExperience(std::uint32_t uiKind, double dExperience)
{
    CAppCharacterStatusWindow::GetInstance()->SetExperience(static_cast<std::int32_t>(uiKind), dExperience);
}

void CAppClientItemNetCharacterLinks::OnLevelUp(std::uint8_t ucKind, std::uint8_t ucLevel)
{
    CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstance();
    pkStatus->SetLevel(ucKind, ucLevel);
    // The tutorials the new levels admit (armed at the next map entry), then the level event.
    if (CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstancePointer())
    {
        pkTutorial->RebuildEligible(pkStatus->GetLevel(0), pkStatus->GetLevel(1));
        pkTutorial->OnLevelEvent(pkStatus->GetLevel(0), pkStatus->GetLevel(1));
    }
}

void CAppClientItemNetCharacterLinks::OnTutorialItemUse(std::uint8_t ucInvenIndex)
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    const CAppItemBase* pkItem = pkInventory ? pkInventory->FindItemByInvenIndex(ucInvenIndex) : nullptr;
    if (CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstancePointer(); pkTutorial && pkItem)
        pkTutorial->OnItemEvent(0, pkItem->GetItemCode());
}

namespace
{
CAppActorBase* FindBuffActor(std::uint32_t uiObjectID)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
    return pkObject ? NiCastTo<CAppActorBase>(pkObject) : nullptr;
}
} // namespace

// The buff and skill-state messages become the buff commands: the local player's run at once, any other
// object's wait in the object command queue's low lane.
void CAppClientItemNetBuffLinks::AddBuff(const CAppBuffArgs& kBuff, bool bOwn)
{
    CmdAddBuf kCommand;
    kCommand.SetInfo(kBuff.m_uiObjectID, static_cast<std::int32_t>(kBuff.m_usValue), kBuff.m_sBuffID, kBuff.m_ucKind,
                     kBuff.m_fTime, kBuff.m_ucExtra, kBuff.m_iCaster);
    CmdAddBuf::Dispatch(kCommand, bOwn);
}

void CAppClientItemNetBuffLinks::RemoveBuff(std::uint32_t uiObjectID, std::uint32_t uiValue, std::uint8_t ucSecond,
                                            std::uint8_t ucActType, std::uint16_t usActIndex, bool bOwn)
{
    CmdDelBuf kCommand;
    kCommand.SetInfo(uiObjectID, static_cast<std::int32_t>(uiValue), ucSecond, ucActType, usActIndex);
    CmdDelBuf::Dispatch(kCommand, bOwn);
}

void CAppClientItemNetBuffLinks::AddResp(std::uint32_t uiObjectID, std::uint8_t ucKind, std::int16_t sID,
                                         std::int32_t iLast, bool bOwn)
{
    CmdAddResp kCommand;
    kCommand.SetInfo(uiObjectID, ucKind, sID, iLast != 0);
    CmdAddResp::Dispatch(kCommand, bOwn);
}

void CAppClientItemNetBuffLinks::RemoveResp(std::uint32_t uiObjectID, std::uint8_t ucKind, std::uint16_t usID,
                                            bool bOwn)
{
    CmdDelResp kCommand;
    kCommand.SetInfo(uiObjectID, ucKind, usID);
    CmdDelResp::Dispatch(kCommand, bOwn);
}

void CAppClientItemNetWorldLinks::RemoveEquipItem(std::uint32_t uiObjectID, std::uint8_t ucValue, bool bOwn)
{
    if (bOwn)
    {
        CmdRemoveItem kCommand;
        kCommand.SetInfo(uiObjectID, ucValue);
        kCommand.Execute();
        return;
    }
    auto* pkCommand = new CmdRemoveItem;
    pkCommand->SetInfo(uiObjectID, ucValue);
    CAppGlobalLockGuard kLock;
    CAppObjectCommandQueue::GetInstance()->PostLow(pkCommand);
}

void CAppClientItemNetWorldLinks::PlayerAllInfo(const char* pcRecord, std::uint32_t uiSize)
{
    auto* pkCommand = new CmdRecvPlayerAllInfoResult;
    if (!pkCommand->SetData(pcRecord, uiSize))
    {
        delete pkCommand;
        return;
    }
    CAppGlobalLockGuard kLock;
    CAppObjectCommandQueue::GetInstance()->PostLow(pkCommand);
}

void CAppClientItemNetWorldLinks::SetObjectTitle(std::uint32_t uiObjectID, std::uint32_t uiValue, bool bOwn)
{
    const auto iValue = static_cast<std::int32_t>(uiValue);
    if (bOwn)
    {
        CAppMainActorHud::SetPendingValue(iValue);
        if (CAppActorBase* pkAvatar = NiCastTo<CAppActorBase>(GetAvatar()))
            pkAvatar->SetVisualValue(iValue);
    }
    else if (CAppActorBase* pkActor = FindBuffActor(uiObjectID))
        pkActor->SetVisualValue(iValue);
}

void CAppClientItemNetCharacterLinks::SetCurrentHP(std::int32_t iHP)
{
    CAppCharacterStatusWindow::GetInstance()->SetHP(iHP);
}

void CAppClientItemNetCharacterLinks::SetCurrentACT(std::int32_t iACT)
{
    CAppCharacterStatusWindow::GetInstance()->SetACT(iACT);
}

void CAppClientItemNetCharacterLinks::SetStat(std::uint32_t uiIndex, std::uint32_t uiValue)
{
    if (uiIndex < static_cast<std::uint32_t>(CAppCharacterStatusWindow::STAT_COUNT))
        CAppCharacterStatusWindow::GetInstance()->SetStat(static_cast<std::int32_t>(uiIndex),
                                                          static_cast<std::int32_t>(uiValue));
}

void CAppClientItemNetCharacterLinks::RefreshStats()
{
    CAppCharacterStatusWindow::GetInstance()->RefreshStats();
}

void CAppClientItemNetCharacterLinks::SetCharStats(const char* pcRecord, std::uint32_t uiSize)
{
    // Eight base stats, STR to BAL.
    CAppMsgReader kReader(pcRecord, uiSize);
    std::uint16_t ausStats[8] = {};
    for (std::uint16_t& usStat : ausStats)
        kReader.U16(usStat);
    if (!kReader.Failed())
        CAppCharacterStatusWindow::GetInstance()->SetBaseStats(ausStats);
}

void CAppClientItemNetCharacterLinks::SetCharValue(std::uint32_t uiValue)
{
    CAppCharacterStatusWindow::GetInstance()->SetInitStatusPointValue(uiValue);
}

void CAppClientItemNetCharacterLinks::SetStatusPoints(std::uint16_t usPoints)
{
    CAppCharacterStatusWindow::GetInstance()->SetStatusPoint(usPoints);
}

void CAppClientItemNetCharacterLinks::SetAvatarName(const char* pcName)
{
    CAppCharacterStatusWindow::GetInstance()->SetName(pcName);
}

void CAppClientItemNetCharacterLinks::SetAvatarFeature(std::uint32_t uiClassWord)
{
    CAppCharacterStatusWindow::GetInstance()->SetFeature(uiClassWord);
}

void CAppClientItemNetLinks::ShowGameMessage(const char* pcKey, const char* pcArg)
{
    s_kItemNetMessageLinks.ShowMessage(pcKey, pcArg ? std::vector<std::string>{pcArg} : std::vector<std::string>{});
}

bool CAppClientItemNetLinks::IsShowExpOn()
{
    const CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    return pkOptions && pkOptions->IsExpShown();
}

void CAppClientItemNetLinks::OnLevelChanged(std::int32_t, const char* pcEffectFile)
{
    CAppObjectBase* pkAvatar = GetAvatar();
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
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
    return pkParam && pkParam->SendStatIncrease(1, 8);
}

std::int32_t CAppClientItemNetLinks::GetWorldType()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages ? pkStages->GetWorldType() : 0;
}

bool CAppClientItemNetLinks::SendStatPoint(std::uint8_t ucStat)
{
    // One byte, the stat index.
    CAppParamMsgProtocolManager* pkParam = CAppParamMsgProtocolManager::Get();
    return pkParam && pkParam->SendClassInit(ucStat);
}

void CAppClientItemNetSkillWindowLinks::RefreshPetSkills()
{
    if (CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer())
        pkWindow->RefreshPetSlotButtons();
}

void CAppClientItemNetInventoryLinks::DropExpiryNotice(std::uint16_t usSerial)
{
    CAppCashItemExpirySystem::GetInstance()->ShowExpiryNotice(usSerial);
}

bool CAppClientItemNetWindowLinks::ServiceAnswer(std::int32_t iFamily, std::int32_t iSubtype, const char* pcMsg,
                                                 std::uint32_t uiLength)
{
    if (iFamily == 7 && iSubtype == 181)
        return CAppCashListSystem::GetInstance()->OnListMessage(pcMsg, uiLength);
    if (iFamily == 7 && iSubtype == 183)
        return CAppCashListSystem::GetInstance()->OnMovedMessage(pcMsg, uiLength);
    if ((iFamily == 15 && (iSubtype == 6 || iSubtype == 7 || iSubtype == 13 || iSubtype == 14 || iSubtype == 16 ||
                           iSubtype == 17 || iSubtype == 42 || iSubtype == 43 || iSubtype == 51 || iSubtype == 52)) ||
        (iFamily == 7 && iSubtype == 90))
        return CAppClientItemServiceLinks::RouteAnswer(iFamily, iSubtype, pcMsg, uiLength);
    if (iFamily == 7 && iSubtype == 151)
    {
        // A refused opening (the handler hid the window): the random box window starts over empty.
        if (CAppRandomBoxSystem* pkBox = CAppRandomBoxSystem::GetInstancePointer())
            pkBox->Reset();
        return true;
    }
    return false;
}
