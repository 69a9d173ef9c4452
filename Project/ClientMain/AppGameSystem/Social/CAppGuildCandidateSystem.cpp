/*
 * Holds the applicants as owned records and mirrors them into the data items the guild window
 * shows. A load, an addition or a removal changes the vector first and then has
 * RefreshCandidateList rebuild the published rows, count and scroll range from it. The flag
 * m_bListState stops repeated list requests: asking or loading sets it, and clearing drops it.
 * m_iInfoID remembers whose introduction is on display, so that the text can be emptied when that
 * applicant leaves.
 */
#include "CAppGuildCandidateSystem.h"

#include <cstdio>

#include "CAppGuildRequests.h"
#include "CAppGuildWindows.h"
#include "CAppGuildWire.h"
#include "CAppStringTable.h"
#include "CAppStructData.h"
#include "GuildClassText.h"

CAppGuildCandidateSystem* CAppGuildCandidateSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppGuildCandidateSystem;
    return ms_pkInstance;
}

CAppGuildCandidateSystem::CAppGuildCandidateSystem()
{
    if (ms_pfnRegisterCommands)
        ms_pfnRegisterCommands();
    // m_pkList stays null when the item cannot be added, which is why the later code tests it
    // before use.
    if (CAppDataItem* pkItem = m_kItems.Add("DID_CANDIDATELISTDATA", eSTRUCTLIST))
    {
        m_pkList = static_cast<CAppStructListData*>(pkItem);
        // The member order fixes the column indexes 0 to 4 that RefreshCandidateList writes; a
        // change here must be repeated there.
        auto* pkLayout = new CAppStructLayout;
        pkLayout->AddMember(eSTRING);
        pkLayout->AddMember(eUINT);
        pkLayout->AddMember(eSTRING);
        pkLayout->AddMember(eUINT);
        pkLayout->AddMember(eSTRING);
        m_pkList->SetLayout(pkLayout);
    }
    m_kItems.Add("DID_GUILDCANDIDATECOUNT", eINT);
    m_kItems.Add("DID_GUILDCANDIDATESCROLLRANGE", eINT);
}

CAppGuildCandidateSystem::~CAppGuildCandidateSystem() = default;

void CAppGuildCandidateSystem::RequestCandidateList()
{
    if (m_bListState)
        return;
    // Set before the answer arrives, so further calls during the wait send nothing.
    m_bListState = true;
    if (CAppGuildRequests* pkRequests = CAppGuildRequests::Get())
        pkRequests->SendRequestCandidateList();
}

bool CAppGuildCandidateSystem::LoadCandidateList(const char* pMsg, std::uint32_t uiLength)
{
    const CAppGuildWire kWire(pMsg, uiLength);
    std::uint8_t ucCount = 0;
    // Checked before the clear below, so a malformed message leaves the present list as it was. A
    // count of 3 needs 5 + 3 * 64 = 197 bytes.
    if (!kWire.U8(4, ucCount) || !kWire.Holds(5, ucCount, CAppGuildCandidate::RECORD_SIZE))
        return false;
    ClearCandidates();
    for (std::uint32_t i = 0; i < ucCount; ++i)
    {
        auto pkCandidate = std::make_unique<CAppGuildCandidate>();
        // Record 2 starts at 5 + 2 * 64 = 133. The check above keeps this offset within the
        // message, so the unsigned subtraction below cannot wrap.
        const std::uint32_t uiAt = 5 + i * CAppGuildCandidate::RECORD_SIZE;
        if (CAppGuildCandidate::ReadRecord(kWire.At(uiAt), uiLength - uiAt, *pkCandidate))
            m_kCandidates.push_back(std::move(pkCandidate));
    }
    RefreshCandidateList();
    // ClearCandidates has just dropped the flag, so it is set again here; a list that came unasked
    // also counts as requested.
    m_bListState = true;
    return true;
}

void CAppGuildCandidateSystem::AddCandidate(const CAppGuildCandidate& kCandidate)
{
    // A repeated id keeps the record already listed; its fields are not updated.
    if (FindCandidate(kCandidate.m_uiID))
        return;
    m_kCandidates.push_back(std::make_unique<CAppGuildCandidate>(kCandidate));
    RefreshCandidateList();
}

