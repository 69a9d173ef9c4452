// CAppItemUseBoxServices: what the inventory's item use asks of the use confirmations and the name-input box of the
// rename items. Every operation is pure: the client answers them with its item-use link of this topic
// (Links/CAppClientItemUseBoxLinks), installed with the other item-use links at start-up; its start-up check names the
// topic when it is missing (GetMissingItemUseServices). While nothing is installed (a library's own test, a tool) the
// neutral CAppItemUseBoxServicesNeutral answers and says so once in the debug log; tests derive their doubles from
// CAppItemUseBoxServicesStub of the inventory test support. Main thread only.
#pragma once

#include <cstdint>
#include <string>

class CAppItemUseBoxServices
{
public:
    virtual ~CAppItemUseBoxServices();
    // The installed implementation, or the stand-in; never null.
    static CAppItemUseBoxServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppItemUseBoxServices* pkServices);
    static bool IsInstalled();

    // An OK-and-cancel box with the key's text (formatted with pcValue when given) and an empty caption whose OK
    // button runs the command with the argument; the box id, -1 when none opened.
    virtual int32_t OpenConfirmation(const char* pcKey, const char* pcValue, const char* pcCommand,
                                     const char* pcArgument) = 0;
    // The box's cancel button's command links run (nothing for a box that is gone).
    virtual void CancelBox(int32_t iBox) = 0;
    // Closes an open name-input box and opens one with the key's text; OK runs the command with the argument.
    virtual void OpenNameInput(const char* pcKey, const char* pcCommand, const char* pcArgument) = 0;
    // The open name-input box's text; false when no name-input box is open.
    virtual bool GetNameInputText(std::string& kText) = 0;
    // Closes the open name-input box, if any.
    virtual void CloseNameInput() = 0;
};
