// CAppUIManager: the UI manager singleton: the forms of the game's UI, found by UID name.
//
// Owns its forms and deletes them with itself. Main thread only; no locking.
#pragma once

#include <memory>
#include <vector>

#include "AppSingletonBase.h"

class UIForm;

class CAppUIManager : public AppSingletonBase<CAppUIManager>
{
public:
    // The manager, created on first use.
    static CAppUIManager* GetInstance();

    CAppUIManager();
    ~CAppUIManager() override;

    // Takes ownership of the form (null is ignored); returns it.
    UIForm* AddForm(UIForm* pkForm);
    // The form of that UID, or null.
    UIForm* FindForm(const char* pcUID) const;

private:
    std::vector<std::unique_ptr<UIForm>> m_kForms;
};

// Shows or hides the form of that UID; nothing when there is no such form.
void ShowUIByName(const char* pcUID, bool bShow);
