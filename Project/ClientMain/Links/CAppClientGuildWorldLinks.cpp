/*
 * Connects the guild systems' two interfaces, one for requests and one for questions about the
 * world, to the rest of the client through a single static object. Requests look up a protocol
 * manager at call time and return its send result, or false when there is no such manager. World
 * calls look up the owning system in the same way and fall back to a neutral answer, such as
 * false, 0 or an empty string, when it is absent. The class holds no fields, so nothing is cached
 * between calls. Install must run before the guild systems can reach this object, and Uninstall
 * withdraws it.
 */
#include "CAppClientGuildWorldLinks.h"

#include "AppGameAccessors.h"
#include "AppItemTables.h"
#include "CAppActorHeadInfo.h"
#include "CAppAvatarActor.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppChatGameServices.h"
#include "CAppChattingSystem.h"
#include "CAppCommunitySystem.h"
#include "CAppDownMsgProtocolManager.h"
#include "CAppGuildMsgProtocolManager.h"
#include "CAppGuildWarMsgProtocolManager.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppNetworkManager.h"
#include "CAppNoteSystemManager.h"
#include "CAppObjectRegistry.h"
#include "CAppPartyMsgProtocolManager.h"
#include "CAppPartySystem.h"
#include "CAppPortraitSystem.h"
#include "CAppStringTable.h"
#include "CAppUserActor.h"

namespace
{
// Static storage keeps this object alive for as long as the raw pointers handed out by Install can
// be in use. Neither interface owns it, so it must not be deleted through them.
CAppClientGuildWorldLinks s_kGuildWorldLinks;

// The consumable kind and the guild upgrade items' type value of its table.
constexpr std::int32_t GUILD_UPGRADE_ITEM_KIND = 22;
constexpr std::int32_t GUILD_UPGRADE_ITEM_TYPE = 33;

// The manager is fetched anew for each request and may be null, so callers test it before sending.
CAppGuildMsgProtocolManager* GuildFamily()
{
    return CAppGuildMsgProtocolManager::Get();
}

// The download family has no accessor of its own here, so it is looked up in the network manager
// by family number. The static_cast is unchecked: it holds only while the manager registered under
// FAMILY really is a CAppDownMsgProtocolManager. A null result stays null through the cast.
CAppDownMsgProtocolManager* DownFamily()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    return pkNetwork ? static_cast<CAppDownMsgProtocolManager*>(
                           pkNetwork->GetProtocolManager(CAppDownMsgProtocolManager::FAMILY))
                     : nullptr;
}
} // namespace

void CAppClientGuildWorldLinks::Install()
{
    // The same object is registered twice, each time converted to a different base class. The two
    // stored pointers can therefore differ in address though they belong to one object.
    CAppGuildRequests::Set(&s_kGuildWorldLinks);
    CAppGuildWorld::Set(&s_kGuildWorldLinks);
}

void CAppClientGuildWorldLinks::Uninstall()
{
    // Each interface is cleared only while it still points to this object, so an implementation
    // set later by someone else stays in place. The two tests are independent: one interface may
    // have been replaced and the other not.
    if (CAppGuildRequests::Get() == &s_kGuildWorldLinks)
        CAppGuildRequests::Set(nullptr);
    if (CAppGuildWorld::Get() == &s_kGuildWorldLinks)
        CAppGuildWorld::Set(nullptr);
}

// --- Requests ---

bool CAppClientGuildWorldLinks::SendCreateGuild(const char* pcName)
{
    CAppGuildMsgProtocolManager* pkFamily = GuildFamily();
    // The && keeps the call from running on a null manager. False therefore means either that
    // there is no manager or that the manager itself returned false; callers cannot tell the two
    // apart. The other guild requests follow the same pattern.
    return pkFamily && pkFamily->SendCreateGuild(pcName);
}

bool CAppClientGuildWorldLinks::SendDisbandGuild()
{
    CAppGuildMsgProtocolManager* pkFamily = GuildFamily();
    return pkFamily && pkFamily->SendDissolveGuild();
}

bool CAppClientGuildWorldLinks::SendRequestGuildList()
{
    CAppGuildMsgProtocolManager* pkFamily = GuildFamily();
    return pkFamily && pkFamily->SendRequestGuildList();
}

// The index is an item's own inventory index, the kind of value FindGuildUpgradeItem returns in
// ucIndex, and not a position in the bag scan.
bool CAppClientGuildWorldLinks::SendUpgradeGuild(std::uint8_t ucInventoryIndex)
{
    CAppGuildMsgProtocolManager* pkFamily = GuildFamily();
    return pkFamily && pkFamily->SendUpgradeGuild(ucInventoryIndex);
}

