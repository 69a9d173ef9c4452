/*
 * Drives the guild windows' UI for callers that know forms, controls and message boxes only by
 * name or number. One static object is registered as the current CAppGuildWindows, and its methods
 * look the target up afresh on each call, so no form, control or box pointer is kept between
 * calls. Control methods go through one name lookup and then cast to the widget class they need;
 * box methods go through an id lookup. The only state kept here is the set of ids opened as edit
 * boxes, which decides whether a box may be treated as one.
 */
#include "CAppClientGuildWindowLinks.h"

#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppUIManager.h"
#include "CmdUIForm.h"
#include "UIButton.h"
#include "UICheckButton.h"
#include "UIEditBox.h"
#include "UIEditMessageBox.h"
#include "UIFocusManager.h"
#include "UIForm.h"
#include "UIIconArray.h"
#include "UIImeManager.h"
#include "UIListControl.h"
#include "UIMessageBox.h"
#include "UIMessageBoxManager.h"
#include "UIScrollBar.h"
#include "UIStaticText.h"
#include "UITextBox.h"

#include <set>

namespace
{
// Has static storage and no fields of its own, so the pointer handed out by Install stays valid
// until the program ends and nobody has to free it.
CAppClientGuildWindowLinks s_kGuildWindowLinks;

// With a null form name the control is searched for across the whole UI; with a form name only
// that form's children are searched, and an unknown form gives null instead of falling back to the
// wide search. Callers therefore have to handle null.
UIObjectBase* GuildUIFind(const char* pcForm, const char* pcControl)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (!pkUI || !pcControl)
        return nullptr;
    if (!pcForm)
        return pkUI->FindObject(pcControl);
    UIForm* pkForm = pkUI->FindForm(pcForm);
    return pkForm ? pkForm->FindChild(pcControl) : nullptr;
}

// Adds to the links the object already has, in list order; callers that want to replace them clear
// first. A null object is accepted, so a box without one of its two buttons just drops that
// button's links.
void GuildUIAddLinks(UIObjectBase* pkObject, const CAppGuildWindows::Links& kLinks)
{
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    if (!pkObject || !pkCommands)
        return;
    for (const auto& kLink : kLinks)
        pkObject->AddCommandLink(pkCommands->GetCommandID(kLink.first.c_str()), kLink.second.c_str());
}

// Negative ids give null before the manager is asked, so the -1 that ShowBox and ShowEditBox
// return on failure can be passed to the other box methods and finds no box.
UIMessageBox* GuildUIBox(std::int32_t iBox)
{
    UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstancePointer();
    return pkBoxes && iBox >= 0 ? pkBoxes->GetMessageBox(iBox) : nullptr;
}

// The boxes opened as edit boxes (the manager reuses ids, so a closed id leaves the set when it is reused).
std::set<std::int32_t> s_kGuildEditBoxes;

// The static_cast has no type check behind it: membership in the set is the only proof that the
// box is an edit box. Each place that opens a box must keep the set correct, or a plain box would
// be used as the wrong class.
UIEditMessageBox* GuildUIEditBox(std::int32_t iBox)
{
    UIMessageBox* pkBox = s_kGuildEditBoxes.count(iBox) ? GuildUIBox(iBox) : nullptr;
    return static_cast<UIEditMessageBox*>(pkBox);
}
} // namespace

void CAppClientGuildWindowLinks::Install()
{
    CAppGuildWindows::Set(&s_kGuildWindowLinks);
}

void CAppClientGuildWindowLinks::Uninstall()
{
    // Clears the registration only while it still points here, so a different implementation
    // installed later is not removed.
    if (CAppGuildWindows::Get() == &s_kGuildWindowLinks)
        CAppGuildWindows::Set(nullptr);
}

