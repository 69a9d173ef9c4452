/*
 * Connects the community system to the rest of the client. Install hands it the one static
 * instance, which then passes its calls on to the message boxes, the friend and party protocol
 * managers, the chat, the mail window and the class table. The send methods look their manager up
 * at each call and return false when there is none, otherwise what the manager reports. The only
 * state kept between calls is the map from a name to its request box, which OpenRequestBox fills
 * and CloseRequestBox and Uninstall empty.
 */
#include "CAppClientCommunityLinks.h"

#include "AppCharacterTables.h"
#include "AppGameAccessors.h"
#include "CAppChattingSystem.h"
#include "CAppClientSocialOutput.h"
#include "CAppCommunitySystem.h"
#include "CAppDataTableManager.h"
#include "CAppFriendMsgProtocolManager.h"
#include "CAppMessageArg.h"
#include "CAppNetMessageBox.h"
#include "CAppNoteSystemManager.h"
#include "CAppObjectBase.h"
#include "CAppPartyMsgProtocolManager.h"
#include "CAppPartySystem.h"
#include "CAppStringTable.h"

namespace
{
CAppClientCommunityLinks s_kCommunityLinks;
// The chat input's whisper mode.
constexpr std::int32_t CHAT_WHISPER_MODE = 5;

// Formats the table's text for pcKey with kArg as its single argument. Without a string table, or
// when the table gives null, the key itself comes back, so the caller has something to show. pcKey
// must not be null, because the fallback builds a std::string from it.
std::string CommunityText(const char* pcKey, const std::string& kArg)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    if (!pkTable)
        return pcKey;
    const CAppMessageArg kValue(kArg);
    const char* pcText = pkTable->FormatStringArgs(pcKey, &kValue, 1);
    return pcText ? pcText : pcKey;
}

// The same fallback to the key as CommunityText, for texts without arguments.
std::string PlainText(const char* pcKey)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    const char* pcText = pkTable ? pkTable->GetString(pcKey) : nullptr;
    return pcText ? pcText : pcKey;
}
} // namespace

void CAppClientCommunityLinks::Install()
{
    CAppCommunitySystem::GetInstance()->SetServices(&s_kCommunityLinks);
}

void CAppClientCommunityLinks::Uninstall()
{
    // Without a community system there is nothing to detach, but the box map below is still
    // cleared.
    if (CAppCommunitySystem* pkCommunity = CAppCommunitySystem::GetInstancePointer())
        pkCommunity->SetServices(nullptr);
    // Only the stored box numbers are forgotten, so that a later Install starts with an empty map;
    // no box is closed here.
    s_kCommunityLinks.m_kRequestBoxes.clear();
}

void CAppClientCommunityLinks::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppClientSocialOutput::ShowMessage(pcKey, kArgs);
}

void CAppClientCommunityLinks::ShowBox(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppClientSocialOutput::ShowBox(pcKey, kArgs);
}

// Both button links carry kName beside their command, so accepting and refusing refer to the same
// person. The box number is kept under that name, which is how CloseRequestBox finds the box
// again.
void CAppClientCommunityLinks::OpenRequestBox(const std::string& kName)
{
    CAppNetBoxLayout kLayout;
    kLayout.m_kTitle = " ";
    kLayout.m_kText = CommunityText("FRIENDREQUEST_MSG1", kName);
    kLayout.m_iKind = 1;
    kLayout.m_kLeftLinks = {{"CID_FRIEND_ADDCONSENT", kName}};
    kLayout.m_kLeftCaption = PlainText("ACCEPT");
    kLayout.m_kRightLinks = {{"CID_FRIEND_ADDREFUSAL", kName}};
    kLayout.m_kRightCaption = PlainText("REFUSAL");
    // The community system counts the 19.2 seconds down and refuses; the box shows the same count-down.
    kLayout.m_fCountDown = CAppCommunitySystem::REQUEST_BOX_SECONDS;
    const std::int32_t iBox = CAppNetMessageBox::Get()->ShowLayout(kLayout);
    // A negative number means that no box was opened, so nothing is stored and a later
    // CloseRequestBox for this name does nothing.
    if (iBox >= 0)
        m_kRequestBoxes[kName] = iBox;
}

// A name without an entry is ignored, so calling this twice for the same name does no harm.
void CAppClientCommunityLinks::CloseRequestBox(const std::string& kName)
{
    const auto kFound = m_kRequestBoxes.find(kName);
    if (kFound == m_kRequestBoxes.end())
        return;
    // The box may have closed by itself before this call, so it is closed only while still open;
    // the entry is erased in both cases.
    if (CAppNetMessageBox::Get()->IsOpen(kFound->second))
        CAppNetMessageBox::Get()->Close(kFound->second);
    m_kRequestBoxes.erase(kFound);
}

