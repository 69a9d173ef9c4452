/*
 * Holds the tutorial's shared state and what surrounds the step machine: creation on first use,
 * the link to the client, text items, form visibility, drawing and key hints. Update drives it: it
 * stores the stage time, runs the step, resolves the pending shot, advances the three timers, then
 * steers or removes the target. Window messages do not change the step themselves; they set hint
 * states, the step timer and the step state, which the step code reads on a later Update. Update
 * and DrawForms do nothing without services, and Begin must run before Update gets past its first
 * test.
 */
#include "CAppOceanTutorialSystem.h"

#include <cmath>
#include <cstdlib>

#include "CAppDataItem.h"
#include "CAppDataRegistry.h"
#include "winuser_msg.h"

namespace
{
// Kept outside the instance, so the link can be set before the singleton exists. Methods reached
// from outside test it for null; the helpers that do not test it run below a caller that has.
CAppOceanTutorialServices* s_pkOceanTutorialServices = nullptr;

// Indexed by EKeyHint, so the order must match the enum. The names ending in 2 are second images
// driven by the same key or button.
const char* const s_apcOceanKeyHints[CAppOceanTutorialSystem::eKeyHintCount] = {
    "UID_OT_SI_W",     "UID_OT_SI_A",    "UID_OT_SI_S",      "UID_OT_SI_D",    "UID_OT_SI_R",    "UID_OT_SI_SHIFT",
    "UID_OT_SI_SPACE", "UID_OT_SI_LBT",  "UID_OT_SI_RBT",    "UID_OT_SI_MBT",  "UID_OT_SI_UP",   "UID_OT_SI_LEFT",
    "UID_OT_SI_RIGHT", "UID_OT_SI_DOWN", "UID_OT_SI_SPACE2", "UID_OT_SI_LBT2", "UID_OT_SI_RBT2", "UID_OT_SI_MBT2"};

// Forms in drawing order; the ship HUD is drawn after the next-button form.
const char* const s_apcOceanForms[] = {
    "UID_OT_INFORMATION_FORM",  "UID_OT_CTRL1_FORM",      "UID_OT_CTRL2_FORM",        "UID_OT_MSG_FORM",
    "UID_OT_QUIT_FORM",         "UID_OT_NEXTBUTTON_FORM", "UID_SHIPCONTROL_VIEW",     "UID_SHIPCONTROL_CHILDVIEW",
    "UID_OT_SHIPCTRL_ANI_FORM", "UID_OT_OK_ANI_FORM",     "UID_OT_COMPLETE_ANI_FORM", "UID_OT_CTRL_ANI_FORM",
    "UID_OT_PORTRAIT_FORM"};

constexpr const char* OT_NEXT_FORM = "UID_OT_NEXTBUTTON_FORM";
constexpr const char* OT_NEXT_BUTTON = "UID_OT_NEXTBUTTON";
constexpr const char* OT_OK = "UID_OT_AI_OK";
constexpr const char* OT_COMPLETE = "UID_OT_AI_COMPLETE";

// Movement patterns: the destination's offset from the avatar in forward (F) and side (R) units.
const float s_afOceanPatterns[25][2] = {{-2720, 0},     {-1600, 1120}, {-1600, -1120}, {-480, 0},     {-1600, 0},
                                        {480, 0},       {1600, 1120},  {1600, -1120},  {2720, 0},     {1600, 0},
                                        {-1120, -1600}, {0, -480},     {0, -2720},     {1120, -1600}, {0, -1600},
                                        {-1120, 1600},  {0, 2720},     {0, 480},       {1120, 1600},  {0, 1600},
                                        {-272, 0},      {160, 112},    {160, -112},    {272, 0},      {160, 0}};

} // namespace

