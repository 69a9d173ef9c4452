#include "NiPSysData.h"

#include "NiCloningProcess.h"
#include "NiColorA.h"
#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiObjectStream.h"
#include "NiQuat.h"
#include "NiTArray.h"
#include "NiVector2.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr float TWO_PI = 6.2831855f;

// A new NiEngineAlloc array of uiCount elements copied from pkSource (null for a null source or no elements).
template <class T> T* CopyArray(const T* pkSource, std::uint32_t uiCount)
{
    if (!pkSource || uiCount == 0)
        return nullptr;
    auto* pkCopy = static_cast<T*>(NiEngineAlloc(std::size_t(uiCount) * sizeof(T)));
    if (pkCopy)
        std::memcpy(pkCopy, pkSource, std::size_t(uiCount) * sizeof(T));
    return pkCopy;
}

// A new NiEngineAlloc array of uiCount elements, each kValue (null for no elements).
template <class T> T* FilledArray(std::uint32_t uiCount, const T& kValue)
{
    if (uiCount == 0)
        return nullptr;
    auto* pkArray = static_cast<T*>(NiEngineAlloc(std::size_t(uiCount) * sizeof(T)));
    for (std::uint32_t i = 0; pkArray && i < uiCount; i++)
        pkArray[i] = kValue;
    return pkArray;
}

bool RecordsEqual(const NiPSysParticleRecord& kA, const NiPSysParticleRecord& kB)
{
    return kA.m_kVel == kB.m_kVel && kA.m_fAgeNow == kB.m_fAgeNow && kA.m_fLifetime == kB.m_fLifetime &&
           kA.m_fStampTime == kB.m_fStampTime && kA.m_usSpawnGen == kB.m_usSpawnGen &&
           kA.m_usUserCode == kB.m_usUserCode;
}
} // namespace

NiPSysData::NiPSysData()
    : m_pkParticleInfo(nullptr), m_pfRotationSpeeds(nullptr), m_usNumAddedParticles(0), m_usAddedParticlesBase(0)
{
}

NiPSysData::NiPSysData(std::uint16_t usSlots, std::uint32_t uiArrays) : NiPSysData()
{
    ReplaceArrays(usSlots, FilledArray(usSlots, NiVector3::ZERO), nullptr,
                  (uiArrays & KEEP_COLORS) ? FilledArray(usSlots, NiColorA(1.0f, 1.0f, 1.0f, 1.0f)) : nullptr, nullptr,
                  0, 0);
    if (uiArrays & KEEP_RADII)
        ReplaceRadii(FilledArray(usSlots, 1.0f));
    if (uiArrays & KEEP_SIZES)
        ReplaceSizes(FilledArray(usSlots, 1.0f));
    if (uiArrays & KEEP_ROTATION_ANGLES)
        ReplaceRotationAngles(FilledArray(usSlots, 0.0f));
    if (uiArrays & KEEP_ROTATION_AXES)
        ReplaceRotationAxes(FilledArray(usSlots, NiVector3(1.0f, 0.0f, 0.0f)));
    if (uiArrays & KEEP_ROTATION_SPEEDS)
        m_pfRotationSpeeds = FilledArray(usSlots, 0.0f);
    m_pkParticleInfo = FilledArray(usSlots, NiPSysParticleRecord{});
}

NiPSysData::~NiPSysData()
{
    NiEngineFree(m_pkParticleInfo);
    NiEngineFree(m_pfRotationSpeeds);
}

void NiPSysData::KillParticle(std::uint16_t usIndex)
{
    if (usIndex >= m_usActive)
        return;
    const std::uint16_t usLast = static_cast<std::uint16_t>(m_usActive - 1);
    RemoveParticle(usIndex);
    if (usIndex == usLast)
        return;
    if (m_pkParticleInfo)
        m_pkParticleInfo[usIndex] = m_pkParticleInfo[usLast];
    if (m_pfRotationSpeeds)
        m_pfRotationSpeeds[usIndex] = m_pfRotationSpeeds[usLast];
}

std::uint16_t NiPSysData::ClaimParticleSlot()
{
    if (m_usNumAddedParticles == 0)
    {
        m_usAddedParticlesBase = m_usActive;
        if (m_usActive >= m_usVertices)
            return NO_SLOT;
        m_usNumAddedParticles = 1;
        return m_usActive;
    }
    const std::uint32_t uiSlot = std::uint32_t(m_usAddedParticlesBase) + m_usNumAddedParticles;
    if (uiSlot >= m_usVertices)
        return NO_SLOT;
    m_usNumAddedParticles++;
    return static_cast<std::uint16_t>(uiSlot);
}

