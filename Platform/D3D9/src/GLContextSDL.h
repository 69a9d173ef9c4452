// GLContextSDL.h: the GL backend's windowed context: a GL compatibility context over an SDL2 window that shows
// the device's frames. Platform/Win32 windows have no on-screen surface of their own, so the window is made here,
// for the device, sized to its back buffer; the device's focus/device window stands for it. Used on the device's
// thread only; Create answers null when no display or no GL context can be had.
#pragma once

#include <memory>

#include "GLContext.h"

namespace detail
{
class GLContextSDL : public GLContext
{
public:
    // A window of the given client size with the highest compatibility context from 4.5 down; null when none.
    static std::unique_ptr<GLContextSDL> Create(const char* pcTitle, int iWidth, int iHeight);
    ~GLContextSDL() override;

    bool MakeCurrent() override;
    void Present() override;
    bool ShowsFrames() const override { return true; }
    void GetDrawableSize(int& iWidth, int& iHeight) const override;
    void SetSize(int iWidth, int iHeight) override;
    void* GetProcAddress(const char* pcName) override;
    int GetVersion() const override { return m_iVersion; }

private:
    GLContextSDL() = default;
    void* m_pvWindow = nullptr;  // SDL_Window
    void* m_pvContext = nullptr; // SDL_GLContext
    int m_iVersion = 0;
    bool m_bVideo = false; // holds a reference on SDL's video subsystem
};
} // namespace detail
