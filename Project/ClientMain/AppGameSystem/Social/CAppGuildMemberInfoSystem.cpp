/*
 * Holds the members of the own guild, publishes them as rows for the member list and runs the
 * window that shows one member. ShowMemberInfo sets m_pkShown, and the grade change, kick,
 * whisper, mail and party actions all work on that member and do nothing while it is null. The
 * pointer refers to an object owned by m_kMembers, so removing or clearing members must reset it.
 * Grade changes and kicks take two steps: one method opens a box or window to confirm, another
 * sends the request. Changes to the members are followed by RefreshMemberList to bring the rows up
 * to date.
 */
#include "CAppGuildMemberInfoSystem.h"

#include <cstdio>
#include <cstring>

#include "CAppGuildInfo.h"
#include "CAppGuildMemberGrade.h"
#include "CAppGuildRequests.h"
#include "CAppGuildWindows.h"
#include "CAppGuildWire.h"
#include "CAppGuildWorld.h"
#include "CAppStringTable.h"
#include "CAppStructData.h"
#include "GuildClassText.h"

namespace
{
// The combo box's rows: grade 5 first.
const char* const s_apcGuildComboKeys[] = {"GUILD_LEADER", "SECOND_GUILDMASTER", "SPECIAL_GUILDMEMBER",
                                           "ELITE_GUILDMEMBER", "BASIC_GUILDMEMBER"};

std::string GuildNumberText(std::int32_t iValue)
{
    // The longest value, -2147483648, needs 11 characters and the terminator, so 16 bytes are
    // enough.
    char acText[16];
    std::snprintf(acText, sizeof acText, "%d", iValue);
    return acText;
}

const char* GuildText(const char* pcKey)
{
    return CAppStringTable::Get()->GetString(pcKey);
}
} // namespace

CAppGuildMemberInfoSystem* CAppGuildMemberInfoSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppGuildMemberInfoSystem;
    return ms_pkInstance;
}

CAppGuildMemberInfoSystem::CAppGuildMemberInfoSystem()
{
    // The registration runs only in this constructor, so one installed after the first GetInstance
    // call has no effect.
    if (ms_pfnRegisterCommands)
        ms_pfnRegisterCommands();
    if (CAppDataItem* pkItem = m_kItems.Add("DID_GUILDMEMBERLISTDATA", eSTRUCTLIST))
    {
        m_pkList = static_cast<CAppStructListData*>(pkItem);
        auto* pkLayout = new CAppStructLayout;
        // Seven members in the order RefreshMemberList fills them: grade number, name, land level,
        // slash, sea level, class text and online state. A change here must be matched by the
        // indexes there.
        pkLayout->AddMember(eUINT);
        for (int i = 0; i < 5; ++i)
            pkLayout->AddMember(eSTRING);
        pkLayout->AddMember(eUINT);
        m_pkList->SetLayout(pkLayout);
    }
    m_kItems.Add("DID_GUILDMEMBERCOUNT", eINT);
    m_kItems.Add("DID_GUILDMEMBERDATARANGE", eINT);
    if (CAppDataItem* pkItem = m_kItems.Add("DID_GUILDSELECTMEMBERGRADE", eSTRUCTLIST))
    {
        auto* pkGrades = static_cast<CAppStructListData*>(pkItem);
        auto* pkLayout = new CAppStructLayout;
        pkLayout->AddMember(eSTRING);
        pkGrades->SetLayout(pkLayout);
        for (const char* pcKey : s_apcGuildComboKeys)
            if (CAppStructData* pkRow = pkGrades->AddStruct())
                pkRow->SetString(0, GuildText(pcKey));
    }
    // The chosen grade is kept as localized text, not as a number; ChangeMemberGrade and
    // SendMemberGrade compare it with string-table texts.
    m_kChosenGrade = GuildText("BASIC_GUILDMEMBER");
    m_kItems.Add("DID_GUILDPCINFO_CURGRADE", eSTRING, m_kChosenGrade.c_str());
}

