/*
 * Holds the one pointer through which pet code reaches the client, and the fallback object that
 * answers while that pointer is null. Get chooses between the two on every call, so callers need
 * no null check and a Set shows at the next Get. A reference fetched earlier still means the
 * former object. Set neither copies nor deletes, so the installer keeps its object alive until
 * another one, or null, is set.
 */
#include "CAppPetServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its pet links (a library's own test, a tool): the first call says so in the debug log;
// every call answers neutrally (no avatar, no pet item, no target, the land world, nothing shown or sent).
class NotInstalledPetServices final : public CAppPetServices
{
public:
    bool HasAvatar() override
    {
        Missing();
        return false;
    }
    const std::uint8_t* GetEquippedPetRecord() override
    {
        Missing();
        return nullptr;
    }
    // The three outputs stay as the caller set them, so they mean nothing after a false.
    bool GetTarget(std::int32_t&, std::uint32_t&, bool&) override
    {
        Missing();
        return false;
    }
    std::int32_t GetWorldType() override
    {
        Missing();
        return 0;
    }
    void ShowCenterMessage(const char*) override { Missing(); }
    void SetModeImage(const char*, std::int32_t) override { Missing(); }
    void SetIconArrayStart(const char*, std::int32_t) override { Missing(); }
    void UsePetSkill(std::int32_t) override { Missing(); }
    bool WriteEquippedPetRecord(std::uint32_t, const void*, std::uint32_t) override
    {
        Missing();
        return false;
    }
    bool GetEquippedPetKind(std::int32_t&, std::int32_t&) override
    {
        Missing();
        return false;
    }
    void RefreshPetItem() override { Missing(); }
    void RefreshPetSkills() override { Missing(); }
    void ShowMiniView(bool) override { Missing(); }
    void SetCommandBarCooldown(std::uint32_t) override { Missing(); }
    void PlayPetAction(std::uint32_t) override { Missing(); }
    void DispatchMessage(const char*, const char*) override { Missing(); }
    void CancelAreaCursor() override { Missing(); }
    void PostCommand(const char*) override { Missing(); }
    void ToggleSit() override { Missing(); }
    void RequestWeaponSet(std::int32_t) override { Missing(); }
    void ToggleFishing() override { Missing(); }
    void SendSummon() override { Missing(); }
    void SendSeal() override { Missing(); }
    void SendAttack(std::uint32_t) override { Missing(); }
    void SendStandBy() override { Missing(); }
    void SendPullOut() override { Missing(); }
    void SendAIMode(std::int32_t) override { Missing(); }
    void SendNpcRequest(std::uint32_t) override { Missing(); }

private:
    // Each override goes through here, so whichever request comes first makes the report.
    void Missing()
    {
        WriteLogOnce(m_bReported, "pet services are not installed: the pet system's requests reach no client");
    }

    bool m_bReported = false;
};

NotInstalledPetServices s_kNeutralPetServices;
CAppPetServices* s_pkPetServices = nullptr;
} // namespace

CAppPetServices::~CAppPetServices() = default;

CAppPetServices& CAppPetServices::Get()
{
    return s_pkPetServices ? *s_pkPetServices : s_kNeutralPetServices;
}

void CAppPetServices::Set(CAppPetServices* pkServices)
{
    s_pkPetServices = pkServices;
}
