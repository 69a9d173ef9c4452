// The fixture of the shop tests: the generated item tables with a few priced rows, a store of the store data read
// from text, a fresh inventory and shop, and recording shop services that keep every box, message and request as
// one line of text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppItemKind.h"
#include "AppItemTables.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppInventorySystem.h"
#include "CAppItemFactory.h"
#include "CAppNPCShopSystem.h"
#include "CAppServerItemRecord.h"
#include "CAppShopServices.h"
#include "CStoreMgr.h"
#include "CTimerCommandMgr.h"
#include "ItemTableTree.h"
#include "TestFolder.h"

// Stands in for the shop's surroundings in a test: boxes, messages, requests and the wait box each
// append one line to m_kLines in call order, so a test can check the sequence across all of them.
// The questions the shop asks (map, tax, time, merchant, usable items) are answered from the
// public fields, which a test sets before it calls the shop.
class RecordingShopServices : public CAppShopServices
{
public:
    // Lines start with "box ", "msg ", "30 ", "50 ", "70 " or "wait", and With picks them out by
    // that start.
    std::vector<std::string> m_kLines;
    // Holds the records of the last buy request only; each SendNpcBuy overwrites it, while the
    // line in m_kLines keeps just the record count. m_kSell works the same way for SendNpcSell.
    std::vector<CAppShopBuyRecord> m_kBuy;
    std::vector<CAppShopSellRecord> m_kSell;
    std::string m_kMap;
    bool m_bWaitBox = false;
    bool m_bMerchant = true;
    CAppShopMerchant m_kMerchant{7, 8, 0};
    float m_fTime = 0.0f;
    float m_fTax = 0.0f;
    // Codes of items the character may not use.
    std::vector<std::string> m_kUnusable;

    // Gives the whole matching lines, prefix included, in recorded order. The match is on leading
    // text alone: "wait" also returns "wait closed", and an empty prefix returns everything.
    std::vector<std::string> With(const std::string& kPrefix) const
    {
        std::vector<std::string> kOut;
        for (const std::string& kLine : m_kLines)
            if (kLine.compare(0, kPrefix.size(), kPrefix) == 0)
                kOut.push_back(kLine);
        return kOut;
    }
    // Puts a comma before each argument: key "K" with "a" and "b" gives "K,a,b", and no arguments
    // give the bare key.
    static std::string Join(const char* pcKey, const std::vector<std::string>& kArgs)
    {
        std::string kLine = pcKey;
        for (const std::string& kArg : kArgs)
            kLine += "," + kArg;
        return kLine;
    }
    void ShowShopBox(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        m_kLines.push_back("box " + Join(pcKey, kArgs));
    }
    void ShowShopMessage(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        m_kLines.push_back("msg " + Join(pcKey, kArgs));
    }
    // Reports success every time, so the shop goes on as after a sent request. Second id 7, object
    // id 8 and two records are written as "30 7,8,2".
    bool SendNpcBuy(std::uint32_t uiSecondID, std::uint32_t uiObjectID,
                    const std::vector<CAppShopBuyRecord>& kRecords) override
    {
        m_kBuy = kRecords;
        m_kLines.push_back("30 " + std::to_string(uiSecondID) + "," + std::to_string(uiObjectID) + "," +
                           std::to_string(kRecords.size()));
        return true;
    }
    bool SendNpcSell(std::uint32_t uiSecondID, std::uint32_t uiObjectID,
                     const std::vector<CAppShopSellRecord>& kRecords) override
    {
        m_kSell = kRecords;
        m_kLines.push_back("50 " + std::to_string(uiSecondID) + "," + std::to_string(uiObjectID) + "," +
                           std::to_string(kRecords.size()));
        return true;
    }
    // std::to_string widens the two bytes to int, so they appear as numbers and not as characters:
    // 5, 1 and 2 give "70 5,1,2".
    bool SendCommerceInfoRequest(std::uint16_t usAreaID, std::uint8_t ucAreaByte, std::uint8_t ucValue) override
    {
        m_kLines.push_back("70 " + std::to_string(usAreaID) + "," + std::to_string(ucAreaByte) + "," +
                           std::to_string(ucValue));
        return true;
    }
    void ShowWaitBox() override
    {
        m_bWaitBox = true;
        m_kLines.push_back("wait");
    }
    void CloseWaitBox() override
    {
        m_bWaitBox = false;
        m_kLines.push_back("wait closed");
    }
    bool IsWaitBoxShown() override { return m_bWaitBox; }
    // Compares the text, not the pointer. The code must not be null once m_kUnusable has entries,
    // because std::string is compared with it directly.
    bool CanUseItemCode(const char* pcCode) override
    {
        for (const std::string& kCode : m_kUnusable)
            if (kCode == pcCode)
                return false;
        return true;
    }
    std::string GetCurrentMapCode() override { return m_kMap; }
    // Fills kOut even when m_bMerchant is false, so only the return value tells whether there is a
    // target.
    bool GetTargetMerchant(CAppShopMerchant& kOut) override
    {
        kOut = m_kMerchant;
        return m_bMerchant;
    }
    float GetTerritoryTaxFraction() override { return m_fTax; }
    // The clock stands still until the test changes m_fTime, which makes waiting times exact.
    float GetClientTime() override { return m_fTime; }
};

