/*
 * Holds the client's picture of the current party and shows it through mini view panels, data
 * items and chat lines. The player's commands check local conditions and send a request through
 * the protocol manager; members, leader and loot division change later, when the matching On... or
 * Set... call brings the server's word. OnPartyInfo has to run before the AddMember calls of a new
 * list, because it empties the map they fill. AddMember keeps the avatar's own record out of that
 * map, so several handlers compare the id with GetAvatarObjectID first, and an id found in neither
 * place is ignored.
 */
#include "CAppPartySystem.h"

#include <cstring>

#include "AppGameAccessors.h"
#include "CAppChatGameServices.h"
#include "CAppCommunitySystem.h"
#include "CAppDataRegistry.h"
#include "CAppItemNetServices.h"
#include "CAppLevelTrialSystem.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPartyMsgProtocolManager.h"
#include "CAppPartyNetServices.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CAppStageManager.h"
#include "CAppStringTable.h"
#include "CAppTargetInfoSystem.h"
#include "CAppUIManager.h"
#include "UIForm.h"
#include "UIStream.h"

namespace
{
// The member record's fields.
constexpr std::uint32_t RECORD_NAME = 5;
constexpr std::uint32_t RECORD_NAME_UNITS = 29;
// The last byte of a 68-byte member record, so AddMember needs the whole record to be readable.
constexpr std::uint32_t RECORD_READY = 67;

void Show(const char* pcKey, const std::string* pkName = nullptr)
{
    if (pkName)
        CAppChatGameServices::Get()->ShowMessage(pcKey, {*pkName});
    else
        CAppChatGameServices::Get()->ShowMessage(pcKey, {});
}

CAppPartyNetServices* s_pkPartyServices = nullptr;

// Null stands for an object the client does not know at the moment or for a registry that does not
// exist; callers treat both alike.
CAppObjectBase* FindObject(std::uint32_t uiID)
{
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    return pkRegistry ? pkRegistry->GetObject(AppObjectID(uiID)) : nullptr;
}

// The string table's text of the key; the key itself when missing.
std::string PartyText(const char* pcKey)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    const char* pcText = pkTable ? pkTable->GetString(pcKey) : nullptr;
    return pcText ? pcText : pcKey;
}

// Writes a data item of the registry (when there is one) and notifies its observers.
void SetPartyItem(const char* pcName, nsDataType eType, const std::string* pkText, bool bValue)
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    CAppDataItem* pkItem = pkRegistry ? pkRegistry->GetOrCreate(pcName, eType) : nullptr;
    if (!pkItem)
        return;
    // A text wins over the flag: bValue is ignored when pkText is given. The caller must pass the
    // type that fits, eSTRING with a text and eBOOL without one, since the item is created with
    // that type and then written through the matching setter.
    if (pkText)
        pkItem->SetText(pkText->c_str());
    else
        pkItem->SetBoolValue(bValue);
    pkItem->Notify(0, 0, nullptr);
}

// The position in this table is the loot division number sent and received, 0 to 5, so the order
// must not change and a new key needs the bound in LootModeText raised as well.
const char* const s_apcLootKeys[] = {"DIVISION_ROOTING",       "DIVISION_RANDOM",         "DIVISION_TURN",
                                     "LOOT_DISTRIBUTION_RARE", "LOOT_DISTRIBUTION_GRAND", "LOOT_DISTRIBUTION_UNIQUE"};

std::string LootModeText(std::int32_t iMode)
{
    // A number outside the table gives an empty text instead of reading past its end: 2 gives the
    // text of DIVISION_TURN, while -1 and 6 give nothing.
    return iMode >= 0 && iMode < 6 ? PartyText(s_apcLootKeys[iMode]) : std::string();
}
} // namespace

CAppPartyNetServices* CAppPartyNetServices::Get()
{
    return s_pkPartyServices;
}

void CAppPartyNetServices::Set(CAppPartyNetServices* pkServices)
{
    s_pkPartyServices = pkServices;
}

// Registers itself as the instance, then publishes the first values of the data items: the bare
// DIVISION label with no mode behind it, and both battle check boxes ticked.
CAppPartySystem::CAppPartySystem()
{
    ms_pkInstance = this;
    const std::string kLabel = PartyText("DIVISION");
    SetPartyItem("DID_LOOTINGTYPE", eSTRING, &kLabel, false);
    SetBattleCheckBoxes(true);
}

