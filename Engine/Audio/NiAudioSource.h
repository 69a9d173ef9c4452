// NiAudioSource: a sound emitter in the scene graph. Its world transform places the sound; it remembers every
// playing property so that the property can be applied whenever a device handle exists, and it is stored in and
// read from scene files.
//
// Every concrete source is an NiMilesSource. A source registers itself with the audio system when constructed
// (the system must exist) and unregisters when destroyed. Main thread only. Operations that cannot act answer
// false or the stored value.
#pragma once

#include "NiAVObject.h"
#include "NiVector3.h"

#include <cstdint>

class NiAudioSource : public NiAVObject
{
    NiDeclareTypeRecord(NiAudioSource, NiAVObject)

public:
    enum : std::uint32_t
    {
        SOURCE_3D = 0,
        SOURCE_2D = 1
    };

    enum Status : std::uint32_t
    {
        STATUS_DONE = 0,
        STATUS_PLAYING = 1,
        STATUS_STOPPED = 2,
        STATUS_FREE = 3,
        STATUS_PLAYING_RELEASED = 4,
        STATUS_NOT_READY = 6
    };

    enum : std::uint16_t
    {
        CONE_MASK = 0x0001,
        LOADED_MASK = 0x0002,
        STREAMING_MASK = 0x0004,
        SHARING_MASK = 0x0008
    };

    // Files from this version on carry the flags field; older ones keep them in the scene-object flags.
    static constexpr std::uint32_t VERSION_SOURCE_FLAGS = 0x0A000102;

    ~NiAudioSource() override;

    virtual std::uint32_t GetSourceType() const { return m_uiKind; }
    virtual bool SetDataSharing(bool bShare) { return SetFlag(SHARING_MASK, bShare); }
    virtual bool GetDataSharing() const { return (m_usFlags & SHARING_MASK) != 0; }
    virtual bool SetStreaming(bool bStream) { return SetFlag(STREAMING_MASK, bStream); }
    virtual bool GetStreaming() const { return (m_usFlags & STREAMING_MASK) != 0; }
    // A different name unloads the source first; the local file name is the name's last path component.
    virtual void SetFileName(const char* pcName);
    virtual const char* GetFileName() const { return m_pcFileName; }
    virtual const char* GetLocalFileName() const { return m_pcLocalFileName; }
    virtual bool Load();
    virtual bool Unload();
    virtual bool SetCone(float fInnerAngle, float fOuterAngle, float fOuterVolume) = 0;
    virtual void GetCone(float& fInnerAngle, float& fOuterAngle, float& fOuterVolume) const = 0;
    virtual void SetFaceVector(float fX, float fY, float fZ) { m_kFace = NiVector3(fX, fY, fZ); }
    virtual const NiVector3& GetFaceVector() const { return m_kFace; }
    virtual void SetUpVector(float fX, float fY, float fZ) { m_kUp = NiVector3(fX, fY, fZ); }
    virtual const NiVector3& GetUpVector() const { return m_kUp; }
    virtual bool SetDistanceRange(float fNear, float fFar) = 0;
    virtual void GetDistanceRange(float& fNear, float& fFar) const = 0;
    virtual bool SetVolume(float fVolume) = 0;
    virtual float GetVolume() const = 0;
    // Fades from the present volume to fTarget between fStartTime and fStartTime + fDuration (UpdateSound).
    virtual bool StartFade(float fTarget, float fStartTime, float fDuration);
    virtual bool SetPlaybackRate(std::int32_t iRate) = 0;
    virtual std::int32_t GetPlaybackRate() const = 0;
    // 0 loops for ever.
    virtual bool SetLoopCount(std::int32_t iLoops);
    virtual std::int32_t GetLoopCount() const { return m_iLoopCount; }
    virtual bool Play() = 0;
    virtual bool Stop() = 0;
    virtual bool Rewind() = 0;
    virtual std::uint32_t GetStatus() = 0;
    virtual bool SetPlayTime(float fSeconds) = 0;
    virtual float GetPlayTime() const = 0;
    virtual bool GetPlayLength(float& fSeconds) const = 0;
    virtual bool SetPlayOffset(std::uint32_t uiOffset) = 0;
    virtual std::uint32_t GetPlayOffset() const = 0;
    // The fade step; implementations add their per-frame work.
    virtual void UpdateSound(float fTime);
    virtual bool SetEffectsLevel(float fLevel) = 0;
    virtual float GetEffectsLevel() const = 0;
    virtual bool SetOcclusion(float fOcclusion) = 0;
    virtual float GetOcclusion() const = 0;
    virtual bool SetObstruction(float fObstruction) = 0;
    virtual float GetObstruction() const = 0;
    virtual NiVector3 GetSoundPosition() const = 0;
    virtual void GetSoundOrientation(NiVector3& kFace, NiVector3& kUp) const = 0;
    virtual void SetVelocity(float fX, float fY, float fZ) { m_kVelocity = NiVector3(fX, fY, fZ); }
    virtual NiVector3 GetVelocity() const { return m_kVelocity; }
    virtual bool SetLoaded(bool bLoaded) { return SetFlag(LOADED_MASK, bLoaded); }
    virtual bool IsLoaded() const { return (m_usFlags & LOADED_MASK) != 0; }
    virtual void ReleaseHandle() {}
    virtual bool SetConeEnabled(bool bEnabled) { return SetFlag(CONE_MASK, bEnabled); }
    virtual bool IsConeEnabled() const { return (m_usFlags & CONE_MASK) != 0; }

