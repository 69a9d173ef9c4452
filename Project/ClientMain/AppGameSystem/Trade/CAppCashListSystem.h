// CAppCashListSystem: the cash items waiting on the server (bought in the cash mall or given as presents) in two
// tabs, 0 bought (sent by the own character) and 1 presents; the list is asked for when the window opens
// (7/180), shown 3 s later, filled by the answer (7/181) and an item is moved into the bag with 7/182, whose
// answer (7/183) removes it. Items are kept by id. Created on first use; main thread only; reaches the client
// through CAppCashListServices (not owned).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AppSingletonBase.h"
#include "CAppCashItem.h"

class CAppCashListServices;

class CAppCashListSystem : public AppSingletonBase<CAppCashListSystem>
{
public:
    static constexpr std::int32_t TAB_BOUGHT = 0, TAB_PRESENT = 1;
    static constexpr float WAIT_SECONDS = 3.0f;
    static constexpr std::uint32_t SHOWN_LIMIT = 20;
    static constexpr std::uint16_t ANY_BAG_SLOT = 0xFFFF;

    // A row of a tab: the item's name and the note (a present shows "SENDUSER : sender").
    struct Row
    {
        std::int32_t m_iID = 0;
        std::string m_kName;
        std::string m_kNote;
        const CAppCashItem* m_pkItem = nullptr;
    };

    static CAppCashListSystem* GetInstance();
    CAppCashListSystem();
    ~CAppCashListSystem() override;

    static void SetServices(CAppCashListServices* pkServices) { ms_pkServices = pkServices; }
    static CAppCashListServices* GetServices() { return ms_pkServices; }

    // Hides a shown list with the inventory; else asks for the list (unless a request waits already).
    void Toggle();
    // The 3-s wait before the list window shows.
    void Update(float fFrameTime);
    bool IsWaiting() const { return m_fWaitTime > 0.0f; }

    // The payload of 7/181: [0] i32 result, [4] u8 total, [8] u8 count, [9] count records of 87 bytes. False
    // (nothing changed) for a result other than 0 or a count the payload does not hold.
    bool OnListMessage(const char* pcMsg, std::uint32_t uiLength);
    // The payload of 7/183 result 0: [4] i32 cash item id.
    bool OnMovedMessage(const char* pcMsg, std::uint32_t uiLength);
    void OnItemMoved(std::int32_t iID);

    // Moves the item of a visible row of the current tab (counted from the list control's top row) into the bag
    // slot (ANY_BAG_SLOT or a taken slot: the first free one); "INVENFULL_COMMON_MSG1" with a full bag. False when
    // nothing was sent.
    bool MoveToInventory(std::int32_t iRow, std::uint16_t usBagSlot);
    void MoveAllToInventory();

    void SetTab(std::int32_t iTab) { m_iTab = iTab == TAB_PRESENT ? TAB_PRESENT : TAB_BOUGHT; }
    std::int32_t GetTab() const { return m_iTab; }
    const std::vector<Row>& GetRows(std::int32_t iTab) const { return iTab == TAB_PRESENT ? m_kPresents : m_kBought; }
    // The items waiting beyond the 20 the server lists, shown under both tabs.
    std::uint32_t GetWaitingCount() const { return m_uiWaiting; }
    std::size_t GetItemCount() const { return m_kItems.size(); }

    void Reset();

private:
    void RebuildRows();
    // The tabs' rows and the waiting counts as the list window's data items show them.
    void RefreshDataItems() const;

    static inline CAppCashListServices* ms_pkServices = nullptr;
    std::map<std::int32_t, std::unique_ptr<CAppCashItem>> m_kItems;
    std::vector<Row> m_kBought;
    std::vector<Row> m_kPresents;
    std::uint32_t m_uiWaiting = 0;
    std::int32_t m_iTab = TAB_BOUGHT;
    float m_fWaitTime = 0.0f;
    float m_fWaited = 0.0f;
};