// Gives each test its own singletons: SetUp obtains them after the tables are loaded, and TearDown
// destroys them again so no state passes to the next test. m_kFolder must stay declared before
// m_kTables, which is built from its path.
class ShopFixture : public ::testing::Test
{
protected:
    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path()};
    RecordingShopServices m_kServices;
    // Borrowed singleton pointers, valid from SetUp until TearDown destroys the instances; never
    // delete them in a test.
    CAppNPCShopSystem* m_pkShop = nullptr;
    CAppInventorySystem* m_pkInven = nullptr;

    void SetUp() override
    {
        // A failed ASSERT leaves SetUp at once and the test body is skipped, but GoogleTest still
        // runs TearDown.
        ASSERT_TRUE(m_kTables.IsLoaded());
        CreateDataRegistries();
        m_pkInven = CAppInventorySystem::GetInstance();
        m_pkShop = CAppNPCShopSystem::GetInstance();
        m_pkShop->SetServices(&m_kServices);
    }
    void TearDown() override
    {
        // The shop goes first, while the services it was given still exist. The services pointer
        // is static and outlives the shop, so it is cleared before m_kServices dies with the
        // fixture. The data registries go last, after the objects created on top of them.
        CAppNPCShopSystem::DestroyInstance();
        CAppNPCShopSystem::SetServices(nullptr);
        CAppInventorySystem::DestroyInstance();
        CAppItemFactory::DestroyInstance();
        CTimerCommandMgr::DestroyInstance();
        g_StoreMgr.Clear();
        DestroyDataRegistries();
    }

    static std::string Code(std::int32_t iKind, std::uint16_t usRow)
    {
        const CAppTableRecordHead* pkRecord = CAppDataTableManager::GetInstance()->GetItemRecord(iKind, usRow);
        // The code is a fixed-size array that may be filled to its end without a terminator, hence
        // strnlen. A missing row gives an empty string.
        return pkRecord ? std::string(pkRecord->m_acCode, strnlen(pkRecord->m_acCode, sizeof pkRecord->m_acCode)) : "";
    }
    // A consumable row with its price and stack limit.
    static void Consumable(std::uint16_t usRow, float fPrice, std::int32_t iStack)
    {
        ItemTableTree::PutItemFloat(item_tbl_consume, usRow, offsetof(CAppConsumeItemRecord, m_fSalePrice), fPrice);
        ItemTableTree::PutItemI32(item_tbl_consume, usRow, offsetof(CAppConsumeItemRecord, m_iMaxStack), iStack);
    }
    // Loads one store whose sections list the codes; false with the loader's error on failure.
    // With bSecond the store comes second (store index 1), after an empty one.
    static bool LoadStore(const std::vector<std::pair<std::string, std::vector<std::string>>>& kSections,
                          bool bSecond = false)
    {
        // Codes and section names go into the XML unescaped, so they must not contain quotes,
        // ampersands or angle brackets. A section "A" gets the type "T_A".
        std::string kXml = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<StoreList>";
        if (bSecond)
            kXml += "<b NpcCode=\"me0001\" MerchantClass=\"1\"><S/></b>";
        kXml += "<a NpcCode=\"me0000\" MerchantClass=\"1\">";
        for (const auto& [kName, kCodes] : kSections)
        {
            kXml += "<S SectionName=\"" + kName + "\" SectionType=\"T_" + kName + "\">";
            for (const std::string& kCode : kCodes)
                kXml += "<I ItemCode=\"" + kCode + "\"/>";
            kXml += "</S>";
        }
        kXml += "</a></StoreList>";
        std::string kError;
        const bool bLoaded = g_StoreMgr.LoadStoreFromMemory(kXml.data(), kXml.size(), "StoreData.xml", kError, true);
        // EXPECT is used because ASSERT cannot stand in a function that returns a value; the
        // caller has to check the result itself.
        EXPECT_TRUE(bLoaded) << kError;
        return bLoaded;
    }
    // Puts an item into the inventory through the same server-record path the client uses. A null
    // result only marks the test as failed and does not stop it.
    CAppItemBase* Bag(std::uint16_t usSerial, std::int32_t iKind, std::uint16_t usIndex, std::int32_t iSlot,
                      std::int32_t iAmount = 1, std::int32_t iStorage = 0)
    {
        CAppServerItemRecord kRecord;
        kRecord.m_usSerial = usSerial;
        // The index is narrowed to a byte while m_iSlot keeps the full number: slot 300 would be
        // stored here as 44.
        kRecord.m_ucInvenIndex = static_cast<std::uint8_t>(iSlot);
        kRecord.m_iKind = iKind;
        kRecord.m_usIndex = usIndex;
        kRecord.m_iStorage = iStorage;
        kRecord.m_iSlot = iSlot;
        kRecord.m_iAmount = iAmount;
        CAppItemBase* pkItem = m_pkInven->CreateItemFromServer(kRecord);
        EXPECT_NE(pkItem, nullptr) << usSerial;
        return pkItem;
    }
};
