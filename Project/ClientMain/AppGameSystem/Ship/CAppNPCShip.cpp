#include "CAppNPCShip.h"

#include "AppCharacterTables.h"
#include "CAppActorHeadInfo.h"
#include "CAppNameColorTable.h"
#include "CAppShipServices.h"

namespace
{
const char* const CLASS_KEYS[] = {"PORT_NPC",
                                  "BANK_NPC",
                                  "DOCKYARD_NPC",
                                  "GROCERYSHOP_NPC",
                                  "ACCESSORYSHOP_NPC",
                                  "WEAPONSHOP_NPC",
                                  "ARMORSHOP_NPC",
                                  "TRADINGSHOP_NPC",
                                  "SMITHYSHOP_NPC",
                                  "BENTURERGUILDMASTER_NPC",
                                  "MERCHANTGUILDMASTER_NPC",
                                  "SOLDIERGUILDMASTER_NPC",
                                  "BAR_NPC",
                                  "PETSHOP_NPC",
                                  "CITYMANAGER_NPC",
                                  "DRESSROOM_NPC",
                                  "LORD_NPC",
                                  "RESIDENT_NPC",
                                  "GUARD_NPC",
                                  "SOULARCHMASTER_NPC",
                                  "NO_OCCUPATION",
                                  "FREEMARKET_NPC",
                                  "GUILDMASTER_NPC",
                                  "EVENT_NPC",
                                  "RETURNLANDSTONE_NPC",
                                  "RETURNSEASTONE_NPC",
                                  "BENTURERGUILDMASTER_NPC",
                                  "SOLDIERGUILDMASTER_NPC",
                                  "MERCHANTGUILDMASTER_NPC",
                                  "SOULARCHMASTER_NPC",
                                  "PORTSTRUGGLE_NPC",
                                  "ACCOUNTANT_NPC",
                                  "TOWER_NPC",
                                  "GATEKEEPER_NPC",
                                  "GUILDTOWER_NPC",
                                  "GUILDGUARDIAN_NPC",
                                  "GUILDGUARDTOWER_NPC",
                                  "GUILDWAROBJ_NPC"};
constexpr int32_t CLASS_COUNT = static_cast<int32_t>(sizeof(CLASS_KEYS) / sizeof(CLASS_KEYS[0]));
} // namespace

CAppNPCShip::~CAppNPCShip()
{
    if (!m_kQuestMark.empty())
        GetShipServices().RemoveEffect(m_kQuestMark.c_str(), GetAttachNode(0));
}

const char* CAppNPCShip::TitleKeyOf(int32_t iClass)
{
    if (iClass < 0 || iClass >= CLASS_COUNT || iClass == 20 || iClass == 24 || iClass == 25)
        return nullptr;
    return CLASS_KEYS[iClass];
}

const char* CAppNPCShip::QuestMarkFile(int32_t iKind)
{
    static const char* const FILES[] = {"New.nif", "Potential.nif", "Complete.nif", "ING.nif"};
    if (iKind >= 0 && iKind < 4)
        return FILES[iKind];
    if (iKind == 4 || iKind == 5)
        return nullptr;
    return "";
}

void CAppNPCShip::SetQuestMark(int32_t iKind)
{
    CAppShipServices& kServices = GetShipServices();
    if (!m_kQuestMark.empty())
    {
        kServices.RemoveEffect(m_kQuestMark.c_str(), GetAttachNode(0));
        m_kQuestMark.clear();
    }
    const char* pcFile = QuestMarkFile(iKind);
    NiNode* pkHead = GetAttachNode(0);
    if (!pcFile || !*pcFile || !pkHead)
        return;
    kServices.AttachEffect(pcFile, pkHead, GetObjectID());
    m_kQuestMark = pcFile;
}

std::string CAppNPCShip::GetClassTitle() const
{
    const CAppCharacterRecord* pkRow = GetCharData();
    const char* pcKey = pkRow ? TitleKeyOf(pkRow->m_iNpcJob) : nullptr;
    const char* pcTitle = pcKey ? GetShipServices().GetClassTitle(pkRow->m_iNpcJob) : nullptr;
    return pcTitle ? pcTitle : "";
}

void CAppNPCShip::CreateHeadInfo()
{
    CAppShipBase::CreateHeadInfo();
    const std::string kTitle = GetClassTitle();
    if (CAppActorHeadInfo* pkHead = GetHeadInfo(); pkHead && !kTitle.empty())
        pkHead->SetGuildNameText(kTitle.c_str(), CAppNameColorTable::GetInstance().GetColor(3));
}
