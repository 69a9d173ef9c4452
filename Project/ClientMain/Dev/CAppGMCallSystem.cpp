/*
 * Fills the land item, sea item and monster lists of a GM window and sends the chosen row as a GM
 * command line. The constructor makes the named data items, and BindUI resets them, finds the list
 * controls and builds the section sheets. Selections and searches then share one path: clear the
 * list, add the catalog records that pass the filters, and finish by notifying the view and
 * setting the scroll range. The records are kept beside the shown rows, and a call looks its row
 * up there. The tab value decides whether item searches and calls use the land or the sea list.
 */
#include "CAppGMCallSystem.h"

#include <algorithm>
#include <cstring>

#include "AppDataItemUtil.h"
#include "CAppGMLine.h"
#include "CAppGMServices.h"
#include "CAppStructData.h"
#include "NiRefString.h"
#include "UIListControl.h"

namespace
{
// The land sheet's kinds, in the sheet's order.
constexpr std::int32_t s_aiGMLandKinds[CAppGMCallSystem::LAND_SHEET_ROWS] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  22, 23, 24, 31, 28, 25, 29,
    32, 33, 34, 35, 36, 37, 38, 40, 41, 42, 43, 39, 44, 45, 46, 47};
// The kinds the land name search walks after the equipment.
constexpr std::int32_t s_aiGMNameSearchKinds[] = {22, 31, 28, 25, 29, 32, 33, 34, 35, 36, 37, 38, 40, 41, 42, 43};
// Letter i belongs to check i: DID_LAND_CHECK1 lets 'W' through and DID_LAND_CHECK4 'S'. The order
// must follow the checks.
constexpr const char s_acGMLandLetters[] = "WENS";
// Matched by position as well, with DID_SEA_CHECK1 for 'A' up to DID_SEA_CHECK5 for 'M'.
constexpr const char s_acGMSeaLetters[] = "ARGHM";
// Upper end of the land code search, which starts at 0 and so also passes through the sea kinds.
constexpr std::int32_t GM_LAST_KIND = 47;
// The sea kinds are consecutive, so a sea row plus 10 is its kind: row 0 is 10 and row 11 is 21.
// The land rows need the table above instead.
constexpr std::int32_t GM_SEA_FIRST_KIND = 10;
constexpr std::int32_t GM_SEA_LAST_KIND = 21;

// Kinds 0 to 9 are the land kinds with level, second number, class filter and red marking. The
// other land kinds are listed with name and code only.
bool IsGMEquipment(std::int32_t iKind)
{
    return iKind >= 0 && iKind <= 9;
}

// A check whose data item could not be made counts as off.
bool GMValue(const CAppBoolData* pkItem)
{
    return pkItem && pkItem->GetValue();
}

// Gives an empty string in place of null, so callers can read the first character without a test.
// In PassesBounds an empty text means no bound.
const char* GMText(const CAppStringData* pkItem)
{
    return pkItem && pkItem->GetText() ? pkItem->GetText() : "";
}
} // namespace

CAppGMCallSystem* CAppGMCallSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppGMCallSystem;
    return ms_pkInstance;
}

