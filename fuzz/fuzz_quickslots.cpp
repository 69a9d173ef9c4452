// Fuzzes the quick-slot bar with the server's slot list and the bar's command arguments. The input: a count byte
// and that many 5-byte entries {u8 kind, u16 id, u16 slot} of the download's list, applied to a bar over a demo
// inventory (potions, shells, bullets, a hat) and three skills; then 3-byte operations {u8 operation, u16 argument}
// as the commands, drops and inventory changes run them. Every slot's icon is read back after each step.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "AppItemKind.h"
#include "AppObjectDefine.h"
#include "CAppDataRegistry.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppItemSkillServices.h"
#include "CAppQuickSlotServicesStub.h"
#include "CAppQuickSlotSystem.h"
#include "CAppSkillObjectBase.h"
#include "CAppSocialActionSystem.h"
#include "InventoryTestItems.h"
#include "ItemTableTree.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"

namespace
{
volatile uint32_t s_uiSink = 0;
std::unique_ptr<ItemTableTree> s_spTables;
std::filesystem::path s_kFolder;
std::unique_ptr<InventoryBagServices> s_spItemServices;

// Three skills by slot number; requests go nowhere.
struct FuzzQuickSlotServices : CAppQuickSlotServicesStub
{
    CAppSkillObjectBase* FindSkill(uint8_t ucSlot) override
    {
        auto kIt = m_kSkills.find(ucSlot);
        return kIt == m_kSkills.end() ? nullptr : kIt->second.get();
    }
    std::map<uint8_t, std::unique_ptr<CAppSkillObjectBase>> m_kSkills;
};

FuzzQuickSlotServices s_kQuickSlotServices;

void Stop()
{
    CAppQuickSlotServices::Set(nullptr);
    s_spItemServices.reset();
    s_kQuickSlotServices.m_kSkills.clear();
    CAppItemFactory::DestroyInstance();
    DestroyDataRegistries();
    s_spTables.reset();
    NiEngineShutdown();
    NiLibraryRegistry::RemoveAll();
    std::error_code kError;
    std::filesystem::remove_all(s_kFolder, kError);
}

void ApplyOperation(CAppQuickSlotSystem& kBar, uint8_t ucOperation, uint16_t usArgument)
{
    const uint8_t ucLow = static_cast<uint8_t>(usArgument & 0xFF);
    const uint8_t ucHigh = static_cast<uint8_t>(usArgument >> 8);
    switch (ucOperation % 14)
    {
    case 0:
        kBar.UseSlot(usArgument);
        break;
    case 1:
        kBar.SetSet(static_cast<int16_t>(usArgument));
        break;
    case 2:
        kBar.NextSet();
        break;
    case 3:
        kBar.PrevSet();
        break;
    case 4:
        kBar.ToggleMode();
        break;
    case 5:
        kBar.SetMode(usArgument & 1);
        break;
    case 6:
        kBar.ClearSlot(usArgument);
        break;
    case 7:
        kBar.SwapSlots(ucLow, ucHigh);
        break;
    case 8:
        kBar.RegisterBagItem(ucLow, ucHigh);
        break;
    case 9:
        kBar.RegisterEquippedItem(ucLow % 20, ucHigh);
        break;
    case 10:
        // The server takes an item away: the bar hears of it, then the inventory deletes it.
        if (CAppItemBase* pkItem = CAppInventorySystem::GetInstance()->FindItemBySerial(usArgument))
        {
            kBar.OnItemChanged(3, pkItem);
            CAppInventorySystem::GetInstance()->DeleteItem(usArgument);
        }
        break;
    case 11:
        if (CAppSkillObjectBase* pkSkill = s_kQuickSlotServices.FindSkill(ucLow))
            kBar.RegisterSkill(pkSkill, ucHigh);
        break;
    case 12:
        kBar.SetItemCooldown(ucLow % 20, 5.0f);
        kBar.Update(0.0f, 1.0f);
        break;
    default:
        kBar.ClearSlotOnBar(usArgument);
        break;
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibrary::Register();
    NiEngineStartup();
    s_kFolder = std::filesystem::temp_directory_path() / ("quickslotfuzz_" + std::to_string(::getpid()));
    s_spTables = std::make_unique<ItemTableTree>(s_kFolder.string());
    if (!s_spTables->IsLoaded())
        std::abort();
    CreateDataRegistries();
    s_spItemServices = std::make_unique<InventoryBagServices>();
    CAppQuickSlotServices::Set(&s_kQuickSlotServices);
    for (uint8_t i = 0; i < 3; ++i)
    {
        auto spSkill = std::make_unique<CAppActiveSkillObject>(act_type_skill, i);
        spSkill->SetListIndex(static_cast<uint8_t>(10 + i));
        s_kQuickSlotServices.m_kSkills[static_cast<uint8_t>(10 + i)] = std::move(spSkill);
    }
    std::atexit(&Stop);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t stSize)
{
    if (stSize < 1)
        return 0;
    AddBagItem(*CAppInventorySystem::GetInstance(), 1, item_tbl_consume, 1, 0, 5);
    AddBagItem(*CAppInventorySystem::GetInstance(), 2, item_tbl_consume, 1, 1, 3);
    AddBagItem(*CAppInventorySystem::GetInstance(), 3, item_tbl_shell, 2, 2, 50);
    AddBagItem(*CAppInventorySystem::GetInstance(), 4, item_tbl_bullet, 1, 3, 80);
    AddBagItem(*CAppInventorySystem::GetInstance(), 5, item_tbl_hat, 1, 4, 1);
    CAppQuickSlotSystem* pkBar = new CAppQuickSlotSystem("");

    size_t stAt = 0;
    const uint32_t uiCount = pucData[stAt++];
    std::vector<CAppQuickSlotEntry> kEntries;
    for (uint32_t i = 0; i < uiCount && stAt + 5 <= stSize; ++i, stAt += 5)
        kEntries.push_back({pucData[stAt], static_cast<uint16_t>(pucData[stAt + 1] | (pucData[stAt + 2] << 8)),
                            static_cast<uint16_t>(pucData[stAt + 3] | (pucData[stAt + 4] << 8))});
    pkBar->RestoreSlots(kEntries);
    // The social actions come after the download, as on entering the world: their remembered slots get links.
    CAppSocialActionSystem::GetInstance()->BuildActionList();

    uint32_t uiSum = 0;
    for (; stAt + 3 <= stSize; stAt += 3)
    {
        ApplyOperation(*pkBar, pucData[stAt], static_cast<uint16_t>(pucData[stAt + 1] | (pucData[stAt + 2] << 8)));
        for (int32_t iIcon = 0; iIcon < CAppQuickSlotSystem::LAND_SLOT_CNT; ++iIcon)
            if (const CAppIconData* pkIcon = pkBar->GetIcon(iIcon))
                uiSum += pkIcon->m_uiCount + static_cast<uint32_t>(pkIcon->IsMarked());
        for (uint16_t usSlot = 0; usSlot < CAppQuickSlotSystem::SLOT_CNT; ++usSlot)
            uiSum += pkBar->GetLinkedObject(pkBar->GetSlotObject(usSlot)) != nullptr;
    }
    s_uiSink = uiSum;
    CAppSocialActionSystem::DestroyInstance();
    CAppQuickSlotSystem::DestroyInstance();
    CAppInventorySystem::DestroyInstance();
    return 0;
}
