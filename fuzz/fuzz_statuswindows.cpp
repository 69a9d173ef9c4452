// Fuzzes what the server feeds the inventory, the character window and the ship window, then a "UI.ini" layout
// file. The input is a run of operations (an opcode byte and its fixed-size operands, read little-endian) ended by
// the opcode 0xFF or the input's end; whatever follows 0xFF is written as the settings folder's "UI.ini" and read
// back through LoadLayout with the five view windows bound, then saved again. Between operations the windows'
// shown values are read back, so every value the systems keep is used.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "CAppCharacterStatusWindow.h"
#include "CAppDataRegistry.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppShipData.h"
#include "CAppShipStatusWindow.h"
#include "ItemTableTree.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "UIForm.h"

namespace
{
// Drives the three status systems through a small byte-coded program. Each input creates them
// anew, binds the shared view forms and reads opcodes, which are folded into 33 kinds and handed
// by range to the character, ship or inventory function. Those take their operands from the same
// Reader, so its position decides where the layout text begins. The item tables, data registries
// and forms are made once at start-up and last until Stop, while the systems and the item factory
// are destroyed after every input.
volatile std::uint64_t s_ullSink = 0;
std::unique_ptr<ItemTableTree> s_spTables;
std::filesystem::path s_kFolder;
// Holds a reference to each form for the whole run; the inventory is bound to them only during an
// input.
NiRefPtr<UIForm> s_aspViews[CAppInventorySystem::VIEW_CNT];

// Reads operands; past the input's end every read gives 0 and the run stops.
class Reader
{
public:
    // Keeps m_stPos at or below m_stSize, which the unsigned subtractions in Read and RestSize
    // depend on. The bytes are not copied, so the input must outlive the reader.
    Reader(const std::uint8_t* pucData, std::size_t stSize) : m_pucData(pucData), m_stSize(stSize) {}
    bool AtEnd() const { return m_stPos >= m_stSize; }
    template <class T> T Read()
    {
        T kValue{};
        // A value that does not fit whole is not read in part: with 2 bytes left, a 4-byte read
        // gives 0 and drops both. Comparing the remainder, not m_stPos + sizeof(T), cannot
        // overflow.
        if (m_stSize - m_stPos < sizeof(T))
        {
            m_stPos = m_stSize;
            return kValue;
        }
        // Operands follow each other without padding, so a copy is needed where a cast pointer
        // could be misaligned. The bytes are taken in the machine's own order.
        std::memcpy(&kValue, m_pucData + m_stPos, sizeof(T));
        m_stPos += sizeof(T);
        return kValue;
    }
    const std::uint8_t* Rest() const { return m_pucData + m_stPos; }
    std::size_t RestSize() const { return m_stSize - m_stPos; }

private:
    const std::uint8_t* m_pucData;
    std::size_t m_stSize;
    std::size_t m_stPos = 0;
};

// Runs at exit, before the static objects above are destroyed. The forms must be released while
// the engine is still up, and the registries go before the table tree.
void Stop()
{
    for (NiRefPtr<UIForm>& spView : s_aspViews)
        spView = nullptr;
    CAppItemFactory::DestroyInstance();
    DestroyDataRegistries();
    s_spTables.reset();
    UIObjectBase::SetScreenSize(0, 0);
    NiEngineShutdown();
    NiLibraryRegistry::RemoveAll();
    // With an error code the removal does not throw on a file system error, which would end the
    // process from an exit handler.
    std::error_code kError;
    std::filesystem::remove_all(s_kFolder, kError);
}

// Handles kinds 0 to 10, with 10 falling to the default. Values are passed on as they were read,
// negative and huge ones included, so the window itself has to hold its limits.
void ApplyCharacter(std::uint8_t ucOp, Reader& kIn, CAppCharacterStatusWindow& kWindow)
{
    switch (ucOp)
    {
    case 0:
    {
        // The index is read in a statement of its own because the order in which call arguments
        // are evaluated is unspecified. Two reads inside one call could swap the operands; the
        // other two-operand cases follow the same rule.
        const std::int8_t cIndex = kIn.Read<std::int8_t>();
        kWindow.SetStat(cIndex, kIn.Read<std::int32_t>());
        break;
    }
    case 1:
    {
        const std::uint8_t ucKind = kIn.Read<std::uint8_t>();
        // The low bit picks one of the two level kinds, so any byte is a valid choice.
        kWindow.SetLevel(ucKind & 1, kIn.Read<std::uint8_t>());
        break;
    }
    case 2:
    {
        const std::uint8_t ucKind = kIn.Read<std::uint8_t>();
        kWindow.SetExperience(ucKind & 1, double(kIn.Read<std::int32_t>()));
        break;
    }
    case 3:
        kWindow.SetHP(kIn.Read<std::int32_t>());
        break;
    case 4:
        kWindow.SetMaxHP(kIn.Read<std::int32_t>());
        break;
    case 5:
        kWindow.SetACT(kIn.Read<std::int32_t>());
        break;
    case 6:
        kWindow.SetMaxACT(kIn.Read<std::int32_t>());
        break;
    case 7:
        kWindow.SetStatusPoint(kIn.Read<std::uint32_t>());
        break;
    case 8:
        kWindow.SetInitStatusPoint(kIn.Read<std::uint8_t>());
        break;
    case 9:
        kWindow.SetClassType(kIn.Read<std::int8_t>());
        break;
    default:
        kWindow.CyclePage(kIn.Read<std::uint8_t>() & 1);
        break;
    }
    s_ullSink += std::uint64_t(kWindow.IsResetEnabled()) + std::uint64_t(kWindow.AreStatButtonsShown());
}

// Handles kinds 11 to 22, with 22 falling to the default. Slot numbers are any byte and need not
// name an existing ship.
void ApplyShip(std::uint8_t ucOp, Reader& kIn, CAppShipStatusWindow& kFleet)
{
    switch (ucOp)
    {
    case 11:
        kFleet.ResetSlots(kIn.Read<std::int8_t>());
        break;
    case 12:
    {
        // Creation may yield no ship, hence the null check; the slot is shown either way, so
        // showing an empty slot is tried as well.
        const std::uint8_t ucSlot = kIn.Read<std::uint8_t>();
        if (CAppShipData* pkShip = kFleet.GetOrCreateShip(ucSlot))
            pkShip->SetName("fuzz");
        kFleet.ShowShip(ucSlot);
        break;
    }
    case 13:
        kFleet.SelectShip(kIn.Read<std::uint8_t>());
        break;
    case 14:
        kFleet.RemoveShip(kIn.Read<std::uint8_t>());
        break;
    case 15:
    {
        const std::uint8_t ucSlot = kIn.Read<std::uint8_t>();
        kFleet.SetDurability(ucSlot, kIn.Read<std::int32_t>());
        break;
    }
    case 16:
        kFleet.SetShownMaxDurability(kIn.Read<std::int32_t>());
        break;
    case 17:
    {
        const std::uint8_t ucSlot = kIn.Read<std::uint8_t>();
        kFleet.SetRepairPoints(ucSlot, kIn.Read<std::int32_t>());
        break;
    }
    case 18:
    {
        const std::uint8_t ucSlot = kIn.Read<std::uint8_t>();
        kFleet.SetEnergy(ucSlot, kIn.Read<std::int32_t>());
        break;
    }
    case 19:
        kFleet.SetMaxEnergy(kIn.Read<std::int32_t>());
        break;
    case 20:
    {
        const std::int8_t cIndex = kIn.Read<std::int8_t>();
        kFleet.SetShipStat(cIndex, kIn.Read<std::int32_t>());
        kFleet.RefreshShipStats();
        break;
    }
    case 21:
        kFleet.CyclePage(kIn.Read<std::uint8_t>() & 1);
        break;
    default:
        kFleet.SetCrew(kIn.Read<std::uint16_t>());
        break;
    }
    s_ullSink += std::uint64_t(kFleet.GetUsableShipCount()) + kFleet.GetFirstShipSlot() +
                 std::uint64_t(kFleet.GetCrewCondition()) + std::uint64_t(kFleet.GetLastDurability());
}

// Handles kinds 23 to 32, with 32 falling to the default. Kinds 25 and 31 take no operands.
void ApplyInventory(std::uint8_t ucOp, Reader& kIn, CAppInventorySystem& kInventory)
{
    switch (ucOp)
    {
    case 23:
        kInventory.ApplyBagSize(kIn.Read<std::uint32_t>());
        break;
    case 24:
        kInventory.SetBagSlotCount(kIn.Read<std::uint8_t>());
        break;
    case 25:
        kInventory.OpenNextView();
        break;
    case 26:
    {
        const std::uint16_t usSerial = kIn.Read<std::uint16_t>();
        const std::uint8_t ucKind = kIn.Read<std::uint8_t>();
        const std::uint16_t usIndex = kIn.Read<std::uint16_t>();
        const std::uint8_t ucStorage = kIn.Read<std::uint8_t>();
        const std::uint16_t usSlot = kIn.Read<std::uint16_t>();
        // The item gets only the low byte of the slot, while PlaceNewItem gets all 16 bits: 0x0105
        // is 5 for the item and 261 for the placement.
        CAppItemBase* pkItem = CAppItemFactory::GetInstance()->CreateItem(usSerial, std::uint8_t(usSlot), ucKind,
                                                                          usIndex, nullptr, 0, 1, 0);
        // A placed item belongs to the inventory. A refused one is still owned here and would leak
        // if not deleted.
        if (pkItem && !kInventory.PlaceNewItem(pkItem, ucStorage, usSlot))
            delete pkItem;
        break;
    }
    case 27:
    {
        const std::uint16_t usSerial = kIn.Read<std::uint16_t>();
        kInventory.MoveToBagSlot(usSerial, kIn.Read<std::uint16_t>());
        break;
    }
    case 28:
        kInventory.DeleteItem(kIn.Read<std::uint16_t>());
        break;
    case 29:
    {
        const std::int8_t cGroup = kIn.Read<std::int8_t>();
        kInventory.StartCooldown(cGroup, float(kIn.Read<std::uint8_t>()));
        break;
    }
    case 30:
        kInventory.SelectPage(kIn.Read<std::int8_t>());
        break;
    case 31:
        kInventory.ToggleOpenMode();
        break;
    default:
        // The byte is a step in sixteenths: 8 gives 0.5 and 255 gives 15.9375.
        kInventory.Update(0.0f, float(kIn.Read<std::uint8_t>()) / 16.0f);
        break;
    }
    // The added 1 turns a result of -1 into 0 before the conversion to unsigned.
    s_ullSink += kInventory.GetItemCount() + kInventory.CountFreeBagSlots() + kInventory.GetOpenViewCount() +
                 std::uint64_t(kInventory.FindFreeSlotInView(kInventory.GetCurrentPage()) + 1);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibrary::Register();
    NiEngineStartup();
    // The process id keeps fuzzers running side by side out of each other's folder.
    s_kFolder = std::filesystem::temp_directory_path() / ("statuswindowsfuzz_" + std::to_string(::getpid()));
    s_spTables = std::make_unique<ItemTableTree>(s_kFolder.string(), 5);
    if (!s_spTables->IsLoaded())
        std::abort();
    CreateDataRegistries();
    UIObjectBase::SetScreenSize(1024, 768);
    for (std::int32_t i = 0; i < CAppInventorySystem::VIEW_CNT; ++i)
    {
        s_aspViews[i] = new UIForm;
        // Each form is shifted by 20 from the one before: form 2 starts at 140 and its third value
        // is 372, so the difference stays 232. The rectangles are set only here, so an input
        // starts with those the previous one left.
        s_aspViews[i]->SetRect(UIRect(std::int16_t(100 + 20 * i), 100, std::int16_t(332 + 20 * i), 276));
    }
    // Registered last, once everything Stop takes down exists.
    std::atexit(&Stop);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t stSize)
{
    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstance();
    CAppCharacterStatusWindow* pkCharacter = CAppCharacterStatusWindow::GetInstance();
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
    // Bound before the first operation, since opcodes can already open views.
    for (std::int32_t i = 0; i < CAppInventorySystem::VIEW_CNT; ++i)
        pkInventory->BindViewWindow(i, s_aspViews[i]);

    Reader kIn(pucData, stSize);
    while (!kIn.AtEnd())
    {
        const std::uint8_t ucOp = kIn.Read<std::uint8_t>();
        // Tested before the folding, as 255 % 33 is 24 and would otherwise set the bag slot count.
        // A 0xFF inside an operand does not end the run.
        if (ucOp == 0xFF)
            break;
        // Every opcode byte maps to a kind: 33 is kind 0 again and 40 is kind 7. Each turn
        // consumes at least this byte, so the loop ends.
        const std::uint8_t ucKind = ucOp % 33;
        if (ucKind <= 10)
            ApplyCharacter(ucKind, kIn, *pkCharacter);
        else if (ucKind <= 22)
            ApplyShip(ucKind, kIn, *pkFleet);
        else
            ApplyInventory(ucKind, kIn, *pkInventory);
    }

    // The rest is the layout file.
    const std::string kLayout = (s_kFolder / "UI.ini").string();
    {
        // The inner block closes the stream, and so flushes it, before LoadLayout opens the file.
        // Truncation removes the previous input's text; without a 0xFF the file is empty and is
        // still loaded.
        std::ofstream kOut(kLayout, std::ios::binary | std::ios::trunc);
        kOut.write(reinterpret_cast<const char*>(kIn.Rest()), std::streamsize(kIn.RestSize()));
    }
    pkInventory->LoadLayout(kLayout.c_str());
    for (std::int32_t i = 0; i < CAppInventorySystem::VIEW_CNT; ++i)
    {
        const UIRect& kRect = s_aspViews[i]->GetRect();
        // Going through 16 bits unsigned avoids sign extension: a left edge of -1 adds 65535.
        s_ullSink += std::uint64_t(std::uint16_t(kRect.m_sLeft)) + std::uint64_t(std::uint16_t(kRect.m_sTop)) +
                     std::uint64_t(pkInventory->IsViewChecked(i));
    }
    // Switches the mode first, so the save runs in the other mode than the one the layout left. It
    // goes to a second file and leaves the input's layout untouched.
    pkInventory->ToggleOpenMode();
    pkInventory->SaveLayout((s_kFolder / "UI-saved.ini").string().c_str());

    // The forms outlive this inventory, so they are unbound before it is destroyed.
    for (std::int32_t i = 0; i < CAppInventorySystem::VIEW_CNT; ++i)
        pkInventory->BindViewWindow(i, nullptr);
    CAppInventorySystem::DestroyInstance();
    CAppCharacterStatusWindow::DestroyInstance();
    CAppShipStatusWindow::DestroyInstance();
    // The factory goes after the inventory, which holds the items it created.
    CAppItemFactory::DestroyInstance();
    return 0;
}
