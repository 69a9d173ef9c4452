/*
 * Moves a game master by sending goto and call lines for typed names, and keeps a list of saved
 * map positions that can be run again. BindUI supplies the controls that the other methods read
 * and write. ShowPosition fills the coordinate fields, and SavePosition takes X and Y from those
 * fields, not from the avatar. Saved entries live in m_kPositions, which is written to the store
 * file and mirrored row by row in the position list; m_iSelected is an index into it.
 */
#include "CAppMoveCheatSystem.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "AppDataItemUtil.h"
#include "CAppGMLine.h"
#include "CAppGMServices.h"
#include "CAppPathManager.h"
#include "CAppStructData.h"
#include "UIEditBox.h"

namespace
{
constexpr const char* MOVE_POSITION_LIST = "DID_MGM_POSITIONLIST";
constexpr const char* MOVE_STORE_FILE = "MoveCheatGMSystem.xml";

std::vector<std::string> SplitMoveWords(const std::string& kText)
{
    std::vector<std::string> kWords;
    std::istringstream kStream(kText);
    for (std::string kWord; kStream >> kWord;)
        kWords.push_back(kWord);
    return kWords;
}
} // namespace

CAppMoveCheatSystem* CAppMoveCheatSystem::GetInstance()
{
    if (!ms_pkInstance)
    {
        std::string kPath;
        if (g_pkAppPathManager)
            kPath = g_pkAppPathManager->m_szSettingPath;
        // No separator is added here, so m_szSettingPath must end with one; without a path manager
        // the bare file name is used.
        kPath += MOVE_STORE_FILE;
        ms_pkInstance = new CAppMoveCheatSystem(kPath.c_str());
    }
    return ms_pkInstance;
}

CAppMoveCheatSystem* CAppMoveCheatSystem::CreateWithStore(const char* pcStorePath)
{
    // Returns null when an instance already exists, so a caller wanting its own store must come
    // before the first GetInstance.
    return ms_pkInstance ? nullptr : (ms_pkInstance = new CAppMoveCheatSystem(pcStorePath));
}

CAppMoveCheatSystem::CAppMoveCheatSystem(const char* pcStorePath) : m_kStorePath(pcStorePath ? pcStorePath : "")
{
    m_kPositions.Load(m_kStorePath.c_str());
    // New positions go in at the front, so trimming an overlong store from the end drops the
    // oldest entries.
    while (m_kPositions.GetCount() > MAX_POSITIONS)
        m_kPositions.RemoveAt(m_kPositions.GetCount() - 1);
    m_pkPositionList = AppDataItemUtil::Make<CAppStructListData>(MOVE_POSITION_LIST, eSTRUCTLIST);
    // The rows need their single string member before RefillPositionList writes to member 0.
    if (m_pkPositionList && !m_pkPositionList->GetLayout())
    {
        auto* pkLayout = new CAppStructLayout;
        pkLayout->AddMember(eSTRING);
        m_pkPositionList->SetLayout(pkLayout);
    }
    RefillPositionList();
}

CAppMoveCheatSystem::~CAppMoveCheatSystem()
{
    const CAppDataItem* pkList = m_pkPositionList;
    AppDataItemUtil::RemoveItems(&MOVE_POSITION_LIST, &pkList, 1);
}

void CAppMoveCheatSystem::BindUI(const CAppDevUIFinder& kFinder)
{
    const auto Find = [&kFinder](const char* pcName) { return kFinder ? kFinder(pcName) : nullptr; };
    m_pkView = Find("UID_MOVECHEAT_VIEW");
    m_pkGotoEdit = Find("UID_GOTOCHAR_EDIT");
    m_pkRecallEdit = Find("UID_RECALLCHAR_EDIT");
    m_pkSaveNameEdit = Find("UID_SAVEGOTONAME_EDIT");
    m_apkPosition[0] = Find("UID_GOTOPOSITON_X");
    m_apkPosition[1] = Find("UID_GOTOPOSITON_Y");
    m_apkPosition[2] = Find("UID_GOTOPOSITON_Z");
}

void CAppMoveCheatSystem::RefillPositionList()
{
    if (!m_pkPositionList)
        return;
    m_pkPositionList->RemoveAll();
    for (std::int32_t i = 0; i < m_kPositions.GetCount(); ++i)
        if (CAppStructData* pkRow = m_pkPositionList->AddStruct())
        {
            pkRow->SetString(0, m_kPositions.GetEntryName(i));
            // The row carries its index in m_kPositions, which is why the list is rebuilt after a
            // change to the entries.
            pkRow->SetUserData(i);
        }
    m_pkPositionList->Notify(0, 0, nullptr);
}

