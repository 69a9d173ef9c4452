#include "CAppItemNetBuffServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its item links: every call answers as a client without inventory, pet or windows
// would.
class NotInstalledItemNetBuffServices final : public CAppItemNetBuffServices
{
public:
    void AddBuff(const CAppBuffArgs&, bool) override {}
    void RemoveBuff(std::uint32_t, std::uint32_t, std::uint8_t, std::uint8_t, std::uint16_t, bool) override {}
    void AddResp(std::uint32_t, std::uint8_t, std::int16_t, std::int32_t, bool) override {}
    void RemoveResp(std::uint32_t, std::uint8_t, std::uint16_t, bool) override {}
    bool FindBuffRow(std::uint8_t, std::int16_t, CAppStatModSlot (&)[3]) override { return false; }
    void AddStatModifier(bool, std::int32_t, float) override {}
    void UpdateBuffTime(std::uint32_t, std::uint32_t, std::uint32_t) override {}
};
NotInstalledItemNetBuffServices s_kNotInstalledBuff;
CAppItemNetBuffServices* s_pkItemNetBuff = nullptr;
} // namespace

CAppItemNetBuffServices::~CAppItemNetBuffServices() = default;

CAppItemNetBuffServices& CAppItemNetBuffServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemNetBuff, s_kNotInstalledBuff, s_bSaid,
                              "item family services are not installed: CAppItemNetBuffServices answers neutrally");
}

void CAppItemNetBuffServices::Set(CAppItemNetBuffServices* pkServices)
{
    s_pkItemNetBuff = pkServices;
}

bool CAppItemNetBuffServices::IsInstalled()
{
    return s_pkItemNetBuff != nullptr;
}
