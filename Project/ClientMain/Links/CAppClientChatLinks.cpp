/*
 * Serves the chatting system in two roles with one static object: as sender it passes chat lines
 * to the chat protocol manager, and as world it answers questions about the avatar, guild, party
 * and nearby speakers. Apart from that object nothing is stored here; each call fetches the system
 * it needs again, and most have a plain answer for when it is absent. Balloon calls first find the
 * speaker, by name or by object id, then check the distance to the avatar, and then write to the
 * speaker's head display.
 */
#include "CAppClientChatLinks.h"

#include <cstring>
#include <string>

#include "AppCharacterTables.h"
#include "AppDescriptionTables.h"
#include "AppGameAccessors.h"
#include "AppObjectDefine.h"
#include "AppWorldTables.h"
#include "CAppActorHeadInfo.h"
#include "CAppActorManager.h"
#include "CAppChatMsgProtocolManager.h"
#include "CAppChattingSystem.h"
#include "CAppCommunitySystem.h"
#include "CAppContextMenuSystem.h"
#include "CAppDataTableManager.h"
#include "CAppFrameTimer.h"
#include "CAppGameMessageDispatcher.h"
#include "CAppGuildInfo.h"
#include "CAppIconData.h"
#include "CAppLoginSystem.h"
#include "CAppMouseState.h"
#include "CAppNetworkManager.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPartySystem.h"
#include "CAppShipObjectManager.h"
#include "CAppSocialActionSystem.h"
#include "CAppStageManager.h"
#include "CAppStringTable.h"
#include "CAppUserActor.h"
#include "NiAVObject.h"
#include "UICenterMultiLineSysMsgManager.h"
#include "UIIcon.h"
#include "UIIconExplainManager.h"

namespace
{
CAppClientChatLinks s_kChatLinks;
// The sea's world type: balloons belong to the ships there.
constexpr std::int32_t WORLD_SEA = 2;
// Chat balloons are shown while the distance factor 1 - 0.00008 d is at least 0.2: up to 10000 units.
constexpr float BALLOON_RANGE = 10000.0f;

// Fetched again for each send, so no pointer outlives the network manager. Null makes every send
// function return false.
CAppChatMsgProtocolManager* ChatFamily()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    return pkNetwork ? static_cast<CAppChatMsgProtocolManager*>(
                           pkNetwork->GetProtocolManager(CAppChatMsgProtocolManager::FAMILY))
                     : nullptr;
}

// A missing speaker, avatar or scene node counts as out of range, so callers may pass the result
// of a failed lookup directly. The distance is measured in three dimensions, height included, and
// exactly 10000 is still in range.
bool WithinBalloonRange(const CAppObjectBase* pkObject)
{
    const CAppObjectBase* pkAvatar = GetAvatar();
    if (!pkObject || !pkAvatar || !pkObject->GetNode() || !pkAvatar->GetNode())
        return false;
    const NiVector3 kDelta = pkObject->GetNode()->GetTranslate() - pkAvatar->GetNode()->GetTranslate();
    return kDelta.Length() <= BALLOON_RANGE;
}

// An object without a head display is skipped silently.
void ShowBalloon(CAppObjectBase* pkObject, const char* pcText)
{
    if (CAppActorHeadInfo* pkHead = pkObject ? pkObject->GetHeadInfo() : nullptr)
        pkHead->SetChatText(pcText, false);
}
} // namespace

void CAppClientChatLinks::Install()
{
    CAppChattingSystem* pkChat = CAppChattingSystem::GetInstance();
    pkChat->SetSender(&s_kChatLinks);
    pkChat->SetWorld(&s_kChatLinks);
}

void CAppClientChatLinks::Uninstall()
{
    // Both roles are cleared without checking who holds them. When the chatting system is already
    // gone, there is nothing to detach.
    if (CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer())
    {
        pkChat->SetSender(nullptr);
        pkChat->SetWorld(nullptr);
    }
}

