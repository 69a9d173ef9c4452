// UIMouseOverManager: the object the mouse is over, so that a hovered control (a button, an icon slot, a scroll
// bar) is told when the mouse leaves it. The pointer is a handle (null once its object is destroyed). It also
// keeps the three outline pictures drawn around hovered icon slots and emoticon cells, loaded from the localized
// UI textures when it is created (a picture whose file is missing stays empty). Created and deleted by the UI
// manager. Main thread only; nothing fails.
#pragma once

#include "AppSingletonBase.h"
#include "NiRefPtr.h"
#include "UIObjectHandle.h"
#include "windef.h"

class UIObjectBase;
class UIStaticImage;

class UIMouseOverManager : public AppSingletonBase<UIMouseOverManager>
{
public:
    // The manager, created on first use.
    static UIMouseOverManager* GetInstance();

    UIMouseOverManager();
    ~UIMouseOverManager() override;

    // The old object is told it lost the mouse (not when there was none); the new one gets no notice.
    void SetMouseOver(UIObjectBase* pkObject);
    // The object, if any, is told it lost the mouse and forgotten.
    void ClearMouseOver();
    bool IsMouseOver(const UIObjectBase* pkObject) const { return pkObject == m_kMouseOver.Get(); }
    UIObjectBase* GetMouseOver() const { return m_kMouseOver; }
    // The object gets the move while the pointer is over it; otherwise it is told and forgotten (handled).
    bool OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);

    // The 40 x 40 outline of an icon slot ("slotoutline.png" from (0, 0)).
    UIStaticImage* GetSlotOutline() const;
    // The 24 x 24 outline of an emoticon ("slotoutline_emoticon.png" from (0, 0)) and the 18 x 18 one (from
    // (0, 46)).
    const NiRefPtr<UIStaticImage>& GetEmoticonOutline() const { return m_spEmoticonOutline; }
    const NiRefPtr<UIStaticImage>& GetSmallEmoticonOutline() const { return m_spSmallEmoticonOutline; }

private:
    UIObjectHandle m_kMouseOver;
    NiRefPtr<UIStaticImage> m_spSlotOutline;
    NiRefPtr<UIStaticImage> m_spEmoticonOutline;
    NiRefPtr<UIStaticImage> m_spSmallEmoticonOutline;
};
