/*
 * Passes the command straight to the ranking system, creating no window itself.
 */
#include "CmdRanking.h"

#include "CAppRankingSystem.h"

std::int32_t CmdOpenRanking::Execute()
{
    CAppRankingSystem::GetInstance()->Open();
    return 0;
}
