/*
 * Owns the bone records of a skin and each bone's weight array, and reads them from layouts that
 * depend on the file version. The records come from new[] and the weights from NiEngineAlloc, so
 * each kind has its own release path. Loading reads the bones in ReadFromStream and, for older
 * files, picks up the partition in ResolveLinks. A bone may have a vertex count but no weight
 * array, so code that loops over m_usVerts has to test the pointer first.
 */
#include "NiSkinData.h"

#include "NiEngineAlloc.h"
#include "NiObjectStream.h"
#include "NiSkinPartition.h"

#include <cstring>

namespace
{
bool ReadSkinTransform(NiObjectStream& kStream, NiSpatialTransform& kTransform)
{
    float afRotate[9];
    bool bOk = kStream.ReadArray(afRotate, 9);
    kTransform.m_kRotate = NiMatrix3x3(afRotate[0], afRotate[1], afRotate[2], afRotate[3], afRotate[4], afRotate[5],
                                       afRotate[6], afRotate[7], afRotate[8]);
    // The read stands before "&& bOk" so that an earlier failure does not skip it. All three reads
    // are attempted, and the result is true only if each succeeded.
    bOk = kStream.ReadArray(&kTransform.m_kTranslate.x, 3) && bOk;
    return kStream.ReadValue(kTransform.m_fScale) && bOk;
}

// Turns tiny values into an exact zero: 5e-9 becomes 0, while 2e-8 stays. NaN fails the
// comparisons and passes through unchanged.
float SnapSkinValue(float fValue)
{
    return (fValue != 0.0f && fValue >= -1e-8f && fValue <= 1e-8f) ? 0.0f : fValue;
}

void WriteSkinTransform(NiObjectStream& kStream, const NiSpatialTransform& kTransform)
{
    // Entries go out row by row, the order in which ReadSkinTransform hands its nine floats to the
    // matrix. With translation and scale a transform takes 13 floats, or 52 bytes.
    for (std::uint32_t r = 0; r < 3; r++)
    {
        for (std::uint32_t c = 0; c < 3; c++)
            kStream.WriteValue(SnapSkinValue(kTransform.m_kRotate.GetEntry(r, c)));
    }
    kStream.WriteValue(SnapSkinValue(kTransform.m_kTranslate.x));
    kStream.WriteValue(SnapSkinValue(kTransform.m_kTranslate.y));
    kStream.WriteValue(SnapSkinValue(kTransform.m_kTranslate.z));
    kStream.WriteValue(SnapSkinValue(kTransform.m_fScale));
}
} // namespace

NiSkinData::NiSkinData() : m_pkBoneData(nullptr), m_uiBones(0) {}

NiSkinData::~NiSkinData()
{
    FreeBones();
    m_spSkinPartition = nullptr;
}

void NiSkinData::FreeBones()
{
    // The weights go first: their pointers live in the bone records and m_uiBones bounds the loop,
    // so deleting the records or clearing the count earlier would leak them.
    FreeVertexWeights();
    delete[] m_pkBoneData;
    m_pkBoneData = nullptr;
    m_uiBones = 0;
}

bool NiSkinData::SetBoneCount(std::uint32_t uiBones)
{
    FreeBones();
    if (uiBones == 0)
        return true;
    m_pkBoneData = new BoneData[uiBones];
    m_uiBones = uiBones;
    return true;
}

bool NiSkinData::SetBoneVertData(std::uint32_t uiBone, const BoneVertData* pkData, std::uint16_t usVerts)
{
    if (uiBone >= m_uiBones)
        return false;
    BoneData& kBone = m_pkBoneData[uiBone];
    // The old array is freed before the copy, so pkData must not point into this bone's own
    // weights.
    NiEngineFree(kBone.m_pkBoneVertData);
    kBone.m_pkBoneVertData = nullptr;
    // The count stays 0 until the copy is done, so a failed allocation leaves an empty bone and
    // not a count without data. With usVerts 0 the call just clears the bone, and pkData is not
    // read.
    kBone.m_usVerts = 0;
    if (usVerts == 0)
        return true;
    kBone.m_pkBoneVertData = static_cast<BoneVertData*>(NiEngineAlloc(std::size_t(usVerts) * sizeof(BoneVertData)));
    if (!kBone.m_pkBoneVertData)
        return false;
    std::memcpy(static_cast<void*>(kBone.m_pkBoneVertData), pkData, std::size_t(usVerts) * sizeof(BoneVertData));
    kBone.m_usVerts = usVerts;
    return true;
}

NiSkinPartition* NiSkinData::GetSkinPartition() const
{
    return m_spSkinPartition;
}

void NiSkinData::SetSkinPartition(NiSkinPartition* pkPartition)
{
    m_spSkinPartition = pkPartition;
}

void NiSkinData::FreeVertexWeights()
{
    for (std::uint32_t i = 0; i < m_uiBones; i++)
    {
        NiEngineFree(m_pkBoneData[i].m_pkBoneVertData);
        // Nulling the pointer makes a second call harmless for this bone, such as the one
        // FreeBones makes later.
        m_pkBoneData[i].m_pkBoneVertData = nullptr;
    }
}

