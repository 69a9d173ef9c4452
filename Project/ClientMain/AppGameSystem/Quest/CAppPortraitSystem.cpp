/*
 * Runs the NPC portrait dialog as a small state machine over a loaded script. An open request
 * loads a script, publishes name and text through the data registry, and shows the forms through
 * the services. ChangeStage then fills the text and menu buttons from one stage and remembers the
 * stage before it for Back. Quest rows are collected in two vectors and reach the UI only when
 * RefreshQuestLists publishes them. Port dialogs share the script, stage and forms but have no
 * talk NPC, so m_bTalking stays false for them. Close brings the shared state back to idle.
 */
#include "CAppPortraitSystem.h"

#include <algorithm>
#include <cstdio>

#include "AppDataItemUtil.h"
#include "CAppDataItem.h"
#include "CAppDataRegistry.h"
#include "CAppPortraitData.h"
#include "CAppQuestListHelper.h"
#include "CAppStructData.h"

namespace
{
// Null until SetServices is called, and not owned here. The methods test it before use, so the
// dialog's own state still changes when no services are set.
CAppPortraitServices* s_pkPortraitServices = nullptr;

// Indexed directly by occupation: 0 gives portrait_Port.xml and 32, the last row,
// portrait_tower.xml. Inserting or moving a row shifts the default script of the occupations
// behind it.
const char* const s_apcPortraitDefaults[] = {
    "portrait_Port.xml",
    "portrait_Bank.xml",
    "portrait_Dockyard.xml",
    "portrait_GroceryShop.xml",
    "portrait_AccessoryShop.xml",
    "portrait_WeaponShop.xml",
    "portrait_ArmorShop.xml",
    "portrait_TradingShop.xml",
    "portrait_SmithyShop.xml",
    "portrait_ExplorerMaster.xml",
    "portrait_NobilityMaster.xml",
    "portrait_WarriorMaster.xml",
    "portrait_Bar.xml",
    "portrait_PetShop.xml",
    "portrait_CityManager.xml",
    "portrait_DressRoom.xml",
    "portrait_Lord.xml",
    "portrait_Resident.xml",
    "portrait_Guard.xml",
    "portrait_SoularchMaster.xml",
    "portrait_NoOccupation.xml",
    "portrait_FreemarketMaster.xml",
    "portrait_GuildMaster.xml",
    "portrait_EventNpc.xml",
    "portrait_SaveLandPoint.xml",
    "portrait_SaveSeaPoint.xml",
    "portrait_Exp1stChangeJobNpc.xml",
    "portrait_War1stChangeJobNpc.xml",
    "portrait_Nob1stChangeJobNpc.xml",
    "portrait_Sol1stChangeJobNpc.xml",
    "portrait_PortStruggle.xml",
    "portrait_accountant.xml",
    "portrait_tower.xml",
};

// The rows a quest list shows at once.
constexpr std::uint32_t PORTRAIT_VISIBLE_ROWS = 5;

// Button 3 gives "UID_BTNANI_3". The 32 bytes hold the 11-character prefix, the longest int of 11
// characters and the terminator.
std::string PortraitButtonAnimation(std::int32_t i)
{
    char acName[32];
    std::snprintf(acName, sizeof(acName), "UID_BTNANI_%d", int(i));
    return acName;
}

// The NPC lists show titles cut at 35 bytes.
std::string PortraitRowTitle(const char* pcText)
{
    return CAppQuestListHelper::CutTitle(pcText, CAppQuestListHelper::NPC_LIST_TITLE_BYTES);
}

// A list's rows into its data item: {first flag, sea flag, level text, title}; a new quest the player's level is
// still too low for has its title in grey.
void PublishQuestRows(const char* pcItem, const std::vector<CAppPortraitQuestRow>& kRows, bool bGreyFirstFlag)
{
    // The column types must match the setters below by position: two numbers, then two strings.
    CAppStructListData* pkList = AppDataItemUtil::MakeRowList(pcItem, {eUINT, eUINT, eSTRING, eSTRING});
    if (!pkList)
        return;
    // Old rows go first, so publishing an empty vector empties the shown list.
    pkList->RemoveAll();
    for (const CAppPortraitQuestRow& kRow : kRows)
        if (CAppStructData* pkRecord = pkList->AddStruct())
        {
            pkRecord->SetUInt(0, kRow.m_bFirstFlag ? 1 : 0);
            pkRecord->SetUInt(1, kRow.m_bSea ? 1 : 0);
            pkRecord->SetString(2, kRow.m_kLevel.c_str());
            if (bGreyFirstFlag && kRow.m_bFirstFlag)
                pkRecord->SetColoredString(3, kRow.m_kTitle.c_str(), 0.7f, 0.7f, 0.7f, 1.0f);
            else
                pkRecord->SetColoredString(3, kRow.m_kTitle.c_str(), 1.0f, 1.0f, 1.0f, 1.0f);
        }
    // Notified once after the loop, when the list holds its full set of rows, rather than once per
    // row.
    pkList->Notify(0, 0, nullptr);
}

void PublishScrollRange(const char* pcItem, std::uint32_t uiEnd)
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    if (CAppDataItem* pkItem = pkRegistry ? pkRegistry->GetOrCreate(pcItem, eUINT) : nullptr)
    {
        pkItem->SetRange(0, uiEnd, 1);
        // The position returns to 0 with each new range, so a refreshed list starts at its top and
        // cannot keep a position beyond a shorter range.
        pkItem->SetIntValue(0);
    }
}

