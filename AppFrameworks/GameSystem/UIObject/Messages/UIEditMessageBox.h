// UIEditMessageBox: the message box that asks for a short typed answer: a question text, a one-line edit box and
// two buttons, cloned from the edit variant of the message-box template. The caller sets the first text, adds its
// own links to the buttons and then calls SetupButtons, so its links fire before the close link. It has no
// count-down. UIMessageBoxManager opens, owns and closes it. Main thread only.
#pragma once

#include "UIMessageBox.h"

class UIEditBox;
class UITextBox;

class UIEditMessageBox : public UIMessageBox
{
public:
    static constexpr const char* QUESTION_NAME = "UID_COMMUNI_TEXTBOX";
    static constexpr const char* EDIT_NAME = "UID_COMMUNI_EDITBOX";
    static constexpr const char* RECORD_NAME = "UID_COMMUNI_RECORDBT";
    static constexpr const char* CANCEL_BUTTON_NAME = "UID_COMMUNI_CANCELBT";

    UIEditMessageBox(std::int32_t iID, std::int32_t iKind, std::int32_t iPosition, UIForm* pkForm);
    ~UIEditMessageBox() override;

    // Never counts down.
    bool Update(float fDelta) override;
    // The question text.
    NiRefString GetText() const override;

    // Finds the four named controls; false (nothing changed) when one is missing or of another class.
    bool BindEdit();
    void SetQuestion(const char* pcText);
    // The close link on both buttons and the kind's captions and hidden buttons.
    void SetupButtons();
    // The edit box's stored text, shown at once.
    void SetEditText(const char* pcText);
    NiRefString GetEditText() const;
    // Another style for the edit box, taken up by the input method through the box's focus-in.
    void SetEditStyle(std::int32_t iStyle);
    void FocusEditBox();

    UIEditBox* GetEditBox() const { return m_pkEditBox; }

private:
    UITextBox* m_pkText = nullptr;
    UIEditBox* m_pkEditBox = nullptr;
};
