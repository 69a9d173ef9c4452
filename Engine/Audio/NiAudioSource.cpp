/*
 * Keeps the playing properties of a sound source and carries them through cloning, scene files and
 * comparison, while derived classes do the device work behind the pure virtual setters. File names
 * are owned copies, and changing them resets the loaded bit, so the name is set before that bit
 * when cloning. A fade is only recorded by StartFade; repeated UpdateSound calls carry it out
 * through SetVolume. Reading and writing must keep the same field order.
 */
#include "NiAudioSource.h"

#include "NiAudioSystem.h"
#include "NiCloningProcess.h"
#include "NiEngineAlloc.h"
#include "NiObjectStream.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr std::size_t LOCAL_NAME_BUFFER = 260;

// The copy comes from the engine allocator and must go back through NiEngineFree. Null means
// either a null input or a failed allocation.
char* CopyText(const char* pcText)
{
    if (!pcText)
        return nullptr;
    const std::size_t uiLength = std::strlen(pcText);
    char* pcCopy = static_cast<char*>(NiEngineAlloc(uiLength + 1));
    if (pcCopy)
        std::memcpy(pcCopy, pcText, uiLength + 1);
    return pcCopy;
}

// The name and extension of a path, without drive and folders, cut to the 260-character buffer.
char* LocalNameOf(const char* pcPath)
{
    // The start moves behind each separator, so the last one wins: "sfx/door/open.wav" gives
    // "open.wav" and "C:step.wav" gives "step.wav". A path that ends in a separator gives an empty
    // string, not null.
    const char* pcStart = pcPath;
    for (const char* pc = pcPath; *pc; ++pc)
    {
        if (*pc == '\\' || *pc == '/' || *pc == ':')
            pcStart = pc + 1;
    }
    char acBuffer[LOCAL_NAME_BUFFER];
    std::size_t uiLength = std::strlen(pcStart);
    if (uiLength >= LOCAL_NAME_BUFFER)
        uiLength = LOCAL_NAME_BUFFER - 1;
    std::memcpy(acBuffer, pcStart, uiLength);
    acBuffer[uiLength] = '\0';
    return CopyText(acBuffer);
}

// Two floats match when they differ by at most 0.001 of the first one's size.
bool Matches(float fThis, float fOther)
{
    // The tolerance scales with fThis: for 100 it is about 0.1, so 100.05 matches and 100.2 does
    // not. For 0 it is 0, so only another zero matches.
    return std::fabs(fThis - fOther) <= 0.001f * std::fabs(fThis);
}

bool Matches(const NiVector3& kThis, const NiVector3& kOther)
{
    return Matches(kThis.x, kOther.x) && Matches(kThis.y, kOther.y) && Matches(kThis.z, kOther.z);
}

void ReadVector(NiObjectStream& kStream, NiVector3& kVector)
{
    float af[3] = {0.0f, 0.0f, 0.0f};
    // A failed read yields the zero vector; a partly filled array is dropped, and the member does
    // not keep its earlier value.
    if (!kStream.ReadArray(af, 3))
        af[0] = af[1] = af[2] = 0.0f;
    kVector = NiVector3(af[0], af[1], af[2]);
}

void WriteVector(NiObjectStream& kStream, const NiVector3& kVector)
{
    const float af[3] = {kVector.x, kVector.y, kVector.z};
    kStream.WriteArray(af, 3);
}
} // namespace

NiAudioSource::NiAudioSource(std::uint32_t uiKind)
    : m_usFlags(0), m_pcFileName(nullptr), m_pcLocalFileName(nullptr), m_uiKind(uiKind), m_iLoopCount(1),
      m_fConeInner(0.0f), m_fConeOuter(0.0f), m_fConeOuterVolume(0.0f), m_kFace(-1.0f, 0.0f, 0.0f),
      m_kUp(0.0f, 1.0f, 0.0f), m_fNear(0.0f), m_fFar(0.0f), m_fVolume(0.0f), m_iPlaybackRate(0), m_fPlayTime(0.0f),
      m_uiPlayOffset(0), m_fEffectsLevel(0.0f), m_fOcclusion(0.0f), m_fObstruction(0.0f), m_fFadeStartVolume(0.0f),
      m_fFadeTarget(0.0f), m_fFadeStartTime(-1.0f), m_fFadeDuration(0.0f), m_kVelocity(0.0f, 0.0f, 0.0f)
{
    SetFlag(STREAMING_MASK, false);
    SetFlag(SHARING_MASK, false);
    SetFlag(LOADED_MASK, false);
    SetFlag(CONE_MASK, false);
    // The derived part is not built yet at this point, so AddSource must not call the source's
    // pure virtual methods.
    if (NiAudioSystem* pkSystem = NiAudioSystem::GetAudioSystem())
        pkSystem->AddSource(this);
}