// The pattern table is laid out in blocks of five, so a range is a first row plus rand() % 5. Rows
// 0 to 4 lie against the forward vector, 5 to 9 along it, 10 to 14 against the side vector, 15 to
// 19 along it, and 20 to 24 stay within 272 units of the ship. Range 2 with a rand() of 7 gives 15
// + 2 = 17, the offset {0, 480}. Reordering the table changes what each range means.
std::int32_t DrawPatternFor(std::int32_t iRange)
{
    switch (iRange)
    {
    case 0:
        return std::rand() % 5;
    case 1:
        return 5 + std::rand() % 5;
    case 2:
        return 15 + std::rand() % 5;
    case 3:
        return 10 + std::rand() % 5;
    case 4:
        return 20 + std::rand() % 5;
    // Ten rows instead of five: both side blocks, so successive draws can send the target from one
    // side of the ship to the other.
    case 5:
        return 10 + std::rand() % 10;
    default:
        return std::rand() % 25;
    }
}

CAppOceanTutorialSystem* CAppOceanTutorialSystem::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new CAppOceanTutorialSystem;
    return ms_pkInstance;
}

CAppOceanTutorialSystem::CAppOceanTutorialSystem()
{
    // Without a registry nothing is created here; SetText creates a missing item when it first
    // writes to it.
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
        for (const char* pcName : {TITLE_ITEM, COMMENT_ITEM, NPC_ITEM})
            pkRegistry->GetOrCreate(pcName, eSTRING);
}

CAppOceanTutorialSystem::~CAppOceanTutorialSystem()
{
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
        for (const char* pcName : {TITLE_ITEM, COMMENT_ITEM, NPC_ITEM})
            pkRegistry->RemoveNamed(pcName, pkRegistry->Find(pcName));
}

void CAppOceanTutorialSystem::SetServices(CAppOceanTutorialServices* pkServices)
{
    s_pkOceanTutorialServices = pkServices;
}

CAppOceanTutorialServices* CAppOceanTutorialSystem::GetServices()
{
    return s_pkOceanTutorialServices;
}

void CAppOceanTutorialSystem::BindForms()
{
    CAppOceanTutorialServices* pkServices = GetServices();
    if (!pkServices)
        return;
    for (const char* pcForm : s_apcOceanForms)
        pkServices->ShowControl(pcForm, false);
    // Both flags follow the hidden forms: DrawForms stays idle and Enter is ignored until step 0
    // shows the forms and the next button.
    m_bFormsShown = false;
    m_bNextShown = false;
    pkServices->PlayAnimation(OT_OK, 0.0f);
    pkServices->PlayAnimation(OT_COMPLETE, 0.0f);
    pkServices->ShowControl(OT_OK, false);
    pkServices->ShowControl(OT_COMPLETE, false);
    // Only the remembered states are reset, the images are not told. The next press differs from 0
    // and so gets through SetKeyHintState.
    for (std::int32_t& iState : m_aiKeyHint)
        iState = 0;
}

void CAppOceanTutorialSystem::Begin()
{
    m_bStarted = true;
    m_uiStep = 0;
    m_iStepState = 0;
    m_iTargetState = TARGET_NONE;
    // Steps 22 and 24 wait on the cannon and weapon flags, which nothing else resets; left set
    // from an earlier run they would clear those drills without a hit.
    m_bShotHit = m_bCannonHit = m_bWeaponHit = false;
    // True means no shot is in flight. A shot left pending from an earlier run could otherwise
    // still be tested against the new target.
    m_bShotResolved = true;
    m_kRemoveTimer.Stop();
    m_kStepTimer.Stop();
    m_kPatternTimer.Stop();
    if (CAppOceanTutorialServices* pkServices = GetServices())
        pkServices->SetAutoThrottle(false);
}

