// UIMessageBox: one open message box: a form cloned from the message-box template with a title, a wrapped text,
// up to two buttons and an optional count-down. The box holds a reference to its form (layer 0 holds the other
// while it is open); its controls are the form's children. Every button that closes the box carries the link
// "CID_UICLOSEMESSAGEBOX" with the box's id, ahead of the caller's links. UIMessageBoxManager opens, owns and
// closes boxes. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "NiRefPtr.h"
#include "NiRefString.h"

class UIButton;
class UIForm;
class UIStaticText;
class UITextBox;

// Which buttons a box has: 0 one "OK" button, 1 both with the layout's captions, 2 "ACCEPT" and "REFUSAL", 3 none.
enum UIMessageBoxKind : std::int32_t
{
    eMB_OK = 0,
    eMB_OKCANCEL = 1,
    eMB_ACCEPTREFUSAL = 2,
    eMB_NOBUTTON = 3
};

class UIMessageBox
{
public:
    // The names of the controls an ordinary box's form must hold.
    static constexpr const char* TITLE_NAME = "UID_MB_TITLEBAR";
    static constexpr const char* TEXT_NAME = "UID_MB_TEXT";
    static constexpr const char* COUNTDOWN_NAME = "UID_MB_COUNTDOWN_TEXT";
    static constexpr const char* OK_NAME = "UID_MB_OK";
    static constexpr const char* CANCEL_NAME = "UID_MB_CANCEL";

    UIMessageBox(std::int32_t iID, std::int32_t iKind, std::int32_t iPosition, UIForm* pkForm);
    virtual ~UIMessageBox();
    UIMessageBox(const UIMessageBox&) = delete;
    UIMessageBox& operator=(const UIMessageBox&) = delete;

    // Advances the count-down; true on the frame it runs out (the chosen button's links have fired then).
    virtual bool Update(float fDelta);
    // The text of the box's main text control.
    virtual NiRefString GetText() const;
    // A hidden box ignores Enter and Escape.
    virtual void SetShow(bool bShow);

    // Finds the five named controls; false (nothing changed) when one is missing or of another class.
    bool Bind();
    // Title, text and the buttons of the kind.
    void Setup(const char* pcTitle, const char* pcText);
    void SetCountDown(bool bFireRightButton, float fSeconds);
    void FireLeftButton();
    void FireRightButton();
    NiRefPtr<UIForm> GetForm() const;
    std::int32_t GetID() const { return m_iID; }
    std::int32_t GetKind() const { return m_iKind; }
    std::int32_t GetPosition() const { return m_iPosition; }
    bool IsShown() const { return m_bShow; }
    float GetCountDownTotal() const { return m_fCountDownTotal; }
    float GetCountDownElapsed() const { return m_fCountDownElapsed; }

    UIButton* m_pkLeftButton = nullptr;
    UIButton* m_pkRightButton = nullptr;
    UIStaticText* m_pkCountDown = nullptr;
    // Set by callers after opening: the count-down shows minutes and seconds.
    bool m_bMinSec = false;

protected:
    // Applies the kind: captions, hidden buttons and the close links.
    void ApplyKind();

    std::int32_t m_iPosition;
    std::int32_t m_iKind;
    std::int32_t m_iID;
    NiRefPtr<UIForm> m_spMessageBox;
    std::string m_kIDText;

private:
    UIStaticText* m_pkTitle = nullptr;
    UITextBox* m_pkText = nullptr;
    float m_fCountDownElapsed = 0.0f;
    float m_fCountDownTotal = 0.0f;
    bool m_bFireRight = true;
    bool m_bShow = true;
};
