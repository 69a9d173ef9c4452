/*
 * Lists the skill records of one tab as rows of a data list and remembers which record was chosen.
 * A change of the tab data item reaches TabObserver, which calls ListSkills with the new value;
 * that clears the choice, rebuilds the rows and then notifies the list. A row carries its record
 * index as user data, and SelectSkill reads the choice back from there. The constructor makes both
 * data items and the destructor removes them.
 */
#include "CAppDevSkillPanel.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "AppDataItemUtil.h"
#include "AppObjectDefine.h"
#include "AppSkillTables.h"
#include "CAppDataItem.h"
#include "CAppDataTableManager.h"
#include "CAppIconData.h"
#include "CAppScalarData.h"
#include "CAppStructData.h"

namespace
{
// The order must match the column types given to MakeRowList in the constructor: icon, string,
// string, uint, string.
enum DevSkillColumn : uint32_t
{
    eSkillIcon,
    eSkillName,
    eSkillLevelLabel,
    eSkillLevel,
    eSkillKind
};

std::string DevSkillField(const char* pcText, size_t stSize)
{
    return std::string(pcText, strnlen(pcText, stSize));
}
} // namespace

class CAppDevSkillPanel::TabObserver : public CAppDataObserver
{
public:
    explicit TabObserver(CAppDevSkillPanel& kPanel) : m_kPanel(kPanel) {}
    // m_pkTabItem is used unchecked because the observer is attached only when that item exists.
    void OnNotify(int32_t, uint32_t, void*) override { m_kPanel.ListSkills(m_kPanel.m_pkTabItem->GetInt()); }

private:
    CAppDevSkillPanel& m_kPanel;
};

CAppDevSkillPanel* CAppDevSkillPanel::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new (std::nothrow) CAppDevSkillPanel;
    return ms_pkInstance;
}

CAppDevSkillPanel::CAppDevSkillPanel()
    : m_pkList(AppDataItemUtil::MakeRowList(LIST_NAME, {eICON, eSTRING, eSTRING, eUINT, eSTRING})),
      m_pkTabItem(AppDataItemUtil::Make<CAppUIntData>(TAB_NAME, eUINT))
{
    if (m_pkTabItem)
    {
        m_pkObserver = std::make_unique<TabObserver>(*this);
        m_pkTabItem->AddObserver(m_pkObserver.get());
    }
    // The list starts empty and no tab change has been notified yet, so tab 0 is filled directly.
    ListSkills(0);
}

CAppDevSkillPanel::~CAppDevSkillPanel()
{
    // Goes first, as it refers to this panel and reads the tab item removed below.
    m_pkObserver.reset();
    const char* const apcNames[] = {LIST_NAME, TAB_NAME};
    const CAppDataItem* const apkItems[] = {m_pkList, m_pkTabItem};
    AppDataItemUtil::RemoveItems(apcNames, apkItems, 2);
}

const char* CAppDevSkillPanel::GetKindName(int32_t iKind)
{
    static const char* const s_apcNames[] = {"Active", "Passive", "Toggle", " "};
    return iKind >= 0 && iKind < 4 ? s_apcNames[iKind] : nullptr;
}

void CAppDevSkillPanel::ListSkills(int32_t iTab)
{
    m_iTab = iTab;
    // The chosen record belonged to the old rows.
    m_iSelected = NO_SKILL;
    if (!m_pkList)
        return;
    m_pkList->RemoveAll();
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    // With the cap at 0xFFFF the last index is 65534, so the cast to 16 bits loses nothing.
    const int32_t iCount = pkTables ? std::min(pkTables->GetSkillActionCount(act_type_skill), 0xFFFF) : 0;
    for (int32_t i = 0; i < iCount; ++i)
    {
        const auto usPos = static_cast<uint16_t>(i);
        const CAppSkillActionRecord* pkRecord = pkTables->GetSkillActionRecord(act_type_skill, usPos);
        if (!pkRecord || pkRecord->m_iUICategory != iTab)
            continue;
        CAppStructData* pkRow = m_pkList->AddStruct();
        if (!pkRow)
            break;
        // A record without a resource entry shows the first entry's icon.
        const CAppSkillActionResRecord* pkRes = pkTables->GetSkillActionResRecord(act_type_skill, usPos);
        if (!pkRes)
            pkRes = pkTables->GetSkillActionResRecord(act_type_skill, 0);
        if (pkRes)
        {
            const std::string kIcon = DevSkillField(pkRes->m_acIconCode, sizeof(pkRes->m_acIconCode));
            CAppIconItemInfo kInfo;
            kInfo.Reset();
            kInfo.m_iKind = 2;
            kInfo.m_ausWords[0] = usPos;
            kInfo.m_iValue = act_type_skill;
            pkRow->SetIcon(eSkillIcon, kIcon.c_str(), 1, &kInfo, 0.0f, 0.0f, true);
        }
        const char* pcName = pkTables->GetSkillActionName(act_type_skill, usPos);
        // The record's own name fills in when the name table gives null or an empty text. "Fire"
        // with code "s01" shows as "Fire(s01)".
        const std::string kName =
            (pcName && *pcName ? std::string(pcName) : DevSkillField(pkRecord->m_acName, sizeof(pkRecord->m_acName))) +
            "(" + DevSkillField(pkRecord->m_kHead.m_acCode, sizeof(pkRecord->m_kHead.m_acCode)) + ")";
        pkRow->SetString(eSkillName, kName.c_str());
        pkRow->SetString(eSkillLevelLabel, "Lv");
        pkRow->SetUInt(eSkillLevel, 1);
        // A trigger outside 0 to 3 gives null, and the kind column is then left unset.
        if (const char* pcKind = GetKindName(pkRecord->m_iTrigger))
            pkRow->SetString(eSkillKind, pcKind);
        pkRow->SetUserData(i);
    }
    m_pkList->Notify(0, 0, nullptr);
}

void CAppDevSkillPanel::SelectSkill(int32_t iRow)
{
    const CAppStructData* pkRow = m_pkList && iRow >= 0 ? m_pkList->GetAt(static_cast<uint32_t>(iRow)) : nullptr;
    // The row number is not the record: with records 4 and 9 listed, row 1 selects 9.
    m_iSelected = pkRow ? pkRow->GetUserData() : NO_SKILL;
}

void CAppDevSkillPanel::Update(float fAccumulateTime, float fFrameTime)
{
    if (m_pkList)
        m_pkList->Update(fAccumulateTime, fFrameTime);
}
