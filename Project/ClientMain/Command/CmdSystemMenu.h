// The client's own controls and window toggles:
// - "CID_TESTCMD1" to "CID_TESTCMD3": test commands that do nothing.
// - "CID_EXITPROGRAM": the system menu through the button menu: "SERVER_SELECT", "OPTION", "LOGOUT" and
//   "QUITGAME", the last linked to "CID_EXITMESSAGEBOX"; shown at (100, 100), modal. No menu window: nothing.
// - "CID_EXITMESSAGEBOX": the quit question ("QUIT", "MSG_QUITGMAE", kind 1, not modal) whose OK button runs
//   "CID_EXITCLIENT".
// - "CID_GAMESYSTEM_MENU": the game-system pop-up menu of the definition named by the argument (closed when it is
//   open), then the main system menu toggled.
// - "CID_TOGGLEKEYMAP": posts "CID_UIDIALOGTOGGLEVISIBLE" for "UID_KEYMAP_VIEW".
// - "CID_TOGGLECHARINFO", "CID_TOGGLESHIPINFO", "CID_TOGGLESOCIALACTION": the character window on tab 0, 1 or 2:
//   a shown window on another tab switches tab and stays; otherwise the tab is set and the window toggled.
// Texts come from the string table by key (the key itself when it has no text). Posted commands go to lane 0.
// Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"
#include "NiRefString.h"

#define DECLARE_SYSTEM_COMMAND(classname)                                                                              \
    class classname : public CAppCommandBase                                                                           \
    {                                                                                                                  \
        AppDeclareCommand(classname, CAppCommandBase)                                                                  \
                                                                                                                       \
            public : std::int32_t Execute() override;                                                                  \
    };

DECLARE_SYSTEM_COMMAND(CmdTestCmd1)
DECLARE_SYSTEM_COMMAND(CmdTestCmd2)
DECLARE_SYSTEM_COMMAND(CmdTestCmd3)
DECLARE_SYSTEM_COMMAND(CmdExitProgram)
DECLARE_SYSTEM_COMMAND(CmdExitMessageBox)
DECLARE_SYSTEM_COMMAND(CmdToggleKeyMap)

#undef DECLARE_SYSTEM_COMMAND

class CmdGameSystemMenu : public CAppCommandBase
{
    AppDeclareCommand(CmdGameSystemMenu, CAppCommandBase)

        public :
        // The menu definition name; false for a null or empty text.
        bool SetArgument(const char* pcArgument) override;
    const char* GetArgument() const override { return m_kMenu.GetText(); }
    std::int32_t Execute() override;

private:
    NiRefString m_kMenu;
};

// A character window tab: shows the tab, or toggles the window (see the file comment).
class CmdToggleCharInfoTab : public CAppCommandBase
{
public:
    static constexpr const char* WINDOW = "UID_CHARINFOACTIONFAMEVIEW";
    static constexpr const char* TAB_ITEM = "DID_AVATAR_UITABINDEX";

protected:
    std::int32_t ShowTab(std::uint32_t uiTab);
};

#define DECLARE_CHARINFO_TAB_COMMAND(classname, tab)                                                                   \
    class classname : public CmdToggleCharInfoTab                                                                      \
    {                                                                                                                  \
        AppDeclareCommand(classname, CAppCommandBase)                                                                  \
                                                                                                                       \
            public : std::int32_t Execute() override                                                                   \
        {                                                                                                              \
            return ShowTab(tab);                                                                                       \
        }                                                                                                              \
    };

DECLARE_CHARINFO_TAB_COMMAND(CmdToggleCharInfo, 0)
DECLARE_CHARINFO_TAB_COMMAND(CmdToggleShipInfo, 1)
DECLARE_CHARINFO_TAB_COMMAND(CmdToggleSocialActionInfo, 2)

#undef DECLARE_CHARINFO_TAB_COMMAND

// Creates the named command, gives it the argument and posts it to lane 0; false when it is not registered.
bool PostCommandByName(const char* pcName, const char* pcArgument);