CAppGMCallSystem::CAppGMCallSystem()
{
    // Notes each item that it obtains, for the destructor to remove. Name and pointer are pushed
    // together, so index i means the same item in both vectors. A failed item is not noted; its
    // member stays null, which the other methods test for.
    const auto Make = [this](const std::string& kName, nsDataType eType) -> CAppDataItem*
    {
        CAppDataItem* pkItem = AppDataItemUtil::Make<CAppDataItem>(kName.c_str(), eType);
        if (pkItem)
        {
            m_kCreated.push_back(kName);
            m_kCreatedItems.push_back(pkItem);
        }
        return pkItem;
    };
    const auto MakeList = [&Make](const char* pcName, int iStrings) -> CAppStructListData*
    {
        auto* pkList = static_cast<CAppStructListData*>(Make(pcName, eSTRUCTLIST));
        // A list that already has a layout keeps it. The column count must match the writers: one
        // string for the sheets filled by BuildSheets, four for the rows written by AddRow.
        if (pkList && !pkList->GetLayout())
        {
            auto* pkLayout = new CAppStructLayout;
            for (int i = 0; i < iStrings; ++i)
                pkLayout->AddMember(eSTRING);
            pkList->SetLayout(pkLayout);
        }
        return pkList;
    };
    m_pkTab = static_cast<CAppUIntData*>(Make("DID_GMITEM_UITABINDEX", eUINT));
    m_pkLandSheetData = MakeList("DID_LANDITEM_SHEETLIST", 1);
    m_apkData[LAND_LIST] = MakeList("DID_LANDITEM_DATALIST", 4);
    m_pkSeaSheetData = MakeList("DID_SEAITEM_SHEETLIST", 1);
    m_apkData[SEA_LIST] = MakeList("DID_SEAITEM_DATALIST", 4);
    m_pkCharSheetData = MakeList("DID_CHAR_SHEETLIST", 1);
    m_apkData[CHAR_LIST] = MakeList("DID_CHAR_DATALIST", 4);
    // Both arrays must be in the order of eList, because the loop index is also the list index.
    // Index LAND_LIST, for example, must give "DID_LAND_CALLCNT".
    const char* const apcPrefix[LIST_COUNT] = {"LAND", "SEA", "CHAR"};
    const char* const apcScroll[LIST_COUNT] = {"DID_LANDITEM_SCROLLRANGE", "DID_SEAITEM_SCROLLRANGE",
                                               "DID_CHAR_SCROLLRANGE"};
    for (int i = 0; i < LIST_COUNT; ++i)
    {
        m_apkScroll[i] = static_cast<CAppUIntData*>(Make(apcScroll[i], eUINT));
        m_apkCount[i] = static_cast<CAppStringData*>(Make(std::string("DID_") + apcPrefix[i] + "_CALLCNT", eSTRING));
        m_apkMin[i] = static_cast<CAppStringData*>(Make(std::string("DID_") + apcPrefix[i] + "_MINLVSEARCH", eSTRING));
        m_apkMax[i] = static_cast<CAppStringData*>(Make(std::string("DID_") + apcPrefix[i] + "_MAXLVSEARCH", eSTRING));
    }
    for (int i = 0; i < 4; ++i)
        m_apkLandCheck[i] = static_cast<CAppBoolData*>(Make("DID_LAND_CHECK" + std::to_string(i + 1), eBOOL));
    for (int i = 0; i < 5; ++i)
        m_apkSeaCheck[i] = static_cast<CAppBoolData*>(Make("DID_SEA_CHECK" + std::to_string(i + 1), eBOOL));
    for (int i = 0; i < 2; ++i)
        m_apkCharCheck[i] = static_cast<CAppBoolData*>(Make("DID_CHAR_CHECK" + std::to_string(i + 1), eBOOL));
    // Comes last because ResetLists skips null members: run earlier, it would leave the new items
    // without their starting values.
    ResetLists();
}

CAppGMCallSystem::~CAppGMCallSystem()
{
    // Removes the items in reverse order of making. The test comes before the decrement takes
    // effect in the body, so the unsigned index runs from size - 1 to 0 and an empty vector is
    // skipped.
    for (std::size_t i = m_kCreated.size(); i-- > 0;)
    {
        const char* pcName = m_kCreated[i].c_str();
        const auto* pkItem = static_cast<const CAppDataItem*>(m_kCreatedItems[i]);
        AppDataItemUtil::RemoveItems(&pcName, &pkItem, 1);
    }
}

// Puts the window's data back to its start: tab 0, empty lists and all checks on. The kept records
// go together with the data rows, so no row number can lead to a record of an earlier search.
void CAppGMCallSystem::ResetLists()
{
    for (CAppStructListData* pkList :
         {m_pkLandSheetData, m_pkSeaSheetData, m_pkCharSheetData, m_apkData[0], m_apkData[1], m_apkData[2]})
        if (pkList)
            pkList->RemoveAll();
    for (auto& kRows : m_akRows)
        kRows.clear();
    if (m_pkTab)
        m_pkTab->SetIntValue(0);
    // A count of "1" lets a row be called without typing, and empty level texts leave both bounds
    // open.
    for (int i = 0; i < LIST_COUNT; ++i)
    {
        if (m_apkCount[i])
            m_apkCount[i]->SetText("1");
        if (m_apkMin[i])
            m_apkMin[i]->SetText("");
        if (m_apkMax[i])
            m_apkMax[i]->SetText("");
    }
    for (CAppBoolData* pkCheck : m_apkLandCheck)
        if (pkCheck)
            pkCheck->SetBoolValue(true);
    for (CAppBoolData* pkCheck : m_apkSeaCheck)
        if (pkCheck)
            pkCheck->SetBoolValue(true);
    for (CAppBoolData* pkCheck : m_apkCharCheck)
        if (pkCheck)
            pkCheck->SetBoolValue(true);
    m_iLandRow = NO_ROW;
    m_iSeaRow = NO_ROW;
}

