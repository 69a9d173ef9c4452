#include "CAppItemUseSpeakerServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its item-use links: every call answers as a client without windows, network or pet
// would.
class NotInstalledItemUseSpeakerServices final : public CAppItemUseSpeakerServices
{
public:
    bool OpenSpeakerBox(uint8_t) override { return false; }
    bool GetSpeakerText(std::string&) override { return false; }
    void HideSpeakerBox(bool) override {}
    void SetChatInputMode(int32_t) override {}
    bool SendSpeaker(const char*, uint8_t) override { return false; }
};
NotInstalledItemUseSpeakerServices s_kNotInstalledSpeaker;
CAppItemUseSpeakerServices* s_pkItemUseSpeaker = nullptr;
} // namespace

CAppItemUseSpeakerServices::~CAppItemUseSpeakerServices() = default;

CAppItemUseSpeakerServices& CAppItemUseSpeakerServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemUseSpeaker, s_kNotInstalledSpeaker, s_bSaid,
                              "item use services are not installed: CAppItemUseSpeakerServices answers neutrally");
}

void CAppItemUseSpeakerServices::Set(CAppItemUseSpeakerServices* pkServices)
{
    s_pkItemUseSpeaker = pkServices;
}

bool CAppItemUseSpeakerServices::IsInstalled()
{
    return s_pkItemUseSpeaker != nullptr;
}
