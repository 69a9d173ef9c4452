// "CID_UIDIALOGTOGGLEVISIBLE" and the show and toggle functions that the toggle commands share with the game
// windows. The dialog toggle acts as "CID_UITOGGLEVISIBLE" with the window sounds: a top-level form plays "uiopen"
// when it opens and "uiclose" when it closes; a form already in the asked state is left alone (no sound, no
// tutorial event). Objects are found through UICommandTarget and sounds played through ShellCommandTarget; a
// null object or a name that finds nothing does nothing. Main thread only.
#pragma once

#include <cstdint>

#include "CmdUITarget.h"

class UIObjectBase;

class CmdUIDialogToggleVisible : public CmdUIToggleVisible
{
    AppDeclareCommand(CmdUIDialogToggleVisible, CAppCommandBase)

        public : void SetVisible(UIObjectBase* pkObject, bool bShow, std::int32_t iLayer) override;
};

// Shows or hides the object, nothing more.
void SetUIVisible(UIObjectBase* pkObject, bool bShow);
// Shows or hides the object; a form that shows is raised in its layer (below 5) and the tutorials are told it
// opened (no level rule).
void ShowUIInLayer(UIObjectBase* pkObject, bool bShow, std::int32_t iLayer);
// The object of the "UID_" name shown when hidden or hidden when shown, as ShowUIInLayer; null when none.
UIObjectBase* ToggleUIByName(const char* pcName);
// Inverts the object's shown state; when it was hidden, the tutorials are told it opened.
void ToggleUI(UIObjectBase* pkObject);
// "uiopen" or "uiclose" for a form without a parent; nothing for other objects.
void PlayUIOpenCloseSound(UIObjectBase* pkObject, bool bOpen);
// The dialog toggle's SetVisible with no layer (the form is not raised).
void ShowDialogWithSound(UIObjectBase* pkObject, bool bShow);
// The dialog toggle's SetVisible for the object of the "UID_" name with its layer; null when none.
UIObjectBase* ShowDialogByNameWithSound(const char* pcName, bool bShow);
