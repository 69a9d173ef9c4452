/*
 * Keeps the guilds received in pages and mirrors them into the data items of the list window.
 * Pages, additions, removals and clearing change m_kEntries first and then call RefreshGuildList,
 * which rebuilds the rows from it. The loaded flag stops RequestGuildList from asking again until
 * ClearGuildList resets it. Requests and window calls go through the link objects and are skipped
 * while those are null.
 */
#include "CAppGuildListSystem.h"

#include "CAppGuildInfo.h"
#include "CAppGuildRequests.h"
#include "CAppGuildWindows.h"
#include "CAppGuildWire.h"
#include "CAppStringTable.h"
#include "CAppStructData.h"

CAppGuildListSystem* CAppGuildListSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppGuildListSystem;
    return ms_pkInstance;
}

CAppGuildListSystem::CAppGuildListSystem()
{
    if (ms_pfnRegisterCommands)
        ms_pfnRegisterCommands();
    if (CAppDataItem* pkItem = m_kItems.Add("DID_GUILDLISTDATA", eSTRUCTLIST))
    {
        m_pkList = static_cast<CAppStructListData*>(pkItem);
        auto* pkLayout = new CAppStructLayout;
        // The three string members are name, grade text and master, in the order RefreshGuildList
        // fills them by index 0 to 2.
        for (int i = 0; i < 3; ++i)
            pkLayout->AddMember(eSTRING);
        m_pkList->SetLayout(pkLayout);
    }
    m_kItems.Add("DID_GUILDLISTDATARANGE", eINT);
    if (CAppDataItem* pkItem = m_kItems.Add("DID_GUILDLISTSEARCHTYPESTRING", eSTRUCTLIST))
    {
        auto* pkTypes = static_cast<CAppStructListData*>(pkItem);
        auto* pkLayout = new CAppStructLayout;
        pkLayout->AddMember(eSTRING);
        pkTypes->SetLayout(pkLayout);
        for (const char* pcKey : {"GUILDNAME", "GUILD_LEADER"})
            if (CAppStructData* pkRow = pkTypes->AddStruct())
                pkRow->SetString(0, CAppStringTable::Get()->GetString(pcKey));
    }
    m_kItems.Add("DID_GUILDLISTSEARCHKEY", eSTRING, "");
    m_kItems.Add("DID_GUILDLISTSEARCHTYPE", eINT);
}

CAppGuildListSystem::~CAppGuildListSystem() = default;

void CAppGuildListSystem::RequestGuildList()
{
    if (m_bLoaded)
        return;
    if (CAppGuildRequests* pkRequests = CAppGuildRequests::Get())
        pkRequests->SendRequestGuildList();
}

bool CAppGuildListSystem::LoadGuildListPage(const char* pMsg, std::uint32_t uiLength)
{
    const CAppGuildWire kWire(pMsg, uiLength);
    std::uint32_t uiStatus = 0;
    std::uint16_t usMore = 0;
    std::uint16_t usCount = 0;
    // All header checks come before the first append, so a rejected page leaves the entries and
    // the loaded flag as they were. With a count of 3 the records need 300 bytes after the 8-byte
    // header.
    if (!kWire.U32(0, uiStatus) || uiStatus != 0 || !kWire.U16(4, usMore) || !kWire.U16(6, usCount) ||
        !kWire.Holds(8, usCount, CAppGuildListEntry::RECORD_SIZE))
        return false;
    for (std::uint32_t i = 0; i < usCount; ++i)
    {
        // Records lie back to back, so the second one (i = 1) starts at 8 + 100 = 108.
        const std::uint32_t uiAt = 8 + i * CAppGuildListEntry::RECORD_SIZE;
        auto pkEntry = std::make_unique<CAppGuildListEntry>();
        // The name takes 19 two-byte units, 38 bytes from +4, which puts the grade at +42; the
        // master's 27 units from +46 end at 100, the record size. An entry that cannot be read in
        // full is left out and the loop goes on.
        if (kWire.U32(uiAt, pkEntry->m_uiGuildID) && kWire.Text(uiAt + 4, 19, pkEntry->m_kName) &&
            kWire.I32(uiAt + 42, pkEntry->m_iGrade) && kWire.Text(uiAt + 46, 27, pkEntry->m_kMaster))
            m_kEntries.push_back(std::move(pkEntry));
    }
    RefreshGuildList();
    m_bLoaded = true;
    // The next page is asked for directly, because RequestGuildList would return at once now that
    // the list counts as loaded.
    if (usMore != 0)
        if (CAppGuildRequests* pkRequests = CAppGuildRequests::Get())
            pkRequests->SendRequestGuildList();
    return true;
}

