/*
 * Picks one experience-bar form by world type and screen width, and shows it after hiding the
 * whole set, so a refresh leaves at most one of the bars on.
 */
#include "CAppExpBarView.h"

#include "CAppScreenSettings.h"
#include "CAppStageManager.h"
#include "CAppUIManager.h"
#include "UIForm.h"

namespace
{
// Rows land and sea; columns from the widest layout down.
const char* const s_aapcExpBarForms[2][3] = {{"UID_LANDEXP_1600_VIEW", "UID_LANDEXP_1280_VIEW", "UID_LANDEXPVIEW"},
                                             {"UID_SEAEXP_1600_VIEW", "UID_SEAEXP_1280_VIEW", "UID_SEAEXPVIEW"}};
// Uses the same column order as the form table, and must stay descending because GetFormFor takes
// the first width that fits.
const uint32_t s_auiExpBarWidths[3] = {1600, 1280, 1024};
} // namespace

CAppExpBarView* CAppExpBarView::GetInstance()
{
    static CAppExpBarView s_kView;
    return &s_kView;
}

// On land, a 1400-pixel screen fails 1600, passes 1280 and gets UID_LANDEXP_1280_VIEW; 800 pixels
// pass no width and give null.
const char* CAppExpBarView::GetFormFor(int32_t iWorldType, uint32_t uiScreenWidth)
{
    const int32_t iRow = iWorldType == eWorldLand ? 0 : iWorldType == eWorldSea ? 1 : -1;
    if (iRow < 0)
        return nullptr;
    for (uint32_t i = 0; i < 3; ++i)
        if (uiScreenWidth >= s_auiExpBarWidths[i])
            return s_aapcExpBarForms[iRow][i];
    return nullptr;
}

void CAppExpBarView::HideAll()
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (!pkUI)
        return;
    for (const auto& apcRow : s_aapcExpBarForms)
        for (const char* pcName : apcRow)
            if (UIForm* pkForm = pkUI->FindForm(pcName))
                pkForm->SetShow(false);
}

void CAppExpBarView::ShowForScreen()
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    // The 1024-pixel land form serves as the sign that the layouts are loaded; without it no bar
    // is touched.
    if (!pkUI || !pkUI->FindForm("UID_LANDEXPVIEW"))
        return;
    // Hiding first means that missing settings, another world type or a narrow screen leave no bar
    // showing.
    HideAll();
    const CAppScreenSettings* pkScreen = CAppScreenSettings::GetInstancePointer();
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    if (!pkScreen || !pkStages)
        return;
    if (const char* pcName = GetFormFor(pkStages->GetWorldType(), pkScreen->m_uiScreenWidth))
        if (UIForm* pkForm = pkUI->FindForm(pcName))
            pkForm->SetShow(true);
}
