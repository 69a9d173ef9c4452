// CAppItemUseRequestServices: what the inventory's item use asks of the use requests of the item-use, link and item
// families. Every operation is pure: the client answers them with its item-use link of this topic
// (Links/CAppClientItemUseRequestLinks), installed with the other item-use links at start-up; its start-up check names
// the topic when it is missing (GetMissingItemUseServices). While nothing is installed (a library's own test, a tool)
// the neutral CAppItemUseRequestServicesNeutral answers and says so once in the debug log; tests derive their doubles
// from CAppItemUseRequestServicesStub of the inventory test support. Main thread only.
#pragma once

#include <cstdint>

class CAppItemBase;

class CAppItemUseRequestServices
{
public:
    virtual ~CAppItemUseRequestServices();
    // The installed implementation, or the stand-in; never null.
    static CAppItemUseRequestServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppItemUseRequestServices* pkServices);
    static bool IsInstalled();

    // Item-use family 15 subtype 1.
    virtual void SendUseItem(uint8_t ucInvenIndex) = 0;
    // Link family 16 subtype 5.
    virtual void SendLinkUse(uint8_t ucInvenIndex, int32_t iItemType, uint16_t usItemIndex) = 0;
    // Item-use family 15: the character rename request (the sender checks the name rule).
    virtual void SendCharRename(uint8_t ucInvenIndex, uint16_t usSerial, const char* pcName) = 0;
    // Item-use family 15: a recipe made (30), the random appearance (22) and the appearance change (53) with the
    // new appearance value, for the item of the serial and inventory index.
    virtual void SendUseRecipe(uint16_t usSerial, uint8_t ucInvenIndex) = 0;
    virtual void SendChangeSex(uint16_t usSerial, uint8_t ucInvenIndex, uint32_t uiValue) = 0;
    virtual void SendChangeFace(uint16_t usSerial, uint8_t ucInvenIndex, uint32_t uiValue) = 0;
    // Item family 7 subtype 150: open a random box.
    virtual void SendOpenRandombox(const CAppItemBase& kItem) = 0;
};
