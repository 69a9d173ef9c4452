// The pet command bar's pet actions in the pet system: the summon cooldown and the pet item's record decide the
// refusal or the request, checked against a recording fake of the rest of the client.
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppObjectDefine.h"
#include "CAppDataRegistry.h"
#include "CAppPetServicesStub.h"
#include "CAppPetSystem.h"
#include "CAppPetWindowServices.h"
#include "CAppScalarData.h"

namespace
{
// Size in bytes of one pet item record. The fake's buffer, its write check and the item messages
// built below all depend on it: an 8-byte header and one record make the 216 bytes of a full
// message.
constexpr std::size_t RECORD_SIZE = 208;
} // namespace

// Plays the rest of the client for the pet system. It keeps the equipped pet's record as raw
// bytes, which tests fill and read by offset, and writes requests, messages and display calls into
// one ordered log. It registers itself as the current services when built and clears the
// registration when destroyed, so the instance built last is the one in use.
class RecordingPetServices : public CAppPetServicesStub
{
public:
    RecordingPetServices() { Set(this); }
    ~RecordingPetServices() override { Set(nullptr); }

    bool HasAvatar() override { return m_bAvatar; }
    // Without a pet item there is no record at all, and the caller gets null.
    const std::uint8_t* GetEquippedPetRecord() override { return m_bPetItem ? m_aucRecord : nullptr; }
    bool GetTarget(std::int32_t& iType, std::uint32_t& uiSecondID, bool& bSelf) override
    {
        iType = m_iTargetType;
        // The target's id is 77 in every case, so an attack request can be recognised in the log
        // by that number.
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
    // Requests are logged as two numbers with a slash, the form OnServerMessage takes as its first
    // two arguments, followed by the request's own argument if it has one.
    void SendSummon() override { m_kLog.push_back("6/100"); }
    void SendSeal() override { m_kLog.push_back("6/102"); }
    void SendAttack(std::uint32_t uiSecondID) override { m_kLog.push_back("6/104 " + std::to_string(uiSecondID)); }
    void SendStandBy() override { m_kLog.push_back("6/105"); }
    void SendPullOut() override { m_kLog.push_back("6/106"); }
    void SendAIMode(std::int32_t iMode) override { m_kLog.push_back("6/107 " + std::to_string(iMode)); }
    void SendNpcRequest(std::uint32_t uiID) override { m_kLog.push_back("6/110 " + std::to_string(uiID)); }
    bool WriteEquippedPetRecord(std::uint32_t uiOffset, const void* pvData, std::uint32_t uiSize) override
    {
        // Refuses a write when no pet item is equipped or when it would run past the record. Eight
        // bytes at offset 200 end exactly at 208 and are accepted; at 204 they are refused.
        if (!m_bPetItem || uiOffset + uiSize > RECORD_SIZE)
            return false;
        std::memcpy(m_aucRecord + uiOffset, pvData, uiSize);
        return true;
    }
    bool GetEquippedPetKind(std::int32_t& iForm, std::int32_t& iAttackKind) override
    {
        // The form comes from m_iRowForm, not from the record, so a test can give the two
        // different values and see which one the system uses. The attack kind is fixed at 1.
        iForm = m_iRowForm;
        iAttackKind = 1;
        return m_bPetItem;
    }
    void RefreshPetItem() override { m_kLog.push_back("refresh item"); }
    void RefreshPetSkills() override { m_kLog.push_back("refresh skills"); }
    void ShowMiniView(bool bShow) override { m_kLog.push_back(bShow ? "mini view" : "no mini view"); }
    void SetCommandBarCooldown(std::uint32_t uiMs) override
    {
        m_kLog.push_back("bar cooldown " + std::to_string(uiMs));
    }
    void PlayPetAction(std::uint32_t uiID) override { m_kLog.push_back("pet action " + std::to_string(uiID)); }
    void DispatchMessage(const char* pcKey, const char* pcArg) override
    {
        // The argument may be null; the line then ends after the key, with no trailing space.
        m_kLog.push_back(std::string("dispatch ") + pcKey + (pcArg ? std::string(" ") + pcArg : std::string()));
    }
    void CancelAreaCursor() override { m_kLog.push_back("cursor off"); }
    std::int32_t Word(std::uint32_t uiOffset) const
    {
        std::int32_t iValue = 0;
        // Copied byte by byte because a record offset need not be aligned for a 32-bit read.
        std::memcpy(&iValue, m_aucRecord + uiOffset, 4);
        return iValue;
    }

    void SetWord(std::uint32_t uiOffset, std::int32_t iValue) { std::memcpy(m_aucRecord + uiOffset, &iValue, 4); }
    std::vector<std::string> Take()
    {
        std::vector<std::string> kLog;
        // Swapping hands the log over and leaves an empty one behind, so each check sees only what
        // happened since the last Take. Calling it without using the result just clears the log.
        kLog.swap(m_kLog);
        return kLog;
    }

    bool m_bAvatar = true;
    bool m_bPetItem = true;
    bool m_bTarget = true;
    bool m_bTargetSelf = false;
    std::int32_t m_iTargetType = obj_tbl_monster;
    std::int32_t m_iRowForm = 2;
    // All zero at the start, so a test that sets no level works with a level-0 pet, which takes no
    // experience.
    std::uint8_t m_aucRecord[RECORD_SIZE] = {};
    std::vector<std::string> m_kLog;
};

using PetLog = std::vector<std::string>;

// The services are a member, so they are registered before SetUp and stay registered until after
// TearDown has destroyed the pet system. The system therefore has its services for its whole life.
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
        // The slots are 16-bit and -1 marks an empty one. They are copied as one block, so the
        // array must keep the record's layout.
        const std::int16_t asSlots[CAppPetSystem::SKILL_SLOT_CNT] = {4, -1, -1, -1, -1};
        std::memcpy(m_kServices.m_aucRecord + CAppPetSystem::RECORD_SKILL_SLOTS, asSlots, sizeof asSlots);
    }
    void TearDown() override { CAppPetSystem::DestroyInstance(); }

    RecordingPetServices m_kServices;
    CAppPetSystem* m_pkPet = nullptr;
};

