// The quick-slot commands read their numbers and drive the bar only when it exists.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAppQuickSlotServicesStub.h"
#include "CAppQuickSlotSystem.h"
#include "CmdQuickSlot.h"

namespace
{
// Runs the quick-slot commands first without a bar and then against a real one, whose rows, mode
// and removal requests are checked. The commands are never handed the bar; they reach the current
// singleton, so creating and destroying it decides whether they have an effect. The steps share
// that one bar, and each expectation builds on the state left by the step before.
template <class T> void RunQuickSlotCommand(const char* pcArgument)
{
    T kCommand;
    // Null skips SetArgument altogether, which differs from passing an empty text.
    if (pcArgument)
        kCommand.SetArgument(pcArgument);
    kCommand.Execute();
}

struct RemoveRecorder : CAppQuickSlotServicesStub
{
    void SendRemove(uint16_t usSlot) override { m_kRemoved.push_back(usSlot); }
    std::vector<uint16_t> m_kRemoved;
};
} // namespace

TEST(CmdQuickSlotTest, CommandsReadTheirNumbersAndLeaveAMissingBarAlone)
{
    RunQuickSlotCommand<CmdNextQuickSlotSet>(nullptr);
    RunQuickSlotCommand<CmdSetQuickSlotSet>("2");
    EXPECT_EQ(CAppQuickSlotSystem::GetInstancePointer(), nullptr);

    RemoveRecorder kServices;
    CAppQuickSlotServices::Set(&kServices);
    CAppQuickSlotSystem* pkBar = new CAppQuickSlotSystem("");
    struct Case
    {
        const char* m_pcArgument;
        int32_t m_iRows;
    };
    // A malformed argument leaves the rows as they were; a large one is clamped.
    const Case akCases[] = {{"2", 2}, {"x", 2}, {"", 2}, {"9", 4}, {"-3", 0}, {"1", 1}};
    // The order matters: "x" and "" expect 2 only because the first case set 2, and the last case
    // leaves 1 row for the steps up and down that follow.
    for (const Case& kCase : akCases)
    {
        RunQuickSlotCommand<CmdSetQuickSlotSet>(kCase.m_pcArgument);
        EXPECT_EQ(pkBar->GetLandRows(), kCase.m_iRows) << kCase.m_pcArgument;
    }
    RunQuickSlotCommand<CmdNextQuickSlotSet>(nullptr);
    EXPECT_EQ(pkBar->GetLandRows(), 2);
    RunQuickSlotCommand<CmdPrevQuickSlotSet>(nullptr);
    EXPECT_EQ(pkBar->GetLandRows(), 1);
    RunQuickSlotCommand<CmdToggleQuickSlotMode>(nullptr);
    EXPECT_EQ(pkBar->GetMode(), CAppQuickSlotSystem::MODE_SEA);

    RunQuickSlotCommand<CmdUnlinkQuickSlot>("17");
    RunQuickSlotCommand<CmdUnlinkQuickSlot>("120");
    RunQuickSlotCommand<CmdUnlinkQuickSlot>("-1");
    RunQuickSlotCommand<CmdUseQuickSlot>("70000");
    // Comparing the whole list shows that 17 was removed once and that 120 and -1 asked for no
    // removal.
    EXPECT_EQ(kServices.m_kRemoved, std::vector<uint16_t>({17}));

    CAppQuickSlotSystem::DestroyInstance();
    // The recorder is a local object, so its pointer must be withdrawn before the test returns.
    CAppQuickSlotServices::Set(nullptr);
}
