// The generic UI commands with which layouts drive other controls: show, hide and raise forms, scroll, step state
// images, toggle check boxes, play a click sound, reset an edit box, open and close message boxes, place a form
// on the screen, show sub-forms, toggle pop-up forms, close the amount dialog and the button menu.
//
// A target argument is a UI id number or a "UID_" name (looked up through the UI name registry; unknown: -1); the
// object itself is looked up when the command runs, so a missing object or one of the wrong class makes Execute
// do nothing. Every field starts without a value (target -1, modes 0, empty texts), so a command that runs
// without an argument, or after a refused one, does nothing or its plain default. All go through
// UICommandTarget; CmdUISound plays through the game's sound manager when it exists. Main thread only.
#pragma once

#include "CAppCommandBase.h"
#include "NiRefString.h"

#include <cstdint>

class UIObjectBase;

// Shared argument of the commands whose argument is one target (no type record of its own: the commands'
// records name CAppCommandBase as their base).
class CmdUITargetCommand : public CAppCommandBase
{
public:
    bool SetArgument(const char* pcArgument) override;
    std::int32_t GetTarget() const { return m_iTarget; }

protected:
    UIObjectBase* FindTarget() const;
    std::int32_t m_iTarget = -1;
};

#define DECLARE_UI_TARGET_COMMAND(classname)                                                                           \
    class classname : public CmdUITargetCommand                                                                        \
    {                                                                                                                  \
        AppDeclareCommand(classname, CAppCommandBase)                                                                  \
                                                                                                                       \
            public : std::int32_t Execute() override;                                                                  \
    };

DECLARE_UI_TARGET_COMMAND(CmdUIToggleCheckBox)
DECLARE_UI_TARGET_COMMAND(CmdUIScrollUp)
DECLARE_UI_TARGET_COMMAND(CmdUIScrollDown)
DECLARE_UI_TARGET_COMMAND(CmdUINextStateImg)
DECLARE_UI_TARGET_COMMAND(CmdUIPrevStateImg)
DECLARE_UI_TARGET_COMMAND(CmdUIShow)
DECLARE_UI_TARGET_COMMAND(CmdUIHide)
DECLARE_UI_TARGET_COMMAND(CmdUISetFocus)

#undef DECLARE_UI_TARGET_COMMAND

class CmdUIScrollPosition : public CmdUITargetCommand
{
    AppDeclareCommand(CmdUIScrollPosition, CAppCommandBase)

        public :
        // False when the target or the position field is missing; the position is set only when it is a number.
        bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;
    double GetPosition() const { return m_dPosition; }

private:
    double m_dPosition = 0.0;
};

class CmdUIClear : public CmdUITargetCommand
{
    AppDeclareCommand(CmdUIClear, CAppCommandBase)

        public :
        // Target, then "only when blank" as a bool; false without the second field (a plain reset).
        bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;
    bool IsOnlyWhenBlank() const { return m_bOnlyWhenBlank; }

private:
    bool m_bOnlyWhenBlank = false;
};

class CmdUISound : public CAppCommandBase
{
    AppDeclareCommand(CmdUISound, CAppCommandBase)

        public :
        // The sound file name; a null text is refused.
        bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;
    const char* GetSoundName() const { return m_kName.GetText(); }

private:
    NiRefString m_kName;
};

class CmdUIMessageBox : public CAppCommandBase
{
    AppDeclareCommand(CmdUIMessageBox, CAppCommandBase)

        public :
        // Title, text, kind, position, modal; false for a null text or an empty title or text.
        bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    NiRefString m_kTitle;
    NiRefString m_kText;
    std::int32_t m_iKind = 0;
    std::int32_t m_iPosition = 0;
    bool m_bModal = false;
};

class CmdUICmdMessageBox : public CAppCommandBase
{
    AppDeclareCommand(CmdUICmdMessageBox, CAppCommandBase)

        public : std::int32_t Execute() override
    {
        return 0;
    }
};

// A message box id (atoi); a null text is refused.
class CmdUICloseMessageBox : public CAppCommandBase
{
    AppDeclareCommand(CmdUICloseMessageBox, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    std::int32_t m_iBoxID = -1;
};

class CmdUIClosePopupEditBox : public CAppCommandBase
{
    AppDeclareCommand(CmdUIClosePopupEditBox, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override { return 0; }

private:
    std::int32_t m_iValue = -1;
};

// Shared argument of the sub-form commands: the form is found when the argument is given.
class CmdSubFormCommand : public CAppCommandBase
{
public:
    // False for a null text or a name that names no form.
    bool SetArgument(const char* pcArgument) override;

protected:
    UIObjectBase* m_pkForm = nullptr;
};

class CmdShowSubForm : public CmdSubFormCommand
{
    AppDeclareCommand(CmdShowSubForm, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdHideSubForm : public CmdSubFormCommand
{
    AppDeclareCommand(CmdHideSubForm, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdUIToggleActiveForm : public CAppCommandBase
{
    AppDeclareCommand(CmdUIToggleActiveForm, CAppCommandBase)

        public :
        // Form name, then "close" as a bool (false when missing or not a bool); a null text is refused.
        bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    NiRefString m_kFormName;
    bool m_bClose = false;
};

class CmdSetAlignPosition : public CAppCommandBase
{
    AppDeclareCommand(CmdSetAlignPosition, CAppCommandBase)

        public : enum : std::int32_t
    {
        ALIGN_NONE = 0,
        ALIGN_LEFT = 1,
        ALIGN_TOP = 2,
        ALIGN_RIGHT = 3,
        ALIGN_BOTTOM = 4,
        ALIGN_CENTER = 5
    };

    // Form name, horizontal and vertical mode words ("LEFT", "TOP", "RIGHT", "BOTTOM", "CENTER"), x, y.
    bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    NiRefString m_kFormName;
    std::int32_t m_iHorizontal = ALIGN_NONE;
    std::int32_t m_iVertical = ALIGN_NONE;
    std::int32_t m_iX = 0;
    std::int32_t m_iY = 0;
};

class CmdHideCalculate : public CAppCommandBase
{
    AppDeclareCommand(CmdHideCalculate, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdUIButtonMenuExit : public CAppCommandBase
{
    AppDeclareCommand(CmdUIButtonMenuExit, CAppCommandBase)

        public : std::int32_t Execute() override;
};
