/*
 * Runs one shared dialog for entering an amount and reports the outcome by posting commands.
 * LoadPath reads the form and finds its title and edit box; Open stores the names of the commands
 * to post, saves the focus and shows the form. Confirm and Cancel post and then close, which gives
 * the focus back. A layout has to be loaded before Open, since Show does nothing without a form.
 */
#include "UICalculator.h"

#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppPathManager.h"
#include "CAppUIManager.h"
#include "NiColorA.h"
#include "UICalculatorCommands.h"
#include "UIEditBox.h"
#include "UIFocusManager.h"
#include "UIForm.h"
#include "UIStaticText.h"
#include "UIStream.h"

namespace
{
// Close must take the form off the same layer that Show put it on, so both use this constant.
constexpr std::int32_t DIALOG_LAYER = 0;
constexpr std::int32_t FIELD_STYLE = 3;
const NiColorA kWhite(1.0f, 1.0f, 1.0f, 1.0f);
} // namespace

UICalculator* UICalculator::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new UICalculator;
    return ms_pkInstance;
}

UICalculator::UICalculator()
{
    RegisterCommand("CID_CALCULATEMENU_CANCEL", new CmdUICalculateMenuCancel);
    RegisterCommand("CID_TEXLINKTOEDITBOX", new CmdAddStringToEditBox);
    RegisterCommand("CID_EDITBOX_CLEAR", new CmdEditBoxClear);
    RegisterCommand("CID_EDITBOX_BACKSPACE", new CmdBackSpace);
    RegisterCommand("CID_CALCULATEOKBUTTON", new CmdOKButton);
    RegisterCommand("CID_ALL_AMOUNT", new CmdAllAmount);
}

UICalculator::~UICalculator()
{
    Release();
}

bool UICalculator::Load(const char* pcFileName)
{
    std::string kPath;
    // Without a path manager the file name alone serves as the path.
    if (g_pkAppPathManager != nullptr)
        kPath = g_pkAppPathManager->m_szUIXmlPath;
    kPath += pcFileName != nullptr ? pcFileName : "";
    return LoadPath(kPath.c_str());
}

bool UICalculator::LoadPath(const char* pcPath)
{
    // The old form goes first, so a failed load leaves the calculator without a form rather than
    // with the previous one.
    Release();
    UIStream kStream;
    if (pcPath == nullptr || !kStream.Load(pcPath))
        return false;
    // Only the first object of the layout is used, and it has to be a UIForm. The member
    // references keep the form alive after the local stream is gone.
    NiRefPtr<UIObjectBase> spFirst = kStream.GetObjectAt(0);
    UIForm* pkForm = NiCastTo<UIForm>(spFirst.Get());
    if (pkForm == nullptr)
        return false;
    m_spForm = pkForm;
    // The title and the edit box may be absent: the load still succeeds, and the other methods
    // test for null.
    m_spTitle = NiCastTo<UIStaticText>(pkForm->FindChildByUID("UID_CALCULATOR_STRINGPRINT"));
    m_spEditBox = NiCastTo<UIEditBox>(pkForm->FindChildByUID("UID_CALCULATOR_EDITBOX"));
    return true;
}

void UICalculator::Release()
{
    // Closing comes before the references are dropped, because Close needs m_spForm to take the
    // form out of the UI manager.
    if (m_spForm && IsOpen())
        Close();
    m_spForm = nullptr;
    m_spTitle = nullptr;
    m_spEditBox = nullptr;
}

void UICalculator::Open(const char* pcTitle, const char* pcOkCommand, const char* pcCancelCommand,
                        const char* pcAllCommand, std::int32_t iMode)
{
    // A null name becomes an empty one, which Cancel and All take to mean that no command is set.
    m_kOkCommand = pcOkCommand != nullptr ? pcOkCommand : "";
    m_kCancelCommand = pcCancelCommand != nullptr ? pcCancelCommand : "";
    m_kAllCommand = pcAllCommand != nullptr ? pcAllCommand : "";
    m_iMode = iMode;
    if (m_spTitle)
        m_spTitle->SetText(pcTitle != nullptr ? pcTitle : "", true);
    UIFocusManager* pkFocus = UIFocusManager::GetInstance();
    // Saved before the edit box takes the focus, so that Close can restore the earlier holder.
    pkFocus->SaveFocus(pkFocus->GetFocus());
    if (m_spEditBox)
    {
        // The field must take the focus it is given here.
        m_spEditBox->SetFocusEnable(true);
        pkFocus->SetFocus(m_spEditBox);
        m_spEditBox->SetStoredText("", true);
    }
    Show(true);
}

