// CmdExitClient ("CID_EXITCLIENT"): ends the client through its normal shut-down: posts WM_DESTROY to the main
// window, whose procedure ends the message loop; the start-up's reverse order then runs. Fired by the quit
// confirmation and by the boxes that offer only quitting (the server closed the connection, a refused version).
// Takes no argument. Main thread.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"

class CmdExitClient : public CAppCommandBase
{
    AppDeclareCommand(CmdExitClient, CAppCommandBase)

        public : std::int32_t Execute() override;
};
