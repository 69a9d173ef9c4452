/*
 * Passes each tooltip request on to the one held tooltip after a null check, so callers need not
 * know whether a layout was loaded. GetInstance creates the manager on demand, whereas the UIPeer
 * functions at the end go through GetInstancePointer: a target, mouse move, update or draw that
 * comes before the first GetInstance call is dropped. Load, SetTooltip and ReleaseTooltip change
 * which tooltip is held; the other calls only use it.
 */
#include "UITooltipManager.h"

#include <string>

#include "CAppPathManager.h"
#include "UIPeerCalls.h"
#include "UIStream.h"
#include "UITooltip.h"

UITooltipManager* UITooltipManager::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new UITooltipManager;
    return ms_pkInstance;
}

UITooltipManager::UITooltipManager() = default;

UITooltipManager::~UITooltipManager() = default;

void UITooltipManager::Load(const char* pcFile)
{
    // The old tooltip goes first, so each early return below leaves the manager without one
    // instead of with the previous layout's.
    m_spTooltip = nullptr;
    if (pcFile == nullptr)
        return;
    const std::string kPath =
        std::string(g_pkAppPathManager != nullptr ? g_pkAppPathManager->m_szUIXmlPath : "") + pcFile;
    UIStream kStream;
    if (!kStream.Load(kPath.c_str()) || kStream.GetNumObject() == 0)
        return;
    // The counted reference holds object 0 during the cast; an object of another kind is let go
    // when this scope ends.
    NiRefPtr<UIObjectBase> spObject = kStream.GetObjectAt(0);
    m_spTooltip = NiCastTo<UITooltip>(spObject.Get());
}

void UITooltipManager::SetTooltip(UITooltip* pkTooltip)
{
    m_spTooltip = pkTooltip;
}

void UITooltipManager::ReleaseTooltip()
{
    m_spTooltip = nullptr;
}

UITooltip* UITooltipManager::GetTooltip() const
{
    return m_spTooltip;
}

void UITooltipManager::SetTarget(UIObjectBase* pkTarget)
{
    if (m_spTooltip)
        m_spTooltip->SetTarget(pkTarget);
}

NiRefPtr<UIObjectBase> UITooltipManager::GetTarget() const
{
    return m_spTooltip ? m_spTooltip->GetTarget() : nullptr;
}

void UITooltipManager::SetText(const char* pcText)
{
    if (m_spTooltip)
        m_spTooltip->ShowText(pcText, 0, 0);
}

void UITooltipManager::Draw(NiRenderer* pkRenderer)
{
    if (m_spTooltip)
        m_spTooltip->Draw(pkRenderer);
}

void UITooltipManager::Update(float fTime, float fDelta)
{
    if (m_spTooltip)
        m_spTooltip->Update(fTime, fDelta);
}

bool UITooltipManager::OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    return m_spTooltip && m_spTooltip->OnMouseMove(hWnd, uiMsg, wParam, lParam);
}

// The UI manager's and the forms' calls reach the manager only when it exists.
UIObjectBase* UIPeer::TooltipGetTarget()
{
    const UITooltipManager* pkTooltips = UITooltipManager::GetInstancePointer();
    // GetTarget returns a counted reference by value, and that temporary ends with this statement.
    // The raw pointer handed out keeps nothing alive, so a caller that stores it needs a reference
    // of its own.
    return pkTooltips != nullptr ? pkTooltips->GetTarget().Get() : nullptr;
}

void UIPeer::TooltipSetTarget(UIObjectBase* pkTarget)
{
    if (UITooltipManager* pkTooltips = UITooltipManager::GetInstancePointer())
        pkTooltips->SetTarget(pkTarget);
}

void UIPeer::TooltipOnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (UITooltipManager* pkTooltips = UITooltipManager::GetInstancePointer())
        pkTooltips->OnMouseMove(hWnd, uiMsg, wParam, lParam);
}

void UIPeer::TooltipUpdate(float fTime, float fDelta)
{
    if (UITooltipManager* pkTooltips = UITooltipManager::GetInstancePointer())
        pkTooltips->Update(fTime, fDelta);
}

void UIPeer::TooltipDraw(NiRenderer* pkRenderer)
{
    if (UITooltipManager* pkTooltips = UITooltipManager::GetInstancePointer())
        pkTooltips->Draw(pkRenderer);
}
