/*
 * Gives the quest system access to the loaded UI, the NPC and map tables, the navigator and the
 * world map through one stateless services object. Requests name a control by its UID, and the
 * control is looked up again on every call, so no control pointer outlives a call and a reloaded
 * layout needs no rebinding here. A missing control or manager makes a request do nothing or
 * return an empty, zero or false answer. Install hands the object to the quest system and
 * Uninstall takes it back. The two Bind functions act on loaded forms, so they come after the
 * layouts, and the reward cells are read straight from the grid.
 */
#include "CAppClientQuestWindowLinks.h"

#include <string>

#include "CAppAreaNavigator.h"
#include "CAppDataTableManager.h"
#include "CAppFontManager.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppPathManager.h"
#include "CAppQuestSystem.h"
#include "CAppQuestWindowServices.h"
#include "CAppStageManager.h"
#include "CAppUIManager.h"
#include "CAppWorldMapSystem.h"
#include "NiEngineFile.h"
#include "NiMBCString2D.h"
#include "UIEditBox.h"
#include "UIFixedIconArray.h"
#include "UIIcon.h"
#include "UIListControl.h"
#include "UIListItem.h"
#include "UIObjectBase.h"
#include "UIQuestMiniViewManager.h"
#include "UIStaticImage.h"
#include "UIStaticText.h"
#include "UITextBox.h"
#include "UITreeControl.h"

namespace
{
// Shared by the functions that clear, limit and read the reward markers, so that they all address
// the same grid.
constexpr const char* REWARD_GRID = "UID_SELECTITEMARRAY";
// Lines the measurer breaks one description into at most (a text that never fits stops there).
constexpr std::size_t MAX_LINES = 512;

// Null covers three cases alike: no UI manager yet, a null UID, or no control of that name.
// Callers test the pointer, or the cast made from it, before using it.
UIObjectBase* QuestControl(const char* pcUID)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    return pkUI && pcUID ? pkUI->FindObject(pcUID) : nullptr;
}

