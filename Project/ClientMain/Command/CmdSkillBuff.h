// The skill window's icon selection and the commands that carry the server's buff and skill-state messages to
// the world objects.
//
// CmdSelectSkill ("CID_SKILLICON", a list selection): the selection of a skill icon; it does nothing itself.
// CmdAddBuf ("CID_ADDBUF", also built by the parameter family's handlers), CmdDelBuf, CmdAddResp and CmdDelResp
// (built only by those handlers): a buff, or a skill-state (resp) entry, added to or removed from an object. The
// local player's own go to the main actor HUD and the skill window, any other object's to its actor; the target
// panel's and the pet window's buff icons follow when the object is the current target or the player's pet.
//
// Dispatch: the handler fills a command on its stack; one about the local player runs at once on the calling
// (main) thread, any other is copied into a new command posted to the object command queue's low lane, which runs it on
// the loader thread under the global lock.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"
#include "CmdUISelChangeList.h"

class CmdSelectSkill : public CmdUISelChangeList
{
    AppDeclareCommand(CmdSelectSkill, CmdUISelChangeList)

        public : std::int32_t Execute() override;
};

class CmdAddBuf : public CAppCommandBase
{
    AppDeclareCommand(CmdAddBuf, CAppCommandBase)

        public : void SetInfo(std::uint32_t uiObjectID, std::int32_t iBuffValue, std::int32_t iActIndex,
                              std::int32_t iActType, float fDuration, std::uint8_t ucFlag, std::int32_t iCasterID);
    std::int32_t Execute() override;
    // Runs the filled command at once for the local player (bOwn), else posts a copy to the low lane.
    static void Dispatch(CmdAddBuf& kFilled, bool bOwn);

    std::uint32_t m_uiObjectID = 0;
    std::int32_t m_iBuffValue = 0;
    std::int32_t m_iActIndex = 0;
    std::int32_t m_iActType = 0;
    float m_fDuration = -1.0f;
    std::uint8_t m_ucFlag = 0;
    std::int32_t m_iCasterID = -1; // -1: no caster
};

class CmdDelBuf : public CAppCommandBase
{
    AppDeclareCommand(CmdDelBuf, CAppCommandBase)

        public : void SetInfo(std::uint32_t uiObjectID, std::int32_t iBuffValue, std::int32_t iSecondValue,
                              std::int32_t iActType, std::int32_t iActIndex);
    std::int32_t Execute() override;
    static void Dispatch(CmdDelBuf& kFilled, bool bOwn);

    std::uint32_t m_uiObjectID = 0;
    std::int32_t m_iBuffValue = 0;
    std::int32_t m_iSecondValue = 0;
    std::int32_t m_iActType = 0;
    std::int32_t m_iActIndex = 0;
};

class CmdAddResp : public CAppCommandBase
{
    AppDeclareCommand(CmdAddResp, CAppCommandBase)

        public : void SetInfo(std::uint32_t uiObjectID, std::int32_t iActType, std::int16_t sActIndex, bool bFromList);
    std::int32_t Execute() override;
    static void Dispatch(CmdAddResp& kFilled, bool bOwn);

    std::uint32_t m_uiObjectID = 0;
    std::int32_t m_iActType = 0;
    std::int16_t m_sActIndex = 0;
    bool m_bFromList = false; // the entry came with a list message: the actor's missing resp effects are made
};

class CmdDelResp : public CAppCommandBase
{
    AppDeclareCommand(CmdDelResp, CAppCommandBase)

        public : void SetInfo(std::uint32_t uiObjectID, std::int32_t iActType, std::uint16_t usActIndex);
    std::int32_t Execute() override;
    static void Dispatch(CmdDelResp& kFilled, bool bOwn);

    std::uint32_t m_uiObjectID = 0;
    std::int32_t m_iActType = 0;
    std::uint16_t m_usActIndex = 0;
};
