// CAppClientMain: the client application object, the one NiApplication of the program. It starts everything the
// client needs before the first frame (Initialize), runs the main loop that alternates window messages with
// frames, advances the game once per frame (OnIdle), renders the current stage, handles the main window's
// messages (WndProc), switches display mode and texture set while running, and tears everything down after the
// last frame (Terminate).
//
// The game's manager singletons and the UI managers are created and destroyed from four fixed tables (the create
// operations run from the login stage's loading state, the destroy ones from Terminate); a table entry whose
// class this build does not have is an empty slot that keeps its place in the order.
//
// Threads: everything here runs on the main thread. The loader threads (started by Initialize, stopped by
// Terminate) share the global lock with the main loop, which holds it around every frame and every window
// message. Failure: fatal start-up failures show their message box and end the process with exit code 1;
// Initialize answers false when the login stage cannot be entered.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "CAppClientMessageOutput.h"
#include "CAppDemoScript.h"
#include "NiApplication.h"
#include "NiInternedString.h"
#include "NiRefString.h"

class CAppClientNetGameLinks;
class CAppClientOptionsTarget;
class CAppDataItem;
class CAppScreenModeObserver;
class CAppShaderSetup;
class NiRenderer;
class NiThread;
class NiGlobalConstantEntry;
class CAppLowBackgroundProc;
class CAppHighBackgroundProc;

// One entry of the singleton tables: its name and its create and destroy functions (null: not built here).
struct CAppSingletonSlot
{
    const char* pcName;
    void (*pfnCreate)();
    void (*pfnDestroy)();
};

// A step of the start-up or shut-down whose system this build does not have yet, and what fills it.
// A singleton slot named by what it holds, and its class (null: no class named for it yet).
struct CAppSlotClass
{
    const char* pcSlot;
    const char* pcClass;
};

struct CAppPendingStep
{
    const char* pcStep;
    const char* pcSubject;
};

class UIIconExplainHandler;
class UIObjectExplainHandler;

// One information handler the UI set-up registers: its class, its key and its create function (null: not built
// here); an item-information handler has pfnCreateIcon, a control-information handler pfnCreateObject.
struct CAppExplainHandlerSlot
{
    const char* pcName;
    int32_t iKey;
    UIIconExplainHandler* (*pfnCreateIcon)();
    UIObjectExplainHandler* (*pfnCreateObject)();
};

class CAppClientMain : public NiApplication
{
public:
    static constexpr const char* VERSION_TEXT = "Taluvesta ver2.00.01";

    explicit CAppClientMain(const char* pcTitle);
    ~CAppClientMain() override;

    // Start-up, in a fixed order of 18 steps; true when the login stage is in place.
    bool Initialize(const char* pcCommandLine) override;
    // Shut-down, in a fixed order of 12 steps; absent singletons are skipped.
    void Terminate() override;
    // Runs until WM_QUIT (or until a logged exception ends it).
    void MainLoop() override;
    // One pass of the main loop: one message handled, or one frame when none waits. False on WM_QUIT.
    bool RunLoopPass();
    // One frame of game logic: commands of the last pass, delayed actions, the stage, sound and timed commands.
    void OnIdle() override;
    // The world objects' per-frame update: the registry's frame set emptied, the actor groups updated, then the
    // effects.
    static void UpdateWorldObjects(float fTime, float fDeltaTime);
    void Render() override;
    // The stage manager's overlay step: the head displays, drawn inside the frame's render-target group.
    static void RenderOverlay(NiRenderer* pkRenderer);
    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;

    // The steps of Initialize.
    bool StartLoaderThreads();
    void StopLoaderThreads();
    bool SetUpShaderLibraries();
    bool LoadLanguageData();
    void ApplyPackMode();
    void CreateScriptBinding();
    void BindScreenMode();
    bool EnterLoginStage();

