// NiApplication: the framework base of the game's application object. It owns the main window and the renderer,
// receives every message of the main window through StaticWndProc and hands it to virtual operations, creates
// the Direct3D 9 renderer with the settings the game wants, and brackets frames (begin, end, present).
//
// Exactly one application object exists at a time (ms_pkCurrentApp, set by the constructor, cleared by the
// destructor); the client derives from it and supplies Initialize, Terminate, MainLoop, OnIdle, Render and
// WndProc. The screen settings (CAppScreenSettings) must exist before the object is constructed. Main thread
// only; StaticWndProc takes no lock (the client's WndProc does).
// Failure: CreateRenderer answers false and leaves the renderer null; no message of its own.
#pragma once

#include <cstdint>

#include "NiRefPtr.h"
#include "windef.h"

class NiMainWindow;
class NiRenderer;

class NiApplication
{
public:
    // The class name the program entry registers StaticWndProc under.
    static constexpr const char* WINDOW_CLASS_NAME = "Taluvesta";
    // WS_CAPTION | WS_MINIMIZEBOX: a captioned window that cannot be resized or maximised.
    static constexpr uint32_t MAIN_WINDOW_STYLE = 0x00C20000u;

    explicit NiApplication(const char* pcTitle);
    virtual ~NiApplication();

    NiApplication(const NiApplication&) = delete;
    NiApplication& operator=(const NiApplication&) = delete;

    // Start-up and shut-down, the loop and the per-frame work: the client supplies them (the base's Initialize
    // answers false, the others do nothing).
    virtual bool Initialize(const char* pcCommandLine);
    virtual void Terminate();
    virtual void MainLoop();
    virtual void OnIdle();

    // The frame bracket through the renderer; false without a renderer or when the renderer's frame state
    // refuses (begin only outside a frame, end only inside one, present only after an ended frame).
    virtual bool BeginFrame();
    virtual void Render();
    virtual bool EndFrame();
    virtual bool PresentFrame();

    // WM_SIZE: stores the size as the main window's client size; true.
    virtual bool OnResize(uint32_t uiWidth, uint32_t uiHeight, WPARAM uiSizeType, int32_t iReserved);
    // Any message but WM_DESTROY, WM_SIZE and WM_DISPLAYCHANGE; true when handled. The base handles nothing.
    virtual bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    virtual void OnDisplayChange(uint32_t uiWidth, uint32_t uiHeight, uint32_t uiBitsPerPixel);
    // Creates the multithreaded Direct3D 9 renderer for the main window from the screen settings; see the
    // source for the parameters. False (renderer null) without Direct3D 9 or when device creation fails.
    virtual bool CreateRenderer();

    static void SetInstanceHandle(HINSTANCE hInstance) { ms_hModule = hInstance; }
    // Creates the main window (NiMainWindow::Create).
    HWND CreateMainWindow(int iShowCommand, HWND hParent);
    // Posts WM_DESTROY to the main window: the window procedure then ends the message loop.
    void RequestQuit();

    static LRESULT CALLBACK StaticWndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);

    NiRenderer* GetRenderer() const { return m_spRenderer; }
    NiMainWindow* GetMainWindow() const { return m_pkMainWindow; }
    HWND GetWindowHandle() const;
    int32_t GetMenuFlag() const { return m_iMenu; }
    bool IsFullscreen() const { return m_bFullscreen; }
    void SetFullscreen(bool bFullscreen) { m_bFullscreen = bFullscreen; }
    uint32_t GetScreenWidth() const { return m_uiScreenWidth; }
    uint32_t GetScreenHeight() const { return m_uiScreenHeight; }
    void SetScreenSize(uint32_t uiWidth, uint32_t uiHeight)
    {
        m_uiScreenWidth = uiWidth;
        m_uiScreenHeight = uiHeight;
    }

    static NiApplication* ms_pkCurrentApp;
    static HINSTANCE ms_hModule;

protected:
    NiRefPtr<NiRenderer> m_spRenderer;
    NiMainWindow* m_pkMainWindow = nullptr;
    int32_t m_iMenu = 0;
    bool m_bFullscreen = false;
    uint32_t m_uiScreenWidth = 0;
    uint32_t m_uiScreenHeight = 0;
};
