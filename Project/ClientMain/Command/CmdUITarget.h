// The generic UI commands that act on one control: show, hide, toggle ("CID_UITOGGLEVISIBLE": a hidden control
// shows and is raised in its layer, a shown one hides) and focus it, scroll it, step a state image, toggle a check
// box, set a scroll position and reset an edit box.
//
// A target argument is a UI id number or a "UID_" name (looked up through the UI name registry; unknown: -1); the
// object itself is looked up when the command runs, so a missing object or one of the wrong class makes Execute
// do nothing. Every field starts without a value (target -1, modes 0, empty texts), so a command that runs
// without an argument, or after a refused one, does nothing or its plain default. All go through
// UICommandTarget. Main thread only.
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

// "CID_UITOGGLEVISIBLE": shows a hidden control, hides a shown one (SetVisible with the layer that holds it).
class CmdUIToggleVisible : public CmdUITargetCommand
{
    AppDeclareCommand(CmdUIToggleVisible, CAppCommandBase)

        public : std::int32_t Execute() override;
    // Shows or hides the object; a form that shows is raised in its layer (0-4; 5: none) and the tutorials are
    // told it opened: at combat level 2 or more for any form, at level 1 only for "UID_SKILLVIEW", at 0 never.
    virtual void SetVisible(UIObjectBase* pkObject, bool bShow, std::int32_t iLayer);
};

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
