/*
 * Fills two data lists from the item tables, one of weapons and shields and one of armour,
 * remembers the item chosen in each, and describes how to equip it. A caller first sets a type,
 * which refills the list and clears the choice, then selects a row, then asks for an EquipOrder.
 * The anonymous helpers read the tables and write the rows, whose colour shows whether a model
 * file was found. Separately, an observer on a float data item passes scale changes on to the
 * avatar's hand nodes. The destructor removes the lists and the float from the registry.
 */
#include "CAppDevItemPanel.h"

#include <cstring>
#include <new>
#include <string>

#include "AppCharacterTables.h"
#include "AppDataItemUtil.h"
#include "AppGameAccessors.h"
#include "AppItemKind.h"
#include "AppItemTables.h"
#include "AppObjectDefine.h"
#include "CAppAvatarActor.h"
#include "CAppDataItem.h"
#include "CAppDataTable.h"
#include "CAppDataTableManager.h"
#include "CAppDevDataControlManager.h"
#include "CAppEquipAppearance.h"
#include "CAppPathManager.h"
#include "CAppStructData.h"
#include "NiEngineFile.h"

namespace
{
// The weapon list's item kind and required weapon-type letter per type (shields: none).
struct DevLinkType
{
    // The kind picks the item table, and the letter filters its records by the first character of
    // their weapon type. '\0' turns the filter off, so shields are listed whatever their type
    // says.
    int32_t m_iKind;
    char m_cLetter;
};
constexpr DevLinkType s_akDevLinkTypes[CAppDevItemPanel::LINK_TYPE_COUNT] = {
    {item_tbl_knife, 'D'}, {item_tbl_knife, 'T'}, {item_tbl_knife, 'S'},   {item_tbl_knife, 'A'},
    {item_tbl_gun, 'P'},   {item_tbl_gun, 'R'},   {item_tbl_shield, '\0'}, {item_tbl_magicball, 'C'}};
constexpr int32_t s_aiDevPartsKinds[CAppDevItemPanel::PARTS_TYPE_COUNT] = {item_tbl_upper, item_tbl_lower,
                                                                           item_tbl_gauntlet, item_tbl_shoe};
// Runs parallel to s_aiDevPartsKinds: type 3 takes the shoe table from there and slot 10 from
// here, so the two must be changed together.
constexpr int32_t s_aiDevPartsSlots[CAppDevItemPanel::PARTS_TYPE_COUNT] = {1, 2, 3, 10};

std::string DevField(const char* pcText, size_t stSize)
{
    // strnlen stops at the field's size, as a field filled to its end has no terminator: the 4
    // bytes "ab\0\0" give "ab", and "abcd" gives all four.
    return std::string(pcText, strnlen(pcText, stSize));
}

int32_t DevRecordCount(int32_t iKind)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppDataTable* pkTable = pkTables ? pkTables->GetItemTable(iKind) : nullptr;
    // Zero also stands for a missing manager or table, so callers that see a positive count use
    // the manager without another null check.
    return pkTable ? pkTable->GetRecordCount() : 0;
}

CAppStructListData* DevMakeList(const char* pcName)
{
    return AppDataItemUtil::MakeRowList(pcName, {eUINT, eSTRING, eSTRING});
}

void DevAddRow(CAppStructListData* pkList, uint32_t uiNumber, const std::string& kCode, const char* pcName, bool bModel,
               int32_t iUserData)
{
    CAppStructData* pkRow = pkList ? pkList->AddStruct() : nullptr;
    if (!pkRow)
        return;
    // Red stays at 1 in both cases, so green and blue decide: 1 gives white (1, 1, 1) and 0 gives
    // red (1, 0, 0).
    const float fGreenBlue = bModel ? 1.0f : 0.0f;
    pkRow->SetUInt(0, uiNumber);
    pkRow->SetColoredString(1, kCode.c_str(), 1.0f, fGreenBlue, fGreenBlue, 1.0f);
    pkRow->SetColoredString(2, pcName ? pcName : "", 1.0f, fGreenBlue, fGreenBlue, 1.0f);
    pkRow->SetUserData(iUserData);
}

// The avatar when it is a player with its class information.
CAppAvatarActor* DevPlayerAvatar()
{
    CAppAvatarActor* pkAvatar = GetAvatarActor();
    return pkAvatar && pkAvatar->IsObjectType(obj_tbl_player) ? pkAvatar : nullptr;
}
} // namespace

class CAppDevItemPanel::ScaleObserver : public CAppDataObserver
{
public:
    explicit ScaleObserver(CAppFloatData* pkItem) : m_pkItem(pkItem) {}
    // Ignores the notification's arguments and reads the item's present value. The result is
    // dropped, so a change made without a player avatar has no effect, and nothing here applies it
    // later.
    void OnNotify(int32_t, uint32_t, void*) override { ApplyItemScale(m_pkItem->GetFloat()); }

private:
    CAppFloatData* m_pkItem;
};