    // The fixed lists (see the source for their entries and order).
    static void CreateGameSingletons();
    static void DestroyGameSingletons();
    static void CreateUIManagers();
    static void DestroyUIManagers();
    // Step 4 of the login loading state: the sound source factory and the sound manager, whose sound output starts
    // for the main window (sound stays off when it cannot start).
    static void CreateSoundManagers();
    enum SingletonTable : uint32_t
    {
        eCreateGameSingletons,
        eDestroyGameSingletons,
        eCreateUIManagers,
        eDestroyUIManagers,
        eSingletonTableCount
    };
    static const CAppSingletonSlot* GetSingletonTable(SingletonTable eTable, uint32_t& uiCount);
    // The information handlers in registration order: the item-information ones (bIcon) or the control ones.
    static const CAppExplainHandlerSlot* GetExplainHandlerTable(bool bIcon, uint32_t& uiCount);

    // The class a singleton slot holds: the slot's name, or for a slot named by what it holds its class (null when
    // no class is named for it yet).
    static const char* GetSlotClass(const char* pcSlot);
    // The steps (or the parts of steps) that wait for systems not built yet.
    static const CAppPendingStep* GetPendingSteps(uint32_t& uiCount);

    // The start-up check of what the game libraries reach through installed services, run once the game's
    // singletons exist: the network handlers' services, the scene hooks and every topic of the ships' services are
    // the client's, and no scene asked for its hooks before they were installed. Each fault goes to the debug log
    // (or one line saying all is in place); the faults, none when sound.
    static std::vector<std::string> CheckClientServices();

    // Debug read-back: called with the name of every step of Initialize and Terminate as it runs, and of every
    // singleton and handler the tables create or delete (null: none).
    static void SetStepTrace(void (*pfnTrace)(const char* pcStep));
    static void Trace(const char* pcStep);
    static bool IsTracing();
    // A step of the login stage's loading screen (0 to its step count - 1), traced by name when it runs; null
    // work clears the step.
    static void SetLoadingStep(int32_t iStep, const char* pcName, void (*pfnWork)());

    // Device notifications registered with the renderer; both answer true.
    static bool OnResetDevice(bool bBeforeReset, void* pvData);
    static bool OnLostDevice(void* pvData);

    // Saves the back buffer as "ScreenShot\ScreenShot[y_m_d_h_m_s].jpg" beside the executable ("_1", "_2"...
    // appended when a shot of the same second exists) and shows "MSG_TAKESCREENSHOT". Silent on failure.
    // With a name (the demo script's shots), the file is "ScreenShot\<name>.jpg", the shot is listed in
    // GetNamedShots and no message is shown.
    void TakeScreenshot(const std::string& kName = std::string());
    // The file of the last successful screenshot ("" before one).
    const std::string& GetLastScreenshotPath() const { return m_kLastScreenshot; }

    // Display switches: the renderer recreates its device for the new size and mode; true only when the new mode
    // is in force. On failure the renderer is back in the old mode and the window gets its old style and place.
    bool SetFullscreen(bool bFullscreen, bool bOnlyIfChanged);
    bool ChangeDisplayMode(uint32_t uiWidth, uint32_t uiHeight, bool bFullscreen, bool bOnlyIfChanged);
    bool ApplyDisplayMode(uint32_t& uiWidth, uint32_t& uiHeight, bool bFullscreen);
    void OnDisplayResized();

    // Texture switches: false when the value is already current, else the textures are reloaded.
    bool SetTextureQuality(int32_t iLevel);
    bool SetTextureSkipLevel(int32_t iLevels);
    void ReloadTextures();
    static int32_t GetTextureQuality();
    // The file name a texture switches to at a quality level ("\Textures\" <-> "\Textures_Low\"); the name
    // itself when the level changes nothing.
    static std::string MakeQualityTextureName(const char* pcFileName, int32_t iLevel);