// Resets first, so values from an earlier use of the window don't carry over. Without a finder the
// list pointers become null, and Finish then counts zero visible rows.
void CAppGMCallSystem::BindUI(const CAppDevUIFinder& kFinder)
{
    ResetLists();
    const auto Find = [&kFinder](const char* pcName)
    { return kFinder ? NiCastTo<UIListControl>(kFinder(pcName)) : nullptr; };
    // The names are used exactly as spelled: the land sheet has an underscore before "LIST", the
    // sea sheet has none.
    m_pkLandSheet = Find("UID_LANDITEM_SHEET_LIST");
    m_pkSeaSheet = Find("UID_SEAITEM_SHEETLIST");
    m_apkLists[LAND_LIST] = Find("UID_LANDITEM_SEARCH_LISTCONTROL");
    m_apkLists[SEA_LIST] = Find("UID_SEAITEM_SEARCH_LISTCONTROL");
    m_apkLists[CHAR_LIST] = Find("UID_CHAR_SEARCH_LISTCONTROL");
    BuildSheets();
}

// Without a catalog the rows are still made, with empty names, so that row numbers keep matching
// the kinds.
void CAppGMCallSystem::BuildSheets()
{
    const auto Fill = [](CAppStructListData* pkList, const std::vector<std::string>& kNames)
    {
        if (!pkList)
            return;
        pkList->RemoveAll();
        for (std::size_t i = 0; i < kNames.size(); ++i)
            if (CAppStructData* pkRow = pkList->AddStruct())
            {
                pkRow->SetString(0, kNames[i].c_str());
                // The user data is the sheet row. For land it indexes s_aiGMLandKinds; for sea,
                // adding 10 gives the kind.
                pkRow->SetUserData(static_cast<std::int32_t>(i));
            }
        // One notification after the whole fill, not one for each row.
        pkList->Notify(0, 0, nullptr);
    };
    std::vector<std::string> kLand, kSea;
    for (std::int32_t iKind : s_aiGMLandKinds)
        kLand.push_back(m_pkCatalog ? m_pkCatalog->GetKindName(iKind) : std::string());
    for (std::int32_t iKind = GM_SEA_FIRST_KIND; iKind <= GM_SEA_LAST_KIND; ++iKind)
        kSea.push_back(m_pkCatalog ? m_pkCatalog->GetKindName(iKind) : std::string());
    Fill(m_pkLandSheetData, kLand);
    Fill(m_pkSeaSheetData, kSea);
    Fill(m_pkCharSheetData, {"Monster", "Pet"});
}

// Translates a sheet row by the table: row 9 is kind 9, but row 10 is kind 22 and row 13 is kind
// 31. Any row outside the sheet gives -1, on which the callers stop.
std::int32_t CAppGMCallSystem::LandKindOfRow(std::int32_t iRow)
{
    return iRow >= 0 && iRow < LAND_SHEET_ROWS ? s_aiGMLandKinds[iRow] : -1;
}

// Without the tab item this reads 0, so searches and calls go to the land list.
std::uint32_t CAppGMCallSystem::GetTab() const
{
    return m_pkTab ? m_pkTab->GetUInt() : 0;
}

// Empties records and data rows together, to keep row numbers valid. The view is not notified
// here; Finish does that once the new rows are in.
void CAppGMCallSystem::Clear(eList eWhich)
{
    m_akRows[eWhich].clear();
    if (m_apkData[eWhich])
        m_apkData[eWhich]->RemoveAll();
}

