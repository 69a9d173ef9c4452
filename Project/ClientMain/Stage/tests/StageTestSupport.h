// Test stages and states that write what happens to them into one trace.
#pragma once

#include <string>
#include <vector>

#include "CAppCommandBase.h"
#include "CAppCommandQueue.h"
#include "CAppStageBase.h"
#include "CAppStageStateBase.h"

inline std::vector<std::string> g_kStageTrace;

class TraceState : public CAppStageStateBase
{
    NiDeclareTypeRecord(TraceState, CAppStageStateBase)

public:
    explicit TraceState(int32_t iID) { SetStateID(iID); }
    ~TraceState() override { g_kStageTrace.push_back("delete" + std::to_string(GetStateID())); }
    void EnterState() override { g_kStageTrace.push_back("enter" + std::to_string(GetStateID())); }
    void ExitState() override { g_kStageTrace.push_back("exit" + std::to_string(GetStateID())); }
    void Render(NiRenderer*) override { g_kStageTrace.push_back("render" + std::to_string(GetStateID())); }
    void RenderUI(NiRenderer*) override { g_kStageTrace.push_back("ui" + std::to_string(GetStateID())); }
};

class TraceStage : public CAppStageBase
{
    NiDeclareTypeRecord(TraceStage, CAppStageBase)

public:
    explicit TraceStage(int32_t iStates = 3)
    {
        for (int32_t i = 0; i < iStates; ++i)
            AddState(new TraceState(i));
    }
    ~TraceStage() override { g_kStageTrace.push_back("delete stage"); }
    void Terminate() override
    {
        g_kStageTrace.push_back("terminate");
        CAppStageBase::Terminate();
    }
};

// Counts its runs and deletions.
inline int g_iCommandRuns = 0;
inline int g_iCommandDeletes = 0;

class TraceCommand : public CAppCommandBase
{
    AppDeclareCommand(TraceCommand, CAppCommandBase)

        public : ~TraceCommand() override
    {
        ++g_iCommandDeletes;
    }
    std::int32_t Execute() override
    {
        ++g_iCommandRuns;
        return 0;
    }
};

// A command that keeps the argument it was given.
class ArgumentCommand : public CAppCommandBase
{
    AppDeclareCommand(ArgumentCommand, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override
    {
        m_kArgument = pcArgument ? pcArgument : "";
        return true;
    }
    const char* GetArgument() const override { return m_kArgument.c_str(); }
    std::int32_t Execute() override { return 0; }

    std::string m_kArgument;
};

// The arguments of the commands posted to lane 0 since the last call, each after its class name and a space with
// bWithClass (taken out and deleted unrun).
inline std::vector<std::string> TakePosted(bool bWithClass = false)
{
    CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
    std::vector<std::string> kPosted;
    auto& kLane = const_cast<NiTQueue<CAppCommandBase*>&>(pkQueue->GetQueue(pkQueue->GetWriteIndex(), 0));
    while (CAppCommandBase* pkCommand = kLane.Remove())
    {
        const std::string kArgument = pkCommand->GetArgument() ? pkCommand->GetArgument() : "";
        kPosted.push_back(bWithClass ? std::string(pkCommand->GetTypeRecord()->GetName()) + " " + kArgument
                                     : kArgument);
        delete pkCommand;
    }
    return kPosted;
}

// The UI singletons the login screens make (UI manager, message boxes, focus, mouse-over, input method, ids and the
// texture cache), destroyed in that order.
void DestroyLoginScreenUI();
