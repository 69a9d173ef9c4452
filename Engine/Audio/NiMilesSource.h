// NiMilesSource: the concrete audio source on the sound system. A positional source (SOURCE_3D) plays as a 3D
// sample on the current provider, its sound decoded into memory once and shared by every source of the same
// local file name; a plain source (SOURCE_2D) plays as a 2D sample from the file's memory image or as a stream
// from the file.
//
// Every setter stores its value and applies it when a handle exists; Play creates the handle and applies the
// stored values again. Shared sample data is freed by its last user. Positions, velocities and directions reach
// the sound system with z negated (its space is left-handed). Main thread only.
#pragma once

#include "NiAudioSource.h"
#include "mss_types.h"

class NiMilesProvider;

class NiMilesSource : public NiAudioSource
{
    NiDeclareTypeRecord(NiMilesSource, NiAudioSource)

public:
    explicit NiMilesSource(std::uint32_t uiKind = SOURCE_3D);
    ~NiMilesSource() override;

    bool SetDataSharing(bool bShare) override;
    // Only a plain source streams; streaming turns sharing off.
    bool SetStreaming(bool bStream) override;
    // SetFileNameAndProvider with the audio system's current provider.
    void SetFileName(const char* pcName) override;
    void SetFileNameAndProvider(const char* pcName, NiMilesProvider* pkProvider);
    bool Load() override;
    bool Unload() override;
    bool SetCone(float fInnerAngle, float fOuterAngle, float fOuterVolume) override;
    void GetCone(float& fInnerAngle, float& fOuterAngle, float& fOuterVolume) const override;
    bool SetDistanceRange(float fNear, float fFar) override;
    void GetDistanceRange(float& fNear, float& fFar) const override;
    // Stores the value as given; the sound system gets it clamped to [0, 1].
    bool SetVolume(float fVolume) override;
    float GetVolume() const override;
    bool SetPlaybackRate(std::int32_t iRate) override;
    std::int32_t GetPlaybackRate() const override;
    bool SetLoopCount(std::int32_t iLoops) override;
    bool Play() override;
    bool Stop() override;
    bool Rewind() override;
    std::uint32_t GetStatus() override;
    bool SetPlayTime(float fSeconds) override;
    float GetPlayTime() const override;
    bool GetPlayLength(float& fSeconds) const override;
    bool SetPlayOffset(std::uint32_t uiOffset) override;
    std::uint32_t GetPlayOffset() const override;
    void UpdateSound(float fTime) override;
    bool SetEffectsLevel(float fLevel) override;
    float GetEffectsLevel() const override;
    bool SetOcclusion(float fOcclusion) override;
    float GetOcclusion() const override;
    bool SetObstruction(float fObstruction) override;
    float GetObstruction() const override;
    NiVector3 GetSoundPosition() const override;
    void GetSoundOrientation(NiVector3& kFace, NiVector3& kUp) const override;
    NiVector3 GetVelocity() const override;
    void ReleaseHandle() override;
    virtual bool SetSamplePreference(const char* pcName, const void* pvValue);
    virtual std::int32_t GetSampleAttribute(const char* pcName, void* pvValue);
    virtual NiVector3 GetStoredVelocity() const { return m_kVelocity; }

    // The handle, made when missing (null without sample data, provider or when the sound system refuses).
    void* CreateHandle();
    void* GetHandle() const { return m_pvHandle; }
    NiMilesProvider* GetProvider() const { return m_pkProvider; }
    const void* GetSampleData() const { return m_pvSampleData; }
    std::int32_t GetLastStatus() const { return m_iLastStatus; }

    // --- NiObject operations ---
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;

protected:
    // The NiMilesSource part of a clone: the NiAudioSource part (kind overwritten with this one's), then the
    // provider and the shared sample data.
    void CopyMembers(NiMilesSource* pkClone, NiCloningProcess& kCloning);
    bool IsPositional() const { return m_uiKind == SOURCE_3D; }
    bool IsStream() const { return m_uiKind == SOURCE_2D && GetStreaming(); }
    H3DSAMPLE Sample3D() const { return static_cast<H3DSAMPLE>(m_pvHandle); }
    HSAMPLE Sample2D() const { return static_cast<HSAMPLE>(m_pvHandle); }
    HSTREAM Stream() const { return static_cast<HSTREAM>(m_pvHandle); }
    // World units per second to the sound system's meters per millisecond, and back.
    static float VelocityScale();

    NiMilesProvider* m_pkProvider;
    void* m_pvHandle;
    void* m_pvSampleData;
    std::int32_t m_iLastStatus;
};
