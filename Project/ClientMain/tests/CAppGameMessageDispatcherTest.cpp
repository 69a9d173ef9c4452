// The dispatcher sends each output type where its table says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CAppGameMessageDispatcher.h"
#include "CAppGameMessageOutput.h"
#include "CAppStringEntry.h"

namespace
{
// Turns each output call into one string, so a single vector comparison checks the target, the
// arguments and the order of the calls.
class RecordingOutput : public CAppGameMessageOutput
{
public:
    void AddChatLine(int32_t iKind, const char* pcText) override
    {
        m_kCalls.push_back("chat" + std::to_string(iKind) + ":" + pcText);
    }
    void AddCenterMessage(const char* pcText) override { m_kCalls.push_back(std::string("centre:") + pcText); }
    bool IsTalking() const override { return m_bTalking; }
    void SetPortraitScript(const char* pcText) override { m_kCalls.push_back(std::string("portrait:") + pcText); }
    void ShowMessageBox(const char* pcTitle, const char* pcText, int32_t iKind, int32_t iPosition, bool bModal) override
    {
        // Kind and position are joined without a separator, then "m" or "-" for modal: a blank
        // title with kind 0, position 0 and no modality gives "box[ ]00-:t".
        m_kCalls.push_back(std::string("box[") + pcTitle + "]" + std::to_string(iKind) + std::to_string(iPosition) +
                           (bModal ? "m" : "-") + ":" + pcText);
    }

    bool m_bTalking = false;
    std::vector<std::string> m_kCalls;
};
} // namespace

TEST(CAppGameMessageDispatcherTest, OutputTypesGoWhereTheTableSays)
{
    struct Case
    {
        int32_t iType;
        bool bTalking;
        std::vector<std::string> kCalls;
    };
    // Type 4 has two rows because its result depends on IsTalking; type 3 fixes the order, centre
    // before chat.
    const Case akCases[] = {
        {0, false, {"chat11:t"}},    {1, false, {"centre:t"}},
        {2, false, {"chat11:t"}},    {3, false, {"centre:t", "chat11:t"}},
        {4, true, {"portrait:t"}},   {4, false, {}}, // no NPC dialog open: dropped
        {5, false, {"box[ ]00-:t"}}, {6, false, {"centre:t"}},
        {9, false, {"centre:t"}},
    };
    CAppGameMessageDispatcher* pkDispatcher = CAppGameMessageDispatcher::GetInstance();
    for (const Case& kCase : akCases)
    {
        // A new recorder for each case keeps the calls of earlier rows out of the comparison.
        RecordingOutput kOutput;
        kOutput.m_bTalking = kCase.bTalking;
        pkDispatcher->SetOutput(&kOutput);
        CAppStringEntry kEntry("KEY", "t", kCase.iType);
        kEntry.SetDisplayText("t");
        pkDispatcher->Dispatch(&kEntry);
        // The null entry must add no call, since the comparison below covers both dispatches.
        pkDispatcher->Dispatch(nullptr);
        EXPECT_EQ(kOutput.m_kCalls, kCase.kCalls) << "type " << kCase.iType;
    }
    // The last recorder died with the loop, so the shared dispatcher must drop its pointer before
    // the next dispatch.
    pkDispatcher->SetOutput(nullptr);
    // Without installed outputs every text is dropped quietly.
    CAppStringEntry kEntry("KEY", "t", 5);
    // Nothing is left to compare here; the check is that the call returns.
    pkDispatcher->Dispatch(&kEntry);
}
