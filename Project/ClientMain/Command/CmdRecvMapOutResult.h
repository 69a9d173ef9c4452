// CmdRecvMapOutResult (not registered): the server's map-out answer (the 24-byte body of family 5 subtype 150):
// the destination map code (zero-terminated in 7 bytes), x, y, z (floats at 7, 11 and 15), the direction (u16 at
// 19, 65,535 units a turn) and the result kind (u8 at 21; 6 keeps the avatar on its map). Kind 6 posts a
// CmdTelePortObject for the player's character to the main queue and sends the position family's state byte
// (5, 160) with the waiting mark. Any other kind: Execute remembers the destination as the avatar's saved position
// and heading, ends the current stage's idle state and hands its exit state the stage change the destination's
// map kind needs. The position protocol keeps one instance for every
// map-out message and runs it at once. Main thread.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"

class CmdRecvMapOutResult : public CAppCommandBase
{
    AppDeclareCommand(CmdRecvMapOutResult, CAppCommandBase)

        public : static constexpr std::uint32_t BODY_SIZE = 24;
    static constexpr std::uint8_t KIND_SAME_MAP = 6;

    // Copies the body; false (nothing kept) when it is shorter than BODY_SIZE.
    bool SetBody(const char* pcBody, std::uint32_t uiLength);
    // 0 when a stage change was handed to the exit state, 1 when nothing changed.
    std::int32_t Execute() override;

    // The destination's map code ("sea1"), at most 6 characters.
    const char* GetMapCode() const { return m_acMapCode; }
    float GetHeading() const;
    std::uint8_t GetKind() const { return m_aucBody[21]; }
    // The target stage type and entry mode for a destination map kind from a current stage type; false when the
    // pair leads nowhere (the state is then left running).
    static bool FindTarget(std::int32_t iCurrentStage, std::int32_t iMapKind, std::int32_t& iStageType,
                           std::int32_t& iEntryMode);

private:
    std::uint8_t m_aucBody[BODY_SIZE] = {};
    char m_acMapCode[8] = {};
};
