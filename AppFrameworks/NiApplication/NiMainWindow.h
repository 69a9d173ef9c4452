// NiMainWindow: the application's main window: its title, the client size asked for, the last size WM_SIZE
// reported and the window style. Owned by NiApplication; main thread only.
#pragma once

#include <cstdint>

#include "windef.h"

class NiMainWindow
{
public:
    // The client-area size asked for and the captioned style the frame is measured with; no window yet.
    NiMainWindow(const char* pcTitle, uint32_t uiWidth, uint32_t uiHeight, uint32_t uiStyle);
    // Frees the title and forgets the handle (the system destroys the window itself at the end).
    virtual ~NiMainWindow();

    NiMainWindow(const NiMainWindow&) = delete;
    NiMainWindow& operator=(const NiMainWindow&) = delete;

    // Creates the window of class "Taluvesta" at (0, 0), sized for the requested client area with the stored
    // style's frame (also in full screen, where the window is a WS_POPUP), shows and updates it. The handle, or
    // null when the window could not be created.
    virtual HWND Create(int iShowCommand, HWND hParent);

    HWND GetWindowHandle() const { return m_hWnd; }
    const char* GetTitle() const { return m_pcTitle; }
    uint32_t GetRequestedWidth() const { return m_uiRequestedWidth; }
    uint32_t GetRequestedHeight() const { return m_uiRequestedHeight; }
    uint32_t GetClientWidth() const { return m_uiClientWidth; }
    uint32_t GetClientHeight() const { return m_uiClientHeight; }
    void SetClientSize(uint32_t uiWidth, uint32_t uiHeight)
    {
        m_uiClientWidth = uiWidth;
        m_uiClientHeight = uiHeight;
    }
    uint32_t GetStyle() const { return m_uiStyle; }

private:
    HWND m_hWnd = nullptr;
    char* m_pcTitle = nullptr;
    uint32_t m_uiRequestedWidth;
    uint32_t m_uiRequestedHeight;
    uint32_t m_uiClientWidth;
    uint32_t m_uiClientHeight;
    uint32_t m_uiStyle;
};