NiAudioSource::~NiAudioSource()
{
    NiEngineFree(m_pcFileName);
    NiEngineFree(m_pcLocalFileName);
    m_pcFileName = m_pcLocalFileName = nullptr;
    // The derived part is already gone, and ReleaseHandle called from here would reach this
    // class's empty version. A derived class therefore has to free its device handle in its own
    // destructor.
    if (NiAudioSystem* pkSystem = NiAudioSystem::GetAudioSystem())
        pkSystem->RemoveSource(this);
}

bool NiAudioSource::SetFlag(std::uint16_t usMask, bool bSet)
{
    // The result is the new state of the bit, not success, so clearing a flag answers false.
    // Clearing 0x0004 in 0x0005 leaves 0x0001.
    m_usFlags = static_cast<std::uint16_t>(bSet ? (m_usFlags | usMask) : (m_usFlags & ~usMask));
    return bSet;
}

void NiAudioSource::ReplaceNames(const char* pcName)
{
    SetLoaded(false);
    NiEngineFree(m_pcFileName);
    NiEngineFree(m_pcLocalFileName);
    m_pcFileName = CopyText(pcName);
    // LocalNameOf reads its argument without a null check, so a cleared name or a failed copy must
    // skip it.
    m_pcLocalFileName = m_pcFileName ? LocalNameOf(m_pcFileName) : nullptr;
}

void NiAudioSource::SetFileName(const char* pcName)
{
    if (m_pcFileName && pcName && std::strcmp(m_pcFileName, pcName) == 0)
        return;
    // Unload has to run before ReplaceNames, which clears the loaded bit; after that Unload would
    // return early and the handle would not be released.
    if (m_pcFileName)
        Unload();
    ReplaceNames(pcName);
}

bool NiAudioSource::Load()
{
    // Loads nothing itself; it answers whether there is something to load, namely a name that is
    // not loaded yet.
    return m_pcFileName && !IsLoaded();
}

bool NiAudioSource::Unload()
{
    if (!IsLoaded())
        return false;
    ReleaseHandle();
    return true;
}

bool NiAudioSource::StartFade(float fTarget, float fStartTime, float fDuration)
{
    // The starting volume is taken now, not at fStartTime, so a volume change made in between is
    // overridden once the fade begins. A fade already running is replaced.
    m_fFadeStartVolume = GetVolume();
    m_fFadeTarget = fTarget;
    m_fFadeStartTime = fStartTime;
    m_fFadeDuration = fDuration;
    return true;
}

bool NiAudioSource::SetLoopCount(std::int32_t iLoops)
{
    m_iLoopCount = iLoops;
    return true;
}

void NiAudioSource::UpdateSound(float fTime)
{
    // A start time of -1 marks that no fade is pending; the exact comparison works because that
    // very value is assigned.
    if (m_fFadeStartTime == -1.0f || fTime < m_fFadeStartTime)
        return;
    // A fade without duration reaches its target at once (a zero duration would divide by zero).
    if (m_fFadeDuration > 0.0f && fTime <= m_fFadeStartTime + m_fFadeDuration)
    {
        // Linear blend. From volume 1.0 to 0.2, starting at 10 and lasting 4, time 11 gives 1.0 +
        // 1/4 * (0.2 - 1.0) = 0.8. At 14 the target is reached, but the fade ends only on the
        // first call after 14.
        SetVolume(m_fFadeStartVolume +
                  (fTime - m_fFadeStartTime) / m_fFadeDuration * (m_fFadeTarget - m_fFadeStartVolume));
        return;
    }
    // A late call may skip the whole blend, so the target is set outright. Resetting the start
    // time then stops later calls from overwriting the volume.
    SetVolume(m_fFadeTarget);
    m_fFadeStartTime = -1.0f;
    m_fFadeDuration = 0.0f;
}

void NiAudioSource::StoreCone(float fInner, float fOuter, float fOuterVolume)
{
    m_fConeInner = fInner;
    m_fConeOuter = fOuter;
    m_fConeOuterVolume = fOuterVolume;
    // Storing a cone also switches it on, which is why callers copy or read a cone only when the
    // source has one enabled.
    SetConeEnabled(true);
}

void NiAudioSource::GetStoredCone(float& fInner, float& fOuter, float& fOuterVolume) const
{
    fInner = m_fConeInner;
    fOuter = m_fConeOuter;
    fOuterVolume = m_fConeOuterVolume;
}

