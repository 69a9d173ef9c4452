/*
 * Keeps one current target for the whole process; a second Set simply replaces the first.
 */
#include "FriendCommandTarget.h"

namespace
{
FriendCommandTarget* s_pkFriendTarget = nullptr;
} // namespace

FriendCommandTarget* FriendCommandTarget::Get()
{
    return s_pkFriendTarget;
}

void FriendCommandTarget::Set(FriendCommandTarget* pkTarget)
{
    s_pkFriendTarget = pkTarget;
}
