/*
 * Opens the system menus and the quit question and toggles windows, either through the UI command
 * target or by posting other commands by name. Quitting is a chain: the button menu leads to the
 * message box, whose OK button is linked to the exit command. The three tab commands share
 * ShowTab, which keeps the chosen tab in a data registry item.
 */
#include "CmdSystemMenu.h"

#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDataRegistry.h"
#include "CAppScalarData.h"
#include "CAppStringTable.h"
#include "CAppWorldMapSystem.h"
#include "CmdUIDialogToggleVisible.h"
#include "UICommandTarget.h"

namespace
{
// The text of a string table key; the key itself when the table has no text for it.
const char* SystemMenuText(const char* pcKey)
{
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    const char* pcText = pkStrings ? pkStrings->GetString(pcKey) : nullptr;
    // An empty table text counts as missing too, so a menu entry shows its key rather than a
    // blank.
    return pcText && *pcText ? pcText : pcKey;
}

std::int32_t SystemMenuCommandID(const char* pcName)
{
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    // -1 covers a missing manager and is also what the menu items without a command pass.
    return pkCommands ? pkCommands->GetCommandID(pcName) : -1;
}
} // namespace

bool PostCommandByName(const char* pcName, const char* pcArgument)
{
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    CAppCommandBase* pkCommand = pkCommands ? pkCommands->CreateCommand(pcName) : nullptr;
    if (!pkCommand)
        return false;
    // The answer is ignored on purpose of posting in any case: a command such as
    // CmdUseSocialActionSlot stores its argument and still answers false.
    pkCommand->SetArgument(pcArgument);
    CAppCommandQueue::GetInstance()->Post(0, pkCommand);
    return true;
}

std::int32_t CmdTestCmd1::Execute()
{
    return 0;
}

std::int32_t CmdTestCmd2::Execute()
{
    return 0;
}

std::int32_t CmdTestCmd3::Execute()
{
    return 0;
}

std::int32_t CmdExitProgram::Execute()
{
    UICommandTarget* pkUI = UICommandTarget::Get();
    // Items are added only after the menu has begun; a failure here leaves nothing shown.
    if (!pkUI || !pkUI->BeginButtonMenu(SystemMenuText("SYSTEM_MENU")))
        return 0;
    pkUI->AddButtonMenuItem(SystemMenuText("SERVER_SELECT"), -1, "");
    pkUI->AddButtonMenuItem(SystemMenuText("OPTION"), -1, "");
    pkUI->AddButtonMenuItem(SystemMenuText("LOGOUT"), -1, "");
    pkUI->AddButtonMenuItem(SystemMenuText("QUITGAME"), SystemMenuCommandID("CID_EXITMESSAGEBOX"), "");
    pkUI->ShowButtonMenu(100, 100, true);
    return 0;
}

std::int32_t CmdExitMessageBox::Execute()
{
    constexpr std::int32_t QUESTION_BOX = 1;
    UICommandTarget* pkUI = UICommandTarget::Get();
    if (!pkUI)
        return 0;
    const std::int32_t iBox =
        pkUI->ShowMessageBox(SystemMenuText("QUIT"), SystemMenuText("MSG_QUITGMAE"), QUESTION_BOX, 1, false);
    // A negative number means there is no box to link the exit command to.
    if (iBox >= 0)
        pkUI->LinkMessageBoxButton(iBox, true, SystemMenuCommandID("CID_EXITCLIENT"), "");
    return 0;
}

std::int32_t CmdToggleKeyMap::Execute()
{
    PostCommandByName("CID_UIDIALOGTOGGLEVISIBLE", "UID_KEYMAP_VIEW");
    return 0;
}

bool CmdGameSystemMenu::SetArgument(const char* pcArgument)
{
    // A refused argument leaves the earlier menu name in place.
    if (!pcArgument || !*pcArgument)
        return false;
    m_kMenu = pcArgument;
    return true;
}

std::int32_t CmdGameSystemMenu::Execute()
{
    constexpr const char* MENU_ID = "UID_GAMESYSTEM_MENU";
    UICommandTarget* pkUI = UICommandTarget::Get();
    if (pkUI)
    {
        std::int32_t iID = pkUI->GetID(MENU_ID);
        // The ID is registered on first use, because both the search for an open menu and
        // ShowPopupMenu below need it.
        if (iID < 0)
            iID = pkUI->RegisterID(MENU_ID);
        std::int32_t iLayer = 0;
        UIObjectBase* pkOpen = iID >= 0 ? pkUI->FindObjectAndLayer(iID, iLayer) : nullptr;
        // Finding an object under the ID is not enough; it must be a menu bar to count as the open
        // menu. Otherwise the menu is shown, provided a name was set.
        if (pkOpen && pkUI->IsMenuBar(pkOpen))
            pkUI->SetPopup(nullptr);
        else if (!m_kMenu.IsEmpty())
            pkUI->ShowPopupMenu(m_kMenu.GetText(), iID, "UID_ICON_OPTION");
    }
    // Closing the world map and posting the toggle do not depend on the UI target, so both happen
    // even when no menu could be handled.
    CAppWorldMapSystem* pkWorldMap = CAppWorldMapSystem::GetInstancePointer();
    if (pkWorldMap && pkWorldMap->IsShown())
        pkWorldMap->Close();
    PostCommandByName("CID_UITOGGLEVISIBLE", "UID_MAINSYSTEMMENU");
    return 0;
}

std::int32_t CmdToggleCharInfoTab::ShowTab(std::uint32_t uiTab)
{
    UICommandTarget* pkUI = UICommandTarget::Get();
    UIObjectBase* pkWindow = pkUI ? pkUI->FindForm(WINDOW) : nullptr;
    if (!pkWindow)
        return 0;
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    CAppDataItem* pkTab = pkRegistry ? pkRegistry->Find(TAB_ITEM) : nullptr;
    // The cast below is valid only for these two types. Without a numeric item the current tab is
    // taken as uiTab, so the call always ends in a toggle.
    const bool bNumeric = pkTab && (pkTab->IsDataType(eINT) || pkTab->IsDataType(eUINT));
    // Read before SetIntValue overwrites it; afterwards the two tabs would always compare equal
    // and no switch would be seen.
    const std::uint32_t uiCurrent = bNumeric ? static_cast<CAppNumericData*>(pkTab)->GetUInt() : uiTab;
    if (pkTab)
        pkTab->SetIntValue(uiTab);
    // With the window shown on tab 0, asking for 2 stores 2 and keeps it open; asking for 2 again
    // posts the toggle. A hidden window goes straight to the toggle, with its tab already stored.
    if (pkUI->IsShown(pkWindow) && uiCurrent != uiTab)
    {
        SetUIVisible(pkWindow, true);
        return 0;
    }
    PostCommandByName("CID_UITOGGLEVISIBLE", WINDOW);
    return 0;
}
