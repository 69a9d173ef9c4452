/*
 * Takes over the result: the projectile gets it, or it is deleted here.
 */
#include "CAppFiredAttack.h"

#include "CAppAttackProjectile.h"
#include "CAppAttackResult.h"

void CAppFiredAttack::AddResult(CAppAttackResult* pkResult)
{
    if (m_pkEffect)
        m_pkEffect->AddAttackResult(pkResult);
    else
        delete pkResult;
}