// 16 bytes are enough for any 32-bit level: "-2147483648" takes 11 characters and the terminator.
std::string PortraitLevelText(std::int32_t iLevel)
{
    char acText[16];
    std::snprintf(acText, sizeof(acText), "%d", int(iLevel));
    return acText;
}
} // namespace

// Created on the first call. The check takes no lock, so callers have to stay on one thread.
CAppPortraitSystem* CAppPortraitSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppPortraitSystem;
    return ms_pkInstance;
}

void CAppPortraitSystem::SetServices(CAppPortraitServices* pkServices)
{
    s_pkPortraitServices = pkServices;
}

CAppPortraitServices* CAppPortraitSystem::GetServices()
{
    return s_pkPortraitServices;
}

CAppPortraitSystem::CAppPortraitSystem() = default;

CAppPortraitSystem::~CAppPortraitSystem() = default;

const char* CAppPortraitSystem::GetDefaultScriptFile(std::int32_t iOccupation)
{
    // The bound comes from the table's own size, so it follows added rows. An occupation outside
    // it gives null, which LoadScript passes on as an empty default file name.
    if (iOccupation < 0 || iOccupation >= std::int32_t(std::size(s_apcPortraitDefaults)))
        return nullptr;
    return s_apcPortraitDefaults[iOccupation];
}

void CAppPortraitSystem::Open(const CAppPortraitNpc& kNpc)
{
    m_bTalking = false;
    m_kTalkNpc = CAppPortraitNpc();
    CAppPortraitServices* pkServices = s_pkPortraitServices;
    if (!pkServices)
        return;
    const bool bShip = pkServices->IsPlayerOnShip();
    const float fDistance = pkServices->GetDistanceToNpc(kNpc.m_uiID);
    // A negative distance means the player's object or the NPC is gone, so it is refused like one
    // that is too far. A ship is measured against its own limit.
    if (fDistance < 0.0f || fDistance > (bShip ? SHIP_OPEN_DISTANCE : OPEN_DISTANCE))
        return;
    if (bShip)
        pkServices->ShowShipControlForm(false);
    const std::int32_t t = kNpc.m_iObjectType;
    if (t != 2 && t != 4 && t != 5)
        return;
    // Type 2 reports the meeting and opens whatever the result. Type 4 stops when the NPC is
    // engaged, in which case no report is tried, or when a report was sent. Type 5 goes straight
    // on to the script.
    if (t == 2)
        pkServices->ReportMeetNpc(kNpc.m_uiID);
    else if (t == 4 && (pkServices->IsNpcEngaged(kNpc.m_uiID) || pkServices->ReportMeetNpc(kNpc.m_uiID)))
        return;
    if (!LoadScript(kNpc))
        return;
    pkServices->ClearNpcBalloon(kNpc.m_uiID);
    SetName(kNpc.m_kName);
    // The talk NPC and flag are set before ChangeStage(0) below, because that call reads both to
    // decide whether the quest button is highlighted.
    m_kTalkNpc = kNpc;
    m_bTalking = true;
    const std::string kFolder = pkServices->GetActorFolder(t);
    // For folder "F\", model "m1" and code "c7" this gives "F\m1\p_m1_c7.png", and the fallback is
    // "F\m1\p_m1.png". No separator is added after the folder, so it has to end with one.
    const std::string kImage = kFolder + kNpc.m_kModel + "\\p_" + kNpc.m_kModel + "_" + kNpc.m_kCode + ".png";
    const std::string kFallback = kFolder + kNpc.m_kModel + "\\p_" + kNpc.m_kModel + ".png";
    const bool bImage = pkServices->ShowPortraitImage(kImage.c_str(), kFallback.c_str());
    pkServices->ShowControl("UID_PORTRAIT_FORM", true);
    pkServices->ShowControl("UID_PORTRAIT_IMG_FORM", bImage);
    pkServices->ShowControl("UID_PORTRAITANIFORM", true);
    m_bShown = true;
    ChangeStage(0);
    pkServices->EnterTalkMode();
}

