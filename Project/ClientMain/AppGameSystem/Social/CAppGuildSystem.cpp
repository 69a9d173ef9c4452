/*
 * Builds the guild subsystem, keeps the guild window in step with the player's grade, loads the
 * own guild's record and holds the upgrade costs and emblem tab prices. Creation brings up the
 * four guild data singletons, publishes the tab index with its observer and reads the catalogue.
 * LoadGuildRecord clears the old state and fills CAppGuildInfo, from which Refresh later picks the
 * buttons for the player's grade. The player's actions share the current box id and the kept input
 * text with this code: KeepInputText stores the text, TakeInputText hands it out once, and
 * CloseCurrentBox or ReleaseUI forgets the box.
 */
#include "CAppGuildSystem.h"

#include <algorithm>

#include "AppWorldTables.h"
#include "CAppCommandManager.h"
#include "CAppDataTableManager.h"
#include "CAppGuildCandidateSystem.h"
#include "CAppGuildInfo.h"
#include "CAppGuildListSystem.h"
#include "CAppGuildMemberGrade.h"
#include "CAppGuildMemberInfoSystem.h"
#include "CAppGuildRequests.h"
#include "CAppGuildWindows.h"
#include "CAppGuildWire.h"
#include "CAppGuildWorld.h"
#include "CAppScalarData.h"
#include "CAppStringTable.h"
#include "NiSourceTexture.h"
#include "NiTexture.h"

// Asks for the applicant list whenever the guild window's tab becomes 1 while the player has a guild.
class CAppGuildTabObserver : public CAppDataObserver
{
public:
    void OnNotify(std::int32_t, std::uint32_t, void*) override
    {
        // The observer is attached to one item, the eINT tab index, so subject 0 is that item and
        // the numeric cast fits.
        const auto* pkTab = static_cast<const CAppNumericData*>(GetSubject(0));
        // HasGuild also holds for an applicant, which is why Refresh and ToggleGuildForm test the
        // grade separately; an applicant on tab 1 therefore reaches this call too.
        if (pkTab && pkTab->GetInt() == 1 && CAppGuildInfo::GetInstance()->HasGuild())
            CAppGuildCandidateSystem::GetInstance()->RequestCandidateList();
    }
};

namespace
{
CAppGuildSystem::CommandRegistration s_pfnRegisterGuildCommands = nullptr;
} // namespace

// Must run before the first GetInstance call: the constructor reads the pointer once, so a later
// change has no effect on a system that already exists.
void CAppGuildSystem::SetCommandRegistration(CommandRegistration pfnRegister)
{
    s_pfnRegisterGuildCommands = pfnRegister;
}

CAppGuildSystem* CAppGuildSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppGuildSystem;
    return ms_pkInstance;
}

CAppGuildSystem::CAppGuildSystem()
{
    if (s_pfnRegisterGuildCommands && CAppCommandManager::GetInstance())
        s_pfnRegisterGuildCommands();
    CAppGuildInfo::GetInstance();
    CAppGuildMemberInfoSystem::GetInstance();
    CAppGuildCandidateSystem::GetInstance();
    CAppGuildListSystem::GetInstance();
    // The value is set before the observer is attached, so the initial 0 does not reach it. If the
    // item cannot be added, the observer stays null and the destructor's delete does nothing.
    if (CAppDataItem* pkTab = m_kItems.Add("DID_GUILDTABINDEX", eINT))
    {
        pkTab->SetIntValue(0);
        m_pkTabObserver = new CAppGuildTabObserver;
        pkTab->AddObserver(m_pkTabObserver);
    }
    LoadCatalogue();
    LoadEmblemAtlas();
}

CAppGuildSystem::~CAppGuildSystem()
{
    CloseCurrentBox();
    // The items go first, so the tab item no longer exists when its observer is deleted.
    m_kItems.RemoveAll();
    delete m_pkTabObserver;
    for (CAppDataObserver* pkObserver : m_apkTabObservers)
        delete pkObserver;
    CAppGuildListSystem::DestroyInstance();
    CAppGuildCandidateSystem::DestroyInstance();
    CAppGuildMemberInfoSystem::DestroyInstance();
    CAppGuildInfo::DestroyInstance();
}

std::int32_t CAppGuildSystem::GetTabIndex() const
{
    const auto* pkTab = static_cast<const CAppNumericData*>(m_kItems.Find("DID_GUILDTABINDEX"));
    return pkTab ? pkTab->GetInt() : 0;
}

void CAppGuildSystem::SetTabIndex(std::int32_t iTab)
{
    m_kItems.SetUInt("DID_GUILDTABINDEX", static_cast<std::uint32_t>(iTab));
}

// --- Window ---

