// CAppToolAvatarServices: what the developer tool dialogs need of the local avatar: its event script, its
// sequences and their lengths, playing a sequence, text-key callbacks, the selected target and a combat result
// against it. The client answers it with one link object (CAppClientToolAvatarLinks); tests install a recording
// one. Installed once at start-up; main thread only.
#pragma once

#include <cstdint>

class CAppSequenceEventTable;

class CAppToolAvatarServices
{
public:
    virtual ~CAppToolAvatarServices() = default;

    // Whether there is a local avatar that is an actor.
    virtual bool HasAvatar() = 0;
    // The avatar's event script (its text-key table); null without an avatar or script.
    virtual CAppSequenceEventTable* GetAvatarEventTable() = 0;
    // The sequence id at a position of the avatar's animation list; -1 past the list or without an avatar.
    virtual int32_t GetAvatarSequenceId(int32_t iPosition) = 0;
    // The length in seconds of one of the avatar's sequences; 0 when it is not loaded.
    virtual float GetAvatarSequenceLength(int32_t iSequenceId) = 0;
    // Makes the avatar play the sequence (action 15).
    virtual void PlayAvatarSequence(int32_t iSequenceId) = 0;
    // Registers a text-key callback of the name for the sequence on the avatar's actor manager (and on its shared
    // resource data's, for a user actor).
    virtual void RegisterAvatarTextKey(int32_t iSequenceId, const char* pcKeyName) = 0;
    // The avatar's clock (action) flag: false keeps a looping sound test playing.
    virtual void SetAvatarActionFlag(bool bFlag) = 0;
    // The selected target's object id; -1 without one.
    virtual int32_t GetTargetId() = 0;
    // Clears the avatar's pending combat results and queues one against the target, with both of its flag fields
    // set to the flag.
    virtual void QueueCombatResult(int32_t iTargetId, uint8_t ucFlag) = 0;
    // The sequence the avatar plays now; -1 without one.
    virtual int32_t GetAvatarCurrentSequence() = 0;
    // The object-table type and table record of the avatar's character resource record; false without an avatar.
    virtual bool GetAvatarResourceRecord(int32_t& iType, uint16_t& usRecord) = 0;

    // The installed services, or null before start-up installed them.
    static CAppToolAvatarServices* Get();
    static void Install(CAppToolAvatarServices* pkServices);
};