CAppDevItemPanel* CAppDevItemPanel::GetInstance()
{
    // A failed allocation gives null instead of an exception, and the next call tries again.
    if (!ms_pkInstance)
        ms_pkInstance = new (std::nothrow) CAppDevItemPanel;
    return ms_pkInstance;
}

CAppDevItemPanel::CAppDevItemPanel()
    : m_pkLinkList(DevMakeList(LINK_LIST_NAME)), m_pkPartsList(DevMakeList(PARTS_LIST_NAME)),
      m_pkItemScale(AppDataItemUtil::MakeFloat(ITEM_SCALE_NAME, 1.0f, 0.1f, 2.0f, 0.01f))
{
    if (!m_pkItemScale)
        return;
    m_pkObserver = std::make_unique<ScaleObserver>(m_pkItemScale);
    m_pkItemScale->AddObserver(m_pkObserver.get());
    // The developer value panel offers it under the item scale group, else the scale group (made when missing).
    if (CAppDevDataControlManager* pkValues = CAppDevDataControlManager::GetInstancePointer())
    {
        CAppDevDataGroup* pkGroup = pkValues->FindGroup(ITEM_SCALE_GROUP);
        if (!pkGroup)
        {
            pkValues->AddGroup(SCALE_GROUP);
            pkGroup = pkValues->FindGroup(SCALE_GROUP);
        }
        if (pkGroup)
            pkGroup->AddItem(m_pkItemScale, ITEM_SCALE_LABEL);
    }
}

CAppDevItemPanel::~CAppDevItemPanel()
{
    // The observer detaches from the item as it goes, the value panel lets go of it; then the items leave the
    // registry.
    m_pkObserver.reset();
    if (CAppDevDataControlManager* pkValues = CAppDevDataControlManager::GetInstancePointer())
        pkValues->RemoveItem(m_pkItemScale);
    // Names and items pair up by position, and the count passed below must match both arrays.
    const char* const apcNames[] = {ITEM_SCALE_NAME, LINK_LIST_NAME, PARTS_LIST_NAME};
    const CAppDataItem* const apkItems[] = {m_pkItemScale, m_pkLinkList, m_pkPartsList};
    AppDataItemUtil::RemoveItems(apcNames, apkItems, 3);
}

bool CAppDevItemPanel::ApplyItemScale(float fScale)
{
    CAppAvatarActor* pkAvatar = DevPlayerAvatar();
    if (!pkAvatar || !pkAvatar->GetEquipAppearance())
        return false;
    pkAvatar->GetEquipAppearance()->SetHandNodeScale(fScale);
    return true;
}

bool CAppDevItemPanel::HasItemModel(const char* pcClassText, const char* pcModel)
{
    if (!g_pkAppPathManager || !pcClassText || !pcModel)
        return false;
    // Class "not" with model "ab" gives "<item path>item_not\item_not_ab.nif". No separator is
    // added after m_szItemPath, so that path has to bring its own.
    const std::string kPath = std::string(g_pkAppPathManager->m_szItemPath) + "item_" + pcClassText + "\\item_" +
                              pcClassText + "_" + pcModel + ".nif";
    return NiEngineFile::Exists(kPath.c_str());
}

bool CAppDevItemPanel::SetLinkItemType(int32_t iType)
{
    if (iType < 0 || iType >= LINK_TYPE_COUNT)
        return false;
    const DevLinkType& kType = s_akDevLinkTypes[iType];
    // Both checks come before any member changes, so a refused type leaves the old list and choice
    // in place.
    const int32_t iCount = DevRecordCount(kType.m_iKind);
    if (iCount <= 0)
        return false;
    // The chosen record belonged to the old list.
    m_iLinkType = iType;
    m_usLinkItem = NO_ITEM;
    m_kLinkRows.clear();
    if (m_pkLinkList)
        m_pkLinkList->RemoveAll();
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    // The 0xFFFF limit keeps the 16-bit cast exact, as position 65536 would turn into 0.
    for (int32_t i = 0; i < iCount && i <= 0xFFFF; ++i)
    {
        const auto usPos = static_cast<uint16_t>(i);
        const auto* pkItem =
            reinterpret_cast<const CAppEquipItemRecord*>(pkTables->GetItemRecord(kType.m_iKind, usPos));
        const auto* pkRes =
            reinterpret_cast<const CAppItemResRecord*>(pkTables->GetItemResRecord(kType.m_iKind, usPos));
        if (!pkItem || !pkRes)
            continue;
        if (kType.m_cLetter != '\0' && pkItem->m_acWeaponType[0] != kType.m_cLetter)
            continue;
        // Filtered records take no row, so row and record differ: if records 0, 3 and 7 match,
        // m_kLinkRows maps 0 to 0, 1 to 3 and 2 to 7.
        const auto iRow = static_cast<int32_t>(m_kLinkRows.size());
        const std::string kModel = DevField(pkRes->m_acModel, sizeof(pkRes->m_acModel));
        DevAddRow(m_pkLinkList, static_cast<uint32_t>(iRow),
                  DevField(pkItem->m_kHead.m_acCode, sizeof(pkItem->m_kHead.m_acCode)),
                  pkTables->GetItemName(kType.m_iKind, usPos), HasItemModel("not", kModel.c_str()), iRow);
        m_kLinkRows[iRow] = usPos;
    }
    if (m_pkLinkList)
        m_pkLinkList->Notify(0, 0, nullptr);
    return true;
}

