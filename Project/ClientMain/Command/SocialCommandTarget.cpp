/*
 * Swaps the installed target in a file-local pointer; Set doesn't delete the one replaced.
 */
#include "SocialCommandTarget.h"

namespace
{
SocialCommandTarget* s_pkSocialTarget = nullptr;
} // namespace

SocialCommandTarget* SocialCommandTarget::Get()
{
    return s_pkSocialTarget;
}

void SocialCommandTarget::Set(SocialCommandTarget* pkTarget)
{
    s_pkSocialTarget = pkTarget;
}