CAppPartySystem::~CAppPartySystem() = default;

CAppPartySystem* CAppPartySystem::GetInstance()
{
    // The result of new is not stored here because the constructor sets ms_pkInstance itself.
    if (!ms_pkInstance)
        new CAppPartySystem();
    return ms_pkInstance;
}

// Joins the fixed label and the mode's text, for example the texts of DIVISION and DIVISION_RANDOM
// for mode 1. An unknown mode leaves the label alone.
std::string CAppPartySystem::GetLootLabel() const
{
    return PartyText("DIVISION") + LootModeText(m_iLootMode);
}

bool CAppPartySystem::IsLeader() const
{
    // A leader id of 0 means no leader. Without the first test an avatar id of 0 would equal it
    // and count as leading.
    return m_iLeaderID != 0 && static_cast<std::uint32_t>(m_iLeaderID) == GetAvatarObjectID();
}

// Looks at the other members, not at the avatar, so an empty map gives false.
bool CAppPartySystem::IsAnyMemberOnline() const
{
    for (const auto& kEntry : m_kMembers)
        if (!kEntry.second->IsOffline())
            return true;
    return false;
}

// The pointer is borrowed from the map and dies when the member is erased or replaced by
// InsertMember, so it should not be kept between messages.
const CAppPartyMember* CAppPartySystem::FindMember(std::uint32_t uiID) const
{
    const auto kFound = m_kMembers.find(uiID);
    return kFound == m_kMembers.end() ? nullptr : kFound->second.get();
}

CAppPartyMember* CAppPartySystem::FindMemberToChange(std::uint32_t uiID)
{
    const auto kFound = m_kMembers.find(uiID);
    return kFound == m_kMembers.end() ? nullptr : kFound->second.get();
}

// True means the command must stop: a level trial is reserved, and the player has just been told
// so by the notice box.
bool CAppPartySystem::RefusedByLevelTrial()
{
    CAppLevelTrialSystem* pkTrial = CAppLevelTrialSystem::GetInstancePointer();
    if (!pkTrial || !pkTrial->IsReserved())
        return false;
    pkTrial->ShowNoticeBox("TOWER_INFO", "TOWER_CANT_DO");
    return true;
}

// With members already present this sends an invitation and ucFlag plays no part; otherwise it
// asks to make a new party and passes the flag on. An object the client cannot find ends the
// command without a message. The ids come in here object first, but both sends take the second id
// first.
bool CAppPartySystem::Invite(std::uint32_t uiObjectID, std::uint32_t uiSecondID, std::uint8_t ucFlag)
{
    if (RefusedByLevelTrial())
        return false;
    const CAppObjectBase* pkObject = FindObject(uiObjectID);
    if (!pkObject)
        return false;
    const CAppCommunitySystem* pkCommunity = CAppCommunitySystem::GetInstancePointer();
    // Someone on the player's own refuse list is not invited; the player gets a message and
    // nothing is sent.
    if (pkCommunity && pkCommunity->IsRefused(pkObject->GetName()))
    {
        Show("PCREFUSE_RECORD_MSG1", &pkObject->GetName());
        return false;
    }
    const CAppPartyMsgProtocolManager* pkProtocol = CAppPartyMsgProtocolManager::Get();
    if (HasMembers())
        return pkProtocol && pkProtocol->SendPartyInvite(uiSecondID, uiObjectID);
    Show("PARTY_PARTYMAKE", &pkObject->GetName());
    return pkProtocol && pkProtocol->SendPartyMake(uiSecondID, uiObjectID, ucFlag);
}

bool CAppPartySystem::AnswerMakeRequest(std::uint8_t ucAnswer, std::uint32_t uiFirstID, std::uint32_t uiSecondID,
                                        std::uint8_t ucJoin)
{
    const CAppPartyMsgProtocolManager* pkProtocol = CAppPartyMsgProtocolManager::Get();
    return pkProtocol && pkProtocol->SendPartyMakeAnswer(ucAnswer, uiFirstID, uiSecondID, ucJoin);
}

