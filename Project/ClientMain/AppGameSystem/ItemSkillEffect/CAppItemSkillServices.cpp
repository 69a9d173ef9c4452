#include "CAppItemSkillServices.h"

namespace
{
CAppItemSkillServices s_kNeutral;
CAppItemSkillServices* s_pkServices = &s_kNeutral;
} // namespace

CAppItemSkillServices::~CAppItemSkillServices() = default;

CAppItemSkillServices& GetItemSkillServices()
{
    return *s_pkServices;
}

void SetItemSkillServices(CAppItemSkillServices* pkServices)
{
    s_pkServices = pkServices ? pkServices : &s_kNeutral;
}