void CAppMoveCheatSystem::Show()
{
    if (m_pkView)
        m_pkView->SetShow(true);
}

void CAppMoveCheatSystem::Hide()
{
    if (m_pkView)
        m_pkView->SetShow(false);
}

bool CAppMoveCheatSystem::IsShown() const
{
    return m_pkView && m_pkView->IsShow();
}

bool CAppMoveCheatSystem::SendGoto()
{
    const char* pcName = CAppDevUI::GetControlText(m_pkGotoEdit);
    // IsWord also refuses a null or empty text, so nothing is sent for a blank field.
    return CAppGMLine::IsWord(pcName) && CAppGMLine::SendCheatCommand("goto", pcName);
}

bool CAppMoveCheatSystem::SendRecall()
{
    const char* pcName = CAppDevUI::GetControlText(m_pkRecallEdit);
    return CAppGMLine::IsWord(pcName) && CAppGMLine::SendCheatCommand("call", pcName);
}

bool CAppMoveCheatSystem::ShowPosition()
{
    CAppGMServices* pkServices = CAppGMServices::Get();
    float afPosition[3] = {};
    if (!pkServices || !pkServices->GetAvatarPosition(afPosition[0], afPosition[1], afPosition[2]))
        return false;
    for (int i = 0; i < 3; ++i)
    {
        char acText[64];
        // The largest float takes 39 digits before the point and six after it, which fits the
        // buffer with sign and terminator.
        std::snprintf(acText, sizeof acText, "%f", afPosition[i]);
        CAppDevUI::SetControlText(m_apkPosition[i], acText);
    }
    return true;
}

bool CAppMoveCheatSystem::IsPositionData(const std::string& kData)
{
    // Needs exactly a map word and two numbers: "forest 12.5 -3" passes, "forest 12.5" does not.
    // Stored entries are tested too, because they may come from the file rather than from
    // SavePosition.
    const std::vector<std::string> kWords = SplitMoveWords(kData);
    return kWords.size() == 3 && CAppGMLine::IsWord(kWords[0].c_str()) && CAppGMLine::IsNumber(kWords[1].c_str()) &&
           CAppGMLine::IsNumber(kWords[2].c_str());
}

bool CAppMoveCheatSystem::SavePosition()
{
    CAppGMServices* pkServices = CAppGMServices::Get();
    std::string kMap = pkServices ? pkServices->GetCurrentMapResourceName() : std::string();
    // Each search restarts at the beginning until no "map_" is left, so "map_forest" becomes
    // "forest".
    for (std::size_t stAt; (stAt = kMap.find("map_")) != std::string::npos;)
        kMap.erase(stAt, 4);
    const char* pcX = CAppDevUI::GetControlText(m_apkPosition[0]);
    const char* pcY = CAppDevUI::GetControlText(m_apkPosition[1]);
    // This also rules out null coordinate texts, which the string concatenation below could not
    // take.
    if (!CAppGMLine::IsWord(kMap.c_str()) || !CAppGMLine::IsNumber(pcX) || !CAppGMLine::IsNumber(pcY))
        return false;
    const char* pcName = CAppDevUI::GetControlText(m_pkSaveNameEdit);
    const std::string kName = pcName ? pcName : "";
    // A name already in the list is refused and the existing entry stays as it is.
    if (m_kPositions.Find(kName.c_str()) != CAppCheatDataList::NONE)
        return false;
    // With map "forest" and fields "12.500000" and "-3.000000" the data is "forest 12.500000
    // -3.000000", the form IsPositionData accepts; Z is not stored.
    m_kPositions.AddFront(CAppCheatData(kName, "!transfer", kMap + " " + pcX + " " + pcY));
    if (m_kPositions.GetCount() > MAX_POSITIONS)
        m_kPositions.RemoveAt(m_kPositions.GetCount() - 1);
    // Adding at the front shifts the old entries by one, so a kept index would now run a different
    // position.
    m_iSelected = NO_SELECTION;
    RefillPositionList();
    m_kPositions.Save(m_kStorePath.c_str());
    return true;
}

void CAppMoveCheatSystem::SelectPosition(std::int32_t iIndex)
{
    // An index out of range leaves the previous selection in place.
    if (iIndex >= 0 && iIndex < m_kPositions.GetCount())
        m_iSelected = iIndex;
}

bool CAppMoveCheatSystem::RunSelectedPosition()
{
    const CAppCheatData* pkEntry = m_kPositions.GetEntry(m_iSelected);
    if (!pkEntry || pkEntry->m_kName.empty() || !IsPositionData(pkEntry->m_kData))
        return false;
    return CAppCheatDataList::RunEntry(*pkEntry, nullptr);
}
