/*
 * Tracks one hovered object and sends it OnFocusOut when the mouse goes elsewhere. Controls
 * register through SetMouseOver; later moves go through OnMouseMove, which forwards them while the
 * hit test succeeds and drops the object once it fails. In each case the handle is changed before
 * the old object is notified, so its handler already sees the new state.
 */
#include "UIMouseOverManager.h"

#include "CAppPathManager.h"
#include "NiRefString.h"
#include "UIObjectBase.h"
#include "UIStaticImage.h"

namespace
{
// A picture of the area of the localized UI texture; empty when the file gives no texture.
NiRefPtr<UIStaticImage> MakeOutline(const char* pcFile, std::int16_t sLeft, std::int16_t sTop, std::int16_t sSize)
{
    NiRefPtr<UIStaticImage> spImage = new UIStaticImage;
    NiRefString kPath(pcFile);
    // Without a path manager the plain file name is used as the path.
    if (g_pkAppPathManager != nullptr)
        g_pkAppPathManager->GetLocalizedImagePath(pcFile, kPath);
    spImage->SetImageFile(kPath.GetText(), sLeft, sTop, sSize, sSize);
    return spImage;
}
} // namespace

UIMouseOverManager* UIMouseOverManager::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new UIMouseOverManager;
    return ms_pkInstance;
}

UIMouseOverManager::UIMouseOverManager()
    : m_spSlotOutline(MakeOutline("slotoutline.png", 0, 0, 40)),
      m_spEmoticonOutline(MakeOutline("slotoutline_emoticon.png", 0, 0, 24)),
      m_spSmallEmoticonOutline(MakeOutline("slotoutline_emoticon.png", 0, 46, 18))
{
}

UIStaticImage* UIMouseOverManager::GetSlotOutline() const
{
    return m_spSlotOutline;
}

UIMouseOverManager::~UIMouseOverManager() = default;

void UIMouseOverManager::SetMouseOver(UIObjectBase* pkObject)
{
    UIObjectBase* pkOld = m_kMouseOver.Get();
    if (pkObject == pkOld)
        return;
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
    // The counted reference keeps the object alive through the calls below, even if its handler
    // releases it elsewhere.
    NiRefPtr<UIObjectBase> spOver = m_kMouseOver.Get();
    if (!spOver)
        return false;
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    // A null hit test means that the pointer has left the object.
    if (spOver->HitTest(kPoint.x, kPoint.y) != nullptr)
        return spOver->OnMouseMove(hWnd, uiMsg, wParam, lParam);
    m_kMouseOver = nullptr;
    spOver->OnFocusOut();
    return true;
}
