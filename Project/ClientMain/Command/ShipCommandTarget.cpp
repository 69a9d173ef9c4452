/*
 * Keeps one program-wide pointer that Set overwrites and Get returns, without locking.
 */
#include "ShipCommandTarget.h"

namespace
{
ShipCommandTarget* s_pkShipTarget = nullptr;
} // namespace

ShipCommandTarget* ShipCommandTarget::Get()
{
    return s_pkShipTarget;
}

void ShipCommandTarget::Set(ShipCommandTarget* pkTarget)
{
    s_pkShipTarget = pkTarget;
}
