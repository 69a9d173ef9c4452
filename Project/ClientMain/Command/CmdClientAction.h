// The hot-key commands that act through client systems above the command library: the nearest-enemy target key,
// the pick-up key and the context-menu key; and the target selection by id that party faces link to. The client installs the actions at start-up; without them the
// commands do nothing. Main thread only.
#pragma once

#include "CAppCommandBase.h"

#include <cstdint>

struct ClientActionHooks
{
    void (*m_pfnTargetClosestEnemy)() = nullptr;
    void (*m_pfnAutoPickUp)() = nullptr;
    // The right click of a window-message point.
    bool (*m_pfnOpenContextMenu)(std::int32_t iPosition) = nullptr;

    static ClientActionHooks& Get();
};

class CmdTargetClosestEnemy : public CAppCommandBase
{
    AppDeclareCommand(CmdTargetClosestEnemy, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdAutoPickUpItem : public CAppCommandBase
{
    AppDeclareCommand(CmdAutoPickUpItem, CAppCommandBase)

        public : std::int32_t Execute() override;
};

// Acts on the current target (the action request of kind 0, no skill, no position); nothing while the skill
// window casts, without a land avatar or without a target.
class CmdProcessTargetAct : public CAppCommandBase
{
    AppDeclareCommand(CmdProcessTargetAct, CAppCommandBase)

        public : std::int32_t Execute() override;
};

// Selects a target: "AVATAR" (the local player's character), "PET" (the summoned pet of the pet system; none
// without one) or an object id in decimal. Nothing in a port world, for the current target or for an
// id the registry does not hold; a null or empty argument is refused.
class CmdSetTarget : public CAppCommandBase
{
    AppDeclareCommand(CmdSetTarget, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;
    std::int32_t GetObjectID() const { return m_iObjectID; }

private:
    std::int32_t m_iObjectID = -1;
};

// Opens the context menu at the cursor.
class CmdOpenMenubar : public CAppCommandBase
{
    AppDeclareCommand(CmdOpenMenubar, CAppCommandBase)

        public : std::int32_t Execute() override;
};