bool CAppPortraitSystem::LoadScript(const CAppPortraitNpc& kNpc)
{
    // The previous script goes before the new one is tried. After a failed load m_pkScript is
    // therefore empty and ChangeStage refuses any stage.
    FreeScript();
    CAppPortraitServices* pkServices = s_pkPortraitServices;
    if (!pkServices)
        return false;
    const std::string kPath = pkServices->GetScriptFolder() + "portrait_" + kNpc.m_kCode + ".xml";
    if (kNpc.m_iOccupation < 0 || kNpc.m_iOccupation > 38)
        pkServices->PlayEventSound("portraitopen");
    const char* pcDefault = GetDefaultScriptFile(kNpc.m_iOccupation);
    // Held locally until it has loaded and has at least one stage. A script without stages counts
    // as a failed load, so Open can rely on having a first stage to show.
    auto pkScript = std::make_unique<CAppPortraitData>(kNpc.m_kCode.c_str());
    if (!pkServices->LoadScript(*pkScript, kPath.c_str(), kNpc.m_kCode.c_str(), pcDefault ? pcDefault : "") ||
        pkScript->GetStageCount() == 0)
        return false;
    m_pkScript = std::move(pkScript);
    return true;
}

void CAppPortraitSystem::FreeScript()
{
    // Nothing loaded means no sound, so calling Close twice plays the closing sound only once.
    if (!m_pkScript)
        return;
    m_pkScript.reset();
    if (s_pkPortraitServices)
        s_pkPortraitServices->PlayEventSound("portraitclose");
}

// The flags are cleared even without services, so they do not keep the state of an earlier stage.
void CAppPortraitSystem::HideButtonAnimations()
{
    for (std::int32_t i = 0; i < MAX_MENU; ++i)
    {
        m_abAnimation[i] = false;
        if (s_pkPortraitServices)
            s_pkPortraitServices->ShowControl(PortraitButtonAnimation(i).c_str(), false);
    }
}

// Returns false and leaves text, buttons and both stage numbers untouched when no script is loaded
// or the stage does not exist. Without services the stage and text still change and the result is
// true.
bool CAppPortraitSystem::ChangeStage(std::int32_t iStage)
{
    if (!m_pkScript)
        return false;
    // A stage the script does not have is refused rather than read.
    const CAppPortraitStage* pkStage = iStage >= 0 ? m_pkScript->GetStage(std::uint32_t(iStage)) : nullptr;
    if (!pkStage)
        return false;
    HideButtonAnimations();
    // Only one step of history is kept. Going 0, 2, 4 leaves 2 here, and Back uses it to return
    // from the script's last stage.
    m_iPreviousStage = m_iStage;
    m_iStage = iStage;
    const NiRefString kText = pkStage->GetText();
    SetText(kText.GetText() ? kText.GetText() : "");
    CAppPortraitServices* pkServices = s_pkPortraitServices;
    if (!pkServices)
        return true;
    for (std::int32_t i = 0; i < MAX_MENU; ++i)
    {
        const CAppPortraitMenu* pkMenu = pkStage->GetMenu(std::uint32_t(i));
        if (!pkMenu)
        {
            // A button without a menu entry is hidden and its links emptied, so no command of the
            // previous stage stays behind it.
            pkServices->SetMenuButton(i, false, std::string(), {});
            continue;
        }
        std::vector<CAppPortraitLink> kLinks;
        for (std::uint32_t c = 0; c < pkMenu->GetCmdCount(); ++c)
        {
            CAppPortraitLink kLink;
            kLink.m_iCommand = pkServices->GetCommandID(pkMenu->GetCmdID(c));
            // The script marks a command without argument by the text "NONE"; missing data is
            // treated the same way.
            const std::string kData = pkMenu->GetCmdData(c) ? pkMenu->GetCmdData(c) : "NONE";
            kLink.m_bHasArgument = kData != "NONE";
            if (kLink.m_bHasArgument)
                kLink.m_kArgument = kData;
            kLinks.push_back(kLink);
        }
        pkServices->SetMenuButton(i, true, pkServices->GetString(pkMenu->GetTitleKey()), kLinks);
        const std::string kAnimation = PortraitButtonAnimation(i);
        if (!pkServices->HasControl(kAnimation.c_str()))
            break;
        // The raw title key is compared, not the translated caption, so the test works in any
        // language. The highlight belongs to the first stage of an NPC dialog; a port dialog fails
        // the m_bTalking test.
        if (iStage == 0 && std::string(pkMenu->GetTitleKey()) == "QUEST" && m_bTalking &&
            pkServices->HasNewQuest(m_kTalkNpc.m_uiID))
        {
            m_abAnimation[i] = true;
            pkServices->ShowControl(kAnimation.c_str(), true);
        }
    }
    return true;
}

