// The world-object commands that the position family's handlers post to the low-priority lane of the loader
// threads' command queue (they run there under the global lock), or run at once for the player's own character.
//
// CmdCreateObject: builds the object its creation record describes through the factory of the world: on land the
// actor factory (players, monsters, pets, NPCs and ground items, from the actor pool), at sea and in the sea
// tutorial the sea factory; other worlds create nothing. The new object is added to the radar.
// CmdRemoveObject: the object of the id leaves the world (an unknown id or a merchant: nothing): a ground item
// leaves every corpse's drop list and the ground-object manager; an actor's drops are forgotten and the actor
// removed with the message's mode.
// CmdRecvDropItemVisualInfo: the look of a dropped item; an item the ground-object manager does not hold yet is
// made where the corpse holding the drop entry of its id lies (without such a corpse it has no place: nothing).
// CmdMoveActor: the actor of the id walks to the position; one without a model yet (which its updates do not
// walk) stands there at once. An unknown id or an object that is no actor: nothing.
// CmdBreakActor: the actor of the id stops at the server's position (its stop point), walking there or standing
// there at once as CmdMoveActor does.
// CmdTelePortObject: the object of the id jumps to the position on the current map: its server position becomes
// the point, a character drops its current action (action 7), and it stands on the ground under the point. Posted
// to lane 0 of the main command queue for the player's own character when a map-out keeps it on its map.
// Their argument texts are not taken.
//
// The registered commands of the world objects, run from the main command queue: an object's scene node hidden or
// shown again (CmdToggleObjectRender), every actor removed (CmdRemoveAllActor), the other players hidden or shown
// (CmdOtherUserCull, a hot key), and the avatar playing a chosen sequence of its animation set
// (CmdSelectAvatarAnimationIDIndex, the developer actor panel's list).
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"
#include "CAppObjectFactoryBase.h"
#include "CmdUISelChangeList.h"
#include "NiVector3.h"

class CmdCreateObject : public CAppCommandBase
{
    AppDeclareCommand(CmdCreateObject, CAppCommandBase)

        public : void SetCreateInfo(const CAppObjectFactoryBase::CreateInfo& kInfo)
    {
        m_kInfo = kInfo;
    }
    const CAppObjectFactoryBase::CreateInfo& GetCreateInfo() const { return m_kInfo; }
    std::int32_t Execute() override;

private:
    CAppObjectFactoryBase::CreateInfo m_kInfo;
};

class CmdRemoveObject : public CAppCommandBase
{
    AppDeclareCommand(CmdRemoveObject, CAppCommandBase)

        public : void SetFields(std::uint32_t uiObjectID, std::uint32_t uiValue)
    {
        m_uiObjectID = uiObjectID;
        m_uiValue = uiValue;
    }
    std::uint32_t GetObjectID() const { return m_uiObjectID; }
    std::int32_t Execute() override;

private:
    std::uint32_t m_uiObjectID = 0;
    std::uint32_t m_uiValue = 0;
};

class CmdRecvDropItemVisualInfo : public CAppCommandBase
{
    AppDeclareCommand(CmdRecvDropItemVisualInfo, CAppCommandBase)

        public :
        // The message's values in order: the id, the item kind, the item index, the value at 7, the icon index and
        // the money amount.
        void SetInfo(std::uint32_t uiObjectID, std::int32_t iItemKind, std::uint16_t usItemIndex,
                     const std::int16_t* psValue, std::uint16_t usIcon, std::int32_t iMoney);
    std::uint32_t GetObjectID() const { return m_uiObjectID; }
    std::int32_t GetItemKind() const { return m_iItemKind; }
    std::uint16_t GetItemIndex() const { return m_usItemIndex; }
    std::int32_t GetMoney() const { return m_iMoney; }
    std::int32_t Execute() override;

private:
    std::uint32_t m_uiObjectID = 0;
    std::int32_t m_iItemKind = 0;
    std::uint16_t m_usItemIndex = 0;
    std::int16_t m_sValue = 0;
    std::uint16_t m_usIcon = 0;
    std::int32_t m_iMoney = 0;
};

