// Fuzzes the item factory with an inventory item record from the server: item type, index, serial, inventory
// index, upgrade state, expiry, amount, seal and fusion option records and a 208-byte pet record, against a
// generated table tree. Every item made gets its options and pet record, is asked for its icon, prices, rules,
// debug text and a link, as the inventory and the quick slots would.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "CAppIconData.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppLinkObjectBase.h"
#include "ItemTableTree.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"

namespace
{
volatile uint32_t s_uiSink = 0;
std::unique_ptr<ItemTableTree> s_spTables;
std::filesystem::path s_kFolder;

void Stop()
{
    CAppItemFactory::DestroyInstance();
    s_spTables.reset();
    NiEngineShutdown();
    NiLibraryRegistry::RemoveAll();
    std::error_code kError;
    std::filesystem::remove_all(s_kFolder, kError);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibrary::Register();
    NiEngineStartup();
    s_kFolder = std::filesystem::temp_directory_path() / ("itemfuzz_" + std::to_string(::getpid()));
    s_spTables = std::make_unique<ItemTableTree>(s_kFolder.string());
    if (!s_spTables->IsLoaded())
        std::abort();
    std::atexit(&Stop);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t stSize)
{
    ItemFuzzRecord kRecord;
    if (!ReadItemFuzzRecord(pucData, stSize, kRecord))
        return 0;
    std::unique_ptr<CAppItemBase> spItem(CAppItemFactory::GetInstance()->CreateItem(
        kRecord.m_usSerial, kRecord.m_ucInvenIndex, kRecord.m_iItemType, kRecord.m_usItemIndex, &kRecord.m_usUpgrade,
        kRecord.m_iExpiry, kRecord.m_iAmount, 0));
    if (!spItem)
        return 0;
    spItem->SetSealOptionCount(&kRecord.m_iSealCount);
    for (int32_t i = 0; i < CAppItemBase::SEAL_OPTION_CNT; i++)
        spItem->SetSealOption(i, kRecord.m_aaucSeals[i]);
    spItem->SetFusionOptionCount(&kRecord.m_iFusionCount);
    for (int32_t i = 0; i < CAppItemBase::FUSION_OPTION_CNT; i++)
    {
        const int32_t* pi = kRecord.m_aaiFusion[i];
        spItem->SetFusionOption(i, pi[0], pi[1], pi[2], pi[3], uint32_t(pi[4]));
        spItem->SetFusionOptionValue(i, pi[5]);
    }
    spItem->SetPetRecord(kRecord.m_aucPet);

    uint32_t uiSum = 0;
    std::unique_ptr<CAppIconData> spIcon(spItem->CreateIcon());
    if (spIcon)
        uiSum += spIcon->GetItemInfo().m_iSocketCount + uint32_t(spItem->MatchesIcon(spIcon.get()));
    uiSum += uint32_t(spItem->GetBuyPrice() > 0.0f) + uint32_t(spItem->GetSellPrice() > 0.0f);
    uiSum += uint32_t(spItem->CanUse(kRecord.m_ucInvenIndex & 1, kRecord.m_ucInvenIndex % 21, 200, 200));
    uiSum += uint32_t(spItem->GetExpiryState()) + uint32_t(spItem->GetDebugString().size());
    spItem->SetCoolTime(2.0f, 0.0f);
    spItem->Update(0.0f, 1.5f);
    std::unique_ptr<CAppLinkObjectBase> spLink(spItem->CreateAndAddLink());
    if (spLink)
        uiSum += uint32_t(spLink->GetDebugString().size());
    s_uiSink = uiSum;
    return 0;
}
