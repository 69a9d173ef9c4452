/*
 * One static pointer, null before start-up code runs, links Set to later Get calls.
 */
#include "ShellCommandTarget.h"

namespace
{
ShellCommandTarget* s_pkShellTarget = nullptr;
} // namespace

ShellCommandTarget* ShellCommandTarget::Get()
{
    return s_pkShellTarget;
}

void ShellCommandTarget::Set(ShellCommandTarget* pkTarget)
{
    s_pkShellTarget = pkTarget;
}
