/*
 * Shows one of four result banners for a limited time, with the right to hide each banner shared
 * between objects through s_apBannerShownBy. Start claims the slot of its type, looks up the
 * controls and notes the start time; Update and the destructor both end in Hide, which acts only
 * for the slot's holder. The time handed to Update must run on the same clock as the global frame
 * timer's accumulated time, since the two are subtracted.
 */
#include "CAppBattleResultText.h"

#include "AppGameAccessors.h"
#include "CAppFrameTimer.h"
#include "CAppObjectBase.h"
#include "CAppSoundManager.h"
#include "CAppUIManager.h"
#include "NiNode.h"
#include "UIAnimationImage.h"
#include "UINode.h"

namespace
{
// The rows are indexed by the RESULT_ values, so their order must follow that enum.
struct ResultBanner
{
    const char* m_pcBanner;
    const char* m_pcState;
    bool m_bSound;
};
// The lose banner plays the win sound too.
const ResultBanner s_akResultBanners[] = {
    {"UID_WINTEXT_ANI", "UID_WINANITEXTSTATE", true},
    {"UID_LOSETEXT_ANI", "UID_LOSEANITEXTSTATE", true},
    {"UID_DRAWTEXT_ANI", "UID_DRAWANITEXTSTATE", false},
    {"UID_FIGHTTEXT_ANI", "UID_FIGHTANITEXTSTATE", false},
};
// The object that last showed each banner: only it hides the banner again.
const CAppBattleResultText* s_apBannerShownBy[4] = {};
} // namespace

CAppBattleResultText::CAppBattleResultText() = default;

CAppBattleResultText::~CAppBattleResultText()
{
    Hide();
}

UIObjectBase* CAppBattleResultText::GetBanner() const
{
    return m_spBanner;
}

UIObjectBase* CAppBattleResultText::GetStateChild() const
{
    return m_spState;
}

void CAppBattleResultText::Hide()
{
    // The type is -1 until the first successful Start; testing it first keeps it from being used
    // as an index.
    if (m_iType < 0 || s_apBannerShownBy[m_iType] != this)
        return;
    // Giving up the slot makes a repeated Hide, such as the destructor's after a timeout, return
    // early.
    s_apBannerShownBy[m_iType] = nullptr;
    if (m_spBanner)
        m_spBanner->SetShow(false);
    if (m_spState)
        m_spState->SetShow(false);
}

void CAppBattleResultText::Start(std::int32_t iType, float fDuration)
{
    if (iType < RESULT_WIN || iType > RESULT_FIGHT)
        return;
    // Has to precede the change of m_iType, through which Hide finds the slot of the banner still
    // showing.
    Hide();
    m_iType = iType;
    s_apBannerShownBy[iType] = this;
    const ResultBanner& kBanner = s_akResultBanners[iType];
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    m_spBanner = pkUI ? pkUI->FindObject(kBanner.m_pcBanner) : nullptr;
    UINode* pkBannerNode = NiCastTo<UINode>(m_spBanner.Get());
    // If the banner is no UINode there is no state child, and the banner is shown without its
    // animation.
    m_spState = pkBannerNode ? pkBannerNode->FindChildByUID(kBanner.m_pcState) : nullptr;
    if (kBanner.m_bSound)
    {
        CAppObjectBase* pkAvatar = GetAvatar();
        NiNode* pkNode = pkAvatar ? pkAvatar->GetNode() : nullptr;
        CAppSoundManager* pkSound = CAppSoundManager::GetInstancePointer();
        if (pkNode && pkSound)
        {
            const NiVector3& kPosition = pkNode->GetTranslate();
            pkSound->PlaySound3D("Win.wav", kPosition.x, kPosition.y, kPosition.z);
        }
    }
    if (m_spBanner)
        m_spBanner->SetShow(true);
    if (m_spState)
    {
        m_spState->SetShow(true);
        if (UIAnimationImage* pkAnimation = NiCastTo<UIAnimationImage>(m_spState.Get()))
            pkAnimation->Play(0);
    }
    m_fStart = CAppFrameTimer::GetGlobal().GetAccumTime();
    m_fDuration = fDuration;
}

bool CAppBattleResultText::Update(float fCurrentTime, float)
{
    // The comparison is strict: started at 10 for 3 seconds, the banner still stands at 13 and
    // goes on the first later frame.
    if (fCurrentTime - m_fStart > m_fDuration)
    {
        Hide();
        return false;
    }
    return true;
}
