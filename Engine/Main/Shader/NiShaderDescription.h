// NiShaderDescription: the description of one shader of a library: its name, its description text and the
// hardware it needs (the requirement fields it inherits). Libraries list these in their library description.
// Reference counted; main thread.
#pragma once

#include "NiShaderRequirementDescription.h"

class NiShaderDescription : public NiShaderRequirementDescription
{
public:
    NiShaderDescription() = default;
};

typedef NiRefPtr<NiShaderDescription> NiShaderDescriptionPtr;
