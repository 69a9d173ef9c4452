// UIIconExplainManager: the item-information windows shown while the mouse rests on an icon. Five windows: the
// main window ("GameObjectInfoWnd.xml"), the first comparison window ("GameObjectInfoCompareWnd.xml"), a second
// comparison window cloned from the first, and a third comparison window and the mouse window cloned from the
// main one. The content is written by the handler registered for the icon's information kind; the kind-0 handler
// (equipment) may choose a layout with comparison windows beside the main one. The manager places the windows
// next to the icon inside the screen and hides them when the mouse leaves or clicks the icon.
//
// Ownership: the manager owns its windows and handlers; the target icon is a non-owning handle that becomes null
// when the icon goes away. A missing layout leaves its windows without a form, which then show nothing. Created
// by the UI set-up; DestroyWindows before the singleton is deleted. Main thread only.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"
#include "UIObjectHandle.h"
#include "UIOwnedHandlerTable.h"
#include "windef.h"

class UIExplainWindow;
class UIIcon;
class UIIconExplainHandler;
class UIRect;

class UIIconExplainManager : public AppSingletonBase<UIIconExplainManager>
{
public:
    enum Window
    {
        WND_MAIN,
        WND_COMPARE1,
        WND_COMPARE2,
        WND_COMPARE3,
        WND_MOUSE,
        WND_COUNT
    };
    enum Layout
    {
        LAYOUT_MAIN = 0,
        LAYOUT_COMPARE1 = 1,
        LAYOUT_COMPARE2 = 2,
        LAYOUT_COMPARE3 = 3,
        LAYOUT_MOUSE = 4,
        LAYOUT_NONE = 5
    };
    static constexpr std::int32_t COMPARE_RESET = 18;
    // A record's second field with this value, and icons of the source kinds 1, 9, 10 and 32, leave the layout to
    // the handler.
    static constexpr std::int32_t NO_COMPARE_ID = 39;

    // The instance, created (with its windows loaded) on first use.
    static UIIconExplainManager* GetInstance();

    UIIconExplainManager();
    ~UIIconExplainManager() override;

    // Stores the handler under the kind; the manager owns it (a handler it replaces is deleted).
    void SetHandler(std::int32_t iKind, UIIconExplainHandler* pkHandler);
    UIIconExplainHandler* GetHandler(std::int32_t iKind) const;

    // Shows the information of the hovered icon (the set's type as source kind, the slot index as extra) beside
    // its screen rectangle. False when the icon has no record or its kind no handler, when the source control of
    // kinds 18, 19, 24 and 25 is missing, or when the last window shown has no form.
    bool ShowInfo(UIIcon* pkIcon, std::int32_t iSourceKind, const UIRect& kSlotRect, std::int32_t iExtra);
    // Comparison windows 1 to 3 and the mouse window, written by the kind-0 handler in the window's mode.
    void ShowCompare1(void* pvSource);
    void ShowCompare2(void* pvSource);
    void ShowCompare3(void* pvSource);
    void ShowMouseWindow(void* pvSource);
    // The mouse window next to the mouse pointer, inside the screen (item links in chat).
    void ShowAtMouse(void* pvSource);
    // Hides every window shown and forgets the target.
    void HideAll();
    // Hides the five windows without forgetting the target.
    void HideWindows();

    // Mouse messages from the UI manager; each answers true.
    bool OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    bool OnButton(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    bool OnRButton(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);

    // Positions of the windows around the icon rectangle for the current layout type.
    void PlaceWindows(const UIRect& kIconRect);
    void DestroyWindows();

    // Values the handlers keep here between calls.
    void ResetCompareValues();
    std::int32_t GetCompareValue(std::int32_t iIndex) const { return m_aiCompare[iIndex & 1]; }
    void SetCompareValue(std::int32_t iIndex, std::int32_t iValue) { m_aiCompare[iIndex & 1] = iValue; }
    std::int32_t GetCountdownIndex() const { return m_iCountdown; }
    void SetCountdownIndex(std::int32_t iIndex) { m_iCountdown = iIndex; }

    std::int32_t GetLayoutType() const { return m_iLayout; }
    void SetLayoutType(std::int32_t iLayout) { m_iLayout = iLayout; }
    std::int32_t GetSourceKind() const { return m_iSourceKind; }
    bool IsMainShown() const { return m_bMainShown; }
    bool IsCompareShown() const { return m_bCompareShown; }
    void SetCompareShown(bool bShown) { m_bCompareShown = bShown; }
    UIObjectBase* GetTarget() const { return m_kTarget.Get(); }
    UIExplainWindow* GetWindow(std::int32_t iWindow) const;
    // (x0, y0), (x1, y1), (x2, y2).
    std::int32_t GetPosX(std::int32_t i) const { return m_aiX[i]; }
    std::int32_t GetPosY(std::int32_t i) const { return m_aiY[i]; }

private:
    void ShowCompare(std::int32_t iWindow, void* pvSource);
    // The extra value of the source kinds that read it from a named control; false when that control is missing.
    bool ReadSourceExtra(std::int32_t iSourceKind, std::int32_t& iExtra) const;
    bool ShowWindow(std::int32_t iWindow, std::int32_t iPos);

    UIExplainWindow* m_apkWindows[WND_COUNT] = {};
    UIObjectHandle m_kTarget;
    UIOwnedHandlerTable<UIIconExplainHandler> m_kHandlers;
    std::int32_t m_aiX[3] = {};
    std::int32_t m_aiY[3] = {};
    std::int32_t m_iSourceKind = 0;
    std::int32_t m_iLayout = LAYOUT_NONE;
    std::int32_t m_aiCompare[2] = {COMPARE_RESET, COMPARE_RESET};
    std::int32_t m_iCountdown = 1;
    bool m_bMainShown = false;
    bool m_bCompareShown = false;
};
