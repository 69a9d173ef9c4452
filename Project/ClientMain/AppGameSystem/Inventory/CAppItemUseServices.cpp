#include "CAppItemUseServices.h"

namespace
{
CAppItemUseServices s_kNeutralItemUseServices;
CAppItemUseServices* s_pkItemUseServices = &s_kNeutralItemUseServices;
} // namespace

CAppItemUseServices::~CAppItemUseServices() = default;

CAppItemUseServices& CAppItemUseServices::Get()
{
    return *s_pkItemUseServices;
}

void CAppItemUseServices::Set(CAppItemUseServices* pkServices)
{
    s_pkItemUseServices = pkServices ? pkServices : &s_kNeutralItemUseServices;
}
