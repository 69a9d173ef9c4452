// CAppCallbackActor: an actor whose animation set calls back into it (players, monsters, pets, NPCs): action
// changes, the model it is built with, its character-table record and the flag byte the object registry writes.
//
// Here in the form the managers, factories and state flags need; the animation set and its callbacks belong to
// the actor classes. Main thread, or a loader thread under the global lock.
#pragma once

#include <string>

#include "CAppActorBase.h"

struct CAppCharacterRecord;
struct CAppCharacterResRecord;
class NiNode;

class CAppCallbackActor : public CAppActorBase
{
    NiDeclareTypeRecord(CAppCallbackActor, CAppActorBase)

public:
    CAppCallbackActor(AppObjectID uiObjectID, int32_t iTableType);
    ~CAppCallbackActor() override;

    // When the actor allows it, leaves the current state and enters the new one (the value says how: a sequence
    // id or a reason). Returns whether the state changed. The base allows every change.
    virtual bool ChangeAction(int32_t iState, int32_t iValue, int32_t iFlag);
    // Builds the model: the model root hangs under the actor's node (a new node when none is given).
    virtual void CreateModel(NiNode* pkModelRoot, const char* pcModelText, int32_t iA, int32_t iB, int32_t iC,
                             int32_t iAppear);
    virtual void SetCharacterRecord(const CAppCharacterRecord* pkRecord) { m_pkCharacterRecord = pkRecord; }

    const CAppCharacterRecord* GetCharacterRecord() const { return m_pkCharacterRecord; }
    void SetCharacterResRecord(const CAppCharacterResRecord* pkRecord) { m_pkCharacterResRecord = pkRecord; }
    const CAppCharacterResRecord* GetCharacterResRecord() const { return m_pkCharacterResRecord; }
    NiNode* GetModelRoot() const { return m_pkModelRoot; }
    const std::string& GetModelText() const { return m_kModelText; }
    int32_t GetAppearValue() const { return m_iAppear; }

    uint8_t GetCallbackFlag() const { return m_ucCallbackFlag; }
    void SetCallbackFlag(uint8_t ucValue) { m_ucCallbackFlag = ucValue; }

    // Debug read-back: the last ChangeAction arguments.
    int32_t GetLastActionValue() const { return m_iLastValue; }
    int32_t GetLastActionFlag() const { return m_iLastFlag; }

private:
    const CAppCharacterRecord* m_pkCharacterRecord = nullptr;
    const CAppCharacterResRecord* m_pkCharacterResRecord = nullptr;
    NiNode* m_pkModelRoot = nullptr; // a child of the node, held by it
    std::string m_kModelText;
    int32_t m_iAppear = 0;
    uint8_t m_ucCallbackFlag = 0;
    int32_t m_iLastValue = 0;
    int32_t m_iLastFlag = 0;
};
