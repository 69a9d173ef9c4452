// The installed answers of the developer tool dialogs' two service interfaces.
#include "CAppToolAvatarServices.h"
#include "CAppToolEffectServices.h"

namespace
{
// Neither pointer owns its object: Install only stores the address and deletes nothing, so whoever
// installs a service must keep it alive while Get can still return it. Installing null returns to
// the uninstalled state.
CAppToolAvatarServices* g_pkToolAvatarServices = nullptr;
CAppToolEffectServices* g_pkToolEffectServices = nullptr;
} // namespace

CAppToolAvatarServices* CAppToolAvatarServices::Get()
{
    return g_pkToolAvatarServices;
}

void CAppToolAvatarServices::Install(CAppToolAvatarServices* pkServices)
{
    g_pkToolAvatarServices = pkServices;
}

CAppToolEffectServices* CAppToolEffectServices::Get()
{
    return g_pkToolEffectServices;
}

void CAppToolEffectServices::Install(CAppToolEffectServices* pkServices)
{
    g_pkToolEffectServices = pkServices;
}