void CAppGuildSystem::Refresh()
{
    // The tab goes back to 0 even when the window is not loaded, because the early return comes
    // after this call.
    SetTabIndex(0);
    CAppGuildWindows* pkWindows = CAppGuildWindows::Get();
    if (!pkWindows || !pkWindows->HasForm(FORM))
        return;
    const CAppGuildInfo* pkInfo = CAppGuildInfo::GetInstance();
    static const char* const s_apcButtons[] = {"UID_GUILDLEAVE_BT", "UID_GUILDINVITE_BT", "UID_GUILDJOIN_ACCEPT_BT",
                                               "UID_GUILDJOIN_REFUSAL_BT"};
    static const char* const s_apcEditCalls[] = {"UID_GUILDNOTICE_EDITBOX_CALL_BT",
                                                 "UID_GUILDINTRODUCTION_EDITBOX_CALL_BT"};
    if (!pkInfo->HasGuild())
    {
        pkWindows->EnableControl(nullptr, "UID_GUILDTVIEW_LOAD_BT", false);
        for (const char* pcButton : s_apcButtons)
            pkWindows->ShowControl(FORM, pcButton, false);
    }
    else
    {
        pkWindows->EnableControl(nullptr, "UID_GUILDTVIEW_LOAD_BT", true);
        const std::int32_t iGrade = pkInfo->GetMemberGrade();
        // The four buttons are reused: Set gives one a new caption, command and argument. Button
        // 2, for example, lets an applicant change the own text, but accepts an applicant
        // (argument "1") for a deputy or the master. A new grade case must set or hide all four,
        // or a button keeps the binding of the previous grade.
        auto Set = [&](std::int32_t iButton, const char* pcCaption, const char* pcCommand, const char* pcArgument)
        {
            pkWindows->ShowControl(FORM, s_apcButtons[iButton], true);
            pkWindows->SetButton(FORM, s_apcButtons[iButton], CAppStringTable::Get()->GetString(pcCaption), pcCommand,
                                 pcArgument);
        };
        auto Hide = [&](std::int32_t iButton) { pkWindows->ShowControl(FORM, s_apcButtons[iButton], false); };
        if (iGrade == eGUILD_APPLICANT)
        {
            Hide(0);
            Hide(1);
            Set(2, "INVITEREQUEST_CHANGE", "CID_CHANGEMYINFO", "");
            Set(3, "GUILDJOINASK_CANCEL", "CID_CANCELGUILDJOINASK", "");
        }
        else if (iGrade >= eGUILD_DEPUTY)
        {
            if (iGrade == eGUILD_MASTER)
                Set(0, "GUILDDISBAND", "CID_OPENGUILDDISBANDMSGBOX", "");
            else
                Set(0, "GUILDLEAVE", "CID_OPENLEAVEGUILDMSGBOX", "");
            Set(1, "GUILDINVITE", "CID_OPENGUILDINVITEMSGBOX", "");
            Set(2, "JOINACCEPT", "CID_GUILDCANDIDATEANSWERMSG", "1");
            Set(3, "JOINREFUSAL", "CID_GUILDCANDIDATEANSWERMSG", "0");
        }
        else
        {
            Set(0, "GUILDLEAVE", "CID_OPENLEAVEGUILDMSGBOX", "");
            Hide(1);
            Hide(2);
            Hide(3);
        }
        for (const char* pcCall : s_apcEditCalls)
            pkWindows->ShowControl(FORM, pcCall, iGrade == eGUILD_MASTER);
    }
    // The list is asked for here only while the window is shown to a real member; otherwise
    // ToggleGuildForm asks when the player opens it.
    if (pkWindows->IsFormShown(FORM) && pkInfo->HasGuild() && pkInfo->GetMemberGrade() != eGUILD_APPLICANT)
        CAppGuildMemberInfoSystem::GetInstance()->RequestMemberList();
    InitEmblemForm();
}

void CAppGuildSystem::ReleaseUI()
{
    CAppGuildInfo::GetInstance()->Reset();
    CAppGuildMemberInfoSystem::GetInstance()->ClearMembers();
    CAppGuildCandidateSystem::GetInstance()->ClearCandidates();
    CAppGuildListSystem::GetInstance()->ClearGuildList();
    // Only the id is dropped, the box itself is not closed. The kept text goes with it because it
    // is valid only for that id.
    m_iCurrentBox = -1;
    m_iKeptInputBox = -1;
    m_kKeptInputText.clear();
    m_bEmblemFormBound = false;
}

void CAppGuildSystem::ResetAll()
{
    // Unlike ReleaseUI, this leaves the guild list, the current box and the kept text alone, and
    // redraws the window at once.
    CAppGuildInfo::GetInstance()->Reset();
    CAppGuildMemberInfoSystem::GetInstance()->ClearMembers();
    CAppGuildCandidateSystem::GetInstance()->ClearCandidates();
    Refresh();
}

