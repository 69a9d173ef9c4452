/*
 * Drives the timer manager with chosen clock values and checks which callbacks run, in what order,
 * and when timers are deleted. RecordingTimer writes its ticks, expiries and deletion to one
 * shared event list, and the fixture's Slots reads back the order of the timers still held. The
 * event list is emptied before each test and the manager destroyed after it, so no timer or name
 * id carries over.
 */
#include "CTimerCommandMgr.h"

#include "AppLog.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> s_kEvents;

class RecordingTimer : public CTimerCommand
{
public:
    explicit RecordingTimer(std::string kName, int iRepeats = 0) : m_kName(std::move(kName)), m_iRepeats(iRepeats) {}
    // The manager deletes its timers, so deletion is recorded in a list that outlives them.
    ~RecordingTimer() override { s_kEvents.push_back("delete " + m_kName); }
    bool OnTick(float fNow) override
    {
        // Throws an int, which a handler for std::exception would not catch, and does so before
        // the tick is recorded.
        if (m_bThrow)
            throw 7;
        s_kEvents.push_back("tick " + m_kName + " " + std::to_string(int(fNow)));
        return false;
    }
    bool OnExpire() override
    {
        s_kEvents.push_back("expire " + m_kName);
        for (const std::string& kName : m_kRemoveOnExpire)
            CTimerCommandMgr::GetInstance()->Remove(kName.c_str());
        // The comparison uses the old count: 0 finishes at the first expiry, while 5 restarts five
        // times and finishes at the sixth.
        if (m_iRepeats-- > 0)
        {
            // The new run starts at the old end, not at the current time, so late updates cause no
            // drift: a run from 0 lasting 1 restarts at 1 even when the update comes at 2.
            Start(GetStartTime() + GetDuration(), GetDuration());
            return false;
        }
        return true;
    }

    std::string m_kName;
    int m_iRepeats;
    bool m_bThrow = false;
    std::vector<std::string> m_kRemoveOnExpire; // timer names removed from OnExpire
};

class CTimerCommandMgrTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_kEvents.clear();
        m_pkTimers = CTimerCommandMgr::GetInstance();
    }
    // A new instance numbers names from 1 again, which NamesKeepTheirIdsForTheRun relies on.
    void TearDown() override { CTimerCommandMgr::DestroyInstance(); }

    std::vector<std::string> Slots() const
    {
        std::vector<std::string> kNames;
        for (std::int32_t i = 0; i < m_pkTimers->GetCount(); i++)
        {
            // The cast holds because these tests add only RecordingTimer objects. A gap among the
            // counted slots shows up as (empty).
            auto* pkTimer = static_cast<RecordingTimer*>(m_pkTimers->GetAt(i));
            kNames.push_back(pkTimer ? pkTimer->m_kName : "(empty)");
        }
        return kNames;
    }

    CTimerCommandMgr* m_pkTimers = nullptr;
};

using Texts = std::vector<std::string>;

TEST_F(CTimerCommandMgrTest, TicksThroughTheDurationAndExpiresAfterIt)
{
    EXPECT_FALSE(m_pkTimers->Update(0.0f)); // no timers
    // Start 5 plus duration 10 gives the end 15, which still counts as running: 15 ticks and 15.5
    // expires.
    m_pkTimers->Add(new RecordingTimer("t"), "T", 5.0f, 10.0f);
    for (float fNow : {5.0f, 14.0f, 15.0f, 15.5f})
        EXPECT_TRUE(m_pkTimers->Update(fNow));
    EXPECT_EQ((Texts{"tick t 5", "tick t 14", "tick t 15", "expire t", "delete t"}), s_kEvents);
    EXPECT_EQ(0, m_pkTimers->GetCount());
    EXPECT_EQ(nullptr, m_pkTimers->GetAt(0)); // the slot is empty again
}

TEST_F(CTimerCommandMgrTest, NamesKeepTheirIdsForTheRun)
{
    EXPECT_EQ(1, m_pkTimers->Add(new RecordingTimer("x1"), "X", 0, 1)->GetTimerID());
    EXPECT_EQ(2, m_pkTimers->Add(new RecordingTimer("y"), "Y", 0, 1)->GetTimerID());
    EXPECT_EQ(1, m_pkTimers->Add(new RecordingTimer("x2"), "X", 0, 1)->GetTimerID());
    m_pkTimers->Remove("never"); // creates no id
    EXPECT_EQ(0, m_pkTimers->FindTimerID("never"));
    EXPECT_EQ(3, m_pkTimers->Add(new RecordingTimer("z"), "Z", 0, 1)->GetTimerID());

    // Remove deletes the first timer of the name only, and the rest close up in order.
    m_pkTimers->Remove("X");
    EXPECT_EQ((Texts{"y", "x2", "z"}), Slots());
    m_pkTimers->RemoveAll();
    EXPECT_EQ(0, m_pkTimers->GetCount());
    // RemoveAll empties the slots but keeps the name table, so X gets id 1 again and not 4.
    EXPECT_EQ(1, m_pkTimers->Add(new RecordingTimer("x3"), "X", 0, 1)->GetTimerID());
}

