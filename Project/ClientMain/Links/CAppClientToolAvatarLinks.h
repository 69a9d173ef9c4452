// CAppClientToolAvatarLinks: the client's answers to the tool dialogs' avatar services (CAppToolAvatarServices):
// the character in the avatar slot (the local avatar, or the main actor a tool state spawned or picked there), the
// event script of its character resource record, its animation's sequences, lengths and text keys, the target
// panel's target. Installed at start-up; main thread.
#pragma once

#include "CAppToolAvatarServices.h"

class CAppClientToolAvatarLinks : public CAppToolAvatarServices
{
public:
    static void Install();
    static void Uninstall();

    bool HasAvatar() override;
    CAppSequenceEventTable* GetAvatarEventTable() override;
    int32_t GetAvatarSequenceId(int32_t iPosition) override;
    float GetAvatarSequenceLength(int32_t iSequenceId) override;
    void PlayAvatarSequence(int32_t iSequenceId) override;
    void RegisterAvatarTextKey(int32_t iSequenceId, const char* pcKeyName) override;
    void SetAvatarActionFlag(bool bFlag) override;
    int32_t GetTargetId() override;
    void QueueCombatResult(int32_t iTargetId, uint8_t ucFlag) override;
    int32_t GetAvatarCurrentSequence() override;
    bool GetAvatarResourceRecord(int32_t& iType, uint16_t& usRecord) override;
};