// Stores the record and shows it as name, level, code and second number. bNumbers and bSecond
// decide whether the two number columns are filled or left empty, and bColour whether a missing
// model matters for this row.
void CAppGMCallSystem::AddRow(eList eWhich, const CAppGMCallRecord& kRecord, bool bNumbers, bool bSecond, bool bColour)
{
    m_akRows[eWhich].push_back(kRecord);
    // The calls read this stored flag, not the catalog's. Without bColour it is forced to true, so
    // a row that is not marked red gives no "NORESOURCE" message when called.
    m_akRows[eWhich].back().m_bModel = !bColour || kRecord.m_bModel;
    CAppStructData* pkRow = m_apkData[eWhich] ? m_apkData[eWhich]->AddStruct() : nullptr;
    if (!pkRow)
        return;
    const bool bRed = bColour && !kRecord.m_bModel;
    // Red stays at 1 and only green and blue change: a missing model gives (1, 0, 0), any other
    // row (1, 1, 1).
    const float fGreenBlue = bRed ? 0.0f : 1.0f;
    const std::string akTexts[4] = {kRecord.m_kName, bNumbers ? std::to_string(kRecord.m_iLevel) : std::string(),
                                    kRecord.m_kCode, bSecond ? std::to_string(kRecord.m_iSecond) : std::string()};
    for (std::uint32_t i = 0; i < 4; ++i)
        pkRow->SetColoredString(i, akTexts[i].c_str(), 1.0f, fGreenBlue, fGreenBlue, 1.0f);
    // The index of the record just pushed, so the first row carries 0 and the third 2.
    pkRow->SetUserData(static_cast<std::int32_t>(m_akRows[eWhich].size() - 1));
}

// Ends every refill; without it the view would not hear of the new rows and the scroll bar would
// keep the range of the previous list.
void CAppGMCallSystem::Finish(eList eWhich)
{
    if (m_apkData[eWhich])
        m_apkData[eWhich]->Notify(0, 0, nullptr);
    if (m_apkScroll[eWhich])
    {
        const std::int32_t iVisible = m_apkLists[eWhich] ? m_apkLists[eWhich]->GetRowCount() : 0;
        const std::int32_t iRows = static_cast<std::int32_t>(m_akRows[eWhich].size());
        // The range is the number of rows that don't fit: 30 rows with 12 visible give 0 to 18.
        // With fewer rows than fit, max stops the difference at 0, since a negative one would turn
        // into a huge unsigned value.
        m_apkScroll[eWhich]->SetRange(0, static_cast<std::uint32_t>(std::max(iRows - iVisible, 0)), 1);
        m_apkScroll[eWhich]->SetIntValue(0);
    }
}

// One ticked letter is enough: a record with "WE" passes when only 'E' is ticked. A record without
// any of the four letters fails even with all checks on.
bool CAppGMCallSystem::PassesLandClass(const CAppGMCallRecord& kRecord) const
{
    for (int i = 0; i < 4; ++i)
        if (GMValue(m_apkLandCheck[i]) && kRecord.m_kLetters.find(s_acGMLandLetters[i]) != std::string::npos)
            return true;
    return false;
}

bool CAppGMCallSystem::PassesSeaClass(const CAppGMCallRecord& kRecord) const
{
    for (int i = 0; i < 5; ++i)
        if (GMValue(m_apkSeaCheck[i]) && kRecord.m_kLetters.find(s_acGMSeaLetters[i]) != std::string::npos)
            return true;
    return false;
}

// Each check admits one type, so a record whose type is neither 0 nor 1 fails both.
bool CAppGMCallSystem::PassesType(const CAppGMCallRecord& kRecord) const
{
    return (GMValue(m_apkCharCheck[0]) && kRecord.m_iType == 0) || (GMValue(m_apkCharCheck[1]) && kRecord.m_iType == 1);
}

// Both ends are inclusive: "10" and "20" pass levels 10 to 20 and refuse 21. An empty text leaves
// its end open, while a text that is no number refuses every record, so the list comes out empty.
bool CAppGMCallSystem::PassesBounds(std::int32_t iLevel, const CAppStringData* pkMin, const CAppStringData* pkMax)
{
    const auto Bound = [iLevel](const char* pcText, bool bMinimum)
    {
        if (!*pcText)
            return true;
        std::int32_t iValue = 0;
        if (!NiRefString(pcText).ToInt(iValue))
            return false;
        return bMinimum ? iLevel >= iValue : iLevel <= iValue;
    };
    return Bound(GMText(pkMin), true) && Bound(GMText(pkMax), false);
}

