/*
 * Gives an NPC ship its class title and its quest mark. The mark is an effect known only by its
 * file name and the head node, so the stored name serves to remove or hide it later and is empty
 * when there is none.
 */
#include "CAppNPCShip.h"

#include "AppCharacterTables.h"
#include "AppObjectDefine.h"
#include "CAppActorHeadInfo.h"
#include "CAppNameColorTable.h"
#include "CAppShipServices.h"
#include "NiNode.h"

// The base part still exists here, so the head node can still be looked up.
CAppNPCShip::~CAppNPCShip()
{
    if (!m_kQuestMark.empty())
        GetShipEffects().RemoveEffect(m_kQuestMark.c_str(), GetAttachNode(0));
}

const char* CAppNPCShip::TitleKeyOf(int32_t iClass)
{
    if (iClass == 20 || iClass == 24 || iClass == 25)
        return nullptr;
    return GetNpcJobKey(iClass);
}

// SetQuestMark treats null and the empty string alike; negative kinds give the empty string too.
const char* CAppNPCShip::QuestMarkFile(int32_t iKind)
{
    static const char* const FILES[] = {"New.nif", "Potential.nif", "Complete.nif", "ING.nif"};
    if (iKind >= 0 && iKind < 4)
        return FILES[iKind];
    if (iKind == 4 || iKind == 5)
        return nullptr;
    return "";
}

// The old mark goes first, so a kind without a file, or a ship without a head node, ends with no
// mark.
void CAppNPCShip::SetQuestMark(int32_t iKind)
{
    if (!m_kQuestMark.empty())
    {
        GetShipEffects().RemoveEffect(m_kQuestMark.c_str(), GetAttachNode(0));
        m_kQuestMark.clear();
    }
    const char* pcFile = QuestMarkFile(iKind);
    NiNode* pkHead = GetAttachNode(0);
    if (!pcFile || !*pcFile || !pkHead)
        return;
    GetShipEffects().AttachMark(pcFile, pkHead, GetObjectID());
    m_kQuestMark = pcFile;
    // A mark set on a hidden ship would float over nothing.
    if (GetNode() && GetNode()->GetAppCulled())
        GetShipEffects().SetEffectHidden(pcFile, pkHead, true);
}

void CAppNPCShip::SetHidden(bool bHidden)
{
    CAppShipBase::SetHidden(bHidden);
    if (!m_kQuestMark.empty())
        GetShipEffects().SetEffectHidden(m_kQuestMark.c_str(), GetAttachNode(0), bHidden);
}

std::string CAppNPCShip::GetClassTitle() const
{
    const CAppCharacterRecord* pkRow = GetCharData();
    const char* pcKey = pkRow ? TitleKeyOf(pkRow->m_iNpcJob) : nullptr;
    // A key implies a row, so the row is not null here.
    const char* pcTitle = pcKey ? GetShipWorld().GetClassTitle(pkRow->m_iNpcJob) : nullptr;
    return pcTitle ? pcTitle : "";
}

void CAppNPCShip::CreateHeadInfo()
{
    CAppShipBase::CreateHeadInfo();
    const std::string kTitle = GetClassTitle();
    // The title uses the guild name line, which stays untouched when the title is empty.
    if (CAppActorHeadInfo* pkHead = GetHeadInfo(); pkHead && !kTitle.empty())
        pkHead->SetGuildNameText(kTitle.c_str(), CAppNameColorTable::GetInstance().GetColor(3));
}
