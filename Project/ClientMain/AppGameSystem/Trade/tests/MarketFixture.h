// The personal shops' test fixtures: shop and item records as the free market family carries them, list pages,
// and recording market services that keep every request and message as one line of text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "AppItemKind.h"
#include "CAppFreeMarketServices.h"
#include "CAppItemBase.h"

// Builds the bytes a shop list would arrive as, and records what the market code sends and shows
// in reply. Item specs become fixed-size records, these are appended to a shop's head, and
// finished shops are joined into a page with length prefixes. The Put helpers write little-endian
// values in place and never grow the string, so each record is sized and zeroed before it is
// filled. On the other side RecordingMarket turns requests and messages into comma-separated lines
// that a test takes and compares.
struct MarketItemSpec
{
    std::uint8_t ucKind = item_tbl_consume;
    std::uint16_t usIndex = 1;
    std::uint16_t usAmount = 5;
    std::uint32_t uiPrice = 100;
    std::uint16_t usSerial = 1;
    std::uint8_t ucSeals = 0;
    std::uint8_t ucFusions = 0;
};

// Low byte first: 0x1234 is stored as 34 12. The string must already hold st + 2 bytes, since the
// index is not checked.
inline void PutMarketU16(std::string& k, std::size_t st, std::uint16_t us)
{
    k[st] = static_cast<char>(us & 0xFF);
    k[st + 1] = static_cast<char>(us >> 8);
}

inline void PutMarketU32(std::string& k, std::size_t st, std::uint32_t ui)
{
    for (int i = 0; i < 4; ++i)
        k[st + i] = static_cast<char>((ui >> (8 * i)) & 0xFF);
}

inline void PutMarketName(std::string& k, std::size_t st, const char* pc)
{
    // Each character becomes one 16-bit unit. The cast to unsigned char stops bytes above 0x7F
    // from being sign-extended, so E9 is stored as E9 00 and not E9 FF. No terminator is written;
    // the zeroed record supplies it.
    for (std::size_t i = 0; pc[i]; ++i)
        PutMarketU16(k, st + 2 * i, static_cast<unsigned char>(pc[i]));
}

inline std::string MarketItemRecord(const MarketItemSpec& kItem)
{
    // Bytes without a write below stay zero. Setting ucSeals or ucFusions therefore changes only
    // the counts at 16 and 57, and the bytes after them remain zero.
    std::string k(510, '\0');
    k[0] = static_cast<char>(kItem.ucKind);
    PutMarketU16(k, 1, kItem.usIndex);
    PutMarketU16(k, 5, kItem.usAmount);
    PutMarketU32(k, 7, kItem.uiPrice);
    PutMarketU16(k, 11, kItem.usSerial);
    k[16] = static_cast<char>(kItem.ucSeals);
    k[57] = static_cast<char>(kItem.ucFusions);
    return k;
}

// A shop record; iCount other than -1 writes that count whatever items follow.
inline std::string MarketShopRecord(std::uint16_t usIndex, std::uint32_t uiID, const char* pcSeller, const char* pcName,
                                    const std::vector<MarketItemSpec>& kItems, int iCount = -1)
{
    std::string k(107, '\0');
    PutMarketU16(k, 0, usIndex);
    PutMarketU32(k, 2, uiID);
    // The seller's field runs from 6 to 59 and the shop's name from 60 to 105. With a closing zero
    // unit they hold 26 and 22 characters; a longer name runs into the next field.
    PutMarketName(k, 6, pcSeller);
    PutMarketName(k, 60, pcName);
    // The count is the last byte of the 107-byte head. A forced count lets a test make it disagree
    // with the records that follow, for example 3 with a single item.
    k[106] = static_cast<char>(iCount < 0 ? kItems.size() : static_cast<std::size_t>(iCount));
    for (const MarketItemSpec& kItem : kItems)
        k += MarketItemRecord(kItem);
    return k;
}

// Shops as a list page carries them: each a u32 length and the record.
inline std::string MarketPage(const std::vector<std::string>& kShops)
{
    std::string k;
    for (const std::string& kShop : kShops)
    {
        std::string kLength(4, '\0');
        // The length leaves out its own four bytes. A shop with one item is 107 + 510 = 617 bytes,
        // stored as 69 02 00 00, and takes 621 bytes of the page.
        PutMarketU32(kLength, 0, static_cast<std::uint32_t>(kShop.size()));
        k += kLength + kShop;
    }
    return k;
}