bool CAppPartySystem::AnswerInvite(std::uint8_t ucAnswer, std::uint32_t uiFirstID, std::uint32_t uiSecondID)
{
    const CAppPartyMsgProtocolManager* pkProtocol = CAppPartyMsgProtocolManager::Get();
    return pkProtocol && pkProtocol->SendPartyInviteAnswer(ucAnswer, uiFirstID, uiSecondID);
}

bool CAppPartySystem::Leave()
{
    const CAppPartyMsgProtocolManager* pkProtocol = CAppPartyMsgProtocolManager::Get();
    return pkProtocol && pkProtocol->SendPartyLeave();
}

bool CAppPartySystem::Disband()
{
    const CAppPartyMsgProtocolManager* pkProtocol = CAppPartyMsgProtocolManager::Get();
    return pkProtocol && pkProtocol->SendPartyBreak();
}

// Only sends the request for the selected member. The member stays in the map, still selected,
// until OnMemberLeft removes it. A selection of -1 means nobody is selected.
bool CAppPartySystem::Dismiss()
{
    if (RefusedByLevelTrial() || m_iSelected == -1)
        return false;
    const CAppPartyMsgProtocolManager* pkProtocol = CAppPartyMsgProtocolManager::Get();
    return pkProtocol && pkProtocol->SendPartyDismiss(static_cast<std::uint32_t>(m_iSelected));
}

bool CAppPartySystem::ChangeLeader()
{
    if (m_iSelected == -1)
        return false;
    const CAppPartyMsgProtocolManager* pkProtocol = CAppPartyMsgProtocolManager::Get();
    return pkProtocol && pkProtocol->SendPartyChangeBoss(static_cast<std::uint32_t>(m_iSelected));
}

// m_iLootMode and the label keep their old values here; SetLootDivision changes them.
bool CAppPartySystem::RequestLootDivision(std::uint32_t uiMode)
{
    const CAppPartyMsgProtocolManager* pkProtocol = CAppPartyMsgProtocolManager::Get();
    return pkProtocol && pkProtocol->SendPartyLoot(uiMode);
}

// Sends the check box that belongs to the current world. If the server turns it down,
// OnBattleReadyResult flips the boxes back.
bool CAppPartySystem::SendBattleReady()
{
    const CAppPartyMsgProtocolManager* pkProtocol = CAppPartyMsgProtocolManager::Get();
    return pkProtocol && pkProtocol->SendPartyPvpReady(GetBattleCheckBox() ? 1 : 0);
}

void CAppPartySystem::OnPartyInfo(std::int32_t iLootMode, std::int32_t iLeaderID, std::int32_t iPartyID)
{
    // Old members go first, so that none of them survives into the new list. This also unticks
    // both battle check boxes; a later record of the avatar can tick the land one again. The loot
    // division is set without a chat line, since nobody has just changed it.
    RemoveAllMembers();
    m_iLeaderID = iLeaderID;
    m_iPartyID = iPartyID;
    SetLootDivision(iLootMode, false);
    if (CAppPartyNetServices* pkServices = CAppPartyNetServices::Get())
        pkServices->OnJoinedParty();
}

// Takes over the member, gives it a panel when it has none, and arranges the panels again. A
// member coming back through OnMemberLoggedOn keeps the panel it already had. Without a template
// the member is still stored, just with no panel attached here.
void CAppPartySystem::InsertMember(std::unique_ptr<CAppPartyMember> pkMember)
{
    // A member already under this id is replaced and deleted (never left behind).
    const std::uint32_t uiID = pkMember->GetMemberID();
    if (!pkMember->GetPanel())
        if (UIForm* pkTemplate = GetMiniViewTemplate())
        {
            NiRefPtr<UIObjectBase> spClone;
            pkTemplate->Clone(spClone);
            pkMember->AttachPanel(NiCastTo<UIForm>(spClone.Get()));
        }
    // The id was read beforehand because pkMember is empty after the move.
    m_kMembers[uiID] = std::move(pkMember);
    LayoutMiniViews();
}

// Loads the template at most once. The flag is set before loading, so a missing or broken file is
// not read again for each new member. While the path manager does not exist the flag stays clear,
// and a later call can still load it.
UIForm* CAppPartySystem::GetMiniViewTemplate()
{
    if (m_spTemplate || m_bTemplateTried || !g_pkAppPathManager)
        return m_spTemplate;
    m_bTemplateTried = true;
    const std::string kPath = std::string(g_pkAppPathManager->m_szUIXmlPath) + "PartyMiniview.xml";
    UIStream kStream;
    kStream.Load(kPath.c_str());
    NiRefPtr<UIObjectBase> spFirst = kStream.GetObjectAt(0);
    m_spTemplate = NiCastTo<UIForm>(spFirst.Get());
    return m_spTemplate;
}

