#include "CAppNetGameServices.h"

namespace
{
CAppNetGameServices s_kNeutral;
CAppNetGameServices* s_pkServices = nullptr;
} // namespace

CAppNetGameServices* CAppNetGameServices::Get()
{
    return s_pkServices ? s_pkServices : &s_kNeutral;
}

void CAppNetGameServices::Set(CAppNetGameServices* pkServices)
{
    s_pkServices = pkServices;
}