void CAppGuildSystem::ShowGuildForm(bool bShow)
{
    if (CAppGuildWindows* pkWindows = CAppGuildWindows::Get())
        pkWindows->ShowForm(FORM, bShow);
}

void CAppGuildSystem::ToggleGuildForm()
{
    const CAppGuildInfo* pkInfo = CAppGuildInfo::GetInstance();
    if (!pkInfo->HasGuild())
    {
        ShowGuildMessage("NONGUILD");
        return;
    }
    // Done before the form appears: the change of the tab item is what makes the observer ask for
    // the applicant list.
    if (pkInfo->GetMemberGrade() == eGUILD_APPLICANT)
        SetTabIndex(1);
    if (CAppGuildWindows* pkWindows = CAppGuildWindows::Get(); pkWindows && pkWindows->HasForm(FORM))
        pkWindows->ShowForm(FORM, !pkWindows->IsFormShown(FORM));
    CAppGuildMemberInfoSystem::GetInstance()->RequestMemberList();
}

void CAppGuildSystem::SetLock(bool bLocked)
{
    // The flag is stored even without a window. OpenDisbandBox and OpenLeaveBox set it, so the
    // leave button is disabled while their question is up.
    m_bLock = bLocked;
    if (CAppGuildWindows* pkWindows = CAppGuildWindows::Get())
        pkWindows->EnableControl(FORM, "UID_GUILDLEAVE_BT", !bLocked);
}

bool CAppGuildSystem::LoadGuildRecord(const char* pMsg, std::uint32_t uiLength, bool bSendBlocked)
{
    // Returns before the record is read, so the guild data held so far stays and even a short
    // record answers true.
    if (bSendBlocked)
    {
        CAppGuildCandidateSystem::GetInstance()->RequestCandidateList();
        return true;
    }
    const CAppGuildWire kWire(pMsg, uiLength);
    std::int32_t iNoGuild = 0;
    std::int32_t iGuildID = 0;
    std::int32_t iOwnID = 0;
    std::string kName;
    std::int32_t iGrade = 0;
    std::int32_t iMemberGrade = 0;
    std::int32_t iMyPoint = 0;
    std::int32_t iPoint = 0;
    std::string kNotice;
    std::string kIntro;
    std::uint32_t uiEmblem = 0;
    // Text fields take two bytes per unit, so the offsets chain: the name is 12 + 19 * 2 = 50, the
    // notice 66 + 129 * 2 = 324, the introduction 324 + 65 * 2 = 454, and the emblem ends at 458.
    if (!kWire.I32(0, iNoGuild) || !kWire.I32(4, iGuildID) || !kWire.I32(8, iOwnID) || !kWire.Text(12, 19, kName) ||
        !kWire.I32(50, iGrade) || !kWire.I32(54, iMemberGrade) || !kWire.I32(58, iMyPoint) || !kWire.I32(62, iPoint) ||
        !kWire.Text(66, 129, kNotice) || !kWire.Text(324, 65, kIntro) || !kWire.U32(454, uiEmblem))
        return false;
    // Only after every field has been read: a short record must leave the old guild untouched. It
    // must also precede the setters, since it resets what they fill.
    ReleaseUI();
    CAppGuildInfo* pkInfo = CAppGuildInfo::GetInstance();
    // Having no guild is a complete answer as well, so the data counts as loaded.
    if (iNoGuild != 0 || iGuildID == CAppGuildInfo::NO_GUILD)
    {
        pkInfo->SetLoaded(true);
        return true;
    }
    pkInfo->SetGuildID(iGuildID);
    pkInfo->SetGuildName(kName);
    pkInfo->SetGrade(iGrade);
    pkInfo->SetMemberGrade(iMemberGrade);
    pkInfo->SetMyPoint(iMyPoint);
    pkInfo->SetPoint(iPoint);
    // The record carries no member limit; it is derived from the guild's grade, unlike in
    // OnCreateResult, where the answer brings it.
    pkInfo->SetMaxMember(GetMaxMembersForGrade(iGrade));
    pkInfo->SetOwnMemberID(iOwnID);
    pkInfo->SetEmblem(CAppGuildEmblem{uiEmblem});
    // An applicant does not get to see the notice, so it is left out even though the record
    // carries the field.
    if (iMemberGrade != eGUILD_APPLICANT)
        pkInfo->SetNotice(kNotice);
    pkInfo->SetIntro(kIntro);
    CAppGuildCandidateSystem::GetInstance()->RequestCandidateList();
    pkInfo->SetLoaded(true);
    if (CAppGuildWorld* pkWorld = CAppGuildWorld::Get(); pkWorld && pkWorld->HasAvatarActor())
    {
        pkWorld->SetAvatarHeadEmblem(uiEmblem);
        pkWorld->SetAvatarGuild(iGrade, kName, uiEmblem);
    }
    return true;
}

