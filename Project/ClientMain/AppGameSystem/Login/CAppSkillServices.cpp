#include "CAppSkillServices.h"

#include <cfloat>

namespace
{
// Tools and tests without a client: no bar to show anything on.
class NeutralSkillServices final : public CAppSkillServices
{
public:
    void ShowSkillOnQuickSlots(QuickSlotSkillState, const CAppSkillObjectBase*, bool, float) override {}
};
NeutralSkillServices s_kNeutralSkillServices;
CAppSkillServices* s_pkSkillServices = &s_kNeutralSkillServices;
} // namespace

const float CAppSkillServices::NO_POSITION = FLT_MAX;

CAppSkillServices::~CAppSkillServices() = default;

CAppSkillServices& CAppSkillServices::Get()
{
    return *s_pkSkillServices;
}

void CAppSkillServices::Set(CAppSkillServices* pkServices)
{
    s_pkSkillServices = pkServices ? pkServices : &s_kNeutralSkillServices;
}
