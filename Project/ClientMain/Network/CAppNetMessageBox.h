// CAppNetMessageBox: how the network layer and the login flow show their message boxes: a title and a text
// (both already looked up in the string table), the box kind (0 one OK button, 3 none), centred, modal or not,
// and an optional command bound to the OK button (and to the second button when asked). The default shows them
// through UIMessageBoxManager; tests install a recording double. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A box with its buttons spelled out: kind, position and modality of UIMessageBoxManager, the command links of
// each button (name, argument; an unregistered name is left out), optional button captions (already looked up)
// and a count-down that fires the right button when it runs out (0: none).
struct CAppNetBoxLayout
{
    std::string m_kTitle;
    std::string m_kText;
    std::int32_t m_iKind = 0;
    std::int32_t m_iPosition = 1;
    bool m_bModal = true;
    std::vector<std::pair<std::string, std::string>> m_kLeftLinks;
    std::vector<std::pair<std::string, std::string>> m_kRightLinks;
    std::string m_kLeftCaption;
    std::string m_kRightCaption;
    float m_fCountDown = 0.0f;
};

class CAppNetMessageBox
{
public:
    virtual ~CAppNetMessageBox() = default;

    // The installed sink, or the default one.
    static CAppNetMessageBox* Get();
    // Installs a sink (null restores the default); the caller keeps ownership.
    static void Set(CAppNetMessageBox* pkSink);

    // The box's id, or -1 when no box was opened (the same text is open already, or there is no box template).
    virtual std::int32_t Show(const char* pcTitle, const char* pcText, std::int32_t iKind, bool bModal,
                              const char* pcCommand, bool bBothButtons);
    // A box as the layout describes it (kind, place, buttons with their links and captions, countdown); its id, or
    // -1 when none opened.
    virtual std::int32_t ShowLayout(const CAppNetBoxLayout& kLayout);
    virtual void Close(std::int32_t iID);
    // Whether the box of the id is open.
    virtual bool IsOpen(std::int32_t iID);
    // A plain system message box (no UI needed).
    virtual void ShowSystem(const char* pcCaption, const char* pcText);
};

// Shows the box titled with the text of pcTitleKey, showing the text of pcTextKey, OK button, centred, modal;
// pcCommand (or null) runs from its OK button, and also from its second button with bBothButtons.
std::int32_t ShowNetBox(const char* pcTitleKey, const char* pcTextKey, const char* pcCommand = nullptr,
                        bool bBothButtons = false);

// "QUITGAME" / "ERR_CLOSEFROMSERVER" with both buttons running "CID_EXITCLIENT": the server closed the connection.
std::int32_t ShowClosedFromServerBox();