// A negative stage keeps the current one and replaces only the text. The text is set last because
// ChangeStage writes the stage's own text; it is set even when the stage was refused.
void CAppPortraitSystem::ChangeStageWithText(std::int32_t iStage, const char* pcText)
{
    if (iStage >= 0)
        ChangeStage(iStage);
    SetScript(pcText);
}

void CAppPortraitSystem::SetScript(const char* pcText)
{
    SetText(pcText ? pcText : "");
}

void CAppPortraitSystem::SetName(const std::string& kName)
{
    m_kName = kName;
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
        if (CAppDataItem* pkItem = pkRegistry->GetOrCreate("DID_PORTRAIT_NAME", eSTRING))
            pkItem->SetText(m_kName.c_str());
}

// The member keeps the text even when the registry or its item is not available.
void CAppPortraitSystem::SetText(const std::string& kText)
{
    m_kText = kText;
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
        if (CAppDataItem* pkItem = pkRegistry->GetOrCreate("DID_PORTRAIT_SCRIPT", eSTRING))
            pkItem->SetText(m_kText.c_str());
}

// The script's last stage serves as the page for quest text: with 5 stages this goes to stage 4.
// The given text must follow the stage change, which would otherwise overwrite it with the stage's
// own text.
void CAppPortraitSystem::ShowQuestDialog(const char* pcText)
{
    ShowQuestList(false);
    if (m_pkScript && m_pkScript->GetStageCount() > 0)
        ChangeStage(std::int32_t(m_pkScript->GetStageCount()) - 1);
    SetScript(pcText);
}

// Showing the list blanks the dialog text, so a caller that also changes the stage has to do that
// first. Hiding it leaves the text alone and takes the quest reward forms away.
void CAppPortraitSystem::ShowQuestList(bool bOn)
{
    m_bQuestListShown = bOn;
    CAppPortraitServices* pkServices = s_pkPortraitServices;
    if (pkServices)
        pkServices->ShowControl("UID_QUESTLIST_FORM", bOn);
    if (bOn)
        SetText("");
    else if (pkServices)
        pkServices->HideQuestRewardForms();
}

// Changes only what is visible. Script, stage and talk NPC stay, so Close and ShowPortDialog reset
// those themselves.
void CAppPortraitSystem::HideForms()
{
    if (CAppPortraitServices* pkServices = s_pkPortraitServices)
        for (const char* pcForm :
             {"UID_PORTRAIT_FORM", "UID_QUESTLIST_FORM", "UID_PORTRAIT_IMG_FORM", "UID_PORTRAITANIFORM"})
            pkServices->ShowControl(pcForm, false);
    m_bShown = false;
    m_bQuestListShown = false;
}

void CAppPortraitSystem::CloseServiceWindows()
{
    CAppPortraitServices* pkServices = s_pkPortraitServices;
    if (!pkServices)
        return;
    // Walks the enum by value up to eCount, so a new window is covered once it stands before
    // eCount.
    for (std::uint32_t i = 0; i < std::uint32_t(CAppPortraitWindow::eCount); ++i)
        if (pkServices->IsServiceWindowOpen(CAppPortraitWindow(i)))
            pkServices->CloseServiceWindow(CAppPortraitWindow(i));
}

