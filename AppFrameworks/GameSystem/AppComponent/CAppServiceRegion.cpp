/*
 * Keeps the region record in a function-local static, built on the first call.
 */
#include "CAppServiceRegion.h"

CAppServiceRegion* CAppServiceRegion::GetInstance()
{
    static CAppServiceRegion s_kRegion;
    return &s_kRegion;
}
