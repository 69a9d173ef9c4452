// EquipCommandTarget: the narrow face of the equipment appearance that the background equip commands drive. The
// equipment appearance manager implements it and installs itself when it is made; without an installed target the
// commands do nothing. Main thread, or the loader thread that runs the commands, under the global lock.
#pragma once

#include <cstdint>

class EquipCommandTarget
{
public:
    virtual ~EquipCommandTarget() = default;

    static EquipCommandTarget* Get();
    // Installs a target (null removes it); the caller keeps ownership.
    static void Set(EquipCommandTarget* pkTarget);

    virtual bool EquipItem(std::uint32_t uiActorID, std::int32_t iItemKind, std::int32_t iItemCode,
                           std::int32_t iModelA, std::int32_t iModelB, std::int32_t iSlot, std::int16_t sExtra) = 0;
    virtual bool ChangeShipPart(std::uint32_t uiShipID, std::int32_t iSlot, std::int32_t iItemCode) = 0;

    // Another player's full information: the appearance value the character's record keeps.
    virtual void SetLook(std::uint32_t uiActorID, std::int16_t sAppearance) = 0;
};