bool CAppClientGuildWorldLinks::SendChangeNotice(const char* pcText)
{
    CAppGuildMsgProtocolManager* pkFamily = GuildFamily();
    return pkFamily && pkFamily->SendChangeGuildNotice(pcText);
}

bool CAppClientGuildWorldLinks::SendSelectEmblem(std::uint32_t uiEmblem)
{
    CAppGuildMsgProtocolManager* pkFamily = GuildFamily();
    return pkFamily && pkFamily->SendSelectGuildEmblem(uiEmblem);
}

bool CAppClientGuildWorldLinks::SendJoinAsk(std::uint32_t uiGuildID, const char* pcText)
{
    CAppGuildMsgProtocolManager* pkFamily = GuildFamily();
    return pkFamily && pkFamily->SendGuildJoinAsk(uiGuildID, pcText);
}

bool CAppClientGuildWorldLinks::SendAnswerCandidate(bool bAccept, std::uint32_t uiCandidateID)
{
    CAppGuildMsgProtocolManager* pkFamily = GuildFamily();
    return pkFamily && pkFamily->SendAnswerGuildCandidate(bAccept, uiCandidateID);
}

bool CAppClientGuildWorldLinks::SendLeaveGuild()
{
    CAppGuildMsgProtocolManager* pkFamily = GuildFamily();
    return pkFamily && pkFamily->SendLeaveGuild();
}

bool CAppClientGuildWorldLinks::SendCancelJoinAsk()
{
    CAppGuildMsgProtocolManager* pkFamily = GuildFamily();
    return pkFamily && pkFamily->SendCancelGuildJoinAsk();
}

bool CAppClientGuildWorldLinks::SendInvite(const char* pcName)
{
    CAppGuildMsgProtocolManager* pkFamily = GuildFamily();
    return pkFamily && pkFamily->SendGuildInvite(pcName);
}

bool CAppClientGuildWorldLinks::SendAnswerInvitation(std::uint32_t uiFirstID, std::uint32_t uiSecondID,
                                                     std::uint8_t ucAnswer, const char* pcGuildName)
{
    CAppGuildMsgProtocolManager* pkFamily = GuildFamily();
    return pkFamily && pkFamily->SendAnswerGuildInvite(uiFirstID, uiSecondID, ucAnswer, pcGuildName);
}

bool CAppClientGuildWorldLinks::SendKickMember(std::uint32_t uiMemberID)
{
    CAppGuildMsgProtocolManager* pkFamily = GuildFamily();
    return pkFamily && pkFamily->SendGuildMemberKick(uiMemberID);
}

bool CAppClientGuildWorldLinks::SendRequestInfoText(std::uint32_t uiID)
{
    CAppGuildMsgProtocolManager* pkFamily = GuildFamily();
    return pkFamily && pkFamily->SendRequestMemberInfoText(uiID);
}

bool CAppClientGuildWorldLinks::SendMyInfoText(const char* pcText)
{
    CAppGuildMsgProtocolManager* pkFamily = GuildFamily();
    return pkFamily && pkFamily->SendChangeMyInfoText(pcText);
}

bool CAppClientGuildWorldLinks::SendChangeMemberGrade(std::int32_t iGrade, std::uint32_t uiMemberID)
{
    CAppGuildMsgProtocolManager* pkFamily = GuildFamily();
    // The grade is signed in the interface and unsigned in the protocol manager. No range is
    // checked here, so a negative grade would wrap: -1 becomes 4294967295.
    return pkFamily && pkFamily->SendChangeGuildMemberGrade(static_cast<std::uint32_t>(iGrade), uiMemberID);
}

bool CAppClientGuildWorldLinks::SendChangeMaster(std::uint32_t uiMemberID)
{
    CAppGuildMsgProtocolManager* pkFamily = GuildFamily();
    return pkFamily && pkFamily->SendChangeGuildMaster(uiMemberID);
}

// Here true means refusal, the reverse of the bAccept flag in SendAnswerCandidate. The flag is
// passed on without inversion.
bool CAppClientGuildWorldLinks::SendAnswerTransfer(bool bRefuse)
{
    CAppGuildMsgProtocolManager* pkFamily = GuildFamily();
    return pkFamily && pkFamily->SendAnswerGuildTransfer(bRefuse);
}

bool CAppClientGuildWorldLinks::SendRequestGuildInfo(std::uint32_t uiGuildID)
{
    CAppGuildMsgProtocolManager* pkFamily = GuildFamily();
    return pkFamily && pkFamily->SendRequestGuildIntroduce(uiGuildID);
}

bool CAppClientGuildWorldLinks::SendChangeIntro(const char* pcText)
{
    CAppGuildMsgProtocolManager* pkFamily = GuildFamily();
    return pkFamily && pkFamily->SendChangeGuildIntroduce(pcText);
}