// Stacks the panels downwards from the template's position in the order of the map: the first at
// the base y, the third two MINIVIEW_ROW_HEIGHT lower. Each panel is also shown, even if
// ShowMiniViews hid it before. In the dock world nothing is shown or moved.
void CAppPartySystem::LayoutMiniViews()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    if (!m_spTemplate || (pkStages && pkStages->GetWorldType() == eWorldDock))
        return;
    const UIPoint kBase = m_spTemplate->GetPos();
    std::int16_t sY = kBase.y;
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    // A visible pet mini view pushes the whole stack down by MINIVIEW_PET_OFFSET; a hidden one
    // takes no room.
    if (const UIObjectBase* pkPet = pkUI ? pkUI->FindObject("UID_PET_MINIVIEW_FORM") : nullptr)
        if (pkPet->IsShow())
            sY = static_cast<std::int16_t>(sY + MINIVIEW_PET_OFFSET);
    for (const auto& [uiID, pkMember] : m_kMembers)
    {
        pkMember->ShowPanel(true);
        pkMember->SetPanelPosition(kBase.x, sY);
        sY = static_cast<std::int16_t>(sY + MINIVIEW_ROW_HEIGHT);
    }
}

void CAppPartySystem::ShowMiniViews(bool bShow)
{
    for (const auto& [uiID, pkMember] : m_kMembers)
        pkMember->ShowPanel(bShow);
}

// The first panel under the point wins. A miss returns false and leaves the earlier selection as
// it was.
bool CAppPartySystem::SelectMemberAt(std::int16_t sX, std::int16_t sY)
{
    for (const auto& [uiID, pkMember] : m_kMembers)
        if (pkMember->HitTest(sX, sY))
        {
            m_iSelected = static_cast<std::int32_t>(uiID);
            return true;
        }
    return false;
}

void CAppPartySystem::AddMember(const std::uint8_t* pucRecord, bool bAnnounce)
{
    if (!pucRecord)
        return;
    std::uint32_t uiID = 0;
    // The id is copied out bytewise because a record inside a message need not be aligned for a
    // 32-bit read.
    std::memcpy(&uiID, pucRecord, sizeof uiID);
    // The avatar is not a member of its own list. Of its record only the ready byte is used, and
    // only for the land check box.
    if (uiID == GetAvatarObjectID())
    {
        SetPartyItem("DID_AVATAR_LANDPVPCHECKBOX", eBOOL, nullptr, pucRecord[RECORD_READY] != 0);
        return;
    }
    auto pkMember = std::make_unique<CAppPartyMember>(pucRecord);
    pkMember->SetName(ReadWireName(reinterpret_cast<const char*>(pucRecord + RECORD_NAME), RECORD_NAME_UNITS));
    // Copied now, since the member is handed to the map before the announcement needs its name.
    const std::string kName = pkMember->GetName();
    InsertMember(std::move(pkMember));
    const CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstancePointer();
    // If the newcomer is already the player's target, it becomes the selected member too, so
    // Dismiss and ChangeLeader act on it at once.
    if (pkTarget && pkTarget->GetTargetId() == static_cast<std::int32_t>(uiID))
        m_iSelected = static_cast<std::int32_t>(uiID);
    // The leader gets no line here; ShowInviteOutcome has the same INVITE_SUCCESSMSG1 text for an
    // accepted invitation.
    if (bAnnounce && !IsLeader())
        Show("INVITE_SUCCESSMSG1", &kName);
}

// Clears members, selection and battle check boxes but leaves the leader and party ids alone;
// EndParty clears those as well.
void CAppPartySystem::RemoveAllMembers()
{
    m_kMembers.clear();
    m_iSelected = -1;
    SetBattleCheckBoxes(false);
}

