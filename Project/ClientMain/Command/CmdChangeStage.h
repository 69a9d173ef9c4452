// CmdChangeStage ("CID_CHANGESTAGE"): replaces the current stage with a new one of a stage type, started in a
// state, with an argument text (the map to load). Its fields are filled only by SetTarget; the text argument of
// the command base is not taken. Usually handed to the current stage's exit state, which posts it to lane 0 of
// the command queue once its exit work is done. Main thread.
//
// CmdExitTownStage ("CID_EXITTOWNSTAGE"): named by the town's layouts; takes no argument and does nothing.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"
#include "NiRefString.h"

class CmdChangeStage : public CAppCommandBase
{
    AppDeclareCommand(CmdChangeStage, CAppCommandBase)

        public : CmdChangeStage() = default;

    void SetTarget(std::int32_t iStageType, std::int32_t iStateID, const NiRefString& kArgument);
    // CAppStageManager::ChangeStage with the three values; 0.
    std::int32_t Execute() override;

    std::int32_t GetStageType() const { return m_iStageType; }
    std::int32_t GetStateID() const { return m_iStateID; }
    const char* GetArgument() const override { return m_kArgument.GetText(); }

private:
    std::int32_t m_iStageType = 0;
    std::int32_t m_iStateID = 0;
    NiRefString m_kArgument;
};

class CmdExitTownStage : public CAppCommandBase
{
    AppDeclareCommand(CmdExitTownStage, CAppCommandBase)

        public : std::int32_t Execute() override
    {
        return 0;
    }
};