class QuestWindowLinks : public CAppQuestWindowServices
{
public:
    bool HasControl(const char* pcUID) override { return QuestControl(pcUID) != nullptr; }
    void ShowControl(const char* pcUID, bool bShow) override
    {
        if (UIObjectBase* pkControl = QuestControl(pcUID))
            pkControl->SetShow(bShow);
    }
    void EnableControl(const char* pcUID, bool bEnable) override
    {
        if (UIObjectBase* pkControl = QuestControl(pcUID))
            pkControl->SetDisable(!bEnable);
    }
    void SetLineSpacing(const char* pcUID, std::int32_t iSpacing) override
    {
        if (auto* pkBox = NiCastTo<UITextBox>(QuestControl(pcUID)))
            pkBox->SetLineSpace(iSpacing);
    }
    // The control may be a tree or a list, so both types are tried in turn. Anything else, or no
    // control, counts as 0 rows.
    std::int32_t GetVisibleRows(const char* pcUID) override
    {
        UIObjectBase* pkControl = QuestControl(pcUID);
        if (auto* pkTree = NiCastTo<UITreeControl>(pkControl))
            return pkTree->GetRowCount();
        if (auto* pkList = NiCastTo<UIListControl>(pkControl))
            return pkList->GetRowCount();
        return 0;
    }
    // Cuts the text into lines by letting a string object fit one line at a time to the list's
    // width and continuing from where it stopped. The result is empty when the list or the font is
    // missing or the list has no width; otherwise it holds at least one entry, even for an empty
    // text.
    std::vector<std::string> BreakLines(const char* pcListUID, const std::string& kText) override
    {
        std::vector<std::string> kLines;
        const UIObjectBase* pkList = QuestControl(pcListUID);
        CAppFontManager* pkFonts = CAppFontManager::GetInstancePointer();
        NiMBCFont* pkFont = pkFonts ? pkFonts->GetDefaultFont() : nullptr;
        if (!pkList || !pkFont || pkList->GetSize().x <= 0)
            return kLines;
        NiMBCString2DPtr spMeasure = new NiMBCString2D(pkFont, 0, 0);
        // The extent is one font height plus one pixel, so there is room for a single line. With a
        // list 200 wide and a font 14 high it is 200 x 15.
        spMeasure->SetMaxExtent(std::uint16_t(pkList->GetSize().x), std::uint16_t(pkFont->GetHeight() + 1));
        const char* pcRest = kText.c_str();
        while (pcRest && kLines.size() < MAX_LINES)
        {
            const char* pcNext = spMeasure->SetTextFirstLine(pcRest, false);
            // The line is stored before the progress test below, so the last line, after which no
            // rest is returned, is kept as well.
            kLines.emplace_back(spMeasure->GetText() ? spMeasure->GetText() : "");
            // A line that takes nothing would never end the text.
            if (pcNext == nullptr || pcNext <= pcRest)
                break;
            pcRest = pcNext;
        }
        return kLines;
    }
    // On false both outputs keep the caller's values, so they are to be read only after true.
    bool GetTreeRows(const char* pcUID, std::int32_t& iTop, std::int32_t& iSelected) override
    {
        const auto* pkTree = NiCastTo<UITreeControl>(QuestControl(pcUID));
        if (!pkTree)
            return false;
        iTop = pkTree->GetTopIndex();
        iSelected = pkTree->GetCurrentRow();
        return true;
    }
    // The row is counted within the visible part, not from the start of the tree's contents. With
    // 10 visible rows 0 to 9 are accepted; -1 and 10 are ignored, so this call cannot be used to
    // clear a selection.
    void SelectTreeRow(const char* pcUID, std::int32_t iVisibleRow) override
    {
        auto* pkTree = NiCastTo<UITreeControl>(QuestControl(pcUID));
        if (!pkTree || iVisibleRow < 0 || iVisibleRow >= pkTree->GetRowCount())
            return;
        pkTree->SetCurrentRow(iVisibleRow);
        pkTree->SelectRow(iVisibleRow);
        pkTree->ShowSelectionImage();
    }
    // Takes the colour of the first static text column in the tree's row template and skips
    // columns of other types. Opaque white is written first, so the caller gets a usable colour
    // even without a tree, a template or a text column.
    void GetTreeTextColour(const char* pcUID, float afColour[4]) override
    {
        afColour[0] = afColour[1] = afColour[2] = afColour[3] = 1.0f;
        const auto* pkTree = NiCastTo<UITreeControl>(QuestControl(pcUID));
        const UIListItem* pkRow = pkTree ? pkTree->GetRowTemplate() : nullptr;
        for (std::uint32_t i = 0; pkRow && i < pkRow->GetColumnCount(); ++i)
            if (const auto* pkText = NiCastTo<UIStaticText>(pkRow->GetColumn(i)))
            {
                const NiColorA& kColour = pkText->GetColor();
                afColour[0] = kColour.r;
                afColour[1] = kColour.g;
                afColour[2] = kColour.b;
                afColour[3] = kColour.a;
                return;
            }
    }
    // Returns a copy, so the caller does not depend on the edit box's own buffer. A missing box
    // and an empty one both give an empty string.
    std::string GetEditText(const char* pcUID) override
    {
        const auto* pkEdit = NiCastTo<UIEditBox>(QuestControl(pcUID));
        const char* pcText = pkEdit ? pkEdit->GetText() : nullptr;
        return pcText ? pcText : "";
    }
    void ClearRewardSelection() override
    {
        if (auto* pkGrid = NiCastTo<UIFixedIconArray>(QuestControl(REWARD_GRID)))
            pkGrid->ClearMarkers();
    }
    // Sets how many cells may be marked at once. It does not remove marks itself;
    // ClearRewardSelection does that.
    void SetRewardSelectable(std::int32_t iCount) override
    {
        if (auto* pkGrid = NiCastTo<UIFixedIconArray>(QuestControl(REWARD_GRID)))
            pkGrid->SetMaxMarkers(iCount);
    }
    // The table type selects both the resource table to search and the folder of the picture. On
    // false neither image has been touched, so an earlier face stays until the caller hides or
    // replaces it.
    bool ShowNpcFace(std::int32_t iTableType, const char* pcCode) override
    {
        const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
        const CAppCharacterResRecord* pkRecord =
            pkTables && pcCode ? pkTables->FindNpcResRecordByScan(iTableType, pcCode) : nullptr;
        const char* pcFolder = g_pkAppPathManager ? g_pkAppPathManager->GetResourcePath(iTableType) : nullptr;
        if (!pkRecord || !pcFolder)
            return false;
        // The model name is a fixed-size array that may be filled to its end without a terminator,
        // so its length is bounded by the array.
        const std::string kModel(pkRecord->m_acModel, strnlen(pkRecord->m_acModel, sizeof(pkRecord->m_acModel)));
        // The folder is joined as it is and has to end with a separator. A model "abc" gives the
        // folder followed by abc\abc.png.
        const std::string kPath = std::string(pcFolder) + kModel + "\\" + kModel + ".png";
        if (kModel.empty() || !NiEngineFile::Exists(kPath.c_str()))
            return false;
        // Both face images get the same picture, each at its own control's size. One that is
        // absent is skipped, and the result is still true because the picture itself was found.
        for (const char* pcImage : {"UID_RQUESTNPC_FACE", "UID_RQUESTNPC_FACE1"})
            if (auto* pkImage = NiCastTo<UIStaticImage>(QuestControl(pcImage)))
            {
                const UIPoint kSize = pkImage->GetSize();
                pkImage->SetImageFile(kPath.c_str(), 0, 0, kSize.x, kSize.y);
            }
        return true;
    }
    // The number and display name are written only when the map is found; on false they keep their
    // old contents.
    bool FindMap(const char* pcMapName, std::int32_t& iNumber, std::string& kDisplayName) override
    {
        const CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
        const CAppMapInfo* pkMap = pkMaps && pcMapName ? pkMaps->FindByName(pcMapName) : nullptr;
        if (!pkMap)
            return false;
        iNumber = pkMap->GetMapID();
        kDisplayName = pkMap->GetDisplayName();
        return true;
    }
    bool IsInLandWorld() override
    {
        const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
        return pkStages && pkStages->IsLandWorld();
    }
    void NavigateTo(const char* pcMapName, float fX, float fY) override
    {
        CAppAreaNavigator::Target kTarget;
        // A string must not be assigned from a null pointer, so a null map name becomes an empty
        // code.
        kTarget.m_kMapCode = pcMapName ? pcMapName : "";
        kTarget.m_fX = fX;
        kTarget.m_fY = fY;
        CAppAreaNavigator::GetInstance()->StartNavigation(kTarget);
    }
    void ShowQuestMapMarks(std::uint16_t usSlot, bool bShow) override
    {
        if (CAppWorldMapSystem* pkMap = CAppWorldMapSystem::GetInstancePointer())
            pkMap->UpdateQuestMissions(usSlot, bShow);
    }
};

