// The generic UI commands on forms: show and hide sub-forms, toggle pop-up forms, place a form on the screen, close
// the amount dialog and the button menu. Forms are found by name; a missing one makes Execute do nothing. Main
// thread only.
#pragma once

#include "CAppCommandBase.h"
#include "NiRefString.h"

#include <cstdint>

class UIObjectBase;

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