std::int32_t CAppClientGuildWindowLinks::ShowBox(const char* pcTitle, const char* pcText, std::int32_t iKind,
                                                 std::int32_t iPosition, bool bModal, const Links& kLeft,
                                                 const Links& kRight)
{
    UIMessageBox* pkBox = UIMessageBoxManager::GetInstance()->ShowMessageBox(pcTitle, pcText, iKind, iPosition, bModal);
    if (!pkBox)
        return -1;
    // A plain box can receive an id that an edit box had before. If edit box 3 was closed and this
    // box is now 3, leaving 3 in the set would make GetBoxEditText cast a plain box to
    // UIEditMessageBox.
    s_kGuildEditBoxes.erase(pkBox->GetID());
    GuildUIAddLinks(pkBox->m_pkLeftButton, kLeft);
    GuildUIAddLinks(pkBox->m_pkRightButton, kRight);
    return pkBox->GetID();
}

std::int32_t CAppClientGuildWindowLinks::ShowEditBox(const char* pcText, std::int32_t iKind, std::int32_t iPosition,
                                                     bool bModal, std::uint32_t uiMaxUnits, const Links& kLeft,
                                                     const Links& kRight)
{
    UIEditMessageBox* pkBox = UIMessageBoxManager::GetInstance()->ShowEditMessageBox(pcText, iKind, iPosition, bModal);
    if (!pkBox)
        return -1;
    GuildUIAddLinks(pkBox->m_pkLeftButton, kLeft);
    GuildUIAddLinks(pkBox->m_pkRightButton, kRight);
    pkBox->SetupButtons();
    // From here on GetBoxEditText and SetBoxEditText accept this id; without the entry they would
    // treat the box as a plain one and do nothing.
    s_kGuildEditBoxes.insert(pkBox->GetID());
    if (UIEditBox* pkEdit = pkBox->GetEditBox())
    {
        // Zero means no limit is given, and the edit box keeps the length it already has.
        if (uiMaxUnits > 0)
            pkEdit->SetMaxLength(static_cast<std::int32_t>(uiMaxUnits));
        UIImeManager::GetInstance()->SetEditBox(pkEdit);
    }
    return pkBox->GetID();
}

void CAppClientGuildWindowLinks::SetBoxCountDown(std::int32_t iBox, float fSeconds, bool bFireRight)
{
    // SetCountDown takes the flag first and the seconds second, the reverse of this method's own
    // order.
    if (UIMessageBox* pkBox = GuildUIBox(iBox))
        pkBox->SetCountDown(bFireRight, fSeconds);
}

bool CAppClientGuildWindowLinks::IsBoxOpen(std::int32_t iBox)
{
    // Answers for whichever box holds the id now, so an id kept after its box closed can report a
    // later box that reused it.
    return GuildUIBox(iBox) != nullptr;
}

std::string CAppClientGuildWindowLinks::GetBoxEditText(std::int32_t iBox)
{
    UIEditMessageBox* pkBox = GuildUIEditBox(iBox);
    // The text is copied into the returned string, so the result outlives the box. An id that is
    // closed or belongs to a plain box gives an empty string.
    return pkBox ? std::string(pkBox->GetEditText().GetText()) : std::string();
}

void CAppClientGuildWindowLinks::SetBoxEditText(std::int32_t iBox, const char* pcText)
{
    if (UIEditMessageBox* pkBox = GuildUIEditBox(iBox))
        pkBox->SetEditText(pcText);
}

void CAppClientGuildWindowLinks::CloseBox(std::int32_t iBox)
{
    if (UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstancePointer())
        pkBoxes->CloseMessageBox(iBox);
}

bool CAppClientGuildWindowLinks::HasForm(const char* pcForm)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    return pkUI && pcForm && pkUI->FindForm(pcForm);
}

bool CAppClientGuildWindowLinks::IsFormShown(const char* pcForm)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    UIForm* pkForm = pkUI && pcForm ? pkUI->FindForm(pcForm) : nullptr;
    return pkForm && pkForm->IsShow();
}

void CAppClientGuildWindowLinks::ShowForm(const char* pcForm, bool bShow)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (UIForm* pkForm = pkUI && pcForm ? pkUI->FindForm(pcForm) : nullptr)
        pkForm->SetShow(bShow);
}

