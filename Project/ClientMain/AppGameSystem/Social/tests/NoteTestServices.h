// A recording stand-in for the mail window's client services: requests, boxes and messages as text lines, a form
// of named texts, and the player's name and gelt.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "CAppIconData.h"
#include "CAppNote.h"
#include "CAppNoteServices.h"

// Getters answer from public fields that a test can preset and that the setters write back to, so
// the code under test sees its own changes. Requests, messages and boxes instead leave one line
// each in m_kLog, in call order. A few view calls do nothing at all.
class NoteTestServices : public CAppNoteServices
{
public:
    void RequestPage(CAppNoteBox eBox, std::uint8_t ucPage) override
    {
        // The page is a std::uint8_t, but std::to_string promotes it to int and prints a number,
        // not a character: box value 1 and page 3 give "page 1 3".
        Log("page " + Box(eBox) + " " + std::to_string(ucPage));
    }
    void RequestDetails(CAppNoteBox eBox, std::uint32_t uiID) override
    {
        Log("details " + Box(eBox) + " " + std::to_string(uiID));
    }
    void RequestDelete(CAppNoteBox eBox, std::uint32_t uiID) override
    {
        Log("delete " + Box(eBox) + " " + std::to_string(uiID));
    }
    void RequestGelt(std::uint32_t uiID) override { Log("gelt " + std::to_string(uiID)); }
    void RequestItems(std::uint32_t uiID) override { Log("items " + std::to_string(uiID)); }
    bool SendLetter(std::uint32_t uiMarker, const char* pcName, const char* pcTitle, const char* pcText,
                    double dGelt) override
    {
        // Only the length of the text in bytes is logged, and the gelt loses its fraction. Marker
        // 7 to "Bob" with title "Hi", text "Hello" and 250.0 gelt gives "send 7 Bob|Hi|5|250".
        Log("send " + std::to_string(uiMarker) + " " + pcName + "|" + pcTitle + "|" +
            std::to_string(std::string(pcText).size()) + "|" + std::to_string(static_cast<long long>(dGelt)));
        // Each send reports success, so this fake cannot drive a caller's failure path.
        return true;
    }
    std::string GetPlayerName() override { return "Me"; }
    double GetPlayerGelt() override { return m_dGelt; }
    // Returning the key in angle brackets shows which text was asked for without a string table
    // being loaded.
    std::string GetText(const char* pcKey) override { return std::string("<") + pcKey + ">"; }
    std::string FormatDate(std::uint32_t uiYear, std::uint32_t uiMonth, std::uint32_t uiDay) override
    {
        // Month and day are not padded with zeros: 2026, 3, 5 gives "2026-3-5".
        return std::to_string(uiYear) + "-" + std::to_string(uiMonth) + "-" + std::to_string(uiDay);
    }
    bool IsFiltered(const char* pcText) override
    {
        // Calls are counted whatever the outcome, so a test can check how often the filter was
        // asked. The match below is a case-sensitive substring search.
        ++m_uiFilterCalls;
        return std::string(pcText).find("badword") != std::string::npos;
    }
    std::string GetItemName(const char* pcCode) override { return std::string("item ") + pcCode; }
    CAppIconData* CreateItemIcon(const char* pcCode, std::uint16_t usCount, std::uint16_t) override
    {
        // Each call allocates a new icon and keeps no pointer to it, so the fake does not free it.
        auto* pkIcon = new CAppIconData(-1);
        pkIcon->SetIcon(pcCode, usCount, 0, 0);
        return pkIcon;
    }
    std::uint32_t GetUnreadCount() override { return m_uiUnread; }
    void SetUnreadCount(std::uint32_t uiCount) override { m_uiUnread = uiCount; }
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        Log(std::string("message ") + pcKey + Args(kArgs));
    }
    void ShowBox(const char* pcKey, const std::vector<std::string>& kArgs, const char* pcFirst, const char* pcFirstArg,
                 const char*, const char*) override
    {
        // Only the first command and its argument are logged, and only when pcFirst is not null;
        // pcFirstArg must then be a valid string too, as it is appended. Example: "box KEY a ->
        // Cmd 5".
        Log(std::string("box ") + pcKey + Args(kArgs) +
            (pcFirst ? std::string(" -> ") + pcFirst + " " + pcFirstArg : ""));
    }
    bool IsMailFormShown() override { return m_bFormShown; }
    void ShowMailForm(bool bShow) override { m_bFormShown = bShow; }
    void EnableSendButton(bool bEnable) override { m_bSendEnabled = bEnable; }
    // Reading a child that was not set yields an empty string and adds an empty entry to m_kForm.
    std::string GetFormText(const char* pcChild) override { return m_kForm[pcChild]; }
    void SetFormText(const char* pcChild, const char* pcText) override { m_kForm[pcChild] = pcText; }
    bool IsNameReadOnly() override { return m_bNameReadOnly; }
    void SetNameReadOnly(bool bReadOnly) override { m_bNameReadOnly = bReadOnly; }
    void ShowTabWindow(std::int32_t) override {}
    void ClearComposition() override {}
    void OpenAmountDialog() override { m_bAmountOpen = true; }
    void CloseAmountDialog() override { m_bAmountOpen = false; }
    void SetAmountText(const char* pcText) override { m_kAmount = pcText; }
    void ReshowAmountDialog() override
    {
        m_bAmountOpen = true;
        m_kAmount = "1";
        ++m_iAmountReshown;
    }
    void LayoutPageButtons(CAppNoteBox, std::uint32_t uiPages) override { m_uiPageButtons = uiPages; }
    void ShowRowMarkers(CAppNoteBox, std::uint32_t, bool, bool) override {}
    void ShowReadingView(CAppNoteBox, const CAppNote& kLetter) override
    {
        // The ID is stored signed so that -1 can stand for no letter in view.
        m_iViewID = static_cast<std::int32_t>(kLetter.GetMailID());
    }
    void HideReadingView() override { m_iViewID = -1; }

    std::vector<std::string> TakeLog()
    {
        // Swapping with an empty vector clears the log, so the next call returns only the lines
        // added since this one.
        std::vector<std::string> kLog;
        kLog.swap(m_kLog);
        return kLog;
    }

    std::vector<std::string> m_kLog;
    std::map<std::string, std::string> m_kForm;
    double m_dGelt = 5000.0;
    std::uint32_t m_uiUnread = 0;
    std::uint32_t m_uiFilterCalls = 0;
    std::uint32_t m_uiPageButtons = 0;
    std::int32_t m_iViewID = -1;
    bool m_bFormShown = false;
    bool m_bSendEnabled = true;
    bool m_bNameReadOnly = false;
    bool m_bAmountOpen = false;
    std::string m_kAmount;
    int m_iAmountReshown = 0;

private:
    void Log(const std::string& kLine) { m_kLog.push_back(kLine); }
    static std::string Box(CAppNoteBox eBox) { return std::to_string(static_cast<int>(eBox)); }
    static std::string Args(const std::vector<std::string>& kArgs)
    {
        std::string kText;
        // Each argument brings its own leading space, so the result can be appended straight to a
        // key, and an empty list adds nothing.
        for (const std::string& kArg : kArgs)
            kText += " " + kArg;
        return kText;
    }
};

// A letter of a list page.
inline CAppNoteValues NoteValues(std::uint32_t uiID, std::uint32_t uiDaysLeft = 10, bool bRead = true)
{
    CAppNoteValues kValues;
    kValues.m_uiMailID = uiID;
    kValues.m_uiDaysLeft = uiDaysLeft;
    kValues.m_bRead = bRead;
    // Name and title are derived from the ID, so letters stay distinguishable: ID 7 gives
    // "Sender7" and "Title7".
    kValues.m_kName = "Sender" + std::to_string(uiID);
    kValues.m_kTitle = "Title" + std::to_string(uiID);
    kValues.m_uiYear = 2026;
    kValues.m_uiMonth = 12;
    kValues.m_uiDay = 17;
    return kValues;
}
