/*
 * Owns the guild war windows in a map from key to window and passes calls on to them. Create
 * builds and registers them hidden; after that, callers reach them by key or by form name, or
 * through methods that look up one typed window and do nothing when it is absent. Arrange places
 * up to three open windows around the screen centre, choosing those that are both visible and
 * marked for arranging.
 */
#include "CGWFormMap.h"

#include <cstring>

#include "CAppGuildWarWorld.h"
#include "CGWInfoUI.h"
#include "CGWManageUI.h"
#include "CGWRankUI.h"
#include "CGWRequestUI.h"
#include "CGWResultUI.h"
#include "CGWScoreUI.h"
#include "CGWStartUI.h"
#include "CGWTerritoryData.h"
#include "CGWTimerUI.h"
#include "CGW_JoinCancel_MessageBoxUI.h"
#include "CGW_ReservateCancel_MessageBoxUI.h"
#include "UIForm.h"

CGWFormMap* CGWFormMap::Create()
{
    // No pointer to the map is kept here, so the caller has to hold on to the result.
    auto* pkMap = new CGWFormMap;
    CUIBase* apkForms[] = {new CGWInfoUI,
                           new CGWRequestUI,
                           new CGWTimerUI,
                           new CGWScoreUI,
                           new CGWResultUI,
                           new CGWStartUI,
                           new CGWManageUI,
                           new CGWRankUI,
                           new CGW_ReservateCancel_MessageBoxUI,
                           new CGW_JoinCancel_MessageBoxUI};
    for (CUIBase* pkForm : apkForms)
    {
        pkForm->SetVisible(false);
        // Each window names its own key, so the order of the array does not matter. Keys must be
        // distinct, because Insert destroys a window already stored under the same key.
        pkMap->Insert(pkForm->GetKey(), pkForm);
    }
    pkMap->SetArrange(eReservateBox, true);
    pkMap->SetArrange(eJoinBox, true);
    // The timer stands at the top left of the HUD.
    if (UIForm* pkTimer = pkMap->GetForm(eTimer)->FindForm())
        pkTimer->SetPos(220, 0);
    return pkMap;
}

// Takes ownership of pkForm. A window already held under the key is deleted, and pointers to it
// become invalid.
void CGWFormMap::Insert(std::int32_t iKey, CUIBase* pkForm)
{
    m_kForms[iKey].reset(pkForm);
}

CUIBase* CGWFormMap::GetForm(std::int32_t iKey) const
{
    // Uses find rather than the index operator, which would add an empty entry for an unknown key;
    // the loops over m_kForms dereference each entry without a test.
    auto kFound = m_kForms.find(iKey);
    return kFound == m_kForms.end() ? nullptr : kFound->second.get();
}

std::int32_t CGWFormMap::IndexOf(const char* pcFormID) const
{
    for (const auto& kEntry : m_kForms)
        if (pcFormID && std::strcmp(kEntry.second->GetFormID(), pcFormID) == 0)
            return kEntry.first;
    // Also the answer for a null name. The by-name methods pass it straight to GetForm, so
    // eFormCount must never be used as a window's key; then an unknown name ends as null or false.
    return eFormCount;
}

CUIBase* CGWFormMap::GetFormByName(const char* pcFormID) const
{
    return GetForm(IndexOf(pcFormID));
}

bool CGWFormMap::ShowFormByName(const char* pcFormID, bool bShow)
{
    return ShowForm(IndexOf(pcFormID), bShow);
}

void CGWFormMap::SetArrange(std::int32_t iKey, bool bArrange)
{
    if (CUIBase* pkForm = GetForm(iKey))
        pkForm->SetArrange(bArrange);
}

bool CGWFormMap::IsArranged(std::int32_t iKey) const
{
    const CUIBase* pkForm = GetForm(iKey);
    return pkForm && pkForm->IsArranged();
}

// Counts windows by their flags alone. Arrange also needs a UIForm to move, so it may place fewer
// windows than this reports.
std::size_t CGWFormMap::CountArrangedShown() const
{
    std::size_t stCount = 0;
    for (const auto& kEntry : m_kForms)
        if (kEntry.second->IsVisible() && kEntry.second->IsArranged())
            ++stCount;
    return stCount;
}

void CGWFormMap::Remove(std::int32_t iKey)
{
    // Deletes the window along with its entry, so a pointer obtained from GetForm earlier must not
    // be used afterwards. An unknown key changes nothing.
    m_kForms.erase(iKey);
}