bool CAppClientCommunityLinks::SendFriendRequest(const std::string& kName)
{
    CAppFriendMsgProtocolManager* pkFriends = CAppFriendMsgProtocolManager::Get();
    return pkFriends && pkFriends->SendFriendAdd(kName.c_str());
}

bool CAppClientCommunityLinks::SendFriendAnswer(std::uint32_t uiFirstID, std::uint32_t uiSecondID,
                                                std::uint32_t uiAnswer)
{
    CAppFriendMsgProtocolManager* pkFriends = CAppFriendMsgProtocolManager::Get();
    return pkFriends && pkFriends->SendFriendAddAnswer(uiFirstID, uiSecondID, uiAnswer);
}

// Deleting goes by slot number, while SendFriendRequest goes by name; the refuse pair below is
// split the same way.
bool CAppClientCommunityLinks::SendDeleteFriend(std::uint8_t ucSlot)
{
    CAppFriendMsgProtocolManager* pkFriends = CAppFriendMsgProtocolManager::Get();
    return pkFriends && pkFriends->SendFriendDelete(ucSlot);
}

bool CAppClientCommunityLinks::SendRefuseAdd(const std::string& kName)
{
    CAppFriendMsgProtocolManager* pkFriends = CAppFriendMsgProtocolManager::Get();
    return pkFriends && pkFriends->SendCutAdd(kName.c_str());
}

bool CAppClientCommunityLinks::SendRefuseDelete(std::uint8_t ucSlot)
{
    CAppFriendMsgProtocolManager* pkFriends = CAppFriendMsgProtocolManager::Get();
    return pkFriends && pkFriends->SendCutDelete(ucSlot);
}

// On false kName keeps its former content, so the caller must check the result before using it.
bool CAppClientCommunityLinks::GetAvatarName(std::string& kName)
{
    const CAppObjectBase* pkAvatar = GetAvatar();
    if (!pkAvatar)
        return false;
    kName = pkAvatar->GetName();
    return true;
}

// Returns an empty string for a class without a record, and the record's bare key when the string
// table has no text for it.
std::string CAppClientCommunityLinks::GetClassName(std::uint32_t uiClass)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    // The table is keyed by 16 bits. Without the range check the cast would turn 0x10001 into 1
    // and give the name of another class; with it such a value finds no record.
    const CAppClassRecord* pkClass =
        pkTables && uiClass <= 0xFFFF ? pkTables->GetClassRecord(static_cast<std::uint16_t>(uiClass)) : nullptr;
    if (!pkClass)
        return std::string();
    // The name is a fixed-size array that may be filled to its last byte without a terminator, so
    // strnlen stops the read at the array's end.
    const std::string kKey(pkClass->m_acName, strnlen(pkClass->m_acName, sizeof pkClass->m_acName));
    return PlainText(kKey.c_str());
}

void CAppClientCommunityLinks::StartWhisper(const std::string& kName)
{
    CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer();
    if (!pkChat)
        return;
    // The target is set before the mode changes, so whisper mode starts with its name already in
    // place.
    pkChat->SetWhisperTarget(kName.c_str());
    pkChat->SetInputMode(CHAT_WHISPER_MODE, true);
}

void CAppClientCommunityLinks::OpenMailTo(const std::string& kName)
{
    CAppNoteSystemManager* pkMail = CAppNoteSystemManager::GetInstancePointer();
    if (!pkMail)
        return;
    // The mail window opened afresh on its send tab (an open one closes first), addressed to the friend.
    if (pkMail->IsOpen())
        pkMail->CloseWindow();
    pkMail->OpenWindow(CAppNoteSystemManager::eTabSend);
    // Set after opening, so that the name goes to the new window and not to the one just closed.
    pkMail->SetRecipient(kName.c_str());
}

bool CAppClientCommunityLinks::PartyHasMembers()
{
    const CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer();
    return pkParty && pkParty->HasMembers();
}

// The caller chooses the request through bInParty; the party system is not asked here. With IDs 7
// and 9, true sends SendPartyInvite(7, 9) and false sends SendPartyMake(7, 9, 0), which makes the
// party first.
bool CAppClientCommunityLinks::SendPartyInvite(bool bInParty, std::uint32_t uiSecondID, std::uint32_t uiObjectID)
{
    const CAppPartyMsgProtocolManager* pkParty = CAppPartyMsgProtocolManager::Get();
    if (!pkParty)
        return false;
    return bInParty ? pkParty->SendPartyInvite(uiSecondID, uiObjectID)
                    : pkParty->SendPartyMake(uiSecondID, uiObjectID, 0);
}
