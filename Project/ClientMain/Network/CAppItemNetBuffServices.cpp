#include "CAppItemNetBuffServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its item links: the first call says so in the debug log, every call answers as a
// client without inventory, pet or windows would.
class NotInstalledItemNetBuffServices final : public CAppItemNetBuffServices
{
public:
    void AddBuff(const CAppBuffArgs&, bool) override { Missing(); }
    void RemoveBuff(std::uint32_t, std::uint32_t, std::uint8_t, std::uint8_t, std::uint16_t, bool) override
    {
        Missing();
    }
    void AddResp(std::uint32_t, std::uint8_t, std::int16_t, std::int32_t, bool) override { Missing(); }
    void RemoveResp(std::uint32_t, std::uint8_t, std::uint16_t, bool) override { Missing(); }
    bool FindBuffRow(std::uint8_t, std::int16_t, CAppStatModSlot (&)[3]) override
    {
        Missing();
        return false;
    }
    void AddStatModifier(bool, std::int32_t, float) override { Missing(); }
    void UpdateBuffTime(std::uint32_t, std::uint32_t, std::uint32_t) override { Missing(); }

private:
    void Missing()
    {
        WriteLogOnce(m_bReported, "item family services are not installed: CAppItemNetBuffServices answers neutrally");
    }

    bool m_bReported = false;
};
NotInstalledItemNetBuffServices s_kNotInstalledBuff;
CAppItemNetBuffServices* s_pkItemNetBuff = nullptr;
} // namespace

CAppItemNetBuffServices::~CAppItemNetBuffServices() = default;

CAppItemNetBuffServices& CAppItemNetBuffServices::Get()
{
    return s_pkItemNetBuff ? *s_pkItemNetBuff : s_kNotInstalledBuff;
}

void CAppItemNetBuffServices::Set(CAppItemNetBuffServices* pkServices)
{
    s_pkItemNetBuff = pkServices;
}

bool CAppItemNetBuffServices::IsInstalled()
{
    return s_pkItemNetBuff != nullptr;
}
