// UITooltipManager: the one tooltip the whole UI shares and the door through which the UI manager, forms, lists
// and game code reach it: the control under the pointer, a free text, drawing, updating and mouse moves. Every
// operation but Load, SetTooltip and ReleaseTooltip does nothing (false, empty) without a tooltip. Created on
// first use; deleted by the client's shut-down of the UI managers. Main thread only.
#pragma once

#include "AppSingletonBase.h"
#include "NiRefPtr.h"
#include "windef.h"

class NiRenderer;
class UIObjectBase;
class UITooltip;

class UITooltipManager : public AppSingletonBase<UITooltipManager>
{
public:
    static UITooltipManager* GetInstance();

    UITooltipManager();
    ~UITooltipManager() override;

    // Loads the layout file from the XML folder; its object 0 becomes the tooltip when it is one, else there is
    // none.
    void Load(const char* pcFile);
    void SetTooltip(UITooltip* pkTooltip);
    void ReleaseTooltip();
    UITooltip* GetTooltip() const;

    void SetTarget(UIObjectBase* pkTarget);
    NiRefPtr<UIObjectBase> GetTarget() const;
    // The text at the pointer; empty or null deactivates the tooltip.
    void SetText(const char* pcText);
    void Draw(NiRenderer* pkRenderer);
    void Update(float fTime, float fDelta);
    bool OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);

private:
    NiRefPtr<UITooltip> m_spTooltip;
};
