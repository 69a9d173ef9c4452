// CAppNoteServices: what the mail window and its letter lists ask of the client: the mail family's requests, the
// local player, the string table and the keyword filter, the notice system's unread count, messages and boxes,
// and the mail form's controls. Answered by the client's mail link (Links/); tests install a recording fake.
// Not owned; main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CAppIconData;
class CAppNote;

// The three letter lists, by the mail window's tab index.
enum class CAppNoteBox : std::int32_t
{
    eReceived = 0,
    eSent = 2,
    eKept = 3
};

class CAppNoteServices
{
public:
    virtual ~CAppNoteServices() = default;

    // Family 24: the page request (1 received, 14 sent), details (6 / 16), delete (8 / 18), gelt (10), items (12),
    // and the letter itself (3) with its has-gelt flag and reply marker; false when it was not sent.
    virtual void RequestPage(CAppNoteBox eBox, std::uint8_t ucPage) = 0;
    virtual void RequestDetails(CAppNoteBox eBox, std::uint32_t uiMailID) = 0;
    virtual void RequestDelete(CAppNoteBox eBox, std::uint32_t uiMailID) = 0;
    virtual void RequestGelt(std::uint32_t uiMailID) = 0;
    virtual void RequestItems(std::uint32_t uiMailID) = 0;
    virtual bool SendLetter(std::uint32_t uiReplyMarker, const char* pcName, const char* pcTitle, const char* pcText,
                            double dGelt) = 0;

    // The local player's name and gelt.
    virtual std::string GetPlayerName() = 0;
    virtual double GetPlayerGelt() = 0;
    // The string table's text of the key (the key itself when missing), and the date in "DATEFORMAT1".
    virtual std::string GetText(const char* pcKey) = 0;
    virtual std::string FormatDate(std::uint32_t uiYear, std::uint32_t uiMonth, std::uint32_t uiDay) = 0;
    // Whether the text holds a word of the keyword filter.
    virtual bool IsFiltered(const char* pcText) = 0;
    // The item's name by its code ("" when unknown).
    virtual std::string GetItemName(const char* pcCode) = 0;
    // A new item icon of the code, count and value (the caller owns it), or null for an unknown code.
    virtual CAppIconData* CreateItemIcon(const char* pcCode, std::uint16_t usCount, std::uint16_t usValue) = 0;
    // The notice system's count of unread letters.
    virtual std::uint32_t GetUnreadCount() = 0;
    virtual void SetUnreadCount(std::uint32_t uiCount) = 0;

    // A game message; a message box titled " " with the key's text (arguments shown as text), whose first button
    // runs the command with its argument when one is given.
    virtual void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) = 0;
    virtual void ShowBox(const char* pcKey, const std::vector<std::string>& kArgs, const char* pcFirstCommand,
                         const char* pcFirstArgument, const char* pcSecondCommand, const char* pcSecondArgument) = 0;

    // The mail form "UID_MESSAGELIST_VIEW" and its send tab: shown or hidden, the send button's state, a child's
    // text ("MAILUSERNAME", "MAILTITLE", "MAILMSG", "MAILMONEY"), the name box's read-only flag, the tab windows.
    virtual bool IsMailFormShown() = 0;
    virtual void ShowMailForm(bool bShow) = 0;
    virtual void EnableSendButton(bool bEnable) = 0;
    virtual std::string GetFormText(const char* pcChild) = 0;
    virtual void SetFormText(const char* pcChild, const char* pcText) = 0;
    virtual bool IsNameReadOnly() = 0;
    virtual void SetNameReadOnly(bool bReadOnly) = 0;
    virtual void ShowTabWindow(std::int32_t iTab) = 0;
    virtual void ClearComposition() = 0;
    // The gelt amount dialog: opened with its title, OK and "all" commands; its edit text.
    virtual void OpenAmountDialog() = 0;
    virtual void CloseAmountDialog() = 0;
    virtual void SetAmountText(const char* pcText) = 0;
    // The amount dialog shown again with "1" in its field, without giving the field the focus.
    virtual void ReshowAmountDialog() = 0;

    // A list's page buttons (pages shown) and its rows' markers; the reading view with the letter, or hidden.
    virtual void LayoutPageButtons(CAppNoteBox eBox, std::uint32_t uiPages) = 0;
    virtual void ShowRowMarkers(CAppNoteBox eBox, std::uint32_t uiRow, bool bRow, bool bAttachment) = 0;
    virtual void ShowReadingView(CAppNoteBox eBox, const CAppNote& kLetter) = 0;
    virtual void HideReadingView() = 0;
};