void CAppOceanTutorialSystem::Update(float fAccumulateTime, float fDeltaTime)
{
    // Stored before the early return, because FireAtPoint stamps its shot with this time and
    // CheckShotHit measures the flight from it.
    m_fNow = fAccumulateTime;
    if (!m_bStarted || !GetServices())
        return;
    // The step must run before the general shot check. Steps 19 to 21 call CheckShotHit themselves
    // through their condition, and a hit is reported only once; if the line below came first, it
    // would use up the hit and the drill would never see it.
    RunStep();
    CheckShotHit();
    // The timers advance after the step, so RunStep notices an expiry on the next frame, while the
    // course change and the removal below act on it in this one.
    m_kRemoveTimer.Advance(fDeltaTime);
    m_kStepTimer.Advance(fDeltaTime);
    m_kPatternTimer.Advance(fDeltaTime);
    MoveTarget();
    Point kTarget;
    // A destroyed target stays in the scene until the remove timer set by OnTargetDestroyed runs
    // out. Only then can SpawnTarget place a new one.
    if (m_iTargetState == TARGET_DESTROYED && m_kRemoveTimer.IsDone() && GetServices()->GetTarget(kTarget))
    {
        GetServices()->RemoveTarget();
        m_iTargetState = TARGET_NONE;
    }
}

void CAppOceanTutorialSystem::DrawForms(NiRenderer* pkRenderer)
{
    CAppOceanTutorialServices* pkServices = GetServices();
    if (!pkServices || !m_bFormsShown)
        return;
    for (const char* pcForm : s_apcOceanForms)
    {
        // Compares pointers, not text, which works because both come from the same table. The
        // index 6 is tied to the table's order: inserting a form before it moves the point where
        // the ship HUD is drawn.
        if (pcForm == s_apcOceanForms[6])
            pkServices->DrawShipHud(pkRenderer);
        pkServices->DrawControl(pcForm, pkRenderer);
    }
}

void CAppOceanTutorialSystem::ShowForms(bool bShow)
{
    m_bFormsShown = bShow;
    if (CAppOceanTutorialServices* pkServices = GetServices())
        for (const char* pcForm : s_apcOceanForms)
            pkServices->ShowControl(pcForm, bShow);
}

void CAppOceanTutorialSystem::SetText(const char* pcItem, const char* pcKey)
{
    std::string kText;
    // A null key leaves the text empty, which is how the steps clear a title, comment or guide
    // line.
    if (pcKey && GetServices())
        kText = GetServices()->GetString(pcKey);
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
        if (CAppDataItem* pkItem = pkRegistry->GetOrCreate(pcItem, eSTRING))
            pkItem->SetText(kText.c_str());
}

void CAppOceanTutorialSystem::SetTexts(const char* pcTitleKey, const char* pcCommentKey)
{
    SetText(TITLE_ITEM, pcTitleKey);
    SetText(COMMENT_ITEM, pcCommentKey);
}

void CAppOceanTutorialSystem::ShowHints(std::initializer_list<const char*> kHints, bool bShow)
{
    for (const char* pcHint : kHints)
        GetServices()->ShowControl(pcHint, bShow);
}

void CAppOceanTutorialSystem::ShowNext(bool bShow)
{
    m_bNextShown = bShow;
    GetServices()->ShowControl(OT_NEXT_FORM, bShow);
    GetServices()->ShowControl(OT_NEXT_BUTTON, bShow);
}

void CAppOceanTutorialSystem::SetKeyHintState(EKeyHint eHint, std::int32_t iState)
{
    // An unchanged state is not sent again, so messages that repeat a key's state cost no control
    // update.
    if (m_aiKeyHint[eHint] == iState)
        return;
    m_aiKeyHint[eHint] = iState;
    if (CAppOceanTutorialServices* pkServices = GetServices())
        pkServices->SetControlState(s_apcOceanKeyHints[eHint], iState);
}