// Only adds rows; the caller must clear the list before and finish it after. The bounds come from
// the land list's own fields.
void CAppGMCallSystem::ListEquipment(std::int32_t iKind, bool bClassFilter, bool bBounds)
{
    // Without a catalog the count is 0, which keeps the loop from using the null pointer.
    const std::int32_t iCount = m_pkCatalog ? m_pkCatalog->GetItemCount(iKind) : 0;
    for (std::int32_t i = 0; i < iCount; ++i)
    {
        CAppGMCallRecord kRecord;
        if (!m_pkCatalog->GetItem(iKind, i, kRecord))
            continue;
        if ((bClassFilter && !PassesLandClass(kRecord)) ||
            (bBounds && !PassesBounds(kRecord.m_iLevel, m_apkMin[LAND_LIST], m_apkMax[LAND_LIST])))
            continue;
        AddRow(LAND_LIST, kRecord, true, true, true);
    }
}

// A row outside the sheet keeps the section chosen before and lists it again. The remembered row
// also serves the level search.
void CAppGMCallSystem::SelectLandSection(std::int32_t iRow)
{
    if (iRow >= 0 && iRow < LAND_SHEET_ROWS)
        m_iLandRow = iRow;
    ListLandSection();
}

void CAppGMCallSystem::ListLandSection()
{
    const std::int32_t iKind = LandKindOfRow(m_iLandRow);
    if (iKind < 0)
        return;
    Clear(LAND_LIST);
    // Equipment goes through the class checks but not the level bounds, which only
    // SearchItemsByLevel applies. Records of the other kinds are all listed.
    if (IsGMEquipment(iKind))
        ListEquipment(iKind, true, false);
    else
    {
        const std::int32_t iCount = m_pkCatalog ? m_pkCatalog->GetItemCount(iKind) : 0;
        for (std::int32_t i = 0; i < iCount; ++i)
            if (CAppGMCallRecord kRecord; m_pkCatalog->GetItem(iKind, i, kRecord))
                AddRow(LAND_LIST, kRecord, false, false, false);
    }
    Finish(LAND_LIST);
}

// The class checks hold on every path, the level bounds only when asked. Like ListEquipment, it
// leaves clearing and finishing to the caller.
void CAppGMCallSystem::ListSeaKind(std::int32_t iKind, bool bBounds)
{
    const std::int32_t iCount = m_pkCatalog ? m_pkCatalog->GetItemCount(iKind) : 0;
    for (std::int32_t i = 0; i < iCount; ++i)
    {
        CAppGMCallRecord kRecord;
        if (!m_pkCatalog->GetItem(iKind, i, kRecord) || !PassesSeaClass(kRecord) ||
            (bBounds && !PassesBounds(kRecord.m_iLevel, m_apkMin[SEA_LIST], m_apkMax[SEA_LIST])))
            continue;
        AddRow(SEA_LIST, kRecord, true, false, true);
    }
}

void CAppGMCallSystem::SelectSeaSection(std::int32_t iRow)
{
    if (iRow >= 0 && iRow <= GM_SEA_LAST_KIND - GM_SEA_FIRST_KIND)
        m_iSeaRow = iRow;
    ListSeaSection();
}

void CAppGMCallSystem::ListSeaSection()
{
    // Stops before Clear, so the list stays as it is while no section has been chosen.
    if (m_iSeaRow == NO_ROW)
        return;
    Clear(SEA_LIST);
    ListSeaKind(m_iSeaRow + GM_SEA_FIRST_KIND, false);
    Finish(SEA_LIST);
}

// Runs the whole refill itself, from Clear to Finish. A null pcName or pcCode switches that filter
// off; otherwise the text may stand anywhere in the field, with case respected. GetMonster must
// stay first in the condition, because the other tests read the record it fills.
void CAppGMCallSystem::ListMonsters(bool bTypeFilter, bool bBounds, const char* pcName, const char* pcCode)
{
    Clear(CHAR_LIST);
    const std::int32_t iCount = m_pkCatalog ? m_pkCatalog->GetMonsterCount() : 0;
    for (std::int32_t i = 0; i < iCount; ++i)
    {
        CAppGMCallRecord kRecord;
        if (!m_pkCatalog->GetMonster(i, kRecord) || (bTypeFilter && !PassesType(kRecord)) ||
            (bBounds && !PassesBounds(kRecord.m_iLevel, m_apkMin[CHAR_LIST], m_apkMax[CHAR_LIST])) ||
            (pcName && kRecord.m_kName.find(pcName) == std::string::npos) ||
            (pcCode && kRecord.m_kCode.find(pcCode) == std::string::npos))
            continue;
        AddRow(CHAR_LIST, kRecord, true, false, true);
    }
    Finish(CHAR_LIST);
}