void CAppPortraitSystem::Close()
{
    HideForms();
    CAppPortraitServices* pkServices = s_pkPortraitServices;
    if (pkServices && pkServices->ShouldRestoreShipControl())
        pkServices->ShowShipControlForm(true);
    FreeScript();
    if (pkServices)
        pkServices->LeaveTalkMode();
    // The talk target is cleared only for an NPC dialog on land; port dialogs never set m_bTalking
    // and skip this.
    if (m_bTalking)
    {
        if (pkServices && !pkServices->IsPlayerOnShip())
            pkServices->ClearTalkTarget();
        m_bTalking = false;
        m_kTalkNpc = CAppPortraitNpc();
    }
    // With -1 the next opened stage records -1 as its previous one, so Back does not return to a
    // stage of the dialog closed here.
    m_iStage = -1;
    m_fDistanceClock = 0.0f;
    CloseServiceWindows();
}

// Undoes one step per call. From the quest list it goes to stage 0, from the last stage to the
// quest list when the stage before it was above 0, from other stages to stage 0, and from stage 0
// it closes the dialog. Except on the plain return to stage 0, open layer forms are hidden first
// and use up the call.
void CAppPortraitSystem::Back()
{
    CAppPortraitServices* pkServices = s_pkPortraitServices;
    if (m_iStage != 0 && m_iStage >= 0)
    {
        if (m_bQuestListShown)
        {
            if (pkServices && pkServices->HideLayerForms())
                return;
            m_iPreviousStage = std::max(0, m_iPreviousStage - 1);
            ChangeStage(0);
            ShowQuestList(false);
            return;
        }
        const std::int32_t iLast = m_pkScript ? std::int32_t(m_pkScript->GetStageCount()) - 1 : -1;
        // With 5 stages, a list on stage 2 and a quest text on stage 4, this returns to stage 2
        // and reopens the list. A previous stage of 0 or -1 falls through to the plain return
        // below.
        if (m_iStage == iLast && m_iPreviousStage > 0)
        {
            if (pkServices && pkServices->HideLayerForms())
                return;
            const std::int32_t iPrevious = m_iPreviousStage;
            ChangeStage(iPrevious);
            // Reset after ChangeStage, which has just stored the last stage here. ShowQuestList
            // also has to follow, since it blanks the text that ChangeStage wrote.
            m_iPreviousStage = 0;
            ShowQuestList(true);
            if (pkServices)
                pkServices->OpenNpcQuestList();
            return;
        }
        ChangeStage(0);
        CloseServiceWindows();
        return;
    }
    if (pkServices && pkServices->HideLayerForms())
        return;
    Close();
}

// Adds up frame times and measures about once a second: steps of 0.4 reach 1.2 on the third call,
// which checks and restarts from 0. Port dialogs are not measured, as they have no talk NPC.
void CAppPortraitSystem::CheckDistance(float fSeconds)
{
    if (!m_bTalking)
        return;
    m_fDistanceClock += fSeconds;
    if (m_fDistanceClock < 1.0f)
        return;
    m_fDistanceClock = 0.0f;
    CAppPortraitServices* pkServices = s_pkPortraitServices;
    if (!pkServices)
        return;
    const float fLimit = pkServices->IsPlayerOnShip() ? SHIP_CLOSE_DISTANCE : CLOSE_DISTANCE;
    const float fDistance = pkServices->GetDistanceToNpc(m_kTalkNpc.m_uiID);
    // A negative distance closes the dialog too, so it does not outlive its NPC or the player's
    // object.
    if (fDistance < 0.0f || fDistance > fLimit)
        Close();
}

// Empties only the collected rows; the published items keep their old content until
// RefreshQuestLists runs.
void CAppPortraitSystem::ClearQuestLists()
{
    m_kNewRows.clear();
    m_kRunningRows.clear();
    m_auiScrollRange[0] = m_auiScrollRange[1] = 0;
}