bool CAppDevItemPanel::SetPartsItemType(int32_t iType)
{
    if (iType < 0 || iType >= PARTS_TYPE_COUNT)
        return false;
    const int32_t iKind = s_aiDevPartsKinds[iType];
    const int32_t iCount = DevRecordCount(iKind);
    const CAppAvatarActor* pkAvatar = DevPlayerAvatar();
    if (iCount <= 0 || !pkAvatar)
        return false;
    m_iPartsType = iType;
    m_usPartsItem = NO_ITEM;
    if (m_pkPartsList)
        m_pkPartsList->RemoveAll();
    // The model path depends on class and sex, so the row colours hold for the avatar at this
    // moment; after a change of avatar the list must be set again.
    const char* pcClass = GetModelCode(pkAvatar->GetClassInfo().GetRootClass(), pkAvatar->GetSex());
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    for (int32_t i = 0; i < iCount && i <= 0xFFFF; ++i)
    {
        const auto usPos = static_cast<uint16_t>(i);
        const auto* pkRes = reinterpret_cast<const CAppItemResRecord*>(pkTables->GetItemResRecord(iKind, usPos));
        // Unlike in the weapon list, a record without a resource entry still gets a row, with an
        // empty code and in red. Row index and record index thus stay equal, which SelectPartsItem
        // relies on.
        const std::string kModel = pkRes ? DevField(pkRes->m_acModel, sizeof(pkRes->m_acModel)) : std::string();
        DevAddRow(m_pkPartsList, static_cast<uint32_t>(i + 1), kModel, pkTables->GetItemName(iKind, usPos),
                  pkRes && HasItemModel(pcClass, kModel.c_str()), i);
    }
    if (m_pkPartsList)
        m_pkPartsList->Notify(0, 0, nullptr);
    return true;
}

void CAppDevItemPanel::SelectLinkItem(int32_t iRow)
{
    const auto kFound = m_kLinkRows.find(iRow);
    m_usLinkItem = kFound == m_kLinkRows.end() ? NO_ITEM : kFound->second;
}

void CAppDevItemPanel::SelectPartsItem(int32_t iIndex)
{
    // The row index is the record's place in the current kind's table; anything outside it chooses nothing.
    const int32_t iCount =
        m_iPartsType >= 0 && m_iPartsType < PARTS_TYPE_COUNT ? DevRecordCount(s_aiDevPartsKinds[m_iPartsType]) : 0;
    m_usPartsItem = iIndex >= 0 && iIndex < iCount && iIndex <= 0xFFFF ? static_cast<uint16_t>(iIndex) : NO_ITEM;
}

namespace
{
bool DevFillOrder(CAppDevItemPanel::EquipOrder& kOrder, int32_t iKind, uint16_t usItem, int32_t iSlot, bool bWeapon)
{
    CAppAvatarActor* pkAvatar = DevPlayerAvatar();
    // Checked before anything is written, so kOrder is untouched when this returns false.
    if (usItem == CAppDevItemPanel::NO_ITEM || !pkAvatar)
        return false;
    kOrder.m_uiActorID = pkAvatar->GetObjectID();
    kOrder.m_iItemKind = iKind;
    kOrder.m_iItemIndex = usItem;
    kOrder.m_iClass = pkAvatar->GetClassInfo().GetRootClass();
    kOrder.m_iSex = pkAvatar->GetSex();
    kOrder.m_iSlot = iSlot;
    kOrder.m_bWeapon = bWeapon;
    return true;
}
} // namespace

bool CAppDevItemPanel::GetLinkEquip(EquipOrder& kOrder) const
{
    // m_iLinkType starts at 0, a valid type, so before the first choice it is NO_ITEM that makes
    // DevFillOrder refuse.
    if (m_iLinkType < 0 || m_iLinkType >= LINK_TYPE_COUNT)
        return false;
    const int32_t iKind = s_akDevLinkTypes[m_iLinkType].m_iKind;
    // A shield goes to slot 5 and the other kinds to 4, but m_bWeapon is true for both.
    return DevFillOrder(kOrder, iKind, m_usLinkItem, iKind == item_tbl_shield ? 5 : 4, true);
}

bool CAppDevItemPanel::GetPartsEquip(EquipOrder& kOrder) const
{
    if (m_iPartsType < 0 || m_iPartsType >= PARTS_TYPE_COUNT)
        return false;
    return DevFillOrder(kOrder, s_aiDevPartsKinds[m_iPartsType], m_usPartsItem, s_aiDevPartsSlots[m_iPartsType], false);
}
