// The ship service commands: the repair and maintenance requests byte for byte at a loopback peer, their refusals
// in the NPC dialog or as dispatched messages, and the two confirmation boxes; the ship control commands that keep
// a value and change nothing, and the ship slots opened by the ship window's command.
#include "CmdShipService.h"
#include "AppObjectDefine.h"
#include "CAppCommandManager.h"
#include "CAppInventorySystem.h"
#include "CAppNPCActor.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppShipData.h"
#include "CAppShipStatusWindow.h"
#include "CAppStageManager.h"
#include "CAppTargetInfoSystem.h"
#include "CmdLobby.h"
#include "CmdShip.h"
#include "CmdShipControl.h"
#include "CmdStatusWindows.h"
#include "LoginExchangeFixture.h"
#include "NiNode.h"
#include "ShipCommandTarget.h"
#include "UICommandTargetDouble.h"

#include <memory>
#include <string>
#include <vector>

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace
{
using Lines = std::vector<std::string>;

class RecordingShipTarget : public ShipCommandTarget
{
public:
    bool IsPortraitOpen() override { return m_bPortrait; }
    void SetPortraitText(const char* pcKey, const std::vector<std::string>&) override
    {
        m_kShown.push_back(std::string("portrait ") + pcKey);
    }
    void ShowMessage(const char* pcKey, const std::vector<std::string>&) override { m_kShown.push_back(pcKey); }
    bool m_bPortrait = false;
    Lines m_kShown;
};

class CmdShipServiceTest : public LoginExchangeFixture
{
protected:
    static constexpr DWORD SERVER = 0;

    void SetUp() override
    {
        LoginExchangeFixture::SetUp();
        ASSERT_TRUE(m_pkLogin->ConnectLoginServer());
        WaitState(2);
        ShipCommandTarget::Set(&m_kShip);
        UICommandTarget::Set(&m_kUI);
        CAppCommandManager::Create();
        RegisterCommand("CID_SENDSHIPREPAIR", new CmdSendShipRepair);
        RegisterCommand("CID_SENDSHIPMAINTENANCE", new CmdSendShipMaintenance);
        m_pkFleet = CAppShipStatusWindow::GetInstance();
        m_pkFleet->ResetSlots(3);
        m_pkShip = m_pkFleet->GetOrCreateShip(2);
        m_pkShip->SetSlotIndex(2);
        m_pkFleet->SelectShip(2);
        CAppInventorySystem::GetInstance()->SetMoney(1000.0);
    }
    void TearDown() override
    {
        if (CAppTargetInfoSystem* pkTargets = CAppTargetInfoSystem::GetInstancePointer())
            pkTargets->ClearTarget();
        if (CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer())
            pkRegistry->Unregister(MERCHANT_ID);
        m_spMerchant.reset();
        CAppTargetInfoSystem::DestroyInstance();
        CAppInventorySystem::DestroyInstance();
        CAppShipStatusWindow::DestroyInstance();
        CAppCommandManager::DestroyInstance();
        UICommandTarget::Set(nullptr);
        ShipCommandTarget::Set(nullptr);
        LoginExchangeFixture::TearDown();
    }
    template <class T> static void Run(const char* pcArgument = nullptr)
    {
        T kCommand;
        if (pcArgument)
            kCommand.SetArgument(pcArgument);
        kCommand.Execute();
    }
    // Durability: maximum, limit, current. Repair cost (limit - current) / 10 + 5; port cost
    // (2 maximum - current - limit) / 10 + 5.
    void SetDurability(std::int32_t iMax, std::int32_t iLimit, std::int32_t iCurrent)
    {
        m_pkShip->SetMaxDurability(iMax);
        m_pkShip->SetRPDurability(iLimit);
        m_pkShip->SetCurDurability(iCurrent);
    }
    void TargetMerchant(std::int32_t iTableType)
    {
        if (m_spMerchant)
            CAppObjectRegistry::GetInstance()->Unregister(MERCHANT_ID);
        m_spMerchant = std::make_unique<CAppNPCActor>(MERCHANT_ID, iTableType);
        m_spMerchant->SetNode(new NiNode);
        m_spMerchant->SetSecondID(77);
        CAppObjectRegistry::GetInstance()->Register(MERCHANT_ID, m_spMerchant.get());
        CAppTargetInfoSystem::GetInstance()->ApplyTarget(MERCHANT_ID, 1);
    }
    // A lobby cancel as the marker that nothing was sent before it that the test did not expect.
    void ExpectNothingBefore()
    {
        Run<CmdCancelLobby>();
        Expect(SERVER, 3, 25, {0});
    }
    static Bytes Repair(std::uint8_t ucSlot, std::int32_t iSecond, std::int32_t iObject)
    {
        return PayloadBuilder().U8(ucSlot).U32(std::uint32_t(iSecond)).U32(std::uint32_t(iObject)).Get();
    }

    static constexpr AppObjectID MERCHANT_ID = 4001;
    RecordingShipTarget m_kShip;
    UIDouble m_kUI;
    CAppShipStatusWindow* m_pkFleet = nullptr;
    CAppShipData* m_pkShip = nullptr;
    std::unique_ptr<CAppNPCActor> m_spMerchant;
};

TEST_F(CmdShipServiceTest, ARepairChargesTheCostOfTheWorldAndNamesTheMerchant)
{
    CAppStageManager* pkStages = CAppStageManager::GetInstance();
    TargetMerchant(obj_tbl_merchant);
    // In a port: the port cost (2 x 500 - 100 - 300) / 10 + 5 = 65 against money 65, and (14, 82).
    SetDurability(500, 300, 100);
    CAppInventorySystem::GetInstance()->SetMoney(65.9);
    pkStages->SetWorldType(eWorldPort);
    Run<CmdPortShipRepair>();
    Expect(SERVER, 14, 82, Bytes{0x02, 77, 0, 0, 0, 0xA1, 0x0F, 0, 0});
    // Elsewhere: the repair cost (300 - 100) / 10 + 5 = 25 and (14, 80); the other command name does the same.
    pkStages->SetWorldType(eWorldSea);
    Run<CmdSendShipRepair>();
    Expect(SERVER, 14, 80, Repair(2, 77, 4001));
    // A target that is no merchant is not named.
    TargetMerchant(4);
    Run<CmdPortShipRepair>();
    Expect(SERVER, 14, 80, Repair(2, -1, -1));
    EXPECT_TRUE(m_kShip.m_kShown.empty());
}

TEST_F(CmdShipServiceTest, RefusalsGoIntoTheOpenDialogOrAreDispatched)
{
    CAppStageManager* pkStages = CAppStageManager::GetInstance();
    struct Case
    {
        std::int32_t m_iWorld;
        std::int32_t m_iMax, m_iLimit, m_iCurrent;
        double m_dMoney;
        bool m_bPortrait;
        const char* m_pcShown;
    };
    for (const Case& kCase : {
             // Current durability at the limit though below the maximum: nothing to repair away from the port.
             Case{eWorldSea, 500, 300, 300, 1000.0, false, "MSG_FULLDUR"},
             Case{eWorldSea, 500, 300, 300, 1000.0, true, "portrait PORTTYPE_FULLDUR"},
             // In the port the same ship costs (1000 - 600) / 10 + 5 = 45.
             Case{eWorldPort, 500, 300, 300, 44.0, false, "NOMONEY_MSG"},
             Case{eWorldPort, 500, 300, 300, 44.99, true, "portrait PORTTYPE_NOMONEY_MSG"},
             Case{eWorldPort, 500, 500, 500, 0.0, false, "MSG_FULLDUR"},
         })
    {
        m_kShip.m_kShown.clear();
        m_kShip.m_bPortrait = kCase.m_bPortrait;
        pkStages->SetWorldType(kCase.m_iWorld);
        SetDurability(kCase.m_iMax, kCase.m_iLimit, kCase.m_iCurrent);
        CAppInventorySystem::GetInstance()->SetMoney(kCase.m_dMoney);
        Run<CmdSendShipRepair>();
        EXPECT_EQ(m_kShip.m_kShown, Lines{kCase.m_pcShown}) << kCase.m_pcShown;
    }
    // Money beyond 32 bits covers a cost.
    pkStages->SetWorldType(eWorldSea);
    SetDurability(500, 300, 100);
    CAppInventorySystem::GetInstance()->SetMoney(5000000000.0);
    Run<CmdSendShipRepair>();
    Expect(SERVER, 14, 80, Repair(2, -1, -1));
    // Without a selected ship nothing happens.
    m_kShip.m_kShown.clear();
    m_pkFleet->RemoveShip(2);
    Run<CmdSendShipRepair>();
    Run<CmdRepairShipBtn>();
    Run<CmdSendShipMaintenance>();
    EXPECT_TRUE(m_kShip.m_kShown.empty());
    ExpectNothingBefore();
}

TEST_F(CmdShipServiceTest, MaintenanceNamesTheMerchantTwiceAndTheUncheckedRepairNone)
{
    SetDurability(500, 300, 100);
    Run<CmdSendShipMaintenance>();
    Expect(SERVER, 14, 82, Repair(2, -1, -1));
    TargetMerchant(obj_tbl_merchant);
    CAppInventorySystem::GetInstance()->SetMoney(0.0);
    Run<CmdSendShipMaintenance>();
    Expect(SERVER, 14, 82, Repair(2, 77, 77));
    Run<CmdSendRepairShipPort>();
    Expect(SERVER, 14, 82, Repair(2, 0, 0));
    // A fully maintained ship: the maintenance sends and says nothing, the unchecked repair says it is full.
    SetDurability(500, 300, 500);
    Run<CmdSendShipMaintenance>();
    EXPECT_TRUE(m_kShip.m_kShown.empty());
    Run<CmdSendRepairShipPort>();
    EXPECT_EQ(m_kShip.m_kShown, Lines{"MSG_FULLDUR"});
    ExpectNothingBefore();
}

TEST_F(CmdShipServiceTest, TheQuestionsCarryTheirCostAndPutTheRequestOnOK)
{
    const std::int32_t iRepair = CAppCommandManager::GetInstance()->GetCommandID("CID_SENDSHIPREPAIR");
    const std::int32_t iService = CAppCommandManager::GetInstance()->GetCommandID("CID_SENDSHIPMAINTENANCE");
    SetDurability(500, 300, 100);
    Run<CmdRepairShipBtn>();
    Run<CmdMBoxShipMaintenance>();
    // The string table is not loaded here: the boxes show their keys.
    EXPECT_EQ(m_kUI.m_kCalls,
              (Lines{"box  |SHIP_RECOVERY_MSG1|1|1|modeless", "link box 1 left " + std::to_string(iRepair) + "|",
                     "box  |SHIP_RPRECOVERY_MSG1|1|1|modeless", "link box 1 left " + std::to_string(iService) + "|"}));
    // Nothing to repair: no box, "MSG_FULLDUR" dispatched even with the dialog open.
    m_kUI.m_kCalls.clear();
    m_kShip.m_bPortrait = true;
    SetDurability(500, 500, 500);
    Run<CmdRepairShipBtn>();
    Run<CmdMBoxShipMaintenance>();
    EXPECT_TRUE(m_kUI.m_kCalls.empty());
    EXPECT_EQ(m_kShip.m_kShown, (Lines{"MSG_FULLDUR", "MSG_FULLDUR"}));
}

TEST_F(CmdShipServiceTest, ControlValuesAreReadAndChangeNothing)
{
    struct Case
    {
        const char* m_pcArgument;
        bool m_bAccepted;
        bool m_bFlag;
    };
    for (const Case& kCase : {Case{"TRUE", true, true}, Case{"true", true, true}, Case{"False", true, false},
                              Case{"yes", false, false}, Case{"tru", false, false}, Case{nullptr, false, false}})
    {
        CmdShipTurnLeft kLeft;
        EXPECT_EQ(kLeft.SetArgument(kCase.m_pcArgument), kCase.m_bAccepted)
            << (kCase.m_pcArgument ? kCase.m_pcArgument : "null");
        EXPECT_EQ(kLeft.HasFlag(), kCase.m_bAccepted);
        EXPECT_EQ(kLeft.GetFlag(), kCase.m_bFlag);
        EXPECT_EQ(kLeft.Execute(), 0);
        CmdShipMove kMove;
        EXPECT_EQ(kMove.SetArgument(kCase.m_pcArgument), kCase.m_bAccepted);
    }
    CmdShipRotateDelay kDelay;
    EXPECT_TRUE(kDelay.SetArgument("0.5"));
    EXPECT_TRUE(kDelay.SetArgument("-0"));
    EXPECT_FALSE(kDelay.SetArgument("slow"));
    EXPECT_FALSE(kDelay.SetArgument(nullptr));
    EXPECT_EQ(kDelay.Execute(), 0);
    Run<CmdShipInfoUi>();
    // None of them sent anything.
    ExpectNothingBefore();
}
} // namespace
