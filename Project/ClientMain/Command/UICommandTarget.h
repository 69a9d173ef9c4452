// UICommandTarget: the narrow face of the UI that the commands drive. The UI manager implements it (objects found
// by UI id or name, the UI name registry, visibility, raising forms on their layer, scrolling, state images,
// check buttons, edit boxes, message boxes, sub-forms, pop-up forms, the amount dialog and the button menu); tests
// install a double. Without an installed target every operation does nothing and every lookup finds nothing.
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
};
