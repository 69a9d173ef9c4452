// The bank and item fusion families' game systems for fuzz_netfamilies: a bank of 84 cells per side whose
// current bank follows the subtype (n personal, n + 30 shared, with a third "no bank" case), and an inventory
// of three items (a consumable, a worn piece and an accessory) the fusion messages rewrite. Everything the
// handlers hand over is used; Use() sums it and empties both for the next input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AppItemKind.h"
#include "CAppBankServices.h"
#include "CAppFusionServices.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppItemRecords.h"

// Stands in for the stores and windows that the bank and fusion handlers act on, so that they run
// without a game around them. Bank cells own their items and are searched by cell, serial or
// inventory index; the fusion side owns a short list that Fill() has to build again before each
// input, because Use() clears it. Values handed over are folded into a running sum, and Use() adds
// what the remaining items hold before it destroys them.
class FuzzBankCells : public CAppItemHolder
{
public:
    bool HasItemSerial(std::uint16_t usSerial) override
    {
        for (const auto& [usCell, spItem] : m_kCells)
            if (spItem->GetSerial() == usSerial)
                return true;
        return false;
    }
    bool PlaceItem(CAppItemBase* pkItem, std::uint8_t, std::uint16_t usCell) override
    {
        // Cells run from 0 to 83, so 83 is taken and 84 refused. On true the map owns pkItem; on
        // false it has not been touched and stays with the caller. Without the occupied test,
        // reset() would delete the item already in the cell.
        if (usCell >= 84 || m_kCells.count(usCell))
            return false;
        m_kCells[usCell].reset(pkItem);
        return true;
    }
    std::map<std::uint16_t, std::unique_ptr<CAppItemBase>> m_kCells;
};

class FuzzBankServices : public CAppBankServices
{
public:
    std::int32_t GetCurrentBank() override { return m_iCurrent; }
    bool GetTalkNPC(std::uint32_t& uiSecondID, std::uint32_t& uiObjectID) override
    {
        uiSecondID = 1;
        uiObjectID = 2;
        return true;
    }
    double GetTime() override { return 10.0; }
    void ShowCentreMessage(const char* pcKey) override { m_stSum += std::string(pcKey).size(); }
    void ShowSystemChatLine(const char* pcKey) override { m_stSum += std::string(pcKey).size(); }
    CAppItemHolder& GetBank(bool bShared) override { return m_akBanks[bShared]; }
    std::uint16_t FindFreeCell(bool bShared) override
    {
        // Gives the lowest gap: with cells 0, 1 and 3 filled the answer is 2. A full bank gives
        // 0xFFFF, which PlaceItem() refuses because it is not below 84.
        for (std::uint16_t us = 0; us < 84; ++us)
            if (!m_akBanks[bShared].m_kCells.count(us))
                return us;
        return 0xFFFF;
    }
    CAppItemBase* GetItemAt(bool bShared, std::uint16_t usCell) override
    {
        // find() leaves the map as it is; operator[] would add a null entry that FindFreeCell()
        // counts as taken and the serial searches would dereference.
        auto it = m_akBanks[bShared].m_kCells.find(usCell);
        return it == m_akBanks[bShared].m_kCells.end() ? nullptr : it->second.get();
    }
    bool RemoveItem(bool bShared, std::uint16_t usSerial) override
    {
        for (auto it = m_akBanks[bShared].m_kCells.begin(); it != m_akBanks[bShared].m_kCells.end(); ++it)
            if (it->second->GetSerial() == usSerial)
            {
                // Erasing deletes the item, so pointers to it from GetItemAt() end here. It also
                // ends the iterator, so the loop must return at once.
                m_akBanks[bShared].m_kCells.erase(it);
                return true;
            }
        return false;
    }
    CAppItemBase* FindItemByInvenIndex(bool bShared, std::uint8_t ucInvenIndex) override
    {
        for (auto& [usCell, spItem] : m_akBanks[bShared].m_kCells)
            if (spItem->GetInvenIndex() == ucInvenIndex)
                return spItem.get();
        return nullptr;
    }
    // Odd item indexes stack and even ones do not, so both answers can occur.
    bool IsStackable(const CAppItemBase& kItem) override { return (kItem.GetItemIndex() & 1) != 0; }
    void RedrawItem(bool, const CAppItemBase& kItem) override { m_stSum += kItem.GetAmount(); }
    bool MoveItem(bool bShared, std::uint16_t usFrom, std::uint16_t usTo) override
    {
        m_stSum += usFrom + usTo + (bShared ? 1 : 0);
        return false;
    }
    void SetMoney(bool bShared, double dMoney) override { m_stSum += static_cast<std::size_t>(dMoney) + bShared; }
    void SetSlotCount(std::uint16_t usSlots, std::uint8_t ucPages) override { m_stSum += usSlots + ucPages; }
    void SetSharedPeriodRunning(bool bRunning) override { m_stSum += bRunning ? 1 : 0; }
    void SetSharedState(std::uint16_t usState, std::uint32_t uiEndTime) override { m_stSum += usState + uiEndTime; }

