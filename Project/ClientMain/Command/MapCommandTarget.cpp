/*
 * Stores the target's address only; Set neither copies nor deletes the object.
 */
#include "MapCommandTarget.h"

namespace
{
MapCommandTarget* s_pkMapTarget = nullptr;
} // namespace

MapCommandTarget* MapCommandTarget::Get()
{
    return s_pkMapTarget;
}

void MapCommandTarget::Set(MapCommandTarget* pkTarget)
{
    s_pkMapTarget = pkTarget;
}
