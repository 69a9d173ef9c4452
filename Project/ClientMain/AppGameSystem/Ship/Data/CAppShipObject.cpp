/*
 * Wraps one shared CAppShipData as a ship entry that can be empty, locked or occupied. The slot
 * index inside the data marks emptiness, and IsEmpty gates Body, through which the class text, gun
 * and crew counts are read. CreateIcon turns the same three states into an icon, with the lock
 * taking precedence.
 */
#include "CAppShipObject.h"

#include <cstring>
#include <string>

#include "AppItemKind.h"
#include "AppItemTables.h"
#include "CAppDataTableManager.h"
#include "CAppIconData.h"
#include "CAppItemSkillServices.h"

CAppShipObject::CAppShipObject() : m_spData(new CAppShipData) {}

CAppShipObject::~CAppShipObject() = default;

// Creates the data on demand, so the result is not null. The pointer is borrowed: whoever keeps it
// longer than this object holds the data needs its own reference, as the overload taking a smart
// pointer provides.
CAppShipData* CAppShipObject::GetShipData()
{
    if (!m_spData)
        m_spData = new CAppShipData;
    return m_spData;
}

void CAppShipObject::SetShipData(CAppShipData* pkData)
{
    m_ucLocked = 0;
    // Null is replaced by fresh data, whose slot index starts at 255, so the object then reads as
    // empty.
    m_spData = pkData ? pkData : new CAppShipData;
}

void CAppShipObject::GetShipData(CAppShipDataPtr& spData)
{
    spData = GetShipData();
}

void CAppShipObject::Clear()
{
    m_ucLocked = 0;
    // The data is marked, not replaced: everyone sharing it sees the slot index become 255, while
    // its parts and figures remain.
    GetShipData()->SetSlotIndex(CAppShipData::EMPTY_SLOT_INDEX);
}

bool CAppShipObject::IsEmpty() const
{
    return !m_spData || m_spData->GetSlotIndex() == CAppShipData::EMPTY_SLOT_INDEX;
}

const CAppShipItemRecord* CAppShipObject::Body() const
{
    return IsEmpty() ? nullptr : m_spData->GetPartRecord(0);
}

const char* CAppShipObject::GetName() const
{
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkTables || !m_spData || m_spData->GetPartItem(0) == CAppShipData::EMPTY_ITEM)
        return nullptr;
    return pkTables->GetItemName(item_tbl_ship_body, m_spData->GetPartItem(0));
}

const char* CAppShipObject::GetClassText() const
{
    return Body() ? Body()->m_acClass : nullptr;
}

int32_t CAppShipObject::GetFrontGunCount() const
{
    return Body() ? Body()->m_iBowGuns : 0;
}

int32_t CAppShipObject::GetSideGunCount() const
{
    return Body() ? Body()->m_iBroadsideGuns : 0;
}

int32_t CAppShipObject::GetCrewCount() const
{
    return Body() ? Body()->m_iCrewNeeded : 0;
}

CAppIconData* CAppShipObject::CreateIcon()
{
    std::string kIcon;
    // Locked and empty icons keep this kind and the index 0xFFFF; only an occupied entry puts its
    // body item into the icon.
    int32_t iKind = 48;
    uint16_t usIndex = 0xFFFF;
    int32_t iIconType;
    if (IsLocked())
    {
        CAppItemSkillServices& kServices = GetItemSkillServices();
        kIcon = kServices.IsPortWorld() ? "def003" : (kServices.IsDockWorld() ? "def001" : "");
        iIconType = 46;
    }
    else if (IsEmpty())
    {
        kIcon = "def002";
        iIconType = 45;
    }
    else
    {
        const uint16_t usBody = m_spData->GetPartItem(0);
        CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
        const auto* pkRes =
            pkTables
                ? reinterpret_cast<const CAppItemResRecord*>(pkTables->GetItemResRecord(item_tbl_ship_body, usBody))
                : nullptr;
        if (pkRes)
            kIcon.assign(pkRes->m_acIcon, strnlen(pkRes->m_acIcon, 8));
        iKind = item_tbl_ship_body;
        usIndex = usBody;
        iIconType = 47;
    }
    CAppIconData* pkIcon = new CAppIconData(-1);
    pkIcon->SetIcon(kIcon.c_str(), 1, -1, 0);
    CAppIconItemInfo kInfo;
    kInfo.Reset();
    kInfo.m_iKind = iKind;
    kInfo.m_ausWords[0] = usIndex;
    kInfo.m_iValue = iIconType;
    pkIcon->SetItemInfo(kInfo);
    return pkIcon;
}