void NiAudioSource::CopyMembers(NiAudioSource* pkClone, NiCloningProcess& kCloning)
{
    NiAVObject::CopyMembers(pkClone, kCloning);
    pkClone->m_uiKind = m_uiKind;
    // SetFileName clears the clone's loaded bit through ReplaceNames, so SetLoaded has to follow
    // it.
    pkClone->SetFileName(m_pcFileName);
    pkClone->SetStreaming(GetStreaming());
    pkClone->SetDataSharing(GetDataSharing());
    pkClone->SetLoaded(IsLoaded());
    pkClone->m_kFace = m_kFace;
    pkClone->m_kUp = m_kUp;
    if (IsConeEnabled())
    {
        float fInner, fOuter, fOuterVolume;
        GetCone(fInner, fOuter, fOuterVolume);
        pkClone->SetCone(fInner, fOuter, fOuterVolume);
    }
    float fNear, fFar;
    GetDistanceRange(fNear, fFar);
    pkClone->SetDistanceRange(fNear, fFar);
    pkClone->SetVolume(GetVolume());
    pkClone->m_iLoopCount = m_iLoopCount;
    pkClone->m_iPlaybackRate = m_iPlaybackRate;
    pkClone->m_fPlayTime = m_fPlayTime;
    pkClone->m_uiPlayOffset = m_uiPlayOffset;
    pkClone->m_fEffectsLevel = m_fEffectsLevel;
    pkClone->m_fOcclusion = m_fOcclusion;
    pkClone->m_fObstruction = m_fObstruction;
    pkClone->m_fFadeStartVolume = m_fFadeStartVolume;
    pkClone->m_fFadeTarget = m_fFadeTarget;
    // The start time is copied unchanged, so a source cloned in mid-fade goes on with the same
    // fade on the same clock.
    pkClone->m_fFadeStartTime = m_fFadeStartTime;
    pkClone->m_fFadeDuration = m_fFadeDuration;
    pkClone->SetVelocity(m_kVelocity.x, m_kVelocity.y, m_kVelocity.z);
}

void NiAudioSource::ReadFromStream(NiObjectStream& kStream)
{
    NiAVObject::ReadFromStream(kStream);
    // Older files hold the four source bits from bit 6 of the scene-object flags upwards. A legacy
    // value of 0x0140 shifted by 6 gives 0x0005, cone and streaming.
    if (kStream.GetFileVersion() >= VERSION_SOURCE_FLAGS)
        kStream.ReadValue(m_usFlags);
    else
        m_usFlags = static_cast<std::uint16_t>(kStream.m_usAVObjectLegacyFlags >> 6);
    kStream.ReadValue(m_uiKind);
    char* pcName = kStream.ReadCString();
    // On a source without a name this also clears the loaded bit that came in with the flags,
    // since a bit from a file says nothing about a device handle here.
    SetFileName(pcName);
    NiEngineFree(pcName);
    std::uint8_t ucValue = 0;
    kStream.ReadValue(ucValue);
    SetStreaming(ucValue != 0);
    kStream.ReadValue(ucValue);
    SetDataSharing(ucValue != 0);
    ReadVector(kStream, m_kFace);
    ReadVector(kStream, m_kUp);
    float afCone[3] = {0.0f, 0.0f, 0.0f};
    kStream.ReadArray(afCone, 3);
    // The three values are read even without a cone, to keep the stream in step, but applying them
    // could switch a cone on.
    if (m_usFlags & CONE_MASK)
        SetCone(afCone[0], afCone[1], afCone[2]);
    float afRange[2] = {0.0f, 0.0f};
    kStream.ReadArray(afRange, 2);
    SetDistanceRange(afRange[0], afRange[1]);
    float fVolume = 0.0f;
    kStream.ReadValue(fVolume);
    SetVolume(fVolume);
    kStream.ReadValue(m_iLoopCount);
    kStream.ReadValue(m_iPlaybackRate);
    kStream.ReadValue(m_fPlayTime);
    kStream.ReadValue(m_uiPlayOffset);
    kStream.ReadValue(m_fEffectsLevel);
    kStream.ReadValue(m_fOcclusion);
    kStream.ReadValue(m_fObstruction);
    kStream.ReadValue(m_fFadeStartVolume);
    kStream.ReadValue(m_fFadeTarget);
    kStream.ReadValue(m_fFadeStartTime);
    kStream.ReadValue(m_fFadeDuration);
    ReadVector(kStream, m_kVelocity);
}