void CAppPartySystem::OnMemberLeft(std::uint32_t uiReason, std::uint32_t uiID)
{
    // When the avatar itself is out, the whole party ends on this client, and an accepted level
    // trial is cancelled with it.
    if (uiID == GetAvatarObjectID())
    {
        Show(uiReason == LEFT_DISMISSED ? "PURGE_SUCCESSMSG3" : "PARTY_LEAVE12");
        EndParty();
        if (CAppLevelTrialSystem* pkTrial = CAppLevelTrialSystem::GetInstancePointer())
            pkTrial->CancelAccept();
        return;
    }
    const auto kFound = m_kMembers.find(uiID);
    if (kFound == m_kMembers.end())
        return;
    // A copy, because erasing the entry destroys the member that owns the name, and the text is
    // chosen while the member still exists.
    const std::string kName = kFound->second->GetName();
    if (uiReason == LEFT_DISMISSED)
        Show(IsLeader() ? "PURGE_SUCCESSMSG1" : "PURGE_SUCCESSMSG2", &kName);
    else
        Show("PARTY_LEAVE11", &kName);
    m_kMembers.erase(kFound);
    // A selection pointing at the departed member would make Dismiss or ChangeLeader send an id
    // that is no longer in the party.
    if (m_iSelected == static_cast<std::int32_t>(uiID))
        m_iSelected = -1;
    if (m_kMembers.empty())
        SetBattleCheckBoxes(false);
    // Closes the gap the removed panel leaves in the stack.
    LayoutMiniViews();
}

void CAppPartySystem::OnDisbanded()
{
    EndParty();
    if (CAppLevelTrialSystem* pkTrial = CAppLevelTrialSystem::GetInstancePointer())
        pkTrial->CancelAccept();
}

void CAppPartySystem::OnRequest(const CAppPartyRequest& kRequest)
{
    CAppPartyNetServices* pkServices = CAppPartyNetServices::Get();
    if (!pkServices)
        return;
    // With party requests refused in the options, the player sees no notice and the client answers
    // 1 (no) at once. The kind picks the message: 1 answers a request to make a party and returns
    // its flag, any other kind answers an invitation. The ids go back in the order they came.
    if (pkServices->IsPartyRefused())
    {
        if (kRequest.m_iKind == 1)
            AnswerMakeRequest(1, kRequest.m_uiA, kRequest.m_uiB, kRequest.m_ucValue);
        else
            AnswerInvite(1, kRequest.m_uiA, kRequest.m_uiB);
        return;
    }
    pkServices->OpenRequestNotice(kRequest);
}

void CAppPartySystem::ShowResult(std::uint32_t uiResult, std::uint32_t uiObjectID)
{
    // An id of 0 means the result names nobody. Codes 3 and 4 speak up only when no object was
    // found, 5 has a text with and one without a name, and codes without a case stay silent.
    const CAppObjectBase* pkObject = uiObjectID != 0 ? FindObject(uiObjectID) : nullptr;
    switch (uiResult)
    {
    case 3:
    case 4:
        if (!pkObject)
            Show("NOTEXISTENCE");
        break;
    case 5:
        if (pkObject)
            Show("INVITE_ERRORMSG3", &pkObject->GetName());
        else
            Show("ALREADY_JOINPARTY");
        break;
    case 11:
        Show("INVITE_ERRORMSG6");
        break;
    case 12:
        Show("PMSG_NOPARTYBOSS");
        break;
    case 18:
    {
        // Stands in for the name when the object is unknown, so that the message still receives
        // its argument.
        const std::string kBlank(" ");
        Show("PCREFUSE_RECORD_MSG2", pkObject ? &pkObject->GetName() : &kBlank);
        break;
    }
    case 23:
        Show("PARTY_CANT_DO_ANYTHING");
        break;
    default:
        break;
    }
}

// Whether a name came along decides which set of texts is used. Outcome 2 has a text only in the
// set with a name.
void CAppPartySystem::ShowInviteOutcome(std::uint8_t ucOutcome, const std::string& kName)
{
    if (!kName.empty())
    {
        if (ucOutcome == 0)
            Show("INVITE_SUCCESSMSG1", &kName);
        else if (ucOutcome == 1)
            Show("INVITE_ERRORMSG1", &kName);
        else if (ucOutcome == 2)
            Show("PMSG_TARGETALREADYJOINPARTY");
        return;
    }
    if (ucOutcome == 0)
        Show("INVITE_SUCCESSMSG2");
    else if (ucOutcome == 1)
        Show("INVITE_ERRORMSG2");
}

