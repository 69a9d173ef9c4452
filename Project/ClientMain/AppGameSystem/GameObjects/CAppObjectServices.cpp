#include "CAppObjectServices.h"

#include "AppGameAccessors.h"

namespace
{
CAppObjectServices s_kNeutral;
CAppObjectServices* s_pkServices = nullptr;
} // namespace

CAppObjectServices::~CAppObjectServices() = default;

void CAppObjectServices::ShowRebirthMenu(bool bShow)
{
    ::ShowRebirthMenu(bShow);
}

CAppObjectServices& GetObjectServices()
{
    return s_pkServices ? *s_pkServices : s_kNeutral;
}

void SetObjectServices(CAppObjectServices* pkServices)
{
    s_pkServices = pkServices;
}
