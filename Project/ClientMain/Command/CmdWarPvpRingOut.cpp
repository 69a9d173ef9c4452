/*
 * Starts or removes the ring-out countdown; one registry name serves both paths, so a repeated
 * notice replaces the running countdown.
 */
#include "CmdWarPvpRingOut.h"

#include "CAppBattleStartCountdown.h"
#include "CAppTimeLimitObjectManager.h"

std::int32_t CmdWarPvpRingOut::Execute()
{
    CAppTimeLimitObjectManager* pkManager = CAppTimeLimitObjectManager::GetInstance();
    if (!m_bOut)
    {
        pkManager->RemoveByName(CAppBattleStartCountdown::REGISTRY_NAME);
        return 0;
    }
    auto* pkCountdown = new CAppBattleStartCountdown;
    // The cast before dividing keeps fractions: 2500 ms gives 2.5 s.
    pkCountdown->Start(static_cast<float>(m_uiMilliseconds) / 1000.0f, 1);
    pkManager->Add(pkCountdown, CAppBattleStartCountdown::REGISTRY_NAME, CAppTimeLimitObjectManager::POLICY_REPLACE,
                   true);
    return 0;
}