    // --- Stored values (what the setters keep before applying them) ---
    void StoreCone(float fInner, float fOuter, float fOuterVolume);
    void GetStoredCone(float& fInner, float& fOuter, float& fOuterVolume) const;
    void StoreDistanceRange(float fNear, float fFar)
    {
        m_fNear = fNear;
        m_fFar = fFar;
    }
    void GetStoredDistanceRange(float& fNear, float& fFar) const
    {
        fNear = m_fNear;
        fFar = m_fFar;
    }
    void StoreVolume(float fVolume) { m_fVolume = fVolume; }
    float GetStoredVolume() const { return m_fVolume; }
    void StorePlaybackRate(std::int32_t iRate) { m_iPlaybackRate = iRate; }
    std::int32_t GetStoredPlaybackRate() const { return m_iPlaybackRate; }
    void StorePlayTime(float fSeconds) { m_fPlayTime = fSeconds; }
    float GetStoredPlayTime() const { return m_fPlayTime; }
    void StorePlayOffset(std::uint32_t uiOffset) { m_uiPlayOffset = uiOffset; }
    std::uint32_t GetStoredPlayOffset() const { return m_uiPlayOffset; }
    void StoreEffectsLevel(float fLevel) { m_fEffectsLevel = fLevel; }
    float GetStoredEffectsLevel() const { return m_fEffectsLevel; }
    void StoreOcclusion(float fValue) { m_fOcclusion = fValue; }
    float GetStoredOcclusion() const { return m_fOcclusion; }
    void StoreObstruction(float fValue) { m_fObstruction = fValue; }
    float GetStoredObstruction() const { return m_fObstruction; }
    float GetFadeStartTime() const { return m_fFadeStartTime; }
    float GetFadeDuration() const { return m_fFadeDuration; }
    float GetFadeTarget() const { return m_fFadeTarget; }
    float GetFadeStartVolume() const { return m_fFadeStartVolume; }
    void SetFadeStartVolume(float fVolume) { m_fFadeStartVolume = fVolume; }
    std::uint16_t GetFlags() const { return m_usFlags; }

    // --- NiObject operations ---
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;

protected:
    explicit NiAudioSource(std::uint32_t uiKind);
    bool SetFlag(std::uint16_t usMask, bool bSet);
    // Replaces both names (null clears them) and clears the loaded bit.
    void ReplaceNames(const char* pcName);
    // The NiAudioSource part of a clone, after the NiAVObject part.
    void CopyMembers(NiAudioSource* pkClone, NiCloningProcess& kCloning);

    std::uint16_t m_usFlags;
    char* m_pcFileName;
    char* m_pcLocalFileName;
    std::uint32_t m_uiKind;
    std::int32_t m_iLoopCount;
    float m_fConeInner, m_fConeOuter, m_fConeOuterVolume;
    NiVector3 m_kFace;
    NiVector3 m_kUp;
    float m_fNear, m_fFar;
    float m_fVolume;
    std::int32_t m_iPlaybackRate;
    float m_fPlayTime;
    std::uint32_t m_uiPlayOffset;
    float m_fEffectsLevel, m_fOcclusion, m_fObstruction;
    float m_fFadeStartVolume, m_fFadeTarget, m_fFadeStartTime, m_fFadeDuration;
    NiVector3 m_kVelocity;
};
