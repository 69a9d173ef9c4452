/*
 * Runs the opening of a random box as a timed sequence and then shows what came out of it.
 * BindControls finds the form's controls, Start resets the state and stores the duration and the
 * box, and Update reveals the frames one by one and finally sends the open request. The result
 * arrives through ShowItemResult or ShowGeltResult, which both fill entry 0 of a one-entry icon
 * list and end in CompleteResult. Missing controls are tolerated, so the timing and the request
 * work without a form.
 */
#include "CAppRandomBoxSystem.h"

#include <algorithm>
#include <cstdio>

#include "AppItemIcon.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppItemClasses.h"
#include "CAppItemUseMessageServices.h"
#include "CAppItemUseRequestServices.h"
#include "CAppItemUseStatusServices.h"
#include "CAppUIManager.h"
#include "NiColor.h"
#include "UIForm.h"
#include "UIObjectBase.h"
#include "UIStateImage.h"

namespace
{
UIObjectBase* FindControl(const char* pcName)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    return pkUI ? pkUI->FindObject(pcName) : nullptr;
}

// The inventory's random box of that index, null for anything else.
const CAppItemBase* FindBox(std::uint8_t ucInvenIndex)
{
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    const CAppItemBase* pkItem = pkInven ? pkInven->FindItemByInvenIndex(ucInvenIndex) : nullptr;
    return pkItem && NiIsKindOf(CAppItemRandombox::ms_kTypeRecord, pkItem) ? pkItem : nullptr;
}
} // namespace

CAppRandomBoxSystem* CAppRandomBoxSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppRandomBoxSystem;
    return ms_pkInstance;
}

CAppRandomBoxSystem::CAppRandomBoxSystem()
{
    // The list stays in m_kItems, and m_pkResult is just a shortcut to it. Its size of 1 is why
    // index 0 is used throughout.
    if (CAppDataItem* pkItem = m_kItems.Add(RESULT_LIST, eICONLIST))
    {
        m_pkResult = static_cast<CAppIconListData*>(pkItem);
        m_pkResult->SetSize(1);
    }
}

CAppRandomBoxSystem::~CAppRandomBoxSystem() = default;

void CAppRandomBoxSystem::BindControls()
{
    m_pkForm = NiCastTo<UIForm>(FindControl(FORM_NAME));
    m_pkConfirm = m_pkForm ? FindControl(CONFIRM_NAME) : nullptr;
    for (std::int32_t i = 0; i < FRAME_CNT; ++i)
    {
        // The frames are numbered from 1.
        char acName[32];
        std::snprintf(acName, sizeof acName, FRAME_NAME_FORMAT, i + 1);
        m_apkFrames[i] = m_pkForm ? NiCastTo<UIAniStateImage>(FindControl(acName)) : nullptr;
        if (m_apkFrames[i])
            m_apkFrames[i]->SetShow(false);
    }
}

void CAppRandomBoxSystem::Start(float fSeconds, std::uint8_t ucInvenIndex)
{
    if (m_pkForm)
    {
        // Centres the form: on a screen 1024 wide, a form 300 wide starts at 512 - 150 = 362.
        const UIPoint kSize = m_pkForm->GetSize();
        m_pkForm->SetPos(static_cast<std::int16_t>(UIObjectBase::GetScreenWidth() / 2 - kSize.x / 2),
                         static_cast<std::int16_t>(UIObjectBase::GetScreenHeight() / 2 - kSize.y / 2));
        ShowUIByName(FORM_NAME, true);
    }
    // The last opening's result, frames and timers go (the list notifies its removal).
    Reset();
    // These values must be set after Reset, which zeroes the duration and forgets the box.
    m_fDuration = fSeconds;
    m_fInterval = fSeconds / FRAME_CNT;
    // An index that is not a random box becomes NO_BOX; the frames still play, but no request
    // follows.
    m_ucBox = FindBox(ucInvenIndex) ? ucInvenIndex : NO_BOX;
}