// Lays out one window in the centre, two side by side, or three as a pair with the third under the
// first. The examples below use a 1024x768 screen and windows of 300x200.
void CGWFormMap::Arrange()
{
    std::vector<UIForm*> kForms;
    for (const auto& kEntry : m_kForms)
        if (kEntry.second->IsVisible() && kEntry.second->IsArranged())
            if (UIForm* pkForm = kEntry.second->FindForm())
                kForms.push_back(pkForm);
    // With more than three candidates nothing is moved, and the windows stay where they were.
    if (kForms.empty() || kForms.size() > 3)
        return;
    const std::int32_t iW = UIObjectBase::GetScreenWidth();
    const std::int32_t iH = UIObjectBase::GetScreenHeight();
    const std::int32_t iCX = iW / 2;
    const std::int32_t iCY = iH / 2;
    // The first window's size stands for all of them, so the layout fits exactly only when the
    // windows are equally large.
    const UIPoint kSize = kForms[0]->GetSize();
    const std::int32_t iW2 = kSize.x / 2;
    const std::int32_t iH2 = kSize.y / 2;
    // A single window goes to 512 - 150 = 362 and 384 - 100 = 284, which centres it.
    std::int32_t aiX[3] = {iCX - iW2, 0, 0};
    std::int32_t aiY[3] = {iCY - iH2, 0, 0};
    if (kForms.size() == 2)
    {
        // Two windows meet at the centre line: x is 212 for the first and 512 for the second, both
        // at y 284.
        aiX[0] = iCX - 2 * iW2;
        aiX[1] = iCX;
        aiY[1] = aiY[0];
    }
    else if (kForms.size() == 3)
    {
        // Three windows go to (212, 184), (512, 184) and (212, 384), leaving the lower right
        // quarter free.
        aiX[0] = iCX - 2 * iW2;
        aiY[0] = iCY - 2 * iH2;
        aiX[1] = iCX;
        aiY[1] = aiY[0];
        aiX[2] = aiX[0];
        aiY[2] = iCY;
    }
    for (std::size_t i = 0; i < kForms.size(); ++i)
    {
        // Windows too large for the layout would start left of or above the screen; they are held
        // at 0 so that their top left corner stays visible.
        std::int32_t iX = aiX[i] < 0 ? 0 : aiX[i];
        std::int32_t iY = aiY[i] < 0 ? 0 : aiY[i];
        if (iX > iW)
            iX -= kSize.x;
        if (iY > iH)
            iY -= kSize.y;
        kForms[i]->SetPos(static_cast<std::int16_t>(iX), static_cast<std::int16_t>(iY));
    }
}

bool CGWFormMap::ShowForm(std::int32_t iKey, bool bShow)
{
    CUIBase* pkForm = GetForm(iKey);
    // False can mean an unknown key as well as a false result from SetVisible. Showing a window
    // this way does not rearrange the others; in this class only the two message box methods call
    // Arrange.
    return pkForm && pkForm->SetVisible(bShow);
}

void CGWFormMap::ShowAll(bool bShow)
{
    for (auto& kEntry : m_kForms)
        kEntry.second->SetVisible(bShow);
}

bool CGWFormMap::IsFormShown(std::int32_t iKey)
{
    const CUIBase* pkForm = GetForm(iKey);
    return pkForm && pkForm->IsVisible();
}

void CGWFormMap::UpdateShown(float fAccumulateTime, float fDeltaTime)
{
    for (auto& kEntry : m_kForms)
        if (kEntry.second->IsVisible())
            kEntry.second->Update(fAccumulateTime, fDeltaTime);
}

void CGWFormMap::StartTimer(std::int32_t iMode, float fTotal, float fElapsed)
{
    if (CGWTimerUI* pkTimer = Window<CGWTimerUI>(eTimer))
    {
        // The times are set and the display refreshed before the timer runs. This does not make
        // the window visible.
        pkTimer->Set(iMode, 0, fTotal, fElapsed);
        pkTimer->Refresh();
        pkTimer->SetRunning(true);
    }
}

void CGWFormMap::GetScores(std::uint32_t& uiOffence, std::uint32_t& uiDefence)
{
    // Both results are cleared first, so a caller reads 0 to 0 when there is no score window.
    uiOffence = uiDefence = 0;
    if (CGWScoreUI* pkScore = Window<CGWScoreUI>(eScore))
        pkScore->GetScores(uiOffence, uiDefence);
}

void CGWFormMap::SetScores(std::uint32_t uiOffence, std::uint32_t uiDefence)
{
    if (CGWScoreUI* pkScore = Window<CGWScoreUI>(eScore))
        pkScore->SetScores(uiOffence, uiDefence);
}

