/*
 * Tests the command queue and the registry that makes commands from prototypes. Commands posted to
 * the queue wait in a write buffer of two lanes until a swap turns it into the read buffer, whose
 * lanes are then run and emptied one after the other. The recording command writes its name to one
 * shared list when it runs and to another when it is deleted, so comparing the lists with expected
 * names checks order and ownership together. The lists outlive each test, so they are cleared
 * before they are compared.
 */
#include "CAppCommandQueue.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// What ran and what was deleted, in order.
std::vector<std::string> s_kRan;
std::vector<std::string> s_kDeleted;

// Execute and the destructor leave the name behind in the global lists, so a test can still check
// a command after the queue has deleted it.
class RecordingCommand : public CAppCommandBase
{
    AppDeclareCommand(RecordingCommand, CAppCommandBase)

        public : ~RecordingCommand() override
    {
        s_kDeleted.push_back(m_kName);
    }
    bool SetArgument(const char* pcArgument) override
    {
        // A null argument is refused and the old name stays.
        if (!pcArgument)
            return false;
        m_kName = pcArgument;
        return true;
    }
    std::int32_t Execute() override
    {
        s_kRan.push_back(m_kName);
        // Posting from inside Execute puts the new command in the write buffer while the read
        // buffer is being drained. The new command's own m_kPostOnRun is empty, so the chain ends
        // after one step.
        if (!m_kPostOnRun.empty())
        {
            auto* pkNext = new RecordingCommand;
            pkNext->SetArgument(m_kPostOnRun.c_str());
            CAppCommandQueue::GetInstance()->Post(m_iPostLane, pkNext);
        }
        return 0;
    }

    std::string m_kName;
    std::string m_kPostOnRun;
    std::int32_t m_iPostLane = 0;
};

// Returns a raw pointer that the receiver must take over: Post and RegisterCommand both do, even
// when they refuse the command.
RecordingCommand* Make(const char* pcName)
{
    auto* pkCommand = new RecordingCommand;
    pkCommand->SetArgument(pcName);
    return pkCommand;
}

class CAppCommandQueueTest : public ::testing::Test
{
protected:
    // Clearing here also drops names recorded when the previous TearDown deleted leftover
    // commands.
    void SetUp() override
    {
        s_kRan.clear();
        s_kDeleted.clear();
        m_pkQueue = CAppCommandQueue::GetInstance();
    }
    void TearDown() override { CAppCommandQueue::DestroyInstance(); }

    // Swap must come first: without it the lanes just filled by Post would stay in the write
    // buffer and not run.
    void IdleUpdate()
    {
        m_pkQueue->Swap();
        m_pkQueue->ExecuteLane0();
        m_pkQueue->ExecuteLane1();
    }

