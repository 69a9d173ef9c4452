// CAppDemoScript: the demo run's script (TALUVESTA_DEMO_SCRIPT, a developer convenience of the portable build):
// one step a line, run in order as frames pass. Blank lines and lines starting with '#' are skipped.
//   wait-state N        wait until the login flow's state is N
//   set DID_NAME value  set a data item (text, number or true/false by the item's kind)
//   post CID_NAME[,arg] post a command by name, as a layout's command link would
//   layout UID_NAME     wait until a form of that name is shown
//   wait-stage S T      wait until the current stage's class is S and its state's class T (CAppTownStage ...)
//   wait-level N        wait until the character's combat level is at least N
//   frames N            wait N frames
//   shot NAME           save the screen as ScreenShot/NAME.jpg
//   click X Y           a left click (button down, then up) at the window's client point
//   hover X Y           the mouse moved to the point
//   right-click X Y     a right click at the point
//   move-window X Y     the client's main window moved to the screen point (its frame's top left corner)
//   hover-object ID     the mouse moved to where the registered object of the id stands on screen (its bound's
//                       centre through the current camera), so a moving actor is met where it is this frame
//   right-click-object ID  a right click there
//   wait-at ID X Y      wait until the registered object of the id stands within a unit of the world point (X, Y)
//   object ID           print the registered object's state ("gameclient: object ID hp H of M dead D")
//   item DID_NAME       print a data item's value as the UI shows it ("gameclient: item DID_NAME VALUE"; a gauge's
//                       value and its maximum as "V of M"; a list as "N rows: first | second ...")
//   key-down KEY        a key pressed (a key name: "W", "F1", "PAGE UP", ...)
//   key-up KEY          that key released
//   seconds S           wait until S seconds of application time have passed since the step began
//   avatar              print the avatar's position ("gameclient: avatar at X Y Z")
//   change-stage T S M  change to stage type T in state S with the argument M (a map's resource name)
//   quit                end the run (as the frame limit does), so a script's last shot ends it
//   tool-text ID TEXT   the text of control ID of the developer tool dialog (the "Effect Tool") becomes TEXT
//   tool-click ID       a click on that dialog's button ID
//   tool-rows ID        print that dialog's list or combo box entries ("gameclient: tool ID N rows: a | b ...")
//   measure begin       start timing the client's frames (wall and process CPU time)
//   measure end         print the frames since "measure begin" with their wall and CPU time per frame
//   measure bare N      draw N frames of the current scene's geometry directly (cull and draw through the camera,
//                       no game update, no UI) and print their times likewise: the same frame's bare reference
// Parsing is checked (a bad line refuses the whole script, with its line number); running never fails: a step
// that cannot act is passed over. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CAppDemoScript
{
public:
    enum class StepKind
    {
        eWaitState,
        eSet,
        ePost,
        eLayout,
        eFrames,
        eShot,
        eClick,
        eKeyDown,
        eKeyUp,
        eChar,
        eSeconds,
        eAvatar,
        eChangeStage,
        eWaitStage,
        eHover,
        eRightClick,
        eWaitLevel,
        eHoverObject,
        eRightClickObject,
        eObject,
        eItem,
        eWaitDead,
        eWaitAt,
        eQuit,
        eToolText,
        eToolClick,
        eToolRows,
        eMeasure,
        eMoveWindow
    };
    struct Step
    {
        StepKind m_eKind = StepKind::eFrames;
        std::string m_kName;
        std::string m_kValue;
        std::uint32_t m_uiNumber = 0;
        // Click point (a world point's for wait-at); the key's virtual-key code and an object's id are m_uiNumber;
        // seconds are m_fSeconds.
        std::int32_t m_iX = 0;
        std::int32_t m_iY = 0;
        float m_fSeconds = 0.0f;
    };
    // What the running steps ask of the client.
    struct Host
    {
        std::function<std::int32_t()> m_pfnLoginState;
        // The character's combat level (0 without a character).
        std::function<std::uint32_t()> m_pfnLevel;
        std::function<bool(const char*)> m_pfnIsFormShown;
        // The current stage's class name and its state's, separated by a space ("" without a stage).
        std::function<std::string()> m_pfnStage;
        std::function<void(const std::string&)> m_pfnPost;
        std::function<void(const std::string&)> m_pfnShot;
        // The client's main window moved to the screen point (m_iX, m_iY).
        std::function<void(std::int32_t iX, std::int32_t iY)> m_pfnMoveWindow;
        // A window message to the client's window procedure.
        std::function<void(std::uint32_t uiMessage, std::uintptr_t wParam, std::intptr_t lParam)> m_pfnInput;
        std::function<float()> m_pfnTime;
        std::function<void()> m_pfnAvatar;
        // Stage type (m_uiNumber), state (m_iX) and argument (m_kName).
        std::function<void(const Step&)> m_pfnChangeStage;
        // The client point where the object of the id is seen; false when it is unknown or out of view.
        std::function<bool(std::uint32_t uiObjectID, std::int32_t& iX, std::int32_t& iY)> m_pfnObjectPoint;
        std::function<void(std::uint32_t uiObjectID)> m_pfnObject;
        // True once the object of the id lies dead on the client (or has left the world).
        std::function<bool(std::uint32_t uiObjectID)> m_pfnIsObjectDead;
        // Where the registered object of the id stands in the world; false when it is unknown.
        std::function<bool(std::uint32_t uiObjectID, float& fX, float& fY)> m_pfnObjectPlace;
        std::function<void(const std::string& kLine)> m_pfnPrint;
        // Ends the run.
        std::function<void()> m_pfnQuit;
        // A control of the developer tool dialog beside the window: its text set, or a click on it.
        std::function<void(std::uint32_t uiControl, const std::string& kText)> m_pfnToolText;
        std::function<void(std::uint32_t uiControl)> m_pfnToolClick;
        // The entries of that dialog's list or combo box ID (empty without the dialog or the control).
        std::function<std::vector<std::string>(std::uint32_t uiControl)> m_pfnToolRows;
        // A measure step: "begin", "end" or "bare" (m_kName) with its frame count (m_uiNumber).
        std::function<void(const Step&)> m_pfnMeasure;
    };

    // False with the line's number and text in kError for an unknown step or a malformed number or name.
    bool Parse(const std::string& kText, std::string& kError);
    bool Load(const char* pcPath, std::string& kError);

    // Runs the steps that are ready this frame; a waiting step stops the run until a later frame.
    void OnFrame(const Host& kHost);
    bool IsDone() const { return m_stNext >= m_kSteps.size(); }
    // The index of the step that runs next (the step count when done).
    std::size_t GetNextStep() const { return m_stNext; }
    const std::vector<Step>& GetSteps() const { return m_kSteps; }

private:
    std::vector<Step> m_kSteps;
    std::size_t m_stNext = 0;
    std::uint32_t m_uiWaited = 0;
    // When the running "seconds" step began (negative: not begun).
    float m_fWaitStart = -1.0f;
};

// Sets the data item of the name from a text by the item's kind; false when there is no such item.
bool SetDataItemFromText(const char* pcName, const char* pcValue);
// The data item's value as text: a text, "true"/"false", a whole number, a float gauge's value and maximum
// ("40 of 100"), a colour in 0-255 units ("200 170 120"), an icon grid's counts or a list's rows by their first
// texts ("2 rows: North | South"); false when
// there is no such item or its kind has no such value.
bool DataItemToText(const char* pcName, std::string& kText);
