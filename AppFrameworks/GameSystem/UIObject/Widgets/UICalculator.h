// UICalculator: the amount dialog through which game windows ask the player for a number. The caller names the
// commands for OK (which receives the typed text as its argument), Cancel and, optionally, "all"; the dialog
// posts the chosen one to lane 0 of the command queue. The dialog's own buttons reach it through six commands it
// registers when it is made. Its layout file (named in the UI settings) is loaded once; its first object must be
// a form with the title text "UID_CALCULATOR_STRINGPRINT", the number field "UID_CALCULATOR_EDITBOX" and an "all"
// button "UID_ALL".
//
// An AppSingletonBase singleton created on first use; it holds the form and its two controls by reference and the
// saved focus by handle. Without a form every operation does nothing. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "AppSingletonBase.h"
#include "NiRefPtr.h"

class UIEditBox;
class UIForm;
class UIStaticText;

class UICalculator : public AppSingletonBase<UICalculator>
{
public:
    static constexpr std::size_t MAX_TEXT = 99;

    static UICalculator* GetInstance();
    UICalculator();
    ~UICalculator() override;

    // Loads the layout from the UI layout folder; false when it cannot be read or does not start with a form.
    bool Load(const char* pcFileName);
    // The same from a full path.
    bool LoadPath(const char* pcPath);
    void Open(const char* pcTitle, const char* pcOkCommand, const char* pcCancelCommand, const char* pcAllCommand,
              std::int32_t iMode);
    // Shows the form in layer 0 with "1" in the number field (modal when asked); the field may take the focus
    // unless bTakeFocus is false. False without a form.
    bool Show(bool bModal, bool bTakeFocus = true);
    // Takes the form out of layer 0, ends the modal state, gives the focus back and enables "all" again.
    void Close();
    void SetEditText(const char* pcText);
    void DisableAll();
    bool IsOpen() const;
    void SetAlwaysOnTop();
    void Release();

    // The button commands.
    // Appends the text to the field, keeping at most MAX_TEXT characters.
    void AppendText(const char* pcText);
    void ClearText();
    void Backspace();
    // Posts the OK command with the field's text (when it exists) and closes.
    void Confirm();
    // Posts the Cancel command (when one was named) and closes.
    void Cancel();
    // Posts the "all" command when one was named, else puts "99" in the field.
    void All();

    UIForm* GetForm() const { return m_spForm; }
    UIEditBox* GetEditBox() const { return m_spEditBox; }
    UIStaticText* GetTitle() const { return m_spTitle; }
    std::int32_t GetMode() const { return m_iMode; }
    const char* GetText() const;

private:
    void SetAllEnabled(bool bEnabled);
    static void Post(const std::string& kName, const char* pcArgument);

    std::string m_kOkCommand;
    std::string m_kCancelCommand;
    std::string m_kAllCommand;
    NiRefPtr<UIForm> m_spForm;
    NiRefPtr<UIStaticText> m_spTitle;
    NiRefPtr<UIEditBox> m_spEditBox;
    std::int32_t m_iMode = 0;
};
