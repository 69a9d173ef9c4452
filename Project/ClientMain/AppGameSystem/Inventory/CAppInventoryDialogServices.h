// CAppInventoryDialogServices: what the inventory asks of the rest of the client about the amount dialog and the
// message boxes. Every operation is pure: the client answers them with its inventory link of this topic
// (Links/CAppClientInventoryDialogLinks), installed with the other inventory links at start-up; its start-up check
// names the topic when it is missing (GetMissingInventoryServices). While nothing is installed (a library's own test, a
// tool) the neutral CAppInventoryDialogServicesNeutral answers and says so once in the debug log; tests derive their
// doubles from CAppInventoryDialogServicesStub of the inventory test support. Main thread only.
#pragma once

#include <cstdint>
#include <string>

// The amount dialog: title key, the commands of its buttons (empty: none), its mode and the preset text.
struct CAppAmountDialog
{
    const char* m_pcTitle = "";
    const char* m_pcOkCommand = "";
    const char* m_pcCancelCommand = "";
    const char* m_pcAllCommand = "";
    int32_t m_iMode = 0;
    std::string m_kPreset;
};

class CAppInventoryDialogServices
{
public:
    virtual ~CAppInventoryDialogServices();
    // The installed implementation, or the stand-in; never null.
    static CAppInventoryDialogServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppInventoryDialogServices* pkServices);
    static bool IsInstalled();

    virtual void OpenAmountDialog(const CAppAmountDialog& kDialog) = 0;
    // The open amount dialog's number text.
    virtual void SetAmountText(const char* pcText) = 0;
    // A message box of the type with the caption and text (texts, not keys); its OK and cancel buttons run the
    // commands with their arguments (empty: none). The box id, -1 when none opened.
    virtual int32_t OpenMessageBox(int32_t iType, const std::string& kCaption, const std::string& kText,
                                   const std::string& kOkCommand, const std::string& kOkArgument,
                                   const std::string& kCancelCommand) = 0;
};