void NiPSysData::CommitPendingParticles()
{
    const std::uint16_t usBase = m_usAddedParticlesBase;
    const std::uint16_t usAdded = m_usNumAddedParticles;
    const std::uint16_t usActive = GetActiveVertexCount();
    if (usActive >= usBase)
    {
        SetActiveVertexCount(static_cast<std::uint16_t>(std::min<std::uint32_t>(usActive + usAdded, 0xFFFF)));
    }
    else
    {
        // Live particles were killed after the first claim: the pending ones move down into the gap [a, A).
        SetActiveVertexCount(static_cast<std::uint16_t>(std::min<std::uint32_t>(usBase + usAdded, 0xFFFF)));
        for (std::uint16_t usGap = usActive; usGap < usBase; usGap++)
        {
            if (usBase >= GetActiveVertexCount())
            {
                SetActiveVertexCount(usGap);
                break;
            }
            KillParticle(usGap);
        }
    }
    m_usNumAddedParticles = 0;
    m_usAddedParticlesBase = GetActiveVertexCount();
}

// --- Cloning -----------------------------------------------------------------------------------------------------

void NiPSysData::CopyMembers(NiPSysData* pkClone, NiCloningProcess& kCloning)
{
    NiObject::CopyMembers(pkClone, kCloning);
    const std::uint32_t uiSlots = m_usVertices;
    const std::uint32_t uiNormals = uiSlots * GetNormalBlockVectors();
    const std::uint32_t uiCoordinates = uiSlots * GetTextureSets();
    pkClone->ReplaceArrays(m_usVertices, CopyArray(m_pkVertex, uiSlots), CopyArray(m_pkNormal, uiNormals),
                           CopyArray(m_pkColor, uiSlots), CopyArray(m_pkTexture, uiCoordinates),
                           static_cast<std::uint8_t>(GetTextureSets()), GetNormalBinormalTangentMethod());
    pkClone->m_usDataFlags = m_usDataFlags;
    pkClone->m_usDirtyFlags = m_usDirtyFlags;
    pkClone->m_ucKeepFlags = m_ucKeepFlags;
    pkClone->m_ucCompressFlags = m_ucCompressFlags;
    pkClone->m_kBound = m_kBound;
    pkClone->ReplaceRadii(CopyArray(m_pfRadii, uiSlots));
    pkClone->ReplaceSizes(CopyArray(m_pfSizes, uiSlots));
    pkClone->ReplaceRotations(CopyArray(m_pkRotations, uiSlots));
    pkClone->ReplaceRotationAngles(CopyArray(m_pfRotationAngles, uiSlots));
    pkClone->ReplaceRotationAxes(CopyArray(m_pkRotationAxes, uiSlots));
    pkClone->m_usActive = m_usActive;
    pkClone->m_pkParticleInfo = CopyArray(m_pkParticleInfo, uiSlots);
    pkClone->m_pfRotationSpeeds = CopyArray(m_pfRotationSpeeds, uiSlots);
    pkClone->m_usNumAddedParticles = m_usNumAddedParticles;
    pkClone->m_usAddedParticlesBase = m_usAddedParticlesBase;
}

NiObject* NiPSysData::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiPSysData;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

// --- Streaming ---------------------------------------------------------------------------------------------------

void NiPSysData::ConvertQuaternionRotations()
{
    if (!m_pkRotations)
        return;
    const std::uint32_t uiSlots = m_usVertices;
    float* pfAngles = FilledArray(uiSlots, 0.0f);
    NiVector3* pkAxes = FilledArray(uiSlots, NiVector3::ZERO);
    for (std::uint32_t i = 0; pfAngles && pkAxes && i < uiSlots; i++)
    {
        const NiQuat& kQ = m_pkRotations[i];
        NiVector3 kAxis(kQ.x, kQ.y, kQ.z);
        if (kAxis.Length() < 0.001f)
            continue;
        kAxis.Unitize();
        pkAxes[i] = kAxis;
        if (kQ.w <= -1.0f)
            pfAngles[i] = TWO_PI;
        else if (kQ.w >= 1.0f)
            pfAngles[i] = 0.0f;
        else
            pfAngles[i] = 2.0f * std::acos(kQ.w);
    }
    ReplaceRotationAngles(pfAngles);
    ReplaceRotationAxes(pkAxes);
    ReplaceRotations(nullptr);
}