TEST_F(CTimerCommandMgrTest, FinishedTimersLeaveTheOthersInOrder)
{
    m_pkTimers->Add(new RecordingTimer("a"), "A", 0.0f, 10.0f);
    m_pkTimers->Add(new RecordingTimer("b"), "B", 0.0f, 1.0f);
    m_pkTimers->Add(new RecordingTimer("c"), "C", 0.0f, 10.0f);
    m_pkTimers->Add(new RecordingTimer("r", 5), "R", 0.0f, 1.0f); // repeats
    m_pkTimers->Update(2.0f);
    EXPECT_EQ((Texts{"a", "c", "r"}), Slots());
    EXPECT_EQ(3, m_pkTimers->GetCount());
    // r restarted at 1 with duration 1, so at 3.5 it is past its end at 2 and restarts again,
    // keeping its slot.
    m_pkTimers->Update(3.5f);
    EXPECT_EQ((Texts{"a", "c", "r"}), Slots());
}

TEST_F(CTimerCommandMgrTest, ACallbackMayRemoveTimersDuringTheUpdate)
{
    struct Case
    {
        Texts kRemoved; // names B removes when it expires
        Texts kEvents;  // callbacks and deletions of one update, in order
        Texts kLeft;    // slots after the update
    };
    const Case akCases[] = {
        // B removes A, already updated in this pass: A goes after the pass, C keeps its turn and its slot.
        {{"A"}, {"tick a 2", "expire b", "tick c 2", "delete a", "delete b"}, {"c"}},
        // B removes C before C's turn: C is not updated.
        {{"C"}, {"tick a 2", "expire b", "delete b", "delete c"}, {"a"}},
        // B removes itself and then finishes: deleted once.
        {{"B", "A"}, {"tick a 2", "expire b", "tick c 2", "delete a", "delete b"}, {"c"}},
    };
    for (const Case& kCase : akCases)
    {
        auto* pkB = new RecordingTimer("b");
        pkB->m_kRemoveOnExpire = kCase.kRemoved;
        m_pkTimers->Add(new RecordingTimer("a"), "A", 0.0f, 10.0f);
        m_pkTimers->Add(pkB, "B", 0.0f, 1.0f);
        m_pkTimers->Add(new RecordingTimer("c"), "C", 0.0f, 10.0f);
        s_kEvents.clear();
        EXPECT_TRUE(m_pkTimers->Update(2.0f));
        // Deletions follow slot order, not the order of the Remove calls: the last case removes B
        // before A, yet a is deleted first.
        EXPECT_EQ(kCase.kEvents, s_kEvents);
        EXPECT_EQ(kCase.kLeft, Slots());
        EXPECT_EQ(std::int32_t(kCase.kLeft.size()), m_pkTimers->GetCount());
        EXPECT_EQ(nullptr, m_pkTimers->GetAt(m_pkTimers->GetCount()));
        m_pkTimers->RemoveAll();
    }
}

TEST_F(CTimerCommandMgrTest, The257thTimerIsRefused)
{
    for (int i = 0; i < CTimerCommandMgr::MAX_TIMERS; i++)
        ASSERT_NE(nullptr, m_pkTimers->Add(new RecordingTimer("n"), "N", 0, 100));
    s_kEvents.clear();
    // Add deletes a timer it refuses, so the caller gives up ownership even when the answer is
    // null.
    EXPECT_EQ(nullptr, m_pkTimers->Add(new RecordingTimer("late"), "N", 0, 100));
    EXPECT_EQ((Texts{"delete late"}), s_kEvents);
    EXPECT_EQ(256, m_pkTimers->GetCount());
    EXPECT_EQ(nullptr, m_pkTimers->Add(nullptr, "N", 0, 100));
}

void FixedDay(SYSTEMTIME* pkTime)
{
    *pkTime = SYSTEMTIME{};
    pkTime->wYear = 2026;
    pkTime->wMonth = 12;
    pkTime->wDay = 12;
}

TEST_F(CTimerCommandMgrTest, AnExceptionIsLoggedAndUpdateAnswersFalse)
{
    TestFolder kFolder(true);
    SetExceptLogTimeSource(FixedDay);
    // Slot order matters here: done expires before the throw, and after gets no turn in this pass.
    m_pkTimers->Add(new RecordingTimer("done"), "D", 0.0f, 1.0f);
    auto* pkThrowing = new RecordingTimer("throws");
    pkThrowing->m_bThrow = true;
    m_pkTimers->Add(pkThrowing, "T", 0.0f, 10.0f);
    m_pkTimers->Add(new RecordingTimer("after"), "A", 0.0f, 10.0f);
    EXPECT_FALSE(m_pkTimers->Update(2.0f));
    SetExceptLogTimeSource(nullptr);
    // The finished timer is gone, the rest wait for the next update.
    EXPECT_EQ((Texts{"throws", "after"}), Slots());
    const std::string kLog = kFolder.ReadFile("Except_20261212.txt");
    EXPECT_NE(kLog.find("bool CTimerCommandMgr::Update( float fTime )\n"), std::string::npos) << kLog;
    EXPECT_NE(kLog.find("AppTimerCommand(226)"), std::string::npos) << kLog;
}

} // namespace
