// The SDL backend of the window layer: every visible top-level window of the owning thread appears as a borderless
// SDL window of its size, shaped by its window region where the video driver supports shaped windows (elsewhere
// the whole rectangle is drawn). After painting, the window's surface is copied to the SDL window's surface at the
// next pump; SDL mouse, key, text and window events become the window messages the headless backend's injection
// produces, so controls see the same input either way. A window a Direct3D device presents into is an OpenGL SDL
// window of its client size instead, decorated when the window has a caption (Win32GLWindowDetail.h); its size and
// close events become WM_SIZE and WM_CLOSE. Only the thread that chose the backend talks to SDL.
// SDL's quit event (SIGINT or SIGTERM) and a lost display connection close every top-level window through the
// platform's close path; once the display is lost, nothing more is sent to it (its windows went with it).
#include <SDL.h>
#include <SDL_shape.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "CursorFile.h"
#include "Win32GLWindowDetail.h"
#include "Win32WindowDetail.h"
#include "WindowBackend.h"
#include "WindowObjects.h"
#include "windows.h"

namespace detail
{
std::vector<HWND> TopLevelWindows();

namespace
{
struct ShownWindow
{
    SDL_Window* m_pkWindow = nullptr;
    bool m_bShaped = false;
    bool m_bVisible = false;
    std::shared_ptr<GdiRegion> m_spRegion; // the region the shape was made from
    int m_iWidth = 0;
    int m_iHeight = 0;
    // An OpenGL window handed to a device: not presented from the GDI surface, kept while acquired.
    bool m_bGL = false;
    int m_iGLUsers = 0;
    bool m_bGone = false; // the window was destroyed while a device still held its SDL window
};

UINT VirtualKeyOf(SDL_Keycode iKey)
{
    if (iKey >= SDLK_a && iKey <= SDLK_z)
        return UINT('A' + (iKey - SDLK_a));
    if (iKey >= SDLK_0 && iKey <= SDLK_9)
        return UINT('0' + (iKey - SDLK_0));
    if (iKey >= SDLK_F1 && iKey <= SDLK_F12)
        return UINT(0x70 + (iKey - SDLK_F1));
    if (iKey >= SDLK_KP_1 && iKey <= SDLK_KP_9)
        return UINT(VK_NUMPAD1 + (iKey - SDLK_KP_1));
    switch (iKey)
    {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_END:
        return VK_END;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    case SDLK_KP_0:
        return VK_NUMPAD0;
    case SDLK_KP_MULTIPLY:
        return VK_MULTIPLY;
    case SDLK_KP_PLUS:
        return VK_ADD;
    case SDLK_KP_MINUS:
        return VK_SUBTRACT;
    case SDLK_KP_PERIOD:
        return VK_DECIMAL;
    case SDLK_KP_DIVIDE:
        return VK_DIVIDE;
    default:
        return 0;
    }
}

class WindowBackendSDL : public WindowBackend
{
public:
    explicit WindowBackendSDL(DWORD uiThread) : m_uiThread(uiThread) {}
    ~WindowBackendSDL() override
    {
        if (IsDisplayLost())
            return; // SDL would wait for answers from a display that is gone
        for (auto& kEntry : m_kShown)
            if (kEntry.second.m_pkWindow != nullptr)
                SDL_DestroyWindow(kEntry.second.m_pkWindow);
        for (auto& kEntry : m_kCursors)
            SDL_FreeCursor(kEntry.second.second);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool ShowsWindows() const override { return true; }

    void OnPainted(HWND topLevel) override
    {
        std::lock_guard<std::mutex> guard(m_kMutex);
        m_kDirty.insert(topLevel);
    }

    void OnDestroyed(HWND topLevel) override
    {
        std::lock_guard<std::mutex> guard(m_kMutex);
        m_kGone.insert(topLevel);
        m_kDirty.erase(topLevel);
    }

    void Pump(DWORD threadId) override
    {
        if (threadId != m_uiThread)
            return;
        if (IsDisplayLost())
        {
            if (!m_bLossHandled)
            {
                m_bLossHandled = true;
                std::fprintf(stderr, "windows: the connection to the display was lost, closing the windows\n");
                PostCloseToTopLevelWindows();
            }
            return;
        }
        ReleaseQueued();
        DestroyGone();
        Synchronise();
        ApplyCursor();
        SDL_Event kEvent;
        while (SDL_PollEvent(&kEvent))
            Handle(kEvent);
    }

    HBITMAP CaptureShown(HWND topLevel) override
    {
        if (GetCurrentThreadId() != m_uiThread || IsDisplayLost())
            return nullptr;
        auto it = m_kShown.find(topLevel);
        if (it == m_kShown.end() || it->second.m_pkWindow == nullptr || it->second.m_bGL)
            return nullptr;
        SDL_Surface* pkSurface = SDL_GetWindowSurface(it->second.m_pkWindow);
        if (pkSurface == nullptr)
            return nullptr;
        auto bitmap = std::make_shared<GdiBitmap>();
        if (!bitmap->Init(pkSurface->w, pkSurface->h, 32, true))
            return nullptr;
        SDL_LockSurface(pkSurface);
        const int iResult =
            SDL_ConvertPixels(pkSurface->w, pkSurface->h, pkSurface->format->format, pkSurface->pixels,
                              pkSurface->pitch, SDL_PIXELFORMAT_RGB888, bitmap->m_kBits.data(), bitmap->m_iStride);
        SDL_UnlockSurface(pkSurface);
        return iResult == 0 ? static_cast<HBITMAP>(InsertGdiObject(bitmap)) : nullptr;
    }

    SDL_Window* AcquireGLWindow(HWND hWnd) override
    {
        if (GetCurrentThreadId() != m_uiThread || IsDisplayLost())
            return nullptr;
        std::lock_guard<std::recursive_mutex> guard(WindowLock());
        std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
        if (!window || window->m_hParent != nullptr || (window->m_uiStyle & WS_CHILD) != 0 ||
            window->m_uiThreadId != m_uiThread)
            return nullptr;
        ShownWindow& kShown = m_kShown[hWnd];
        if (kShown.m_bGL)
        {
            ++kShown.m_iGLUsers;
            return kShown.m_pkWindow;
        }
        if (kShown.m_pkWindow != nullptr)
            SDL_DestroyWindow(kShown.m_pkWindow); // its GDI face: one SDL window per window
        kShown = ShownWindow();
        const int iWidth = std::max(window->Width(), 1);
        const int iHeight = std::max(window->Height(), 1);
        const bool bCaption = (window->m_uiStyle & WS_CAPTION) == WS_CAPTION;
        const Uint32 uiFlags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI |
                               (bCaption ? 0u : Uint32(SDL_WINDOW_BORDERLESS)) |
                               (window->IsVisible() ? Uint32(SDL_WINDOW_SHOWN) : Uint32(SDL_WINDOW_HIDDEN));
        const int iPosition = bCaption ? int(SDL_WINDOWPOS_CENTERED) : int(window->m_kRect.left);
        kShown.m_pkWindow = SDL_CreateWindow(window->m_kText.c_str(), iPosition,
                                             bCaption ? iPosition : int(window->m_kRect.top), iWidth, iHeight, uiFlags);
        if (kShown.m_pkWindow == nullptr)
        {
            m_kShown.erase(hWnd);
            return nullptr;
        }
        WatchDisplayConnection(kShown.m_pkWindow);
        kShown.m_bGL = true;
        kShown.m_iGLUsers = 1;
        kShown.m_iWidth = iWidth;
        kShown.m_iHeight = iHeight;
        kShown.m_bVisible = window->IsVisible();
        SDL_SetWindowData(kShown.m_pkWindow, "hwnd", hWnd);
        UpdatePosition(kShown.m_pkWindow);
        return kShown.m_pkWindow;
    }

    void ReleaseGLWindow(HWND hWnd) override
    {
        if (GetCurrentThreadId() != m_uiThread)
        {
            std::lock_guard<std::mutex> guard(m_kMutex);
            m_kReleased.push_back(hWnd);
            return;
        }
        auto it = m_kShown.find(hWnd);
        if (it == m_kShown.end() || !it->second.m_bGL || --it->second.m_iGLUsers > 0 || IsDisplayLost())
            return;
        // The next synchronisation shows a window that still exists through its GDI surface again.
        SDL_DestroyWindow(it->second.m_pkWindow);
        m_kShown.erase(it);
        if (IsWindow(hWnd))
            OnPainted(hWnd);
    }

private:
    void ReleaseQueued()
    {
        std::vector<HWND> kReleased;
        {
            std::lock_guard<std::mutex> guard(m_kMutex);
            kReleased.swap(m_kReleased);
        }
        for (HWND hWnd : kReleased)
            ReleaseGLWindow(hWnd);
    }

    // An acquired window follows the window's visibility and client size; it has no surface to present.
    static void SynchroniseGL(const WindowObject& window, ShownWindow& kShown)
    {
        if (kShown.m_bGone)
            return;
        if (window.IsVisible() != kShown.m_bVisible)
        {
            kShown.m_bVisible = window.IsVisible();
            if (kShown.m_bVisible)
                SDL_ShowWindow(kShown.m_pkWindow);
            else
                SDL_HideWindow(kShown.m_pkWindow);
        }
        const int iWidth = std::max(window.Width(), 1);
        const int iHeight = std::max(window.Height(), 1);
        if (iWidth != kShown.m_iWidth || iHeight != kShown.m_iHeight)
        {
            kShown.m_iWidth = iWidth;
            kShown.m_iHeight = iHeight;
            SDL_SetWindowSize(kShown.m_pkWindow, iWidth, iHeight);
        }
    }

    // The display resized an acquired window: the window takes the new client size (and sends WM_SIZE); a
    // minimised or restored one hears of it through WM_SIZE.
    void ResizedGL(HWND hWnd, const SDL_WindowEvent& kEvent)
    {
        auto it = m_kShown.find(hWnd);
        if (it == m_kShown.end() || !it->second.m_bGL)
            return;
        if (kEvent.event == SDL_WINDOWEVENT_MINIMIZED)
        {
            SendMessageA(hWnd, WM_SIZE, SIZE_MINIMIZED, 0);
            return;
        }
        int iWidth = 0;
        int iHeight = 0;
        SDL_GetWindowSize(it->second.m_pkWindow, &iWidth, &iHeight);
        RECT kClient = {0, 0, 0, 0};
        GetClientRect(hWnd, &kClient);
        if (kEvent.event == SDL_WINDOWEVENT_RESTORED || (kClient.right == iWidth && kClient.bottom == iHeight))
        {
            SendMessageA(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(kClient.right, kClient.bottom));
            return;
        }
        it->second.m_iWidth = iWidth;
        it->second.m_iHeight = iHeight;
        RECT kWhole = {0, 0, iWidth, iHeight};
        AdjustWindowRectEx(&kWhole, DWORD(GetWindowLongPtrA(hWnd, GWL_STYLE)), FALSE,
                           DWORD(GetWindowLongPtrA(hWnd, GWL_EXSTYLE)));
        SetWindowPos(hWnd, nullptr, 0, 0, kWhole.right - kWhole.left, kWhole.bottom - kWhole.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void DestroyGone()
    {
        std::set<HWND> kGone;
        {
            std::lock_guard<std::mutex> guard(m_kMutex);
            kGone.swap(m_kGone);
        }
        for (HWND hWnd : kGone)
        {
            auto it = m_kShown.find(hWnd);
            if (it == m_kShown.end())
                continue;
            if (it->second.m_iGLUsers > 0)
            {
                // A device still draws into it: hidden now, destroyed when the device lets go.
                SDL_HideWindow(it->second.m_pkWindow);
                it->second.m_bGone = true;
                continue;
            }
            if (it->second.m_pkWindow != nullptr)
                SDL_DestroyWindow(it->second.m_pkWindow);
            m_kShown.erase(it);
        }
    }

    // Brings the SDL windows in line with the top-level windows of the thread and presents what was painted.
    void Synchronise()
    {
        std::set<HWND> kDirty;
        {
            std::lock_guard<std::mutex> guard(m_kMutex);
            kDirty.swap(m_kDirty);
        }
        std::lock_guard<std::recursive_mutex> guard(WindowLock());
        for (HWND hWnd : TopLevelWindows())
        {
            std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
            if (!window || window->m_uiThreadId != m_uiThread || !window->m_spSurface)
                continue;
            if (auto itGL = m_kShown.find(hWnd); itGL != m_kShown.end() && itGL->second.m_bGL)
            {
                SynchroniseGL(*window, itGL->second);
                continue;
            }
            ShownWindow& kShown = m_kShown[hWnd];
            const int iWidth = window->m_spSurface->m_iWidth;
            const int iHeight = window->m_spSurface->m_iHeight;
            if (kShown.m_pkWindow == nullptr && !window->IsVisible())
                continue;
            if (kShown.m_pkWindow != nullptr &&
                (iWidth != kShown.m_iWidth || iHeight != kShown.m_iHeight ||
                 (window->m_spRegion != nullptr && !kShown.m_bShaped && kShown.m_spRegion == nullptr)))
            {
                // A new size (or a first region) makes a new SDL window: shaped windows keep their size.
                SDL_DestroyWindow(kShown.m_pkWindow);
                kShown = ShownWindow();
            }
            if (kShown.m_pkWindow == nullptr && !Create(*window, kShown))
                continue;
            if (window->m_spRegion != kShown.m_spRegion)
                ApplyShape(*window, kShown);
            if (window->IsVisible() != kShown.m_bVisible)
            {
                kShown.m_bVisible = window->IsVisible();
                if (kShown.m_bVisible)
                    SDL_ShowWindow(kShown.m_pkWindow);
                else
                    SDL_HideWindow(kShown.m_pkWindow);
                kDirty.insert(hWnd);
            }
            if (kShown.m_bVisible && kDirty.count(hWnd) != 0)
                Present(*window, kShown);
        }
    }

    // Makes the SDL window of a window, centred on the display. A window with a region is made hidden as a shaped
    // window, takes its shape and is then placed and shown, so it never shows unshaped or off screen; where the
    // display cannot shape windows it becomes a plain borderless window showing its whole rectangle.
    bool Create(WindowObject& window, ShownWindow& kShown)
    {
        const int iWidth = window.m_spSurface->m_iWidth;
        const int iHeight = window.m_spSurface->m_iHeight;
        kShown.m_iWidth = iWidth;
        kShown.m_iHeight = iHeight;
        if (window.m_spRegion)
        {
            kShown.m_pkWindow = SDL_CreateShapedWindow(window.m_kText.c_str(), unsigned(SDL_WINDOWPOS_CENTERED),
                                                       unsigned(SDL_WINDOWPOS_CENTERED), unsigned(iWidth),
                                                       unsigned(iHeight), SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
            kShown.m_bShaped = kShown.m_pkWindow != nullptr && SetShape(*window.m_spRegion, kShown);
            if (kShown.m_pkWindow != nullptr && !kShown.m_bShaped)
            {
                SDL_DestroyWindow(kShown.m_pkWindow);
                kShown.m_pkWindow = nullptr;
            }
            kShown.m_spRegion = window.m_spRegion;
        }
        if (kShown.m_pkWindow == nullptr)
            kShown.m_pkWindow = SDL_CreateWindow(window.m_kText.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                                 iWidth, iHeight, SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
        if (kShown.m_pkWindow == nullptr)
        {
            m_kShown.erase(window.m_hWnd);
            return false;
        }
        WatchDisplayConnection(kShown.m_pkWindow);
        kShown.m_bVisible = true;
        SDL_SetWindowData(kShown.m_pkWindow, "hwnd", window.m_hWnd);
        SDL_SetWindowHitTest(kShown.m_pkWindow, &WindowBackendSDL::HitTest, nullptr);
        // Shaped windows are made off screen until they have their shape.
        SDL_SetWindowPosition(kShown.m_pkWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        SDL_ShowWindow(kShown.m_pkWindow);
        UpdatePosition(kShown.m_pkWindow);
        return true;
    }

    // A later region of a shaped window becomes its shape; a plain window keeps drawing its whole rectangle.
    static void ApplyShape(WindowObject& window, ShownWindow& kShown)
    {
        kShown.m_spRegion = window.m_spRegion;
        if (kShown.m_bShaped && window.m_spRegion)
            SetShape(*window.m_spRegion, kShown);
    }

    // Sets a shaped window's shape from a region of window coordinates. False when the display refused it.
    static bool SetShape(const GdiRegion& kRegion, ShownWindow& kShown)
    {
        SDL_Surface* pkShape =
            SDL_CreateRGBSurfaceWithFormat(0, kShown.m_iWidth, kShown.m_iHeight, 32, SDL_PIXELFORMAT_RGBA32);
        if (pkShape == nullptr)
            return false;
        SDL_LockSurface(pkShape);
        const Uint32 uiInside = SDL_MapRGBA(pkShape->format, 255, 255, 255, 255);
        const Uint32 uiOutside = SDL_MapRGBA(pkShape->format, 0, 0, 0, 0);
        for (int y = 0; y < kShown.m_iHeight; ++y)
        {
            auto* puiRow = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pkShape->pixels) + y * pkShape->pitch);
            for (int x = 0; x < kShown.m_iWidth; ++x)
                puiRow[x] = kRegion.Contains(x, y) ? uiInside : uiOutside;
        }
        SDL_UnlockSurface(pkShape);
        SDL_WindowShapeMode kMode;
        kMode.mode = ShapeModeBinarizeAlpha;
        kMode.parameters.binarizationCutoff = 128;
        const int iResult = SDL_SetWindowShape(kShown.m_pkWindow, pkShape, &kMode);
        SDL_FreeSurface(pkShape);
        return iResult == 0;
    }

    static void Present(WindowObject& window, ShownWindow& kShown)
    {
        SDL_Surface* pkTarget = SDL_GetWindowSurface(kShown.m_pkWindow);
        if (pkTarget == nullptr)
            return;
        const GdiBitmap& kSource = *window.m_spSurface;
        const int iWidth = std::min(kSource.m_iWidth, pkTarget->w);
        const int iHeight = std::min(kSource.m_iHeight, pkTarget->h);
        SDL_LockSurface(pkTarget);
        SDL_ConvertPixels(iWidth, iHeight, SDL_PIXELFORMAT_RGB888, kSource.m_kBits.data(), kSource.m_iStride,
                          pkTarget->format->format, pkTarget->pixels, pkTarget->pitch);
        SDL_UnlockSurface(pkTarget);
        SDL_UpdateWindowSurface(kShown.m_pkWindow);
    }

    // The window layer keeps top-level windows at their screen position.
    static void UpdatePosition(SDL_Window* pkWindow)
    {
        HWND hWnd = static_cast<HWND>(SDL_GetWindowData(pkWindow, "hwnd"));
        int x = 0;
        int y = 0;
        SDL_GetWindowPosition(pkWindow, &x, &y);
        bool bMoved = false;
        {
            std::lock_guard<std::recursive_mutex> guard(WindowLock());
            if (std::shared_ptr<WindowObject> window = FindWindowObject(hWnd))
            {
                bMoved = x != window->m_kRect.left || y != window->m_kRect.top;
                OffsetRect(&window->m_kRect, x - window->m_kRect.left, y - window->m_kRect.top);
            }
        }
        // A window the display moved (the user dragged it) hears of its new place.
        if (bMoved)
            SendWindowPosChanged(hWnd);
    }

    // A press on a part of the window that answers as its caption drags the window.
    static SDL_HitTestResult SDLCALL HitTest(SDL_Window* pkWindow, const SDL_Point* pkArea, void*)
    {
        HWND hWnd = static_cast<HWND>(SDL_GetWindowData(pkWindow, "hwnd"));
        RECT kRect;
        if (!GetWindowRect(hWnd, &kRect))
            return SDL_HITTEST_NORMAL;
        const POINT kScreen = {kRect.left + pkArea->x, kRect.top + pkArea->y};
        if (WindowFromPoint(kScreen) != hWnd)
            return SDL_HITTEST_NORMAL;
        const LRESULT lHit = SendMessageA(hWnd, WM_NCHITTEST, 0, MAKELPARAM(kScreen.x, kScreen.y));
        return lHit == HTCAPTION ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
    }

    static HWND WindowOf(Uint32 uiWindowId)
    {
        SDL_Window* pkWindow = SDL_GetWindowFromID(uiWindowId);
        return pkWindow != nullptr ? static_cast<HWND>(SDL_GetWindowData(pkWindow, "hwnd")) : nullptr;
    }

    void Handle(const SDL_Event& kEvent)
    {
        switch (kEvent.type)
        {
        case SDL_QUIT:
            std::fprintf(stderr, "windows: asked to quit, closing the windows\n");
            PostCloseToTopLevelWindows();
            break;
        case SDL_MOUSEMOTION:
            if (HWND hWnd = WindowOf(kEvent.motion.windowID))
            {
                // The window under the pointer chooses the cursor first (not while another window captures it).
                if (GetCapture() == nullptr)
                    SendMessageA(hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hWnd),
                                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
                InjectMouseMove(hWnd, kEvent.motion.x, kEvent.motion.y);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (HWND hWnd = WindowOf(kEvent.button.windowID))
            {
                const bool bDown = kEvent.type == SDL_MOUSEBUTTONDOWN;
                if (kEvent.button.button == SDL_BUTTON_LEFT)
                    InjectMouseButtonOf(hWnd, kEvent.button.x, kEvent.button.y, MOUSE_LEFT, bDown);
                else if (kEvent.button.button == SDL_BUTTON_RIGHT)
                    InjectMouseButtonOf(hWnd, kEvent.button.x, kEvent.button.y, MOUSE_RIGHT, bDown);
                else if (kEvent.button.button == SDL_BUTTON_MIDDLE)
                    InjectMouseButtonOf(hWnd, kEvent.button.x, kEvent.button.y, MOUSE_MIDDLE, bDown);
            }
            break;
        case SDL_MOUSEWHEEL:
            if (HWND hWnd = WindowOf(kEvent.wheel.windowID))
            {
                // SDL's positive y turns away from the user, as the platform's positive delta does.
                const int iNotches =
                    kEvent.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -kEvent.wheel.y : kEvent.wheel.y;
                int iX = 0;
                int iY = 0;
                SDL_GetMouseState(&iX, &iY);
                if (iNotches != 0)
                    InjectMouseWheel(hWnd, iX, iY, iNotches * WHEEL_DELTA);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Keys go to the focus window, else to the window the display gave them to.
            if (const UINT uiKey = VirtualKeyOf(kEvent.key.keysym.sym))
                InjectKeyEvent(GetFocus() != nullptr ? nullptr : WindowOf(kEvent.key.windowID), uiKey,
                               kEvent.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
        case SDL_TEXTEDITING_EXT:
        {
            HWND hTarget = GetFocus() != nullptr ? GetFocus() : WindowOf(kEvent.text.windowID);
            if (hTarget == nullptr)
                break;
            TextInputEvent kText;
            kText.m_bEditing = kEvent.type != SDL_TEXTINPUT;
            if (kEvent.type == SDL_TEXTINPUT)
                kText.m_pcUtf8 = kEvent.text.text;
            else if (kEvent.type == SDL_TEXTEDITING)
            {
                kText.m_pcUtf8 = kEvent.edit.text;
                kText.m_iCursor = kEvent.edit.start;
            }
            else
            {
                kText.m_pcUtf8 = kEvent.editExt.text != nullptr ? kEvent.editExt.text : "";
                kText.m_iCursor = kEvent.editExt.start;
            }
            if (TextInputHandler pfnHandler = GetTextInputHandler())
                pfnHandler(hTarget, kText);
            else if (!kText.m_bEditing)
                for (const char* pc = kText.m_pcUtf8; *pc != '\0'; ++pc)
                    if (static_cast<unsigned char>(*pc) < 0x80)
                        PostMessageA(hTarget, WM_CHAR, WPARAM(static_cast<unsigned char>(*pc)), 1);
            if (kEvent.type == SDL_TEXTEDITING_EXT)
                SDL_free(kEvent.editExt.text);
            break;
        }
        case SDL_WINDOWEVENT:
        {
            HWND hWnd = WindowOf(kEvent.window.windowID);
            if (hWnd == nullptr)
                break;
            if (kEvent.window.event == SDL_WINDOWEVENT_CLOSE)
                PostMessageA(hWnd, WM_CLOSE, 0, 0);
            else if (kEvent.window.event == SDL_WINDOWEVENT_MOVED)
                UpdatePosition(SDL_GetWindowFromID(kEvent.window.windowID));
            else if (kEvent.window.event == SDL_WINDOWEVENT_EXPOSED)
                OnPainted(hWnd);
            else if (kEvent.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                     kEvent.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                     kEvent.window.event == SDL_WINDOWEVENT_RESTORED)
                ResizedGL(hWnd, kEvent.window);
            break;
        }
        default:
            break;
        }
    }

    DWORD m_uiThread;
    std::mutex m_kMutex;
    std::set<HWND> m_kDirty;
    std::set<HWND> m_kGone;
    std::vector<HWND> m_kReleased; // given back from another thread
    std::map<HWND, ShownWindow> m_kShown;
    // SDL colour cursors made from cursor images, by handle, with the image they were made from.
    std::map<HCURSOR, std::pair<std::shared_ptr<const CursorImage>, SDL_Cursor*>> m_kCursors;
    HCURSOR m_hShownCursor = nullptr;
    bool m_bLossHandled = false; // the windows were asked to close after the display went away

    // Shows the cursor SetCursor chose last, and frees the SDL cursors of destroyed cursors.
    void ApplyCursor()
    {
        for (auto it = m_kCursors.begin(); it != m_kCursors.end();)
        {
            if (LookupCursor(it->first) != it->second.first && it->first != m_hShownCursor)
            {
                SDL_FreeCursor(it->second.second);
                it = m_kCursors.erase(it);
            }
            else
                ++it;
        }
        const HCURSOR hCursor = CurrentCursor();
        if (hCursor == m_hShownCursor)
            return;
        std::shared_ptr<const CursorImage> spImage = LookupCursor(hCursor);
        if (!spImage)
        {
            SDL_ShowCursor(hCursor == nullptr ? SDL_DISABLE : SDL_ENABLE);
            m_hShownCursor = hCursor;
            return;
        }
        auto found = m_kCursors.find(hCursor);
        if (found == m_kCursors.end() || found->second.first != spImage)
        {
            if (found != m_kCursors.end())
            {
                SDL_FreeCursor(found->second.second);
                m_kCursors.erase(found);
            }
            SDL_Surface* pkSurface = SDL_CreateRGBSurfaceWithFormatFrom(
                const_cast<uint32_t*>(spImage->m_kPixels.data()), spImage->m_iWidth, spImage->m_iHeight, 32,
                spImage->m_iWidth * 4, SDL_PIXELFORMAT_ARGB8888);
            SDL_Cursor* pkCursor = pkSurface != nullptr
                                       ? SDL_CreateColorCursor(pkSurface, spImage->m_kHotSpot.x, spImage->m_kHotSpot.y)
                                       : nullptr;
            if (pkSurface != nullptr)
                SDL_FreeSurface(pkSurface);
            if (pkCursor == nullptr)
                return;
            found = m_kCursors.emplace(hCursor, std::make_pair(spImage, pkCursor)).first;
        }
        SDL_SetCursor(found->second.second);
        SDL_ShowCursor(SDL_ENABLE);
        m_hShownCursor = hCursor;
    }
};
} // namespace

std::unique_ptr<WindowBackend> CreateWindowBackendSDL()
{
    // Long compositions arrive whole (SDL_TEXTEDITING_EXT) instead of cut to the event's buffer.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    // Window surfaces in the display's own pixel buffers: a surface kept in a GL texture would make SDL recreate
    // the window, which drops its shape and its place.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL_QUIT means a signal (SIGINT, SIGTERM) only: closing the last window is the program's own business.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return nullptr;
    SDL_StartTextInput();
    return std::make_unique<WindowBackendSDL>(GetCurrentThreadId());
}

} // namespace detail
