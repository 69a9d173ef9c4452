#include "CAppNetGameServices.h"

#include "CAppCharacterCreateSystem.h"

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

void CAppNetGameServices::OnCreateCharacterResult(std::uint32_t uiResult)
{
    if (CAppCharacterCreateSystem* pkCreate = CAppCharacterCreateSystem::GetInstancePointer())
        pkCreate->RecvCreateResult(uiResult);
}
