/*
 * Shares one unowned pointer; clear it with Set(nullptr) before destroying the target.
 */
#include "UICommandTarget.h"

namespace
{
UICommandTarget* s_pkTarget = nullptr;
}

UICommandTarget* UICommandTarget::Get()
{
    return s_pkTarget;
}

void UICommandTarget::Set(UICommandTarget* pkTarget)
{
    s_pkTarget = pkTarget;
}
