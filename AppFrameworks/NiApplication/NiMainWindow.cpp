/*
 * Stores the title, sizes and style of the main window and turns them into a real window on
 * request. Create takes the menu flag, the full-screen state and the module handle from
 * NiApplication, so these have to be set, and the window class registered, before it is called.
 */
#include "NiMainWindow.h"

#include <cstring>

#include "NiApplication.h"
#include "windows.h"

NiMainWindow::NiMainWindow(const char* pcTitle, uint32_t uiWidth, uint32_t uiHeight, uint32_t uiStyle)
    : m_uiRequestedWidth(uiWidth), m_uiRequestedHeight(uiHeight), m_uiClientWidth(uiWidth), m_uiClientHeight(uiHeight),
      m_uiStyle(uiStyle)
{
    // A null title becomes an empty one, so the copy below has a valid source.
    const char* pcText = pcTitle ? pcTitle : "";
    const size_t uiLength = std::strlen(pcText);
    m_pcTitle = new char[uiLength + 1];
    std::memcpy(m_pcTitle, pcText, uiLength + 1);
}

NiMainWindow::~NiMainWindow()
{
    delete[] m_pcTitle;
    m_hWnd = nullptr;
}

HWND NiMainWindow::Create(int iShowCommand, HWND hParent)
{
    const NiApplication* pkApp = NiApplication::ms_pkCurrentApp;
    const BOOL bMenu = pkApp ? pkApp->GetMenuFlag() : 0;
    const bool bFullscreen = pkApp && pkApp->IsFullscreen();

    // The frame is that of the captioned style even in full screen, where the window itself is a popup.
    RECT kRect = {0, 0, LONG(m_uiRequestedWidth), LONG(m_uiRequestedHeight)};
    // Grows the client rectangle by the frame. Left and top can become negative, which is why the
    // size is taken as differences below.
    AdjustWindowRect(&kRect, m_uiStyle, bMenu);
    const DWORD uiCreateStyle = bFullscreen ? WS_POPUP : (m_uiStyle | WS_SYSMENU | WS_MINIMIZEBOX);

    m_hWnd =
        CreateWindowExA(0, NiApplication::WINDOW_CLASS_NAME, m_pcTitle, uiCreateStyle, 0, 0, kRect.right - kRect.left,
                        kRect.bottom - kRect.top, hParent, nullptr, NiApplication::ms_hModule, nullptr);
    if (m_hWnd == nullptr)
        return nullptr;
    ShowWindow(m_hWnd, iShowCommand);
    UpdateWindow(m_hWnd);
    return m_hWnd;
}
