// The act family: combat requests with their sequence numbers and the skill check against the scripted loopback
// peer, and the handlers on messages given straight to the handler table: record commands built from the command
// registry (the own character's run at once, others' posted low), short records refused, act errors and ship
// messages for missing objects.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "AppGameAccessors.h"
#include "CAppActMsgProtocolManager.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppGlobalLock.h"
#include "CAppItemNetServicesStub.h"
#include "CAppNetGameServices.h"
#include "CAppObjectCommandQueue.h"
#include "CAppStageManager.h"
#include "LoginExchangeFixture.h"

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace acttest
{
constexpr DWORD LOGIN_SERVER = 0;

// Replaces the game behind the act handlers. Message keys and the other calls go to two separate
// lists, so a test can clear and compare one without the other.
struct RecordingActServices : CAppNetGameServicesAbsent
{
    // Returns 0 for the one skill set as unusable and 1 for the rest; the default of -1 blocks
    // none of the skills used here.
    int SkillUsability(std::int32_t iSkill) override { return iSkill == m_iUnusable ? 0 : 1; }
    void DispatchMessage(const char* pcKey) override { m_kMessages.push_back(pcKey); }
    // The prefix tells a chat line from a key sent through DispatchMessage, which is stored bare.
    void ShowChatSystemLine(const char* pcKey, const char*, std::uint32_t, std::uint32_t) override
    {
        m_kMessages.push_back(std::string("chat:") + pcKey);
    }
    bool OnActError() override
    {
        ++m_iResets;
        return true;
    }
    // Object 500 is a ship of kind 1, 501 a user ship of kind 2, and any other id has no ship. The
    // ship tests pick their ids by this.
    int ShipKind(std::uint32_t uiObjectID) override { return uiObjectID == 500 ? 1 : uiObjectID == 501 ? 2 : 0; }
    // Logs the length of the whole record, ship id included: an id and 8 bytes give 12.
    bool ShipAct(std::uint8_t ucSubtype, std::uint32_t uiShipID, const char*, std::uint32_t uiLength) override
    {
        Log("ship act " + std::to_string(ucSubtype) + " " + std::to_string(uiShipID) + " " + std::to_string(uiLength));
        return true;
    }
    void StopAct(std::uint32_t uiObjectID) override { Log("stop " + std::to_string(uiObjectID)); }
    void StartCoolTime(std::uint8_t ucKey, std::uint32_t uiValue) override
    {
        Log("cool " + std::to_string(ucKey) + " " + std::to_string(uiValue));
    }
    void ShipCoolTime(const char*, std::uint32_t uiLength) override { Log("ship cool " + std::to_string(uiLength)); }
    // The skill is signed, so wire value 0xFFFE is logged as -2.
    void AddSkill(bool bPet, std::uint8_t ucKind, std::uint8_t ucLevel, std::int16_t sSkill) override
    {
        Log(std::string(bPet ? "pet " : "") + "skill " + std::to_string(ucKind) + " " + std::to_string(ucLevel) + " " +
            std::to_string(sSkill));
    }
    void UpdateSkillList(bool bPet, std::uint32_t uiA, std::uint32_t uiB) override
    {
        Log(std::string(bPet ? "pet " : "") + "list " + std::to_string(uiA) + " " + std::to_string(uiB));
    }
    void SetPetSkillSlot(std::uint8_t ucActType, std::uint8_t ucSlot, std::int16_t sPosition) override
    {
        Log("pet slot " + std::to_string(ucActType) + " " + std::to_string(ucSlot) + " " + std::to_string(sPosition));
    }
    void SetPetSkillCooldown(std::uint32_t uiPosition, std::uint32_t uiMilliseconds) override
    {
        Log("pet cooldown " + std::to_string(uiPosition) + " " + std::to_string(uiMilliseconds));
    }
    void ClearPetSkillSlot(std::uint8_t ucSlot) override { Log("pet clear " + std::to_string(ucSlot)); }
    void UserShipWeapon(std::uint32_t uiShipID, bool bResult, const char*, std::uint32_t uiLength) override
    {
        Log("weapon " + std::to_string(uiShipID) + (bResult ? " result " : " launch ") + std::to_string(uiLength));
    }
    // Logs before it answers, so a refused object still leaves a line; only 501 is accepted.
    bool MineAct(std::uint32_t uiShipID, const char*, std::uint32_t uiLength) override
    {
        Log("mine " + std::to_string(uiShipID) + " " + std::to_string(uiLength));
        return uiShipID == 501;
    }
    // Logs just the third of the middle bytes, enough to show that they were not shifted. The text
    // is built from its size and needs no terminating zero.
    void BonusQuizStart(const CAppBonusQuizStart& kStart) override
    {
        Log("quiz " + std::to_string(int(kStart.m_fTime)) + " " + std::to_string(kStart.m_ucA) + " " +
            std::to_string(kStart.m_sB) + " " + std::to_string(kStart.m_aucBytes[2]) + " " +
            std::to_string(kStart.m_ucD) + " " + std::string(kStart.m_pcBlock, kStart.m_uiBlockSize));
    }
    void TutorialEvent(std::int32_t iEvent) override { Log("tutorial " + std::to_string(iEvent)); }
    void Log(const std::string& kLine) { m_kLog.push_back(kLine); }

    std::int32_t m_iUnusable = -1;
    std::vector<std::string> m_kMessages;
    std::vector<std::string> m_kLog;
    int m_iResets = 0;
};

// The pet system's messages of the act family.
struct RecordingPetServices : CAppItemNetServicesStub
{
    void PetEvent(std::int32_t iFamily, std::int32_t iSubtype, const char*, std::uint32_t uiLength) override
    {
        m_kLog.push_back(std::to_string(iFamily) + "," + std::to_string(iSubtype) + " " + std::to_string(uiLength));
    }
    std::vector<std::string> m_kLog;
};

// Stands in for the act-result commands: keeps the record it was given and counts its runs.
struct RecordedRun
{
    std::string m_kName;
    std::uint32_t m_uiSize;
    std::uint32_t m_uiFirstWord;
};
// The tests keep no pointer to the commands they register, so runs are collected here. SetUp
// empties the list, since it outlives each test.
std::vector<RecordedRun> g_kRuns;

class CmdRecordingAct : public CAppCommandBase
{
    AppDeclareCommand(CmdRecordingAct, CAppCommandBase)

        public : bool SetRecord(const void* pvData, std::uint32_t uiSize) override
    {
        // Copies the bytes, so the record stays valid after the handler's message buffer is gone,
        // also when the command runs later from the queue.
        m_kRecord.assign(static_cast<const std::uint8_t*>(pvData), static_cast<const std::uint8_t*>(pvData) + uiSize);
        return true;
    }
    std::int32_t Execute() override
    {
        // Starts at zero so that a missing or short record still gives a defined word. The length
        // passed to the copy never exceeds the record.
        std::uint32_t uiWord = 0;
        if (!m_kRecord.empty())
            std::memcpy(&uiWord, m_kRecord.data(), std::min<std::size_t>(4, m_kRecord.size()));
        g_kRuns.push_back({"run", std::uint32_t(m_kRecord.size()), uiWord});
        return 0;
    }

private:
    std::vector<std::uint8_t> m_kRecord;
};

// Puts the recording services in place around the login fixture. Dispatch feeds a message to the
// handlers, Expect checks what the scripted peer received, and Queued shows what was posted
// instead of run.
class ActProtocolTest : public LoginExchangeFixture
{
protected:
    void SetUp() override
    {
        LoginExchangeFixture::SetUp();
        // Set after the base fixture is up and cleared before it goes down, so the services are in
        // place only while a test runs.
        CAppNetGameServices::Set(&m_kServices);
        m_pkAct = CAppActMsgProtocolManager::Get();
        ASSERT_NE(m_pkAct, nullptr);
        g_kRuns.clear();
    }
    void TearDown() override
    {
        {
            // The queue is destroyed under the global lock, and the inner scope releases the lock
            // before the rest of the teardown.
            CAppGlobalLockGuard kLock;
            CAppObjectCommandQueue::DestroyInstance();
        }
        CAppCommandManager::DestroyInstance();
        // The own character's id is global state; left at 77, it would make another test's records
        // run at once.
        SetAvatarObjectID(0xFFFFFFFFu);
        // The services are a member of this fixture, so the global pointer has to be cleared
        // before the fixture is destroyed.
        CAppNetGameServices::Set(nullptr);
        LoginExchangeFixture::TearDown();
    }
    // Counts the low-priority entries under the global lock, the same way the queue is handled in
    // TearDown.
    std::size_t Queued()
    {
        CAppGlobalLockGuard kLock;
        return CAppObjectCommandQueue::GetInstance()->GetLowCount();
    }

    RecordingActServices m_kServices;
    CAppActMsgProtocolManager* m_pkAct = nullptr;
};

TEST_F(ActProtocolTest, CombatRequestsCarryConsecutiveSequenceNumbers)
{
    ASSERT_TRUE(m_pkLogin->ConnectLoginServer());
    WaitState(2);
    // Expected numbers are relative to the current counter, so the test does not depend on
    // requests sent earlier.
    const std::uint32_t uiFirst = m_pkAct->GetSequence() + 1;
    // Only the low byte of 0x1A7 reaches the wire: 0x1A7 & 0xFF = 0xA7.
    ASSERT_TRUE(m_pkAct->SendSkillToTarget(1, 0x1A7, 9, 1234, 5, 6, 7));
    Expect(LOGIN_SERVER, 6, 4,
           PayloadBuilder().U32(1).U32(uiFirst).U32(0xA7).U32(9).U32(1234).U32(5).U32(6).U32(7).Get());
    // The sequence stands after the one-byte field here, not straight after the first word as in
    // the skill request.
    ASSERT_TRUE(m_pkAct->SendAct(2, 3, 4, 5));
    Expect(LOGIN_SERVER, 6, 14, PayloadBuilder().U32(2).U8(3).U32(uiFirst + 1).U32(4).U32(5).Get());
    const std::uint8_t aucTargets[] = {1, 2, 3};
    const std::uint32_t auiValues[5] = {10, 11, 12, 13, 14};
    // The target list goes out as a count byte, 3, followed by its bytes; the five values before
    // it have no count.
    ASSERT_TRUE(m_pkAct->SendActToTargets(7, 8, auiValues, aucTargets));
    Expect(LOGIN_SERVER, 6, 12,
           PayloadBuilder()
               .U32(7)
               .U8(8)
               .U32(uiFirst + 2)
               .U32(10)
               .U32(11)
               .U32(12)
               .U32(13)
               .U32(14)
               .U8(3)
               .U8(1)
               .U8(2)
               .U8(3)
               .Get());

    // An unusable skill sends nothing, keeps the counter and says why.
    m_kServices.m_iUnusable = 40;
    // The usability check comes before the counter is raised. Otherwise the two refusals would
    // leave a gap in the numbers.
    EXPECT_FALSE(m_pkAct->SendSkillToTarget(1, 40, 0, 0, 0, 0, 0));
    const std::uint32_t auiArea[3] = {};
    EXPECT_FALSE(m_pkAct->SendSkillToArea(1, 40, auiArea, {}));
    EXPECT_EQ(m_kServices.m_kMessages, (std::vector<std::string>{"ERR_WRONGSKILL", "ERR_WRONGSKILL"}));
    EXPECT_EQ(m_pkAct->GetSequence(), uiFirst + 2);
    // The cancel carries one zero byte and no sequence number.
    ASSERT_TRUE(m_pkAct->SendCastCancel());
    Expect(LOGIN_SERVER, 6, 6, PayloadBuilder().U8(0).Get());
}

TEST_F(ActProtocolTest, ResultRecordsBecomeCommandsOwnAtOnceOthersLow)
{
    // Create() makes the manager that the next line fetches with GetInstance(). TearDown destroys
    // it, so each test registers its own commands.
    CAppCommandManager::Create()->Register(CAppActMsgProtocolManager::ACT_SUCCESS, new CmdRecordingAct);
    CAppCommandManager::GetInstance()->Register(CAppActMsgProtocolManager::DIE, new CmdRecordingAct);
    SetAvatarObjectID(77);
    // An id and 620 bytes make 624, the full size of this record; the table below shows that 623
    // is refused.
    const Bytes kOwn = PayloadBuilder().U32(77).Fill(620).Get();
    const Bytes kOther = PayloadBuilder().U32(88).Fill(620).Get();
    ASSERT_TRUE(Dispatch(6, 23, kOwn));
    ASSERT_EQ(g_kRuns.size(), 1u);
    EXPECT_EQ(g_kRuns[0].m_uiSize, 624u);
    EXPECT_EQ(g_kRuns[0].m_uiFirstWord, 77u);
    EXPECT_EQ(Queued(), 0u);
    // The id 88 is not the avatar's, so the record is queued: the run count stays at 1 and the
    // queue grows to 1.
    ASSERT_TRUE(Dispatch(6, 23, kOther));
    EXPECT_EQ(g_kRuns.size(), 1u);
    EXPECT_EQ(Queued(), 1u);

    // Records shorter than their size fail and build nothing.
    struct Short
    {
        // Each length is too short for its subtype. For 5, 23 and 40 it is exactly one byte short,
        // as this test also sends them with 31, 624 and 12 bytes and they are taken.
        std::int32_t m_iSubtype;
        std::size_t m_stLength;
    } const akShort[] = {{5, 30}, {7, 11}, {23, 623}, {33, 144}, {38, 19}, {39, 11}, {40, 11}, {61, 35}, {62, 27}};
    for (const Short& kShort : akShort)
        EXPECT_FALSE(Dispatch(6, kShort.m_iSubtype, PayloadBuilder().Fill(kShort.m_stLength).Get()))
            << kShort.m_iSubtype;
    EXPECT_EQ(Queued(), 1u);

    // The dying object's id is the second word; an unregistered command is still taken.
    ASSERT_TRUE(Dispatch(6, 40, PayloadBuilder().U32(1).U32(77).U32(0).Get()));
    EXPECT_EQ(g_kRuns.size(), 2u);
    // No command is registered for subtype 5 in this test, yet a record of full size, 4 + 27 = 31
    // bytes, counts as handled.
    EXPECT_TRUE(Dispatch(6, 5, PayloadBuilder().U32(77).Fill(27).Get()));
}

TEST_F(ActProtocolTest, ErrorsAttendanceAndShipMessages)
{
    struct Case
    {
        // The code is the payload's second word. 5 and 9 share one text, 11 goes out through
        // DispatchMessage and so has no chat prefix, and 2 shows nothing.
        std::uint32_t m_uiCode;
        const char* m_pcShown;
    } const akCases[] = {{3, "chat:ERR_WRONGTARGET"},
                         {5, "chat:TARGETPC_FAR_FROMPC_MSG1"},
                         {9, "chat:TARGETPC_FAR_FROMPC_MSG1"},
                         {11, "SKILLINNOTUSE"},
                         {2, nullptr}};
    for (const Case& kCase : akCases)
    {
        m_kServices.m_kMessages.clear();
        // Taken anew for each case, because the counter runs on through the loop while the
        // messages are cleared.
        const int iResets = m_kServices.m_iResets;
        EXPECT_TRUE(Dispatch(6, 37, PayloadBuilder().U32(0).U32(kCase.m_uiCode).Get()));
        EXPECT_EQ(m_kServices.m_kMessages.size(), kCase.m_pcShown ? 1u : 0u) << kCase.m_uiCode;
        if (kCase.m_pcShown && !m_kServices.m_kMessages.empty())
        {
            EXPECT_EQ(m_kServices.m_kMessages[0], kCase.m_pcShown);
        }
        // Every code stops the avatar's action and clears the reservation and the casting bar.
        EXPECT_EQ(m_kServices.m_iResets, iResets + 1);
    }
    // Four bytes end before the code, so the message is refused.
    EXPECT_FALSE(Dispatch(6, 37, PayloadBuilder().U32(0).Get()));

    m_kServices.m_kMessages.clear();
    // A first word of 2 is the case that shows this chat line.
    EXPECT_TRUE(Dispatch(6, 136, PayloadBuilder().U32(2).U32(0).U32(0).Get()));
    EXPECT_EQ(m_kServices.m_kMessages, (std::vector<std::string>{"chat:ATTEND_CHECK_PASS_MSG00"}));

    // Ship messages: a missing object or one of the wrong class fails; a ship's attack (13), hit (24) and broadside
    // (25) records go to the ship whole.
    m_kServices.m_kLog.clear();
    for (std::uint8_t ucSubtype : {13, 24, 25})
        EXPECT_TRUE(Dispatch(6, ucSubtype, PayloadBuilder().U32(500).Fill(8).Get())) << int(ucSubtype);
    EXPECT_EQ(m_kServices.m_kLog,
              (std::vector<std::string>{"ship act 13 500 12", "ship act 24 500 12", "ship act 25 500 12"}));
    EXPECT_FALSE(Dispatch(6, 13, PayloadBuilder().U32(499).Fill(8).Get()));
    EXPECT_FALSE(Dispatch(6, 17, PayloadBuilder().U32(500).Fill(8).Get()));
    // A bare ship id is enough for subtype 28; the single byte sent with 31 is too short to hold
    // one.
    EXPECT_TRUE(Dispatch(6, 28, PayloadBuilder().U32(501).Get()));
    EXPECT_FALSE(Dispatch(6, 31, PayloadBuilder().U8(1).Get()));
    // A user ship's special weapon takes launches (17, 19, 22, 31) and results (26-30) whole, ship id first.
    m_kServices.m_kLog.clear();
    // The filler length equals the subtype, which gives each message its own size: 17 yields 4 +
    // 17 = 21 and 31 yields 35. A mixed-up record would show in the log.
    for (std::uint8_t ucSubtype : {17, 19, 22, 31, 26, 27, 28, 29, 30})
        EXPECT_TRUE(Dispatch(6, ucSubtype, PayloadBuilder().U32(501).Fill(ucSubtype).Get())) << int(ucSubtype);
    EXPECT_EQ(m_kServices.m_kLog,
              (std::vector<std::string>{"weapon 501 launch 21", "weapon 501 launch 23", "weapon 501 launch 26",
                                        "weapon 501 launch 35", "weapon 501 result 30", "weapon 501 result 31",
                                        "weapon 501 result 32", "weapon 501 result 33", "weapon 501 result 34"}));
    m_kServices.m_kLog.clear();
    // A result for a ship of the wrong kind fails before the service is called, so the log stays
    // empty.
    EXPECT_FALSE(Dispatch(6, 26, PayloadBuilder().U32(500).Fill(8).Get()));
    EXPECT_TRUE(m_kServices.m_kLog.empty());
    // For subtype 1, a first word of 0 is accepted and 4 is refused.
    EXPECT_TRUE(Dispatch(6, 1, PayloadBuilder().U32(0).Get()));
    EXPECT_FALSE(Dispatch(6, 1, PayloadBuilder().U32(4).Get()));
}
TEST_F(ActProtocolTest, ShipWeaponRequestsTakeTheNextSequenceAfterTheTutorialsEvent)
{
    ASSERT_TRUE(m_pkLogin->ConnectLoginServer());
    WaitState(2);
    const std::uint32_t uiFirst = m_pkAct->GetSequence() + 1;
    const std::uint8_t aucWeapon[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const Bytes kWeapon(std::begin(aucWeapon), std::end(aucWeapon));
    // The fire record's first word is replaced by the sequence; two entries of 8 bytes follow its head.
    const Bytes kFire = PayloadBuilder().U32(0xDEAD).U32(9).U8(2).Fill(16).Get();
    ASSERT_TRUE(m_pkAct->SendShipFire(kFire));
    Expect(LOGIN_SERVER, 6, 15, PayloadBuilder().U32(uiFirst).U32(9).U8(2).Fill(16).Get());
    ASSERT_TRUE(m_pkAct->SendShipWeaponTarget(44, aucWeapon));
    Expect(LOGIN_SERVER, 6, 16, PayloadBuilder().U32(uiFirst + 1).U32(44).Append(kWeapon).Get());
    ASSERT_TRUE(m_pkAct->SendShipWeapon(aucWeapon));
    Expect(LOGIN_SERVER, 6, 18, PayloadBuilder().U32(uiFirst + 2).Append(kWeapon).Get());
    const float afAt[3] = {1.0f, 2.0f, 3.0f};
    ASSERT_TRUE(m_pkAct->SendShipWeaponPosition(afAt));
    // The floats travel as their raw 32-bit patterns: 1.0 is 0x3F800000, 2.0 is 0x40000000 and 3.0
    // is 0x40400000.
    Expect(LOGIN_SERVER, 6, 20,
           PayloadBuilder().U32(uiFirst + 3).U32(0x3F800000).U32(0x40000000).U32(0x40400000).Get());
    ASSERT_TRUE(m_pkAct->SendShipWeaponEx(aucWeapon));
    // This form puts a zero word between the sequence and the weapon's 12 bytes.
    Expect(LOGIN_SERVER, 6, 21, PayloadBuilder().U32(uiFirst + 4).U32(0).Append(kWeapon).Get());
    // One event for each of the five requests; the refused ones come later and are not part of
    // this check.
    EXPECT_EQ(m_kServices.m_kLog, std::vector<std::string>(5, "tutorial 7"));

    // A fire record whose length does not match its entry count goes nowhere and keeps the counter.
    for (const Bytes& kBad : {PayloadBuilder().Fill(8).Get(), PayloadBuilder().U32(0).U32(0).U8(2).Fill(15).Get(),
                              PayloadBuilder().U32(0).U32(0).U8(1).Fill(9).Get()})
        EXPECT_FALSE(m_pkAct->SendShipFire(kBad)) << kBad.size();
    EXPECT_EQ(m_pkAct->GetSequence(), uiFirst + 4);

    // The quiz, tutorial, pet and skill-window requests: payloads as the server reads them, no sequence taken.
    const std::uint8_t aucAnswer[] = {7, 8};
    // The answer's length, 2, is written as a byte between the first argument and the answer
    // itself.
    ASSERT_TRUE(m_pkAct->SendBonusAnswer(3, aucAnswer));
    Expect(LOGIN_SERVER, 6, 78, PayloadBuilder().U8(3).U8(2).U8(7).U8(8).Get());
    // Requests without arguments still send one zero byte, so their payload is never empty.
    ASSERT_TRUE(m_pkAct->SendBonusStart());
    Expect(LOGIN_SERVER, 6, 80, PayloadBuilder().U8(0).Get());
    ASSERT_TRUE(m_pkAct->SendBonusEnd());
    Expect(LOGIN_SERVER, 6, 83, PayloadBuilder().U8(0).Get());
    ASSERT_TRUE(m_pkAct->SendTutorialAct(1, 2, 3));
    Expect(LOGIN_SERVER, 6, 90, PayloadBuilder().U8(1).U32(2).U32(3).Get());
    ASSERT_TRUE(m_pkAct->SendPetSummon());
    Expect(LOGIN_SERVER, 6, 100, PayloadBuilder().U8(0).Get());
    ASSERT_TRUE(m_pkAct->SendPetUnsummon());
    Expect(LOGIN_SERVER, 6, 102, PayloadBuilder().U8(0).Get());
    ASSERT_TRUE(m_pkAct->SendPetOrderA());
    Expect(LOGIN_SERVER, 6, 105, PayloadBuilder().U8(0).Get());
    ASSERT_TRUE(m_pkAct->SendPetOrderB());
    Expect(LOGIN_SERVER, 6, 106, PayloadBuilder().U8(0).Get());
    ASSERT_TRUE(m_pkAct->SendPetAct(11));
    Expect(LOGIN_SERVER, 6, 104, PayloadBuilder().U32(11).Get());
    ASSERT_TRUE(m_pkAct->SendPetSkill(12));
    Expect(LOGIN_SERVER, 6, 107, PayloadBuilder().U32(12).Get());
    ASSERT_TRUE(m_pkAct->SendPetValue(13));
    Expect(LOGIN_SERVER, 6, 110, PayloadBuilder().U32(13).Get());
    ASSERT_TRUE(m_pkAct->SendSkillLearn(4, 300));
    Expect(LOGIN_SERVER, 6, 120, PayloadBuilder().U8(4).U32(300).Fill(12).Get());
    ASSERT_TRUE(m_pkAct->SendSkillLevel(5, 6, 7, 8));
    Expect(LOGIN_SERVER, 6, 121, PayloadBuilder().U8(5).U32(6).U32(7).U32(8).Get());
    ASSERT_TRUE(m_pkAct->SendAttendanceCheck(1));
    Expect(LOGIN_SERVER, 6, 135, PayloadBuilder().U8(1).Get());
    // Still the value after the last weapon request, so none of the requests in between took a
    // number.
    EXPECT_EQ(m_pkAct->GetSequence(), uiFirst + 4);
    // The length has to fit in one byte, so 255 is the largest possible count and 256 bytes are
    // refused.
    EXPECT_FALSE(m_pkAct->SendBonusAnswer(0, Bytes(256, 0)));
}

TEST_F(ActProtocolTest, StopsCoolDownsSkillListsAndMines)
{
    // The cool-down is for land and sea only; key 255 is the ship control's, and only at sea.
    EXPECT_TRUE(Dispatch(6, 3, PayloadBuilder().U8(4).U32(1500).Get()));
    EXPECT_TRUE(m_kServices.m_kLog.empty());
    // Land logs the plain cool-down, sea logs both and port neither, which makes three lines from
    // six messages.
    for (std::int32_t iWorld : {eWorldLand, eWorldSea, eWorldPort})
    {
        CAppStageManager::GetInstance()->SetWorldType(iWorld);
        EXPECT_TRUE(Dispatch(6, 3, PayloadBuilder().U8(4).U32(1500).Get()));
        // The ship control gets the whole payload, key byte included: 1 + 4 + 4 = 9 bytes.
        EXPECT_TRUE(Dispatch(6, 3, PayloadBuilder().U8(255).U32(1500).U32(2).Get()));
    }
    // Drops the world type set by the loop, so it cannot reach later checks or tests.
    CAppStageManager::DestroyInstance();
    EXPECT_EQ(m_kServices.m_kLog, (std::vector<std::string>{"cool 4 1500", "cool 4 1500", "ship cool 9"}));

    m_kServices.m_kLog.clear();
    EXPECT_TRUE(Dispatch(6, 2, PayloadBuilder().U32(88).Get()));
    EXPECT_TRUE(Dispatch(6, 52, PayloadBuilder().U8(1).U8(3).U16(0xFFFE).Get()));
    EXPECT_TRUE(Dispatch(6, 53, PayloadBuilder().U8(6).Get()));
    // One message causes two calls: the pet's skill is added, then its slot is set from the same
    // three values.
    EXPECT_TRUE(Dispatch(6, 122, PayloadBuilder().U8(2).U8(1).U16(77).Get()));
    // The two words arrive in the reverse order of the calls' arguments: 10 is the milliseconds
    // and 20 the position.
    EXPECT_TRUE(Dispatch(6, 123, PayloadBuilder().U32(10).U32(20).Get()));
    // Updates the pet's list with 5 and 0 and then clears slot 5.
    EXPECT_TRUE(Dispatch(6, 125, PayloadBuilder().U8(5).Get()));
    // The mine controller's ship takes the payload; any other object fails.
    EXPECT_TRUE(Dispatch(6, 32, PayloadBuilder().U32(501).U32(1).Get()));
    // The service is still asked about 500 and logs it; its false answer becomes the handler's
    // result.
    EXPECT_FALSE(Dispatch(6, 32, PayloadBuilder().U32(500).U32(1).Get()));
    EXPECT_EQ(m_kServices.m_kLog,
              (std::vector<std::string>{"stop 88", "skill 1 3 -2", "list 6 0", "pet skill 2 1 77", "pet slot 2 1 77",
                                        "pet list 20 10", "pet cooldown 20 10", "pet list 5 0", "pet clear 5",
                                        "mine 501 8", "mine 500 8"}));

    // Short payloads fail and reach nothing.
    m_kServices.m_kLog.clear();
    // Each length is too short for its subtype, down to an empty payload for those that need a
    // single byte. The empty log shows that the size is checked before any service is called.
    struct Short
    {
        std::int32_t m_iSubtype;
        std::size_t m_stLength;
    } const akShort[] = {{2, 3},  {3, 4},   {32, 3},  {47, 11}, {52, 3},  {53, 0},  {60, 4},  {77, 7}, {79, 3},
                         {82, 0}, {101, 3}, {103, 3}, {109, 3}, {113, 3}, {122, 3}, {123, 7}, {125, 0}};
    for (const Short& kShort : akShort)
        EXPECT_FALSE(Dispatch(6, kShort.m_iSubtype, PayloadBuilder().Fill(kShort.m_stLength).Get()))
            << kShort.m_iSubtype;
    EXPECT_TRUE(m_kServices.m_kLog.empty());
}

TEST_F(ActProtocolTest, StunsAndMinesArePostedQuizCommandsRunAtOncePetsReachThePetSystem)
{
    // Both the posted and the immediate commands are registered, so an empty run list further down
    // means that a record was queued, not that its command was missing.
    for (const char* pcName :
         {CAppActMsgProtocolManager::STUN, CAppActMsgProtocolManager::EXPLO_MINE,
          CAppActMsgProtocolManager::BONUS_GAME_START_RESULT, CAppActMsgProtocolManager::SUCCESS_BONUS_SKILL,
          CAppActMsgProtocolManager::BONUS_GAME_START})
        CAppCommandManager::Create()->Register(pcName, new CmdRecordingAct);
    // A stun and an explosion are posted even for the own character.
    SetAvatarObjectID(77);
    // The object's id follows a leading byte here. It is the avatar's own 77, and the record is
    // queued all the same.
    ASSERT_TRUE(Dispatch(6, 60, PayloadBuilder().U8(3).U32(77).Get()));
    ASSERT_TRUE(Dispatch(6, 47, PayloadBuilder().U32(1).U32(2).U32(3).Get()));
    EXPECT_TRUE(g_kRuns.empty());
    EXPECT_EQ(Queued(), 2u);

    // The quiz: its system takes the start answer, then the three commands run at once.
    ASSERT_TRUE(Dispatch(6, 77, PayloadBuilder().U8(30).U8(2).U16(500).U8(7).U8(8).U8(9).U8(4).Text("q?", 2).Get()));
    EXPECT_EQ(m_kServices.m_kLog, std::vector<std::string>{"quiz 30 2 500 9 4 q?"});
    ASSERT_TRUE(Dispatch(6, 79, PayloadBuilder().U8(1).U8(2).U8(3).U8(15).Get()));
    ASSERT_TRUE(Dispatch(6, 82, PayloadBuilder().U8(10).Get()));
    ASSERT_EQ(g_kRuns.size(), 3u);
    // The start answer's command runs without a record, as its data went to the quiz service.
    EXPECT_EQ(g_kRuns[0].m_uiSize, 0u);
    // The bonus skill: the three bytes, then the time as a float; the start: the time as a float.
    EXPECT_EQ(g_kRuns[1].m_uiSize, 7u);
    // The bytes 1, 2 and 3 are followed by the lowest byte of 15.0f (0x41700000), which is 0. Read
    // with the low byte first, that is 0x00030201.
    EXPECT_EQ(g_kRuns[1].m_uiFirstWord, 0x00030201u);
    EXPECT_EQ(g_kRuns[2].m_uiSize, 4u);
    EXPECT_EQ(g_kRuns[2].m_uiFirstWord, 0x41200000u); // 10.0f
    // Still just the stun and the explosion: the quiz commands added nothing to the queue.
    EXPECT_EQ(Queued(), 2u);

    RecordingPetServices kPets;
    kPets.Install();
    // Subtype 111 is accepted but does not reach the pet system, so five messages leave four
    // lines.
    for (std::int32_t iSubtype : {101, 103, 109, 111, 113})
        EXPECT_TRUE(Dispatch(6, iSubtype, PayloadBuilder().U32(1).Get())) << iSubtype;
    // The stub is a local object, so it is taken out again before it goes out of scope.
    CAppItemNetServicesStub::Uninstall();
    EXPECT_EQ(kPets.m_kLog, (std::vector<std::string>{"6,101 4", "6,103 4", "6,109 4", "6,113 4"}));
}
} // namespace acttest
