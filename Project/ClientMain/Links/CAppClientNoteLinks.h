// CAppClientNoteLinks: the client's answers to what the mail window and its letter lists ask (CAppNoteServices):
// the mail family's requests, the avatar's name and gelt, the string table, the keyword filter, item names and
// icons, the unread count, messages and boxes, and the controls of "UID_MESSAGELIST_VIEW" and the reading view
// "UID_RECVMESSAGESHOW_VIEW". Create makes the mail window's manager with these links; Destroy deletes it. Main
// thread only.
#pragma once

#include "CAppNoteServices.h"

class CAppClientNoteLinks : public CAppNoteServices
{
public:
    static void Create();
    static void Destroy();

    void RequestPage(CAppNoteBox eBox, std::uint8_t ucPage) override;
    void RequestDetails(CAppNoteBox eBox, std::uint32_t uiMailID) override;
    void RequestDelete(CAppNoteBox eBox, std::uint32_t uiMailID) override;
    void RequestGelt(std::uint32_t uiMailID) override;
    void RequestItems(std::uint32_t uiMailID) override;
    bool SendLetter(std::uint32_t uiReplyMarker, const char* pcName, const char* pcTitle, const char* pcText,
                    double dGelt) override;
    std::string GetPlayerName() override;
    double GetPlayerGelt() override;
    std::string GetText(const char* pcKey) override;
    std::string FormatDate(std::uint32_t uiYear, std::uint32_t uiMonth, std::uint32_t uiDay) override;
    bool IsFiltered(const char* pcText) override;
    std::string GetItemName(const char* pcCode) override;
    CAppIconData* CreateItemIcon(const char* pcCode, std::uint16_t usCount, std::uint16_t usValue) override;
    std::uint32_t GetUnreadCount() override;
    void SetUnreadCount(std::uint32_t uiCount) override;
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override;
    void ShowBox(const char* pcKey, const std::vector<std::string>& kArgs, const char* pcFirstCommand,
                 const char* pcFirstArgument, const char* pcSecondCommand, const char* pcSecondArgument) override;
    bool IsMailFormShown() override;
    void ShowMailForm(bool bShow) override;
    void EnableSendButton(bool bEnable) override;
    std::string GetFormText(const char* pcChild) override;
    void SetFormText(const char* pcChild, const char* pcText) override;
    bool IsNameReadOnly() override;
    void SetNameReadOnly(bool bReadOnly) override;
    void ShowTabWindow(std::int32_t iTab) override;
    void ClearComposition() override;
    void OpenAmountDialog() override;
    void CloseAmountDialog() override;
    void SetAmountText(const char* pcText) override;
    void ReshowAmountDialog() override;
    void LayoutPageButtons(CAppNoteBox eBox, std::uint32_t uiPages) override;
    void ShowRowMarkers(CAppNoteBox eBox, std::uint32_t uiRow, bool bRow, bool bAttachment) override;
    void ShowReadingView(CAppNoteBox eBox, const CAppNote& kLetter) override;
    void HideReadingView() override;

private:
    std::uint32_t m_uiUnread = 0;
};
