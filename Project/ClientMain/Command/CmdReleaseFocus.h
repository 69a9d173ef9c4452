// CmdReleaseFocus ("CID_RELEASEFOCUS"): the Escape key of the land and sea hot keys; the escape key chain closes
// its first open window. Takes no argument. Main thread.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"

class CmdReleaseFocus : public CAppCommandBase
{
    AppDeclareCommand(CmdReleaseFocus, CAppCommandBase)

        public : std::int32_t Execute() override;
};