// Row 0, "Monster", lists every monster whatever the type checks say; both checks are then set on
// to agree with the full list. Other rows only set the checks.
void CAppGMCallSystem::SelectCharSection(std::int32_t iRow)
{
    if (iRow == 0)
        ListMonsters(false, false, nullptr, nullptr);
    for (CAppBoolData* pkCheck : m_apkCharCheck)
        if (pkCheck)
            pkCheck->SetBoolValue(true);
}

void CAppGMCallSystem::ListMonstersByType()
{
    ListMonsters(true, false, nullptr, nullptr);
}

void CAppGMCallSystem::ListMonstersByLevel()
{
    ListMonsters(true, true, nullptr, nullptr);
}

void CAppGMCallSystem::SearchMonstersByName(const char* pcText)
{
    // An empty or null text leaves the present list alone. A search follows the type checks but
    // ignores the level fields.
    if (pcText && *pcText)
        ListMonsters(true, false, pcText, nullptr);
}

void CAppGMCallSystem::SearchMonstersByCode(const char* pcText)
{
    if (pcText && *pcText)
        ListMonsters(true, false, nullptr, pcText);
}

// Works on the section remembered from the last selection, so a section must have been chosen
// first. The present class checks apply again along with the bounds.
void CAppGMCallSystem::SearchItemsByLevel()
{
    if (GetTab() == 0)
    {
        const std::int32_t iKind = LandKindOfRow(m_iLandRow);
        if (iKind < 0)
            return;
        Clear(LAND_LIST);
        // Equipment is filtered by class and level, and kind 22 is listed whole, without bounds.
        // For any other land kind the list ends up empty, as it was cleared above.
        if (IsGMEquipment(iKind))
            ListEquipment(iKind, true, true);
        else if (iKind == 22)
        {
            const std::int32_t iCount = m_pkCatalog ? m_pkCatalog->GetItemCount(iKind) : 0;
            for (std::int32_t i = 0; i < iCount; ++i)
                if (CAppGMCallRecord kRecord; m_pkCatalog->GetItem(iKind, i, kRecord))
                    AddRow(LAND_LIST, kRecord, false, false, false);
        }
        Finish(LAND_LIST);
        return;
    }
    if (m_iSeaRow == NO_ROW)
        return;
    Clear(SEA_LIST);
    ListSeaKind(m_iSeaRow + GM_SEA_FIRST_KIND, true);
    Finish(SEA_LIST);
}

void CAppGMCallSystem::SearchItemsByName(const char* pcText)
{
    if (!pcText || !*pcText || !m_pkCatalog)
        return;
    if (GetTab() == 0)
    {
        Clear(LAND_LIST);
        // A name search covers all kinds, not just the chosen section. Equipment comes first, with
        // its numbers and colours, and the class checks are not applied on the land tab.
        for (std::int32_t iKind = 0; iKind <= 9; ++iKind)
            for (std::int32_t i = 0; i < m_pkCatalog->GetItemCount(iKind); ++i)
                if (CAppGMCallRecord kRecord;
                    m_pkCatalog->GetItem(iKind, i, kRecord) && kRecord.m_kName.find(pcText) != std::string::npos)
                    AddRow(LAND_LIST, kRecord, true, true, true);
        // Only the kinds in this table are searched, so a name of kind 23, 24, 39 or 44 to 47 is
        // not found although the sheet shows those sections.
        for (std::int32_t iKind : s_aiGMNameSearchKinds)
            for (std::int32_t i = 0; i < m_pkCatalog->GetItemCount(iKind); ++i)
                if (CAppGMCallRecord kRecord;
                    m_pkCatalog->GetItem(iKind, i, kRecord) && kRecord.m_kName.find(pcText) != std::string::npos)
                    AddRow(LAND_LIST, kRecord, false, false, false);
        Finish(LAND_LIST);
        return;
    }
    Clear(SEA_LIST);
    for (std::int32_t iKind = GM_SEA_FIRST_KIND; iKind <= GM_SEA_LAST_KIND; ++iKind)
        for (std::int32_t i = 0; i < m_pkCatalog->GetItemCount(iKind); ++i)
            if (CAppGMCallRecord kRecord; m_pkCatalog->GetItem(iKind, i, kRecord) && PassesSeaClass(kRecord) &&
                                          kRecord.m_kName.find(pcText) != std::string::npos)
                AddRow(SEA_LIST, kRecord, true, false, true);
    Finish(SEA_LIST);
}