bool CAppOceanTutorialSystem::OnInputMessage(UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    // Bits 16 to 23 of lParam hold the scan code, and bit 30 is set when the key was already down
    // before the message.
    const std::uint32_t uiScan = (static_cast<std::uint32_t>(lParam) >> 16) & 0xFF;
    const bool bRepeat = (static_cast<std::uint32_t>(lParam) & (1u << 30)) != 0;
    const std::int32_t iKeyState = uiMsg == WM_KEYDOWN ? 1 : 0;
    if (uiMsg == WM_KEYDOWN || uiMsg == WM_KEYUP)
    {
        // Bit 30 is also set on a key release, so the repeat test may only filter WM_KEYDOWN;
        // applied to both, a released key would stay lit.
        if (uiMsg == WM_KEYUP || !bRepeat)
            switch (uiScan)
            {
            // The letter keys are matched by scan code, that is by their place on the keyboard, so
            // they work the same under another layout. The keys further down are matched by
            // virtual key code.
            case 0x11:
                SetKeyHintState(eW, iKeyState);
                break;
            case 0x13:
                SetKeyHintState(eR, iKeyState);
                break;
            case 0x1F:
                SetKeyHintState(eS, iKeyState);
                break;
            case 0x1E:
            case 0x20:
            {
                const EKeyHint eHint = uiScan == 0x1E ? eA : eD;
                // A held turn is timed from its first press.
                if (iKeyState == 1 && m_aiKeyHint[eHint] == 0)
                    m_kStepTimer.Start(3000);
                // Must follow the timer test, which needs the previous state. The first press goes
                // from 0 to 1 and starts 3000 ms; letting go returns to 0, so the next press
                // starts the three seconds again. Steps 13 and 14 depend on this.
                SetKeyHintState(eHint, iKeyState);
                break;
            }
            default:
                break;
            }
        switch (wParam)
        {
        case 13: // Enter: the next button
            // Pressing Enter only shows the button as pressed; the release sets state 2. The test
            // on the shown button keeps Enter from skipping drills, during which the button is
            // hidden.
            if (m_bNextShown && GetServices())
            {
                GetServices()->SetControlState(OT_NEXT_BUTTON, iKeyState);
                if (iKeyState == 0)
                    m_iStepState = 2;
            }
            break;
        case 16:
            SetKeyHintState(eShift, iKeyState);
            break;
        case 32:
            SetKeyHintState(eSpace, iKeyState);
            SetKeyHintState(eSpace2, iKeyState);
            break;
        case 37:
            SetKeyHintState(eLeft, iKeyState);
            break;
        case 38:
            SetKeyHintState(eUp, iKeyState);
            break;
        case 39:
            SetKeyHintState(eRight, iKeyState);
            break;
        case 40:
            SetKeyHintState(eDown, iKeyState);
            break;
        default:
            break;
        }
        return false;
    }
    switch (uiMsg)
    {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        SetKeyHintState(eLBt, uiMsg == WM_LBUTTONDOWN);
        SetKeyHintState(eLBt2, uiMsg == WM_LBUTTONDOWN);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        SetKeyHintState(eRBt, uiMsg == WM_RBUTTONDOWN);
        SetKeyHintState(eRBt2, uiMsg == WM_RBUTTONDOWN);
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        SetKeyHintState(eMBt, uiMsg == WM_MBUTTONDOWN);
        SetKeyHintState(eMBt2, uiMsg == WM_MBUTTONDOWN);
        break;
    default:
        break;
    }
    return false;
}

void CAppOceanTutorialSystem::ResetTutorialShip()
{
    if (CAppOceanTutorialServices* pkServices = GetServices())
        pkServices->ResetTutorialShip(254, 2500.0f, 1700.0f);
}

void CAppOceanTutorialSystem::GetPatternOffset(std::int32_t iPattern, float& fForward, float& fSide)
{
    // A pattern outside 0 to 24 falls back to 1600 units along the forward vector, the same offset
    // as row 9.
    if (iPattern < 0 || iPattern >= 25)
    {
        fForward = 1600.0f;
        fSide = 0.0f;
        return;
    }
    fForward = s_afOceanPatterns[iPattern][0];
    fSide = s_afOceanPatterns[iPattern][1];
}