CAppGuildMemberInfoSystem::~CAppGuildMemberInfoSystem() = default;

CAppGuildMember* CAppGuildMemberInfoSystem::FindMember(std::uint32_t uiID) const
{
    for (const auto& pkMember : m_kMembers)
        if (pkMember->m_uiID == uiID)
            return pkMember.get();
    return nullptr;
}

CAppGuildMember* CAppGuildMemberInfoSystem::GetMemberAt(std::int32_t iIndex) const
{
    return iIndex >= 0 && iIndex < GetMemberCount() ? m_kMembers[static_cast<std::size_t>(iIndex)].get() : nullptr;
}

std::int32_t CAppGuildMemberInfoSystem::GetSelectedMemberID() const
{
    // The id is returned as a signed value so that -1 can mean that no member is shown.
    return m_pkShown ? static_cast<std::int32_t>(m_pkShown->m_uiID) : -1;
}

std::int32_t CAppGuildMemberInfoSystem::CountOnlineAboveBasic() const
{
    std::int32_t iCount = 0;
    // Deputies and the master count too, since the test is for elite grade or higher; basic
    // members and applicants are left out.
    for (const auto& pkMember : m_kMembers)
        if (pkMember->IsOnline() && pkMember->m_iGrade >= eGUILD_ELITE)
            ++iCount;
    return iCount;
}

void CAppGuildMemberInfoSystem::RequestMemberList()
{
    // An applicant returns before the flag is set, so the list can still be asked for once the
    // grade has changed. For others the flag holds back repeats until ClearMembers.
    if (CAppGuildInfo::GetInstance()->GetMemberGrade() == eGUILD_APPLICANT || m_bRequested)
        return;
    m_bRequested = true;
    if (CAppGuildRequests* pkRequests = CAppGuildRequests::Get())
        pkRequests->SendRequestMemberList();
}

bool CAppGuildMemberInfoSystem::LoadMemberList(const char* pMsg, std::uint32_t uiLength)
{
    const CAppGuildWire kWire(pMsg, uiLength);
    std::uint8_t ucCount = 0;
    // The count is one byte at +4 and the records start at +5. If they do not fit in the message,
    // nothing has been changed yet.
    if (!kWire.U8(4, ucCount) || !kWire.Holds(5, ucCount, CAppGuildMember::RECORD_SIZE))
        return false;
    CAppGuildWorld* pkWorld = CAppGuildWorld::Get();
    // Without a world the own name is empty and the own member id is not set from this list.
    const std::string kOwnName = pkWorld ? pkWorld->GetAvatarName() : std::string();
    CAppGuildInfo* pkInfo = CAppGuildInfo::GetInstance();
    for (std::uint32_t i = 0; i < ucCount; ++i)
    {
        // The second record starts at 5 + 81 = 86. ReadRecord gets only the bytes left from there,
        // and a fresh kMember keeps a failed read from leaking into the next record.
        const std::uint32_t uiAt = 5 + i * CAppGuildMember::RECORD_SIZE;
        CAppGuildMember kMember;
        if (!CAppGuildMember::ReadRecord(kWire.At(uiAt), uiLength - uiAt, kMember))
            continue;
        if (kMember.IsOnline() && FindMember(kMember.m_uiID))
            continue;
        m_kMembers.push_back(std::make_unique<CAppGuildMember>(kMember));
        // The own id is found by comparing names; FillInfoWindow later relies on it to tell the
        // player's own entry from the others.
        if (!kOwnName.empty() && kMember.m_kName == kOwnName)
            pkInfo->SetOwnMemberID(static_cast<std::int32_t>(kMember.m_uiID));
        // The guild's master name is taken from the member who holds the master grade.
        if (kMember.m_iGrade == eGUILD_MASTER)
            pkInfo->SetMasterName(kMember.m_kName);
    }
    RefreshMemberList();
    return true;
}

void CAppGuildMemberInfoSystem::AddMember(const CAppGuildMember& kMember)
{
    // A member already in the list is kept as it is; the new data does not replace it.
    if (FindMember(kMember.m_uiID))
        return;
    m_kMembers.push_back(std::make_unique<CAppGuildMember>(kMember));
    RefreshMemberList();
}

