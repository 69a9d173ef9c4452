// The pet command bar's pet actions in the pet system: the summon cooldown and the pet item's record decide the
// refusal or the request, checked against a recording fake of the rest of the client.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppObjectDefine.h"
#include "CAppPetServices.h"
#include "CAppPetSystem.h"

namespace
{
constexpr std::size_t RECORD_SIZE = 208;
} // namespace

class RecordingPetServices : public CAppPetServices
{
public:
    RecordingPetServices() { Set(this); }
    ~RecordingPetServices() override { Set(nullptr); }

    bool HasAvatar() override { return m_bAvatar; }
    const std::uint8_t* GetEquippedPetRecord() override { return m_bPetItem ? m_aucRecord : nullptr; }
    bool GetTarget(std::int32_t& iType, std::uint32_t& uiSecondID, bool& bSelf) override
    {
        iType = m_iTargetType;
        uiSecondID = 77;
        bSelf = m_bTargetSelf;
        return m_bTarget;
    }
    void ShowCenterMessage(const char* pcKey) override { m_kLog.push_back(pcKey); }
    void SetModeImage(const char* pcText, std::int32_t iState) override
    {
        m_kLog.push_back(std::string("image ") + pcText + " " + std::to_string(iState));
    }
    void UsePetSkill(std::int32_t iPosition) override { m_kLog.push_back("skill " + std::to_string(iPosition)); }
    void SendSummon() override { m_kLog.push_back("6/100"); }
    void SendSeal() override { m_kLog.push_back("6/102"); }
    void SendAttack(std::uint32_t uiSecondID) override { m_kLog.push_back("6/104 " + std::to_string(uiSecondID)); }
    void SendStandBy() override { m_kLog.push_back("6/105"); }
    void SendPullOut() override { m_kLog.push_back("6/106"); }
    void SendAIMode(std::int32_t iMode) override { m_kLog.push_back("6/107 " + std::to_string(iMode)); }

    void SetWord(std::uint32_t uiOffset, std::int32_t iValue) { std::memcpy(m_aucRecord + uiOffset, &iValue, 4); }
    std::vector<std::string> Take()
    {
        std::vector<std::string> kLog;
        kLog.swap(m_kLog);
        return kLog;
    }

    bool m_bAvatar = true;
    bool m_bPetItem = true;
    bool m_bTarget = true;
    bool m_bTargetSelf = false;
    std::int32_t m_iTargetType = obj_tbl_monster;
    std::uint8_t m_aucRecord[RECORD_SIZE] = {};
    std::vector<std::string> m_kLog;
};

using PetLog = std::vector<std::string>;

class PetSystemTest : public ::testing::Test
{
protected:
    // A summoned combat pet of obedience 1 whose skill slots hold positions 4, -1, -1, -1, -1.
    void SetUp() override
    {
        m_pkPet = CAppPetSystem::GetInstance();
        m_kServices.SetWord(CAppPetSystem::RECORD_FORM, 2);
        m_kServices.SetWord(CAppPetSystem::RECORD_CONDITION, 1);
        m_kServices.SetWord(CAppPetSystem::RECORD_OBEDIENCE, 1);
        const std::int16_t asSlots[CAppPetSystem::SKILL_SLOT_CNT] = {4, -1, -1, -1, -1};
        std::memcpy(m_kServices.m_aucRecord + CAppPetSystem::RECORD_SKILL_SLOTS, asSlots, sizeof asSlots);
    }
    void TearDown() override { CAppPetSystem::DestroyInstance(); }

    RecordingPetServices m_kServices;
    CAppPetSystem* m_pkPet = nullptr;
};

TEST_F(PetSystemTest, SummonAndUnsummonWaitForTheCooldownThenFollowThePetsCondition)
{
    struct Case
    {
        std::int32_t m_iAction;
        bool m_bCooldown;
        bool m_bPetItem;
        bool m_bSummoned;
        std::int32_t m_iCondition;
        PetLog m_kLog;
    } const akCases[] = {
        // The cooldown refuses even without a pet item.
        {21, true, false, false, 0, {"PET_NO_SUMMONS_MSG1"}},
        {21, false, false, false, 0, {"PET_NO_EQUIP_MSG1"}},
        {21, false, true, true, 0, {"PET_SUMMONS_MSG1"}},
        {21, false, true, false, 0, {"6/100"}},
        {21, false, true, false, 1, {"6/100"}},
        {21, false, true, false, 2, {"PET_DIE_MSG2"}},
        {21, false, true, false, 3, {"PET_SUMMONS_SEAL_MSG1"}},
        {22, true, true, true, 1, {"PET_NO_SUMMONS_MSG2"}},
        {22, false, false, false, 1, {}},
        {22, false, true, true, 1, {"6/102"}},
        {22, false, true, true, 2, {"PET_NP_SUMMONS_MSG1"}},
    };
    for (const Case& kCase : akCases)
    {
        m_pkPet->StartSummonCooldown(kCase.m_bCooldown ? 3000 : 0);
        m_kServices.m_bPetItem = kCase.m_bPetItem;
        if (kCase.m_bSummoned)
            m_pkPet->SetPet(500, 1, nullptr);
        else
            m_pkPet->ClearPet();
        m_kServices.SetWord(CAppPetSystem::RECORD_CONDITION, kCase.m_iCondition);
        m_pkPet->ExecuteCommand(kCase.m_iAction);
        EXPECT_EQ(m_kServices.Take(), kCase.m_kLog) << kCase.m_iAction << " " << kCase.m_iCondition;
    }
    // The cooldown runs out with the frames.
    m_pkPet->StartSummonCooldown(1000);
    m_pkPet->ClearPet();
    m_kServices.SetWord(CAppPetSystem::RECORD_CONDITION, 0);
    m_pkPet->Update(0.0f, 0.6f);
    m_pkPet->ExecuteCommand(21);
    m_pkPet->Update(0.0f, 0.6f);
    m_pkPet->ExecuteCommand(21);
    EXPECT_EQ(m_kServices.Take(), PetLog({"PET_NO_SUMMONS_MSG1", "6/100"}));
}