// Unlike the guild list, the member list is requested through the download family. The number 86
// selects it, and SendRequestCandidateList differs only in using 88.
bool CAppClientGuildWorldLinks::SendRequestMemberList()
{
    CAppDownMsgProtocolManager* pkFamily = DownFamily();
    return pkFamily && pkFamily->SendDownloadRequest(86);
}

bool CAppClientGuildWorldLinks::SendRequestCandidateList()
{
    CAppDownMsgProtocolManager* pkFamily = DownFamily();
    return pkFamily && pkFamily->SendDownloadRequest(88);
}

// Both IDs keep their order and bit pattern; only the signedness changes for the party family. A
// value of -1 would go out as 4294967295, so callers must pass real IDs.
bool CAppClientGuildWorldLinks::SendPartyInvite(std::int32_t iSecondID, std::int32_t iObjectID)
{
    const CAppPartyMsgProtocolManager* pkFamily = CAppPartyMsgProtocolManager::Get();
    return pkFamily &&
           pkFamily->SendPartyInvite(static_cast<std::uint32_t>(iSecondID), static_cast<std::uint32_t>(iObjectID));
}

bool CAppClientGuildWorldLinks::SendPartyMake(std::int32_t iSecondID, std::int32_t iObjectID)
{
    const CAppPartyMsgProtocolManager* pkFamily = CAppPartyMsgProtocolManager::Get();
    // The third argument is always 0 here, because the guild interface offers callers no way to
    // choose it.
    return pkFamily &&
           pkFamily->SendPartyMake(static_cast<std::uint32_t>(iSecondID), static_cast<std::uint32_t>(iObjectID), 0);
}

// --- The world ---

void CAppClientGuildWorldLinks::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    // Without the message service the message is dropped silently; it is not queued for later.
    if (CAppChatGameServices* pkMessages = CAppChatGameServices::Get())
        pkMessages->ShowMessage(pcKey, kArgs);
}

bool CAppClientGuildWorldLinks::IsPortWarStage()
{
    return CAppGuildWarMsgProtocolManager::IsPortWarStage();
}

bool CAppClientGuildWorldLinks::IsNpcDialogOpen()
{
    // A portrait system that does not exist counts as a closed dialog.
    const CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer();
    return pkPortrait && pkPortrait->IsShown();
}

void CAppClientGuildWorldLinks::SetNpcDialogStage(std::int32_t iStage)
{
    if (CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer())
        pkPortrait->ChangeStage(iStage);
}

// The text of a string-table key becomes the dialog's text, its stage kept.
void CAppClientGuildWorldLinks::SetNpcDialogText(const char* pcKey)
{
    CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer();
    // A null key leaves the current dialog text alone, and this test also makes the key usable as
    // the fallback text below.
    if (!pkPortrait || !pcKey)
        return;
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    const char* pcText = pkTable ? pkTable->GetString(pcKey) : nullptr;
    // The -1 stands in place of a stage number, so that only the text changes. If the table is
    // missing or gives no text, the key itself is shown, which keeps the dialog from going blank
    // and makes a missing entry visible.
    pkPortrait->ChangeStageWithText(-1, pcText ? pcText : pcKey);
}

double CAppClientGuildWorldLinks::GetMoney()
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    // With no inventory the player counts as having no money, so a cost check against this value
    // fails for any positive price.
    return pkInventory ? pkInventory->GetMoney() : 0.0;
}

std::int32_t CAppClientGuildWorldLinks::GetLevel(std::int32_t iKind)
{
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    // The kind is handed on unchanged; a missing status window gives level 0, which fails any
    // minimum level above 0.
    return pkStatus ? pkStatus->GetLevel(iKind) : 0;
}

std::string CAppClientGuildWorldLinks::GetAvatarName()
{
    const CAppAvatarActor* pkAvatar = GetAvatarActor();
    // An empty string means there is no avatar. HasAvatarActor answers that question directly.
    return pkAvatar ? pkAvatar->GetName() : std::string();
}

bool CAppClientGuildWorldLinks::HasAvatarActor()
{
    return GetAvatarActor() != nullptr;
}

void CAppClientGuildWorldLinks::SetAvatarGuild(std::int32_t iGrade, const std::string& kName, std::uint32_t uiEmblem)
{
    // The emblem arrives as one packed number and is split for the actor: the lowest byte becomes
    // one part and the upper 16 bits the other. For example 0x00030005 gives 5 and 3. Bits 8 to 15
    // are not passed on. SetAvatarHeadEmblem, in contrast, hands over the whole packed value, so
    // the two must be given the same packing.
    if (CAppAvatarActor* pkAvatar = GetAvatarActor())
        pkAvatar->SetGuild(iGrade, kName.c_str(), static_cast<std::uint8_t>(uiEmblem),
                           static_cast<std::int16_t>(uiEmblem >> 16));
}