void CAppGuildMemberInfoSystem::RemoveMember(std::uint32_t uiID)
{
    for (auto it = m_kMembers.begin(); it != m_kMembers.end(); ++it)
        if ((*it)->m_uiID == uiID)
        {
            // The shown pointer must be dropped before the erase frees the member, or the window
            // actions would use freed memory.
            if (m_pkShown == it->get())
                m_pkShown = nullptr;
            m_kMembers.erase(it);
            RefreshMemberList();
            return;
        }
}

void CAppGuildMemberInfoSystem::RenameMember(std::uint32_t uiID, const std::string& kName)
{
    // The name is changed in place, so m_pkShown stays valid and later messages about the shown
    // member use the new name.
    if (CAppGuildMember* pkMember = FindMember(uiID))
        pkMember->m_kName = kName;
    RefreshMemberList();
}

void CAppGuildMemberInfoSystem::ClearMembers()
{
    m_kMembers.clear();
    // The members are gone, so the pointer into them must go too; clearing the request flag lets
    // RequestMemberList ask again.
    m_pkShown = nullptr;
    m_bRequested = false;
    if (m_pkList)
        m_pkList->RemoveAll();
    m_kItems.SetUInt("DID_GUILDMEMBERCOUNT", 0);
    if (CAppDataItem* pkRange = m_kItems.Find("DID_GUILDMEMBERDATARANGE"))
    {
        pkRange->SetRange(0, 1, 1);
        pkRange->SetIntValue(0);
    }
    RefreshMemberList();
}

void CAppGuildMemberInfoSystem::RefreshMemberList()
{
    if (m_pkList)
    {
        m_pkList->RemoveAll();
        for (const auto& pkMember : m_kMembers)
            if (CAppStructData* pkRow = m_pkList->AddStruct())
            {
                const std::int32_t iGrade = pkMember->m_iGrade;
                // The row number runs opposite to the grade: master 5 gives 1, basic 1 gives 5.
                // Other grades leave the member unset.
                if (iGrade >= eGUILD_BASIC && iGrade <= eGUILD_MASTER)
                    pkRow->SetUInt(0, static_cast<std::uint32_t>(6 - iGrade));
                pkRow->SetString(1, pkMember->m_kName.c_str());
                pkRow->SetString(2, GuildNumberText(pkMember->m_ucLandLevel).c_str());
                pkRow->SetString(3, "/");
                pkRow->SetString(4, GuildNumberText(pkMember->m_ucSeaLevel).c_str());
                pkRow->SetString(5, GuildClassText(pkMember->m_uiClass));
                // The online state is published as 2 for online and 1 for offline, not as 1 and 0.
                pkRow->SetUInt(6, pkMember->IsOnline() ? 2u : 1u);
            }
        m_pkList->Notify(0, 0, nullptr);
    }
    m_kItems.SetUInt("DID_GUILDMEMBERCOUNT", static_cast<std::uint32_t>(GetMemberCount()));
    if (CAppDataItem* pkRange = m_kItems.Find("DID_GUILDMEMBERDATARANGE"))
    {
        pkRange->SetRange(0, static_cast<std::uint32_t>(GetMemberCount() - VISIBLE_ROWS), 1);
        pkRange->SetIntValue(0);
    }
}

void CAppGuildMemberInfoSystem::RequestMemberInfo(std::int32_t iRow)
{
    // The row is an index into m_kMembers, whose order the published rows follow.
    const CAppGuildMember* pkMember = GetMemberAt(iRow);
    if (CAppGuildRequests* pkRequests = CAppGuildRequests::Get(); pkMember && pkRequests)
        pkRequests->SendRequestInfoText(pkMember->m_uiID);
}

