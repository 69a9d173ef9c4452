#include "CAppDownGameServices.h"

#include "AppLogOnce.h"

namespace
{
// Holds nothing: every item is refused.
class EmptyItemHolder : public CAppItemHolder
{
public:
    bool HasItemSerial(std::uint16_t) override { return false; }
    bool PlaceItem(CAppItemBase*, std::uint8_t, std::uint16_t) override { return false; }
};

EmptyItemHolder s_kEmptyHolder;

CAppDownGameServicesNeutral s_kNotInstalled;
CAppDownGameServices* s_pkDownServices = nullptr;
} // namespace

CAppDownGameServices* CAppDownGameServices::Get()
{
    static bool s_bSaid = false;
    return &InstalledOrStandIn(
        s_pkDownServices, s_kNotInstalled, s_bSaid,
        "download services are not installed: the character's download fills no inventory, bank or "
        "ship list");
}

void CAppDownGameServices::Set(CAppDownGameServices* pkServices)
{
    // Only the pointer is kept, so the installer must pass null here before its object is
    // destroyed, or Get would return a dangling one.
    s_pkDownServices = pkServices;
}

bool CAppDownGameServices::IsInstalled()
{
    return s_pkDownServices != nullptr;
}

CAppItemHolder& CAppDownGameServices::GetEmptyHolder()
{
    return s_kEmptyHolder;
}
