// CAppClientItemUseLinks: the client's answers to what the inventory's item use asks (CAppItemUseServices): the
// game messages, the centre line, message boxes and confirmations, the event sounds, the world and map of the
// stage, the character status window's values, the use requests of the item-use and link families, and the
// inventory's own equipment moves and ammunition links. The service windows, the split dialog, pets, banks,
// markets, the speaker box and the name input are not built yet and keep the neutral answers. Installed with the game's singletons. Main thread only.
#pragma once

#include "CAppItemUseServices.h"

class CAppClientItemUseLinks : public CAppItemUseServices
{
public:
    static void Install();
    static void Uninstall();

    void ShowMessage(const char* pcKey, const char* pcArgument) override;
    void ShowCenterMessage(const char* pcKey) override;
    void ShowBox(const char* pcKey, const char* pcCaption) override;
    int32_t OpenConfirmation(const char* pcKey, const char* pcValue, const char* pcCommand,
                             const char* pcArgument) override;
    void CancelBox(int32_t iBox) override;
    void PlaySound(const char* pcName) override;
    int32_t GetWorld() override;
    std::string GetMapCode() override;
    int32_t GetMapType() override;
    bool IsCasting() override;
    bool IsInCombat() override;
    uint32_t GetTickCount() override;
    bool IsShiftHeld() override;
    void SendUseItem(uint8_t ucInvenIndex) override;
    void SendLinkUse(uint8_t ucInvenIndex, int32_t iItemType, uint16_t usItemIndex) override;
    // The inventory's equipment requests and links (its own target rules choose the slot).
    void EquipFromBag(uint16_t usBagSlot, int32_t iTarget) override;
    void LinkAmmo(uint16_t usBagSlot, int32_t iTarget) override;
    void UnequipSlot(int32_t iEquipSlot, bool bActivate) override;
};