void CAppGuildMemberInfoSystem::ShowMemberInfo(std::uint32_t uiID, const std::string& kText)
{
    // An id that is not in the list leaves the window and the previously shown member untouched.
    CAppGuildMember* pkMember = FindMember(uiID);
    if (!pkMember)
        return;
    // The members are held by unique_ptr, so this pointer stays valid when the vector grows.
    m_pkShown = pkMember;
    FillInfoWindow(*pkMember, kText);
}

void CAppGuildMemberInfoSystem::FillInfoWindow(const CAppGuildMember& kMember, const std::string& kText)
{
    CAppGuildWindows* pkWindows = CAppGuildWindows::Get();
    if (!pkWindows || !pkWindows->HasForm(INFO_FORM))
        return;
    // Placed only when it is about to appear, so an open window keeps its position when another
    // member is shown.
    if (!pkWindows->IsFormShown(INFO_FORM))
        pkWindows->AlignForm("UID_GUILDINVITE_PCINFO_VIEW,CENTER,CENTER,0,0", false);
    pkWindows->ShowForm(INFO_FORM, true);
    const CAppGuildInfo* pkInfo = CAppGuildInfo::GetInstance();
    const bool bSelf = static_cast<std::int32_t>(kMember.m_uiID) == pkInfo->GetOwnMemberID();
    // True only when the player is the master and looks at someone else; it switches between the
    // plain grade display and the controls for changing it.
    const bool bMasterOnOther = pkInfo->GetMemberGrade() == eGUILD_MASTER && !bSelf;
    pkWindows->SetControlText(INFO_FORM, "UID_GUILDPCINFO_NAME", kMember.m_kName.c_str());
    pkWindows->SetControlText(INFO_FORM, "UID_GUILDPCINFO_LANDLEVEL", GuildNumberText(kMember.m_ucLandLevel).c_str());
    pkWindows->SetControlText(INFO_FORM, "UID_GUILDPCINFO_SEALEVEL", GuildNumberText(kMember.m_ucSeaLevel).c_str());
    pkWindows->SetControlText(INFO_FORM, "UID_GUILDPCINFO_CLASS", GuildClassText(kMember.m_uiClass));
    pkWindows->SetControlText(INFO_FORM, "UID_GUILDPCINFO_MEMBERGRADE", kMember.GetGradeName());
    // Preselects the member's present grade: deputy 4 gives row 1. ChangeMemberGrade then does
    // nothing until another grade is picked.
    if (kMember.m_iGrade >= eGUILD_BASIC && kMember.m_iGrade <= eGUILD_MASTER)
        SetChosenGrade(eGUILD_MASTER - kMember.m_iGrade);
    pkWindows->ShowControl(INFO_FORM, "UID_GUILDPCINFO_MEMBERGRADEIMG", !bMasterOnOther);
    pkWindows->ShowControl(INFO_FORM, "UID_GUILDPCINFO_MEMBERGRADE", !bMasterOnOther);
    pkWindows->ShowControl(INFO_FORM, "UID_GUILDGRADE_SELECT_COMBOBOX", bMasterOnOther);
    pkWindows->ShowControl(INFO_FORM, "UID_GUILDGRADE_CHANGE_BT", bMasterOnOther);
    pkWindows->SetControlText(INFO_FORM, "UID_GUILDPCINFO_LOGIN",
                              GuildText(kMember.IsOnline() ? "NOW_LOGIN" : "NOW_LOGOUT"));
    pkWindows->SetControlText(INFO_FORM, "UID_GUILDPCINFO_INFOTEXT", kText.c_str());
    pkWindows->ShowControl(INFO_FORM, "UID_SELFINTRODUCTION_EDIT_CALL_BT", bSelf);
    pkWindows->EnableControl(INFO_FORM, "UID_GUILDMEMBER_FORCEDLEAVE_BT", bMasterOnOther);
    pkWindows->EnableControl(INFO_FORM, "UID_GUILDMEMBER_WHISPER_BT", kMember.IsOnline());
    CAppGuildWorld* pkWorld = CAppGuildWorld::Get();
    // A player in a party may invite only as its leader. A player without a party is not blocked,
    // because InviteMemberToParty then makes one.
    const bool bPartyBlocked = pkWorld && pkWorld->HasPartyMembers() && !pkWorld->IsPartyLeader();
    pkWindows->EnableControl(INFO_FORM, "UID_GUILDMEMBER_PARTYINVITE_BT", kMember.IsOnline() && !bPartyBlocked);
}

