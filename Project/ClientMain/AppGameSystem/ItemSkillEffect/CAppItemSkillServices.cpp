/*
 * Keeps the one pointer through which items and skills reach the rest of the client, together with
 * the fallback object it starts on. GetItemSkillServices hands out whatever the pointer names, and
 * SetItemSkillServices swaps it, with null leading back to the fallback, so callers need no null
 * check. The fallback gives fixed answers and changes nothing but its own report flag. An
 * installed object is not deleted here, so its owner has to install another one, or null, before
 * destroying it.
 */
#include "CAppItemSkillServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its effect links (a library's own test, a tool): the first call says so in the debug
// log; every call answers neutrally (empty bag, no learnt skills, usable items, land world, no map, nothing sent).
class NotInstalledItemSkillServices final : public CAppItemSkillServices
{
public:
    int32_t GetBagTotal(int32_t, uint16_t) override
    {
        Missing();
        return 0;
    }
    // Null agrees with the total of 0 from GetBagTotal, so code that asks both gets a consistent
    // empty bag.
    CAppItemBase* FindFirstBagStack(int32_t, uint16_t) override
    {
        Missing();
        return nullptr;
    }
    void RemoveLinkFromBagStacks(CAppLinkObjectBase*, int32_t, uint16_t) override { Missing(); }
    void SetInventoryBusy(bool) override { Missing(); }
    CAppSkillObjectBase* FindLearntSkill(const char*) override
    {
        Missing();
        return nullptr;
    }
    CAppSkillObjectBase* GetPetSkill(uint16_t) override
    {
        Missing();
        return nullptr;
    }
    void SetSkillCasting(bool) override { Missing(); }
    // The two permission questions, this one and CheckQuestLevel, answer true so that a caller
    // asking them is not held back.
    bool CanUseItem(const CAppItemBase*) override
    {
        Missing();
        return true;
    }
    // Returns a string literal rather than null, so the result can be read without a check and the
    // pointer stays valid.
    const char* GetPlayerName() override
    {
        Missing();
        return "";
    }
    int32_t GetAvatarLevel(int32_t) override
    {
        Missing();
        return 0;
    }
    // Of the four world questions exactly this one answers true, so code that branches on the
    // world takes a single path rather than none or two.
    bool IsLandWorld() override
    {
        Missing();
        return true;
    }
    bool IsSeaWorld() override
    {
        Missing();
        return false;
    }
    bool IsPortWorld() override
    {
        Missing();
        return false;
    }
    bool IsDockWorld() override
    {
        Missing();
        return false;
    }
    const char* GetCurrentMapCode() override
    {
        Missing();
        return "";
    }
    int32_t GetCurrentMapKind() override
    {
        Missing();
        return -1;
    }
    int32_t GetAreaType() override
    {
        Missing();
        return 0;
    }
    bool CheckQuestLevel(const char*, int32_t, int32_t) override
    {
        Missing();
        return true;
    }
    // The output id is left untouched, so a caller may read it only after a true result.
    bool GetSummonedPetSkill(int32_t, uint16_t&) override
    {
        Missing();
        return false;
    }
    bool IsPartyMember(const CAppObjectBase*) override
    {
        Missing();
        return false;
    }
    bool IsMyPet(const CAppObjectBase*) override
    {
        Missing();
        return false;
    }
    float GetGroundHeight(float, float) override
    {
        Missing();
        return 0.0f;
    }
    void ShowMessage(const char*) override { Missing(); }
    void SetGuildWarScores(int32_t, int32_t) override { Missing(); }
    // -1 matches neither side 0 nor side 1, so a comparison with either fails.
    int32_t GetGuildWarSide() override
    {
        Missing();
        return -1;
    }
    void ShowGuildWarResult(int32_t, const char*, const char*, int32_t, int32_t, const CAppGuildWarResultEntry*,
                            int32_t, const CAppGuildWarResultEntry*, int32_t, const CAppGuildWarResultEntry*) override
    {
        Missing();
    }
    void OnLootObjectDied(CAppObjectBase*) override { Missing(); }
    // The request is dropped and nothing is returned, so the caller cannot tell; the log line is
    // the one sign of it.
    void SendActRequest(int32_t, const CAppActRequest&) override { Missing(); }
    void SendWeaponSet(uint8_t) override { Missing(); }
    void SendSitState(uint8_t) override { Missing(); }
    void SendMove(const float*) override { Missing(); }
    void SendKeyMove(const NiVector3&, const NiVector3&, int8_t, int32_t, int32_t) override { Missing(); }
    void SendStopPosition(const NiVector3&) override { Missing(); }

private:
    // All operations share one flag, so the log does not tell which of them was called first. The
    // flag is not reset on installation, so a later return to the fallback is not reported again.
    void Missing()
    {
        WriteLogOnce(m_bReported,
                     "item and skill services are not installed: the items' and skills' requests reach no client");
    }

    bool m_bReported = false;
};

// Defined before the pointer that takes its address. Both have static storage, so falling back to
// it needs no allocation.
NotInstalledItemSkillServices s_kNeutral;
CAppItemSkillServices* s_pkServices = &s_kNeutral;
} // namespace

CAppItemSkillServices::~CAppItemSkillServices() = default;

CAppItemSkillServices& GetItemSkillServices()
{
    // Refers to the object installed at this moment; a caller that stores the reference keeps the
    // old object after a swap, so ask again for each use.
    return *s_pkServices;
}

void SetItemSkillServices(CAppItemSkillServices* pkServices)
{
    s_pkServices = pkServices ? pkServices : &s_kNeutral;
}
