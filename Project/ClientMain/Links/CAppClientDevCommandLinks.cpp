#include "CAppClientDevCommandLinks.h"

#include "CAppUnansweredServices.h"

void CAppClientDevCommandLinks::SetLinkItemKind(std::int32_t)
{
    ReportNotBuilt(CAppUnanswered::eDevItemPanels);
}

void CAppClientDevCommandLinks::SelectLinkItem(std::int32_t)
{
    ReportNotBuilt(CAppUnanswered::eDevItemPanels);
}

void CAppClientDevCommandLinks::LinkSelectedItem()
{
    ReportNotBuilt(CAppUnanswered::eDevItemPanels);
}

void CAppClientDevCommandLinks::SetPartsItemKind(std::int32_t)
{
    ReportNotBuilt(CAppUnanswered::eDevItemPanels);
}

void CAppClientDevCommandLinks::SelectPartsItem(std::int32_t)
{
    ReportNotBuilt(CAppUnanswered::eDevItemPanels);
}

void CAppClientDevCommandLinks::EquipSelectedItem()
{
    ReportNotBuilt(CAppUnanswered::eDevItemPanels);
}

void CAppClientDevCommandLinks::SelectSkillAct(std::int32_t)
{
    ReportNotBuilt(CAppUnanswered::eDevItemPanels);
}

bool CAppClientDevCommandLinks::AskNPCBatchFile(std::string& kPath)
{
    ReportNotBuilt(CAppUnanswered::eDevNpcBatch);
    kPath.clear();
    return false;
}

bool CAppClientDevCommandLinks::SaveNPCBatch(const char*)
{
    ReportNotBuilt(CAppUnanswered::eDevNpcBatch);
    return false;
}

bool CAppClientDevCommandLinks::IsToolPlaying()
{
    ReportNotBuilt(CAppUnanswered::eDevAnimationDialog);
    return false;
}

void CAppClientDevCommandLinks::ToggleToolPlay()
{
    ReportNotBuilt(CAppUnanswered::eDevAnimationDialog);
}

float CAppClientDevCommandLinks::ShiftTextKeyTime(float)
{
    ReportNotBuilt(CAppUnanswered::eDevAnimationDialog);
    return -1.0f;
}

void CAppClientDevCommandLinks::SetToolKeyTime(float)
{
    ReportNotBuilt(CAppUnanswered::eDevAnimationDialog);
}