// The command is allocated here and has one owner on each path: deleted if the argument is
// refused, handed to the queue when posted, or executed and deleted at once.
void CAppClientGuildWindowLinks::AlignForm(const char* pcAlignment, bool bPosted)
{
    auto* pkCommand = new CmdSetAlignPosition;
    if (!pkCommand->SetArgument(pcAlignment))
    {
        delete pkCommand;
        return;
    }
    // Without a command queue a posted request is not lost; it falls through and runs immediately.
    if (bPosted && CAppCommandQueue::GetInstance())
    {
        CAppCommandQueue::GetInstance()->Post(0, pkCommand);
        // The queue now holds the pointer, so returning here keeps the command from being executed
        // and deleted below.
        return;
    }
    pkCommand->Execute();
    delete pkCommand;
}

bool CAppClientGuildWindowLinks::HasControl(const char* pcForm, const char* pcControl)
{
    return GuildUIFind(pcForm, pcControl) != nullptr;
}

void CAppClientGuildWindowLinks::ShowControl(const char* pcForm, const char* pcControl, bool bShow)
{
    if (UIObjectBase* pkObject = GuildUIFind(pcForm, pcControl))
        pkObject->SetShow(bShow);
}

void CAppClientGuildWindowLinks::EnableControl(const char* pcForm, const char* pcControl, bool bEnable)
{
    if (UIObjectBase* pkObject = GuildUIFind(pcForm, pcControl))
        pkObject->SetDisable(!bEnable);
}

void CAppClientGuildWindowLinks::SetControlText(const char* pcForm, const char* pcControl, const char* pcText)
{
    UIObjectBase* pkObject = GuildUIFind(pcForm, pcControl);
    // A null text leaves the control as it is, while an empty string is still written to it.
    if (!pkObject || !pcText)
        return;
    if (auto* pkStatic = NiCastTo<UIStaticText>(pkObject))
        pkStatic->SetText(pcText, false);
    else if (auto* pkTextBox = NiCastTo<UITextBox>(pkObject))
        pkTextBox->SetText(pcText);
    else if (auto* pkButton = NiCastTo<UIButton>(pkObject))
        pkButton->SetText(pcText);
    else if (auto* pkEdit = NiCastTo<UIEditBox>(pkObject))
        pkEdit->SetStoredText(pcText, true);
}

// Reads fewer classes than SetControlText writes: text set on a UITextBox or UIButton comes back
// here as an empty string.
std::string CAppClientGuildWindowLinks::GetControlText(const char* pcForm, const char* pcControl)
{
    UIObjectBase* pkObject = GuildUIFind(pcForm, pcControl);
    const char* pcText = nullptr;
    if (auto* pkEdit = pkObject ? NiCastTo<UIEditBox>(pkObject) : nullptr)
        pcText = pkEdit->GetText();
    else if (auto* pkStatic = pkObject ? NiCastTo<UIStaticText>(pkObject) : nullptr)
        pcText = pkStatic->GetText();
    // A std::string must not be built from a null pointer, so a missing control or null text
    // becomes an empty string.
    return pcText ? pcText : "";
}

void CAppClientGuildWindowLinks::SetButton(const char* pcForm, const char* pcControl, const char* pcCaption,
                                           const char* pcCommand, const char* pcArgument)
{
    UIObjectBase* pkObject = GuildUIFind(pcForm, pcControl);
    if (!pkObject)
        return;
    // Links are added, not replaced, so without this the earlier command would stay on the button
    // beside the new one.
    pkObject->ClearCommandLinks();
    GuildUIAddLinks(pkObject, {{pcCommand ? pcCommand : "", pcArgument ? pcArgument : ""}});
    // The links go on a control of any class, but the caption only on a UIButton; a null caption
    // keeps the present one.
    if (auto* pkButton = NiCastTo<UIButton>(pkObject); pkButton && pcCaption)
        pkButton->SetText(pcCaption);
}

void CAppClientGuildWindowLinks::SetButtonLinks(const char* pcForm, const char* pcControl, const Links& kLinks)
{
    if (UIObjectBase* pkObject = GuildUIFind(pcForm, pcControl))
    {
        // Clearing comes first even for an empty list, which is how a caller leaves a control with
        // no command.
        pkObject->ClearCommandLinks();
        GuildUIAddLinks(pkObject, kLinks);
    }
}

