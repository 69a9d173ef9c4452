/*
 * Shows, hides and toggles UI objects for commands and other client code, with or without a window
 * sound. The plain functions switch the object through UICommandTarget themselves. The sound path
 * compares the shown state, plays the sound and then hands over to the base toggle, which raises
 * the form and tells the tutorials. Functions that take a name first turn it into an object and
 * its layer.
 */
#include "CmdUIDialogToggleVisible.h"

#include "CmdUIArguments.h"
#include "QuestCommandTarget.h"
#include "ShellCommandTarget.h"
#include "UICommandTarget.h"

namespace
{
UIObjectBase* FindNamedWithLayer(const char* pcName, std::int32_t& iLayer)
{
    // Set before the early returns, so the caller gets a defined layer even when nothing is found.
    iLayer = NO_UI_LAYER;
    UICommandTarget* pkUI = UICommandTarget::Get();
    if (!pkUI || !pcName)
        return nullptr;
    const std::int32_t iID = pkUI->GetID(pcName);
    return iID >= 0 ? pkUI->FindObjectAndLayer(iID, iLayer) : nullptr;
}
} // namespace

void CmdUIDialogToggleVisible::SetVisible(UIObjectBase* pkObject, bool bShow, std::int32_t iLayer)
{
    UICommandTarget* pkUI = UICommandTarget::Get();
    // This test must precede the sound: a form already open would otherwise play "uiopen" again,
    // and the base would raise it again.
    if (!pkUI || !pkObject || pkUI->IsShown(pkObject) == bShow)
        return;
    PlayUIOpenCloseSound(pkObject, bShow);
    CmdUIToggleVisible::SetVisible(pkObject, bShow, iLayer);
}

void SetUIVisible(UIObjectBase* pkObject, bool bShow)
{
    UICommandTarget* pkUI = UICommandTarget::Get();
    if (pkUI && pkObject)
        pkUI->SetShow(pkObject, bShow);
}

void ShowUIInLayer(UIObjectBase* pkObject, bool bShow, std::int32_t iLayer)
{
    UICommandTarget* pkUI = UICommandTarget::Get();
    if (!pkUI || !pkObject)
        return;
    pkUI->SetShow(pkObject, bShow);
    // Hiding ends here, and so does showing an object that is not a form.
    if (!bShow || !pkUI->IsForm(pkObject))
        return;
    // Layer 5 or a negative one skips only the raise; the tutorials are still told.
    if (iLayer >= 0 && iLayer < NO_UI_LAYER)
        pkUI->BringToTopOfLayer(pkObject, iLayer);
    if (QuestCommandTarget* pkQuest = QuestCommandTarget::Get())
        pkQuest->OnWindowOpened(pkObject);
}

UIObjectBase* ToggleUIByName(const char* pcName)
{
    std::int32_t iLayer = NO_UI_LAYER;
    UIObjectBase* pkObject = FindNamedWithLayer(pcName, iLayer);
    // Get() needs no null check here, because an object was found through it just before.
    if (pkObject)
        ShowUIInLayer(pkObject, !UICommandTarget::Get()->IsShown(pkObject), iLayer);
    return pkObject;
}

void ToggleUI(UIObjectBase* pkObject)
{
    UICommandTarget* pkUI = UICommandTarget::Get();
    if (!pkUI || !pkObject)
        return;
    // Read before SetShow, which changes the state that the tutorial test below depends on.
    const bool bWasShown = pkUI->IsShown(pkObject);
    pkUI->SetShow(pkObject, !bWasShown);
    QuestCommandTarget* pkQuest = QuestCommandTarget::Get();
    if (!bWasShown && pkQuest)
        pkQuest->OnWindowOpened(pkObject);
}

void PlayUIOpenCloseSound(UIObjectBase* pkObject, bool bOpen)
{
    UICommandTarget* pkUI = UICommandTarget::Get();
    ShellCommandTarget* pkShell = ShellCommandTarget::Get();
    if (pkUI && pkShell && pkObject && pkUI->IsTopLevelForm(pkObject))
        pkShell->PlayEventSound(bOpen ? "uiopen" : "uiclose");
}

void ShowDialogWithSound(UIObjectBase* pkObject, bool bShow)
{
    CmdUIDialogToggleVisible kToggle;
    kToggle.SetVisible(pkObject, bShow, NO_UI_LAYER);
}

UIObjectBase* ShowDialogByNameWithSound(const char* pcName, bool bShow)
{
    std::int32_t iLayer = NO_UI_LAYER;
    UIObjectBase* pkObject = FindNamedWithLayer(pcName, iLayer);
    if (pkObject)
    {
        CmdUIDialogToggleVisible kToggle;
        kToggle.SetVisible(pkObject, bShow, iLayer);
    }
    return pkObject;
}
