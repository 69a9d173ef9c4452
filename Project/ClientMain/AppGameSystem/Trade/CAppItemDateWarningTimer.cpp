/*
 * Shows a slot's expiry warning and rearms itself for the next one. The text shown was worked out
 * one step earlier, while ComputeWarning supplies the text and delay for the step after.
 */
#include "CAppItemDateWarningTimer.h"

#include <cstdio>
#include <utility>

#include "CAppCashItemExpirySystem.h"
#include "CAppItemDateServices.h"

CAppItemDateWarningTimer::CAppItemDateWarningTimer(std::int32_t iStorage, std::uint16_t usSlot, std::string kItemName,
                                                   std::string kTimeText)
    : m_kTimeText(std::move(kTimeText)), m_kItemName(std::move(kItemName)), m_usSlot(usSlot), m_iStorage(iStorage)
{
}

std::string CAppItemDateWarningTimer::TimerName(std::int32_t iStorage, std::uint16_t usSlot)
{
    char acName[40];
    // Storage 1, slot 7 gives "ITEMDATE_CMD_1_007". Three digits is a minimum width, so slot 1234
    // keeps all four.
    std::snprintf(acName, sizeof acName, "ITEMDATE_CMD_%d_%03u", static_cast<int>(iStorage), unsigned(usSlot));
    return acName;
}

bool CAppItemDateWarningTimer::OnExpire()
{
    CAppItemDateServices* pkServices = CAppCashItemExpirySystem::GetServices();
    CAppCashItemExpirySystem* pkSystem = CAppCashItemExpirySystem::GetInstancePointer();
    if (!pkServices || !pkSystem)
        return true;
    pkServices->ShowDateLimit(m_kItemName, m_kTimeText);
    std::string kText;
    const float fDelay = pkSystem->ComputeWarning(m_iStorage, m_usSlot, kText);
    // True ends the timer; false means it was started again.
    if (fDelay <= 0.0f)
        return true;
    m_kTimeText = kText;
    Start(pkServices->GetClientTime(), fDelay);
    return false;
}
