// CAppActorBase: a world object that acts: players, monsters, NPCs and ships. Carries the two guild-war camp
// values (camp code 0 = none; equal camp ids are allies) and the kind value of its object-table record.
// Main thread only.
#pragma once

#include "CAppObjectBase.h"

class CAppActorBase : public CAppObjectBase
{
    NiDeclareTypeRecord(CAppActorBase, CAppObjectBase)

public:
    CAppActorBase(AppObjectID uiObjectID, int32_t iTableType);
    ~CAppActorBase() override;

    int32_t GetCampCode() const { return m_iCampCode; }
    int32_t GetCampID() const { return m_iCampID; }
    void SetCamp(int32_t iCampCode, int32_t iCampID)
    {
        m_iCampCode = iCampCode;
        m_iCampID = iCampID;
    }

    // The kind value of the actor's object-table record.
    int32_t GetRecordKind() const { return m_iRecordKind; }
    void SetRecordKind(int32_t iKind) { m_iRecordKind = iKind; }

private:
    int32_t m_iCampCode = 0;
    int32_t m_iCampID = 0;
    int32_t m_iRecordKind = 0;
};
