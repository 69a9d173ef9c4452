// The dialog's modal loop and its end: a timer handler ends it, the IDOK / IDCANCEL commands end it with their
// result, and EndDialog from another thread wakes the loop.
#include <gtest/gtest.h>

#include <thread>

#include <afxwin.h>

namespace
{
class TimedDialog : public CDialog
{
public:
    TimedDialog() : CDialog(100) {}
    BOOL OnInitDialog() override
    {
        m_bInitialised = true;
        // Timer 7 fires after about 10 ms, once DoModal's loop dispatches messages, and ends that
        // loop through OnTimer.
        SetTimer(7, 10);
        return TRUE;
    }
    void OnTimer(UINT_PTR nIDEvent) override
    {
        if (nIDEvent == 7)
        {
            // Stopped first, so that no second tick calls EndDialog again.
            KillTimer(7);
            EndDialog(42);
        }
    }
    bool m_bInitialised = false;
};

class PlainDialog : public CDialog
{
public:
    PlainDialog() : CDialog(101) {}
};

TEST(CDialogTest, DoModalRunsUntilATimerEndsTheDialog)
{
    TimedDialog kDialog;
    EXPECT_EQ(kDialog.DoModal(), 42);
    EXPECT_TRUE(kDialog.m_bInitialised);
    // DoModal destroys the window before it returns, and WM_NCDESTROY clears m_hWnd.
    EXPECT_EQ(kDialog.m_hWnd, nullptr);
}

TEST(CDialogTest, OkAndCancelCommandsEndWithTheirResults)
{
    for (const int iCommand : {IDOK, IDCANCEL})
    {
        PlainDialog kDialog;
        ASSERT_TRUE(kDialog.Create(200, 100));
        EXPECT_FALSE(kDialog.IsEnded());
        // Sent, not posted: the handler has run when SendMessage returns, so no pumping is needed.
        kDialog.SendMessage(WM_COMMAND, WPARAM(iCommand));
        EXPECT_TRUE(kDialog.IsEnded());
        EXPECT_EQ(kDialog.GetModalResult(), iCommand);
    }
}

TEST(CDialogTest, ClosingTheWindowIsTheCancelCommand)
{
    PlainDialog kDialog;
    ASSERT_TRUE(kDialog.Create(200, 100));
    kDialog.PostMessage(WM_CLOSE);
    // A posted message waits in the queue until something dispatches it.
    kDialog.PumpPendingMessages();
    EXPECT_TRUE(kDialog.IsEnded());
    EXPECT_EQ(kDialog.GetModalResult(), IDCANCEL);
}

TEST(CDialogTest, EndDialogFromAnotherThreadWakesTheModalLoop)
{
    class WorkerDialog : public CDialog
    {
    public:
        WorkerDialog() : CDialog(102) {}
        ~WorkerDialog() override
        {
            // Joined before the CDialog part goes away, as the thread uses it; destroying a
            // std::thread that is still joinable would also terminate the program.
            if (m_kWorker.joinable())
                m_kWorker.join();
        }
        BOOL OnInitDialog() override
        {
            // May run before or after DoModal enters its loop; either way the flag and the posted
            // WM_NULL end it.
            m_kWorker = std::thread([this] { EndDialog(IDOK); });
            return TRUE;
        }
        std::thread m_kWorker;
    };
    WorkerDialog kDialog;
    EXPECT_EQ(kDialog.DoModal(), IDOK);
}
} // namespace