void CAppGuildCandidateSystem::RemoveCandidate(std::uint32_t uiID)
{
    for (auto it = m_kCandidates.begin(); it != m_kCandidates.end(); ++it)
        if ((*it)->m_uiID == uiID)
        {
            // The erase invalidates the iterator, so the function must return without continuing
            // the loop.
            m_kCandidates.erase(it);
            RefreshCandidateList();
            if (static_cast<std::int32_t>(uiID) == m_iInfoID)
                SetCandidateInfo(-1, "");
            return;
        }
}

void CAppGuildCandidateSystem::ClearCandidates()
{
    m_kCandidates.clear();
    m_bListState = false;
    if (m_pkList)
    {
        m_pkList->RemoveAll();
        m_pkList->Notify(0, 0, nullptr);
    }
    m_kItems.SetUInt("DID_GUILDCANDIDATECOUNT", 0);
    if (CAppDataItem* pkRange = m_kItems.Find("DID_GUILDCANDIDATESCROLLRANGE"))
    {
        pkRange->SetRange(0, 1, 1);
        pkRange->SetIntValue(0);
    }
    SetCandidateInfo(-1, "");
}

void CAppGuildCandidateSystem::RefreshCandidateList()
{
    if (m_pkList)
    {
        // The rows are rebuilt whole, in vector order, so that a row's index is also the index
        // GetCandidateAt takes.
        m_pkList->RemoveAll();
        for (const auto& pkCandidate : m_kCandidates)
            if (CAppStructData* pkRow = m_pkList->AddStruct())
            {
                pkRow->SetString(0, pkCandidate->m_kName.c_str());
                pkRow->SetUInt(1, pkCandidate->m_ucLandLevel);
                pkRow->SetString(2, "/");
                pkRow->SetUInt(3, pkCandidate->m_ucSeaLevel);
                pkRow->SetString(4, GuildClassText(pkCandidate->m_uiClass));
            }
        m_pkList->Notify(0, 0, nullptr);
    }
    m_kItems.SetUInt("DID_GUILDCANDIDATECOUNT", static_cast<std::uint32_t>(GetCount()));
    if (CAppDataItem* pkRange = m_kItems.Find("DID_GUILDCANDIDATESCROLLRANGE"))
    {
        pkRange->SetRange(0, static_cast<std::uint32_t>(GetCount() - VISIBLE_ROWS), 1);
        // Each rebuild puts the scroll position back to the top.
        pkRange->SetIntValue(0);
    }
}

// The pointer stays valid while the vector grows, since the records are held by unique_ptr, but
// not after the applicant is removed or the list cleared.
CAppGuildCandidate* CAppGuildCandidateSystem::FindCandidate(std::uint32_t uiID) const
{
    for (const auto& pkCandidate : m_kCandidates)
        if (pkCandidate->m_uiID == uiID)
            return pkCandidate.get();
    return nullptr;
}

CAppGuildCandidate* CAppGuildCandidateSystem::GetCandidateAt(std::int32_t iIndex) const
{
    // A row of -1 or one past the end gives null, so RequestCandidateInfo sends nothing for it.
    return iIndex >= 0 && iIndex < GetCount() ? m_kCandidates[static_cast<std::size_t>(iIndex)].get() : nullptr;
}

void CAppGuildCandidateSystem::RequestCandidateInfo(std::int32_t iRow)
{
    const CAppGuildCandidate* pkCandidate = GetCandidateAt(iRow);
    if (CAppGuildRequests* pkRequests = CAppGuildRequests::Get(); pkCandidate && pkRequests)
        pkRequests->SendRequestInfoText(pkCandidate->m_uiID);
}

void CAppGuildCandidateSystem::SetCandidateInfo(std::int32_t iID, const std::string& kText)
{
    // Stored even when there are no windows, so RemoveCandidate can still compare against it.
    m_iInfoID = iID;
    if (CAppGuildWindows* pkWindows = CAppGuildWindows::Get())
        pkWindows->SetControlText("UID_GUILD_VIEW", "UID_GUILDCANDIDATE_INIFO", kText.c_str());
}
