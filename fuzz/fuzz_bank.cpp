// Fuzzes the bank: family 35 and the character download's two bank blocks (17/121, 17/123) go through the network
// manager's handler table into the real CAppBankSystem, answered as the running client answers them (its bank link
// compiled in; the download's bank steps forwarded as the client's download link forwards them). Before each input
// both storages hold items; afterwards the bank's later steps run on what was accepted: every slot of both
// storages is read and checked (slot, storage and serial map in step), the first free slots, the player's moves,
// page-button drops, take-outs and gelt amounts, the storage's line, then the log-out's reset.
//
// Input: byte 0 chooses the family (bit 0 set: the download, subtype 121 or 123 by byte 1's low bit; else family
// 35 with byte 1 as the subtype), bit 1 shows the shared storage, bit 7 sets the families' suspension flags; the
// rest is the payload.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <unistd.h>

#include "AppItemKind.h"
#include "CAppBankMsgProtocolManager.h"
#include "CAppBankSystem.h"
#include "CAppClientBankLinks.h"
#include "CAppDownGameServicesStub.h"
#include "CAppDownMsgProtocolManager.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppNetworkManager.h"
#include "ItemTableTree.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"

namespace
{
volatile std::size_t g_stBankSink = 0;

// The download's bank steps, as the client's download link forwards them.
class FuzzBankDownload : public CAppDownGameServicesStub
{
public:
    CAppItemHolder& GetBank(bool bShared) override { return CAppClientBankLinks::GetDownloadBank(bShared); }
    void ResetBank(bool bShared, double dMoney, std::int32_t iSlots, std::int32_t) override
    {
        CAppClientBankLinks::BeginDownload(bShared, dMoney, iSlots);
    }
    void SetSharedBankTime(std::uint32_t uiTime) override { CAppClientBankLinks::SetSharedPeriodEnd(uiTime); }
    void SetBankLoaded(bool bShared) override { CAppClientBankLinks::EndDownload(bShared); }
};

struct BankHarness
{
    BankHarness()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        m_pkNetwork = CAppNetworkManager::Create();
        m_kTableFolder = std::filesystem::temp_directory_path() / ("fuzzbank_" + std::to_string(::getpid()));
        m_spTables = std::make_unique<ItemTableTree>(m_kTableFolder.string());
        CAppClientBankLinks::Install();
        CAppDownGameServices::Set(&m_kDown);
    }
    ~BankHarness()
    {
        CAppDownGameServices::Set(nullptr);
        CAppClientBankLinks::Uninstall();
        CAppBankSystem::DestroyInstance();
        CAppItemFactory::DestroyInstance();
        m_spTables.reset();
        std::error_code kError;
        std::filesystem::remove_all(m_kTableFolder, kError);
        CAppNetworkManager::Destroy();
    }
    CAppNetworkManager* m_pkNetwork = nullptr;
    std::filesystem::path m_kTableFolder;
    std::unique_ptr<ItemTableTree> m_spTables;
    FuzzBankDownload m_kDown;
};

void PlaceStarter(CAppBankSystem& kBank, std::int32_t iStorage, std::uint16_t usSerial, std::uint16_t usSlot)
{
    CAppItemBase* pkItem = CAppItemFactory::GetInstance()->CreateItem(usSerial, static_cast<std::uint8_t>(usSerial),
                                                                      item_tbl_consume, 1, nullptr, 0, 3, 0);
    if (pkItem && !kBank.PlaceItem(iStorage, pkItem, usSlot))
        delete pkItem;
}