void NiAudioSource::WriteToStream(NiObjectStream& kStream)
{
    NiAVObject::WriteToStream(kStream);
    kStream.WriteValue(m_usFlags);
    kStream.WriteValue(m_uiKind);
    kStream.WriteCString(m_pcFileName);
    // Streaming and sharing are also bits in the flags field; on reading, these bytes come later
    // and decide.
    kStream.WriteValue(static_cast<std::uint8_t>(GetStreaming() ? 1 : 0));
    kStream.WriteValue(static_cast<std::uint8_t>(GetDataSharing() ? 1 : 0));
    WriteVector(kStream, m_kFace);
    WriteVector(kStream, m_kUp);
    float afCone[3];
    GetCone(afCone[0], afCone[1], afCone[2]);
    kStream.WriteArray(afCone, 3);
    float afRange[2];
    GetDistanceRange(afRange[0], afRange[1]);
    kStream.WriteArray(afRange, 2);
    kStream.WriteValue(GetVolume());
    kStream.WriteValue(m_iLoopCount);
    kStream.WriteValue(m_iPlaybackRate);
    kStream.WriteValue(m_fPlayTime);
    kStream.WriteValue(m_uiPlayOffset);
    kStream.WriteValue(m_fEffectsLevel);
    kStream.WriteValue(m_fOcclusion);
    kStream.WriteValue(m_fObstruction);
    kStream.WriteValue(m_fFadeStartVolume);
    kStream.WriteValue(m_fFadeTarget);
    kStream.WriteValue(m_fFadeStartTime);
    kStream.WriteValue(m_fFadeDuration);
    WriteVector(kStream, m_kVelocity);
}

bool NiAudioSource::EqualsObject(const NiObject* pkObject) const
{
    if (!NiAVObject::EqualsObject(pkObject))
        return false;
    const NiAudioSource* pkOther = NiCastTo<NiAudioSource>(pkObject);
    if (!pkOther || m_uiKind != pkOther->m_uiKind)
        return false;
    // The first test lets through only two null names or two real ones, so strcmp gets no null.
    // Two unnamed sources count as equal here.
    if ((m_pcFileName == nullptr) != (pkOther->m_pcFileName == nullptr) ||
        (m_pcFileName && std::strcmp(m_pcFileName, pkOther->m_pcFileName) != 0))
        return false;
    if (GetStreaming() != pkOther->GetStreaming() || GetDataSharing() != pkOther->GetDataSharing() ||
        IsLoaded() != pkOther->IsLoaded() || m_kFace != pkOther->m_kFace || m_kUp != pkOther->m_kUp ||
        GetLoopCount() != pkOther->GetLoopCount() || IsConeEnabled() != pkOther->IsConeEnabled())
        return false;
    // Cone values count only when enabled; both sources agree on that by now, so leftover angles
    // of a disabled cone make no difference.
    if (IsConeEnabled())
    {
        float afThis[3], afOther[3];
        GetCone(afThis[0], afThis[1], afThis[2]);
        pkOther->GetCone(afOther[0], afOther[1], afOther[2]);
        for (int i = 0; i < 3; ++i)
        {
            if (!Matches(afThis[i], afOther[i]))
                return false;
        }
    }
    float fNear, fFar, fOtherNear, fOtherFar;
    GetDistanceRange(fNear, fFar);
    pkOther->GetDistanceRange(fOtherNear, fOtherFar);
    if (!Matches(fNear, fOtherNear) || !Matches(fFar, fOtherFar) || !Matches(GetVolume(), pkOther->GetVolume()) ||
        !Matches(GetPlayTime(), pkOther->GetPlayTime()) || !Matches(GetEffectsLevel(), pkOther->GetEffectsLevel()) ||
        !Matches(GetOcclusion(), pkOther->GetOcclusion()) || !Matches(GetObstruction(), pkOther->GetObstruction()) ||
        !Matches(m_fFadeStartVolume, pkOther->m_fFadeStartVolume) || !Matches(m_fFadeTarget, pkOther->m_fFadeTarget) ||
        !Matches(m_fFadeStartTime, pkOther->m_fFadeStartTime) || !Matches(m_fFadeDuration, pkOther->m_fFadeDuration) ||
        !Matches(m_kVelocity, pkOther->m_kVelocity))
        return false;
    // Integers are compared exactly, without the tolerance used for the floats.
    return m_iLoopCount == pkOther->m_iLoopCount && m_iPlaybackRate == pkOther->m_iPlaybackRate &&
           m_uiPlayOffset == pkOther->m_uiPlayOffset;
}
