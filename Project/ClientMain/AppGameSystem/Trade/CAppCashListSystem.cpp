#include "CAppCashListSystem.h"

#include "CAppCashListServices.h"
#include "CAppInventorySystem.h"
#include "CashItemRecord.h"

CAppCashListSystem* CAppCashListSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppCashListSystem;
    return ms_pkInstance;
}

CAppCashListSystem::CAppCashListSystem() = default;
CAppCashListSystem::~CAppCashListSystem() = default;

void CAppCashListSystem::Toggle()
{
    if (!ms_pkServices)
        return;
    if (ms_pkServices->IsListWindowShown())
    {
        ms_pkServices->HideListWindow();
        return;
    }
    if (IsWaiting())
        return;
    m_fWaitTime = WAIT_SECONDS;
    m_fWaited = 0.0f;
    ms_pkServices->ShowLoadingBox("CASHDATALODING");
    ms_pkServices->SendCashListRequest();
}

void CAppCashListSystem::Update(float fFrameTime)
{
    if (m_fWaitTime <= 0.0f)
        return;
    m_fWaited += fFrameTime;
    if (m_fWaited <= m_fWaitTime)
        return;
    m_fWaitTime = 0.0f;
    m_fWaited = 0.0f;
    if (ms_pkServices)
    {
        ms_pkServices->CloseLoadingBox();
        ms_pkServices->ShowListWindow();
    }
}

bool CAppCashListSystem::OnListMessage(const char* pcMsg, std::uint32_t uiLength)
{
    if (!pcMsg || uiLength < 9)
        return false;
    const auto* pucMsg = reinterpret_cast<const std::uint8_t*>(pcMsg);
    const std::uint32_t uiResult = std::uint32_t(pucMsg[0]) | (std::uint32_t(pucMsg[1]) << 8) |
                                   (std::uint32_t(pucMsg[2]) << 16) | (std::uint32_t(pucMsg[3]) << 24);
    const std::uint32_t uiTotal = pucMsg[4];
    const std::uint32_t uiCount = pucMsg[8];
    if (uiResult != 0 || std::uint64_t(uiCount) * CashItemRecord::SIZE > uiLength - 9)
        return false;
    m_kItems.clear();
    for (std::uint32_t i = 0; i < uiCount; ++i)
    {
        auto pkItem = std::make_unique<CAppCashItem>();
        CashItemRecord::Read(pucMsg + 9 + CashItemRecord::SIZE * i, *pkItem);
        const std::int32_t iID = pkItem->m_iID;
        m_kItems[iID] = std::move(pkItem);
    }
    m_uiWaiting = uiTotal > SHOWN_LIMIT ? uiTotal - SHOWN_LIMIT : 0;
    RebuildRows();
    return true;
}

bool CAppCashListSystem::OnMovedMessage(const char* pcMsg, std::uint32_t uiLength)
{
    if (!pcMsg || uiLength < 8)
        return false;
    const auto* pucMsg = reinterpret_cast<const std::uint8_t*>(pcMsg);
    OnItemMoved(static_cast<std::int32_t>(std::uint32_t(pucMsg[4]) | (std::uint32_t(pucMsg[5]) << 8) |
                                          (std::uint32_t(pucMsg[6]) << 16) | (std::uint32_t(pucMsg[7]) << 24)));
    return true;
}

void CAppCashListSystem::OnItemMoved(std::int32_t iID)
{
    m_kItems.erase(iID);
    RebuildRows();
}

void CAppCashListSystem::RebuildRows()
{
    m_kBought.clear();
    m_kPresents.clear();
    const std::string kOwnName = ms_pkServices ? ms_pkServices->GetAvatarName() : "";
    for (const auto& [iID, pkItem] : m_kItems)
    {
        Row kRow;
        kRow.m_iID = iID;
        kRow.m_pkItem = pkItem.get();
        kRow.m_kName = ms_pkServices ? ms_pkServices->GetItemName(pkItem->m_ucKind, pkItem->m_usIndex) : "";
        if (pkItem->m_kSender == kOwnName)
        {
            kRow.m_kNote = pkItem->m_kNote;
            m_kBought.push_back(kRow);
        }
        else
        {
            kRow.m_kNote =
                (ms_pkServices ? ms_pkServices->GetText("SENDUSER") : "SENDUSER") + " : " + pkItem->m_kSender;
            m_kPresents.push_back(kRow);
        }
    }
}

bool CAppCashListSystem::MoveToInventory(std::int32_t iRow, std::uint16_t usBagSlot)
{
    const std::vector<Row>& kRows = GetRows(m_iTab);
    if (kRows.empty() || !ms_pkServices)
        return false;
    // The commands give the row on screen; the data row is the list's top index further down.
    const std::int64_t iData = std::int64_t(ms_pkServices->GetListTopIndex(m_iTab)) + iRow;
    if (iData < 0 || std::uint64_t(iData) >= kRows.size())
        return false;
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    std::uint16_t usSlot = usBagSlot;
    if (usSlot == ANY_BAG_SLOT || usSlot >= CAppInventorySystem::BAG_SLOT_CNT ||
        (pkInventory && pkInventory->GetBagItem(usSlot)))
        usSlot = pkInventory ? pkInventory->FindFreeBagSlot() : CAppInventorySystem::NO_SLOT;
    if (usSlot == CAppInventorySystem::NO_SLOT)
    {
        ms_pkServices->ShowMessage("INVENFULL_COMMON_MSG1");
        return false;
    }
    return ms_pkServices->SendCashItemToInventory(kRows[std::size_t(iData)].m_iID, usSlot);
}

void CAppCashListSystem::MoveAllToInventory()
{
    if (!ms_pkServices)
        return;
    for (const Row& kRow : GetRows(m_iTab))
        ms_pkServices->SendCashItemToInventory(kRow.m_iID, ANY_BAG_SLOT);
}

void CAppCashListSystem::Reset()
{
    m_kBought.clear();
    m_uiWaiting = 0;
    m_iTab = TAB_BOUGHT;
    m_fWaitTime = 0.0f;
    m_fWaited = 0.0f;
}
