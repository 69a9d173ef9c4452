// UICommandTarget: the narrow face of the UI that the commands drive. The UI manager implements it (objects found
// by UI id or name, the UI name registry, visibility, raising forms on their layer, scrolling, state images,
// check buttons, edit boxes, message boxes, sub-forms, pop-up forms and menus, list rows, the amount dialog and the
// button menu); tests install a double. Without an installed target every operation does nothing and every lookup finds nothing.
//
// Objects are the UI's own (UIObjectBase), passed through opaquely. Each operation checks the object's class
// itself (a check toggle only acts on a check button, a state step only on a plain state image, ...). Main
// thread only.
#pragma once

#include <cstdint>

class UIObjectBase;

class UICommandTarget
{
public:
    virtual ~UICommandTarget() = default;

    // The installed target, or null.
    static UICommandTarget* Get();
    // Installs a target (null removes it); the caller keeps ownership.
    static void Set(UICommandTarget* pkTarget);

    // The UI id registered for a "UID_" name, -1 when unknown.
    virtual std::int32_t GetID(const char* pcName) = 0;
    virtual UIObjectBase* FindObjectByID(std::int32_t iID) = 0;
    virtual UIObjectBase* FindObject(const char* pcName) = 0;
    // The object of that name when it is a form (kind-of), else null.
    virtual UIObjectBase* FindForm(const char* pcName) = 0;
    virtual bool IsForm(UIObjectBase* pkObject) = 0;

    virtual bool IsShown(UIObjectBase* pkObject) = 0;
    virtual void SetShow(UIObjectBase* pkObject, bool bShow) = 0;
    // Brings a form to the top of the layer that holds it; other objects are left alone.
    virtual void BringToTop(UIObjectBase* pkObject) = 0;
    virtual void ScrollUp(UIObjectBase* pkObject) = 0;
    virtual void ScrollDown(UIObjectBase* pkObject) = 0;
    virtual void SetScrollPos(UIObjectBase* pkObject, double dPosition) = 0;
    // Steps a state image (exactly that class) to its next or previous state, clamped.
    virtual void StepStateImage(UIObjectBase* pkObject, bool bNext) = 0;
    // Inverts a check button's check; other objects are left alone.
    virtual void ToggleCheck(UIObjectBase* pkObject) = 0;
    // Edit boxes (exactly that class): whether the object is one, its text, putting back its original text.
    virtual bool IsEditBox(UIObjectBase* pkObject) = 0;
    virtual const char* GetEditText(UIObjectBase* pkObject) = 0;
    virtual void RestoreEditText(UIObjectBase* pkObject) = 0;
    virtual void GetSize(UIObjectBase* pkObject, std::int32_t& iWidth, std::int32_t& iHeight) = 0;
    virtual void SetPos(UIObjectBase* pkObject, std::int16_t sX, std::int16_t sY) = 0;

    virtual std::int32_t ShowMessageBox(const char* pcTitle, const char* pcText, std::int32_t iKind,
                                        std::int32_t iPosition, bool bModal) = 0;
    virtual void CloseMessageBox(std::int32_t iID) = 0;
    virtual void ShowSubForm(UIObjectBase* pkForm, bool bShow) = 0;
    // The form's own pop-up child and the UI manager's pop-up form (null clears them).
    virtual void SetChildPopup(UIObjectBase* pkForm, UIObjectBase* pkPopup) = 0;
    virtual void SetPopup(UIObjectBase* pkForm) = 0;
    // Closes the amount dialog, restoring the focus it saved.
    virtual void CloseCalculator() = 0;
    // Closes the button menu's open menu form, if any.
    virtual void CloseButtonMenu() = 0;

    // Registers a "UID_" name (its id when it already is registered).
    virtual std::int32_t RegisterID(const char* pcName) = 0;
    // The object with the id and the index 0-4 of the UI layer that holds it (5: none); null when there is none.
    virtual UIObjectBase* FindObjectAndLayer(std::int32_t iID, std::int32_t& iLayer) = 0;
    // Brings a form to the top of layer 0-4; other objects and layers are left alone.
    virtual void BringToTopOfLayer(UIObjectBase* pkObject, std::int32_t iLayer) = 0;
    // A form with no parent (a window of its own, not a part of another form).
    virtual bool IsTopLevelForm(UIObjectBase* pkObject) = 0;
    // The object's "UID_" name, "" when it has none.
    virtual const char* GetName(UIObjectBase* pkObject) = 0;
    // The left (OK) or right button of a shown message box gets the command link; false without such a box.
    virtual bool LinkMessageBoxButton(std::int32_t iBoxID, bool bLeft, std::int32_t iCommandID,
                                      const char* pcParam) = 0;

    // The button menu: a new use with the title (false without a menu window), an entry with its command (-1:
    // none), and the menu shown in layer 2 at (x, y).
    virtual bool BeginButtonMenu(const char* pcTitle) = 0;
    virtual bool AddButtonMenuItem(const char* pcText, std::int32_t iCommandID, const char* pcParam) = 0;
    virtual bool ShowButtonMenu(std::int16_t sX, std::int16_t sY, bool bModal) = 0;

    // Pop-up menus: whether the object is a menu bar; a menu built from the named definition, given the id, an
    // empty title and the clone mark, shown in layer 2 with its right edge at the left edge of the anchor object
    // and its top at the anchor's top ((0, 0) without the anchor) and made the UI manager's pop-up. Null when there
    // is no such definition.
    virtual bool IsMenuBar(UIObjectBase* pkObject) = 0;
    virtual UIObjectBase* ShowPopupMenu(const char* pcDefinition, std::int32_t iID, const char* pcAnchor) = 0;

    // List controls: whether the object is one (kind-of), and its selected data index (-1: none), its top index,
    // its selected row (-1: none) and its visible row count.
    virtual bool IsListControl(UIObjectBase* pkObject) = 0;
    virtual std::int32_t GetListSelectedIndex(UIObjectBase* pkObject) = 0;
    virtual std::int32_t GetListTopIndex(UIObjectBase* pkObject) = 0;
    virtual std::int32_t GetListSelectedRow(UIObjectBase* pkObject) = 0;
    virtual std::int32_t GetListRowCount(UIObjectBase* pkObject) = 0;

    // A message box under the caller's id (an open box of that id closes first); false when none could be shown.
    virtual bool ShowMessageBoxWithID(std::int32_t iID, const char* pcTitle, const char* pcText, std::int32_t iKind,
                                      std::int32_t iPosition, bool bModal) = 0;
    virtual void CloseAllMessageBoxes() = 0;
    // The object under the mouse is told it lost the mouse and forgotten.
    virtual void ReleaseMouseOver() = 0;
    // A list control's data row under the mouse (-1: none, or not a list control).
    virtual std::int32_t GetListHoverRow(UIObjectBase* pkObject) = 0;

    // Duel and party battle (family 25): a shown message box fires its right (or left) button by itself after the
    // seconds, counting down on the box; false without such a box.
    virtual bool SetMessageBoxCountDown(std::int32_t iBoxID, bool bRight, float fSeconds) = 0;
};
