// Fuzzes the inventory with what the server sends it: item records (with option counts), removals, move results,
// amount changes, link answers and bag sizes, mixed with the player's bag moves and equip requests, decoded from
// the input one step at a time and applied to a fresh inventory over a generated table tree. After every step the
// slot model must hold: every slot names an item of the map whose storage and slot are that slot, and no item
// sits in two slots.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

#include "CAppDataRegistry.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppServerItemRecord.h"
#include "ItemTableTree.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"

namespace
{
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

// Reads the input byte by byte; 0 past its end.
class StepReader
{
public:
    StepReader(const uint8_t* pucData, size_t stSize) : m_pucData(pucData), m_stSize(stSize) {}
    bool AtEnd() const { return m_stAt >= m_stSize; }
    uint8_t U8() { return m_stAt < m_stSize ? m_pucData[m_stAt++] : 0; }
    // 0xFF reads as -1 (the server's "no place").
    int32_t Slot()
    {
        const uint8_t uc = U8();
        return uc == 0xFF ? -1 : uc;
    }

private:
    const uint8_t* m_pucData;
    size_t m_stSize;
    size_t m_stAt = 0;
};

// Every slot names an item of the map placed there; no item is in two slots.
void CheckSlotModel(const CAppInventorySystem& kInventory)
{
    std::map<const CAppItemBase*, int32_t> kSeen;
    auto Check = [&](const CAppItemBase* pkItem, int32_t iStorage, int32_t iSlot)
    {
        if (!pkItem)
            return;
        if (kInventory.FindItemBySerial(pkItem->GetSerial()) != pkItem || pkItem->GetStorage() != iStorage ||
            pkItem->GetSlot() != iSlot || ++kSeen[pkItem] > 1)
            std::abort();
    };
    for (uint16_t i = 0; i < CAppInventorySystem::BAG_SLOT_CNT; ++i)
        Check(kInventory.GetBagItem(i), 0, i);
    for (int32_t i = 0; i < CAppInventorySystem::EQUIP_SLOT_CNT; ++i)
        Check(kInventory.GetEquipItem(i), 1, i);
    for (uint16_t i = 0; i < CAppInventorySystem::GOODS_SLOT_CNT; ++i)
        Check(kInventory.GetGoodsItem(i), 2, i);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibrary::Register();
    NiEngineStartup();
    s_kFolder = std::filesystem::temp_directory_path() / ("itemrecordfuzz_" + std::to_string(::getpid()));
    s_spTables = std::make_unique<ItemTableTree>(s_kFolder.string());
    if (!s_spTables->IsLoaded())
        std::abort();
    std::atexit(&Stop);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t stSize)
{
    CreateDataRegistries();
    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstance();
    StepReader kIn(pucData, stSize);
    for (int32_t iStep = 0; iStep < 256 && !kIn.AtEnd(); ++iStep)
    {
        switch (kIn.U8() % 10)
        {
        case 0:
        {
            CAppServerItemRecord kRecord;
            kRecord.m_iStorage = kIn.U8() % 4;
            kRecord.m_iSlot = kIn.Slot();
            kRecord.m_iKind = kIn.U8() % 49;
            kRecord.m_usIndex = kIn.U8() % 5;
            kRecord.m_usSerial = kIn.U8();
            kRecord.m_ucInvenIndex = kIn.U8();
            kRecord.m_iAmount = kIn.U8();
            kRecord.m_iSealCount = static_cast<int8_t>(kIn.U8());
            kRecord.m_iFusionCount = static_cast<int8_t>(kIn.U8());
            kRecord.m_ucBound = kIn.U8() & 1;
            pkInventory->CreateItemFromServer(kRecord);
            break;
        }
        case 1:
            pkInventory->RemoveItem(kIn.U8());
            break;
        case 2:
        {
            const int32_t iStorage = kIn.U8() % 4;
            const uint16_t usSerial = kIn.U8();
            pkInventory->ApplyMoveResult(iStorage, usSerial, kIn.Slot());
            break;
        }
        case 3:
        {
            const int32_t iReason = kIn.U8() % 40;
            const uint8_t ucIndex = kIn.U8();
            pkInventory->SetItemAmount(iReason, ucIndex, kIn.U8());
            break;
        }
        case 4:
        {
            const uint8_t ucIndex = kIn.U8();
            pkInventory->SetGoodsAmount(ucIndex, kIn.U8());
            break;
        }
        case 5:
        {
            const int32_t iSet = kIn.U8() % 4;
            const int32_t iKind = kIn.U8() % 49;
            pkInventory->SetAmmoLink(iSet, iKind, static_cast<int8_t>(kIn.U8()));
            break;
        }
        case 6:
        {
            const uint8_t ucShell = kIn.U8();
            pkInventory->SetShellLink(ucShell == 0xFF ? CAppInventorySystem::NO_SHELL : ucShell);
            pkInventory->SetCrewItem(static_cast<int8_t>(kIn.U8()));
            break;
        }
        case 7:
        {
            const int16_t sFrom = static_cast<int16_t>(kIn.Slot());
            pkInventory->MoveBagItem(sFrom, static_cast<int16_t>(kIn.Slot()));
            break;
        }
        case 8:
        {
            const int32_t iBagSlot = kIn.Slot();
            pkInventory->EquipFromBag(iBagSlot, kIn.Slot());
            pkInventory->ActivateEquipSlot(kIn.U8() % 19);
            break;
        }
        default:
            pkInventory->ApplyBagSize(kIn.U8());
            pkInventory->SetGoodsSlotCount(kIn.U8() % 12);
            break;
        }
        CheckSlotModel(*pkInventory);
    }
    // What was loaded is shown and used as the window and the attack checks would.
    pkInventory->RefreshAll();
    pkInventory->CheckBullets();
    pkInventory->ReportAllItemPositions();
    pkInventory->Update(0.0f, 0.5f);
    CAppInventorySystem::DestroyInstance();
    DestroyDataRegistries();
    return 0;
}
