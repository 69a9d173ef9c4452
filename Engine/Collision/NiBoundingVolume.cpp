/*
 * Supplies the shared part of a volume's viewer text: the virtual GetType picks the kind, whose
 * name becomes the "Type" line.
 */
#include "NiBoundingVolume.h"

#include "NiDebugLines.h"
#include "NiTArray.h"

NiBoundingVolume::~NiBoundingVolume() = default;

const char* NiBoundingVolume::GetTypeName(Type eType)
{
    switch (eType)
    {
    case BOX_BV:
        return "BOX_BV";
    }
    return "UNKNOWN_BV";
}

void NiBoundingVolume::AddViewerStrings(NiTArray<char*>* pkStrings) const
{
    if (!pkStrings)
        return;
    pkStrings->Add(NiDebugTextLine("Type", GetTypeName(GetType())));
}
