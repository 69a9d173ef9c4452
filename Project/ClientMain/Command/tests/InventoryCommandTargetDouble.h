// The drops of InventoryCommandTarget recorded as text lines into a list (none given: not recorded), for the
// command tests' inventory doubles.
#pragma once

#include "InventoryCommandTarget.h"

#include <string>
#include <vector>

// Each override turns its call into one line through the two Record helpers and changes no
// inventory state, so a test compares text and order only.
class InventoryCommandTargetDouble : public InventoryCommandTarget
{
public:
    void AskDropItem(std::int32_t iBagSlot) override { Record("ask drop " + std::to_string(iBagSlot)); }
    void MoveBagItem(std::int32_t iFrom, std::int32_t iTo) override { Record("move bag", iFrom, iTo); }
    void EquipFromBag(std::int32_t iBagSlot, std::int32_t iEquipSlot) override
    {
        Record("equip", iBagSlot, iEquipSlot);
    }
    // The equipment slot is written first here, the reverse of "equip": UnequipTo(2, 14) gives
    // "unequip 2 14", EquipFromBag(14, 2) gives "equip 14 2".
    void UnequipTo(std::int32_t iEquipSlot, std::int32_t iBagSlot) override { Record("unequip", iEquipSlot, iBagSlot); }
    void RequestSwapEquip(std::int32_t iFrom, std::int32_t iTo) override { Record("swap equip", iFrom, iTo); }
    void SellToShop(std::int32_t iBagSlot) override { Record("sell to shop " + std::to_string(iBagSlot)); }
    // The recorded words are "to trade", not the method's name, so expectations have to use them.
    void UseBagSlot(std::int32_t iBagSlot) override { Record("to trade " + std::to_string(iBagSlot)); }
    void PutToPersonalShop(std::int32_t iBagSlot) override { Record("to own shop " + std::to_string(iBagSlot)); }
    void DepositToBank(std::int32_t iBagSlot, std::int32_t iBankSlot) override
    {
        Record("to bank", iBagSlot, iBankSlot);
    }
    void SellCommerceItem(std::int32_t iSlot) override { Record("sell goods " + std::to_string(iSlot)); }

    // Not owned: the list has to outlive the calls made on this double.
    std::vector<std::string>* m_pkDropLog = nullptr;

private:
    void Record(const std::string& kLine)
    {
        if (m_pkDropLog)
            m_pkDropLog->push_back(kLine);
    }
    // Joins the words and both numbers with single spaces, then passes the line on, so the null
    // check stays in one place.
    void Record(const char* pcWhat, std::int32_t iA, std::int32_t iB)
    {
        Record(std::string(pcWhat) + " " + std::to_string(iA) + " " + std::to_string(iB));
    }
};
