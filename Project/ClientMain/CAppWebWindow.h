// CAppWebWindow: a web page inside the client: a native child window of the client's main window, of the class
// "webctrl" and titled "ChargePage", hosting a browser pane (CAppWebBrowserSite over Platform/Web). The owner
// creates it, places it over its form (SetPosition and Resize for the window, SetObjectOrigin and SetObjectSize
// for the pane inside), navigates it, hides it by sizing both to nothing and deletes it when the form goes.
// A page asks to be closed through a close address (CAppWebBrowserEvents), which sends WM_CLOSE: the window
// answers close messages without closing, so the owner stays in charge of it. Only one web window exists at a
// time, because the window procedure reaches its object through one process-wide pointer (the last created).
// Main thread only; failures are false results.
#pragma once

#include <cstdint>

#include <windef.h>

class CAppWebBrowserSite;

class CAppWebWindow
{
public:
    static constexpr const char* CLASS_NAME = "webctrl";
    static constexpr const char* TITLE = "ChargePage";

    CAppWebWindow(HWND hParent, HINSTANCE hInstance);
    virtual ~CAppWebWindow();
    CAppWebWindow(const CAppWebWindow&) = delete;
    CAppWebWindow& operator=(const CAppWebWindow&) = delete;

    // Makes this the process-wide web window, registers "webctrl" when needed and creates the window (at 0, 0 with
    // no size, a visible child of the parent); false when it cannot be made.
    virtual bool Create();
    // Destroys the window (the parent gets the focus back) and the pane.
    virtual void Destroy();

    // The window's place and size in the parent's client area (moved without repainting).
    void SetPosition(std::int32_t iX, std::int32_t iY);
    void Resize(std::int32_t iWidth, std::int32_t iHeight);
    // The pane's rectangle inside the window.
    void SetObjectOrigin(std::int32_t iX, std::int32_t iY);
    void SetObjectSize(std::int32_t iWidth, std::int32_t iHeight);
    // Both sized to nothing; the page is kept for the next Resize and SetObjectSize.
    void Hide();
    // Opens the address in the pane; nothing for a null or empty text.
    void Navigate(const char* pcAddress);

    HWND GetWindow() const { return m_hWindow; }
    CAppWebBrowserSite* GetSite() const { return m_pkSite; }
    static CAppWebWindow* GetCurrent() { return ms_pkWindow; }

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT uiMessage, WPARAM wParam, LPARAM lParam);
    void ApplyObjectRect();

    static CAppWebWindow* ms_pkWindow;

    CAppWebBrowserSite* m_pkSite = nullptr;
    HINSTANCE m_hInstance;
    HWND m_hWindow = nullptr;
    HWND m_hParent;
    std::int32_t m_iX = 0;
    std::int32_t m_iY = 0;
    std::int32_t m_iWidth = 0;
    std::int32_t m_iHeight = 0;
    std::int32_t m_iObjectX = 0;
    std::int32_t m_iObjectY = 0;
    std::int32_t m_iObjectWidth = 0;
    std::int32_t m_iObjectHeight = 0;
};