void CAppPartySystem::OnLeaderChanged(std::uint32_t uiLeaderID)
{
    // Must be read before the new id is stored: it tells the player who handed the leadership over
    // (TRUST_SUCCESSMSG1) from a member who merely watches it change (TRUST_SUCCESSMSG2).
    const bool bWasLeader = IsLeader();
    m_iLeaderID = static_cast<std::int32_t>(uiLeaderID);
    if (uiLeaderID == GetAvatarObjectID())
    {
        // Without other members the new leader id is kept, but there is nobody to mark and nothing
        // is announced.
        if (!HasMembers())
            return;
        Show("TRUST_SUCCESSMSG3");
        RefreshLeaderMarks();
    }
    else if (const CAppPartyMember* pkMember = FindMember(uiLeaderID))
    {
        Show(bWasLeader ? "TRUST_SUCCESSMSG1" : "TRUST_SUCCESSMSG2", &pkMember->GetName());
        RefreshLeaderMarks();
    }
}

// Marks the member whose id equals the leader's and unmarks the others. When the avatar leads, no
// member carries the mark, as the avatar is not in the map.
void CAppPartySystem::RefreshLeaderMarks()
{
    for (auto& kEntry : m_kMembers)
        kEntry.second->SetLeaderMark(static_cast<std::int32_t>(kEntry.first) == m_iLeaderID);
}

void CAppPartySystem::SetLootDivision(std::int32_t iMode, bool bAnnounce)
{
    // Stored before the label is built, because GetLootLabel reads it.
    m_iLootMode = iMode;
    const std::string kLabel = GetLootLabel();
    SetPartyItem("DID_LOOTINGTYPE", eSTRING, &kLabel, false);
    if (bAnnounce)
    {
        const std::string kMode = LootModeText(iMode);
        Show(IsLeader() ? "ROOTINGMETHOD_MSG1" : "ROOTINGMETHOD_MSG2", &kMode);
    }
}

// The member stays in the map while offline; OnMemberLoggedOn needs the entry to find the
// returning player by name.
void CAppPartySystem::OnMemberLoggedOff(std::uint32_t uiID)
{
    if (CAppPartyMember* pkMember = FindMemberToChange(uiID))
    {
        pkMember->SetOnline(false);
        Show("OFF_MSG1", &pkMember->GetName());
    }
}

// A member may return under a new object id, so the name is what identifies it. As the id is also
// the map key, the entry is taken out and inserted again: a selected member stored under 17 that
// returns as 42 leaves 17, appears under 42 and stays selected. A name that matches nobody changes
// nothing.
void CAppPartySystem::OnMemberLoggedOn(std::uint32_t uiNewID, const std::string& kName)
{
    for (auto kIt = m_kMembers.begin(); kIt != m_kMembers.end(); ++kIt)
    {
        if (kIt->second->GetName() != kName)
            continue;
        std::unique_ptr<CAppPartyMember> pkMember = std::move(kIt->second);
        // Read before the erase, which invalidates kIt. For the same reason the function returns
        // after the first match instead of going on with the loop.
        const bool bSelected = m_iSelected == static_cast<std::int32_t>(kIt->first);
        m_kMembers.erase(kIt);
        pkMember->SetOnline(true);
        pkMember->SetMemberID(uiNewID);
        InsertMember(std::move(pkMember));
        if (bSelected)
            m_iSelected = static_cast<std::int32_t>(uiNewID);
        Show("LOGIN_SUCCESSMSG1", &kName);
        return;
    }
}

