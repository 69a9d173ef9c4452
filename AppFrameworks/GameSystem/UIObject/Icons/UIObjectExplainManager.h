// UIObjectExplainManager: the information window of ordinary controls. A control whose explain type is not 23
// shows, while the mouse rests on it, one window ("GameObjectInfoWnd.xml") written by the handler registered for
// that explain type, hanging from the middle of the control's lower edge and kept inside the screen. Every left
// button release hides it.
//
// Ownership: the manager owns its window and handlers; the target is a non-owning handle that becomes null when
// the control goes away. A missing layout leaves the window without a form: nothing is shown. Created by the UI
// set-up; DestroyWindow before the singleton is deleted. Main thread only.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"
#include "UIObjectHandle.h"
#include "UIOwnedHandlerTable.h"
#include "windef.h"

class UIExplainWindow;
class UIObjectExplainHandler;

class UIObjectExplainManager : public AppSingletonBase<UIObjectExplainManager>
{
public:
    // Controls of this explain type show no information.
    static constexpr std::int32_t NO_EXPLAIN = 23;

    // The instance, created (with its window loaded) on first use.
    static UIObjectExplainManager* GetInstance();

    UIObjectExplainManager();
    ~UIObjectExplainManager() override;

    // Stores the handler under the explain type; the manager owns it (a handler it replaces is deleted).
    void SetHandler(std::int32_t iExplainType, UIObjectExplainHandler* pkHandler);
    UIObjectExplainHandler* GetHandler(std::int32_t iExplainType) const;

    // Shows the control's information below it; a control of explain type 23 only clears the target.
    void Show(UIObjectBase* pkControl, std::int32_t iExtra = 0);
    UIObjectBase* GetTarget() const { return m_kTarget.Get(); }
    // Hides the window when shown and forgets the target.
    void Hide();
    // After the target's content changed: empties the window and, when its type has a handler, hides it.
    void Close();

    // Mouse messages from the UI manager; each answers true.
    bool OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    bool OnButton(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);

    void DestroyWindow();

    UIExplainWindow* GetWindow() const { return m_pkWindow; }
    bool IsShown() const { return m_bShown; }
    std::int32_t GetPosX() const { return m_iX; }
    std::int32_t GetPosY() const { return m_iY; }

private:
    void Place(const UIObjectBase* pkControl);

    UIExplainWindow* m_pkWindow = nullptr;
    UIObjectHandle m_kTarget;
    UIOwnedHandlerTable<UIObjectExplainHandler> m_kHandlers;
    std::int32_t m_iX = 0;
    std::int32_t m_iY = 0;
    bool m_bShown = false;
};
