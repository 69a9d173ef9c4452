#include "CAppDownGameServices.h"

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

CAppDownGameServices* DownServicesSlot(bool bSet, CAppDownGameServices* pkServices)
{
    static CAppDownGameServices s_kNeutralDown;
    static CAppDownGameServices* s_pkDownServices = nullptr;
    if (bSet)
        s_pkDownServices = pkServices;
    return s_pkDownServices ? s_pkDownServices : &s_kNeutralDown;
}
} // namespace

CAppDownGameServices* CAppDownGameServices::Get()
{
    return DownServicesSlot(false, nullptr);
}

void CAppDownGameServices::Set(CAppDownGameServices* pkServices)
{
    DownServicesSlot(true, pkServices);
}

CAppItemHolder& CAppDownGameServices::GetInventory()
{
    return s_kEmptyHolder;
}

CAppItemHolder& CAppDownGameServices::GetBank(bool)
{
    return s_kEmptyHolder;
}
