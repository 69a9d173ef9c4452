// CAppActorBase: a world object that acts: players, monsters, NPCs and ships. Carries the two guild-war camp
// values (camp code 0 = none; equal camp ids are allies), the kind value of its object-table record, the action
// state, the current sequence, the weapon code, the heading and the PvP mode.
//
// Here in the form the object registry, the managers, the factories and the state flags need; the animation,
// skill, buff and movement components belong to the actor classes. Main thread, or a loader thread under the
// global lock.
#pragma once

#include "CAppObjectBase.h"

class CAppActorBase : public CAppObjectBase
{
    NiDeclareTypeRecord(CAppActorBase, CAppObjectBase)

public:
    // Action states the game objects code reads.
    enum : int32_t
    {
        ACTION_IDLE = 0,
        ACTION_HIT = 7,
        ACTION_DYING = 8,
        ACTION_DEAD = 9,
        ACTION_DOWN = 10,
        ACTION_SEATED = 11,
        ACTION_REVIVE = 13
    };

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

    // Heading in radians; turns the node about the vertical axis.
    virtual void SetHeading(float fHeading);
    float GetHeading() const { return m_fHeading; }
    // Plays a sequence by id (the current sequence becomes it).
    virtual void PlaySequence(int32_t iSequence);
    virtual void SetPvPMode(bool bOn) { m_bPvPMode = bOn; }
    bool IsPvPMode() const { return m_bPvPMode; }
    virtual void SetActionFlag(bool bOn) { m_bActionFlag = bOn; }
    bool GetActionFlag() const { return m_bActionFlag; }

    int32_t GetActionState() const { return m_iActionState; }
    void SetActionState(int32_t iState) { m_iActionState = iState; }
    // Dying or dead (8, 9 or 10).
    bool IsDown() const { return m_iActionState >= ACTION_DYING && m_iActionState <= ACTION_DOWN; }
    int32_t GetCurrentSequence() const { return m_iSequence; }
    int32_t GetWeaponCode() const { return m_iWeaponCode; }
    void SetWeaponCode(int32_t iCode) { m_iWeaponCode = iCode; }

    // The combat result list and the skill controller are the actor components' own; their clears are counted
    // here until they exist.
    void ClearCombatResults() { ++m_uiCombatClears; }
    void StopAllSkills() { ++m_uiSkillStops; }
    uint32_t GetCombatClearCount() const { return m_uiCombatClears; }
    uint32_t GetSkillStopCount() const { return m_uiSkillStops; }

private:
    int32_t m_iCampCode = 0;
    int32_t m_iCampID = 0;
    int32_t m_iRecordKind = 0;
    int32_t m_iActionState = ACTION_IDLE;
    int32_t m_iSequence = 0;
    int32_t m_iWeaponCode = 0;
    float m_fHeading = 0.0f;
    bool m_bPvPMode = false;
    bool m_bActionFlag = false;
    uint32_t m_uiCombatClears = 0;
    uint32_t m_uiSkillStops = 0;
};
