/*
 * Set fills one file-local pointer that Get returns, null until the first Set.
 */
#include "DevCommandTarget.h"

namespace
{
DevCommandTarget* s_pkDevTarget = nullptr;
} // namespace

DevCommandTarget* DevCommandTarget::Get()
{
    return s_pkDevTarget;
}

void DevCommandTarget::Set(DevCommandTarget* pkTarget)
{
    s_pkDevTarget = pkTarget;
}
