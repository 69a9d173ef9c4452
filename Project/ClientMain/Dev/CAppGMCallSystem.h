// CAppGMCallSystem: the game master's item and monster call window ("UID_GMITEMCALL_VIEW"): three tabs (land items,
// sea items, characters), each with a sheet list (item kinds, or character groups), a result list of rows (name,
// a first number, code, a second number; red when the record's model is missing), class and type filter boxes,
// level bounds and searches. Calling a row sends "item <code> 0 <count>" or "moncall <code> <count>" as a GM
// line; a red item shows "NORESOURCE" and is still called, a red monster shows it and is not.
//
// The typed count must be digits and the code one word, else nothing is sent (a count is never a second command).
// The lists and fields are data items the window's layout binds; the records come from CAppGMCallCatalog.
// An AppSingletonBase singleton created on first use; main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "AppSingletonBase.h"
#include "CAppDevUIFinder.h"
#include "CAppGMCallCatalog.h"

class CAppBoolData;
class CAppStringData;
class CAppStructListData;
class CAppUIntData;
class UIListControl;

class CAppGMCallSystem : public AppSingletonBase<CAppGMCallSystem>
{
public:
    enum eList
    {
        LAND_LIST = 0,
        SEA_LIST = 1,
        CHAR_LIST = 2,
        LIST_COUNT = 3
    };
    static constexpr std::int32_t LAND_SHEET_ROWS = 33;
    static constexpr std::int32_t NO_ROW = -1;

    static CAppGMCallSystem* GetInstance();
    ~CAppGMCallSystem() override;

    void SetCatalog(CAppGMCallCatalog* pkCatalog) { m_pkCatalog = pkCatalog; }
    // Resets the lists and fields, finds the five controls and builds the three sheets.
    void BindUI(const CAppDevUIFinder& kFinder);
    void ResetLists();

    // The land sheet's row (an index of the kind table) becomes the selection and its items are listed.
    void SelectLandSection(std::int32_t iRow);
    // Lists the selected land row again (a class box changed).
    void ListLandSection();
    void SelectSeaSection(std::int32_t iRow);
    void ListSeaSection();
    // Row 0 ("Monster") lists every monster; either row then sets both type boxes.
    void SelectCharSection(std::int32_t iRow);
    void ListMonstersByType();
    void ListMonstersByLevel();
    void SearchItemsByLevel();
    void SearchItemsByName(const char* pcText);
    void SearchItemsByCode(const char* pcText);
    void SearchMonstersByName(const char* pcText);
    void SearchMonstersByCode(const char* pcText);

    // Calls the item of that row of the current tab's result list; false when nothing was sent.
    bool CallItem(std::int32_t iRow);
    // Calls the monster of that row of the character list.
    bool CallMonster(std::int32_t iRow);
    // The item list of the current tab (land on tab 0, else sea), for the call commands.
    UIListControl* GetListControl(eList eWhich) const { return m_apkLists[eWhich]; }

    // The item kind of a land sheet row, or -1.
    static std::int32_t LandKindOfRow(std::int32_t iRow);
    const std::vector<CAppGMCallRecord>& GetRows(eList eWhich) const { return m_akRows[eWhich]; }
    CAppStructListData* GetList(eList eWhich) const { return m_apkData[eWhich]; }

private:
    CAppGMCallSystem();

    void BuildSheets();
    // Empties the list (rows and data item) before a fill.
    void Clear(eList eWhich);
    void AddRow(eList eWhich, const CAppGMCallRecord& kRecord, bool bNumbers, bool bSecond, bool bColour);
    // Notifies the list and sets its scroll range.
    void Finish(eList eWhich);
    bool PassesLandClass(const CAppGMCallRecord& kRecord) const;
    bool PassesSeaClass(const CAppGMCallRecord& kRecord) const;
    bool PassesType(const CAppGMCallRecord& kRecord) const;
    static bool PassesBounds(std::int32_t iLevel, const CAppStringData* pkMin, const CAppStringData* pkMax);
    void ListEquipment(std::int32_t iKind, bool bClassFilter, bool bBounds);
    void ListSeaKind(std::int32_t iKind, bool bBounds);
    void ListMonsters(bool bTypeFilter, bool bBounds, const char* pcName, const char* pcCode);
    std::uint32_t GetTab() const;

    CAppGMCallCatalog* m_pkCatalog = nullptr;
    UIListControl* m_pkLandSheet = nullptr;
    UIListControl* m_pkSeaSheet = nullptr;
    UIListControl* m_apkLists[LIST_COUNT] = {};
    std::vector<CAppGMCallRecord> m_akRows[LIST_COUNT];
    std::vector<std::string> m_kCreated;
    std::vector<const void*> m_kCreatedItems;

    CAppUIntData* m_pkTab = nullptr;
    CAppStructListData* m_pkLandSheetData = nullptr;
    CAppStructListData* m_pkSeaSheetData = nullptr;
    CAppStructListData* m_pkCharSheetData = nullptr;
    CAppStructListData* m_apkData[LIST_COUNT] = {};
    CAppUIntData* m_apkScroll[LIST_COUNT] = {};
    CAppStringData* m_apkCount[LIST_COUNT] = {};
    CAppBoolData* m_apkLandCheck[4] = {};
    CAppBoolData* m_apkSeaCheck[5] = {};
    CAppBoolData* m_apkCharCheck[2] = {};
    CAppStringData* m_apkMin[LIST_COUNT] = {};
    CAppStringData* m_apkMax[LIST_COUNT] = {};
    std::int32_t m_iLandRow = NO_ROW;
    std::int32_t m_iSeaRow = NO_ROW;
};
