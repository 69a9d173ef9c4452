/*
 * Adds a job line, a quest mark and guard warnings to the callback actor. The job line travels in
 * the head display's guild-name slot, with its text from the string table and its colour from the
 * name colour table. The quest mark is a cloned model hung under the head node, held by a
 * reference here and by its parent node, so replacing it must undo both.
 */
#include "CAppNPCActor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AppCharacterTables.h"
#include "AppModelFile.h"
#include "AppObjectDefine.h"
#include "CAppActorHeadInfo.h"
#include "CAppNameColorTable.h"
#include "CAppObjectEffectServices.h"
#include "CAppObjectHudServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectWorldServices.h"
#include "CAppStringTable.h"
#include "NiNode.h"

#include <windows.h>

CAppNPCActor::CAppNPCActor(AppObjectID uiObjectID, int32_t iTableType) : CAppCallbackActor(uiObjectID, iTableType) {}

CAppNPCActor::~CAppNPCActor()
{
    // Takes the mark off the head node too; dropping the reference alone would leave it attached
    // there.
    SetQuestMark(NO_MARK);
}

const char* CAppNPCActor::GetJobKey() const
{
    const CAppCharacterRecord* pkRow = GetCharData();
    // A missing character row counts as job 20, one of those without a job line.
    const int32_t iJob = pkRow ? pkRow->m_iNpcJob : 20;
    if (iJob == 20 || iJob == 24 || iJob == 25)
        return nullptr;
    return GetNpcJobKey(iJob);
}

void CAppNPCActor::CreateHeadInfo()
{
    CAppObjectBase::CreateHeadInfo();
    const char* pcKey = GetJobKey();
    CAppActorHeadInfo* pkHead = GetHeadInfo();
    if (!pcKey || !pkHead)
        return;
    const char* pcJob = CAppStringTable::Get()->GetString(pcKey);
    // A key without a string is shown as it is. Colour 3 is the NPC_CLASS section of the colour
    // table.
    pkHead->SetGuildNameText(pcJob ? pcJob : pcKey, CAppNameColorTable::GetInstance().GetColor(3));
    CAppNameColorTable::GetInstance().ApplyNameOptions(this);
}

void CAppNPCActor::SetHidden(bool bHidden)
{
    CAppCallbackActor::SetHidden(bHidden);
    if (m_spQuestMark)
        m_spQuestMark->SetAppCulled(bHidden);
}

void CAppNPCActor::SetQuestMark(int32_t iMark)
{
    // The old mark goes before the new one is checked, so a bad value, a missing head node or a
    // model that fails to load leaves no mark and NO_MARK.
    if (m_spQuestMark && m_spQuestMark->GetParent())
        m_spQuestMark->GetParent()->RemoveChildNode(m_spQuestMark);
    m_spQuestMark = nullptr;
    m_iQuestMark = NO_MARK;
    static const char* const s_apcMarks[] = {"New.nif", "Potential.nif", "Complete.nif", "ING.nif"};
    NiNode* pkHead = GetAttachNode(DUMMY_HEAD);
    if (iMark < 0 || iMark > 3 || !pkHead)
        return;
    // Cloned because a scene node has one parent, and several NPCs may show the same mark.
    NiRefPtr<NiAVObject> spMark = AppCloneModel(CAppObjectEffectServices::Get().GetEffectModel(s_apcMarks[iMark]));
    if (!spMark)
        return;
    spMark->SetScale(1.0f);
    pkHead->AddChildNode(spMark);
    spMark->Update(CAppObjectWorldServices::Get().GetGlobalTime(), true);
    m_spQuestMark = spMark;
    m_iQuestMark = iMark;
}

uint8_t CAppNPCActor::CheckLowLevelGuard(const char* pcCode)
{
    struct Guard
    {
        const char* m_pcCode;
        int32_t m_iBelow; // warns a level below this
        int32_t m_iFirstMessage;
    };
    // Each guard owns three consecutive message numbers: czwangl11 starts at 3 and so picks from
    // 03 to 05.
    static const Guard s_akGuards[] = {{"czwangl10", 14, 0}, {"czwangl11", 13, 3}, {"czwangl12", 75, 6}};
    std::srand(static_cast<unsigned int>(GetTickCount()));
    const int32_t iLevel = CAppObjectHudServices::Get().GetPlayerCombatLevel();
    for (const Guard& kGuard : s_akGuards)
    {
        // The codes have 9 characters, so comparing 10 includes the terminator and a longer code
        // such as czwangl101 does not match. The level limit is exclusive: czwangl10 warns level
        // 13 but not 14.
        if (!pcCode || std::strncmp(pcCode, kGuard.m_pcCode, 10) != 0 || iLevel >= kGuard.m_iBelow)
            continue;
        char acKey[32];
        std::snprintf(acKey, sizeof(acKey), "LOW_LEVEL_GUARD_MSG_%02d", kGuard.m_iFirstMessage + std::rand() % 3);
        if (CAppActorHeadInfo* pkHead = GetHeadInfo())
        {
            const char* pcText = CAppStringTable::Get()->GetString(acKey);
            pkHead->SetChatText(pcText ? pcText : acKey, true);
            pkHead->ShowChatBalloon(true);
        }
        // A matching guard answers 0 even when it has no head display to speak through.
        return 0;
    }
    return static_cast<uint8_t>(iLevel);
}