TEST_F(PetSystemTest, SummonAndUnsummonWaitForTheCooldownThenFollowThePetsCondition)
{
    // One row sets the cooldown, the item, the pet and the record's condition, then names the
    // whole log expected from action 21 (summon) or 22 (unsummon). The rows follow the order of
    // the checks: cooldown first, then the item, then the pet and its condition.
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
        // Starting a cooldown of 0 ends the one left by the row before, because the pet system is
        // shared by all rows.
        m_pkPet->StartSummonCooldown(kCase.m_bCooldown ? 3000 : 0);
        m_kServices.m_bPetItem = kCase.m_bPetItem;
        // Whether a pet is out is decided by the id given here, not by the condition. The row with
        // condition 1 but no pet still sends the summon request.
        if (kCase.m_bSummoned)
            m_pkPet->SetPet(500, 1, nullptr);
        else
            m_pkPet->ClearPet();
        // Written after SetPet or ClearPet, so the row's condition stands whatever those calls
        // leave in the record.
        m_kServices.SetWord(CAppPetSystem::RECORD_CONDITION, kCase.m_iCondition);
        m_pkPet->ExecuteCommand(kCase.m_iAction);
        EXPECT_EQ(m_kServices.Take(), kCase.m_kLog) << kCase.m_iAction << " " << kCase.m_iCondition;
    }
    // The cooldown runs out with the frames.
    m_pkPet->StartSummonCooldown(1000);
    m_pkPet->ClearPet();
    m_kServices.SetWord(CAppPetSystem::RECORD_CONDITION, 0);
    // After 0.6 s, 400 ms of the 1000 remain and the summon is refused. The second 0.6 s uses them
    // up and the same command goes out as a request.
    m_pkPet->Update(0.0f, 0.6f);
    m_pkPet->ExecuteCommand(21);
    m_pkPet->Update(0.0f, 0.6f);
    m_pkPet->ExecuteCommand(21);
    EXPECT_EQ(m_kServices.Take(), PetLog({"PET_NO_SUMMONS_MSG1", "6/100"}));
}

TEST_F(PetSystemTest, OrdersAndAIModesAreCheckedAgainstTheTargetAndThePet)
{
    // Each row starts from the fixture's healthy combat pet and spoils one thing through its setup
    // function, so the expected log can be traced to that change. The name is printed when a row
    // fails. An empty log means that the command is dropped without a word to the player.
    struct Case
    {
        const char* m_pcName;
        std::int32_t m_iAction;
        // A plain function pointer is enough because the lambdas capture nothing; what they change
        // is passed in.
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
             // Both the form and the condition would refuse here. Only the soul pet's message is
             // expected, which fixes the order of the two checks.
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
        // A new fake for each row keeps one row's changes from reaching the next. Building it
        // makes it the current services, so the command below runs against it and not against the
        // fixture's own.
        RecordingPetServices kServices;
        std::memcpy(kServices.m_aucRecord, m_kServices.m_aucRecord, RECORD_SIZE);
        kCase.m_pfnSetUp(kServices);
        m_pkPet->ExecuteCommand(kCase.m_iAction);
        EXPECT_EQ(kServices.Take(), kCase.m_kLog) << kCase.m_pcName;
    }
    // The last row's fake cleared the registration when it was destroyed. The fixture's services
    // are put back so that the pet system has them again during TearDown.
    CAppPetServices::Set(&m_kServices);
}

namespace
{
// A summon result body: result, pet id 900, table code 7, cooldown 3000 ms, AI mode, skill slots 2, 5, -1, -1, -1
// and the values 1-5 and 11-15.
std::vector<char> SummonResult(std::int32_t iResult, std::int32_t iMode = 4)
{
    // Starts as zeros, so the bytes not filled below, such as 14-21, are 0 and not random.
    std::vector<char> kBody(CAppPetSystem::SUMMON_RESULT_SIZE, 0);
    // Copies the value at a byte offset, since the fields are packed and some are unaligned, such
    // as the 32-bit cooldown at 10. An array goes in whole. The body does not grow, so offset plus
    // size must stay within it; the last value below ends at byte 76.
    const auto Put = [&kBody](std::size_t uiAt, const auto& tValue)
    { std::memcpy(&kBody[uiAt], &tValue, sizeof tValue); };
    Put(0, iResult);
    Put(4, std::uint32_t(900));
    Put(8, std::uint16_t(7));
    Put(10, std::uint32_t(3000));
    Put(22, iMode);
    const std::int16_t asSlots[5] = {2, 5, -1, -1, -1};
    Put(26, asSlots);
    for (std::int32_t i = 0; i < 5; ++i)
    {
        Put(36 + 4 * i, std::int32_t(1 + i));
        Put(56 + 4 * i, std::int32_t(11 + i));
    }
    return kBody;
}
} // namespace