void CAppGMCallSystem::SearchItemsByCode(const char* pcText)
{
    if (!pcText || !*pcText || !m_pkCatalog)
        return;
    if (GetTab() == 0)
    {
        Clear(LAND_LIST);
        // The land tab wants the exact code and stops at the first kind that has it, so the list
        // gets one row at most. The row is added without colour and therefore counts as having its
        // model.
        for (std::int32_t iKind = 0; iKind <= GM_LAST_KIND; ++iKind)
            if (CAppGMCallRecord kRecord; m_pkCatalog->FindItem(iKind, pcText, kRecord))
            {
                AddRow(LAND_LIST, kRecord, false, false, false);
                break;
            }
        Finish(LAND_LIST);
        return;
    }
    Clear(SEA_LIST);
    // On the sea tab part of a code is enough, and every match that passes the class checks is
    // listed.
    for (std::int32_t iKind = GM_SEA_FIRST_KIND; iKind <= GM_SEA_LAST_KIND; ++iKind)
        for (std::int32_t i = 0; i < m_pkCatalog->GetItemCount(iKind); ++i)
            if (CAppGMCallRecord kRecord; m_pkCatalog->GetItem(iKind, i, kRecord) && PassesSeaClass(kRecord) &&
                                          kRecord.m_kCode.find(pcText) != std::string::npos)
                AddRow(SEA_LIST, kRecord, true, false, true);
    Finish(SEA_LIST);
}

bool CAppGMCallSystem::CallItem(std::int32_t iRow)
{
    // The row is looked up in the list of the current tab, so the same row number means another
    // item after a tab change.
    const eList eWhich = GetTab() == 0 ? LAND_LIST : SEA_LIST;
    if (iRow < 0 || static_cast<std::size_t>(iRow) >= m_akRows[eWhich].size())
        return false;
    const CAppGMCallRecord& kRecord = m_akRows[eWhich][static_cast<std::size_t>(iRow)];
    CAppGMServices* pkServices = CAppGMServices::Get();
    // For an item a missing model only brings up the message; the command is still sent.
    // CallMonster stops in that case.
    if (!kRecord.m_bModel && pkServices)
        pkServices->ShowMessage("NORESOURCE");
    const char* pcCount = GMText(m_apkCount[eWhich]);
    // Code and count are joined with spaces below, so both must pass their checks before the line
    // is built. Code "A12" with count "5" gives "item A12 0 5".
    if (!CAppGMLine::IsWord(kRecord.m_kCode.c_str()) || !CAppGMLine::IsCount(pcCount, false))
        return false;
    return CAppGMLine::Send("item " + kRecord.m_kCode + " 0 " + pcCount);
}

bool CAppGMCallSystem::CallMonster(std::int32_t iRow)
{
    if (iRow < 0 || static_cast<std::size_t>(iRow) >= m_akRows[CHAR_LIST].size())
        return false;
    const CAppGMCallRecord& kRecord = m_akRows[CHAR_LIST][static_cast<std::size_t>(iRow)];
    // A monster without its model is refused: with services present the message appears, and in
    // either case nothing is sent.
    if (!kRecord.m_bModel)
    {
        if (CAppGMServices* pkServices = CAppGMServices::Get())
            pkServices->ShowMessage("NORESOURCE");
        return false;
    }
    const char* pcCount = GMText(m_apkCount[CHAR_LIST]);
    if (!CAppGMLine::IsWord(kRecord.m_kCode.c_str()) || !CAppGMLine::IsCount(pcCount, false))
        return false;
    // This line has no "0" between code and count: code "M7" with count "3" gives "moncall M7 3".
    return CAppGMLine::Send("moncall " + kRecord.m_kCode + " " + pcCount);
}
