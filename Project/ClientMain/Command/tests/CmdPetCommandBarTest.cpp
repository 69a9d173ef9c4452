// The pet command bar's icon commands keep to their icon array's range and do nothing at sea; the social action
// icon's command likewise.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAppItemUseServicesStub.h"
#include "CAppPetCommandBar.h"
#include "CAppPetServicesStub.h"
#include "CAppPetSystem.h"
#include "CAppQuickSlotSystem.h"
#include "CAppSocialActionSystem.h"
#include "CmdPetCommandBar.h"
#include "CmdSocialAction.h"

namespace
{
struct PetCommandRecorder : CAppPetServicesStub
{
    bool HasAvatar() override { return true; }
    std::int32_t GetWorldType() override { return m_iWorld; }
    void ShowCenterMessage(const char* pcKey) override { m_kLog.push_back(std::string("centre ") + pcKey); }
    void PostCommand(const char* pcName) override { m_kLog.push_back(std::string("post ") + pcName); }
    void RequestWeaponSet(std::int32_t iSet) override { m_kLog.push_back("weapon set " + std::to_string(iSet)); }
    // A soul-form pet item (an all-zero record) once m_bPet is set.
    const std::uint8_t* GetEquippedPetRecord() override { return m_bPet ? m_aucRecord : nullptr; }
    std::int32_t m_iWorld = 0;
    bool m_bPet = false;
    std::uint8_t m_aucRecord[208] = {};
    std::vector<std::string> m_kLog;
};

template <class T> void RunSlot(const char* pcArgument)
{
    T kCommand;
    kCommand.SetArgument(pcArgument);
    kCommand.Execute();
}
} // namespace

TEST(CmdPetCommandBarTest, EachArrayRunsOnlyItsOwnActionsAndNothingAtSea)
{
    PetCommandRecorder kRecorder;
    CAppPetServices::Set(&kRecorder);
    new CAppQuickSlotSystem("");
    CAppPetCommandBar::GetInstance()->BindUI();

    RunSlot<CmdUseNormalActionSlot>("2");
    RunSlot<CmdUseNormalActionSlot>("5");
    RunSlot<CmdUsePetActCmdSlot>("8");
    // Another array's number, a malformed one and none stay unused.
    RunSlot<CmdUseNormalActionSlot>("8");
    RunSlot<CmdUsePetAICmdSlot>("19");
    RunSlot<CmdUsePetAICmdSlot>("15");
    RunSlot<CmdUsePetMgrCmdSlot>("20");
    RunSlot<CmdUsePetActCmdSlot>("9x");
    RunSlot<CmdUsePetMgrCmdSlot>(nullptr);
    EXPECT_EQ(kRecorder.m_kLog,
              std::vector<std::string>({"post CID_AUTOPICKUPITEM", "weapon set 1", "centre PET_NO_ATTACK_TARGET"}));

    // The behaviour array's own first number reaches the pet (a soul-form pet refuses the order).
    kRecorder.m_kLog.clear();
    kRecorder.m_bPet = true;
    RunSlot<CmdUsePetAICmdSlot>("16");
    EXPECT_EQ(kRecorder.m_kLog, std::vector<std::string>({"centre PET_SOUL_PET_NO_ACTION_ORDER"}));
    kRecorder.m_bPet = false;

    kRecorder.m_kLog.clear();
    kRecorder.m_iWorld = 2;
    RunSlot<CmdUseNormalActionSlot>("2");
    RunSlot<CmdUsePetMgrCmdSlot>("21");
    EXPECT_EQ(kRecorder.m_kLog, std::vector<std::string>());

    CAppPetCommandBar::DestroyInstance();
    CAppQuickSlotSystem::DestroyInstance();
    CAppPetSystem::DestroyInstance();
    CAppPetServices::Set(nullptr);
}

namespace
{
struct SocialActionRecorder : CAppItemUseServicesStub
{
    int32_t GetWorld() override { return m_iWorld; }
    void SendSocialAction(uint16_t usAction) override { m_kLog.push_back("social " + std::to_string(usAction)); }
    int32_t m_iWorld = WORLD_LAND;
    std::vector<std::string> m_kLog;
};
} // namespace

// The social action icon performs its action on land only; a number of no action or no number does nothing.
TEST(CmdPetCommandBarTest, TheSocialActionIconPerformsItsActionOnLand)
{
    SocialActionRecorder kRecorder;
    kRecorder.Install();
    CAppSocialActionSystem::GetInstance();
    for (const char* pcArgument : {"12", "14", "-1", "3x", static_cast<const char*>(nullptr)})
    {
        CmdUseSocialActionSlot kCommand;
        EXPECT_FALSE(kCommand.SetArgument(pcArgument));
        EXPECT_EQ(kCommand.Execute(), 0);
    }
    kRecorder.m_iWorld = CAppItemUseWorldServices::WORLD_SEA;
    CmdUseSocialActionSlot kAtSea;
    kAtSea.SetArgument("12");
    kAtSea.Execute();
    EXPECT_EQ(kRecorder.m_kLog, std::vector<std::string>{"social 12"});
    CAppSocialActionSystem::DestroyInstance();
    CAppItemUseServicesStub::Uninstall();
}