// The summon result: a success sets the record (the row's form and attack kind, summoned, the slots and values),
// the mode picture, the pet, its displays and the cooldown on both the system and the command bar, and shows the
// mini view for a combat pet; a failure only tells why (level too low also marks the pet not summoned); a success
// cut short changes nothing. The cancel undoes the pet and starts the new cooldown.
TEST_F(PetSystemTest, TheSummonResultAndItsCancelSetThePetTheRecordAndTheCooldown)
{
    m_kServices.SetWord(CAppPetSystem::RECORD_CONDITION, 0);
    // The condition column is what the record must hold afterwards. It is set to 9 before each
    // row, a value no result writes, so a 9 that is still there proves the record was left alone.
    // Only result 2 turns it into 0.
    struct Case
    {
        std::int32_t m_iResult;
        PetLog m_kLog;
        std::int32_t m_iCondition;
    } const akFailures[] = {
        {1, {"PET_NO_EQUIP_MSG1"}, 9},
        {2, {"PET_PCLV_LOW_MSG1", "refresh item"}, 0},
        {3, {"PET_SUMMONS_MSG1"}, 9},
        {4, {"PET_SUMMONS_SEAL_MSG1"}, 9},
        {5, {}, 9},
        {6, {"PET_PVP_NOSUMMONED"}, 9},
        {7, {"PET_PCDIE_MSG1"}, 9},
    };
    for (const Case& kCase : akFailures)
    {
        m_kServices.SetWord(CAppPetSystem::RECORD_CONDITION, 9);
        const std::vector<char> kBody = SummonResult(kCase.m_iResult);
        // Only the 4 bytes of the result are passed. That is enough for a failure, whose other
        // fields are not needed.
        EXPECT_TRUE(m_pkPet->OnServerMessage(6, 101, kBody.data(), 4));
        EXPECT_EQ(m_kServices.Take(), kCase.m_kLog) << kCase.m_iResult;
        EXPECT_EQ(m_kServices.Word(CAppPetSystem::RECORD_CONDITION), kCase.m_iCondition) << kCase.m_iResult;
        EXPECT_EQ(m_pkPet->GetPetID(), CAppPetSystem::NO_PET);
    }
    const std::vector<char> kBody = SummonResult(0);
    // One byte short of a full success: the message counts as handled but changes nothing. With 3
    // bytes even the result cannot be read, and the call returns false.
    EXPECT_TRUE(m_pkPet->OnServerMessage(6, 101, kBody.data(), CAppPetSystem::SUMMON_RESULT_SIZE - 1));
    EXPECT_EQ(m_kServices.Take(), PetLog());
    EXPECT_FALSE(m_pkPet->OnServerMessage(6, 101, kBody.data(), 3));

    // The record is set to a soul pet first. The 2 read back later can then come only from the
    // pet's row, not from what was there before.
    m_kServices.SetWord(CAppPetSystem::RECORD_FORM, 0);
    EXPECT_TRUE(m_pkPet->OnServerMessage(6, 101, kBody.data(), std::uint32_t(kBody.size())));
    EXPECT_EQ(m_kServices.Take(), PetLog({"PET_SUMMONS", "image PET_AI_AGGRESSIVE 0", "refresh item", "refresh skills",
                                          "mini view", "bar cooldown 3000"}));
    EXPECT_EQ(m_pkPet->GetPetID(), 900u);
    EXPECT_EQ(m_pkPet->GetPetCode(), 7);
    EXPECT_EQ(m_kServices.Word(CAppPetSystem::RECORD_FORM), 2);
    EXPECT_EQ(m_kServices.Word(CAppPetSystem::RECORD_ATTACK_KIND), 1);
    EXPECT_EQ(m_kServices.Word(CAppPetSystem::RECORD_CONDITION), 1);
    // Offset 16 is the fifth of the 32-bit values 1-5, so a 5 here shows that the whole list was
    // copied. The second list begins with 11.
    EXPECT_EQ(m_kServices.Word(CAppPetSystem::RECORD_SKILL_VALUES + 16), 5);
    EXPECT_EQ(m_kServices.Word(CAppPetSystem::RECORD_SKILL_VALUES2), 11);
    std::int16_t sSecondSlot = 0;
    std::memcpy(&sSecondSlot, m_kServices.m_aucRecord + CAppPetSystem::RECORD_SKILL_SLOTS + 2, 2);
    EXPECT_EQ(sSecondSlot, 5);
    EXPECT_TRUE(m_pkPet->IsSummonCooldownRunning());
    // The cooldown gates a second summon.
    m_pkPet->ExecuteCommand(21);
    EXPECT_EQ(m_kServices.Take(), PetLog({"PET_NO_SUMMONS_MSG1"}));

    // A soul pet's row shows no mini view; a mode outside 0-4 sets no picture.
    m_pkPet->Update(0.0f, 5.0f);
    m_kServices.m_iRowForm = 0;
    const std::vector<char> kSoul = SummonResult(0, 9);
    EXPECT_TRUE(m_pkPet->OnServerMessage(6, 101, kSoul.data(), std::uint32_t(kSoul.size())));
    EXPECT_EQ(m_kServices.Take(), PetLog({"PET_SUMMONS", "refresh item", "refresh skills", "bar cooldown 3000"}));

    const std::uint32_t uiCooldown = 1500;
    // The cancel's body is nothing but the new cooldown as a 32-bit number.
    EXPECT_TRUE(m_pkPet->OnServerMessage(6, 103, reinterpret_cast<const char*>(&uiCooldown), 4));
    EXPECT_EQ(m_kServices.Take(),
              PetLog({"PET_SUMMONS_CANCEL", "refresh item", "no mini view", "refresh skills", "bar cooldown 1500"}));
    EXPECT_EQ(m_pkPet->GetPetID(), CAppPetSystem::NO_PET);
    EXPECT_EQ(m_kServices.Word(CAppPetSystem::RECORD_CONDITION), 0);
}

// The order answers by their character, the pet's action, the satisfaction grades and the combat experience (a
// level-0 pet takes none; only a gain is announced, as a whole number).
TEST_F(PetSystemTest, OrderAnswersSatisfactionAndExperienceTellThePlayer)
{
    // Holds the two message numbers, the raw body and the log expected from it. Every row must be
    // reported as handled, even one whose value has no text.
    struct Case
    {
        std::int32_t m_iFamily;
        std::int32_t m_iSubtype;
        std::vector<char> m_kBody;
        PetLog m_kLog;
    };
    // Packs a number into the 4-byte body that the satisfaction and pet action messages carry.
    const auto Int = [](std::int32_t iValue)
    {
        std::vector<char> kBody(4);
        std::memcpy(kBody.data(), &iValue, 4);
        return kBody;
    };
    const Case akCases[] = {
        {6, 113, {'/'}, {"PET_UI_ACTION_ORDER_ATTACK_MSG1"}},
        {6, 113, {'0'}, {"PET_UI_ACTION_ORDER_PULL_OUT"}},
        {6, 113, {'1'}, {"PET_UI_ACTION_ORDER_STANDBY"}},
        {6, 113, {'2'}, {"PET_SOUL_PET_NO_ACTION_ORDER"}},
        {6, 113, {'3'}, {"PET_AUTO_LOOTING_NO_ACTION_ORDER"}},
        {6, 113, {'4'}, {"PET_AI_AUTO_LOOTING_MSG2"}},
        {6, 113, {'5'}, {"PET_VERY_BAD_MSG1", "cursor off"}},
        {6, 113, {'9'}, {}},
        {6, 109, Int(900), {"pet action 900"}},
        {8, 23, Int(0), {"PET_SATISFACTION_VERY_BAD", "PET_VERY_BAD_MSG1"}},
        {8, 23, Int(3), {"PET_SATISFACTION_GOOD"}},
        {8, 23, Int(7), {}},
    };
    for (const Case& kCase : akCases)
    {
        EXPECT_TRUE(m_pkPet->OnServerMessage(kCase.m_iFamily, kCase.m_iSubtype, kCase.m_kBody.data(),
                                             std::uint32_t(kCase.m_kBody.size())));
        EXPECT_EQ(m_kServices.Take(), kCase.m_kLog) << kCase.m_iFamily << "/" << kCase.m_iSubtype;
    }
    // The last grade sent was 7. It has no message, yet it is stored, so the getter returns the
    // value as received.
    EXPECT_EQ(m_pkPet->GetSatisfaction(), 7);
    // An order answer needs at least one byte and a satisfaction grade four; shorter bodies return
    // false. The 6/111 line has a long enough body but is a message this system does not handle.
    EXPECT_FALSE(m_pkPet->OnServerMessage(6, 113, "", 0));
    EXPECT_FALSE(m_pkPet->OnServerMessage(8, 23, "ab", 2));
    EXPECT_FALSE(m_pkPet->OnServerMessage(6, 111, "abcd", 4));

    const auto Experience = [&](double dValue)
    {
        std::vector<char> kBody(8);
        std::memcpy(kBody.data(), &dValue, 8);
        return m_pkPet->OnServerMessage(8, 21, kBody.data(), 8);
    };
    const auto Stored = [&]
    {
        // The experience is a double inside a byte array, so it is copied out and not read through
        // a cast.
        double dValue = 0.0;
        std::memcpy(&dValue, m_kServices.m_aucRecord + CAppPetSystem::RECORD_EXP, 8);
        return dValue;
    };
    // The pet is still at level 0 here, so the value is neither stored nor shown.
    Experience(50.0);
    EXPECT_EQ(m_kServices.Take(), PetLog());
    EXPECT_EQ(Stored(), 0.0);
    m_kServices.m_aucRecord[CAppPetSystem::RECORD_LEVEL] = 3;
    // From 0 to 120.75 is a gain and is announced as 120, cut and not rounded to 121. The drop to
    // 100 that follows is stored and refreshes the item but is not announced.
    Experience(120.75);
    Experience(100.0);
    EXPECT_EQ(m_kServices.Take(), PetLog({"dispatch PET_COMBATEXP_UP_MSG1 120", "refresh item", "refresh item"}));
    EXPECT_EQ(Stored(), 100.0);
}

