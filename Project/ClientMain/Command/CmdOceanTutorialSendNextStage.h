// CmdOceanTutorialSendNextStage ("CID_SENDNEXTSTAGE"): the sea tutorial's next button. The tutorial's step machine
// moves on to the next step on its next update (step state 2). Nothing when the sea tutorial cannot be made. Main
// thread only; Execute returns 0.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"

class CmdOceanTutorialSendNextStage : public CAppCommandBase
{
    AppDeclareCommand(CmdOceanTutorialSendNextStage, CAppCommandBase) public : std::int32_t Execute() override;
};
