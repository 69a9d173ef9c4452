// GLContextSDL.h: the GL backend's windowed context: a GL compatibility context over an SDL2 window that shows
// the device's frames. When the window layer shows the device window on the display, the context draws into that
// window's own SDL window (Win32GLWindowDetail.h: one window, owned and sized by the window layer); otherwise the
// window is made here, sized to the back buffer. Used on the device's thread only; Create answers null when no
// display or no GL context can be had. Presents wait for the display's refresh as the presentation interval
// asks: through the driver's swap interval, or, where the driver offers none, by waiting out the refresh period
// after each swap. Once the display connection is lost nothing more is shown (the window is gone).
#pragma once

#include <chrono>
#include <memory>

#include "GLContext.h"
#include "windef.h"

namespace detail
{
class GLContextSDL : public GLContext
{
public:
    // The highest compatibility context from 4.5 down, on the device window's SDL window when the window layer
    // shows it, else on a window of its own of the given client size; null when none.
    static std::unique_ptr<GLContextSDL> Create(HWND hDeviceWindow, const char* pcTitle, int iWidth, int iHeight);
    ~GLContextSDL() override;

    bool MakeCurrent() override;
    void Present() override;
    bool ShowsFrames() const override { return true; }
    void GetDrawableSize(int& iWidth, int& iHeight) const override;
    void SetSize(int iWidth, int iHeight) override;
    void SetPresentInterval(unsigned int uiInterval) override;
    int GetSwapInterval() const override;
    void* GetProcAddress(const char* pcName) override;
    int GetVersion() const override { return m_iVersion; }

private:
    GLContextSDL() = default;
    void* m_pvWindow = nullptr;  // SDL_Window
    void* m_pvContext = nullptr; // SDL_GLContext
    int m_iVersion = 0;
    bool m_bVideo = false;         // holds a reference on SDL's video subsystem
    HWND m_hShownWindow = nullptr; // the window layer's window whose SDL window this context draws into
    // Refreshes to wait per present when the driver cannot (0: the driver's swap interval applies).
    int m_iPacedInterval = 0;
    std::chrono::steady_clock::duration m_kRefreshPeriod{};
    std::chrono::steady_clock::time_point m_kNextPresent{};
};
} // namespace detail
