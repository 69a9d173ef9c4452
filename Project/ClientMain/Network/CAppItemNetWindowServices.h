// CAppItemNetWindowServices: what the parameter, item, ground item, item use and item link families ask of the service
// windows, the random box, the looting system and the job change. Every operation is pure: the client answers them with
// its item link of this topic (Links/CAppClientItemNetWindowLinks), installed with the other item links at start-up;
// its start-up check names the topic when it is missing (GetMissingItemNetServices). While nothing is installed (a
// library's own test, a tool) a neutral stand-in answers and says so once in the debug log; tests derive their doubles
// from CAppItemNetWindowServicesStub of the network test support. Main thread: handlers run inside the network
// manager's update.
#pragma once

#include <cstdint>

class CAppItemNetWindowServices
{
public:
    virtual ~CAppItemNetWindowServices();
    // The installed implementation, or the stand-in; never null.
    static CAppItemNetWindowServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppItemNetWindowServices* pkServices);
    static bool IsInstalled();

    // The service windows (seal, upgrade, change, pet combine, reseal, the item service window, the cash list):
    // the answer's family, subtype and payload, whole.
    virtual bool ServiceAnswer(std::int32_t iFamily, std::int32_t iSubtype, const char* pcMsg,
                               std::uint32_t uiLength) = 0;
    // The random box window: the item the box gave (its kind, table index and amount); an error answer hides it.
    virtual void ShowRandomBoxItem(std::uint8_t ucType, std::uint16_t usIndex, std::uint16_t usAmount) = 0;
    virtual void HideRandomBox() = 0;
    // The looting system's loot of a picked-up object.
    virtual void ShowLoot(std::uint32_t uiObjectID, std::uint32_t uiValue) = 0;
    // The job change system takes a successful job change.
    virtual void OnJobChanged(std::uint32_t uiNewClass) = 0;
};