// The level the tooltips compare a pet skill stone with: the record's level while the pet is out, -1 otherwise.
TEST_F(PetSystemTest, TheSummonedLevelIsThePetRecordsLevelWhileThePetIsOut)
{
    m_kServices.m_aucRecord[CAppPetSystem::RECORD_LEVEL] = 17;
    // No pet was set through SetPet. The record's condition of 1 alone makes the level count.
    EXPECT_EQ(m_pkPet->GetSummonedLevel(), 17);
    for (const std::int32_t iCondition : {0, 2, 3})
    {
        m_kServices.SetWord(CAppPetSystem::RECORD_CONDITION, iCondition);
        EXPECT_EQ(m_pkPet->GetSummonedLevel(), -1) << iCondition;
    }
    // The condition goes back to 1 first, so the missing item is the only reason left for the -1.
    m_kServices.SetWord(CAppPetSystem::RECORD_CONDITION, 1);
    m_kServices.m_bPetItem = false;
    EXPECT_EQ(m_pkPet->GetSummonedLevel(), -1);
}

namespace
{
// Plays the pet window. The last value set for each control is kept in a map by name, and the
// remaining calls go into a log of its own. That log is separate from the services' log, so the
// order between a window call and a request cannot be read from the two.
class RecordingPetWindow : public CAppPetWindowServices
{
public:
    RecordingPetWindow() { CAppPetSystem::SetWindowServices(this); }
    ~RecordingPetWindow() override { CAppPetSystem::SetWindowServices(nullptr); }
    void SetBar(const char* pcBar, float fMax, float fValue) override { m_kBars[pcBar] = {fMax, fValue}; }
    void SetControlState(const char* pcName, std::int32_t iState) override { m_kStates[pcName] = iState; }
    void ShowControl(const char* pcName, bool bShow) override { m_kShown[pcName] = bShow; }
    void SetControlAlpha(const char* pcName, float fAlpha) override { m_kAlphas[pcName] = fAlpha; }
    // The two list names and the slot count are logged with the id, so a test can tell a refresh
    // for the pet from one that empties the lists.
    void FillBuffIcons(std::uint32_t uiID, const char* pcBuffs, const char* pcDebuffs, std::uint32_t uiSlots) override
    {
        m_kLog.push_back("buffs " + std::to_string(uiID) + " " + pcBuffs + " " + pcDebuffs + " " +
                         std::to_string(uiSlots));
    }
    double GetPetLevelExp(std::int32_t iLevel) override { return iLevel <= 0 ? 0.0 : 1000.0 * iLevel; }
    std::int32_t GetPetFace(std::string& kFolder, std::string& kFace) override
    {
        kFolder = "Pets\\";
        kFace = m_kFace;
        // The tests use three results: 1 for a pet with a face, 0 for one whose resource row is
        // missing, and -1, the default, for no face to set.
        return m_iFace;
    }
    bool SetControlImage(const char* pcName, const char* pcFile) override
    {
        // The name is noted before the file is looked up, so m_kImages shows what was asked for
        // even when the answer is false. Only files that a test put into m_kFiles exist.
        m_kImages[pcName] = pcFile;
        return m_kFiles.count(pcFile) != 0;
    }
    void ShowErrorBox(const char* pcText, const char* pcCaption) override
    {
        m_kLog.push_back(std::string("box ") + pcCaption + ": " + pcText);
    }
    void PlayEventSound(const char* pcName) override { m_kLog.push_back(std::string("sound ") + pcName); }
    void AttachPetEffect(std::uint32_t uiID, const char* pcFile) override
    {
        m_kLog.push_back("effect " + std::to_string(uiID) + " " + pcFile);
    }
    void SetPetActorValues(std::uint32_t uiID, std::int32_t iMaxHP, std::int32_t iHP, std::int32_t iMaxMP,
                           std::int32_t iMP) override
    {
        m_kLog.push_back("actor " + std::to_string(uiID) + " " + std::to_string(iMaxHP) + " " + std::to_string(iHP) +
                         " " + std::to_string(iMaxMP) + " " + std::to_string(iMP));
    }
    bool ReplaceBankPetRecord(std::int32_t iStorage, std::uint16_t usSlot, const std::uint8_t*) override
    {
        m_kLog.push_back("bank " + std::to_string(iStorage) + " " + std::to_string(usSlot));
        return true;
    }
    void RenamePetActor(std::uint32_t uiID, const char* pcName) override
    {
        m_kLog.push_back("rename " + std::to_string(uiID) + " " + pcName);
    }
    bool ReplacePetItemRecord(std::uint16_t usSerial, const std::uint8_t* pucRecord) override
    {
        m_kLog.push_back("record " + std::to_string(usSerial));
        // Copies a full record from the pointer, so the caller must have checked that the message
        // holds all 208 bytes.
        m_kReplaced.assign(pucRecord, pucRecord + RECORD_SIZE);
        // Only serial 31 is accepted; any other number answers as if no such item were in the bag.
        return usSerial == 31;
    }
    std::vector<std::uint8_t> m_kReplaced;
    std::map<std::string, std::pair<float, float>> m_kBars;
    std::map<std::string, std::int32_t> m_kStates;
    std::map<std::string, bool> m_kShown;
    std::map<std::string, float> m_kAlphas;
    std::map<std::string, std::string> m_kImages;
    std::set<std::string> m_kFiles;
    std::string m_kFace;
    std::int32_t m_iFace = -1;
    std::vector<std::string> m_kLog;
};

std::string PetItemText(const char* pcItem)
{
    const auto* pkItem = static_cast<const CAppStringData*>(CAppDataRegistry::GetInstance()->Find(pcItem));
    return pkItem && pkItem->GetText() ? pkItem->GetText() : "<none>";
}

// Writes a value at a byte offset and grows the body when needed, with zeros in any gap. Fields
// may be packed without alignment. The type given decides how many bytes are written, so the calls
// name it where the width matters.
template <class T> void PutPet(std::vector<char>& kBody, std::size_t stAt, T tValue)
{
    if (kBody.size() < stAt + sizeof tValue)
        kBody.resize(stAt + sizeof tValue);
    std::memcpy(kBody.data() + stAt, &tValue, sizeof tValue);
}
} // namespace