bool CAppClientChatLinks::SendChat(std::int32_t iKind, const char* pcText)
{
    CAppChatMsgProtocolManager* pkChat = ChatFamily();
    // False covers both a missing protocol manager and a refused send.
    return pkChat && pkChat->SendChat(static_cast<std::uint32_t>(iKind), pcText);
}

bool CAppClientChatLinks::SendWhisper(const char* pcText, const char* pcTarget)
{
    CAppChatMsgProtocolManager* pkChat = ChatFamily();
    return pkChat && pkChat->SendWhisper(pcText, pcTarget);
}

bool CAppClientChatLinks::SendSpeakerChat(const char* pcText, std::uint8_t ucSlot)
{
    CAppChatMsgProtocolManager* pkChat = ChatFamily();
    return pkChat && pkChat->SendSpeakerChat(pcText, ucSlot);
}

bool CAppClientChatLinks::SendCheat(const char* pcText)
{
    CAppChatMsgProtocolManager* pkChat = ChatFamily();
    return pkChat && pkChat->SendCheat(pcText);
}

bool CAppClientChatLinks::HasAvatar()
{
    return GetAvatar() != nullptr;
}

std::string CAppClientChatLinks::GetAvatarName()
{
    const CAppObjectBase* pkAvatar = GetAvatar();
    return pkAvatar ? pkAvatar->GetName() : std::string();
}

std::string CAppClientChatLinks::GetAccountName()
{
    const CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstancePointer();
    // The name pointer is tested as well, because building a std::string from null is undefined.
    return pkLogin && pkLogin->GetAccountName() ? pkLogin->GetAccountName() : "";
}

void CAppClientChatLinks::ShowItemInfo(const CAppIconItemInfo& kInfo)
{
    // A temporary icon carries the record to the mouse window.
    NiRefPtr<UIIcon> spIcon = new UIIcon("");
    // The smart pointer releases this function's hold on the icon on return, so the icon goes away
    // unless the explain manager keeps its own reference.
    spIcon->SetIconInfo(kInfo);
    UIIconExplainManager::GetInstance()->ShowAtMouse(spIcon.Get());
}

void CAppClientChatLinks::OpenPlayerMenu(std::int32_t iObjectID, const char* pcName)
{
    const CAppMouseState* pkMouse = CAppMouseState::GetInstance();
    // The mouse position is packed into one value, x in the low 16 bits and y in the high 16:
    // (300, 200) becomes 200 * 65536 + 300 = 13107500. Without a mouse state the menu gets (0, 0).
    CAppContextMenuSystem::GetInstance()->ShowNameMenu(
        iObjectID, pcName, MAKELPARAM(pkMouse ? pkMouse->GetPosX() : 0, pkMouse ? pkMouse->GetPosY() : 0));
}

bool CAppClientChatLinks::IsRefused(const char* pcName)
{
    const CAppCommunitySystem* pkCommunity = CAppCommunitySystem::GetInstancePointer();
    // A null name, or no community system, counts as not refused, so the chat line is not held
    // back.
    return pcName && pkCommunity && pkCommunity->IsRefused(pcName);
}

bool CAppClientChatLinks::HasPartyMembers()
{
    const CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer();
    return pkParty && pkParty->HasMembers();
}

std::int32_t CAppClientChatLinks::GetOwnGuildID()
{
    const CAppGuildInfo* pkGuild = CAppGuildInfo::GetInstancePointer();
    // Returns -1 when there is no guild data.
    return pkGuild ? pkGuild->GetGuildID() : -1;
}

void CAppClientChatLinks::ShowPlayerBalloon(const char* pcName, const char* pcText)
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    CAppObjectBase* pkSpeaker = nullptr;
    // At sea the name is looked up among user ships only, on land among user actors only; neither
    // falls back to the other.
    if (pkStages && pkStages->GetWorldType() == WORLD_SEA)
    {
        if (const CAppShipObjectManager* pkShips = CAppShipObjectManager::GetInstancePointer())
            pkSpeaker = pkShips->FindUserShipByName(pcName);
    }
    else if (const CAppActorManager* pkActors = CAppActorManager::GetInstancePointer())
        pkSpeaker = pkActors->FindUserByName(pcName);
    // Also filters out a speaker that was not found, since a null object is never in range.
    if (WithinBalloonRange(pkSpeaker))
        ShowBalloon(pkSpeaker, pcText);
}

