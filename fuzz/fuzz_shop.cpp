// Fuzzes the shop and cash families' answers through the network manager's handler table with the real NPC shop,
// cash item list and cash mall behind them, a store open and a basket filled: the trade family's shop answers
// (10/40, 60, 71, 72, 200), the item family's cash list and moves (7/181, 183) and the download family's web key
// (17/101). Afterwards every area's prices, the basket's totals, the list's rows and the mall's state are used.
//
// Input: byte 0 chooses the family (10, 7 or 17; any other value: 10), byte 1 the subtype (the cash subtypes 181 and
// 183 of family 7 and the web key 101 of family 17 keep theirs, the others become 181, 183 and 101 by their low
// bit); the rest is the payload.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CAppCashListServices.h"
#include "CAppCashListSystem.h"
#include "CAppCashMallServices.h"
#include "CAppCashMallSystem.h"
#include "CAppItemNetServicesStub.h"
#include "CAppNPCShopSystem.h"
#include "CAppNetworkManager.h"
#include "CAppShopServices.h"
#include "CAppTradeMsgProtocolManager.h"
#include "SocialServicesFuzz.h"

namespace
{
// Feeds one server answer per input into the network manager and reads back what the shop, the
// cash list and the cash mall made of it. A single harness wires fake services into those systems
// on the first call and stays up until exit, so the systems are not rebuilt between inputs.
// Requests they send go nowhere: the fakes count or accept them, and the only answer is the
// input's payload. The values read afterwards are summed into a volatile sink, so the reads cannot
// be optimised away.
volatile std::size_t g_stShopSink = 0;

// The shop's services: requests and boxes are counted, the map and merchant are fixed.
class FuzzShopServices : public CAppShopServices
{
public:
    // Grows over all inputs and is never reset; being unsigned, it wraps instead of overflowing.
    std::size_t m_stCalls = 0;
    void ShowShopBox(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        m_stCalls += std::strlen(pcKey) + kArgs.size();
    }
    void ShowShopMessage(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        m_stCalls += std::strlen(pcKey) + kArgs.size();
    }
    bool SendNpcBuy(std::uint32_t, std::uint32_t, const std::vector<CAppShopBuyRecord>& kRecords) override
    {
        // Adding the price makes every record be read. A negative price converts to a huge
        // unsigned value and the sum wraps, which is well defined.
        for (const CAppShopBuyRecord& kRecord : kRecords)
            m_stCalls += static_cast<std::size_t>(kRecord.m_iPrice);
        return true;
    }
    bool SendNpcSell(std::uint32_t, std::uint32_t, const std::vector<CAppShopSellRecord>& kRecords) override
    {
        m_stCalls += kRecords.size();
        return true;
    }
    bool SendCommerceInfoRequest(std::uint16_t usAreaID, std::uint8_t ucAreaByte, std::uint8_t ucValue) override
    {
        m_stCalls += usAreaID + ucAreaByte + ucValue;
        return true;
    }
    // The flag remembers the box between calls, so IsWaitBoxShown reports what was last asked for.
    void ShowWaitBox() override { m_bWait = true; }
    void CloseWaitBox() override { m_bWait = false; }
    bool IsWaitBoxShown() override { return m_bWait; }
    std::string GetCurrentMapCode() override { return "none"; }
    bool GetTargetMerchant(CAppShopMerchant& kOut) override
    {
        kOut = CAppShopMerchant{1, 2, 0};
        return true;
    }
    float GetTerritoryTaxFraction() override { return 0.05f; }
    float GetClientTime() override { return 0.0f; }
    // Every other code is refused, so both tints are made.
    bool CanUseItemCode(const char* pcCode) override { return pcCode && (pcCode[0] & 1) == 0; }
    bool m_bWait = false;
};

// The trade family's services: the shop answers reach the real shop, as the client's trade link does.
class FuzzTradeServices : public SocialServicesSink
{
public:
    void OnBuyDone() override { CAppNPCShopSystem::GetInstance()->OnBuySucceeded(); }
    void OnSellDone() override { CAppNPCShopSystem::GetInstance()->OnSellSucceeded(); }
    bool IsCommerceMode() override { return CAppNPCShopSystem::GetInstance()->GetMode() == 1; }
    void RequestPrices(std::int32_t iIndex) override { CAppNPCShopSystem::GetInstance()->RequestCommerceInfo(iIndex); }
    void SetPriceBoardValue(std::int32_t iValue) override
    {
        CAppNPCShopSystem::GetInstance()->SetPriceLevel(0, iValue);
    }
    // Only a true value reaches the shop; false leaves its price level as it was.
    void SetPriceBoardReady(bool bReady) override
    {
        if (bReady)
            CAppNPCShopSystem::GetInstance()->SetPriceLevel(33, -1);
    }
    // Converts the decoded entries to the shop's goods prices, one for one and in the same order.
    // The number of entries is not checked here, and the shop's own result is returned unchanged.
    bool SetPriceBoard(std::uint16_t usIndex, std::uint16_t usValue,
                       const std::vector<CAppPriceBoardEntry>& kEntries) override
    {
        std::vector<CAppNPCShopSystem::GoodsPrice> kPrices(kEntries.size());
        for (std::size_t i = 0; i < kEntries.size(); ++i)
        {
            kPrices[i].m_cState = static_cast<std::int8_t>(kEntries[i].m_ucC);
            // The factors travel as raw 32-bit patterns, so the bits are copied, not converted:
            // 0x3F800000 becomes 1.0f. Any pattern can arrive, NaN and infinity included.
            std::memcpy(&kPrices[i].m_fSellFactor, &kEntries[i].m_uiA, sizeof(float));
            std::memcpy(&kPrices[i].m_fBuyFactor, &kEntries[i].m_uiB, sizeof(float));
        }
        // The two numbers change places: the shop takes usValue first and usIndex second.
        return CAppNPCShopSystem::GetInstance()->SetAreaPrices(usValue, usIndex, kPrices);
    }
};

// The item family's services: the cash list takes its answers, as the client's item link does.
class FuzzItemServices : public CAppItemNetServicesStub
{
public:
    // For the two cash subtypes the cash list's verdict on the message becomes the handler's
    // result. Any other answer is accepted without its bytes being read.
    bool ServiceAnswer(std::int32_t iFamily, std::int32_t iSubtype, const char* pcMsg, std::uint32_t uiLength) override
    {
        if (iFamily == 7 && iSubtype == 181)
            return CAppCashListSystem::GetInstance()->OnListMessage(pcMsg, uiLength);
        if (iFamily == 7 && iSubtype == 183)
            return CAppCashListSystem::GetInstance()->OnMovedMessage(pcMsg, uiLength);
        return true;
    }
};

// Reports every request as sent and keeps the list window hidden, even after ShowListWindow. The
// text and message keys must not be null, because they are measured or copied as C strings.
class FuzzCashListServices : public CAppCashListServices
{
public:
    bool SendCashListRequest() override { return true; }
    bool SendCashItemToInventory(std::int32_t iID, std::uint16_t usBagSlot) override
    {
        g_stShopSink = g_stShopSink + static_cast<std::size_t>(iID) + usBagSlot;
        return true;
    }
    void ShowLoadingBox(const char*) override {}
    void CloseLoadingBox() override {}
    void ShowMessage(const char* pcKey) override { g_stShopSink = g_stShopSink + std::strlen(pcKey); }
    std::string GetText(const char* pcKey) override { return pcKey; }
    std::string GetAvatarName() override { return "fuzz"; }
    std::string GetItemName(std::uint8_t ucKind, std::uint16_t usIndex) override
    {
        // Kind 3 with index 12 gives "3/12", so different items get different names without any
        // item table.
        return std::to_string(ucKind) + "/" + std::to_string(usIndex);
    }
    void ShowListWindow() override {}
    void HideListWindow() override {}
    bool IsListWindowShown() override { return false; }
    std::int32_t GetListTopIndex(std::int32_t) override { return 0; }
};

// Stands in for the browser window: creation succeeds, and positions and addresses only go into
// the sink. The screen size, host, account and numbers are fixed, so they do not vary between
// runs.
class FuzzCashMallServices : public CAppCashMallServices
{
public:
    bool SendWebKeyRequest() override { return true; }
    void ShowLoadingBox(const char*) override {}
    void CloseLoadingBox() override {}
    void ShowMessage(const char* pcKey) override { g_stShopSink = g_stShopSink + std::strlen(pcKey); }
    void GetScreenSize(std::int32_t& iWidth, std::int32_t& iHeight) override
    {
        iWidth = 1024;
        iHeight = 768;
    }
    bool IsWindowed() override { return true; }
    bool CreateWebWindow() override { return true; }
    void MoveWebWindow(std::int32_t iX, std::int32_t iY, std::int32_t, std::int32_t) override
    {
        g_stShopSink = g_stShopSink + static_cast<std::size_t>(iX + iY);
    }
    void NavigateWebWindow(const std::string& kAddress) override { g_stShopSink = g_stShopSink + kAddress.size(); }
    void DestroyWebWindow() override {}
    void RepaintScreen() override { ++g_stShopSink; }
    std::string GetShopHost() override { return "https://shop.fuzz"; }
    // The slash and the blank are characters that need escaping inside a web address.
    std::string GetAccountID() override { return "a/b c"; }
    std::uint32_t GetServerID() override { return 1; }
    std::uint32_t GetAvatarIdentity() override { return 2; }
    void SetModalHold(bool bHold) override { g_stShopSink = g_stShopSink + bHold; }
};

// Owns the fakes, while the systems hold only pointers to them; the harness must therefore outlive
// every use of the systems.
struct ShopHarness
{
    ShopHarness()
    {
        m_pkNetwork = CAppNetworkManager::Create();
        CAppNPCShopSystem::SetServices(&m_kShop);
        CAppCashListSystem::SetServices(&m_kCashList);
        CAppCashMallSystem::SetServices(&m_kCashMall);
        CAppTradeMsgProtocolManager::SetServices(&m_kTrade);
        m_kItems.Install();
    }
    ~ShopHarness()
    {
        // Teardown runs in stages: the message side loses its services first, then the three
        // systems are destroyed while their own services are still set, and only then are those
        // pointers cleared. Clearing them earlier would leave a system without services during its
        // destruction. The members themselves die after this body.
        CAppItemNetServicesStub::Uninstall();
        CAppTradeMsgProtocolManager::SetServices(nullptr);
        CAppNPCShopSystem::DestroyInstance();
        CAppCashListSystem::DestroyInstance();
        CAppCashMallSystem::DestroyInstance();
        CAppNPCShopSystem::SetServices(nullptr);
        CAppCashListSystem::SetServices(nullptr);
        CAppCashMallSystem::SetServices(nullptr);
        CAppNetworkManager::Destroy();
    }
    CAppNetworkManager* m_pkNetwork = nullptr;
    FuzzShopServices m_kShop;
    FuzzTradeServices m_kTrade;
    FuzzItemServices m_kItems;
    FuzzCashListServices m_kCashList;
    FuzzCashMallServices m_kCashMall;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t stSize)
{
    // Built on the first call and destroyed at normal exit. As the systems live on, what one input
    // leaves behind can affect the next.
    static ShopHarness s_kHarness;
    // Both selector bytes are needed; an input of exactly two bytes is dispatched with an empty
    // payload.
    if (stSize < 2)
        return 0;
    const std::int32_t iFamily = pucData[0] == 7 || pucData[0] == 17 ? pucData[0] : 10;
    std::int32_t iSubtype = pucData[1];
    // Subtype 200 is even and becomes 181, while 5 is odd and becomes 183. Family 10 keeps any
    // subtype from 0 to 255, so subtypes without a handler are tried too.
    if (iFamily == 7 && iSubtype != 181 && iSubtype != 183)
        iSubtype = (iSubtype & 1) ? 183 : 181;
    if (iFamily == 17)
        iSubtype = 101;
    // A shop open with a filled basket, and the mall waiting for its key.
    CAppNPCShopSystem* pkShop = CAppNPCShopSystem::GetInstance();
    // The tax and the merchant repeat what GetTerritoryTaxFraction and GetTargetMerchant return,
    // so keep both places in step.
    pkShop->SetTaxFraction(0.05f);
    pkShop->SetNpc(1, 2, 0);
    pkShop->OpenBuyWindow();
    CAppBasketBuyLine kLine;
    // The first letter has the even code 102, so CanUseItemCode accepts this item.
    kLine.m_kCode = "fz0001";
    kLine.m_usStackLimit = 20;
    kLine.m_fUnitPrice = 33.4f;
    pkShop->GetBasket().AddBuyLine(kLine, 3);
    CAppCashMallSystem* pkMall = CAppCashMallSystem::GetInstance();
    // The mall outlives an input and may still be open or closing, so it is toggled only when it
    // is neither.
    if (!pkMall->IsOpen() && !pkMall->IsClosing())
        pkMall->Toggle();

    const bool bTaken = s_kHarness.m_pkNetwork->DispatchMessage(
        0, 0, iFamily, iSubtype, reinterpret_cast<const char*>(pucData + 2), static_cast<std::uint32_t>(stSize - 2));

    // Use what the answers stored.
    std::size_t stSum = bTaken ? 1 : 0;
    for (std::int32_t iArea = 0; iArea < CAppNPCShopSystem::AREA_CNT; ++iArea)
    {
        CAppCommerceAreaPrices kArea;
        // Areas that yield no copy are skipped. A NaN factor compares false and adds 0, and a
        // negative state wraps in the unsigned sum.
        if (pkShop->CopyAreaPrices(kArea, iArea))
            for (const CAppCommerceGoodsPrice& kPrice : kArea.m_akGoods)
                stSum += static_cast<std::size_t>(kPrice.m_cState) + (kPrice.m_fBuyFactor > 1.0f ? 1 : 0);
    }
    stSum += pkShop->GetBasket().GetTotalText().size() + static_cast<std::size_t>(pkShop->GetPriceLevel());
    // Runs while the store is still open, so the trade works on the prices and basket the answer
    // left.
    pkShop->ProcessTrade();
    CAppCashListSystem* pkList = CAppCashListSystem::GetInstance();
    // Each row's item pointer is followed without a check: a row has to refer to a live item.
    for (std::int32_t iTab : {CAppCashListSystem::TAB_BOUGHT, CAppCashListSystem::TAB_PRESENT})
        for (const CAppCashListSystem::Row& kRow : pkList->GetRows(iTab))
            stSum +=
                kRow.m_kName.size() + kRow.m_kNote.size() + kRow.m_pkItem->m_kSender.size() + kRow.m_pkItem->m_usAmount;
    // Called even when the list is empty, and only after the rows have been read.
    pkList->MoveToInventory(0, CAppCashListSystem::ANY_BAG_SLOT);
    pkMall->Update(3.5f);
    pkMall->Update(6.0f);
    stSum += pkMall->IsOpen() ? 1 : 0;
    pkShop->CloseStore();
    // The fakes' totals are running sums, so this adds earlier inputs' counts again; the sink's
    // value has no meaning of its own.
    g_stShopSink = g_stShopSink + stSum + s_kHarness.m_kShop.m_stCalls + s_kHarness.m_kTrade.m_stSum;
    return 0;
}
