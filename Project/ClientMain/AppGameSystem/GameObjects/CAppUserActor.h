// CAppUserActor: another player on land, here in its least form: its class information and sex, the two values its
// models are chosen by. Its visual and equipment appearance come with the avatar appearance. Main thread, or a
// loader thread under the global lock.
#pragma once

#include "CAppActorBase.h"

struct CAppCharClassInfo
{
    int32_t m_iClass = 0;
    int32_t m_iRootClass = 0;
};

class CAppUserActor : public CAppActorBase
{
    NiDeclareTypeRecord(CAppUserActor, CAppActorBase)

public:
    explicit CAppUserActor(AppObjectID uiObjectID) : CAppActorBase(uiObjectID, obj_tbl_player) {}

    CAppCharClassInfo& GetClassInfo() { return m_kClassInfo; }
    const CAppCharClassInfo& GetClassInfo() const { return m_kClassInfo; }
    int32_t GetSex() const { return m_iSex; }
    void SetSex(int32_t iSex) { m_iSex = iSex; }

private:
    CAppCharClassInfo m_kClassInfo;
    int32_t m_iSex = 0;
};
