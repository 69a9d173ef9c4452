// CAppDevConsole: the developer console: an edit box along the bottom of the screen with twenty text lines above
// it. A typed line holding "!" goes to the server as a GM command line ("CID_CHEATMESSAGE" with its first
// "!"-token); a "/cmd <name> [argument]" line creates the registered command "CID_<NAME>", gives it the argument
// as data and posts it to lane 0 of the command queue. Every accepted line is numbered ("[%d]: %s\n", the counter
// never reset) and shown newest at the bottom.
//
// Only the developer state creates and enables the console (it has no server); nothing typed elsewhere, nor any
// text from the server or a file, reaches ProcessLine: the console's own edit box posts "CID_DEVCONSOL", whose
// Execute hands the console its own box's text. One instance at a time (GetInstancePointer is the client's slot,
// cleared by the destructor); main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "NiRefPtr.h"
#include "windows.h"

class NiMBCFont;
class NiMBCString2D;
class NiRenderer;
class UIEditBox;
class UIObjectBase;

class CAppDevConsole
{
public:
    static constexpr std::int32_t LINE_COUNT = 20;
    static constexpr std::uint32_t TOGGLE_SCAN_CODE = 0x29;
    // Shown for a "/cmd" line whose name the registry does not hold.
    static const char* const UNKNOWN_COMMAND_TEXT;

    // Builds the console for a screen of the size with the font (null: none), registers "CID_ACTIVATEDEVMODE",
    // and fills the slot; null when a console exists.
    static CAppDevConsole* Create(std::int32_t iWidth, std::int32_t iHeight, NiMBCFont* pkFont);
    static CAppDevConsole* GetInstancePointer() { return ms_pkInstance; }
    static void DestroyInstance() { delete ms_pkInstance; }
    virtual ~CAppDevConsole();

    // The line grammar; see the file comment. Posts at most one command.
    virtual void ProcessLine(const char* pcLine);
    // Numbers the text ("[%d]: %s\n") and shows it; the text is data, never a format.
    void AddLine(const char* pcText);
    // Only while enabled: shows (taking text input from the control that had it) or hides (giving it back).
    void Toggle();
    // Only while shown and only for WM_KEYDOWN: Escape toggles; Ctrl with the key of scan code 0x29 toggles; the
    // key then goes to the edit box. True when handled.
    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    // While shown: the edit box, then the twenty lines.
    void Render(NiRenderer* pkRenderer);

    void SetEnabled(bool bEnabled) { m_bEnabled = bEnabled; }
    bool IsEnabled() const { return m_bEnabled; }
    bool IsShown() const { return m_bShown; }
    UIEditBox* GetEditBox() const { return m_spEditBox; }
    NiMBCString2D* GetLine(std::int32_t iIndex) const;
    std::uint32_t GetLineCounter() const { return m_uiLineCounter; }
    // The numbered text of the newest line, or empty.
    const std::string& GetLastLine() const { return m_akHistory[0]; }

private:
    CAppDevConsole(std::int32_t iWidth, std::int32_t iHeight, NiMBCFont* pkFont);
    void Abandon();
    void PostCommand(const char* pcName, const char* pcArgument, bool bArgument);

    static inline CAppDevConsole* ms_pkInstance = nullptr;

    bool m_bShown = false;
    bool m_bEnabled = true;
    NiRefPtr<UIEditBox> m_spEditBox;
    NiRefPtr<NiMBCString2D> m_aspLines[LINE_COUNT];
    std::string m_akHistory[LINE_COUNT];
    std::uint32_t m_uiLineCounter = 0;
    NiRefPtr<UIObjectBase> m_spSavedTarget;
};
