// The fishing commands that the fishing family's handlers post for every fisher in range (created directly, not
// by name; their argument setter takes nothing). Each looks up its player by object id and sets its fishing state:
//
// CmdFishingStart: the player turns toward the point, whose height becomes the water's there; the point is stored
// and the state becomes 1 (cast). For the local player the fishing flag is set.
// CmdFishingPull: the same with state 3 (pull); the flag is not touched.
// CmdFishingResult: state 4 with the catch's item kind stored when something was caught, else 5. For the local
// player the flag is cleared and a failure shows "FISHINGMSG004" (no item) or "FISHINGMSG_FAIL" with the item's
// name.
// CmdFishingCancel: state 0.
//
// A fisher that is not a known player is passed over. Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"
#include "NiVector3.h"

class CAppUserActor;

class CmdFishingAction : public CAppCommandBase
{
public:
    void SetFields(std::uint32_t uiSecondID, std::uint32_t uiObjectID, const NiVector3& kPoint)
    {
        m_uiSecondID = uiSecondID;
        m_uiObjectID = uiObjectID;
        m_kPoint = kPoint;
    }
    std::uint32_t GetSecondID() const { return m_uiSecondID; }
    std::uint32_t GetObjectID() const { return m_uiObjectID; }
    const NiVector3& GetPoint() const { return m_kPoint; }

protected:
    // Turns the player toward the point, stores it at the water's height and sets the state; false when the
    // object is no player.
    bool CastAt(std::int32_t iState);

    std::uint32_t m_uiSecondID = 0;
    std::uint32_t m_uiObjectID = 0;
    NiVector3 m_kPoint = NiVector3(0.0f, 0.0f, 0.0f);
};

class CmdFishingStart : public CmdFishingAction
{
    AppDeclareCommand(CmdFishingStart, CmdFishingAction)

        public : std::int32_t Execute() override;
};

class CmdFishingPull : public CmdFishingAction
{
    AppDeclareCommand(CmdFishingPull, CmdFishingAction)

        public : std::int32_t Execute() override;
};

class CmdFishingCancel : public CmdFishingAction
{
    AppDeclareCommand(CmdFishingCancel, CmdFishingAction)

        public : std::int32_t Execute() override;
};

class CmdFishingResult : public CmdFishingAction
{
    AppDeclareCommand(CmdFishingResult, CmdFishingAction)

        public : static constexpr std::int32_t NO_ITEM = 255;
    void SetCatch(bool bCaught, std::int32_t iItemKind, std::uint16_t usItemIndex)
    {
        m_bCaught = bCaught;
        m_iItemKind = iItemKind;
        m_usItemIndex = usItemIndex;
    }
    bool IsCaught() const { return m_bCaught; }
    std::int32_t GetItemKind() const { return m_iItemKind; }
    std::uint16_t GetItemIndex() const { return m_usItemIndex; }
    std::int32_t Execute() override;

private:
    bool m_bCaught = false;
    std::int32_t m_iItemKind = NO_ITEM;
    std::uint16_t m_usItemIndex = 0;
};
