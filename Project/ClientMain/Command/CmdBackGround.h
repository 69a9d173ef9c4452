// The background equip commands: work of the equipment appearance that loads models, posted to the low-priority
// lane of the loader threads' command queue and run there under the global lock.
//
// CmdBackGroundEquipItem ("CID_BACKGROUNDEQUIPITEM"): puts an item on a character (EquipCommandTarget::EquipItem).
// CmdBackGroundShipEquipItem: sets a part of a ship (EquipCommandTarget::ChangeShipPart).
// CmdBackGroundRemoveActor ("CID_BACKGROUNDREMOVEACTOR"): deletes a world object it owns; a command destroyed
// without having run deletes it too, so no object is lost when the queue is flushed.
// Their argument texts are not taken.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"

class CAppObjectBase;

class CmdBackGroundEquipItem : public CAppCommandBase
{
    AppDeclareCommand(CmdBackGroundEquipItem, CAppCommandBase)

        public :
        // A code of -1 in its low 16 bits (an empty slot's) is stored as 0.
        void SetFields(std::uint32_t uiActorID, std::int32_t iItemKind, std::int32_t iItemCode, std::int32_t iModelA,
                       std::int32_t iModelB, std::int32_t iSlot, std::int16_t sExtra);
    std::int32_t Execute() override;

    std::uint32_t GetActorID() const { return m_uiActorID; }
    std::int32_t GetItemKind() const { return m_iItemKind; }
    std::int32_t GetItemCode() const { return m_iItemCode; }
    std::int32_t GetSlot() const { return m_iSlot; }
    std::int16_t GetExtra() const { return m_sExtra; }

private:
    std::uint32_t m_uiActorID = 0;
    std::int32_t m_iItemKind = 0;
    std::int32_t m_iItemCode = 0;
    std::int32_t m_iModelA = 0;
    std::int32_t m_iModelB = 0;
    std::int32_t m_iSlot = 0;
    std::int16_t m_sExtra = 0;
};

class CmdBackGroundShipEquipItem : public CAppCommandBase
{
    AppDeclareCommand(CmdBackGroundShipEquipItem, CAppCommandBase)

        public : void SetFields(std::uint32_t uiShipID, std::int32_t iItemCode, std::int32_t iSlot);
    std::int32_t Execute() override;

private:
    std::uint32_t m_uiShipID = 0;
    std::int32_t m_iItemCode = 0;
    std::int32_t m_iSlot = 0;
};

class CmdBackGroundRemoveActor : public CAppCommandBase
{
    AppDeclareCommand(CmdBackGroundRemoveActor, CAppCommandBase)

        public : ~CmdBackGroundRemoveActor() override;
    // The command owns the object from here on (a previous one is deleted).
    void SetObject(CAppObjectBase* pkObject);
    std::int32_t Execute() override;
    bool IsExecuted() const { return m_bExecuted; }

private:
    CAppObjectBase* m_pkObject = nullptr;
    bool m_bExecuted = false;
};
