/*
 * Get and Set touch one plain pointer without locking, so callers on two threads need the global
 * lock.
 */
#include "ObjectCommandTarget.h"

namespace
{
ObjectCommandTarget* s_pkObjectTarget = nullptr;
} // namespace

ObjectCommandTarget* ObjectCommandTarget::Get()
{
    return s_pkObjectTarget;
}

void ObjectCommandTarget::Set(ObjectCommandTarget* pkTarget)
{
    s_pkObjectTarget = pkTarget;
}
