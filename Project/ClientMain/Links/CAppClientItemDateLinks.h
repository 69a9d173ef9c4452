// CAppClientItemDateLinks: the client's answers to what the cash-item expiry notices ask (CAppItemDateServices):
// texts of the string table, the "ITEMDATE_LIMIT" warning through the social output, the frame clock, the UI's
// screen size, and the notice windows: copies of the first object of "%sCash_Period_Expiration.xml" (read once),
// placed, with the item's name in "UID_ITEMDATE_NAME", the period text in "UID_ITEMDATE_TEXT" and
// "CID_CLOSEITEMDATE_END" with the notice's id on "UID_ITEMDATE_BT", added to UI layer 2. Installed while the
// game's singletons exist. Main thread only.
#pragma once

#include <cstdint>
#include <map>

#include "CAppItemDateServices.h"
#include "NiRefPtr.h"

class UIForm;
class UIObjectBase;

class CAppClientItemDateLinks : public CAppItemDateServices
{
public:
    static void Install();
    static void Uninstall();

    std::string GetText(const char* pcKey) override;
    void ShowDateLimit(const std::string& kItemName, const std::string& kTimeText) override;
    float GetClientTime() override;
    void GetScreenSize(std::int32_t& iWidth, std::int32_t& iHeight) override;
    bool GetNoticeTemplateRect(std::int32_t& iX, std::int32_t& iY, std::int32_t& iWidth,
                               std::int32_t& iHeight) override;
    void OpenNoticeForm(const CAppItemDateNotice& kNotice) override;
    void CloseNoticeForm(std::int32_t iID) override;

private:
    // The template, read on first use; null when the layout could not be read.
    UIObjectBase* Template();

    NiRefPtr<UIObjectBase> m_spTemplate;
    bool m_bTemplateRead = false;
    std::map<std::int32_t, NiRefPtr<UIObjectBase>> m_kForms;
};
