// CAppItemNetPanelServices: what the parameter, item, ground item, item use and item link families ask of the target
// info panel and the pending act request. Every operation is pure: the client answers them with its item link of this
// topic (Links/CAppClientItemNetPanelLinks), installed with the other item links at start-up; its start-up check names
// the topic when it is missing (GetMissingItemNetServices). While nothing is installed (a library's own test, a tool) a
// neutral stand-in answers and says so once in the debug log; tests derive their doubles from
// CAppItemNetPanelServicesStub of the network test support. Main thread: handlers run inside the network manager's
// update.
#pragma once

#include <cstdint>

class CAppItemNetPanelServices
{
public:
    virtual ~CAppItemNetPanelServices();
    // The installed implementation, or the stand-in; never null.
    static CAppItemNetPanelServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppItemNetPanelServices* pkServices);
    static bool IsInstalled();

    // The target info panel: the select answer's target (object id, level) applied or (refused) cleared, the
    // release answer's success clearing it; the own link answer ends the pending act request (the action request
    // gate's flag).
    virtual void SetPanelTarget(std::uint32_t uiObjectID, std::uint32_t uiLevel) = 0;
    virtual void ClearPanelTarget() = 0;
    virtual void ConfirmPanelTarget() = 0;
    virtual void ClearPanelPending() = 0;
    virtual std::uint32_t GetPanelTargetID() = 0;
    virtual void ShowPanelTargetName(const char* pcName) = 0;
};
