/*
 * Shares one raw pointer between Set and Get; an owner must clear it before destroying the target.
 */
#include "InventoryCommandTarget.h"

namespace
{
InventoryCommandTarget* s_pkInventoryTarget = nullptr;
} // namespace

InventoryCommandTarget* InventoryCommandTarget::Get()
{
    return s_pkInventoryTarget;
}

void InventoryCommandTarget::Set(InventoryCommandTarget* pkTarget)
{
    s_pkInventoryTarget = pkTarget;
}
