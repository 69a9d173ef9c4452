#include "GLContextSDL.h"

#include <cstdio>
#include <thread>

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "Win32GLWindowDetail.h"
#include "d3d9caps.h"

namespace detail
{
std::unique_ptr<GLContextSDL> GLContextSDL::Create(HWND hDeviceWindow, const char* pcTitle, int iWidth, int iHeight)
{
    std::unique_ptr<GLContextSDL> spContext(new GLContextSDL());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "D3D9: no SDL video: %s\n", SDL_GetError());
        return nullptr;
    }
    spContext->m_bVideo = true;
    static const int s_aaiVersions[][2] = {{4, 5}, {4, 3}, {3, 3}, {3, 0}, {2, 1}};
    for (const auto& aiVersion : s_aaiVersions)
    {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, aiVersion[0]);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, aiVersion[1]);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0); // the device renders into its own framebuffer objects
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        if (!spContext->m_pvWindow && hDeviceWindow)
        {
            // The window takes its pixel format from the attributes just set.
            spContext->m_pvWindow = AcquireGLWindow(hDeviceWindow);
            if (spContext->m_pvWindow)
                spContext->m_hShownWindow = hDeviceWindow;
        }
        if (!spContext->m_pvWindow)
        {
            spContext->m_pvWindow =
                SDL_CreateWindow(pcTitle ? pcTitle : "", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, iWidth,
                                 iHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
            if (!spContext->m_pvWindow)
            {
                std::fprintf(stderr, "D3D9: no SDL window: %s\n", SDL_GetError());
                return nullptr;
            }
            WatchDisplayConnection(static_cast<SDL_Window*>(spContext->m_pvWindow));
        }
        SDL_GLContext pvContext = SDL_GL_CreateContext(static_cast<SDL_Window*>(spContext->m_pvWindow));
        if (!pvContext)
            continue;
        spContext->m_pvContext = pvContext;
        spContext->m_iVersion = aiVersion[0] * 10 + aiVersion[1];
        if (!spContext->MakeCurrent())
            return nullptr;
        spContext->SetPresentInterval(D3DPRESENT_INTERVAL_IMMEDIATE); // until the device says otherwise
        return spContext;
    }
    std::fprintf(stderr, "D3D9: no GL context for the SDL window: %s\n", SDL_GetError());
    return nullptr;
}

GLContextSDL::~GLContextSDL()
{
    // After the display went away SDL would wait forever for it to confirm a window's end; the process ends soon.
    if (IsDisplayLost())
    {
        if (m_hShownWindow)
            ReleaseGLWindow(m_hShownWindow);
        return;
    }
    if (m_pvContext)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_pvContext));
    if (m_hShownWindow)
        ReleaseGLWindow(m_hShownWindow);
    else if (m_pvWindow)
        SDL_DestroyWindow(static_cast<SDL_Window*>(m_pvWindow));
    if (m_bVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GLContextSDL::MakeCurrent()
{
    return SDL_GL_MakeCurrent(static_cast<SDL_Window*>(m_pvWindow), static_cast<SDL_GLContext>(m_pvContext)) == 0;
}

void GLContextSDL::Present()
{
    if (IsDisplayLost())
        return; // the window no longer exists
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(m_pvWindow));
    if (m_iPacedInterval <= 0)
        return;
    // The driver does not wait: the next present comes no sooner than the interval's refreshes after this one.
    const auto kNow = std::chrono::steady_clock::now();
    if (m_kNextPresent > kNow)
    {
        std::this_thread::sleep_until(m_kNextPresent);
        m_kNextPresent += m_kRefreshPeriod * m_iPacedInterval;
    }
    else
        m_kNextPresent = kNow + m_kRefreshPeriod * m_iPacedInterval;
}

void GLContextSDL::SetPresentInterval(unsigned int uiInterval)
{
    // IMMEDIATE presents at once; ONE and DEFAULT wait for the refresh (adaptively where the driver offers it, so
    // a late frame is not held for a whole period); TWO to FOUR wait that many refreshes.
    int iRefreshes = 1;
    switch (uiInterval)
    {
    case D3DPRESENT_INTERVAL_IMMEDIATE:
        iRefreshes = 0;
        break;
    case D3DPRESENT_INTERVAL_TWO:
        iRefreshes = 2;
        break;
    case D3DPRESENT_INTERVAL_THREE:
        iRefreshes = 3;
        break;
    case D3DPRESENT_INTERVAL_FOUR:
        iRefreshes = 4;
        break;
    default:
        break;
    }
    m_iPacedInterval = 0;
    m_kNextPresent = {};
    if (iRefreshes == 0)
    {
        SDL_GL_SetSwapInterval(0);
        return;
    }
    if ((iRefreshes == 1 && SDL_GL_SetSwapInterval(-1) == 0) || SDL_GL_SetSwapInterval(iRefreshes) == 0)
        return;
    // No swap control in this driver (a software rasteriser on a virtual display): the context waits itself, for
    // the refresh rate of the display the window is on (60 Hz when the display does not say).
    SDL_DisplayMode kMode = {};
    const int iDisplay = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(m_pvWindow));
    const int iHertz = iDisplay >= 0 && SDL_GetCurrentDisplayMode(iDisplay, &kMode) == 0 && kMode.refresh_rate > 0
                           ? kMode.refresh_rate
                           : 60;
    m_kRefreshPeriod =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::seconds(1)) / iHertz;
    m_iPacedInterval = iRefreshes;
}

int GLContextSDL::GetSwapInterval() const
{
    return m_iPacedInterval > 0 ? m_iPacedInterval : SDL_GL_GetSwapInterval();
}

void GLContextSDL::GetDrawableSize(int& iWidth, int& iHeight) const
{
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(m_pvWindow), &iWidth, &iHeight);
}

void GLContextSDL::SetSize(int iWidth, int iHeight)
{
    // The window layer sizes a window it shows; the frames are stretched to it, as a windowed device's are.
    if (m_hShownWindow || IsDisplayLost())
        return;
    SDL_SetWindowSize(static_cast<SDL_Window*>(m_pvWindow), iWidth, iHeight);
}

void* GLContextSDL::GetProcAddress(const char* pcName)
{
    return SDL_GL_GetProcAddress(pcName);
}
} // namespace detail