void CAppClientGuildWindowLinks::CheckControl(const char* pcForm, const char* pcControl, bool bChecked)
{
    UIObjectBase* pkObject = GuildUIFind(pcForm, pcControl);
    if (auto* pkCheck = pkObject ? NiCastTo<UICheckButton>(pkObject) : nullptr)
        pkCheck->SetCheck(bChecked);
}

bool CAppClientGuildWindowLinks::IsControlChecked(const char* pcForm, const char* pcControl)
{
    UIObjectBase* pkObject = GuildUIFind(pcForm, pcControl);
    const auto* pkCheck = pkObject ? NiCastTo<UICheckButton>(pkObject) : nullptr;
    return pkCheck && pkCheck->GetCheck();
}

void CAppClientGuildWindowLinks::LockControl(const char* pcForm, const char* pcControl, bool bLocked)
{
    if (UIObjectBase* pkObject = GuildUIFind(pcForm, pcControl))
    {
        if (bLocked)
            pkObject->Lock();
        else
            pkObject->Unlock();
    }
}

std::int32_t CAppClientGuildWindowLinks::GetSelectedRow(const char* pcForm, const char* pcList)
{
    UIObjectBase* pkObject = GuildUIFind(pcForm, pcList);
    const auto* pkList = pkObject ? NiCastTo<UIListControl>(pkObject) : nullptr;
    // A missing list, or a control of another class, gives -1 and not row 0, which would look like
    // a real choice.
    return pkList ? pkList->GetSelectedIndex() : -1;
}

void CAppClientGuildWindowLinks::PrepareEdit(const char* pcForm, const char* pcEdit, std::uint32_t uiMaxUnits)
{
    UIObjectBase* pkObject = GuildUIFind(pcForm, pcEdit);
    auto* pkEdit = pkObject ? NiCastTo<UIEditBox>(pkObject) : nullptr;
    if (!pkEdit)
        return;
    if (uiMaxUnits > 0)
        pkEdit->SetMaxLength(static_cast<std::int32_t>(uiMaxUnits));
    pkEdit->RestoreText();
    UIFocusManager::GetInstance()->SetFocus(pkEdit);
    UIImeManager::GetInstance()->SetEditBox(pkEdit);
}

// The two outputs are written only when the result is true; on false they keep the caller's
// values.
bool CAppClientGuildWindowLinks::GetIconGrid(const char* pcForm, const char* pcArray, std::int32_t& iColumns,
                                             std::int32_t& iRows)
{
    UIObjectBase* pkObject = GuildUIFind(pcForm, pcArray);
    const auto* pkArray = pkObject ? NiCastTo<UIIconArray>(pkObject) : nullptr;
    if (!pkArray)
        return false;
    iColumns = pkArray->GetColumns();
    iRows = pkArray->GetRows();
    return true;
}

void CAppClientGuildWindowLinks::SetIconArrayCount(const char* pcForm, const char* pcArray, std::int32_t iCount)
{
    UIObjectBase* pkObject = GuildUIFind(pcForm, pcArray);
    if (auto* pkArray = pkObject ? NiCastTo<UIIconArray>(pkObject) : nullptr)
    {
        pkArray->SetScrollEnable(true);
        pkArray->SetDataCount(iCount);
        // Goes back to the first entry, so a scroll offset from a previous, longer content is not
        // carried over.
        pkArray->SetStartIndex(0);
    }
}

void CAppClientGuildWindowLinks::SetScrollRange(const char* pcForm, const char* pcScroll, std::int32_t iMax)
{
    UIObjectBase* pkObject = GuildUIFind(pcForm, pcScroll);
    if (auto* pkScroll = pkObject ? NiCastTo<UIScrollBar>(pkObject) : nullptr)
    {
        // iMax is the upper end of the range and not a count of positions: 12 gives a range from 0
        // to 12. The value is then put back to 0, so a position from an earlier range does not
        // remain.
        pkScroll->SetRange(0.0, iMax, 1.0);
        pkScroll->SetValue(0.0, true);
    }
}
