// The ship service commands through the client's ship command link: a refusal reaches the game message dispatcher
// as the string table's entry, shown where its output type says, while no NPC dialog is open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CAppClientShipCommandLinks.h"
#include "CAppGameMessageDispatcher.h"
#include "CAppGameMessageOutput.h"
#include "CAppInventorySystem.h"
#include "CAppShipData.h"
#include "CAppShipStatusWindow.h"
#include "CAppStringTable.h"
#include "CmdShipService.h"

namespace
{
// Stands in for the game's message output: each text is kept under a prefix for the channel it
// arrived on, in one shared list, so a single comparison checks the channel, the text and the
// order, and a stray message shows up as an extra entry.
class RecordingOutput : public CAppGameMessageOutput
{
public:
    // The kind goes into the entry, so a line of kind 11 is kept as "chat11:" and its text.
    void AddChatLine(int32_t iKind, const char* pcText) override
    {
        m_kCalls.push_back("chat" + std::to_string(iKind) + ":" + pcText);
    }
    void AddCenterMessage(const char* pcText) override { m_kCalls.push_back(std::string("centre:") + pcText); }
    bool IsTalking() const override { return false; }
    void SetPortraitScript(const char* pcText) override { m_kCalls.push_back(std::string("portrait:") + pcText); }
    void ShowMessageBox(const char*, const char* pcText, int32_t, int32_t, bool) override
    {
        m_kCalls.push_back(std::string("box:") + pcText);
    }
    std::vector<std::string> m_kCalls;
};

TEST(CAppClientShipCommandLinksTest, ARefusedRepairIsDispatchedAsTheStringTablesEntry)
{
    std::vector<uint8_t> kImage;
    // The second column decides where a text ends up: the SYSTEM row comes out in the centre, the
    // NORMAL row in the chat.
    ASSERT_TRUE(CAppStringTable::BuildFileImage(
        "1\tSYSTEM\tNOMONEY_MSG\tnot enough gelt\r\n2\tNORMAL\tMSG_FULLDUR\tthe ship is whole\r\n__END\r\n", kImage));
    ASSERT_TRUE(CAppStringTable::GetInstance()->LoadFromMemory(kImage.data(), uint32_t(kImage.size())));
    RecordingOutput kOutput;
    CAppGameMessageDispatcher::GetInstance()->SetOutput(&kOutput);
    CAppClientShipCommandLinks kLinks;
    ShipCommandTarget::Set(&kLinks);
    EXPECT_FALSE(kLinks.IsPortraitOpen());

    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
    pkFleet->ResetSlots(1);
    CAppShipData* pkShip = pkFleet->GetOrCreateShip(0);
    pkShip->SetSlotIndex(0);
    pkFleet->SelectShip(0);
    pkShip->SetMaxDurability(500);
    pkShip->SetRPDurability(300);
    pkShip->SetCurDurability(100);
    // With durability 100 of a repairable 300 there is something to repair, so the refusal is
    // about the money.
    CAppInventorySystem::GetInstance()->SetMoney(1.0);
    CmdSendShipRepair().Execute();
    // 300 equals the RP durability, and the ship counts as whole although its maximum is 500.
    pkShip->SetCurDurability(300);
    CmdRepairShipBtn().Execute();
    EXPECT_EQ(kOutput.m_kCalls, (std::vector<std::string>{"centre:not enough gelt", "chat11:the ship is whole"}));

    // The links and the output are locals of this test, so both pointers are cleared before they
    // go out of scope.
    ShipCommandTarget::Set(nullptr);
    CAppGameMessageDispatcher::GetInstance()->SetOutput(nullptr);
    CAppInventorySystem::DestroyInstance();
    CAppShipStatusWindow::DestroyInstance();
    CAppStringTable::DestroyInstance();
}
} // namespace
