#include "CAppItemUseSocialServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its item-use links: every call answers as a client without windows, network or pet
// would.
class NotInstalledItemUseSocialServices final : public CAppItemUseSocialServices
{
public:
    void SendSocialAction(uint16_t) override {}
    void PlayAvatarSocialAction(uint16_t) override {}
};
NotInstalledItemUseSocialServices s_kNotInstalledSocial;
CAppItemUseSocialServices* s_pkItemUseSocial = nullptr;
} // namespace

CAppItemUseSocialServices::~CAppItemUseSocialServices() = default;

CAppItemUseSocialServices& CAppItemUseSocialServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemUseSocial, s_kNotInstalledSocial, s_bSaid,
                              "item use services are not installed: CAppItemUseSocialServices answers neutrally");
}

void CAppItemUseSocialServices::Set(CAppItemUseSocialServices* pkServices)
{
    s_pkItemUseSocial = pkServices;
}

bool CAppItemUseSocialServices::IsInstalled()
{
    return s_pkItemUseSocial != nullptr;
}
