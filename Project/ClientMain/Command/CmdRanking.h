// "CID_OPENRANKING": opens the ranking window, or closes its page when it shows (CAppRankingSystem::Open).
// Registered with the ranking window's client link. Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"

class CmdOpenRanking : public CAppCommandBase
{
    AppDeclareCommand(CmdOpenRanking, CAppCommandBase)

        public : std::int32_t Execute() override;
};