void CAppClientGuildWorldLinks::SetAvatarHeadEmblem(std::uint32_t uiEmblem)
{
    CAppAvatarActor* pkAvatar = GetAvatarActor();
    // Both the avatar and its head display may be absent; the conditional covers the first and the
    // if covers the second.
    if (CAppActorHeadInfo* pkHead = pkAvatar ? pkAvatar->GetHeadInfo() : nullptr)
        pkHead->SetGuildEmblem(uiEmblem);
}

// Works on any user actor, found by object ID, and not just on the player's own avatar. Each
// lookup step passes null along, so an unknown ID, an object of another class or an actor without
// a head display ends in no action.
void CAppClientGuildWorldLinks::HideHeadEmblem(std::uint32_t uiObjectID)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
    // NiCastTo checks the runtime type and gives null for an object that is not a CAppUserActor,
    // so the ID may belong to any kind of object.
    CAppUserActor* pkActor = pkObject ? NiCastTo<CAppUserActor>(pkObject) : nullptr;
    // All bits set is passed in place of an emblem number. Zero is not used for this.
    if (CAppActorHeadInfo* pkHead = pkActor ? pkActor->GetHeadInfo() : nullptr)
        pkHead->CheckGuildEmblem(0xFFFFFFFFu);
}

bool CAppClientGuildWorldLinks::IsRefused(const char* pcName)
{
    const CAppCommunitySystem* pkCommunity = CAppCommunitySystem::GetInstancePointer();
    // A null name, or a community system that does not exist, counts as not refused.
    return pcName && pkCommunity && pkCommunity->IsRefused(pcName);
}

bool CAppClientGuildWorldLinks::HasPartyMembers()
{
    const CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer();
    return pkParty && pkParty->HasMembers();
}

bool CAppClientGuildWorldLinks::IsPartyLeader()
{
    const CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer();
    // False covers both an ordinary member and a missing party system, so it does not prove that
    // the player is in someone else's party; HasPartyMembers is the separate test for that.
    return pkParty && pkParty->IsLeader();
}

void CAppClientGuildWorldLinks::StartWhisper(const char* pcName)
{
    CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer();
    // Both are checked before anything changes, so the chat never enters the whisper input mode
    // without a target having been set.
    if (!pkChat || !pcName)
        return;
    pkChat->SetWhisperTarget(pcName);
    pkChat->SetInputMode(5, true);
}

void CAppClientGuildWorldLinks::MailTo(const char* pcName)
{
    CAppNoteSystemManager* pkMail = CAppNoteSystemManager::GetInstancePointer();
    if (!pkMail)
        return;
    // The mail window toggles on its send tab (an open one closes); the name is the recipient either way.
    pkMail->OpenWindow(CAppNoteSystemManager::eTabSend);
    pkMail->SetRecipient(pcName);
}

// Scans the bag in slot order and returns the first consumable of the guild upgrade type whose
// amount equals iPerformance. The match is exact: for iPerformance 2, an item with amount 3 is
// passed over. The two outputs are written only on success, so callers must not read them after
// false.
bool CAppClientGuildWorldLinks::FindGuildUpgradeItem(std::int32_t iPerformance, std::uint8_t& ucIndex,
                                                     std::string& kName)
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    if (!pkInventory)
        return false;
    for (std::uint16_t usSlot = 0; usSlot < CAppInventorySystem::BAG_SLOT_CNT; ++usSlot)
    {
        const CAppItemBase* pkItem = pkInventory->GetBagItem(usSlot);
        // The kind test has to come before the cast below, since only items of this kind carry a
        // consumable record. Empty slots and items without table data are skipped as well.
        if (!pkItem || pkItem->GetItemType() != GUILD_UPGRADE_ITEM_KIND || !pkItem->GetItemData())
            continue;
        // GetItemData gives untyped table data for the item, and the cast relies entirely on the
        // kind test above to be valid.
        const auto* pkRecord = reinterpret_cast<const CAppConsumeItemRecord*>(pkItem->GetItemData());
        if (pkRecord->m_iType == GUILD_UPGRADE_ITEM_TYPE && pkRecord->m_iAmount == iPerformance)
        {
            // The index comes from the item itself and not from usSlot, which only drives the
            // scan.
            ucIndex = pkItem->GetInvenIndex();
            // An item without a name gives an empty string, since building a std::string from a
            // null pointer is undefined.
            kName = pkItem->GetName() ? pkItem->GetName() : "";
            return true;
        }
    }
    return false;
}
