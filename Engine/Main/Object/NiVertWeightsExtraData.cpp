/*
 * Steps over the stored values of old files so that whatever follows them in the stream is read
 * from the right place. Reading and link resolving test the same version limit and must stay in
 * agreement; no member holds the values.
 */
#include "NiVertWeightsExtraData.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

namespace
{
// The last file version that stores this class's data.
constexpr std::uint32_t VERT_WEIGHTS_LAST_VERSION = 0x0500000F;
} // namespace

NiVertWeightsExtraData::NiVertWeightsExtraData() = default;

NiVertWeightsExtraData::~NiVertWeightsExtraData() = default;

NiObject* NiVertWeightsExtraData::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiVertWeightsExtraData;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiVertWeightsExtraData::ReadFromStream(NiObjectStream& kStream)
{
    if (kStream.GetFileVersion() > VERT_WEIGHTS_LAST_VERSION)
        return;
    NiExtraData::ReadFromStream(kStream);
    std::uint32_t uiCount = 0;
    kStream.ReadValue(uiCount);
    // The count comes from the file and is widened before multiplying: in 32 bits 0x40000001 * 4
    // would wrap to 4 and pass the check.
    if (!kStream.CheckInputHolds(std::uint64_t(uiCount) * 4))
        return;
    std::uint32_t auiDiscard[256];
    // Drains through a fixed buffer, so 600 values go as 256, 256 and 88; a failed read ends the
    // loop early.
    while (uiCount > 0)
    {
        const std::uint32_t uiChunk = uiCount < 256 ? uiCount : 256;
        if (!kStream.ReadArray(auiDiscard, uiChunk))
            return;
        uiCount -= uiChunk;
    }
}

void NiVertWeightsExtraData::ResolveLinks(NiObjectStream& kStream)
{
    // Later files read nothing, not even the base part's links.
    if (kStream.GetFileVersion() <= VERT_WEIGHTS_LAST_VERSION)
        NiExtraData::ResolveLinks(kStream);
}

bool NiVertWeightsExtraData::RegisterWithStream(NiObjectStream& kStream)
{
    // Calls NiObject directly, bypassing any registration step of NiExtraData.
    return NiObject::RegisterWithStream(kStream);
}

void NiVertWeightsExtraData::WriteToStream(NiObjectStream&) {}

void NiVertWeightsExtraData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiExtraData::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiVertWeightsExtraData"));
}