std::size_t UseStorage(const CAppBankSystem& kBank, std::int32_t iStorage)
{
    std::size_t stSum = 0;
    std::size_t stHeld = 0;
    for (std::uint16_t us = 0; us < CAppBankSystem::SLOT_CNT; ++us)
    {
        const CAppItemBase* pkItem = kBank.GetItemOf(iStorage, us);
        if (!pkItem)
            continue;
        ++stHeld;
        if (pkItem->GetSlot() != us || kBank.FindBySerial(iStorage, pkItem->GetSerial()) != pkItem ||
            pkItem->GetStorage() != (iStorage == CAppBankSystem::SHARED ? 4 : 3))
            __builtin_trap(); // the slot table, the serial map and the item agree
        stSum += pkItem->GetSerial() + pkItem->GetAmount() + static_cast<std::size_t>(pkItem->GetSealOptionCount()) +
                 static_cast<std::size_t>(pkItem->GetFusionOptionCount()) + (pkItem->GetName() ? 1u : 0u);
        if (pkItem->GetSealOptionCount() > 5 || pkItem->GetFusionOptionCount() > 10)
            __builtin_trap(); // bounded by the record
    }
    if (stHeld != kBank.GetItemCount(iStorage) || kBank.GetItemAt(CAppBankSystem::SLOT_CNT))
        __builtin_trap(); // every held item has its slot
    if (kBank.GetSlotCount(iStorage) > CAppBankSystem::SLOT_CNT || kBank.GetPageCount(iStorage) > 3 ||
        kBank.GetGelt(iStorage) < 0.0)
        __builtin_trap();
    return stSum + kBank.FindFreeSlot(iStorage);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t stSize)
{
    static BankHarness s_kHarness;
    if (stSize < 2)
        return 0;
    const std::uint8_t ucFlags = pucData[0];
    CAppBankSystem* pkBank = CAppBankSystem::GetInstance();
    pkBank->BeginDownload(CAppBankSystem::PERSONAL, 100.0, 56);
    PlaceStarter(*pkBank, CAppBankSystem::PERSONAL, 601, 0);
    PlaceStarter(*pkBank, CAppBankSystem::PERSONAL, 602, 27);
    pkBank->BeginDownload(CAppBankSystem::SHARED, 50.0, 28);
    pkBank->SetSharedPeriodEnd(1900000000);
    PlaceStarter(*pkBank, CAppBankSystem::SHARED, 603, 1);
    pkBank->EndDownload(CAppBankSystem::SHARED);
    pkBank->SelectStorage((ucFlags & 2) ? CAppBankSystem::SHARED : CAppBankSystem::PERSONAL);

    const bool bSuspended = (ucFlags & 0x80) != 0;
    CAppBankMsgProtocolManager::SetSuspended(bSuspended);
    CAppDownMsgProtocolManager::SetSuspended(bSuspended);
    const bool bDownload = (ucFlags & 1) != 0;
    const std::int32_t iFamily = bDownload ? 17 : 35;
    const std::uint8_t ucSubtype = bDownload ? static_cast<std::uint8_t>((pucData[1] & 1) ? 123 : 121) : pucData[1];
    s_kHarness.m_pkNetwork->DispatchMessage(0, 0, iFamily, ucSubtype, reinterpret_cast<const char*>(pucData + 2),
                                            static_cast<std::uint32_t>(stSize - 2));
    CAppBankMsgProtocolManager::SetSuspended(false);
    CAppDownMsgProtocolManager::SetSuspended(false);

    std::size_t stSum = UseStorage(*pkBank, CAppBankSystem::PERSONAL) + UseStorage(*pkBank, CAppBankSystem::SHARED);
    // The player's actions on what arrived; without a talk NPC nothing leaves.
    pkBank->Open(pkBank->GetStorage());
    stSum += pkBank->GetMessageKey().size() + pkBank->GetMessageArgs().size();
    for (std::uint16_t us = 0; us < CAppBankSystem::SLOT_CNT; us = static_cast<std::uint16_t>(us + 13))
    {
        pkBank->DropOnSlot(us, static_cast<std::uint16_t>((us + pucData[1]) % CAppBankSystem::SLOT_CNT));
        pkBank->OnPageButtonDrop(28, us, "UID_BANK_BT2");
        pkBank->TakeOutSlot(us);
        stSum += pkBank->IsSlotEnabled(us);
    }
    pkBank->Deposit("12");
    pkBank->Withdraw("-5");
    stSum += static_cast<std::size_t>(pkBank->FindFreeSlotOnPage(pucData[1] % 3) + 1);
    pkBank->Close();
    g_stBankSink = g_stBankSink + stSum;

    // The log-out's reset leaves nothing behind.
    pkBank->Reset();
    if (pkBank->GetItemCount(CAppBankSystem::PERSONAL) + pkBank->GetItemCount(CAppBankSystem::SHARED) != 0)
        __builtin_trap();
    return 0;
}