bool UICalculator::Show(bool bModal, bool bTakeFocus)
{
    if (!m_spForm)
        return false;
    m_spForm->SetShow(true);
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    pkUI->AddForm(DIALOG_LAYER, m_spForm);
    if (m_spEditBox)
    {
        m_spEditBox->SetStoredText("", true);
        // The field opens with "1", replacing the empty text set by Open, so confirming at once
        // sends 1.
        SetEditText("1");
        // False leaves the field's focus setting as it was; it does not switch it off.
        if (bTakeFocus)
            m_spEditBox->SetFocusEnable(true);
    }
    if (bModal)
        pkUI->SetModalForm(m_spForm);
    return true;
}

void UICalculator::Close()
{
    if (!m_spForm)
        return;
    // The local reference holds the form through the calls below, even if one of them leads to
    // Release.
    NiRefPtr<UIForm> spForm = m_spForm;
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (pkUI != nullptr)
    {
        pkUI->RemoveForm(DIALOG_LAYER, spForm);
        // A different form that has become modal in the meantime keeps that role.
        if (pkUI->GetModalForm() == spForm.Get())
            pkUI->SetModalForm(nullptr);
    }
    spForm->SetShow(false);
    if (UIFocusManager* pkFocus = UIFocusManager::GetInstancePointer())
        pkFocus->RestoreFocus();
    // Undoes DisableAll, so the next opening starts with the UID_ALL control enabled.
    SetAllEnabled(true);
}

void UICalculator::SetEditText(const char* pcText)
{
    if (!m_spEditBox)
        return;
    m_spEditBox->SetTextColor(kWhite);
    m_spEditBox->SetFontStyle(FIELD_STYLE);
    m_spEditBox->SetText(pcText != nullptr ? pcText : "", FIELD_STYLE, kWhite);
}

const char* UICalculator::GetText() const
{
    return m_spEditBox ? m_spEditBox->GetText() : "";
}

void UICalculator::SetAllEnabled(bool bEnabled)
{
    if (!m_spForm)
        return;
    if (UIObjectBase* pkAll = m_spForm->FindChildByUID("UID_ALL"))
        pkAll->SetDisable(!bEnabled);
}

void UICalculator::DisableAll()
{
    SetAllEnabled(false);
}

bool UICalculator::IsOpen() const
{
    return m_spForm && m_spForm->IsShow();
}

void UICalculator::SetAlwaysOnTop()
{
    if (m_spForm)
        m_spForm->SetAlwaysOnTop(true);
}

void UICalculator::AppendText(const char* pcText)
{
    if (!m_spEditBox)
        return;
    std::string kText = m_spEditBox->GetText();
    kText += pcText != nullptr ? pcText : "";
    // The limit counts bytes. Excess is cut from the end, so the text entered earlier stays.
    if (kText.size() > MAX_TEXT)
        kText.resize(MAX_TEXT);
    SetEditText(kText.c_str());
}

void UICalculator::ClearText()
{
    if (m_spEditBox)
        m_spEditBox->SetStoredText("", true);
}

void UICalculator::Backspace()
{
    if (!m_spEditBox)
        return;
    std::string kText = m_spEditBox->GetText();
    if (kText.empty())
        return;
    // "125" becomes "12"; an empty field was already turned away above.
    kText.pop_back();
    SetEditText(kText.c_str());
}

void UICalculator::Post(const std::string& kName, const char* pcArgument)
{
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    CAppCommandBase* pkCommand = pkCommands != nullptr ? pkCommands->CreateCommand(kName.c_str()) : nullptr;
    // A name that yields no command is dropped silently, and the caller is not told.
    if (pkCommand == nullptr)
        return;
    if (pcArgument != nullptr)
        pkCommand->SetArgument(pcArgument);
    CAppCommandQueue::GetInstance()->Post(0, pkCommand);
}

void UICalculator::Confirm()
{
    // The text is copied before Close, so the argument does not depend on the edit box staying
    // unchanged.
    const std::string kText = GetText();
    Post(m_kOkCommand, kText.c_str());
    Close();
}

void UICalculator::Cancel()
{
    if (!m_kCancelCommand.empty())
        Post(m_kCancelCommand, nullptr);
    Close();
}

void UICalculator::All()
{
    // The dialog stays open in both cases. Without a command of its own, the button fills in "99"
    // for the user to confirm.
    if (!m_kAllCommand.empty())
        Post(m_kAllCommand, nullptr);
    else
        SetEditText("99");
}