void CAppGuildMemberInfoSystem::CloseMemberViews()
{
    // With no shown member, a confirmation that arrives after the views are closed sends nothing.
    m_pkShown = nullptr;
    if (CAppGuildWindows* pkWindows = CAppGuildWindows::Get())
    {
        pkWindows->ShowForm(MASTER_FORM, false);
        pkWindows->ShowForm(INFO_FORM, false);
    }
}

void CAppGuildMemberInfoSystem::OnChannelError()
{
    // The message still appears when no member is shown, with an empty name as its argument.
    ShowGuildMessage("GUILD_ERR_CHANNEL", {m_pkShown ? m_pkShown->m_kName : std::string()});
}

void CAppGuildMemberInfoSystem::SetChosenGrade(std::int32_t iRow)
{
    // The row indexes s_apcGuildComboKeys directly, so it must lie within 0 to 4.
    if (iRow < 0 || iRow > 4)
        return;
    m_kChosenGrade = GuildText(s_apcGuildComboKeys[iRow]);
    m_kItems.SetText("DID_GUILDPCINFO_CURGRADE", m_kChosenGrade.c_str());
}

void CAppGuildMemberInfoSystem::ChangeMemberGrade()
{
    if (!m_pkShown || m_kChosenGrade == m_pkShown->GetGradeName())
        return;
    CAppGuildWindows* pkWindows = CAppGuildWindows::Get();
    if (!pkWindows)
        return;
    // Any grade but master needs only a confirmation box. Nothing is sent here; the box is given
    // the command name for its confirmation.
    if (m_kChosenGrade != GuildText("GUILD_LEADER"))
    {
        pkWindows->ShowBox(" ",
                           CAppStringTable::Get()->FormatString("GUILDMEMBERGRADECHANGE", m_pkShown->m_kName.c_str(),
                                                                m_kChosenGrade.c_str()),
                           1, 1, false, {{"CID_SENDCHANGEGUILDMEMBERGRADE", ""}}, {});
        return;
    }
    // Choosing the master grade hands over the guild, which goes through a window of its own with
    // a typed word and a ticked agreement.
    if (!pkWindows->HasForm(MASTER_FORM))
        return;
    pkWindows->AlignForm("UID_GUILDMASTER_CHANGE_VIEW,CENTER,CENTER,0,0", false);
    pkWindows->ShowForm(MASTER_FORM, true);
    const std::string kWord = GuildText("GUILDLEADERTRUSTKEY");
    pkWindows->SetControlText(
        MASTER_FORM, "UID_GUILDCHANTEMSG",
        CAppStringTable::Get()->FormatString("GUILDLEADERTRUST_MSG3", m_pkShown->m_kName.c_str(), kWord.c_str()));
    pkWindows->PrepareEdit(MASTER_FORM, "UID_GUILDMASTER_CHAGNE_EDITBOX", 0);
    // The agreement starts unticked each time, so consent given for an earlier member does not
    // carry over.
    pkWindows->CheckControl(MASTER_FORM, "UID_GUILDMASTER_AGREEMENT_CBT", false);
}

void CAppGuildMemberInfoSystem::SendMemberGrade()
{
    CAppGuildRequests* pkRequests = CAppGuildRequests::Get();
    if (!m_pkShown || !pkRequests)
        return;
    // The text is turned back into a grade: row 1 sends 5 - 1 = 4, row 4 sends 1. Row 0 is left
    // out because the master grade is passed on by SendChangeMaster.
    for (std::int32_t iRow = 1; iRow <= 4; ++iRow)
        if (m_kChosenGrade == GuildText(s_apcGuildComboKeys[iRow]))
        {
            pkRequests->SendChangeMemberGrade(eGUILD_MASTER - iRow, m_pkShown->m_uiID);
            return;
        }
}

