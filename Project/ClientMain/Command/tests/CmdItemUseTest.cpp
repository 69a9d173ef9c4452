// The confirmed item-use commands read their numbers, refuse what they must and hand the request on.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppItemKind.h"
#include "CAppDataRegistry.h"
#include "CAppInventorySystem.h"
#include "CAppItemFactory.h"
#include "CAppItemUseServicesStub.h"
#include "CAppRandomBoxSystem.h"
#include "CmdItemUse.h"
#include "InventoryTestItems.h"
#include "ItemTableTree.h"
#include "TestFolder.h"

namespace
{
struct UseRecorder : CAppItemUseServicesStub
{
    void ShowMessage(const char* pcKey, const char*) override { m_kLog.push_back(std::string("message ") + pcKey); }
    void SendUseRecipe(uint16_t usSerial, uint8_t ucIndex) override
    {
        m_kLog.push_back("15/30 " + std::to_string(usSerial) + " " + std::to_string(ucIndex));
    }
    void SendChangeSex(uint16_t usSerial, uint8_t ucIndex, uint32_t uiValue) override
    {
        m_kLog.push_back("15/22 " + std::to_string(usSerial) + " " + std::to_string(ucIndex) + " " +
                         std::to_string(uiValue));
    }
    void SendChangeFace(uint16_t usSerial, uint8_t ucIndex, uint32_t uiValue) override
    {
        m_kLog.push_back("15/53 " + std::to_string(usSerial) + " " + std::to_string(ucIndex) + " " +
                         std::to_string(uiValue));
    }
    void SendClassInit(uint16_t usValue) override { m_kLog.push_back("8/162 " + std::to_string(usValue)); }
    void SendOpenRandombox(const CAppItemBase& kItem) override
    {
        // Logs the bag index read from the item itself, which shows which item the command found
        // for its argument.
        m_kLog.push_back("7/150 " + std::to_string(kItem.GetInvenIndex()));
    }
    std::vector<std::string> m_kLog;
};

// Execute runs only when the argument was accepted, so an empty log can mean a refusal at either
// of the two steps.
template <class T> void RunItemCommand(const char* pcArgument)
{
    T kCommand;
    if (kCommand.SetArgument(pcArgument))
        kCommand.Execute();
}
} // namespace

TEST(CmdItemUseTest, ConfirmedRequestsCarryTheirNumbersAndTheAppearanceWaitsForBareSlots)
{
    // The tables are built on the folder's path. Locals are destroyed in reverse order, so the
    // folder outlives them.
    TestFolder kFolder;
    ItemTableTree kTables(kFolder.Path());
    ASSERT_TRUE(kTables.IsLoaded());
    CreateDataRegistries();
    UseRecorder kRecorder;
    kRecorder.Install();
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstance();

    RunItemCommand<CmdSendUseRecipe>("40,6");
    RunItemCommand<CmdSendUseChangeFace>("40,6,117900545");
    RunItemCommand<CmdSendUseChangeSex>("40,6,7");
    RunItemCommand<CmdSendUseClassInit>("40");
    // Malformed or out-of-range numbers send nothing.
    RunItemCommand<CmdSendUseRecipe>("40");
    // 70000 does not fit the 16-bit serial: cut down it would read 4464 and name another item.
    RunItemCommand<CmdSendUseRecipe>("70000,6");
    // 255 does fit the 8-bit index, so it is refused as a value, not because it overflows.
    RunItemCommand<CmdSendUseChangeFace>("40,255,1");
    RunItemCommand<CmdSendUseChangeSex>("40,6");
    EXPECT_EQ(kRecorder.m_kLog,
              std::vector<std::string>({"15/30 40 6", "15/53 40 6 117900545", "15/22 40 6 7", "8/162 40"}));

    // A worn hat (equipment slot 0) refuses the random appearance.
    kRecorder.m_kLog.clear();
    CAppItemBase* pkHat = CAppItemFactory::GetInstance()->CreateItem(50, 255, item_tbl_hat, 0, nullptr, 0, 1, 0);
    ASSERT_TRUE(pkHat && pkInven->AddToItemMap(pkHat));
    pkInven->PlaceInEquipSlot(0, pkHat, false);
    // Without the hat really in slot 0 the refusal below would prove nothing.
    ASSERT_EQ(pkInven->GetEquipItem(0), pkHat);
    // The same argument sent 15/22 above, so the worn hat is the only difference.
    RunItemCommand<CmdSendUseChangeSex>("40,6,7");
    EXPECT_EQ(kRecorder.m_kLog, std::vector<std::string>({"message CASHITEM_NOTUSE_MSG1"}));

    CAppInventorySystem::DestroyInstance();
    CAppItemFactory::DestroyInstance();
    CAppItemUseServicesStub::Uninstall();
    DestroyDataRegistries();
}

TEST(CmdItemUseTest, TheRandomBoxCommandsOpenOnlyARandomBoxOfTheBag)
{
    TestFolder kFolder;
    ItemTableTree kTables(kFolder.Path());
    ASSERT_TRUE(kTables.IsLoaded());
    CreateDataRegistries();
    UseRecorder kRecorder;
    kRecorder.Install();
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstance();
    // The commands below reach the random box as index 6 and the consumable as index 4; nothing is
    // put at 9.
    ASSERT_NE(AddBagItem(*pkInven, 50, item_tbl_randombox, 0, 6, 1), nullptr);
    ASSERT_NE(AddBagItem(*pkInven, 51, item_tbl_consume, 0, 4, 1), nullptr);

    // The confirmation's command plays the window's opening first; the request follows half a second after it.
    for (const char* pcRefused : {"65535", "x", "-1", "255"})
        RunItemCommand<CmdStartOpenRandomitemUI>(pcRefused);
    CAppRandomBoxSystem* pkBox = CAppRandomBoxSystem::GetInstance();
    EXPECT_FALSE(pkBox->IsOpening());
    RunItemCommand<CmdStartOpenRandomitemUI>("6");
    EXPECT_TRUE(pkBox->IsOpening());
    // 33 steps of 0.0625 make 2.0625 seconds. The step is a power of two, so the sum carries no
    // rounding error.
    for (int32_t i = 0; i < 33; ++i)
        pkBox->Update(0.0625f);
    EXPECT_FALSE(pkBox->IsOpening());
    // One line after 33 updates: the request goes out once, not on each update.
    EXPECT_EQ(kRecorder.m_kLog, std::vector<std::string>({"7/150 6"}));

    // The direct open request refuses what is no random box.
    kRecorder.m_kLog.clear();
    // Index 4 holds the consumable and 9 nothing, so only 6 is logged, and without any update in
    // between.
    RunItemCommand<CmdSendOpenRandombox>("4");
    RunItemCommand<CmdSendOpenRandombox>("9");
    RunItemCommand<CmdSendOpenRandombox>("6");
    EXPECT_EQ(kRecorder.m_kLog, std::vector<std::string>({"7/150 6"}));

    CAppRandomBoxSystem::DestroyInstance();
    CAppInventorySystem::DestroyInstance();
    CAppItemFactory::DestroyInstance();
    // Uninstalled while the recorder, a local of this test, still exists.
    CAppItemUseServicesStub::Uninstall();
    DestroyDataRegistries();
}
