/*
 * Keeps the one installed bank services pointer; Get answers null until Set runs.
 */
#include "CAppBankServices.h"

namespace
{
CAppBankServices* s_pkBankServices = nullptr;
} // namespace

CAppBankServices* CAppBankServices::Get()
{
    return s_pkBankServices;
}

void CAppBankServices::Set(CAppBankServices* pkServices)
{
    s_pkBankServices = pkServices;
}