void CAppPortraitSystem::AddNewQuestLine(bool bTooLow, const char* pcText, bool bSea, std::int32_t iLevel)
{
    // Rows beyond QUEST_ROWS are dropped silently. The too-low flag becomes the row's first flag,
    // which turns the title grey when published.
    if (m_kNewRows.size() < QUEST_ROWS)
        m_kNewRows.push_back({bTooLow, bSea, PortraitLevelText(iLevel), PortraitRowTitle(pcText)});
}

// Completable and running quests share one vector and its row limit. The first flag tells them
// apart: false here, true in AddRunningLine. They stay in the order they were added.
void CAppPortraitSystem::AddCompletableLine(const char* pcText, bool bSea, std::int32_t iLevel)
{
    if (m_kRunningRows.size() < QUEST_ROWS)
        m_kRunningRows.push_back({false, bSea, PortraitLevelText(iLevel), PortraitRowTitle(pcText)});
}

void CAppPortraitSystem::AddRunningLine(const char* pcText, bool bSea, std::int32_t iLevel)
{
    if (m_kRunningRows.size() < QUEST_ROWS)
        m_kRunningRows.push_back({true, bSea, PortraitLevelText(iLevel), PortraitRowTitle(pcText)});
}

void CAppPortraitSystem::RefreshQuestLists()
{
    static const char* const s_apcScroll[2][2] = {{"UID_PORTRAIT_SCROLL", "UID_SCROLLBACKIMG"},
                                                  {"UID_INGPASS_SCROLL", "UID_SCROLLBACKIMG_1"}};
    const std::size_t auiRows[2] = {m_kNewRows.size(), m_kRunningRows.size()};
    CAppPortraitServices* pkServices = s_pkPortraitServices;
    for (std::int32_t i = 0; i < 2; ++i)
    {
        m_abScrollShown[i] = auiRows[i] >= SCROLL_FROM_ROWS;
        // The range is the number of rows that do not fit: 8 rows give 3, while 5 or fewer give 0.
        // The comparison also keeps the unsigned subtraction from wrapping.
        m_auiScrollRange[i] =
            auiRows[i] > PORTRAIT_VISIBLE_ROWS ? std::uint32_t(auiRows[i] - PORTRAIT_VISIBLE_ROWS) : 0;
        if (pkServices)
            for (const char* pcPart : s_apcScroll[i])
                pkServices->ShowControl(pcPart, m_abScrollShown[i]);
    }
    PublishQuestRows("DID_QUEST_NEWPOTTITLELIST", m_kNewRows, true);
    // Grey titles are switched off here because the first flag of this list means running, not a
    // level that is too low.
    PublishQuestRows("DID_QUEST_RUNCOMTITLELIST", m_kRunningRows, false);
    PublishScrollRange("DID_POTRATE_SCROLLRANGE", m_auiScrollRange[0]);
    PublishScrollRange("DID_POTRATE_PASSLIST_SCROLLRANGE", m_auiScrollRange[1]);
}

void CAppPortraitSystem::OpenByObjectID(std::uint32_t uiObjectID)
{
    CAppPortraitServices* pkServices = s_pkPortraitServices;
    if (!pkServices)
        return;
    if (pkServices->IsFusionExtensionBusy())
    {
        pkServices->ShowMessage("UI_CLOSE_MSG1", pkServices->GetString("OPTION_FUSION_TIME_RESET_MSG1").c_str());
        return;
    }
    CAppPortraitNpc kNpc;
    if (!pkServices->DescribeNpc(uiObjectID, kNpc))
        return;
    // A second request for the NPC already talked to is ignored, so the dialog keeps its stage
    // instead of restarting.
    if (m_bTalking && m_kTalkNpc.m_uiID == uiObjectID)
        return;
    Open(kNpc);
}

void CAppPortraitSystem::ShowPortCrewPortrait()
{
    ShowPortDialog(PortDialog::eCrew);
}

void CAppPortraitSystem::ShowPortRepairPortrait()
{
    ShowPortDialog(PortDialog::eRepair);
}

void CAppPortraitSystem::ShowLeavePortPortrait()
{
    ShowPortDialog(PortDialog::eLeavePort);
}