// Takes the defence first, while SetScores takes the offence first. Both are plain unsigned
// numbers, so swapped arguments would compile without a warning.
void CGWFormMap::SetCapturedPoints(std::uint32_t uiDefence, std::uint32_t uiOffence)
{
    if (CGWScoreUI* pkScore = Window<CGWScoreUI>(eScore))
        pkScore->SetCapturedPoints(uiDefence, uiOffence);
}

void CGWFormMap::SetGuilds(const std::string& kOffence, std::uint32_t uiOffenceEmblem, const std::string& kDefence,
                           std::uint32_t uiDefenceEmblem)
{
    if (CGWScoreUI* pkScore = Window<CGWScoreUI>(eScore))
        pkScore->SetGuilds(kOffence, uiOffenceEmblem, kDefence, uiDefenceEmblem);
}

void CGWFormMap::ResetScore()
{
    if (CGWScoreUI* pkScore = Window<CGWScoreUI>(eScore))
        pkScore->Reset();
}

void CGWFormMap::ShowResult(const CGWBattleResult& kResult)
{
    CGWResultUI* pkResult = Window<CGWResultUI>(eResult);
    if (!pkResult)
        return;
    CGWTerritoryData* pkData = CGWTerritoryData::GetInstance();
    // Without territory data the result is still shown, with side 2 and no wait. A missing world
    // likewise only leaves the avatar name empty.
    const std::uint32_t uiSide = pkData ? pkData->GetReservation().m_uiSide : 2;
    const float fWait = pkData ? pkData->GetReservation().m_fAfterLength : 0.0f;
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    pkResult->ShowResult(kResult, uiSide, pkWorld ? pkWorld->GetAvatarName() : std::string(), fWait);
}

void CGWFormMap::ShowTerritoryInfo(std::uint32_t uiMin, std::uint32_t uiMax, std::uint32_t uiMinutes,
                                   const std::string& kImage, const std::string& kGuild, std::uint32_t uiRate)
{
    if (CGWInfoUI* pkInfo = Window<CGWInfoUI>(eInfo))
    {
        // The values are set before the window is shown, so it does not open with those of the
        // last territory.
        pkInfo->Set(uiMin, uiMax, uiMinutes, kImage, kGuild, uiRate);
        pkInfo->SetVisible(true);
    }
}

void CGWFormMap::SetManageChangeRate(std::uint32_t uiRate)
{
    if (CGWManageUI* pkManage = Window<CGWManageUI>(eManage))
        pkManage->SetChangeRate(uiRate);
}

void CGWFormMap::SetManageMoney(std::uint32_t uiMoney)
{
    if (CGWManageUI* pkManage = Window<CGWManageUI>(eManage))
        pkManage->SetMoney(uiMoney);
}

void CGWFormMap::OpenManage(std::uint32_t uiRate, std::uint32_t uiNewRate, std::uint32_t uiMoney,
                            std::uint32_t uiMaxRate)
{
    if (CGWManageUI* pkManage = Window<CGWManageUI>(eManage))
    {
        pkManage->Set(uiRate, uiNewRate, uiMoney, uiMaxRate);
        pkManage->SetVisible(true);
    }
}

void CGWFormMap::ShowRanking(const std::vector<CGWRankEntry>& kList)
{
    if (CGWRankUI* pkRank = Window<CGWRankUI>(eRank))
    {
        // Here the window is shown first and filled second, the reverse of OpenManage.
        pkRank->SetVisible(true);
        pkRank->SetRanking(kList);
    }
}

void CGWFormMap::ShowReservationBox(const std::string& kTitle, const std::string& kText)
{
    auto* pkBox = Window<CGW_ReservateCancel_MessageBoxUI>(eReservateBox);
    if (!pkBox)
        return;
    pkBox->SetTitle(kTitle.c_str());
    pkBox->SetText(kText.c_str());
    // Arrange picks windows by visibility and the arrange flag, so both must be set before it is
    // called, or this box would be left out of the layout.
    pkBox->SetVisible(true);
    pkBox->SetArrange(true);
    Arrange();
}

void CGWFormMap::ShowJoinBox(const std::string& kTitle, const std::string& kText)
{
    auto* pkBox = Window<CGW_JoinCancel_MessageBoxUI>(eJoinBox);
    if (!pkBox)
        return;
    pkBox->SetTitle(kTitle.c_str());
    pkBox->SetText(kText.c_str());
    pkBox->SetVisible(true);
    pkBox->SetArrange(true);
    // If the reservation box is open too, both move: the pair is laid out side by side instead of
    // one covering the other.
    Arrange();
}
