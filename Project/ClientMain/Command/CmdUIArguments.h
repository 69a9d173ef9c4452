// The argument fields the generic UI commands share. Main thread only.
#pragma once

#include "NiRefString.h"
#include "UICommandTarget.h"

#include <cstdint>

// The layer index of an object that no UI layer holds (layers are 0-4).
constexpr std::int32_t NO_UI_LAYER = 5;

// A UI id from a number or a "UID_" name; -1 for null or an unknown name.
inline std::int32_t CmdUITargetID(const char* pcText)
{
    if (!pcText)
        return -1;
    std::int32_t iID = 0;
    if (NiRefString(pcText).ToInt(iID))
        return iID;
    UICommandTarget* pkUI = UICommandTarget::Get();
    return pkUI ? pkUI->GetID(pcText) : -1;
}

// A bool field; false when it is missing or not a bool.
inline bool CmdUIFlag(const NiRefString& kField)
{
    bool bValue = false;
    return kField.ToBool(bValue) && bValue;
}