    // Not owned; it dangles once DestroyInstance has run.
    CAppCommandQueue* m_pkQueue = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(CAppCommandQueueTest, CommandsRunInTheNextIdleUpdateLaneZeroFirst)
{
    // Posted first but run last, because lane 1 waits until lane 0 is empty.
    m_pkQueue->Post(1, Make("war"));
    m_pkQueue->Post(0, Make("a"));
    RecordingCommand* pkPoster = Make("poster");
    pkPoster->m_kPostOnRun = "posted";
    pkPoster->m_iPostLane = 0;
    m_pkQueue->Post(0, pkPoster);
    m_pkQueue->Post(0, Make("b"));
    EXPECT_TRUE(s_kRan.empty());
    IdleUpdate();
    EXPECT_EQ((Names{"a", "poster", "b", "war"}), s_kRan);
    EXPECT_EQ((Names{"a", "poster", "b", "war"}), s_kDeleted); // each right after it ran
    IdleUpdate();
    EXPECT_EQ((Names{"a", "poster", "b", "war", "posted"}), s_kRan);
    // A third update finds both lanes empty, so the count stays at 5: nothing runs twice.
    IdleUpdate();
    EXPECT_EQ(5u, s_kRan.size());
}

TEST_F(CAppCommandQueueTest, TheRingDoublesAndKeepsOrder)
{
    // The reference stays with this one ring, which becomes the read ring after the swap.
    const NiTQueue<CAppCommandBase*>& kLane = m_pkQueue->GetQueue(m_pkQueue->GetWriteIndex(), 0);
    EXPECT_EQ(1u, kLane.GetAllocatedSize());
    std::vector<std::uint32_t> kSizes;
    for (const char* pcName : {"1", "2", "3"})
    {
        m_pkQueue->Post(0, Make(pcName));
        // Capacity doubles only when a full ring gets another entry: 1 holds the first, the second
        // makes it 2, the third makes it 4.
        kSizes.push_back(kLane.GetAllocatedSize());
    }
    EXPECT_EQ((std::vector<std::uint32_t>{1, 2, 4}), kSizes);
    IdleUpdate();
    EXPECT_EQ((Names{"1", "2", "3"}), s_kRan);

    // Emptied, the ring starts again at slot 0 and never shrinks; a wrapped ring grows in queue order.
    const NiTQueue<CAppCommandBase*>& kRead = m_pkQueue->GetQueue(m_pkQueue->GetReadIndex(), 0);
    EXPECT_EQ(-1, kRead.GetHead());
    EXPECT_EQ(0u, kRead.GetTail());
    EXPECT_EQ(4u, kRead.GetAllocatedSize());
    NiTQueue<int> kInts;
    for (int i = 1; i <= 3; i++)
        kInts.Add(i);
    // Removing 1 and 2 frees the first two of four slots. Then 4 takes the last slot, 5 and 6 wrap
    // into the freed ones, and 7 finds the ring full and doubles it to 8.
    EXPECT_EQ(1, kInts.Remove());
    EXPECT_EQ(2, kInts.Remove());
    for (int i = 4; i <= 8; i++)
        kInts.Add(i); // wraps, then grows to 8
    EXPECT_EQ(8u, kInts.GetAllocatedSize());
    for (int i = 3; i <= 8; i++)
        EXPECT_EQ(i, kInts.Remove());
    EXPECT_TRUE(kInts.IsEmpty());
    // Removing from an empty ring returns 0 for int, which the caller can't tell from a stored 0;
    // IsEmpty can.
    EXPECT_EQ(0, kInts.Remove());
}

TEST_F(CAppCommandQueueTest, PostsOfSeveralPassesRunTogetherInOrder)
{
    // No idle update between passes: everything waits in the write buffer.
    for (const char* pcName : {"p1", "p2", "p3", "p4"})
        m_pkQueue->Post(0, Make(pcName));
    EXPECT_TRUE(s_kRan.empty());
    IdleUpdate();
    EXPECT_EQ((Names{"p1", "p2", "p3", "p4"}), s_kRan);
}

TEST_F(CAppCommandQueueTest, ClearAndDestructionDeleteWithoutRunning)
{
    m_pkQueue->Post(0, Make("r0"));
    m_pkQueue->Post(1, Make("r1"));
    // Moves r0 and r1 to the read buffer, so that Clear finds commands in both buffers.
    m_pkQueue->Swap();
    m_pkQueue->Post(1, Make("w1"));
    m_pkQueue->Post(0, Make("w0"));
    m_pkQueue->Clear();
    EXPECT_TRUE(s_kRan.empty());
    // Lane 0 of both buffers, then lane 1.
    EXPECT_EQ((Names{"r0", "w0", "r1", "w1"}), s_kDeleted);
    IdleUpdate();
    EXPECT_TRUE(s_kRan.empty());

    m_pkQueue->Post(0, Make("left"));
    // A lane that doesn't exist gets the command deleted at once, which is why "bad lane" precedes
    // "left" below. The null post leaves no trace.
    m_pkQueue->Post(7, Make("bad lane"));
    m_pkQueue->Post(0, nullptr);
    // TearDown calls this again, so it must also work with no instance.
    CAppCommandQueue::DestroyInstance();
    EXPECT_EQ((Names{"r0", "w0", "r1", "w1", "bad lane", "left"}), s_kDeleted);
    EXPECT_TRUE(s_kRan.empty());
}

// A second type for the registry to tell apart; its deletion isn't recorded in s_kDeleted.
class CountingCommand : public CAppCommandBase
{
    AppDeclareCommand(CountingCommand, CAppCommandBase)

