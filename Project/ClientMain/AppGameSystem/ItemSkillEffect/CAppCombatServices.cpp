/*
 * Holds the one pointer through which combat code reaches the systems that carry out its results.
 * The pointer starts at a neutral object living in this file, so GetCombatServices can return a
 * reference without a null test, and SetCombatServices swaps in another object. In the neutral
 * object each operation goes through Missing, and those with a result answer false or -1, meaning
 * nothing was done or found.
 */
#include "CAppCombatServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its effect links (a library's own test, a tool): the first call says so in the debug
// log; there is no input controller or inventory to have deferred anything, and no actor reacts.
class CAppCombatServicesNeutral final : public CAppCombatServices
{
public:
    bool StartFirstKnockBack(CAppObjectBase*) override
    {
        Missing();
        return false;
    }
    bool StartFirstPush(CAppObjectBase*) override
    {
        Missing();
        return false;
    }
    void ChangeAction(CAppObjectBase*, int32_t) override { Missing(); }
    bool StartKnockBackByKey(CAppObjectBase*, int32_t, int32_t) override
    {
        Missing();
        return false;
    }
    void OnHit(CAppObjectBase*, int32_t) override { Missing(); }
    void ApplyPendingDamage(CAppObjectBase*, int32_t, int32_t) override { Missing(); }
    void ShowHPBar(CAppObjectBase*, float) override { Missing(); }
    bool PlaysOwnHitEffect(CAppObjectBase*) override
    {
        Missing();
        return false;
    }
    void PlayOwnHitEffect(CAppObjectBase*, CAppObjectBase*, const CAppAttackResult&) override { Missing(); }
    void OnHitEffect(CAppObjectBase*, const CAppAttackResult&) override { Missing(); }
    bool IsStunned(CAppObjectBase*) override
    {
        Missing();
        return false;
    }
    void ShowStunEffect(CAppObjectBase*) override { Missing(); }
    void ApplyPendingBuffs(CAppObjectBase*, int32_t) override { Missing(); }
    bool IsSeaWorld() override
    {
        Missing();
        return false;
    }
    bool IsShowHPBarOn() override
    {
        Missing();
        return false;
    }
    bool IsCameraShakeOn() override
    {
        Missing();
        return false;
    }
    void StartCameraShake(const CAppCameraShakeInfo&, int32_t) override { Missing(); }
    void AddBattleMessage(const char*) override { Missing(); }
    void OnTutorialBattleEvent(int32_t) override { Missing(); }
    // Both references are left unwritten, so a caller may read the letters only after a true
    // answer.
    bool GetShipWeaponLetters(char&, char&) override
    {
        Missing();
        return false;
    }
    bool UseArmedOrQueuedSkill() override
    {
        Missing();
        return false;
    }
    void MoveAvatarTo(const NiVector3&) override { Missing(); }
    void ContinueAction(CAppObjectBase*, int32_t, CAppSkillObjectBase*, const NiVector3&) override { Missing(); }
    bool IsActionRequestPending() override
    {
        Missing();
        return false;
    }
    int32_t GetCurrentWeaponKind() override
    {
        Missing();
        return -1;
    }
    void RequestAttack(CAppObjectBase*) override { Missing(); }
    bool RunDeferredKey() override
    {
        Missing();
        return false;
    }
    bool RunDeferredWeaponSet() override
    {
        Missing();
        return false;
    }

private:
    // Shared by all operations with a single flag: once the first call to any of them has logged,
    // calls to the others add no further line.
    void Missing()
    {
        WriteLogOnce(m_bReported,
                     "combat services are not installed: combat results move no actor and reach no window");
    }

    bool m_bReported = false;
};

CAppCombatServicesNeutral s_kNeutral;
// Initialised from an address alone, so it is already set when static initialisers of other source
// files call GetCombatServices.
CAppCombatServices* s_pkServices = &s_kNeutral;
} // namespace

CAppCombatServices::~CAppCombatServices() = default;

CAppCombatServices& GetCombatServices()
{
    return *s_pkServices;
}

// Only the pointer is stored. Whoever installs an object must pass null or another object here
// before deleting it, or GetCombatServices would refer to freed memory.
void SetCombatServices(CAppCombatServices* pkServices)
{
    s_pkServices = pkServices ? pkServices : &s_kNeutral;
}