class RecordingMarket : public CAppFreeMarketServices
{
public:
    static std::string Join(const std::string& kHead, const std::vector<std::string>& kArgs)
    {
        // Without arguments the head stands alone; "50" with "3" and "9" gives "50,3,9".
        std::string k = kHead;
        for (const std::string& kArg : kArgs)
            k += "," + kArg;
        return k;
    }
    // Each Send method ends here and reports success. The two NPC ids are left out of the lines.
    bool Sent(const std::string& kLine)
    {
        m_kSent.push_back(kLine);
        return true;
    }
    bool GetTargetNPC(std::uint32_t& uiSecondID, std::uint32_t& uiObjectID) override
    {
        // The ids are filled in even when m_bNPC is false, so only the return value tells whether
        // there is a target.
        uiSecondID = 7;
        uiObjectID = 8;
        return m_bNPC;
    }
    bool SendMyShopRequest(std::uint32_t, std::uint32_t) override { return Sent("0"); }
    bool SendListRequest(std::uint32_t, std::uint32_t, std::uint32_t uiCont, std::uint16_t usFirst,
                         std::int32_t iStamp) override
    {
        return Sent(Join("4", {std::to_string(uiCont), std::to_string(usFirst), std::to_string(iStamp)}));
    }
    bool SendLeave(std::uint32_t, std::uint32_t) override { return Sent("9"); }
    bool SendAddItem(std::uint32_t, std::uint32_t, const CAppMarketAddRequest& k) override
    {
        return Sent(Join("10", {std::to_string(k.m_usSerial), std::to_string(k.m_usAmount), std::to_string(k.m_uiPrice),
                                std::to_string(k.m_ucSlot)}));
    }
    bool SendTakeBackItem(std::uint32_t, std::uint32_t, const CAppMarketTakeBackRequest& k) override
    {
        return Sent(Join(
            "20", {std::to_string(k.m_usSerial), std::to_string(k.m_ucBagSlot), std::to_string(k.m_usStackSerial)}));
    }
    bool SendOpenShop(std::uint32_t, std::uint32_t, const std::string& kName) override { return Sent("40," + kName); }
    bool SendCloseShop(std::uint32_t, std::uint32_t, std::uint16_t usIndex, std::uint32_t uiID) override
    {
        return Sent(Join("50", {std::to_string(usIndex), std::to_string(uiID)}));
    }
    bool SendBuyItem(std::uint32_t, std::uint32_t, const CAppMarketBuyRequest& k) override
    {
        return Sent(
            Join("60", {std::to_string(k.m_usShopIndex), std::to_string(k.m_uiShopID), std::to_string(k.m_usSerial),
                        std::to_string(k.m_uiPrice), std::to_string(k.m_usAmount), std::to_string(k.m_ucBagSlot)}));
    }
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        m_kShown.push_back(Join(pcKey, kArgs));
    }
    std::string GetText(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        // Only this key with exactly one argument gets a readable text, such as "Arden's shop".
        // Other keys come back joined with their arguments.
        if (std::string(pcKey) == "PCFREEMARKET_NAME" && kArgs.size() == 1)
            return kArgs[0] + "'s shop";
        return Join(pcKey, kArgs);
    }
    // The cast drops the fraction, so 1234.9 reads "1234g".
    std::string GetMoneyText(double dGelt) override { return std::to_string(static_cast<long long>(dGelt)) + "g"; }
    bool HasForbiddenWords(const std::string& kText) override { return kText.find("bad") != std::string::npos; }
    std::string GetPlayerName() override { return "Arden"; }
    double GetPlayerGelt() override { return m_dGelt; }
    std::string GetMapDisplayName(const std::string& kCode) override { return "name of " + kCode; }
    std::string GetCurrentMapDisplayName() override { return "Harbour"; }
    // A test must set both the slot and the item; with the defaults each slot reads as empty.
    CAppItemBase* GetBagItem(std::uint16_t usSlot) override { return usSlot == m_usBagSlot ? m_pkBagItem : nullptr; }
    std::uint16_t FindFreeBagSlot() override { return m_usFreeSlot; }
    bool IsPortWarStage() override { return m_bPortWar; }
    void ShowBox(const char* pcTitle, const char* pcText) override
    {
        m_kShown.push_back(Join("box", {pcTitle, pcText}));
    }

    std::vector<std::string> TakeSent()
    {
        std::vector<std::string> k;
        // Swapping empties the list for the next step. Sent and shown lines are kept apart, so
        // their order relative to each other is not recorded.
        k.swap(m_kSent);
        return k;
    }
    std::vector<std::string> TakeShown()
    {
        std::vector<std::string> k;
        k.swap(m_kShown);
        return k;
    }

    bool m_bNPC = true;
    bool m_bPortWar = false;
    double m_dGelt = 1000.0;
    std::uint16_t m_usFreeSlot = 4;
    std::uint16_t m_usBagSlot = 0xFFFF;
    CAppItemBase* m_pkBagItem = nullptr;
    std::vector<std::string> m_kSent;
    std::vector<std::string> m_kShown;
};
