// CAppInventoryCharacterServices: what the inventory asks of the rest of the client about the character's sex, class
// and levels and its summoned pet. Every operation is pure: the client answers them with its inventory link of this
// topic (Links/CAppClientInventoryCharacterLinks), installed with the other inventory links at start-up; its start-up
// check names the topic when it is missing (GetMissingInventoryServices). While nothing is installed (a library's own
// test, a tool) the neutral CAppInventoryCharacterServicesNeutral answers and says so once in the debug log; tests
// derive their doubles from CAppInventoryCharacterServicesStub of the inventory test support. Main thread only.
#pragma once

#include <cstdint>

class CAppInventoryCharacterServices
{
public:
    virtual ~CAppInventoryCharacterServices();
    // The installed implementation, or the stand-in; never null.
    static CAppInventoryCharacterServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppInventoryCharacterServices* pkServices);
    static bool IsInstalled();

    virtual int32_t GetSexType() = 0;
    virtual int32_t GetClassType() = 0;
    // 0 land, 1 sea.
    virtual int32_t GetLevel(int32_t iKind) = 0;
    virtual bool IsPetSummoned() = 0;
};