    // Portable-build switch: after this many rendered frames (0: no limit) the loop asks to quit, first pressing
    // Print Screen when bScreenshot is set.
    void SetFrameLimit(uint32_t uiFrames, bool bScreenshot)
    {
        m_uiFrameLimit = uiFrames;
        m_bScreenshotAtLimit = bScreenshot;
    }
    uint32_t GetRenderedFrames() const { return m_uiRenderedFrames; }
    // Portable-build switch: after that many rendered frames each command of the text (commands separated by ';')
    // is created by the name before its first comma and posted to lane 0, with the rest of it as its argument
    // (null text: none).
    void SetScriptedCommand(const char* pcCommand, uint32_t uiFrame)
    {
        m_kScriptedCommand = pcCommand ? pcCommand : "";
        m_uiScriptedFrame = uiFrame;
    }

    // Portable-build switch: the demo script run as frames pass (CAppDemoScript); false with the reason when the
    // file cannot be read or holds a bad line.
    bool SetDemoScript(const char* pcPath, std::string& kError);
    // The named shots taken so far: name and file.
    const std::vector<std::pair<std::string, std::string>>& GetNamedShots() const { return m_kNamedShots; }

    int32_t GetClientWidth() const { return m_iWidth; }
    int32_t GetClientHeight() const { return m_iHeight; }
    const char* GetCommandLine() const { return m_kCommandLine.GetText(); }
    NiThread* GetLowThread() const { return m_pkLowThread; }
    NiThread* GetHighThread() const { return m_pkHighThread; }

private:
    // The loading state's map steps (barracks sound, login map, main camera) and the world-map hooks.
    static void RegisterMapSteps();
    static void UnregisterMapSteps();
    void RenderOneFrame();
    void IdleFrame(bool bAskTimer);
    void CountFrame();
    void PostScriptedCommand();
    // The demo script's measure steps: "begin", "end", and "bare" with its frame count.
    void Measure(const std::string& kKind, uint32_t uiFrames);
    // Draws frames of the current scene's geometry only (culled through the current camera); the frames drawn
    // (none without a scene or a camera).
    uint32_t DrawBareFrames(uint32_t uiFrames);
    // Creates the command named before the first comma and posts it to lane 0 with the rest as its argument.
    static void PostCommandText(const std::string& kText);

    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
    CAppScreenModeObserver* m_pkScreenModeObserver = nullptr;
    CAppClientOptionsTarget* m_pkOptionsTarget = nullptr;
    CAppClientNetGameLinks* m_pkNetGameLinks = nullptr;
    CAppShaderSetup* m_pkShaderSetup = nullptr;
    CAppDataItem* m_pkScreenModeItem = nullptr;
    CAppDataItem* m_pkResolutionItem = nullptr;
    NiRefString m_kCommandLine;
    NiThread* m_pkLowThread = nullptr;
    CAppLowBackgroundProc* m_pkLowProc = nullptr;
    NiThread* m_pkHighThread = nullptr;
    CAppHighBackgroundProc* m_pkHighProc = nullptr;

    NiInternedString m_kTimeConstantName{"g_fTime"};
    // The registry's entry of the time constant (null when it has none) as of the registry's constants version.
    NiGlobalConstantEntry* m_pkTimeConstant = nullptr;
    uint32_t m_uiTimeConstantVersion = 0;
    CAppClientMessageOutput m_kMessageOutput;
    std::string m_kLastScreenshot;
    uint32_t m_uiFrameLimit = 0;
    bool m_bScreenshotAtLimit = false;
    bool m_bQuitRequested = false;
    uint32_t m_uiRenderedFrames = 0;
    // The stage and state whose first frame the step trace named last.
    std::string m_kTracedFrameState;
    // Where the demo script's "measure begin" started: the frame count, the wall clock and the process CPU time.
    uint32_t m_uiMeasureFrame = 0;
    double m_dMeasureWall = -1.0;
    double m_dMeasureCpu = 0.0;
    std::string m_kScriptedCommand;
    uint32_t m_uiScriptedFrame = 0;
    CAppDemoScript m_kDemoScript;
    bool m_bDemoScript = false;
    std::vector<std::pair<std::string, std::string>> m_kNamedShots;
};
