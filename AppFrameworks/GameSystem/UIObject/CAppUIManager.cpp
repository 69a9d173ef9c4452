/*
 * Keeps the UI's forms in a vector of owning pointers and finds one by a linear search on its UID,
 * which is how ShowUIByName reaches the form it shows or hides.
 */
#include "CAppUIManager.h"

#include "UIForm.h"

CAppUIManager* CAppUIManager::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new CAppUIManager;
    return ms_pkInstance;
}

CAppUIManager::CAppUIManager() = default;

CAppUIManager::~CAppUIManager() = default;

UIForm* CAppUIManager::AddForm(UIForm* pkForm)
{
    if (pkForm)
        m_kForms.emplace_back(pkForm);
    return pkForm;
}

UIForm* CAppUIManager::FindForm(const char* pcUID) const
{
    if (pcUID == nullptr)
        return nullptr;
    for (const std::unique_ptr<UIForm>& spForm : m_kForms)
    {
        // With duplicate UIDs the form added first wins.
        if (spForm->GetUID() == pcUID)
            return spForm.get();
    }
    return nullptr;
}

void ShowUIByName(const char* pcUID, bool bShow)
{
    if (UIForm* pkForm = CAppUIManager::GetInstance()->FindForm(pcUID))
        pkForm->SetShow(bShow);
}
