/*
 * Checks which argument a control's command links hand to their commands, in what order links fire
 * and how they are counted. The fixture registers two recording commands, and firing a link only
 * queues its command. A test therefore calls RunQueue, which swaps the queue and executes lane 0,
 * before it reads s_kRuns. That list is shared by all tests, so it is cleared in SetUp and again
 * between steps.
 */
#include "UICommandLink.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "UITestSupport.h"

namespace
{
std::vector<std::string> s_kRuns;

// Records its tag and argument when it runs ("<null>" for a null argument).
class CmdRecordArgument : public CAppCommandBase
{
public:
    // The copy takes the tag but starts with an empty argument, so SetArgument has to reach the
    // copy itself.
    CAppCommandBase* Clone() const override { return new CmdRecordArgument(m_cTag); }
    explicit CmdRecordArgument(char cTag) : m_cTag(cTag) {}
    bool SetArgument(const char* pcArgument) override
    {
        m_kArgument = pcArgument ? pcArgument : "<null>";
        return true;
    }
    std::int32_t Execute() override
    {
        s_kRuns.push_back(std::string(1, m_cTag) + ":" + m_kArgument);
        return 0;
    }

private:
    char m_cTag;
    std::string m_kArgument;
};
} // namespace

class UICommandLinkTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        s_kRuns.clear();
        CAppCommandManager::Create();
        m_iFirst = CAppCommandManager::GetInstance()->Register("CID_FIRST", new CmdRecordArgument('F'));
        m_iSecond = CAppCommandManager::GetInstance()->Register("CID_SECOND", new CmdRecordArgument('S'));
    }
    void TearDown() override
    {
        // The queue goes before the manager, so no queued command outlives the registered
        // prototypes.
        CAppCommandQueue::DestroyInstance();
        CAppCommandManager::DestroyInstance();
        UITest::TearDown();
    }
    static void RunQueue()
    {
        CAppCommandQueue::GetInstance()->Swap();
        CAppCommandQueue::GetInstance()->ExecuteLane0();
    }

    std::int32_t m_iFirst = -1;
    std::int32_t m_iSecond = -1;
};

TEST_F(UICommandLinkTest, ArgumentsByForceAndOwnParameter)
{
    struct Case
    {
        const char* pcOwn;
        const char* pcCaller;
        bool bForce;
        const char* pcExpected;
    };
    // The link's own "3" beats the caller's "7" until force turns that round. The last two rows
    // have the caller's argument arrive as given, null included.
    const Case akCases[] = {
        {"3", "7", false, "3"},
        {"3", "7", true, "7"},
        {"", nullptr, false, "<null>"},
        {"", "row 2", false, "row 2"},
    };
    for (const Case& kCase : akCases)
    {
        s_kRuns.clear();
        // A fresh control for each case keeps the count at one link.
        NiRefPtr<UITestControl> spControl = Control(nullptr, 0, 0, 1, 1);
        spControl->AddCommandLink(m_iFirst, kCase.pcOwn);
        EXPECT_EQ(spControl->ExecuteCommandLinks(kCase.pcCaller, kCase.bForce), 1u);
        EXPECT_TRUE(s_kRuns.empty()) << "commands run in the next idle pass, not at once";
        RunQueue();
        ASSERT_EQ(s_kRuns.size(), 1u);
        EXPECT_EQ(s_kRuns[0], std::string("F:") + kCase.pcExpected);
    }
}

TEST_F(UICommandLinkTest, ListsFireInOrderAndCountEveryLink)
{
    NiRefPtr<UITestControl> spControl = Control(nullptr, 0, 0, 1, 1);
    // A command ID of -1 adds nothing, and the list is not even created for it.
    spControl->AddCommandLink(-1, "ignored");
    EXPECT_EQ(spControl->GetCommandLinkList(), nullptr);
    spControl->AddCommandLink(m_iSecond, "b");
    spControl->AddCommandLink(m_iFirst, "a");
    spControl->AddCommandLink(500, "no prototype");
    // ID 500 is not registered, yet its link counts among the three fired; only two commands then
    // run.
    EXPECT_EQ(spControl->ExecuteCommandLinks(nullptr, false), 3u);
    RunQueue();
    // The order is that of adding: the second registered command was added first and runs first.
    EXPECT_EQ(s_kRuns, (std::vector<std::string>{"S:b", "F:a"}));
    EXPECT_EQ(spControl->GetCommandLink(3), nullptr);

    s_kRuns.clear();
    // A list without a control follows the same rule: one link counted, nothing run.
    UICommandLinkList kOnly;
    kOnly.Add(new UICommandLink(500, "x"));
    EXPECT_EQ(kOnly.Execute(nullptr, false), 1u);
    RunQueue();
    EXPECT_TRUE(s_kRuns.empty());
    spControl->ClearCommandLinks();
    EXPECT_EQ(spControl->GetCommandLinkList(), nullptr);
}
