// The job change commands of the NPC dialog: the occupation list (CmdChangeOccupationList: the level or wrong-NPC
// message), the four job selections (CmdSelectWarriorJob, CmdSelectExplorerJob, CmdSelectNoblesseJob,
// CmdSelectSouleJob: the choice 1 or 2 in their argument) and the request (CmdSendChangeJob). They drive
// JobChangeCommandTarget, which the job change system implements and installs when it is made; without a target
// they do nothing. Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"

class JobChangeCommandTarget
{
public:
    virtual ~JobChangeCommandTarget() = default;

    static JobChangeCommandTarget* Get();
    // Installs a target (null removes it); the caller keeps ownership.
    static void Set(JobChangeCommandTarget* pkTarget);

    virtual void ShowOccupationCheck() = 0;
    virtual void SelectJob(std::int32_t iChoice) = 0;
    virtual void RequestJobChange() = 0;
};

class CmdChangeOccupationList : public CAppCommandBase
{
    AppDeclareCommand(CmdChangeOccupationList, CAppCommandBase)

        public : std::int32_t Execute() override;
};

// A job selection: its argument's number is the choice (a missing argument is refused).
class CmdSelectJobBase : public CAppCommandBase
{
public:
    bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;
    std::int32_t GetChoice() const { return m_iChoice; }

private:
    std::int32_t m_iChoice = 0;
};

#define DECLARE_SELECT_JOB_COMMAND(classname)                                                                          \
    class classname : public CmdSelectJobBase                                                                          \
    {                                                                                                                  \
        AppDeclareCommand(classname, CAppCommandBase)                                                                  \
    };

DECLARE_SELECT_JOB_COMMAND(CmdSelectWarriorJob)
DECLARE_SELECT_JOB_COMMAND(CmdSelectExplorerJob)
DECLARE_SELECT_JOB_COMMAND(CmdSelectNoblesseJob)
DECLARE_SELECT_JOB_COMMAND(CmdSelectSouleJob)
#undef DECLARE_SELECT_JOB_COMMAND

class CmdSendChangeJob : public CAppCommandBase
{
    AppDeclareCommand(CmdSendChangeJob, CAppCommandBase)

        public : std::int32_t Execute() override;
};