// Adds the window fake and the data registries that hold the window's texts. The registries are
// made before the pet system and destroyed after it, so its text items exist for as long as it may
// touch them.
class PetWindowTest : public PetSystemTest
{
protected:
    void SetUp() override
    {
        CreateDataRegistries();
        PetSystemTest::SetUp();
    }
    void TearDown() override
    {
        PetSystemTest::TearDown();
        DestroyDataRegistries();
    }
    RecordingPetWindow m_kWindow;
};

// The stats block shows the words of the record's attack kind; single words update it; indexes past the block
// and counts past the body are ignored.
TEST_F(PetWindowTest, TheStatWordsAreShownPerAttackKindAndHostileIndexesAreIgnored)
{
    std::vector<char> kBlock(4 * CAppPetSystem::STAT_WORDS + 12, 0); // the server may send more words
    // Word i holds 100 + i, so a number on display tells which word it came from: "110 ~ 111" is
    // words 10 and 11.
    for (std::int32_t i = 0; i < CAppPetSystem::STAT_WORDS; ++i)
        PutPet<std::int32_t>(kBlock, 4 * i, 100 + i);
    // Each attack kind reads its own words for attack, hit rate and critical rate: kind 0 takes
    // 10-11, 12 and 15, kind 1 takes 16-17, 18 and 21. Speed is shown in seconds with two decimals
    // and range in metres with one.
    struct Case
    {
        std::int32_t m_iKind;
        const char *m_pcAttack, *m_pcHit, *m_pcSpeed, *m_pcRange, *m_pcCritical;
    } const akCases[] = {{0, "110 ~ 111", "112", "0.11sec", "1.1m", "115"},
                         {1, "116 ~ 117", "118", "0.12sec", "1.2m", "121"},
                         {2, "122 ~ 123", "124", "0.12sec", "1.2m", "127"}};
    for (const Case& kCase : akCases)
    {
        m_kServices.SetWord(CAppPetSystem::RECORD_ATTACK_KIND, kCase.m_iKind);
        EXPECT_TRUE(m_pkPet->OnServerMessage(8, 52, kBlock.data(), std::uint32_t(kBlock.size())));
        EXPECT_EQ(PetItemText("DID_PET_ATTACK"), kCase.m_pcAttack);
        EXPECT_EQ(PetItemText("DID_PET_HITRATE"), kCase.m_pcHit);
        EXPECT_EQ(PetItemText("DID_PET_ATK_SPD"), kCase.m_pcSpeed);
        EXPECT_EQ(PetItemText("DID_PET_ATK_RANGE"), kCase.m_pcRange);
        EXPECT_EQ(PetItemText("DID_PET_CRI_RATE"), kCase.m_pcCritical);
    }
    // These three texts do not depend on the attack kind, so one check after the loop is enough.
    EXPECT_EQ(PetItemText("DID_PET_DP"), "128");
    EXPECT_EQ(PetItemText("DID_PET_MD"), "125");
    EXPECT_EQ(PetItemText("DID_PET_EVA_RATE"), "129");
    // One byte less than the full block is refused, while the 12 extra bytes above did no harm.
    EXPECT_FALSE(m_pkPet->OnServerMessage(8, 52, kBlock.data(), 4 * CAppPetSystem::STAT_WORDS - 1));

    // Word 28 to 7, word 55 (past the block) and -1 ignored; the count claims more pairs than the body holds.
    std::vector<char> kWords;
    // The count claims nine pairs but three follow, each with a 4-byte index and a 4-byte value
    // after this one byte. Reading must stop at the 25 bytes of the body, whatever the count says.
    PutPet<std::uint8_t>(kWords, 0, 9);
    const std::int32_t aiPairs[][2] = {{28, 7}, {55, 99}, {-1, 99}};
    for (std::size_t i = 0; i < 3; ++i)
    {
        PutPet<std::int32_t>(kWords, 1 + 8 * i, aiPairs[i][0]);
        PutPet<std::int32_t>(kWords, 5 + 8 * i, aiPairs[i][1]);
    }
    EXPECT_TRUE(m_pkPet->OnServerMessage(8, 53, kWords.data(), std::uint32_t(kWords.size())));
    EXPECT_EQ(PetItemText("DID_PET_DP"), "7");
    EXPECT_EQ(m_pkPet->GetStatWord(28), 7);
    // Word 54 is the last of the block and still holds 154, so the pair for index 55 did not spill
    // into it.
    EXPECT_EQ(m_pkPet->GetStatWord(54), 154);
}