class CmdMoveActor : public CAppCommandBase
{
    AppDeclareCommand(CmdMoveActor, CAppCommandBase)

        public :
        // The id, the three values at 4, 8 and 12, the destination, the value at 28 and the byte at 32.
        void SetFields(std::uint32_t uiObjectID, const std::uint32_t auiValues[3], const NiVector3& kPosition,
                       std::uint32_t uiValue, std::uint8_t ucFlag);
    std::uint32_t GetObjectID() const { return m_uiObjectID; }
    const NiVector3& GetPosition() const { return m_kPosition; }
    // The three values at 4, 8 and 12 are the start of the course.
    NiVector3 GetStart() const;
    std::int32_t Execute() override;

    // A course shorter than this has no direction.
    static constexpr float COURSE_EPSILON = 0.001f;
    // A ship nearer than this to the course's start sails from where it is.
    static constexpr float SHIP_START_RANGE = 600.0f;

private:
    std::uint32_t m_uiObjectID = 0;
    std::uint32_t m_auiValues[3] = {};
    NiVector3 m_kPosition = NiVector3(0.0f, 0.0f, 0.0f);
    std::uint32_t m_uiValue = 0;
    std::uint8_t m_ucFlag = 0;
};

// A server-stopped actor: its stop point becomes the position and it goes there and stops (an actor without a
// model stands there at once).
class CmdBreakActor : public CAppCommandBase
{
    AppDeclareCommand(CmdBreakActor, CAppCommandBase)

        public : void SetInfo(std::uint32_t uiObjectID, const NiVector3& kPosition, std::int32_t iFlag)
    {
        m_uiObjectID = uiObjectID;
        m_kPosition = kPosition;
        m_iFlag = iFlag;
    }
    std::uint32_t GetObjectID() const { return m_uiObjectID; }
    const NiVector3& GetPosition() const { return m_kPosition; }
    std::int32_t Execute() override;

private:
    std::uint32_t m_uiObjectID = 0;
    NiVector3 m_kPosition = NiVector3(0.0f, 0.0f, 0.0f);
    std::int32_t m_iFlag = 0;
};

class CmdTelePortObject : public CAppCommandBase
{
    AppDeclareCommand(CmdTelePortObject, CAppCommandBase)

        public : void SetInfo(std::uint32_t uiObjectID, const NiVector3& kPosition, float fDirection)
    {
        m_uiObjectID = uiObjectID;
        m_kPosition = kPosition;
        m_fDirection = fDirection;
    }
    std::uint32_t GetObjectID() const { return m_uiObjectID; }
    const NiVector3& GetPosition() const { return m_kPosition; }
    float GetDirection() const { return m_fDirection; }
    // 1 when the object was placed, 0 when it does not exist.
    std::int32_t Execute() override;

private:
    std::uint32_t m_uiObjectID = 0;
    NiVector3 m_kPosition = NiVector3(0.0f, 0.0f, 0.0f);
    float m_fDirection = 0.0f;
};

// The object of the id (-1, the default: the local player) has its scene node's hidden flag flipped; nothing for
// an object without a node or that does not exist. A null argument is refused.
class CmdToggleObjectRender : public CAppCommandBase
{
    AppDeclareCommand(CmdToggleObjectRender, CAppCommandBase) public
        : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    std::int32_t m_iObjectID = -1;
};

class CmdRemoveAllActor : public CAppCommandBase
{
    AppDeclareCommand(CmdRemoveAllActor, CAppCommandBase) public : std::int32_t Execute() override;
};

class CmdOtherUserCull : public CAppCommandBase
{
    AppDeclareCommand(CmdOtherUserCull, CAppCommandBase) public : std::int32_t Execute() override;
};

// The selected row is an index into the avatar's animation sequence ids; beyond them nothing plays.
class CmdSelectAvatarAnimationIDIndex : public CmdUISelChangeList
{
    AppDeclareCommand(CmdSelectAvatarAnimationIDIndex, CmdUISelChangeList) public : std::int32_t Execute() override;
};