    std::size_t Use()
    {
        std::size_t stSum = m_stSum;
        for (FuzzBankCells& kBank : m_akBanks)
        {
            for (const auto& [usCell, spItem] : kBank.m_kCells)
            {
                stSum += usCell + spItem->GetAmount() + static_cast<std::size_t>(spItem->GetFusionOptionCount()) +
                         spItem->GetStateFlag();
                // Byte 207 is the 208th, so a record that is not null must be at least 208 bytes
                // long.
                if (const std::uint8_t* pucPet = spItem->GetPetRecord())
                    stSum += pucPet[207];
            }
            kBank.m_kCells.clear();
        }
        m_stSum = 0;
        return stSum;
    }

    // Use() leaves this alone, so a chosen bank stays current until it is set again.
    std::int32_t m_iCurrent = PERSONAL_BANK;
    FuzzBankCells m_akBanks[2];
    std::size_t m_stSum = 0;
};

class FuzzFusionServices : public CAppFusionServices
{
public:
    void Fill()
    {
        const std::uint8_t aucUpgrade[2] = {0, 0};
        const std::int32_t aiTypes[3] = {item_tbl_consume, item_tbl_upper, item_tbl_accessory};
        m_kItems.clear();
        for (std::uint8_t i = 0; i < 3; ++i)
            m_kItems.emplace_back(CAppItemFactory::GetInstance()->CreateItem(static_cast<std::uint16_t>(i + 1),
                                                                             static_cast<std::uint8_t>(i + 1),
                                                                             aiTypes[i], 1, aucUpgrade, 0, 1, 0));
    }
    CAppItemBase* FindItemBySerial(std::uint16_t usSerial) override
    {
        // The test of spItem skips an empty entry, which a null from the factory would leave in
        // the list. Among equal serials the first in Fill() order wins.
        for (auto& spItem : m_kItems)
            if (spItem && spItem->GetSerial() == usSerial)
                return spItem.get();
        return nullptr;
    }
    CAppItemBase* FindItemByInvenIndex(std::uint8_t ucInvenIndex) override
    {
        for (auto& spItem : m_kItems)
            if (spItem && spItem->GetInvenIndex() == ucInvenIndex)
                return spItem.get();
        return nullptr;
    }
    void RedrawBagCell(std::uint16_t usCell) override { m_stSum += usCell; }
    void RefreshEquipSlot(std::uint16_t usSlot) override { m_stSum += usSlot; }
    void RefreshAccessorySlot(std::uint16_t usSlot) override { m_stSum += usSlot; }
    void NoticeItem(const CAppItemBase& kItem) override { m_stSum += kItem.GetSerial(); }
    // Depends on the serial: 1 gives 500 minutes, 2 gives 1500, and the formula goes negative, to
    // -500, for serial 0.
    std::int32_t GetFusionPeriodMinutes(const CAppItemBase& kItem) override { return kItem.GetSerial() * 1000 - 500; }
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        m_stSum += std::string(pcKey).size();
        for (const std::string& kArg : kArgs)
            m_stSum += kArg.size();
    }
    void PlaySocialAction(std::int32_t iAction) override { m_stSum += static_cast<std::size_t>(iAction); }
    void ForgetMarketList() override { ++m_stSum; }
    void OnFuseSucceeded(bool bDelete, std::uint16_t usSerial, const FusionResult& kResult) override
    {
        // Comparing m_fAmount with itself reads it without converting it: the result is 1, or 0
        // for NaN, whereas casting NaN or a huge value to an integer is undefined.
        m_stSum += usSerial + (bDelete ? 1 : 0) + static_cast<std::size_t>(kResult.m_iOptionKind) +
                   static_cast<std::size_t>(kResult.m_fAmount == kResult.m_fAmount);
    }
    void EndFuseAttempt() override { ++m_stSum; }
    void ApplyToFuseWindow(const CAppItemBase& kItem) override { m_stSum += kItem.GetFusionOptionCount(); }
    void ClearExtensionRunning() override { ++m_stSum; }
    void SetExtensionTarget(CAppItemBase& kItem) override { m_stSum += kItem.GetSerial(); }
    void CloseExtension() override { ++m_stSum; }

    std::size_t Use()
    {
        std::size_t stSum = m_stSum;
        // Asks each item for option indexes 0 to 9 whatever its option count says; the test of
        // spItem in the loop condition skips a null entry.
        for (auto& spItem : m_kItems)
            for (std::int32_t i = 0; spItem && i < 10; ++i)
            {
                // These start at zero so that a GetFusionOption() call that writes nothing still
                // leaves defined values to add.
                std::int32_t iFirst = 0, iSecond = 0, iA = 0, iB = 0;
                std::uint32_t uiC = 0;
                spItem->GetFusionOption(i, iFirst, iSecond, iA, iB, uiC);
                stSum += static_cast<std::uint32_t>(iFirst) + static_cast<std::uint32_t>(iSecond) + uiC +
                         static_cast<std::uint32_t>(spItem->GetFusionOptionValue(i));
            }
        m_kItems.clear();
        m_stSum = 0;
        return stSum;
    }

    std::vector<std::unique_ptr<CAppItemBase>> m_kItems;
    std::size_t m_stSum = 0;
};
