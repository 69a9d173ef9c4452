/*
 * Holds the installed target in one pointer; Get can return null, so callers test it.
 */
#include "EquipCommandTarget.h"

namespace
{
EquipCommandTarget* s_pkEquipTarget = nullptr;
} // namespace

EquipCommandTarget* EquipCommandTarget::Get()
{
    return s_pkEquipTarget;
}

void EquipCommandTarget::Set(EquipCommandTarget* pkTarget)
{
    s_pkEquipTarget = pkTarget;
}