// Lives as long as the program, so the quest system can hold its address and nobody has to free
// it. The address also serves as its identity in Uninstall.
QuestWindowLinks s_kQuestWindowLinks;
} // namespace

void CAppClientQuestWindowLinks::Install()
{
    CAppQuestSystem::SetWindowServices(&s_kQuestWindowLinks);
}

// Clears the registration only while it still points to this object, so services installed by
// someone else in the meantime stay in place.
void CAppClientQuestWindowLinks::Uninstall()
{
    if (CAppQuestSystem::GetWindowServices() == &s_kQuestWindowLinks)
        CAppQuestSystem::SetWindowServices(nullptr);
}

// The form is checked first, so Init is not run when the layout holding it has not been loaded.
// Called too early, this does nothing and has to be called again.
void CAppClientQuestWindowLinks::BindMiniView()
{
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer(); pkUI && pkUI->FindObject("UID_QUESTMINI_VIEW"))
        UIQuestMiniViewManager::GetInstance()->Init();
}

void CAppClientQuestWindowLinks::BindWindows()
{
    if (CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstancePointer())
        pkQuests->BindQuestWindows();
}

// Reads the grid directly and so works whether or not the links are installed. An empty result
// means either no mark or no grid.
std::vector<std::uint8_t> CAppClientQuestWindowLinks::GetSelectedRewardCells()
{
    std::vector<std::uint8_t> kCells;
    const auto* pkGrid = NiCastTo<UIFixedIconArray>(QuestControl(REWARD_GRID));
    if (!pkGrid)
        return kCells;
    const auto& kMarkers = pkGrid->GetMarkers();
    // Cell numbers are returned as bytes, so the scan ends after index 254. Markers of off, on,
    // off, on give the cells 1 and 3.
    for (std::size_t i = 0; i < kMarkers.size() && i < 255; ++i)
        if (kMarkers[i])
            kCells.push_back(static_cast<std::uint8_t>(i));
    return kCells;
}
