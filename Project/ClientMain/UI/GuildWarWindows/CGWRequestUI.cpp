/*
 * Lists the guild members who can be picked for the entry and keeps the player's selection. Set
 * stores copies of the limits and members and calls Refresh, which filters them into m_kShown and
 * rebuilds the rows. m_kShown, m_kFlags and the list rows share one index, which SelectRow uses to
 * toggle a member. The selection is a map from name to ID, read through GetSelectedIDs. Any
 * Refresh starts with an empty selection.
 */
#include "CGWRequestUI.h"

#include "CAppStringTable.h"
#include "CAppStructData.h"

CGWRequestUI::CGWRequestUI() : CUIBase(1)
{
    m_kItems.Add("DID_GW_REQUEST_TITLE", eSTRING, "");
    for (const char* pcName : {"DID_GW_REQUEST_NOWSELMEMBER", "DID_GW_REQUEST_MINMEMBER", "DID_GW_REQUEST_MAXMEMBER",
                               "DID_GW_REQUEST_MEMBER_LIST_RANGE", "DID_GW_REQUEST_TOTAL_LOGIN_MEMBER",
                               "DID_GW_REQUEST_TOTAL_LOGIN_ELITE_MEMBER"})
        m_kItems.Add(pcName, eUINT);
    m_kItems.Add("DID_GW_REQUEST_LIMITTIME", eSTRING, "");
    if (auto* pkList = static_cast<CAppStructListData*>(m_kItems.Add("DID_GW_REQUEST_MEMBER_LIST", eSTRUCTLIST)))
    {
        auto* pkLayout = new CAppStructLayout;
        // Column order as written by Refresh: selection mark, name, land level, a slash, sea level
        // and an empty text. SelectRow relies on the mark being column 0.
        for (nsDataType eType : {eUINT, eSTRING, eUINT, eSTRING, eUINT, eSTRING})
            pkLayout->AddMember(eType);
        pkList->SetLayout(pkLayout);
    }
    CenterForm();
}

void CGWRequestUI::Set(const std::string& kTitle, std::uint32_t uiMin, std::uint32_t uiMax, std::uint32_t uiMinutes,
                       const std::vector<CAppGuildMember>& kMembers, const std::string& kOwnName)
{
    m_kTitle = kTitle;
    m_uiMin = uiMin;
    m_uiMax = uiMax;
    m_uiMinutes = uiMinutes;
    m_kMembers = kMembers;
    m_kOwnName = kOwnName;
    Refresh();
}

void CGWRequestUI::Refresh()
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    const char* pcMinute = pkTable ? pkTable->GetString("MINUTE") : nullptr;
    m_kItems.SetText("DID_GW_REQUEST_TITLE", m_kTitle.c_str());
    m_kItems.SetUInt("DID_GW_REQUEST_MINMEMBER", m_uiMin);
    m_kItems.SetUInt("DID_GW_REQUEST_MAXMEMBER", m_uiMax);
    m_kItems.SetText("DID_GW_REQUEST_LIMITTIME", (std::to_string(m_uiMinutes) + (pcMinute ? pcMinute : "")).c_str());
    // The rows are rebuilt below and all flags cleared, so the selection and its count must be
    // emptied with them.
    m_kSelected.clear();
    m_kItems.SetUInt("DID_GW_REQUEST_NOWSELMEMBER", 0);

    // The player's own record gives the group value to match.
    std::int32_t iGroup = -1;
    // Without a record of the own name the value stays -1, and only members whose group is -1
    // could then match.
    for (const CAppGuildMember& kMember : m_kMembers)
        if (kMember.m_kName == m_kOwnName)
            iGroup = kMember.m_iGroup;
    m_kShown.clear();
    m_uiLoggedIn = 0;
    for (const CAppGuildMember& kMember : m_kMembers)
    {
        if (kMember.m_iGroup != iGroup || !kMember.IsOnline())
            continue;
        // Counted before the grade check, so the login total includes grade 0. With five members
        // of the group online, two of them at grade 0, the total is 5 while three rows are listed.
        ++m_uiLoggedIn;
        if (kMember.m_iGrade >= 1)
            m_kShown.push_back(kMember);
    }
    m_kFlags.assign(m_kShown.size(), false);
    if (auto* pkList = static_cast<CAppStructListData*>(m_kItems.Find("DID_GW_REQUEST_MEMBER_LIST")))
    {
        pkList->RemoveAll();
        for (const CAppGuildMember& kMember : m_kShown)
            if (CAppStructData* pkRow = pkList->AddStruct())
            {
                pkRow->SetUInt(0, 0);
                pkRow->SetString(1, kMember.m_kName.c_str());
                pkRow->SetUInt(2, kMember.m_ucLandLevel);
                pkRow->SetString(3, "/");
                pkRow->SetUInt(4, kMember.m_ucSeaLevel);
                pkRow->SetString(5, "");
            }
        pkList->Notify(0, 0, nullptr);
    }
    const auto uiShown = static_cast<std::uint32_t>(m_kShown.size());
    // The range is the row count beyond nine: 12 rows give 3, nine or fewer give 0. The comparison
    // comes first because the unsigned subtraction would wrap below nine.
    m_kItems.SetRange("DID_GW_REQUEST_MEMBER_LIST_RANGE", uiShown > 9 ? uiShown - 9 : 0);
    m_kItems.SetUInt("DID_GW_REQUEST_TOTAL_LOGIN_MEMBER", m_uiLoggedIn);
    m_kItems.SetUInt("DID_GW_REQUEST_TOTAL_LOGIN_ELITE_MEMBER", uiShown);
}

// Returns true for any row with a valid member, even when the full selection refuses it;
// IsRowSelected tells whether the row was taken.
bool CGWRequestUI::SelectRow(std::size_t uiRow)
{
    if (uiRow >= m_kShown.size() || m_kShown[uiRow].m_uiID == 0xFFFFFFFFu)
        return false;
    const CAppGuildMember& kMember = m_kShown[uiRow];
    // A successful erase means the member was selected, so this click removes it. Trying the
    // removal before the size check lets a full selection of 24 still be reduced.
    if (m_kSelected.erase(kMember.m_kName) != 0)
        m_kFlags[uiRow] = false;
    else if (m_kSelected.size() < MAX_SELECTED)
    {
        m_kFlags[uiRow] = true;
        m_kSelected.emplace(kMember.m_kName, kMember.m_uiID);
    }
    auto* pkList = static_cast<CAppStructListData*>(m_kItems.Find("DID_GW_REQUEST_MEMBER_LIST"));
    if (pkList && uiRow < pkList->GetCount())
    {
        pkList->GetAt(static_cast<std::uint32_t>(uiRow))->SetUInt(0, m_kFlags[uiRow] ? 1 : 0);
        pkList->Notify(0, 0, nullptr);
    }
    m_kItems.SetUInt("DID_GW_REQUEST_NOWSELMEMBER", static_cast<std::uint32_t>(m_kSelected.size()));
    return true;
}

// The IDs come in the order of the members' names, which is the map's order, not in the order of
// the clicks.
std::vector<std::uint32_t> CGWRequestUI::GetSelectedIDs() const
{
    std::vector<std::uint32_t> kIDs;
    for (const auto& kEntry : m_kSelected)
        kIDs.push_back(kEntry.second);
    return kIDs;
}

// The own name is kept, but with no members left Refresh ends with no rows, zero counts and no
// selection.
void CGWRequestUI::Reset()
{
    m_kTitle.clear();
    m_uiMin = m_uiMax = m_uiMinutes = 0;
    m_kMembers.clear();
    Refresh();
}
