// CAppActorPool: keeps player characters made ahead of time, queued by group of player character records (records
// 0/5/6, 2/7/8, 3/9/10, 4/11/12) and sex, and takes back the actors the actor manager releases so that the land
// factory reuses them instead of building new ones; pets and monsters are kept one per table row. It also drives
// the actor manager's group updates each frame, and the actor-message functions below act on the world's actors.
//
// It also makes an actor the main actor: the audio listener hangs under a pivot (turned half a turn about the
// vertical) at the actor's head, and the main actor's animation list is published as "DID_MAINACTORANILIST"
// (rows: index, sequence name, sequence id).
//
// The pool owns what it keeps and deletes it when destroyed. Main thread, or a loader-thread command under the
// global lock.
#pragma once

#include <cstdint>
#include <deque>
#include <map>

#include "AppSingletonBase.h"
#include "CAppObjectBase.h"
#include "NiRefPtr.h"

class CAppActorBase;
class CAppMonsterActor;
class NiNode;
class NiVector3;
class CAppPetActor;
class CAppUserActor;

class CAppActorPool : public AppSingletonBase<CAppActorPool>
{
public:
    static constexpr int32_t RECORD_GROUPS = 4;
    static constexpr int32_t FILL_ROUNDS = 8;

    CAppActorPool();
    ~CAppActorPool() override;
    static CAppActorPool* GetInstance();

    // The queue group of a player character record, -1 for a record that is not pooled.
    static int32_t GetRecordGroup(int32_t iRecord);

    // Eight rounds of one actor for each of the records 0, 2, 3 and 4 and each sex (64 in all).
    void Fill();
    // The front of the record's queue for the sex, one built first when the queue is empty; null for a record
    // without a group, a sex other than 0 and 1, or a build that failed.
    CAppUserActor* TakeUserActor(int32_t iRecord, int32_t iSex);
    // The kept actor of that table row (taken out of the pool), or null.
    CAppMonsterActor* TakeMonster(uint16_t usRecord);
    CAppPetActor* TakePet(uint16_t usRecord);
    // Null does nothing. An exact CAppUserActor joins the back of its record group's queue (deleted without a
    // group or with another sex); an exact pet or monster is kept under its row (deleted when the row holds one);
    // anything else is deleted.
    void Release(CAppObjectBase* pkObject);
    // The actor manager's groups in the order pet, monster, NPC, user.
    void Update(float fTime, float fElapsed);

    void DeleteUserActors();
    // Refreshes the main actor's animation list and deletes every kept pet and monster (a world is left).
    void Clear();

    // The audio listener moves under a new pivot at the actor's attach node 0, else 3, else its "top" node (no
    // such node: nothing changes); area-skill targeting ends and the animation list is refilled. Null: nothing.
    void SetMainActor(CAppActorBase* pkActor);
    NiNode* GetListenerPivot() const { return m_spListenerPivot; }
    // "DID_MAINACTORANILIST" holds the local avatar's sequences in its animation set's order (empty without one).
    void RefreshAnimationList();
    uint32_t GetKeptCount() const;
    uint32_t GetQueuedCount(int32_t iGroup, int32_t iSex) const;

private:
    // A user actor of the record and sex with its records and body, queued; false when a record is missing.
    bool CreateUserActor(int32_t iRecord, int32_t iSex);

    std::deque<CAppUserActor*> m_akQueues[RECORD_GROUPS][2];
    std::map<uint16_t, CAppPetActor*> m_kPets;
    std::map<uint16_t, CAppMonsterActor*> m_kMonsters;
    NiRefPtr<NiNode> m_spListenerPivot;
};

// The actor manager removes the registry's actor of that id; false for a non-actor or an unknown id.
bool RemoveActor(AppObjectID uiObjectID);
// A monster starts sinking, or is removed once sunk (the looting of it closed first); anything else is removed.
bool RemoveMonster(AppObjectID uiObjectID);
// Reason 1 removes as a monster; reason 20 shows "ES_Bhit000.nif" at the object first; others just remove.
void RemoveActorWithReason(int32_t iReason, AppObjectID uiObjectID);
// A server stop of an actor the actor manager knows (the local avatar too): it stops at the position, walking there
// or, without a model, standing there at once (CAppActorBase::SetDestination with flag 0). Its result, 0 for an
// unknown id or an object that is no actor.
int32_t BreakActor(AppObjectID uiObjectID, const NiVector3& kPosition);
// Moves the registered actor locally from one point to another (its stop point becomes the destination) and
// returns the registry's object, null for an unknown id. The local avatar moves itself: it is moved only while
// one of its cannot-act flags is set, else it is returned untouched.
CAppObjectBase* MoveActor(AppObjectID uiObjectID, const NiVector3& kFrom, const NiVector3& kTo, float fSpeed,
                          uint8_t ucRun);
// Values other than 0 and 1 give the value - 1. For 0 and 1 the local player's trade state: while trading (3)
// the trade is cancelled and the result is whether the cancel went out.
int32_t ResolveTradeState(int32_t iValue);
