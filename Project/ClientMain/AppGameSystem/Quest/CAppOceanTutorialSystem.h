// CAppOceanTutorialSystem: the scripted sea tutorial of the sea tutorial stage. A fixed machine of 26 steps
// (talks with the guide, sailing drills, combat drills against a target ship it spawns and steers itself); each
// step sets itself up (state 0), waits for the next button, a timer or a condition (state 1) and tears down
// (state 2). It lights the key hints from the window messages it sees (never taking one), checks its own shots,
// cannon volleys and special weapons against the target while the battle modes hand them to it, and at the end
// sends the end request of the ship family.
//
// Everything outside the script goes through CAppOceanTutorialServices (SetServices; the client installs its
// link). Time is the stage's accumulated time handed to Update. An AppSingletonBase singleton created on first
// use; main thread only.
#pragma once

#include <cstdint>

#include "AppCountdownTimer.h"
#include "AppSingletonBase.h"
#include "CAppOceanTutorialServices.h"
#include "windef.h"

class NiRenderer;

// A movement pattern of the range, drawn with the C library's rand().
std::int32_t DrawPatternFor(std::int32_t iRange);

class CAppOceanTutorialSystem : public AppSingletonBase<CAppOceanTutorialSystem>
{
public:
    using Point = CAppOceanTutorialServices::Point;
    static constexpr const char* TITLE_ITEM = "DID_OT_TITLE_MSG";
    static constexpr const char* COMMENT_ITEM = "DID_OT_COMMENT_MSG";
    static constexpr const char* NPC_ITEM = "DID_OT_NPCCOMMENT_MSG";
    static constexpr std::int32_t TARGET_ALIVE = 0, TARGET_DESTROYED = 1, TARGET_NONE = 2;

    // The key hint images (state 0 released, 1 pressed).
    enum EKeyHint : std::int32_t
    {
        eW,
        eA,
        eS,
        eD,
        eR,
        eShift,
        eSpace,
        eLBt,
        eRBt,
        eMBt,
        eUp,
        eLeft,
        eRight,
        eDown,
        eSpace2,
        eLBt2,
        eRBt2,
        eMBt2,
        eKeyHintCount
    };

    static CAppOceanTutorialSystem* GetInstance();
    CAppOceanTutorialSystem();
    ~CAppOceanTutorialSystem() override;

    static void SetServices(CAppOceanTutorialServices* pkServices);
    static CAppOceanTutorialServices* GetServices();

    // The stage set up its UI: every tutorial form hidden, the OK and complete animations play once.
    void BindForms();
    // The stage starts: step 0 in state 0, auto throttle off, no target.
    void Begin();
    bool IsStarted() const { return m_bStarted; }
    // Every frame of the idle state: the step, the pending shot, the timers, the target's course and removal.
    void Update(float fAccumulateTime, float fDeltaTime);
    // Key and mouse hints; never consumes a message (false).
    bool OnInputMessage(UINT uiMsg, WPARAM wParam, LPARAM lParam);
    void DrawForms(NiRenderer* pkRenderer);
    // Every tutorial form at once (stage exit).
    void ShowForms(bool bShow);
    bool AreFormsShown() const { return m_bFormsShown; }

    // The next button ("CID_SENDNEXTSTAGE") or the Enter key: state 2.
    void SetStepState(std::int32_t iState) { m_iStepState = iState; }
    std::uint32_t GetStep() const { return m_uiStep; }
    std::int32_t GetStepState() const { return m_iStepState; }

    // The battle modes while the world is the sea tutorial.
    void FireAtPoint(std::int32_t iSide, float x, float y, float z);
    void FireCannons(std::int32_t iZone);
    void UseSpecialWeapon(std::int32_t iWeapon);
    // The tutorial's ship record: slot 254, ranges 2500 and 1700.
    void ResetTutorialShip();

    std::int32_t GetTargetState() const { return m_iTargetState; }
    std::int32_t GetKeyHintState(EKeyHint eHint) const { return m_aiKeyHint[eHint]; }
    std::int32_t GetPattern() const { return m_iPattern; }
    const AppCountdownTimer& GetStepTimer() const { return m_kStepTimer; }

    // The destination offset of a movement pattern, in forward and side units.
    static void GetPatternOffset(std::int32_t iPattern, float& fForward, float& fSide);

private:
    void RunStep();
    void EnterStep(std::uint32_t uiStep);
    void ClearStep(); // the condition held: the clear sound and animation, state 2 after the 1.1-s tail
    bool SetUpCombat(const char* pcKey, std::initializer_list<const char*> kHints, std::int32_t iRange,
                     std::int32_t iPlacement);
    bool SpawnTarget(std::int32_t iPlacement);
    void MoveTarget();
    bool CheckShotHit();
    bool IsShotHitFromSide(std::int32_t iSide);
    void OnTargetDestroyed();
    void HitEffects(const Point& kAt);
    void SetKeyHintState(EKeyHint eHint, std::int32_t iState);
    void SetTexts(const char* pcTitleKey, const char* pcCommentKey);
    void SetText(const char* pcItem, const char* pcKey);
    void ShowHints(std::initializer_list<const char*> kHints, bool bShow);
    void ShowNext(bool bShow);

    bool m_bStarted = false;
    bool m_bFormsShown = false;
    bool m_bNextShown = false;
    std::uint32_t m_uiStep = 0;
    std::int32_t m_iStepState = 0;
    std::int32_t m_iTargetState = TARGET_NONE;
    bool m_bShotHit = false, m_bCannonHit = false, m_bWeaponHit = false;
    AppCountdownTimer m_kRemoveTimer, m_kStepTimer, m_kPatternTimer;
    std::int32_t m_iPatternRange = 0;
    std::int32_t m_iPattern = 0;
    // The pending shot.
    Point m_kShotPoint;
    bool m_bShotResolved = true;
    float m_fShotTime = 0.0f;
    float m_fFlightMs = 0.0f;
    float m_fNow = 0.0f;
    std::int32_t m_aiKeyHint[eKeyHintCount] = {};
};