// Traits: an index past the three is ignored; values fill the bars and the grade shows its one image. The grade
// image shows 4 - grade for a combat pet.
TEST_F(PetWindowTest, TraitsAndGradesFillTheFormDisplay)
{
    // The body is an index and a value. Index 1 lands 4 bytes into the record's traits and on the
    // patience bar.
    const std::int32_t aiValue[] = {1, 4200};
    EXPECT_TRUE(m_pkPet->OnServerMessage(8, 25, reinterpret_cast<const char*>(aiValue), 8));
    EXPECT_EQ(m_kServices.Word(CAppPetSystem::RECORD_TRAITS + 4), 4200);
    EXPECT_FLOAT_EQ(m_kWindow.m_kBars["UID_PET_PATIENCE_BAR"].second, 4200.0f);
    const std::int32_t aiGrade[] = {2, 1};
    EXPECT_TRUE(m_pkPet->OnServerMessage(8, 26, reinterpret_cast<const char*>(aiGrade), 8));
    // Trait 2 at grade 1 shows the A image. The S image must be hidden at the same time, or two
    // grades would overlap.
    EXPECT_TRUE(m_kWindow.m_kShown["UID_WISDOM_A"]);
    EXPECT_FALSE(m_kWindow.m_kShown["UID_WISDOM_S"]);
    // A copy of the whole record, compared after the bad indexes, catches a stray write anywhere
    // in its 208 bytes and not just near the traits.
    const std::vector<std::uint8_t> kBefore(m_kServices.m_aucRecord, m_kServices.m_aucRecord + RECORD_SIZE);
    // One past the end, negative, and far outside. Each message is still reported as handled; the
    // index is simply not used.
    for (std::int32_t iIndex : {3, -1, 1000000})
    {
        const std::int32_t aiHostile[] = {iIndex, 77};
        EXPECT_TRUE(m_pkPet->OnServerMessage(8, 25, reinterpret_cast<const char*>(aiHostile), 8));
        EXPECT_TRUE(m_pkPet->OnServerMessage(8, 26, reinterpret_cast<const char*>(aiHostile), 8));
    }
    EXPECT_EQ(std::vector<std::uint8_t>(m_kServices.m_aucRecord, m_kServices.m_aucRecord + RECORD_SIZE), kBefore);
    EXPECT_FALSE(m_pkPet->OnServerMessage(8, 25, reinterpret_cast<const char*>(aiValue), 7));

    // Grades 0, 2 and 4 become the states 4, 2 and 0. Grade 9 would give a negative state, so the
    // picture falls to state 5, the same one a soul pet shows.
    struct GradeCase
    {
        std::int32_t m_iGrade, m_iState;
    } const akGrades[] = {{0, 4}, {4, 0}, {2, 2}, {9, 5}};
    std::vector<char> kGrade;
    PutPet<std::uint32_t>(kGrade, 0, 900);
    PutPet<std::uint16_t>(kGrade, 4, 7);
    for (const GradeCase& kCase : akGrades)
    {
        // The grade follows the 4-byte id and the 2-byte code with no padding, so it starts at
        // byte 6. Only these four bytes change from row to row.
        PutPet<std::int32_t>(kGrade, 6, kCase.m_iGrade);
        EXPECT_TRUE(m_pkPet->OnServerMessage(8, 27, kGrade.data(), std::uint32_t(kGrade.size())));
        m_pkPet->UpdateFormDisplay();
        EXPECT_EQ(m_kWindow.m_kStates["UID_PET_GRADE"], kCase.m_iState) << kCase.m_iGrade;
    }
    // A soul pet shows grade state 5 and no trait bars.
    m_kServices.SetWord(CAppPetSystem::RECORD_FORM, 0);
    m_pkPet->UpdateFormDisplay();
    EXPECT_EQ(m_kWindow.m_kStates["UID_PET_GRADE"], 5);
    EXPECT_FALSE(m_kWindow.m_kShown["UID_PET_COURAGE_BAR"]);
}

// The level-up of the summoned pet: sound, message, effect, the record and the actor; another object's level-up
// and short bodies change nothing. Experience shows "%.2f%%" of the level's span.
TEST_F(PetWindowTest, TheLevelUpAndExperienceOfTheSummonedPet)
{
    m_pkPet->SetPet(900, 7, nullptr);
    std::vector<char> kBody;
    PutPet<std::int32_t>(kBody, 0, 1);
    PutPet<std::uint8_t>(kBody, 4, 3);
    // The first send carries the id 901 while the pet is 900. The same body is used again later
    // with only the id changed, so the id alone decides whether it counts.
    PutPet<std::uint32_t>(kBody, 5, 901);
    // The body lists maximum HP, maximum MP, HP and MP in that order. The actor call takes each
    // maximum next to its current value, hence 500 450 300 250 in the expected log.
    PutPet<std::int32_t>(kBody, 9, 500);
    PutPet<std::int32_t>(kBody, 13, 300);
    PutPet<std::int32_t>(kBody, 17, 450);
    PutPet<std::int32_t>(kBody, 21, 250);
    EXPECT_TRUE(m_pkPet->OnServerMessage(8, 30, kBody.data(), std::uint32_t(kBody.size())));
    EXPECT_TRUE(m_kWindow.m_kLog.empty()); // not our pet
    // 20 of the 25 bytes end within the HP field, so the message is refused.
    EXPECT_FALSE(m_pkPet->OnServerMessage(8, 30, kBody.data(), 20));
    PutPet<std::uint32_t>(kBody, 5, 900);
    m_kServices.Take();
    EXPECT_TRUE(m_pkPet->OnServerMessage(8, 30, kBody.data(), std::uint32_t(kBody.size())));
    EXPECT_EQ(m_kWindow.m_kLog,
              PetLog({"sound landlevelup", "effect 900 levelup_com.nif", "actor 900 500 450 300 250"}));
    EXPECT_EQ(m_kServices.m_aucRecord[CAppPetSystem::RECORD_LEVEL], 3);
    EXPECT_EQ(m_kServices.Word(CAppPetSystem::RECORD_HP), 450);
    EXPECT_EQ(PetItemText("DID_PET_HP_CUR"), "450 / 500");
    // 250 of 300 MP is 83.3 percent, shown without decimals.
    EXPECT_EQ(PetItemText("DID_PET_MV_MP_STR"), "83%");
    EXPECT_EQ(PetItemText("DID_PET_LEVEL"), "3");

    // Level 3 spans 2000-3000 in the fake table: 2500 is half way.
    const double dExp = 2500.0;
    EXPECT_TRUE(m_pkPet->OnServerMessage(8, 21, reinterpret_cast<const char*>(&dExp), 8));
    EXPECT_EQ(PetItemText("DID_PET_EXP"), "50.00%");
    // The bar runs over the level's own span and not the total: 3000 - 2000 = 1000 at most, and
    // 2500 - 2000 = 500 filled.
    EXPECT_FLOAT_EQ(m_kWindow.m_kBars["UID_PET_EXP_BAR"].first, 1000.0f);
    EXPECT_FLOAT_EQ(m_kWindow.m_kBars["UID_PET_EXP_BAR"].second, 500.0f);
    // MP alone.
    const std::int32_t iMP = 150;
    // The message carries only the current MP. The maximum of 300 is still the one from the
    // level-up.
    EXPECT_TRUE(m_pkPet->OnServerMessage(8, 13, reinterpret_cast<const char*>(&iMP), 4));
    EXPECT_EQ(PetItemText("DID_PET_MP_CUR"), "150 / 300");
}