TEST_F(PetSystemTest, OrdersAndAIModesAreCheckedAgainstTheTargetAndThePet)
{
    struct Case
    {
        const char* m_pcName;
        std::int32_t m_iAction;
        void (*m_pfnSetUp)(RecordingPetServices&);
        PetLog m_kLog;
    } const akCases[] = {
        {"attack", 8, [](RecordingPetServices&) {}, {"6/104 77"}},
        {"attack without a target", 8, [](RecordingPetServices& k) { k.m_bTarget = false; }, {"PET_NO_ATTACK_TARGET"}},
        {"attack an NPC",
         8,
         [](RecordingPetServices& k) { k.m_iTargetType = obj_tbl_merchant; },
         {"PET_NO_ATTACK_TARGET_MSG1"}},
        {"attack oneself", 8, [](RecordingPetServices& k) { k.m_bTargetSelf = true; }, {"PET_NO_ATTACK_TARGET_MSG1"}},
        {"stand by", 9, [](RecordingPetServices&) {}, {"6/105"}},
        {"pull out", 10, [](RecordingPetServices&) {}, {"6/106"}},
        {"skill slot 0", 11, [](RecordingPetServices&) {}, {"skill 4"}},
        {"an empty skill slot", 12, [](RecordingPetServices&) {}, {}},
        {"passive", 16, [](RecordingPetServices&) {}, {"PET_AI_PASSIVE_MSG1", "image PET_AI_PASSIVE 1", "6/107 2"}},
        {"aggressive",
         17,
         [](RecordingPetServices&) {},
         {"PET_AI_AGGRESSIVE_MSG1", "image PET_AI_AGGRESSIVE 0", "6/107 4"}},
        {"auto looting",
         18,
         [](RecordingPetServices&) {},
         {"PET_AI_AUTO_LOOTING_MSG1", "image PET_AI_AUTO_LOOTING 2", "6/107 3"}},
        // A soul pet refuses before its condition counts.
        {"soul pet",
         19,
         [](RecordingPetServices& k)
         {
             k.SetWord(CAppPetSystem::RECORD_FORM, 0);
             k.SetWord(CAppPetSystem::RECORD_CONDITION, 3);
         },
         {"PET_SOUL_PET_NO_ACTION_ORDER"}},
        {"auto-looting pet",
         20,
         [](RecordingPetServices& k) { k.SetWord(CAppPetSystem::RECORD_FORM, 1); },
         {"PET_AUTO_LOOTING_NO_ACTION_ORDER"}},
        {"pet not out",
         20,
         [](RecordingPetServices& k) { k.SetWord(CAppPetSystem::RECORD_CONDITION, 0); },
         {"PET_NP_SUMMONS_MSG1"}},
        {"disobedient pet",
         20,
         [](RecordingPetServices& k) { k.SetWord(CAppPetSystem::RECORD_OBEDIENCE, 0); },
         {"PET_VERY_BAD_MSG1"}},
        {"without a pet item", 19, [](RecordingPetServices& k) { k.m_bPetItem = false; }, {}},
        {"without an avatar", 8, [](RecordingPetServices& k) { k.m_bAvatar = false; }, {}},
        {"an action of the bar's own", 3, [](RecordingPetServices&) {}, {}},
    };
    for (const Case& kCase : akCases)
    {
        RecordingPetServices kServices;
        std::memcpy(kServices.m_aucRecord, m_kServices.m_aucRecord, RECORD_SIZE);
        kCase.m_pfnSetUp(kServices);
        m_pkPet->ExecuteCommand(kCase.m_iAction);
        EXPECT_EQ(kServices.Take(), kCase.m_kLog) << kCase.m_pcName;
    }
    CAppPetServices::Set(&m_kServices);
}

// The level the tooltips compare a pet skill stone with: the record's level while the pet is out, -1 otherwise.
TEST_F(PetSystemTest, TheSummonedLevelIsThePetRecordsLevelWhileThePetIsOut)
{
    m_kServices.m_aucRecord[CAppPetSystem::RECORD_LEVEL] = 17;
    EXPECT_EQ(m_pkPet->GetSummonedLevel(), 17);
    for (const std::int32_t iCondition : {0, 2, 3})
    {
        m_kServices.SetWord(CAppPetSystem::RECORD_CONDITION, iCondition);
        EXPECT_EQ(m_pkPet->GetSummonedLevel(), -1) << iCondition;
    }
    m_kServices.SetWord(CAppPetSystem::RECORD_CONDITION, 1);
    m_kServices.m_bPetItem = false;
    EXPECT_EQ(m_pkPet->GetSummonedLevel(), -1);
}
