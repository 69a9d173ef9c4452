// The act family: combat requests with their sequence numbers and the skill check against the scripted loopback
// peer, and the handlers on messages given straight to the handler table: record commands built from the command
// registry (the own character's run at once, others' posted low), short records refused, act errors and ship
// messages for missing objects.
#include <cstring>
#include <string>
#include <vector>

#include "AppGameAccessors.h"
#include "CAppActMsgProtocolManager.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppGlobalLock.h"
#include "CAppNetGameServices.h"
#include "CAppObjectCommandQueue.h"
#include "LoginExchangeFixture.h"

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace acttest
{
constexpr DWORD LOGIN_SERVER = 0;

struct RecordingActServices : CAppNetGameServices
{
    int SkillUsability(std::int32_t iSkill) override { return iSkill == m_iUnusable ? 0 : 1; }
    void DispatchMessage(const char* pcKey) override { m_kMessages.push_back(pcKey); }
    void ShowChatSystemLine(const char* pcKey, const char*, std::uint32_t, std::uint32_t) override
    {
        m_kMessages.push_back(std::string("chat:") + pcKey);
    }
    bool OnActError() override
    {
        ++m_iResets;
        return true;
    }
    int ShipKind(std::uint32_t uiObjectID) override { return uiObjectID == 500 ? 1 : uiObjectID == 501 ? 2 : 0; }

    std::int32_t m_iUnusable = -1;
    std::vector<std::string> m_kMessages;
    int m_iResets = 0;
};

// Stands in for the act-result commands: keeps the record it was given and counts its runs.
struct RecordedRun
{
    std::string m_kName;
    std::uint32_t m_uiSize;
    std::uint32_t m_uiFirstWord;
};
std::vector<RecordedRun> g_kRuns;

class CmdRecordingAct : public CAppCommandBase
{
    AppDeclareCommand(CmdRecordingAct, CAppCommandBase)

        public : bool SetRecord(const void* pvData, std::uint32_t uiSize) override
    {
        m_kRecord.assign(static_cast<const std::uint8_t*>(pvData), static_cast<const std::uint8_t*>(pvData) + uiSize);
        return true;
    }
    std::int32_t Execute() override
    {
        std::uint32_t uiWord = 0;
        std::memcpy(&uiWord, m_kRecord.data(), 4);
        g_kRuns.push_back({"run", std::uint32_t(m_kRecord.size()), uiWord});
        return 0;
    }

private:
    std::vector<std::uint8_t> m_kRecord;
};

class ActProtocolTest : public LoginExchangeFixture
{
protected:
    void SetUp() override
    {
        LoginExchangeFixture::SetUp();
        CAppNetGameServices::Set(&m_kServices);
        m_pkAct = CAppActMsgProtocolManager::Get();
        ASSERT_NE(m_pkAct, nullptr);
        g_kRuns.clear();
    }
    void TearDown() override
    {
        {
            CAppGlobalLockGuard kLock;
            CAppObjectCommandQueue::DestroyInstance();
        }
        CAppCommandManager::DestroyInstance();
        SetAvatarObjectID(0xFFFFFFFFu);
        CAppNetGameServices::Set(nullptr);
        LoginExchangeFixture::TearDown();
    }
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
    const std::uint32_t uiFirst = m_pkAct->GetSequence() + 1;
    ASSERT_TRUE(m_pkAct->SendSkillToTarget(1, 0x1A7, 9, 1234, 5, 6, 7));
    Expect(LOGIN_SERVER, 6, 4,
           PayloadBuilder().U32(1).U32(uiFirst).U32(0xA7).U32(9).U32(1234).U32(5).U32(6).U32(7).Get());
    ASSERT_TRUE(m_pkAct->SendAct(2, 3, 4, 5));
    Expect(LOGIN_SERVER, 6, 14, PayloadBuilder().U32(2).U8(3).U32(uiFirst + 1).U32(4).U32(5).Get());
    const std::uint8_t aucTargets[] = {1, 2, 3};
    const std::uint32_t auiValues[5] = {10, 11, 12, 13, 14};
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
    EXPECT_FALSE(m_pkAct->SendSkillToTarget(1, 40, 0, 0, 0, 0, 0));
    const std::uint32_t auiArea[3] = {};
    EXPECT_FALSE(m_pkAct->SendSkillToArea(1, 40, auiArea, {}));
    EXPECT_EQ(m_kServices.m_kMessages, (std::vector<std::string>{"ERR_WRONGSKILL", "ERR_WRONGSKILL"}));
    EXPECT_EQ(m_pkAct->GetSequence(), uiFirst + 2);
    ASSERT_TRUE(m_pkAct->SendCastCancel());
    Expect(LOGIN_SERVER, 6, 6, PayloadBuilder().U8(0).Get());
}

TEST_F(ActProtocolTest, ResultRecordsBecomeCommandsOwnAtOnceOthersLow)
{
    CAppCommandManager::Create()->Register(CAppActMsgProtocolManager::ACT_SUCCESS, new CmdRecordingAct);
    CAppCommandManager::GetInstance()->Register(CAppActMsgProtocolManager::DIE, new CmdRecordingAct);
    SetAvatarObjectID(77);
    const Bytes kOwn = PayloadBuilder().U32(77).Fill(620).Get();
    const Bytes kOther = PayloadBuilder().U32(88).Fill(620).Get();
    ASSERT_TRUE(Dispatch(6, 23, kOwn));
    ASSERT_EQ(g_kRuns.size(), 1u);
    EXPECT_EQ(g_kRuns[0].m_uiSize, 624u);
    EXPECT_EQ(g_kRuns[0].m_uiFirstWord, 77u);
    EXPECT_EQ(Queued(), 0u);
    ASSERT_TRUE(Dispatch(6, 23, kOther));
    EXPECT_EQ(g_kRuns.size(), 1u);
    EXPECT_EQ(Queued(), 1u);

    // Records shorter than their size fail and build nothing.
    struct Short
    {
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
    EXPECT_TRUE(Dispatch(6, 5, PayloadBuilder().U32(77).Fill(27).Get()));
}

TEST_F(ActProtocolTest, ErrorsAttendanceAndShipMessages)
{
    struct Case
    {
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
    EXPECT_FALSE(Dispatch(6, 37, PayloadBuilder().U32(0).Get()));

    m_kServices.m_kMessages.clear();
    EXPECT_TRUE(Dispatch(6, 136, PayloadBuilder().U32(2).U32(0).U32(0).Get()));
    EXPECT_EQ(m_kServices.m_kMessages, (std::vector<std::string>{"chat:ATTEND_CHECK_PASS_MSG00"}));

    // Ship messages: a missing object or one of the wrong class fails.
    EXPECT_TRUE(Dispatch(6, 13, PayloadBuilder().U32(500).Fill(8).Get()));
    EXPECT_FALSE(Dispatch(6, 13, PayloadBuilder().U32(499).Fill(8).Get()));
    EXPECT_FALSE(Dispatch(6, 17, PayloadBuilder().U32(500).Fill(8).Get()));
    EXPECT_TRUE(Dispatch(6, 28, PayloadBuilder().U32(501).Get()));
    EXPECT_FALSE(Dispatch(6, 31, PayloadBuilder().U8(1).Get()));
    EXPECT_TRUE(Dispatch(6, 1, PayloadBuilder().U32(0).Get()));
    EXPECT_FALSE(Dispatch(6, 1, PayloadBuilder().U32(4).Get()));
}
} // namespace acttest