// A pet item's new record (family 7): only bag kinds 0 and 1 replace it; the pet slot's summoned pet shows again;
// bank kinds 3 and 4 replace the personal or shared bank's pet item at the slot; other kinds and short bodies change
// nothing. A rename keeps the name in the record within its 54 bytes.
TEST_F(PetWindowTest, PetItemDataReplacesTheBagRecordAndARenameFillsTheName)
{
    // A header of 8 bytes with the kind, the slot and the serial, then the whole record. Condition
    // and level are written behind the header, so the incoming item is a level-7 pet that is out.
    std::vector<char> kBody(8 + RECORD_SIZE, 0);
    PutPet<std::int32_t>(kBody, 8 + CAppPetSystem::RECORD_CONDITION, 1);
    PutPet<std::uint8_t>(kBody, 8 + CAppPetSystem::RECORD_LEVEL, 7);
    // The last two columns are the window's expected log and whether the level text was refreshed.
    // The text appears only for kind 0, slot 12 and a serial that the bag accepts. The rows with a
    // length of 215 are one byte short and must do nothing.
    struct Case
    {
        std::int32_t m_iKind;
        std::uint16_t m_usSlot, m_usSerial;
        std::uint32_t m_uiLength;
        PetLog m_kWindowLog;
        bool m_bShown;
    } const akCases[] = {{0, 12, 31, 216, {"record 31"}, true},
                         {1, 3, 31, 216, {"record 31"}, false},
                         {0, 12, 32, 216, {"record 32"}, false},
                         {3, 12, 31, 216, {"bank 0 12"}, false},
                         {4, 5, 31, 216, {"bank 1 5"}, false},
                         {2, 12, 31, 216, {}, false},
                         {0, 12, 31, 215, {}, false},
                         {4, 5, 31, 215, {}, false}};
    for (const Case& kCase : akCases)
    {
        m_kWindow.m_kLog.clear();
        PetItemText("DID_PET_LEVEL");
        // Blanked before each row, so any text found afterwards must have been written by this
        // message.
        CAppDataRegistry::GetInstance()->GetOrCreate("DID_PET_LEVEL", eSTRING)->SetText("");
        PutPet<std::int32_t>(kBody, 0, kCase.m_iKind);
        PutPet<std::uint16_t>(kBody, 4, kCase.m_usSlot);
        PutPet<std::uint16_t>(kBody, 6, kCase.m_usSerial);
        m_kServices.Take();
        m_pkPet->OnServerMessage(7, 190, kBody.data(), kCase.m_uiLength);
        EXPECT_EQ(m_kWindow.m_kLog, kCase.m_kWindowLog) << kCase.m_iKind << " " << kCase.m_usSerial;
        // The fake's equipped record stands for the replaced one only in the level text's source.
        EXPECT_EQ(PetItemText("DID_PET_LEVEL") != "", kCase.m_bShown) << kCase.m_iKind << " " << kCase.m_usSlot;
    }
    // Offset 0 of the record is byte 8 of the message. Finding level 7 at the right place shows
    // that the header was skipped before the record was handed on.
    EXPECT_EQ(m_kWindow.m_kReplaced[CAppPetSystem::RECORD_LEVEL], 7);

    m_pkPet->SetPet(900, 7, nullptr);
    m_kWindow.m_kLog.clear();
    m_pkPet->OnRenamed("Rex");
    EXPECT_EQ(PetItemText(CAppPetSystem::NAME_ITEM), "Rex");
    // The summoned pet's actor takes the name.
    EXPECT_EQ(m_kWindow.m_kLog, PetLog({"rename 900 Rex"}));
    // The name fills the first 54 bytes of the record as 27 units of 16 bits, of which the last is
    // kept for the terminator.
    std::uint16_t ausName[27];
    std::memcpy(ausName, m_kServices.m_aucRecord, sizeof ausName);
    EXPECT_EQ(ausName[0], 'R');
    EXPECT_EQ(ausName[2], 'x');
    EXPECT_EQ(ausName[3], 0);
    // A name longer than the field is cut to 26 units and stays terminated; the bytes after it are kept.
    m_kServices.m_aucRecord[54] = 5;
    // Of the 60 letters, 26 fit. Unit 25 is the last letter and unit 26 the zero.
    m_pkPet->OnRenamed(std::string(60, 'a').c_str());
    std::memcpy(ausName, m_kServices.m_aucRecord, sizeof ausName);
    EXPECT_EQ(ausName[25], 'a');
    EXPECT_EQ(ausName[26], 0);
    EXPECT_EQ(m_kServices.m_aucRecord[54], 5);
    // An empty name leaves the actor's.
    m_kWindow.m_kLog.clear();
    m_pkPet->OnRenamed("");
    EXPECT_TRUE(m_kWindow.m_kLog.empty());
}

