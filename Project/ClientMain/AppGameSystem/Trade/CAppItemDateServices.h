// CAppItemDateServices: what the cash-item expiry notices ask of the client: texts of the string table, the
// "ITEMDATE_LIMIT" warning shown through the message dispatcher, the client clock of the timed commands, the
// screen size, and the notice windows (copies of the layout's template: its rectangle, opening a copy for a
// notice and closing it). Answered by the client's link (Links/); tests install a recording fake. Not owned; main
// thread only.
#pragma once

#include <cstdint>
#include <string>

class CAppItemDateNotice;

class CAppItemDateServices
{
public:
    virtual ~CAppItemDateServices() = default;

    // The key's text (the key itself when the table lacks it).
    virtual std::string GetText(const char* pcKey) = 0;
    // "ITEMDATE_LIMIT" formatted with the item's name and the time left, through the message dispatcher.
    virtual void ShowDateLimit(const std::string& kItemName, const std::string& kTimeText) = 0;
    virtual float GetClientTime() = 0;
    virtual void GetScreenSize(std::int32_t& iWidth, std::int32_t& iHeight) = 0;
    // The notice template's position and size; false when the layout could not be read.
    virtual bool GetNoticeTemplateRect(std::int32_t& iX, std::int32_t& iY, std::int32_t& iWidth,
                                       std::int32_t& iHeight) = 0;
    // Shows a copy of the template for the notice (its place, item and close command); closes the copy of an id.
    virtual void OpenNoticeForm(const CAppItemDateNotice& kNotice) = 0;
    virtual void CloseNoticeForm(std::int32_t iID) = 0;
};