        public : std::int32_t Execute() override
    {
        return 0;
    }
};

TEST(CAppCommandManagerTest, RegistersCreatesAndOwnsPrototypes)
{
    CAppCommandManager* pkManager = CAppCommandManager::Create();
    EXPECT_EQ(pkManager, CAppCommandManager::Create());
    auto* pkPrototype = new RecordingCommand;
    RegisterCommand("CID_RECORD", pkPrototype);
    RegisterCommand("CID_COUNT", new CountingCommand);
    // Ids count up from 0 in the order of registration.
    EXPECT_EQ(0, pkPrototype->GetID());
    EXPECT_EQ(1, pkManager->GetCommandID("CID_COUNT"));
    EXPECT_EQ(-1, pkManager->GetCommandID("cid_count"));
    EXPECT_STREQ("CID_COUNT", pkManager->GetCommandName(1));
    EXPECT_EQ(nullptr, pkManager->GetCommandName(2));
    EXPECT_EQ(nullptr, pkManager->GetCommandName(-1));

    pkPrototype->SetArgument("kept by the prototype");
    CAppCommandBase* pkFirst = pkManager->CreateCommand("CID_RECORD");
    CAppCommandBase* pkSecond = pkManager->CreateCommandByID(0);
    ASSERT_NE(nullptr, pkFirst);
    EXPECT_NE(pkFirst, pkSecond);
    EXPECT_NE(pkFirst, pkPrototype);
    EXPECT_EQ(-1, pkFirst->GetID()); // a fresh object: no id, no argument
    EXPECT_EQ("", static_cast<RecordingCommand*>(pkFirst)->m_kName);
    EXPECT_TRUE(NiIsExactKindOf(RecordingCommand::ms_kTypeRecord, pkSecond));
    std::unique_ptr<CAppCommandBase> spCounting(pkManager->CreateCommandByID(1));
    EXPECT_STREQ("CountingCommand", spCounting->GetTypeRecord()->GetName());
    // Created commands belong to the caller; the registry deletes only its prototypes.
    delete pkFirst;
    delete pkSecond;
    EXPECT_EQ(nullptr, pkManager->CreateCommand("CID_NONE"));
    EXPECT_EQ(nullptr, pkManager->CreateCommandByID(2));
    EXPECT_EQ(nullptr, pkManager->CreateCommandByID(-1));

    // A name registered again is bound to its new id; the old prototype keeps its id.
    auto* pkNewer = new RecordingCommand;
    RegisterCommand("CID_RECORD", pkNewer);
    EXPECT_EQ(2, pkManager->GetCommandID("CID_RECORD"));
    EXPECT_EQ(2, pkNewer->GetID());
    EXPECT_EQ(0, pkPrototype->GetID());
    // Two prototypes plus the newer one: rebinding a name neither replaces nor deletes the old
    // entry.
    EXPECT_EQ(3u, pkManager->GetPrototypeCount());

    s_kDeleted.clear();
    CAppCommandManager::DestroyInstance();
    EXPECT_EQ(nullptr, CAppCommandManager::GetInstance());
    // Ids 0 and 2, in id order; the counting prototype with id 1 records nothing.
    EXPECT_EQ((Names{"kept by the prototype", ""}), s_kDeleted);

    // Without a registry a registration deletes the prototype.
    s_kDeleted.clear();
    RegisterCommand("CID_LOST", Make("lost"));
    EXPECT_EQ((Names{"lost"}), s_kDeleted);
}

} // namespace

namespace
{
TEST(CAppCommandManagerTest, RegistrationsPastTheLastIdAreRefused)
{
    TestFolder kFolder(true); // the refusal's log line goes under the current folder
    CAppCommandManager* pkManager = CAppCommandManager::Create();
    // Fills every id from 0 to 65535, which makes 65536 prototypes, so the next registration is
    // the first to be refused.
    for (std::int32_t i = 0; i <= 65535; i++)
        ASSERT_EQ(i, pkManager->Register(("CID_N" + std::to_string(i)).c_str(), new CountingCommand));
    s_kDeleted.clear();
    auto* pkLate = new RecordingCommand;
    pkLate->SetArgument("late");
    RegisterCommand("CID_LATE", pkLate); // refused: the prototype is deleted, no id
    EXPECT_EQ((Names{"late"}), s_kDeleted);
    EXPECT_EQ(-1, pkManager->GetCommandID("CID_LATE"));
    EXPECT_EQ(65536u, pkManager->GetPrototypeCount());
    CAppCommandManager::DestroyInstance();
}
} // namespace
