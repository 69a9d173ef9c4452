/*
 * Holds the process-wide pointer through which the quick-slot bar reaches the rest of the client,
 * together with a neutral implementation that stands behind it until a real one is installed. Set
 * swaps a null argument for the neutral object, so the pointer is never null and Get can
 * dereference it without a check. Callers use the returned reference directly and need no test for
 * an installed client.
 */
#include "CAppQuickSlotServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its quick-slot links (a library's own test, a tool): the first call says so in the
// debug log; every call answers as a bar without network, windows or skills would.
class NotInstalledQuickSlotServices final : public CAppQuickSlotServices
{
public:
    void SendPlace(uint8_t, uint16_t, uint16_t) override { Missing(); }
    void SendRemove(uint16_t) override { Missing(); }
    void ShowMessage(const char*) override { Missing(); }
    void ShowControl(const char*, bool) override { Missing(); }
    void SetTooltipTarget(const char*) override { Missing(); }
    void SetIconIndexOffset(const char*, int32_t) override { Missing(); }
    void SetCallTimeVisible(const char*, bool) override { Missing(); }
    CAppSkillObjectBase* FindSkill(uint8_t) override
    {
        Missing();
        return nullptr;
    }
    CAppSkillObjectBase* GetSkillAtListPosition(int32_t) override
    {
        Missing();
        return nullptr;
    }
    CAppSkillObjectBase* GetSelectedSkill() override
    {
        Missing();
        return nullptr;
    }
    uint8_t GetArmedSkillIndex() override
    {
        Missing();
        // RefreshLinkIcon tests for 255 before it compares the value with a link's list index, so
        // no link counts as armed.
        return 255;
    }
    void UseSkill(CAppSkillObjectBase*, uint32_t) override { Missing(); }
    void RefreshLinkedTimers(CAppSkillObjectBase*) override { Missing(); }
    uint32_t GetTargetId() override
    {
        Missing();
        return 0xFFFFFFFFu;
    }
    bool LinkAmmo(uint16_t, int32_t) override
    {
        Missing();
        return false;
    }
    bool UseConsumableLink(CAppLinkObjectBase*) override
    {
        Missing();
        return false;
    }
    bool ActivateLinkedItem(CAppLinkObjectBase*, bool) override
    {
        Missing();
        return false;
    }
    bool CanUseItem(const CAppItemBase*) override
    {
        Missing();
        // True, because RefreshLinkIcon tints a consumable's icon reddish on false.
        return true;
    }
    CAppGameObjectBase* GetPetCommand(int32_t) override
    {
        Missing();
        return nullptr;
    }
    void MapPetCommandSlot(int32_t, uint16_t) override { Missing(); }
    void PerformPetCommand(int32_t) override { Missing(); }
    CAppGameObjectBase* GetBonusSkill() override
    {
        Missing();
        return nullptr;
    }

private:
    void Missing()
    {
        // One flag serves all methods, so whichever is called first uses up the message.
        WriteLogOnce(m_bReported,
                     "quick-slot services are not installed: the quick-slot bar's requests reach no client");
    }

    bool m_bReported = false;
};

NotInstalledQuickSlotServices s_kNeutralQuickSlotServices;
CAppQuickSlotServices* s_pkQuickSlotServices = &s_kNeutralQuickSlotServices;
} // namespace

CAppQuickSlotServices::~CAppQuickSlotServices() = default;

CAppQuickSlotServices& CAppQuickSlotServices::Get()
{
    return *s_pkQuickSlotServices;
}

void CAppQuickSlotServices::Set(CAppQuickSlotServices* pkServices)
{
    // Only the pointer changes hands: an installed object must outlive its use here, so its owner
    // calls Set(nullptr) before destroying it.
    s_pkQuickSlotServices = pkServices ? pkServices : &s_kNeutralQuickSlotServices;
}