void NiSkinData::ReadFromStream(NiObjectStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    const std::uint32_t uiVersion = kStream.GetFileVersion();
    FreeBones();

    ReadSkinTransform(kStream, m_kRootParentToSkin);
    std::uint32_t uiBones = 0;
    kStream.ReadValue(uiBones);
    // ResolveLinks tests the same version range. If the two differed, it would fetch a link that
    // was not read here, or leave one behind.
    if (uiVersion >= 0x04000001 && uiVersion <= 0x0A010064)
        kStream.ReadLinkId();
    // Files too old to have the flag carry weights, hence the default of true.
    bool bHasWeights = true;
    if (uiVersion >= 0x0401000D)
        kStream.ReadBool(bHasWeights);

    // A bone record holds at least two transforms' worth of fields less the weights: 70 bytes.
    if (!kStream.CheckInputHolds(std::uint64_t(uiBones) * 70))
        return;
    if (!SetBoneCount(uiBones))
    {
        kStream.SetMalformed();
        return;
    }
    for (std::uint32_t i = 0; i < uiBones; i++)
    {
        BoneData& kBone = m_pkBoneData[i];
        ReadSkinTransform(kStream, kBone.m_kSkinToBone);
        kStream.ReadArray(&kBone.m_kBound.m_kCenter.x, 3);
        kStream.ReadValue(kBone.m_kBound.m_fRadius);
        std::uint16_t usVerts = 0;
        if (!kStream.ReadValue(usVerts))
            return;
        // The count is kept even if the file has no weights, which gives a bone with a count and a
        // null array, the same state FreeVertexWeights leaves.
        kBone.m_usVerts = usVerts;
        if (!bHasWeights)
            continue;
        // A weight takes 6 bytes in the file, a 2-byte index and a 4-byte float, but usually 8 in
        // memory because of alignment. The fields are therefore read one at a time and not as a
        // block.
        if (!kStream.CheckInputHolds(std::uint64_t(usVerts) * 6))
            return;
        kBone.m_pkBoneVertData = static_cast<BoneVertData*>(NiEngineAlloc(std::size_t(usVerts) * sizeof(BoneVertData)));
        if (!kBone.m_pkBoneVertData)
        {
            kStream.SetMalformed();
            return;
        }
        for (std::uint16_t v = 0; v < usVerts; v++)
        {
            kStream.ReadValue(kBone.m_pkBoneVertData[v].m_usVert);
            kStream.ReadValue(kBone.m_pkBoneVertData[v].m_fWeight);
        }
    }
}

void NiSkinData::ResolveLinks(NiObjectStream& kStream)
{
    NiObject::ResolveLinks(kStream);
    const std::uint32_t uiVersion = kStream.GetFileVersion();
    if (uiVersion >= 0x04000001 && uiVersion <= 0x0A010064)
        m_spSkinPartition = kStream.GetNextLinkedObjectAs<NiSkinPartition>();
}

void NiSkinData::WriteToStream(NiObjectStream& kStream)
{
    // No partition link is written here; NiSkinInstance writes the partition link itself.
    NiObject::WriteToStream(kStream);
    WriteSkinTransform(kStream, m_kRootParentToSkin);
    kStream.WriteValue(m_uiBones);
    const bool bHasWeights = m_uiBones > 0 && m_pkBoneData[0].m_pkBoneVertData != nullptr;
    kStream.WriteBool(bHasWeights);
    for (std::uint32_t i = 0; i < m_uiBones; i++)
    {
        const BoneData& kBone = m_pkBoneData[i];
        WriteSkinTransform(kStream, kBone.m_kSkinToBone);
        kStream.WriteValue(SnapSkinValue(kBone.m_kBound.m_kCenter.x));
        kStream.WriteValue(SnapSkinValue(kBone.m_kBound.m_kCenter.y));
        kStream.WriteValue(SnapSkinValue(kBone.m_kBound.m_kCenter.z));
        kStream.WriteValue(SnapSkinValue(kBone.m_kBound.m_fRadius));
        kStream.WriteValue(kBone.m_usVerts);
        if (!bHasWeights)
            continue;
        // A bone whose weights were released while the first bone kept its own writes zero records, so the
        // stored counts still describe the bytes that follow.
        for (std::uint16_t v = 0; v < kBone.m_usVerts; v++)
        {
            const BoneVertData kZero;
            const BoneVertData& kVert = kBone.m_pkBoneVertData ? kBone.m_pkBoneVertData[v] : kZero;
            kStream.WriteValue(kVert.m_usVert);
            kStream.WriteValue(kVert.m_fWeight);
        }
    }
}

bool NiSkinData::EqualsObject(const NiObject* pkObject) const
{
    if (!NiObject::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiSkinData*>(pkObject);
    if (m_kRootParentToSkin != pkOther->m_kRootParentToSkin || m_uiBones != pkOther->m_uiBones)
        return false;
    // Values are compared exactly and weights in stored order, so the same influences listed in
    // another order are unequal. The partition is not compared here.
    for (std::uint32_t i = 0; i < m_uiBones; i++)
    {
        const BoneData& kA = m_pkBoneData[i];
        const BoneData& kB = pkOther->m_pkBoneData[i];
        if (kA.m_kSkinToBone != kB.m_kSkinToBone || kA.m_kBound != kB.m_kBound || kA.m_usVerts != kB.m_usVerts)
            return false;
        if (!kA.m_pkBoneVertData || !kB.m_pkBoneVertData)
        {
            // Released weights compare equal only to released weights.
            if (kA.m_pkBoneVertData != kB.m_pkBoneVertData)
                return false;
            continue;
        }
        for (std::uint16_t v = 0; v < kA.m_usVerts; v++)
        {
            if (kA.m_pkBoneVertData[v].m_usVert != kB.m_pkBoneVertData[v].m_usVert ||
                kA.m_pkBoneVertData[v].m_fWeight != kB.m_pkBoneVertData[v].m_fWeight)
                return false;
        }
    }
    return true;
}
