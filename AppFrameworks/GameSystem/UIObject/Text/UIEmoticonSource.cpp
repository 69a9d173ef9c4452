/*
 * Keeps one registered function pointer for cloning emoticon pictures and forwards requests to it
 * after emptying the caller's reference.
 */
#include "UIEmoticonSource.h"

#include "UIObjectBase.h"

namespace
{
UIEmoticonCloner s_pfnCloner = nullptr;
}

UIEmoticonCloner UISetEmoticonCloner(UIEmoticonCloner pfnCloner)
{
    const UIEmoticonCloner pfnOld = s_pfnCloner;
    s_pfnCloner = pfnCloner;
    return pfnOld;
}

void UICloneEmoticon(std::int32_t iNumber, NiRefPtr<UIObjectBase>& spOut)
{
    spOut = nullptr;
    if (s_pfnCloner != nullptr)
        s_pfnCloner(iNumber, spOut);
}