// Replaces a member's whole state. For the avatar only the ready flag counts, and it goes to both
// check boxes.
void CAppPartySystem::OnMemberStatus(std::uint32_t uiID, const MemberStatus& kStatus)
{
    if (uiID == GetAvatarObjectID())
    {
        SetBattleCheckBoxes(kStatus.m_ucReady != 0);
        return;
    }
    CAppPartyMember* pkMember = FindMemberToChange(uiID);
    if (!pkMember)
        return;
    pkMember->SetMap(kStatus.m_kMapCode);
    // The message carries the full buff list, so the old buffs are dropped first; otherwise
    // expired ones would remain beside the new.
    pkMember->DeleteAllBuffs();
    pkMember->SetHPRate(kStatus.m_fHPRate);
    pkMember->SetMPRate(kStatus.m_fMPRate);
    // Level slot 0 is land and slot 1 is sea.
    pkMember->SetLevel(0, kStatus.m_ucLandLevel);
    pkMember->SetLevel(1, kStatus.m_ucSeaLevel);
    pkMember->SetPosition(kStatus.m_afPosition[0], kStatus.m_afPosition[1], kStatus.m_afPosition[2]);
    pkMember->SetBattleReady(kStatus.m_ucReady);
    for (const CAppPartyMember::Buff& kBuff : kStatus.m_kBuffs)
        pkMember->AddBuff(kBuff);
    // AddMember does not refresh the marks itself, so this brings them in line with the leader id
    // from OnPartyInfo.
    RefreshLeaderMarks();
}

void CAppPartySystem::OnMemberHP(std::uint32_t uiID, float fRate)
{
    CAppPartyMember* pkMember = FindMemberToChange(uiID);
    if (!pkMember)
        return;
    pkMember->SetHPRate(fRate);
    // Exactly 0 counts as death: the player is told and the member's buffs go. A rate such as 0.5
    // is just low health.
    if (fRate == 0.0f)
    {
        Show("DEATH_MSG2", &pkMember->GetName());
        pkMember->DeleteAllBuffs();
    }
}

// afPosition must point to three floats, which are read as x, y and z in that order.
void CAppPartySystem::OnMemberMoved(std::uint32_t uiID, const std::string& kMapCode, const float afPosition[3],
                                    bool bAboard)
{
    if (CAppPartyMember* pkMember = FindMemberToChange(uiID))
    {
        pkMember->SetMap(kMapCode);
        pkMember->SetPosition(afPosition[0], afPosition[1], afPosition[2]);
        pkMember->SetAboard(bAboard);
    }
}

void CAppPartySystem::OnMemberBuff(std::uint32_t uiID, bool bAdd, const CAppPartyMember::Buff& kBuff)
{
    if (CAppPartyMember* pkMember = FindMemberToChange(uiID))
    {
        if (bAdd)
            pkMember->AddBuff(kBuff);
        else
            pkMember->RemoveBuff(kBuff);
    }
}

void CAppPartySystem::OnMemberLevel(std::uint32_t uiID, std::uint32_t uiSlot, std::uint8_t ucLevel)
{
    if (CAppPartyMember* pkMember = FindMemberToChange(uiID))
    {
        pkMember->SetLevel(uiSlot, ucLevel);
        // A level change also fills the health gauge to 100 percent; the MP rate is left as it is.
        pkMember->SetHPRate(100.0f);
    }
}

void CAppPartySystem::OnMemberAppearance(std::uint32_t uiID, const std::uint16_t* pusCodes)
{
    if (CAppPartyMember* pkMember = FindMemberToChange(uiID))
        pkMember->SetAppearance(pusCodes);
}

void CAppPartySystem::OnMemberClass(std::uint32_t uiID, std::uint32_t uiClass)
{
    // Only the class changes, so the member's present face is passed back in. The class is cut to
    // its low eight bits: 257 would arrive as 1.
    if (CAppPartyMember* pkMember = FindMemberToChange(uiID))
        pkMember->UpdateFaces(static_cast<std::uint8_t>(uiClass), pkMember->GetFace());
}

void CAppPartySystem::OnMemberRenamed(std::uint32_t uiID, const std::string& kName)
{
    if (CAppPartyMember* pkMember = FindMemberToChange(uiID))
        pkMember->SetName(kName);
}

void CAppPartySystem::OnMemberMP(std::uint32_t uiID, float fRate)
{
    if (CAppPartyMember* pkMember = FindMemberToChange(uiID))
        pkMember->SetMPRate(fRate);
}

void CAppPartySystem::OnBattleReady(std::uint32_t uiID, std::uint8_t ucReady)
{
    if (uiID == GetAvatarObjectID())
        SetBattleCheckBoxes(ucReady != 0);
    else if (CAppPartyMember* pkMember = FindMemberToChange(uiID))
        pkMember->SetBattleReady(ucReady);
}

