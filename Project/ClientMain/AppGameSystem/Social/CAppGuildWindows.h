// CAppGuildWindows: the UI the guild systems drive, by the names of the layouts' forms and controls: message boxes
// with their command links, forms shown and hidden, controls shown, enabled, checked, given texts and command
// links, list selections, edit texts and scroll ranges. The client answers it with the UI manager and the message
// boxes (the guild window links); tests install a fake UI. A name the UI does not hold changes nothing and reads as
// empty (-1 for a row). Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CAppGuildWindows
{
public:
    // Command links of a button: the command's "CID_" name and its argument.
    using Links = std::vector<std::pair<std::string, std::string>>;

    virtual ~CAppGuildWindows() = default;

    // The installed UI, or null (the guild systems then open nothing).
    static CAppGuildWindows* Get();
    static void Set(CAppGuildWindows* pkWindows);

    // A message box (kind 0 one button, 1 OK and Cancel, 2 accept and refuse; position 0 top, 1 centre) with the
    // links of its left and right buttons; its id, or -1 when it could not be opened.
    virtual std::int32_t ShowBox(const char* pcTitle, const char* pcText, std::int32_t iKind, std::int32_t iPosition,
                                 bool bModal, const Links& kLeft, const Links& kRight) = 0;
    // The same with an edit box taking at most uiMaxUnits UTF-16 units (0: its own limit).
    virtual std::int32_t ShowEditBox(const char* pcText, std::int32_t iKind, std::int32_t iPosition, bool bModal,
                                     std::uint32_t uiMaxUnits, const Links& kLeft, const Links& kRight) = 0;
    // The count-down of an open box; when it runs out the right (true) or left button fires.
    virtual void SetBoxCountDown(std::int32_t iBox, float fSeconds, bool bFireRight) = 0;
    virtual bool IsBoxOpen(std::int32_t iBox) = 0;
    virtual std::string GetBoxEditText(std::int32_t iBox) = 0;
    virtual void SetBoxEditText(std::int32_t iBox, const char* pcText) = 0;
    virtual void CloseBox(std::int32_t iBox) = 0;

    // Forms by name (searched in every layer).
    virtual bool HasForm(const char* pcForm) = 0;
    virtual bool IsFormShown(const char* pcForm) = 0;
    virtual void ShowForm(const char* pcForm, bool bShow) = 0;
    // Places a form as "NAME,H,V,X,Y" says (CmdSetAlignPosition's argument): at once, or posted to lane 0 of the
    // command queue (placed in the next queue pass).
    virtual void AlignForm(const char* pcAlignment, bool bPosted) = 0;

    // Controls inside a form (a null form: anywhere in the UI).
    virtual bool HasControl(const char* pcForm, const char* pcControl) = 0;
    virtual void ShowControl(const char* pcForm, const char* pcControl, bool bShow) = 0;
    virtual void EnableControl(const char* pcForm, const char* pcControl, bool bEnable) = 0;
    virtual void SetControlText(const char* pcForm, const char* pcControl, const char* pcText) = 0;
    virtual std::string GetControlText(const char* pcForm, const char* pcControl) = 0;
    // A button: its caption and its command links replaced by the one given.
    virtual void SetButton(const char* pcForm, const char* pcControl, const char* pcCaption, const char* pcCommand,
                           const char* pcArgument) = 0;
    // A button's command links replaced by the list.
    virtual void SetButtonLinks(const char* pcForm, const char* pcControl, const Links& kLinks) = 0;
    // Check buttons: checked state and the lock against clicks.
    virtual void CheckControl(const char* pcForm, const char* pcControl, bool bChecked) = 0;
    virtual bool IsControlChecked(const char* pcForm, const char* pcControl) = 0;
    virtual void LockControl(const char* pcForm, const char* pcControl, bool bLocked) = 0;
    // The selected row of a list control, -1 for none.
    virtual std::int32_t GetSelectedRow(const char* pcForm, const char* pcList) = 0;
    // An edit box: its limit in UTF-16 units; it re-applies its stored text, takes the focus and the input method.
    virtual void PrepareEdit(const char* pcForm, const char* pcEdit, std::uint32_t uiMaxUnits) = 0;
    // An icon array: columns and visible rows (false when missing); its item count and start index.
    virtual bool GetIconGrid(const char* pcForm, const char* pcArray, std::int32_t& iColumns, std::int32_t& iRows) = 0;
    virtual void SetIconArrayCount(const char* pcForm, const char* pcArray, std::int32_t iCount) = 0;
    // A scroll bar: range 0 to the maximum, step 1, position 0.
    virtual void SetScrollRange(const char* pcForm, const char* pcScroll, std::int32_t iMax) = 0;
};
