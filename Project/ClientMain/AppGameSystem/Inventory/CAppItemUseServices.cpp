#include "CAppItemUseServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its item-use links (a library's own test, a tool): the first call says so in the debug
// log, every call answers as a client without windows, network or pet would.
class NotInstalledItemUseServices final : public CAppItemUseServices
{
public:
    void ShowMessage(const char*, const char*) override { Missing(); }
    void ShowCenterMessage(const char*) override { Missing(); }
    void ShowBox(const char*, const char*) override { Missing(); }
    int32_t OpenConfirmation(const char*, const char*, const char*, const char*) override
    {
        Missing();
        return -1;
    }
    void CancelBox(int32_t) override { Missing(); }
    void OpenNameInput(const char*, const char*, const char*) override { Missing(); }
    bool OpenSpeakerBox(uint8_t) override
    {
        Missing();
        return false;
    }
    void PlaySound(const char*) override { Missing(); }
    std::string GetText(const char* pcKey) override
    {
        Missing();
        return pcKey ? pcKey : "";
    }
    bool GetNameInputText(std::string&) override
    {
        Missing();
        return false;
    }
    void CloseNameInput() override { Missing(); }
    bool GetSpeakerText(std::string&) override
    {
        Missing();
        return false;
    }
    void HideSpeakerBox(bool) override { Missing(); }
    bool IsFilteredText(const std::string&) override
    {
        Missing();
        return false;
    }
    void SetChatInputMode(int32_t) override { Missing(); }
    bool SendSpeaker(const char*, uint8_t) override
    {
        Missing();
        return false;
    }
    int32_t GetWorld() override
    {
        Missing();
        return WORLD_LAND;
    }
    std::string GetMapCode() override
    {
        Missing();
        return std::string();
    }
    int32_t GetMapType() override
    {
        Missing();
        return -1;
    }
    std::string GetMapDisplayName(const std::string&) override
    {
        Missing();
        return std::string();
    }
    std::string GetSavePointMapName(int32_t) override
    {
        Missing();
        return std::string();
    }
    void RaisePositionFlag() override { Missing(); }
    bool IsCasting() override
    {
        Missing();
        return false;
    }
    bool IsInCombat() override
    {
        Missing();
        return false;
    }
    bool IsAvatarDead() override
    {
        Missing();
        return false;
    }
    void GetHP(int32_t& iValue, int32_t& iMax) override
    {
        Missing();
        iValue = 1, iMax = 2;
    }
    void GetACT(int32_t& iValue, int32_t& iMax) override
    {
        Missing();
        iValue = 1, iMax = 2;
    }
    void GetShipHP(int32_t& iValue, int32_t& iMax) override
    {
        Missing();
        iValue = 1, iMax = 2;
    }
    void GetShipEnergy(int32_t& iValue, int32_t& iMax) override
    {
        Missing();
        iValue = 1, iMax = 2;
    }
    uint32_t GetFeature() override
    {
        Missing();
        return 0;
    }
    bool CanResetClass() override
    {
        Missing();
        return false;
    }
    std::string GetOriginClassName() override
    {
        Missing();
        return std::string();
    }
    int32_t GetOwnedShipCount() override
    {
        Missing();
        return 0;
    }
    int32_t GetMarketSlotCount() override
    {
        Missing();
        return 0;
    }
    int32_t GetBankBagSlotCount() override
    {
        Missing();
        return 0;
    }
    uint32_t GetTickCount() override
    {
        Missing();
        return 0;
    }
    int32_t GetLevel(int32_t) override
    {
        Missing();
        return 0;
    }
    bool IsNpcDialogOpen() override
    {
        Missing();
        return false;
    }
    int32_t CheckSkillParent(int32_t, const CAppSkillActionRecord*) override
    {
        Missing();
        return -1;
    }
    bool HasSummonedPet() override
    {
        Missing();
        return false;
    }
    int32_t GetPetState(const CAppItemBase*) override
    {
        Missing();
        return 0;
    }
    int32_t GetPetOutFlag(const CAppItemBase*) override
    {
        Missing();
        return 0;
    }
    bool IsShiftHeld() override
    {
        Missing();
        return false;
    }
    bool IsTargetNpcObject() override
    {
        Missing();
        return false;
    }
    void HandToService(int32_t, uint16_t) override { Missing(); }
    void OpenSplitDialog(uint16_t) override { Missing(); }
    void EquipFromBag(uint16_t, int32_t) override { Missing(); }
    void LinkAmmo(uint16_t, int32_t) override { Missing(); }
    void UnequipSlot(int32_t, bool) override { Missing(); }
    void OpenQuestScroll(uint16_t) override { Missing(); }
    void OpenFusionExtension(uint16_t) override { Missing(); }
    void SendUseItem(uint8_t) override { Missing(); }
    void SendLinkUse(uint8_t, int32_t, uint16_t) override { Missing(); }
    void SendPetItemUse(uint8_t, uint16_t, int32_t) override { Missing(); }
    void SendLearnSkillBook(uint16_t, uint16_t, uint8_t) override { Missing(); }
    void SendPetSkillStone(uint16_t, uint16_t, uint8_t) override { Missing(); }
    void SendClassInit(uint16_t) override { Missing(); }
    void SendCharRename(uint8_t, uint16_t, const char*) override { Missing(); }
    void SendPetRename(uint8_t, uint16_t, const char*) override { Missing(); }
    void SendUseRecipe(uint16_t, uint8_t) override { Missing(); }
    void SendChangeSex(uint16_t, uint8_t, uint32_t) override { Missing(); }
    void SendChangeFace(uint16_t, uint8_t, uint32_t) override { Missing(); }
    void SendOpenRandombox(const CAppItemBase&) override { Missing(); }
    bool CanUseItemCode(const char*) override
    {
        Missing();
        return true;
    }
    void SendSocialAction(uint16_t) override { Missing(); }
    void PlayAvatarSocialAction(uint16_t) override { Missing(); }

private:
    void Missing()
    {
        WriteLogOnce(m_bReported,
                     "item use services are not installed: the item use's messages and requests reach no client");
    }

    bool m_bReported = false;
};
NotInstalledItemUseServices s_kNotInstalled;
CAppItemUseServices* s_pkItemUseServices = &s_kNotInstalled;
} // namespace

CAppItemUseServices::~CAppItemUseServices() = default;

CAppItemUseServices& CAppItemUseServices::Get()
{
    return *s_pkItemUseServices;
}

void CAppItemUseServices::Set(CAppItemUseServices* pkServices)
{
    s_pkItemUseServices = pkServices ? pkServices : &s_kNotInstalled;
}

bool CAppItemUseServices::IsInstalled()
{
    return s_pkItemUseServices != &s_kNotInstalled;
}