// Zero accepts the flag that was sent and changes nothing. Any other result undoes it: if the
// current world's box is ticked, both boxes become unticked.
void CAppPartySystem::OnBattleReadyResult(std::uint32_t uiResult)
{
    if (uiResult != 0)
        SetBattleCheckBoxes(!GetBattleCheckBox());
}

// Sea, sea tutorial and port use the sea box, other worlds the land box. Without a stage manager
// the world counts as land.
bool CAppPartySystem::GetBattleCheckBox() const
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    const std::int32_t iWorld = pkStages ? pkStages->GetWorldType() : eWorldLand;
    const bool bSea = iWorld == eWorldSea || iWorld == eWorldSeaTutorial || iWorld == eWorldPort;
    return bSea ? GetSeaCheckBox() : GetLandCheckBox();
}

namespace
{
// The consent lives only in its check-box item; before the item is made the consent is given.
bool ConsentItem(const char* pcName)
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    // Find is used so that a mere read does not create the item. The type is tested before the
    // cast, because only an eBOOL item may be read as CAppBoolData.
    const CAppDataItem* pkItem = pkRegistry ? pkRegistry->Find(pcName) : nullptr;
    return pkItem && pkItem->GetDataType() == eBOOL ? static_cast<const CAppBoolData*>(pkItem)->GetValue() : true;
}
} // namespace

bool CAppPartySystem::GetLandCheckBox() const
{
    return ConsentItem("DID_AVATAR_LANDPVPCHECKBOX");
}

bool CAppPartySystem::GetSeaCheckBox() const
{
    return ConsentItem("DID_AVATAR_OCEANPVPCHECKBOX");
}

// Writes both boxes together, so the consent stays the same when the player moves between land and
// sea.
void CAppPartySystem::SetBattleCheckBoxes(bool bValue)
{
    SetPartyItem("DID_AVATAR_LANDPVPCHECKBOX", eBOOL, nullptr, bValue);
    SetPartyItem("DID_AVATAR_OCEANPVPCHECKBOX", eBOOL, nullptr, bValue);
}

// Shown only for a known member and with the option switched on. The avatar's own pick-ups give no
// line, as FindMember does not find the avatar.
void CAppPartySystem::ShowMemberPickUp(std::uint32_t uiID, std::uint8_t, const std::string& kItemName,
                                       std::uint16_t usCount)
{
    CAppPartyNetServices* pkServices = CAppPartyNetServices::Get();
    const CAppPartyMember* pkMember = FindMember(uiID);
    if (!pkMember || !pkServices || !pkServices->IsPickUpShown())
        return;
    CAppChatGameServices::Get()->ShowMessage("ITEMPICKUP_MSG1",
                                             {pkMember->GetName(), kItemName, std::to_string(usCount)});
}

// Kinds 0 and 1 are a bid and a give-up, and leave the item out when its name is unknown. Kind 2
// gives the roll, with the dice value between the two names, kind 3 the winner, and kind 4 a
// destroyed item, which needs no names. Other kinds show nothing.
void CAppPartySystem::ShowLootDiceResult(const std::string& kName, const std::string& kItemName, std::int32_t iDice,
                                         std::uint32_t uiKind)
{
    CAppChatGameServices* pkChat = CAppChatGameServices::Get();
    switch (uiKind)
    {
    case 0:
    case 1:
    {
        const char* pcKey = uiKind == 0 ? "LOOT_DICE_BIDMSG" : "LOOT_DICE_GIVEUPMSG";
        if (kItemName.empty())
            pkChat->ShowMessage(pcKey, {kName});
        else
            pkChat->ShowMessage(pcKey, {kName, kItemName});
        break;
    }
    case 2:
        pkChat->ShowMessage("LOOT_DICE_RESULTMSG", {kName, std::to_string(iDice), kItemName});
        break;
    case 3:
        pkChat->ShowMessage("LOOT_DICE_GAINMSG", {kName, kItemName});
        break;
    case 4:
        pkChat->ShowMessage("LOOT_DICE_DESTROY", {});
        break;
    default:
        break;
    }
}

void CAppPartySystem::Reset()
{
    RemoveAllMembers();
}

// A party id of -1 and a leader id of 0 stand for no party; from here on IsLeader is false until a
// new leader id arrives.
void CAppPartySystem::EndParty()
{
    m_iPartyID = -1;
    m_iLeaderID = 0;
    RemoveAllMembers();
}
