// CAppNPCActor: a non-player character on land (merchants, guards, citizens, objects, guild-war NPCs); never
// pooled. Its head display adds the job line of its character row's job (none for jobs 20, 24 and 25), it can
// carry a quest mark over its "head" node ("New.nif", "Potential.nif", "Complete.nif", "ING.nif" for marks 0-3),
// and low-level guards warn a low-level player in their speech balloon. Main thread, or a loader thread under the
// global lock.
#pragma once

#include <string>

#include "CAppCallbackActor.h"
#include "NiRefPtr.h"

class NiAVObject;

class CAppNPCActor : public CAppCallbackActor
{
    NiDeclareTypeRecord(CAppNPCActor, CAppCallbackActor)

public:
    static constexpr int32_t NO_MARK = -1;

    CAppNPCActor(AppObjectID uiObjectID, int32_t iTableType);
    ~CAppNPCActor() override;

    // The greeting set-up text of the character-resource record.
    void SetResourceText(const char* pcText) { m_kResourceText = pcText ? pcText : ""; }
    const std::string& GetResourceText() const { return m_kResourceText; }

    // Name in name-colour entry 2, the job line in entry 3, shown by the NPC-name option.
    void CreateHeadInfo() override;
    void SetHidden(bool bHidden) override;
    // The job title's string-table key of the character row's job, or null when the NPC shows none.
    const char* GetJobKey() const;

    // Replaces the shown mark: marks 0-3 show their model on the "head" node (nothing without that node), any
    // other value only removes the mark.
    void SetQuestMark(int32_t iMark);
    int32_t GetQuestMark() const { return m_iQuestMark; }
    NiAVObject* GetQuestMarkModel() const { return m_spQuestMark; }

    // For the guards "czwangl10" (below level 14), "czwangl11" (below 13) and "czwangl12" (74 or below): one of
    // their three warnings in the speech balloon and 0; otherwise the player's level.
    uint8_t CheckLowLevelGuard(const char* pcCode);

private:
    std::string m_kResourceText;
    NiRefPtr<NiAVObject> m_spQuestMark;
    int32_t m_iQuestMark = NO_MARK;
};