// The summoned pet's actor: its HP goes into the record and the window; its death tells the player, marks the
// record dead and empties the window (bars 0 of 1, mode image 4, tendency 1, grade and traits hidden, the mini
// view's texts faded, the buff lists emptied); the buff refresh of another object asks nothing; the merchant's
// revival request goes out with the NPC's id.
TEST_F(PetWindowTest, ThePetActorsReportsAndDeathReachTheWindow)
{
    // The pet is summoned through the server's message and not SetPet, so the record, the window
    // and the id are all filled the way they would be in play, and the death below has something
    // to empty.
    const std::vector<char> kBody = SummonResult(0);
    ASSERT_TRUE(m_pkPet->OnServerMessage(6, 101, kBody.data(), std::uint32_t(kBody.size())));
    std::vector<char> kStats(4 * CAppPetSystem::STAT_WORDS, 0);
    // Word 8 is the maximum HP, the 80 in the text below. With 20 HP left the percentage is 20 /
    // 80, or 25%.
    PutPet<std::int32_t>(kStats, 4 * 8, 80);
    ASSERT_TRUE(m_pkPet->OnServerMessage(8, 52, kStats.data(), std::uint32_t(kStats.size())));
    m_kServices.Take();
    m_kWindow.m_kLog.clear();

    m_pkPet->SetPetHP(20);
    EXPECT_EQ(m_kServices.Word(CAppPetSystem::RECORD_HP), 20);
    EXPECT_EQ(PetItemText("DID_PET_HP_CUR"), "20 / 80");
    EXPECT_EQ(PetItemText("DID_PET_MV_HP_STR"), "25%");
    EXPECT_FLOAT_EQ(m_kWindow.m_kBars["UID_PET_HP_BAR"].second, 20.0f);

    // 901 is not the pet that is out, so this call adds nothing. The single log line comes from
    // OnPetAppeared, which fills the lists for 900.
    m_pkPet->UpdateBuffLists(901);
    m_pkPet->OnPetAppeared();
    EXPECT_EQ(m_kWindow.m_kLog, std::vector<std::string>{"buffs 900 DID_PET_MV_BUFF DID_PET_MV_DEBUFF 16"});
    m_pkPet->SendNpcRequest(55);
    EXPECT_EQ(m_kServices.Take(), PetLog({"6/110 55"}));

    m_kWindow.m_kLog.clear();
    m_pkPet->OnPetDied();
    EXPECT_EQ(m_kServices.Take(), PetLog({"dispatch PET_DIE_MSG1", "refresh item", "no mini view", "refresh skills"}));
    // Condition 2 is the dead state. The summon command answers it with a message of its own, so a
    // dead pet is not simply one that was put away.
    EXPECT_EQ(m_kServices.Word(CAppPetSystem::RECORD_CONDITION), 2);
    EXPECT_EQ(m_pkPet->GetPetID(), CAppPetSystem::NO_PET);
    EXPECT_EQ(PetItemText("DID_PET_HP_CUR"), "");
    EXPECT_EQ(PetItemText(CAppPetSystem::NAME_ITEM), "");
    // The maximum is 1 and not 0 for an empty bar.
    EXPECT_EQ(m_kWindow.m_kBars["UID_PET_HP_BAR"], (std::pair<float, float>{1.0f, 0.0f}));
    EXPECT_EQ(m_kWindow.m_kStates["UID_PET_MV_STATE"], 4);
    EXPECT_EQ(m_kWindow.m_kStates["UID_PET_MV_TENDENCY"], 1);
    EXPECT_FALSE(m_kWindow.m_kShown["UID_PET_GRADE"]);
    EXPECT_FALSE(m_kWindow.m_kShown["UID_WISDOM_A"]);
    EXPECT_FLOAT_EQ(m_kWindow.m_kAlphas["UID_PET_MV_HP_TEXT"], 0.6f);
    // The lists are emptied by the same call that fills them, given the id of no pet: 4294967295,
    // all 32 bits set.
    EXPECT_EQ(m_kWindow.m_kLog, std::vector<std::string>{"buffs 4294967295 DID_PET_MV_BUFF DID_PET_MV_DEBUFF 16"});
    // With no pet out, the actor's reports and buff refreshes ask nothing of the window.
    m_kWindow.m_kLog.clear();
    m_pkPet->OnPetAppeared();
    // 900 was the pet's id until it died. Asking for it now does nothing, so a late refresh for
    // the old actor cannot fill the emptied lists.
    m_pkPet->UpdateBuffLists(900);
    EXPECT_TRUE(m_kWindow.m_kLog.empty());
}

// The faces: the window's from "<folder><N>\\<N>.png", the mini view's from "..._s.png" and shown, each only when its
// file exists; a pet whose row has no resource row shows the "ERROR" box and keeps the faces; the cancel empties
// both.
TEST_F(PetWindowTest, TheFacesComeFromThePetsResourceRowWhenTheirFilesExist)
{
    m_kWindow.m_kFace = "pthawk";
    m_kWindow.m_iFace = 1;
    // Only the large face exists at first. The mini view's picture is still tried, which is why
    // its name appears in the image map, but the control is not shown.
    m_kWindow.m_kFiles = {"Pets\\pthawk\\pthawk.png"};
    m_pkPet->RefreshAll();
    EXPECT_EQ(m_kWindow.m_kImages["UID_PET_FACE"], "Pets\\pthawk\\pthawk.png");
    EXPECT_EQ(m_kWindow.m_kImages["UID_PET_MINIVIEW_FACE"], "Pets\\pthawk\\pthawk_s.png");
    // Counts the entry instead of reading it, because reading a missing key of the map would
    // create it as false and hide the difference between hidden and never touched.
    EXPECT_EQ(m_kWindow.m_kShown.count("UID_PET_MINIVIEW_FACE"), 0u) << "no small face file: not shown";
    m_kWindow.m_kFiles.insert("Pets\\pthawk\\pthawk_s.png");
    m_pkPet->UpdateFace();
    EXPECT_TRUE(m_kWindow.m_kShown["UID_PET_MINIVIEW_FACE"]);

    // Both records are cleared so that the missing resource row can be seen to set no picture at
    // all: the faces already on display stay.
    m_kWindow.m_kImages.clear();
    m_kWindow.m_kLog.clear();
    m_kWindow.m_iFace = 0;
    m_pkPet->UpdateFace();
    EXPECT_EQ(m_kWindow.m_kLog,
              std::vector<std::string>{"box ERROR: CAppPetSystem::Update_UI_PetFace() :  pResTableData is NULL!!"});
    EXPECT_TRUE(m_kWindow.m_kImages.empty());
    m_pkPet->RefreshAll();
    // Lines are counted by their prefix because a full refresh may log other things as well. The
    // count covers the UpdateFace above and this RefreshAll together, so the second one has stayed
    // silent.
    EXPECT_EQ(std::count_if(m_kWindow.m_kLog.begin(), m_kWindow.m_kLog.end(),
                            [](const std::string& kLine) { return kLine.rfind("box ", 0) == 0; }),
              1)
        << "the box once, not at every refresh";
    // With -1 there is no face to set and no error either, so the pictures are left as they are.
    m_kWindow.m_iFace = -1;
    m_pkPet->UpdateFace();
    EXPECT_TRUE(m_kWindow.m_kImages.empty());

    const std::uint32_t uiCooldown = 1000;
    // The cancel sets both faces to an empty file name, which takes the old pet's picture off the
    // window and the mini view.
    EXPECT_TRUE(m_pkPet->OnServerMessage(6, 103, reinterpret_cast<const char*>(&uiCooldown), 4));
    EXPECT_EQ(m_kWindow.m_kImages["UID_PET_FACE"], "");
    EXPECT_EQ(m_kWindow.m_kImages["UID_PET_MINIVIEW_FACE"], "");
}
