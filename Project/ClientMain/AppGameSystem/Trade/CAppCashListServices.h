// CAppCashListServices: what the cash item list asks of the client: the list and move requests of the item
// family (7/180, 7/182), the loading box, game messages by key, the own character's name, item names, and the
// list window with the inventory beside it. Answered by the client's link (Links/); tests install a recording
// fake. Not owned; main thread only.
#pragma once

#include <cstdint>
#include <string>

class CAppCashListServices
{
public:
    virtual ~CAppCashListServices() = default;

    virtual bool SendCashListRequest() = 0;
    virtual bool SendCashItemToInventory(std::int32_t iID, std::uint16_t usBagSlot) = 0;
    // The modal loading box with the key's text; closing it.
    virtual void ShowLoadingBox(const char* pcKey) = 0;
    virtual void CloseLoadingBox() = 0;
    virtual void ShowMessage(const char* pcKey) = 0;
    // The key's text (the key itself when the table lacks it).
    virtual std::string GetText(const char* pcKey) = 0;
    virtual std::string GetAvatarName() = 0;
    virtual std::string GetItemName(std::uint8_t ucKind, std::uint16_t usIndex) = 0;
    // The list window: shown beside the inventory, hidden with it, and whether it is shown.
    virtual void ShowListWindow() = 0;
    virtual void HideListWindow() = 0;
    virtual bool IsListWindowShown() = 0;
    // The top index of a tab's list control (0 bought, 1 presents); 0 without the control.
    virtual std::int32_t GetListTopIndex(std::int32_t iTab) = 0;
};