void CAppRandomBoxSystem::Update(float fDelta)
{
    // A duration of zero marks the idle state, before Start and after the request.
    if (m_fDuration <= 0.0f)
        return;
    m_fElapsed += fDelta;
    m_fSinceFrame += fDelta;
    if (m_fInterval <= m_fSinceFrame)
    {
        // The counter restarts at zero and drops any surplus, so one update reveals at most one
        // frame, however long fDelta is.
        m_fSinceFrame = 0.0f;
        if (m_iNextFrame < FRAME_CNT)
        {
            // Shown frames stay: the opening builds up.
            if (UIAniStateImage* pkFrame = m_apkFrames[m_iNextFrame])
            {
                pkFrame->SetShow(true);
                pkFrame->Play(0.0f);
            }
            ++m_iNextFrame;
            CAppItemUseMessageServices::Get().PlaySound("changegemitem");
        }
    }
    if (m_fDuration + SEND_DELAY < m_fElapsed)
    {
        // Clearing the duration first makes later updates return early, so the request is made
        // once per Start.
        m_fDuration = m_fElapsed = 0.0f;
        SendOpenRequest();
    }
}

void CAppRandomBoxSystem::SendOpenRequest()
{
    // The box is looked up again because the inventory may have changed while the frames played.
    const std::uint8_t ucBox = m_ucBox;
    m_ucBox = NO_BOX;
    if (const CAppItemBase* pkBox = ucBox != NO_BOX ? FindBox(ucBox) : nullptr)
        CAppItemUseRequestServices::Get().SendOpenRandombox(*pkBox);
}

void CAppRandomBoxSystem::ShowItemResult(const char* pcItemCode, std::int32_t iAmount)
{
    CAppIconData* pkIcon = pcItemCode ? CreateItemIconData(pcItemCode, iAmount, 0) : nullptr;
    if (!pkIcon)
        return;
    pkIcon->SetColor(CAppItemUseStatusServices::Get().CanUseItemCode(pcItemCode) ? NiColor(1.0f, 1.0f, 1.0f)
                                                                                 : NiColor(1.0f, 0.5f, 0.5f));
    // The list takes the icon only when SetAt succeeds; otherwise it must be deleted here.
    if (!m_pkResult || !m_pkResult->SetAt(0, pkIcon))
        delete pkIcon;
    CompleteResult();
}

void CAppRandomBoxSystem::ShowGeltResult(std::int32_t iAmount)
{
    if (!m_pkResult)
        return;
    // An icon already in the entry is reused; a new one is made only for an empty entry.
    CAppIconData* pkIcon = m_pkResult->GetAt(0);
    if (!pkIcon)
    {
        pkIcon = new CAppIconData(-1);
        if (!m_pkResult->SetAt(0, pkIcon))
        {
            delete pkIcon;
            return;
        }
    }
    // Icon codes are read as eight bytes.
    char acIcon[8] = {};
    std::snprintf(acIcon, sizeof acIcon, "%s", GELT_ICON);
    pkIcon->SetIcon(acIcon, 0, 1, 0);
    pkIcon->SetColor(NiColor(1.0f, 1.0f, 1.0f));
    // An amount of 70000 is stored as 65535, where plain narrowing would give 4464.
    CAppIconItemInfo kInfo;
    kInfo.Reset();
    kInfo.m_iKind = 0;
    // The word an item's table index takes holds the amount (kept within the word rather than wrapped).
    kInfo.m_ausWords[0] = static_cast<std::uint16_t>(std::clamp<std::int32_t>(iAmount, 0, 0xFFFF));
    kInfo.m_ausWords[1] = GELT_INFO_MARK;
    pkIcon->SetItemInfo(kInfo);
    CompleteResult();
}

// Enables the confirm button that Reset disabled. The frames stop but stay visible until Reset
// hides them.
void CAppRandomBoxSystem::CompleteResult()
{
    if (m_pkResult)
        m_pkResult->Notify(3, 0, nullptr);
    if (m_pkConfirm)
        m_pkConfirm->SetDisable(false);
    for (UIAniStateImage* pkFrame : m_apkFrames)
        if (pkFrame)
            pkFrame->Stop();
    CAppItemUseMessageServices::Get().PlaySound("randomitemcomplete");
}

void CAppRandomBoxSystem::Hide()
{
    ShowUIByName(FORM_NAME, false);
}

void CAppRandomBoxSystem::Reset()
{
    m_fDuration = m_fElapsed = m_fSinceFrame = 0.0f;
    m_iNextFrame = 0;
    m_ucBox = NO_BOX;
    if (m_pkResult)
        m_pkResult->RemoveAt(0);
    if (m_pkConfirm)
        m_pkConfirm->SetDisable(true);
    for (UIAniStateImage* pkFrame : m_apkFrames)
        if (pkFrame)
        {
            pkFrame->Stop();
            pkFrame->SetShow(false);
        }
}