void CAppGuildSystem::CloseCurrentBox()
{
    if (CAppGuildWindows* pkWindows = CAppGuildWindows::Get(); pkWindows && m_iCurrentBox >= 0)
        pkWindows->CloseBox(m_iCurrentBox);
    // Forgotten even when there was no window to close. This also invalidates a text kept for the
    // box, since TakeInputText compares the two ids.
    m_iCurrentBox = -1;
}

void CAppGuildSystem::KeepInputText()
{
    CAppGuildWindows* pkWindows = CAppGuildWindows::Get();
    // A box that is already closed leaves the earlier copy as it is, so this has to run before the
    // close link does.
    if (!pkWindows || m_iCurrentBox < 0 || !pkWindows->IsBoxOpen(m_iCurrentBox))
        return;
    m_kKeptInputText = pkWindows->GetBoxEditText(m_iCurrentBox);
    m_iKeptInputBox = m_iCurrentBox;
}

bool CAppGuildSystem::TakeInputText(std::string& kText)
{
    // The copy counts only for the box it was taken from. If box 5 was kept but box 7 is current
    // now, the copy is dropped and box 7 is read instead.
    const bool bKept = m_iKeptInputBox >= 0 && m_iKeptInputBox == m_iCurrentBox;
    m_iKeptInputBox = -1;
    if (bKept)
    {
        kText.swap(m_kKeptInputText);
        m_kKeptInputText.clear();
        return true;
    }
    m_kKeptInputText.clear();
    CAppGuildWindows* pkWindows = CAppGuildWindows::Get();
    if (!pkWindows || m_iCurrentBox < 0 || !pkWindows->IsBoxOpen(m_iCurrentBox))
        return false;
    kText = pkWindows->GetBoxEditText(m_iCurrentBox);
    return true;
}

bool CAppGuildSystem::RefuseFiltered(const std::string& kText, std::int32_t iPosition, bool bModal)
{
    // True tells the caller to stop. Without windows the text is still refused, just without a
    // message.
    if (!GuildTextIsFiltered(kText))
        return false;
    if (CAppGuildWindows* pkWindows = CAppGuildWindows::Get())
        pkWindows->ShowBox(" ", CAppStringTable::Get()->GetString("CHATTING_MSG_FILTERING"), 0, iPosition, bModal, {},
                           {});
    return true;
}

// --- Upgrade costs and the emblem catalogue (EtcData rows 0 to 2) ---

void CAppGuildSystem::LoadCatalogue()
{
    if (const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer())
        SetCatalogue(pkTables->GetEtcRecord(0), pkTables->GetEtcRecord(1), pkTables->GetEtcRecord(2));
}

void CAppGuildSystem::SetCatalogue(const CAppEtcRecord* pkCosts, const CAppEtcRecord* pkTabs,
                                   const CAppEtcRecord* pkPrices)
{
    // The cost of leaving grade g comes from value row g + 1, so grade 0 reads row 1 and grade 3
    // reads row 4.
    for (int i = 0; i < 4; ++i)
        m_aiUpgradeCost[i] = pkCosts ? pkCosts->m_aaiValues[i + 1][0] : 0; // "Value21" ... "Value51"
    std::uint16_t usFirst = 0;
    for (int k = 0; k < TAB_COUNT; ++k)
    {
        m_ausTabCount[k] = pkTabs ? static_cast<std::uint16_t>(pkTabs->m_aaiValues[k][1]) : 0; // "Value12" ...
        // The first emblem of a tab is the sum of column 0 over the tabs before it, while the
        // tab's count is column 1. Column 0 values of 10, 20 and 30 give first emblems 0, 10 and
        // 30; m_usAllTabs ends as the sum over all tabs.
        m_ausTabFirst[k] = usFirst;
        if (pkTabs)
            usFirst = static_cast<std::uint16_t>(usFirst + pkTabs->m_aaiValues[k][0]); // "Value11" ...
    }
    m_usAllTabs = usFirst;
    // Limited by the record's own row count and by TAB_COUNT; tabs beyond it cost 0, and a null
    // record is not read because the limit is then 0.
    const std::int32_t iPrices = pkPrices ? std::min<std::int32_t>(pkPrices->m_iMax, TAB_COUNT) : 0;
    for (std::int32_t k = 0; k < TAB_COUNT; ++k)
        m_aiTabPrice[k] = k < iPrices ? pkPrices->m_aaiValues[k][0] : 0;
}

std::int32_t CAppGuildSystem::GetUpgradeCost(std::int32_t iGrade) const
{
    // A grade outside 0 to 3 costs 0, which lets it pass the money test in CanUpgrade;
    // OpenUpgradeConfirm stops it by the next grade.
    return iGrade >= 0 && iGrade < 4 ? m_aiUpgradeCost[iGrade] : 0;
}
