// UIEmoticonSource: where texts get the pictures of their emoticon tags. The common UI resources register the
// function that clones an emoticon picture by number; until one is registered (and for numbers it does not know)
// no picture is made. Main thread only.
#pragma once

#include <cstdint>

#include "NiRefPtr.h"

class UIObjectBase;

// Sets spOut to a new picture of the emoticon, or to null when there is none.
using UIEmoticonCloner = void (*)(std::int32_t iNumber, NiRefPtr<UIObjectBase>& spOut);

// Registers the cloner (null: none); returns the one it replaces.
UIEmoticonCloner UISetEmoticonCloner(UIEmoticonCloner pfnCloner);
void UICloneEmoticon(std::int32_t iNumber, NiRefPtr<UIObjectBase>& spOut);