void CAppGuildListSystem::AddGuildEntry(const CAppGuildListEntry& kEntry)
{
    m_kEntries.push_back(std::make_unique<CAppGuildListEntry>(kEntry));
    RefreshGuildList();
}

void CAppGuildListSystem::RemoveGuildEntry(std::uint32_t uiGuildID)
{
    for (auto it = m_kEntries.begin(); it != m_kEntries.end(); ++it)
        if ((*it)->m_uiGuildID == uiGuildID)
        {
            // Erasing frees the entry, so pointers handed out for it by FindGuildEntry or
            // GetGuildEntryAt must not be used afterwards.
            m_kEntries.erase(it);
            RefreshGuildList();
            return;
        }
}

void CAppGuildListSystem::ClearGuildList()
{
    m_kEntries.clear();
    RefreshGuildList();
    // With the flag down, the next RequestGuildList sends again and fills the list from empty.
    m_bLoaded = false;
    m_kItems.SetText("DID_GUILDLISTSEARCHKEY", "");
    m_kItems.SetUInt("DID_GUILDLISTSEARCHTYPE", 0);
}

void CAppGuildListSystem::RefreshGuildList()
{
    if (m_pkList)
    {
        // Rows are rebuilt in the order of m_kEntries, which lets RequestGuildInfo use a window
        // row as an index into the entries.
        m_pkList->RemoveAll();
        for (const auto& pkEntry : m_kEntries)
            if (CAppStructData* pkRow = m_pkList->AddStruct())
            {
                pkRow->SetString(0, pkEntry->m_kName.c_str());
                pkRow->SetString(1, CAppGuildListEntry::GradeText(pkEntry->m_iGrade));
                pkRow->SetString(2, pkEntry->m_kMaster.c_str());
            }
        m_pkList->Notify(0, 0, nullptr);
    }
    if (CAppDataItem* pkRange = m_kItems.Find("DID_GUILDLISTDATARANGE"))
    {
        pkRange->SetRange(0, static_cast<std::uint32_t>(GetCount() - VISIBLE_ROWS), 1);
        pkRange->Notify(0, 0, nullptr);
    }
}

CAppGuildListEntry* CAppGuildListSystem::FindGuildEntry(std::uint32_t uiGuildID) const
{
    for (const auto& pkEntry : m_kEntries)
        if (pkEntry->m_uiGuildID == uiGuildID)
            return pkEntry.get();
    return nullptr;
}

CAppGuildListEntry* CAppGuildListSystem::GetGuildEntryAt(std::int32_t iIndex) const
{
    return iIndex >= 0 && iIndex < GetCount() ? m_kEntries[static_cast<std::size_t>(iIndex)].get() : nullptr;
}

void CAppGuildListSystem::RequestGuildInfo(std::int32_t iRow)
{
    // A row outside the list gives a null entry, and then nothing is sent.
    const CAppGuildListEntry* pkEntry = GetGuildEntryAt(iRow);
    if (CAppGuildRequests* pkRequests = CAppGuildRequests::Get(); pkEntry && pkRequests)
        pkRequests->SendRequestGuildInfo(pkEntry->m_uiGuildID);
}

void CAppGuildListSystem::ToggleGuildList()
{
    CAppGuildWindows* pkWindows = CAppGuildWindows::Get();
    if (!pkWindows || !pkWindows->HasForm(FORM))
        return;
    const bool bShow = !pkWindows->IsFormShown(FORM);
    pkWindows->ShowForm(FORM, bShow);
    if (bShow)
        pkWindows->AlignForm("UID_GUILDLIST_VIEW,CENTER,TOP,0,10", true);
}

bool CAppGuildListSystem::HideGuildList()
{
    CAppGuildWindows* pkWindows = CAppGuildWindows::Get();
    if (!pkWindows || !pkWindows->IsFormShown(FORM))
        return false;
    // The form is known to be shown here, so the toggle can only hide it.
    ToggleGuildList();
    return true;
}

void CAppGuildListSystem::SetSelectedGuildInfo(const std::string& kText)
{
    if (CAppGuildWindows* pkWindows = CAppGuildWindows::Get())
        pkWindows->SetControlText(FORM, "UID_GUILDLIST_SELECTGUILDINFO", GuildFilteredText(kText).c_str());
}