void CAppGuildMemberInfoSystem::SendChangeMaster()
{
    CAppGuildWindows* pkWindows = CAppGuildWindows::Get();
    if (!m_pkShown || !pkWindows || !pkWindows->HasForm(MASTER_FORM))
        return;
    const std::string kTyped = pkWindows->GetControlText(MASTER_FORM, "UID_GUILDMASTER_CHAGNE_EDITBOX");
    // Both the exact word and the tick are required; if either is missing the window stays open
    // for another try.
    if (kTyped != GuildText("GUILDLEADERTRUSTKEY") ||
        !pkWindows->IsControlChecked(MASTER_FORM, "UID_GUILDMASTER_AGREEMENT_CBT"))
    {
        ShowGuildMessage("GUILDLEADERTRUST_ACCEPT_MSG1");
        return;
    }
    ShowGuildMessage("GUILDTRANSFERASKMSG", {m_pkShown->m_kName});
    if (CAppGuildRequests* pkRequests = CAppGuildRequests::Get())
        pkRequests->SendChangeMaster(m_pkShown->m_uiID);
    pkWindows->ShowForm(MASTER_FORM, false);
}

void CAppGuildMemberInfoSystem::OpenKickBox()
{
    CAppGuildWindows* pkWindows = CAppGuildWindows::Get();
    // The box opens only for the guild master, the same condition by which FillInfoWindow enables
    // the kick button for other members.
    if (!m_pkShown || !pkWindows || CAppGuildInfo::GetInstance()->GetMemberGrade() != eGUILD_MASTER)
        return;
    pkWindows->ShowBox(" ", CAppStringTable::Get()->FormatString("GUILD_KICKMEMBERMSG", m_pkShown->m_kName.c_str()), 1,
                       1, false, {{"CID_SENDGUILDMEMBERKICK", ""}}, {});
}

void CAppGuildMemberInfoSystem::SendMemberKick()
{
    // The member is looked up when this runs, not when the box was opened; if RemoveMember has
    // dropped the shown member meanwhile, no kick is sent.
    if (CAppGuildRequests* pkRequests = CAppGuildRequests::Get(); m_pkShown && pkRequests)
        pkRequests->SendKickMember(m_pkShown->m_uiID);
}

void CAppGuildMemberInfoSystem::WhisperMember()
{
    if (CAppGuildWorld* pkWorld = CAppGuildWorld::Get(); m_pkShown && pkWorld)
        pkWorld->StartWhisper(m_pkShown->m_kName.c_str());
}

void CAppGuildMemberInfoSystem::MailMember()
{
    if (CAppGuildWorld* pkWorld = CAppGuildWorld::Get(); m_pkShown && pkWorld)
        pkWorld->MailTo(m_pkShown->m_kName.c_str());
}

void CAppGuildMemberInfoSystem::InviteMemberToParty()
{
    CAppGuildWorld* pkWorld = CAppGuildWorld::Get();
    CAppGuildRequests* pkRequests = CAppGuildRequests::Get();
    if (!m_pkShown || !pkWorld || !pkRequests)
        return;
    // The refusal check comes first, so a refused player gets neither an invitation nor a new
    // party.
    if (pkWorld->IsRefused(m_pkShown->m_kName.c_str()))
    {
        ShowGuildMessage("PCREFUSE_RECORD_MSG1", {m_pkShown->m_kName});
        return;
    }
    // With a party the member is invited into it; without one, a request to make a party with the
    // member is sent instead. Both use the second id and the object id, which are set only for
    // online members.
    if (pkWorld->HasPartyMembers())
    {
        pkRequests->SendPartyInvite(m_pkShown->m_iSecondID, m_pkShown->m_iObjectID);
        return;
    }
    pkRequests->SendPartyMake(m_pkShown->m_iSecondID, m_pkShown->m_iObjectID);
    ShowGuildMessage("PARTY_PARTYMAKE", {m_pkShown->m_kName});
}