// Shared by the three port dialogs. It loads and checks the new script, then drops the old dialog,
// then shows the new forms with either the first stage or the no-ship message.
void CAppPortraitSystem::ShowPortDialog(PortDialog eDialog)
{
    struct PortScript
    {
        const char* m_pcFile;
        const char* m_pcScript;
        const char* m_pcTitleKey; // null: a one-space name
        const char* m_pcImage;
        const char* m_pcNoShipKey;
    };
    // Indexed by the PortDialog value, so the rows have to keep the order of that enum.
    static const PortScript s_akPortScripts[] = {
        {"portrait_Portcrew.xml", "dockcrew1", "CREW_PORTRAIT_TITLE", "crew_portrait.png", "NOSHIP_CREW_ERR_MSG"},
        {"portrait_Portshiprepair.xml", "dockship1", "SHIP_PORTRAIT_TITLE", "repair_portrait.png",
         "NOSHIP_REPAIR_ERR_MSG"},
        {"portrait_Portcrew.xml", "dockcrew1", nullptr, "crew_portrait.png", "NOSHIP_LEAVEPORT_ERR_MSG"},
    };
    CAppPortraitServices* pkServices = s_pkPortraitServices;
    if (!pkServices)
        return;
    const PortScript& kPort = s_akPortScripts[static_cast<int>(eDialog)];
    // The script is read before the open one goes, so a missing file leaves the dialog as it was.
    const std::string kPath = pkServices->GetScriptFolder() + kPort.m_pcFile;
    auto pkScript = std::make_unique<CAppPortraitData>(kPort.m_pcScript);
    if (!pkServices->LoadScript(*pkScript, kPath.c_str(), kPort.m_pcScript, kPort.m_pcFile) ||
        pkScript->GetStageCount() == 0)
        return;
    if (pkServices->IsPackMode())
    {
        // In pack mode a script whose first text is just "..." opens nothing. The test comes
        // before FreeScript, so a dialog already open stays.
        const NiRefString kFirst = pkScript->GetStage(0) ? pkScript->GetStage(0)->GetText() : NiRefString();
        if (kFirst.GetText() && std::string(kFirst.GetText()) == "...")
            return;
    }
    FreeScript();
    HideButtonAnimations();
    // A port dialog replaces an NPC's: its forms and lists go, and no NPC is talked to any more.
    if (m_bTalking)
    {
        HideForms();
        m_bTalking = false;
        m_kTalkNpc = CAppPortraitNpc();
    }
    pkServices->PlayEventSound("portraitopen");
    m_pkScript = std::move(pkScript);
    SetName(kPort.m_pcTitleKey ? pkServices->GetString(kPort.m_pcTitleKey) : std::string(" "));
    const std::string kImage = pkServices->GetLocalizedImagePath(kPort.m_pcImage);
    const bool bImage = pkServices->ShowPortraitImage(kImage.c_str(), kImage.c_str());
    pkServices->ShowControl("UID_PORTRAIT_FORM", true);
    pkServices->ShowControl("UID_PORTRAIT_IMG_FORM", bImage);
    pkServices->ShowControl("UID_PORTRAITANIFORM", true);
    m_bShown = true;
    pkServices->EnterTalkMode();
    // Leaving port always takes the message branch below and never asks for the ship count. The
    // crew and repair dialogs show their script only when at least one ship is usable.
    if (eDialog != PortDialog::eLeavePort && pkServices->GetUsableShipCount() > 0)
    {
        ChangeStage(0);
        return;
    }
    SetText(pkServices->GetString(kPort.m_pcNoShipKey));
    CAppPortraitLink kExit;
    kExit.m_iCommand = pkServices->GetCommandID("CID_PORTRAIT_EXIT");
    // Button 0 becomes the only way on, an exit command without argument; the loop hides the
    // others, which may still carry the menu of an earlier dialog.
    pkServices->SetMenuButton(0, true, pkServices->GetString("TALKEND"), {kExit});
    for (std::int32_t i = 1; i < MAX_MENU; ++i)
        pkServices->SetMenuButton(i, false, std::string(), {});
}

void CAppPortraitSystem::BindUI()
{
    // The form spans the screen less 100 pixels, so a width of 1024 gives 924.
    if (CAppPortraitServices* pkServices = s_pkPortraitServices)
        pkServices->SetControlWidth("UID_PORTRAIT_FORM", pkServices->GetScreenWidth() - 100);
    m_auiScrollRange[0] = m_auiScrollRange[1] = 0;
    // Puts forms, talk mode and service windows into the closed state at binding. With no script
    // loaded this makes no closing sound.
    Close();
}
