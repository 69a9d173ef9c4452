// CAppActorSkillController: turns the skill an actor performs into what the player sees at the animation's text
// keys: the skill's visual is found for the selected skill row, the cast or release animation for the actor's
// weapon class is chosen with its cast or release effects and sounds, and every text key of the playing animation runs
// the events bound to it (effects and one-shot sounds on the actor, its act targets or the act position; camera shakes
// for the local player and for non-players), starts a weapon trail ("r_ton", "l_ton") or sends the skill's projectiles
// with the pending hit results ("shot00", "impact00"; several projectiles share out one result's damage).
//
// One per actor, created with it; the visual belongs to the skill visual table. The looping sounds of the cast and
// release events are kept until the cast is cancelled or the release stops. A hidden controller starts no effect,
// one-shot sound or trail, and its looping sounds are muted. Main thread, or a loader thread under the global lock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CAppAttachedEffectList.h"

class CAppActorBase;
class CAppLoopSound;
class CAppSkillVisualView;
class NiAVObject;
class NiNode;
struct CAppSkillEffectEvent;
struct CAppSkillRow;

namespace AppTextKeyXml
{
struct CAppTextKeyEvent;
class CAppTextKeyEventBinding;
} // namespace AppTextKeyXml

class CAppActorSkillController
{
public:
    explicit CAppActorSkillController(CAppActorBase* pkOwner);
    ~CAppActorSkillController();
    CAppActorSkillController(const CAppActorSkillController&) = delete;
    CAppActorSkillController& operator=(const CAppActorSkillController&) = delete;

    // Keeps the row and looks its visual up by the row's code; true when one was found.
    bool Prepare(const CAppSkillRow* pkRow);
    const CAppSkillVisualView* GetVisual() const { return m_pkVisual; }
    // The visual's cast (release) animation for the weapon class becomes the current motion: its sequence id,
    // -1 without a visual or animation.
    int32_t ChooseCastMotion(int32_t iWeaponClass);
    int32_t ChooseReleaseMotion(int32_t iWeaponClass);
    // The visual's cast (release) events start: effects on the actor or its act targets join the group's list
    // (at the act position they play once), one-shot sounds play, looping sounds join the group's sounds.
    void StartCast();
    void StartRelease(float fPlaySpeed);
    // The group's effects and looping sounds go.
    void CancelCasting();
    void StopRelease();
    void Reset();
    void Update(float fTime, float fDelta);
    bool IsCasting() const { return m_bCasting; }
    void SetHidden(bool bHidden);
    bool IsHidden() const { return m_bHidden; }
    // One-shot sounds of the actor's own events play at this node when it is set (the head).
    void SetSoundNode(NiNode* pkNode) { m_pkSoundNode = pkNode; }

    // A text key of the playing animation.
    void OnTextKey(const char* pcName);
    void AttachTextKeyEffectEvent(const AppTextKeyXml::CAppTextKeyEvent* pkEvent, const char* pcName);
    void AttachTextKeySoundEvent(const AppTextKeyXml::CAppTextKeyEvent* pkEvent, const char* pcName);

    // The damage shares of one result over iParts projectiles: part k (from iParts down to 1) takes the rest
    // divided by k, so the last takes what remains (100 over 3: 33, 33, 34).
    static std::vector<int32_t> SplitDamage(int32_t iDamage, int32_t iParts);

    const CAppAttachedEffectList& GetCastEffects() const { return m_kCastEffects; }
    const CAppAttachedEffectList& GetReleaseEffects() const { return m_kReleaseEffects; }
    std::size_t GetCastSoundCount() const { return m_kCastSounds.size(); }
    std::size_t GetReleaseSoundCount() const { return m_kReleaseSounds.size(); }

private:
    void StartEvents(bool bRelease, CAppAttachedEffectList& kList,
                     std::vector<std::unique_ptr<CAppLoopSound>>& kSounds);
    void StartSound(const CAppSkillEffectEvent& kEvent, std::vector<std::unique_ptr<CAppLoopSound>>& kSounds);
    void StartWeaponTrail();
    void Shoot();
    void StartShake(const AppTextKeyXml::CAppTextKeyEvent& kEvent);
    // The node of an own event: on "fire1" with a firearm class, the weapon's impact node; else the dummy name.
    NiAVObject* FindOwnEventNode(const AppTextKeyXml::CAppTextKeyEvent& kEvent, const char* pcName) const;

    CAppActorBase* m_pkOwner;
    const CAppSkillRow* m_pkRow = nullptr;
    const CAppSkillVisualView* m_pkVisual = nullptr;
    const AppTextKeyXml::CAppTextKeyEventBinding* m_pkMotion = nullptr;
    NiNode* m_pkSoundNode = nullptr;
    CAppAttachedEffectList m_kCastEffects;
    CAppAttachedEffectList m_kReleaseEffects;
    std::vector<std::unique_ptr<CAppLoopSound>> m_kCastSounds;
    std::vector<std::unique_ptr<CAppLoopSound>> m_kReleaseSounds;
    bool m_bCasting = false;
    bool m_bHidden = false;
};