void CAppClientChatLinks::ShowOwnBalloon(const char* pcText)
{
    // Needs no range check, as the avatar is the point from which the range is measured.
    ShowBalloon(GetAvatar(), pcText);
}

// Monsters and pets speak: the object chat table's row named by the chat code of the object's character record.
bool CAppClientChatLinks::GetObjectChatRow(std::uint32_t uiObjectID, std::vector<std::uint8_t>& kRow)
{
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    const CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkObject || !pkTables)
        return false;
    // The table type both limits the speakers to monsters and pets and selects the character table
    // for the lookup below, so it has to be settled first.
    const std::int32_t iType = pkObject->GetObjectTableType();
    if (iType != obj_tbl_monster && iType != obj_tbl_pet)
        return false;
    const CAppCharacterRecord* pkCharacter = pkTables->GetCharacterRecord(iType, pkObject->GetTableRecord());
    if (!pkCharacter)
        return false;
    // The code field may fill its whole array without a terminator, so the length is bounded by
    // the array size. An empty code means that the object has no chat row.
    const std::string kCode(pkCharacter->m_acObjChat,
                            strnlen(pkCharacter->m_acObjChat, sizeof(pkCharacter->m_acObjChat)));
    const CAppObjChatRecord* pkChat = kCode.empty() ? nullptr : pkTables->FindObjChatRecord(kCode.c_str());
    if (!pkChat)
        return false;
    const auto* pucRow = reinterpret_cast<const std::uint8_t*>(pkChat);
    // The row is handed over as a raw copy of the record, so the receiver must read it with the
    // same CAppObjChatRecord layout. kRow is changed only on success; every earlier return leaves
    // it as it was.
    kRow.assign(pucRow, pucRow + sizeof(CAppObjChatRecord));
    return true;
}

// The key's text (a blank when the texts lack it) in the speaker's head balloon, while it is within balloon range.
bool CAppClientChatLinks::ShowObjectSpeech(std::uint32_t uiObjectID, const char* pcKey)
{
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
    // The range is tested before the text is looked up, so a distant speaker costs no table
    // access.
    if (!pcKey || !WithinBalloonRange(pkObject))
        return false;
    ShowBalloon(pkObject, CAppObjChatDescTable::GetInstance()->GetText(pcKey));
    // True means that the speaker was in range; it is returned even if the object has no head
    // display to show the text.
    return true;
}

void CAppClientChatLinks::PerformSocialAction(std::int32_t iAction)
{
    CAppSocialActionSystem::GetInstance()->PerformAction(iAction);
}

void CAppClientChatLinks::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    if (!pkTable || !pcKey)
        return;
    // Each string is wrapped as a message argument, in the order given, since the formatter takes
    // an array of those and a count.
    std::vector<CAppMessageArg> kValues;
    for (const std::string& kArg : kArgs)
        kValues.emplace_back(kArg);
    // Without arguments the table's entry is dispatched as it stands; formatting is used only when
    // there is something to fill in.
    CAppGameMessageDispatcher::GetInstance()->Dispatch(
        kValues.empty() ? pkTable->GetEntry(pcKey) : pkTable->FormatEntryArgs(pcKey, kValues.data(), kValues.size()));
}

void CAppClientChatLinks::ShowCenterSpeaker(const char* pcText)
{
    UICenterMultiLineSysMsgManager::GetInstance()->AddSpeakerMessage(pcText);
}

void CAppClientChatLinks::ShowCenterNotice(const char* pcText)
{
    UICenterMultiLineSysMsgManager::GetInstance()->AddReinforceMessage(pcText);
}

double CAppClientChatLinks::GetTime()
{
    // The time comes from the global frame timer's accumulated total, so differences between two
    // calls are meaningful, not the value as a clock time.
    return CAppFrameTimer::GetGlobal().GetAccumTimeDouble();
}
