/*
 * Remembers the one object under the mouse and calls its OnFocusOut when another takes its place,
 * when it is cleared or when a move falls outside it.
 */
#include "UIMouseOverManager.h"

#include "UIObjectBase.h"

UIMouseOverManager* UIMouseOverManager::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new UIMouseOverManager;
    return ms_pkInstance;
}

UIMouseOverManager::UIMouseOverManager() = default;

UIMouseOverManager::~UIMouseOverManager() = default;

void UIMouseOverManager::SetMouseOver(UIObjectBase* pkObject)
{
    UIObjectBase* pkOld = m_kMouseOver.Get();
    if (pkObject == pkOld)
        return;
    // Stored before the old object is told, so its OnFocusOut already finds the new state here.
    m_kMouseOver = pkObject;
    if (pkOld != nullptr)
        pkOld->OnFocusOut();
}

void UIMouseOverManager::ClearMouseOver()
{
    UIObjectBase* pkOld = m_kMouseOver.Get();
    m_kMouseOver = nullptr;
    if (pkOld != nullptr)
        pkOld->OnFocusOut();
}

bool UIMouseOverManager::OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    // The reference keeps the object alive through its own handlers, even if they drop it
    // elsewhere.
    NiRefPtr<UIObjectBase> spOver = m_kMouseOver.Get();
    if (!spOver)
        return false;
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    if (spOver->HitTest(kPoint.x, kPoint.y) != nullptr)
        return spOver->OnMouseMove(hWnd, uiMsg, wParam, lParam);
    m_kMouseOver = nullptr;
    spOver->OnFocusOut();
    return true;
}