void NiPSysData::ReadFromStream(NiObjectStream& kStream)
{
    NiParticlesData::ReadFromStream(kStream);
    if (kStream.IsMalformed())
        return;
    const std::uint32_t uiVersion = kStream.GetFileVersion();
    const std::uint32_t uiSlots = m_usVertices;
    if (uiVersion < ANGLES_AXES_VERSION)
        ConvertQuaternionRotations();

    const std::uint32_t uiRecordBytes = uiVersion < ANGLES_AXES_VERSION ? 40u : 28u;
    if (!kStream.CheckInputHolds(std::uint64_t(uiSlots) * uiRecordBytes))
        return;
    m_pkParticleInfo = FilledArray(uiSlots, NiPSysParticleRecord{});
    if (uiSlots > 0 && !m_pkParticleInfo)
    {
        kStream.SetMalformed();
        return;
    }
    for (std::uint32_t i = 0; i < uiSlots; i++)
    {
        NiPSysParticleRecord& kRecord = m_pkParticleInfo[i];
        kStream.ReadArray(&kRecord.m_kVel.x, 3);
        if (uiVersion < ANGLES_AXES_VERSION)
        {
            float afDropped[3];
            kStream.ReadArray(afDropped, 3);
        }
        kStream.ReadValue(kRecord.m_fAgeNow);
        kStream.ReadValue(kRecord.m_fLifetime);
        kStream.ReadValue(kRecord.m_fStampTime);
        kStream.ReadValue(kRecord.m_usSpawnGen);
        kStream.ReadValue(kRecord.m_usUserCode);
    }

    if (uiVersion >= SPEEDS_FLAG_VERSION)
    {
        bool bHasSpeeds = false;
        kStream.ReadBool(bHasSpeeds);
        if (bHasSpeeds && uiSlots > 0)
        {
            m_pfRotationSpeeds = kStream.ReadNewFloatArray(uiSlots);
            if (!m_pfRotationSpeeds)
                return;
        }
    }
    else if (m_pfRotationAngles)
    {
        m_pfRotationSpeeds = FilledArray(uiSlots, 0.0f);
    }

    kStream.ReadValue(m_usNumAddedParticles);
    kStream.ReadValue(m_usAddedParticlesBase);
    // A commit writes the pending particles at base .. base + count - 1: they must lie inside the slots.
    if (std::uint32_t(m_usAddedParticlesBase) + m_usNumAddedParticles > uiSlots)
        kStream.SetMalformed();
}

void NiPSysData::WriteToStream(NiObjectStream& kStream)
{
    NiParticlesData::WriteToStream(kStream);
    for (std::uint32_t i = 0; m_pkParticleInfo && i < m_usVertices; i++)
    {
        const NiPSysParticleRecord& kRecord = m_pkParticleInfo[i];
        kStream.WriteArray(&kRecord.m_kVel.x, 3);
        kStream.WriteValue(kRecord.m_fAgeNow);
        kStream.WriteValue(kRecord.m_fLifetime);
        kStream.WriteValue(kRecord.m_fStampTime);
        kStream.WriteValue(kRecord.m_usSpawnGen);
        kStream.WriteValue(kRecord.m_usUserCode);
    }
    // A data made without records still writes one (empty) record per slot, as readers expect.
    for (std::uint32_t i = 0; !m_pkParticleInfo && i < m_usVertices; i++)
    {
        const NiPSysParticleRecord kEmpty{};
        kStream.WriteArray(&kEmpty.m_kVel.x, 3);
        kStream.WriteValue(kEmpty.m_fAgeNow);
        kStream.WriteValue(kEmpty.m_fLifetime);
        kStream.WriteValue(kEmpty.m_fStampTime);
        kStream.WriteValue(kEmpty.m_usSpawnGen);
        kStream.WriteValue(kEmpty.m_usUserCode);
    }
    kStream.WriteBool(m_pfRotationSpeeds != nullptr);
    if (m_pfRotationSpeeds)
        kStream.WriteArray(m_pfRotationSpeeds, m_usVertices);
    kStream.WriteValue(m_usNumAddedParticles);
    kStream.WriteValue(m_usAddedParticlesBase);
}

bool NiPSysData::EqualsObject(const NiObject* pkObject) const
{
    if (!NiParticlesData::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiPSysData*>(pkObject);
    if (m_usVertices != pkOther->m_usVertices ||
        (m_pfRotationSpeeds == nullptr) != (pkOther->m_pfRotationSpeeds == nullptr) ||
        (m_pkParticleInfo == nullptr) != (pkOther->m_pkParticleInfo == nullptr) ||
        m_usNumAddedParticles != pkOther->m_usNumAddedParticles ||
        m_usAddedParticlesBase != pkOther->m_usAddedParticlesBase)
    {
        return false;
    }
    for (std::uint32_t i = 0; i < m_usVertices; i++)
    {
        if (m_pkParticleInfo && !RecordsEqual(m_pkParticleInfo[i], pkOther->m_pkParticleInfo[i]))
            return false;
        if (m_pfRotationSpeeds && m_pfRotationSpeeds[i] != pkOther->m_pfRotationSpeeds[i])
            return false;
    }
    return true;
}

void NiPSysData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiParticlesData::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysData"));
    pkStrings->Add(NiDebugPointerLine("m_pkParticleInfo", m_pkParticleInfo));
    pkStrings->Add(NiDebugPointerLine("m_pfRotationSpeeds", m_pfRotationSpeeds));
    pkStrings->Add(NiDebugUShortLine("NumAddedParticles", m_usNumAddedParticles));
    pkStrings->Add(NiDebugUShortLine("AddedParticlesBase", m_usAddedParticlesBase));
}
