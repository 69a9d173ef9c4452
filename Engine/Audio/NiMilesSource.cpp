/*
 * Plays one sound through Miles in one of three forms: a positional 3D sample, a 2D sample from
 * memory, or a stream from disk. Load gets the sample data, borrowed from another source where
 * possible; Play creates a handle and applies the stored settings to it; Stop, Unload or the end
 * of the sound releases it. Setters store their value first and reach the library only while a
 * handle exists, so settings outlast handles. UpdateSound must run regularly, because it notices
 * finished sounds and moves the 3D ones.
 */
#include "NiMilesSource.h"

#include "NiAudioListener.h"
#include "NiCloningProcess.h"
#include "NiEngineAlloc.h"
#include "NiMilesAudioSystem.h"
#include "NiMilesProvider.h"
#include "NiObjectStream.h"
#include "mss.h"

#include <cstring>

namespace
{
// Callers test the result for null, which also covers an audio system of another kind.
NiMilesAudioSystem* MilesSystem()
{
    return NiCastTo<NiMilesAudioSystem>(NiAudioSystem::GetAudioSystem());
}

// Play applies near distance, play time, effects level, occlusion and obstruction only above this
// value; at or below it a new handle keeps the library's own setting.
constexpr float MIN_APPLIED = 0.0001f;
// With the terminator this makes the 260-byte buffer in ReadFromStream; longer names are cut to
// 259 characters.
constexpr std::uint32_t MAX_STORED_NAME = 259;
} // namespace

// GetStatus only asks whether m_iLastStatus is 0, the mark UpdateSound leaves when a sound has
// played out; the starting 6 means that has not happened.
NiMilesSource::NiMilesSource(std::uint32_t uiKind)
    : NiAudioSource(uiKind), m_pkProvider(nullptr), m_pvHandle(nullptr), m_pvSampleData(nullptr), m_iLastStatus(6)
{
    SetDataSharing(!GetStreaming());
}

NiMilesSource::~NiMilesSource()
{
    // The handle and sample data belong to this class, so they are given back before the base
    // destructor runs.
    Unload();
    m_pkProvider = nullptr;
}

float NiMilesSource::VelocityScale()
{
    // Divides outgoing velocities and multiplies incoming ones: with 50 units per meter the scale
    // is 50000, so 250 goes out as 0.005. Without an audio system one unit counts as one meter.
    NiAudioSystem* pkSystem = NiAudioSystem::GetAudioSystem();
    const float fUnits = pkSystem ? pkSystem->GetUnitsPerMeter() : 1.0f;
    return fUnits * 1000.0f;
}

bool NiMilesSource::SetDataSharing(bool bShare)
{
    // A stream keeps no sample data in memory that another source could borrow, so sharing stays
    // off for it whatever is asked.
    return NiAudioSource::SetDataSharing(GetStreaming() ? false : bShare);
}

bool NiMilesSource::SetStreaming(bool bStream)
{
    // A positional source plays from memory and refuses streaming. For the others, turning
    // streaming on also turns sharing off, while turning it off does not bring sharing back.
    if (IsPositional())
        return NiAudioSource::SetStreaming(false);
    NiAudioSource::SetStreaming(bStream);
    if (bStream)
        SetDataSharing(false);
    return bStream;
}

void NiMilesSource::SetFileName(const char* pcName)
{
    NiMilesAudioSystem* pkSystem = MilesSystem();
    SetFileNameAndProvider(pcName, pkSystem ? pkSystem->GetCurrentProvider() : nullptr);
}

void NiMilesSource::SetFileNameAndProvider(const char* pcName, NiMilesProvider* pkProvider)
{
    if (m_pcFileName)
    {
        const bool bSame = pcName && std::strcmp(m_pcFileName, pcName) == 0;
        // The same name with a live handle changes nothing, so a playing sound is not cut off;
        // pkProvider is not taken over in this case either.
        if (bSame && m_pvHandle)
            return;
        // The source ends up not loaded either way; unloading gives its sample data back (to the last user)
        // instead of dropping the pointer.
        Unload();
    }
    ReplaceNames(pcName);
    m_pkProvider = pkProvider;
    m_iLastStatus = 6;
}

bool NiMilesSource::Load()
{
    // False also means already loaded, so a caller that wants to know whether the source is ready
    // must ask IsLoaded.
    if (IsLoaded() || !m_pcFileName)
        return false;
    m_iLastStatus = 6;
    NiMilesAudioSystem* pkSystem = MilesSystem();
    if (GetDataSharing() && !GetStreaming() && pkSystem)
    {
        NiMilesSource* pkShared = pkSystem->FindSharableSource(this);
        if (pkShared && !pkShared->GetStreaming() && pkShared->m_pvSampleData)
        {
            // Only the pointer is borrowed, without a count. From here on either source may be the
            // last user, which Unload settles through IsOnlySampleUser.
            m_pvSampleData = pkShared->m_pvSampleData;
            SetLoaded(true);
            return true;
        }
    }
    if (IsPositional())
    {
        // A 3D sample is set up from an uncompressed WAV image, so compressed files are decoded as
        // a whole here, once, and not during playback.
        const S32 iSize = AIL_file_size(m_pcFileName);
        void* pvImage = AIL_file_read(m_pcFileName, nullptr);
        if (!pvImage)
            return false;
        switch (AIL_file_type(pvImage, iSize))
        {
        case AILFILETYPE_PCM_WAV:
            // The file image itself becomes the sample data, so this case must not free it, unlike
            // the others.
            m_pvSampleData = pvImage;
            break;
        case AILFILETYPE_ADPCM_WAV:
        {
            AILSOUNDINFO kInfo{};
            void* pvOut = nullptr;
            U32 uiOutSize = 0;
            // If the header cannot be read or decoding fails, pvOut stays null and the check after
            // the switch makes Load fail.
            if (AIL_WAV_info(pvImage, &kInfo))
                AIL_decompress_ADPCM(&kInfo, &pvOut, &uiOutSize);
            AIL_mem_free_lock(pvImage);
            m_pvSampleData = pvOut;
            break;
        }
        case AILFILETYPE_MPEG_L3_AUDIO:
        {
            void* pvOut = nullptr;
            U32 uiOutSize = 0;
            AIL_decompress_ASI(pvImage, U32(iSize), m_pcFileName, &pvOut, &uiOutSize, nullptr);
            // The decoded copy is a block of its own, so the compressed image is no longer needed.
            AIL_mem_free_lock(pvImage);
            m_pvSampleData = pvOut;
            break;
        }
        default:
            AIL_mem_free_lock(pvImage);
            m_pvSampleData = nullptr;
            return false;
        }
        // A file that does not decode leaves nothing to play.
        if (!m_pvSampleData)
            return false;
        SetLoaded(true);
        return true;
    }
    // 2D samples keep the file image as it is and leave decoding to the library. A stream reads
    // nothing yet; CreateHandle opens its file. Both count as loaded without a look at the data:
    // if the read gave null, CreateHandle makes no handle and Play answers false.
    if (!GetStreaming())
        m_pvSampleData = AIL_file_read(m_pcFileName, nullptr);
    SetLoaded(true);
    return true;
}

bool NiMilesSource::Unload()
{
    if (!IsLoaded())
        return false;
    // The handle plays out of the sample memory, so it has to go before that memory is freed.
    ReleaseHandle();
    NiMilesAudioSystem* pkSystem = MilesSystem();
    // Another registered source with the same pointer keeps the block alive. With no audio system
    // to ask, this source counts as the only user.
    if (m_pvSampleData && (!pkSystem || pkSystem->IsOnlySampleUser(this)))
        AIL_mem_free_lock(m_pvSampleData);
    m_pvSampleData = nullptr;
    SetLoaded(false);
    return true;
}

void* NiMilesSource::CreateHandle()
{
    // An existing handle is reused, so calling Play twice does not take a second voice from the
    // library.
    if (m_pvHandle || !IsLoaded())
        return m_pvHandle;
    NiMilesAudioSystem* pkSystem = MilesSystem();
    if (!pkSystem)
        return nullptr;
    if (!IsPositional())
    {
        if (IsStream())
            m_pvHandle = AIL_open_stream(pkSystem->GetDigitalDriver(), m_pcFileName, 0);
        else if (m_pvSampleData)
            m_pvHandle = AIL_allocate_file_sample(pkSystem->GetDigitalDriver(), m_pvSampleData, 0);
        return m_pvHandle;
    }
    if (GetStreaming() || !m_pkProvider)
        return nullptr;
    // The provider is opened on first use, so choosing one by name does not open it.
    if (!m_pkProvider->IsOpen() && !m_pkProvider->Open())
        return nullptr;
    H3DSAMPLE hSample = AIL_allocate_3D_sample_handle(m_pkProvider->GetHandle());
    if (hSample && !AIL_set_3D_sample_file(hSample, m_pvSampleData))
    {
        // The library refused the data; the voice is given back so that it is not lost, and the
        // null handle makes Play fail.
        AIL_release_3D_sample_handle(hSample);
        hSample = nullptr;
    }
    m_pvHandle = hSample;
    return m_pvHandle;
}

void NiMilesSource::ReleaseHandle()
{
    // Each kind of handle has its own release call, picked by the same tests CreateHandle used.
    // Those tests must give the same answer for as long as the handle lives.
    if (!m_pvHandle)
        return;
    if (IsPositional())
        AIL_release_3D_sample_handle(Sample3D());
    else if (IsStream())
    {
        AIL_pause_stream(Stream(), 1);
        AIL_close_stream(Stream());
    }
    else
        AIL_release_sample_handle(Sample2D());
    m_pvHandle = nullptr;
}

bool NiMilesSource::Play()
{
    // A new handle knows nothing of settings made while there was none, so the stored values are
    // sent again below before the sound starts.
    if (!IsLoaded() || !CreateHandle())
        return false;
    if (IsConeEnabled())
        SetCone(m_fConeInner, m_fConeOuter, m_fConeOuterVolume);
    if (m_fNear > MIN_APPLIED)
        SetDistanceRange(m_fNear, m_fFar);
    SetVolume(m_fVolume);
    if (m_iPlaybackRate > 0)
        SetPlaybackRate(m_iPlaybackRate);
    if (m_fPlayTime > MIN_APPLIED)
        SetPlayTime(m_fPlayTime);
    // Comes after the play time and sets the same position, so a nonzero offset wins over a stored
    // time.
    if (m_uiPlayOffset != 0)
        SetPlayOffset(m_uiPlayOffset);
    if (m_fEffectsLevel > MIN_APPLIED)
        SetEffectsLevel(m_fEffectsLevel);
    if (m_fOcclusion > MIN_APPLIED)
        SetOcclusion(m_fOcclusion);
    if (m_fObstruction > MIN_APPLIED)
        SetObstruction(m_fObstruction);
    if (!m_pvHandle) // a setter above may not release it, but stay safe
        return false;
    if (IsPositional())
    {
        // The 3D call takes an unsigned count, in which -1 would turn into 4294967295, so negative
        // counts become 1. The 2D and stream calls take the signed value unchanged.
        AIL_set_3D_sample_loop_count(Sample3D(), U32(m_iLoopCount < 0 ? 1 : m_iLoopCount));
        AIL_start_3D_sample(Sample3D());
    }
    else if (IsStream())
    {
        AIL_set_stream_loop_count(Stream(), m_iLoopCount);
        AIL_start_stream(Stream());
    }
    else
    {
        AIL_set_sample_loop_count(Sample2D(), m_iLoopCount);
        AIL_start_sample(Sample2D());
    }
    return true;
}

bool NiMilesSource::Stop()
{
    if (!IsLoaded() || !m_pvHandle)
        return false;
    if (IsPositional())
        AIL_stop_3D_sample(Sample3D());
    else if (IsStream())
        AIL_pause_stream(Stream(), 1);
    else
        AIL_stop_sample(Sample2D());
    // The voice goes back to the library but the sample data stays loaded, so the next Play needs
    // no Load and starts from the stored settings.
    ReleaseHandle();
    return true;
}

bool NiMilesSource::Rewind()
{
    // Rewind moves only the live handle. The stored play time and offset are kept, and a later
    // Play on a new handle applies them again.
    if (!IsLoaded() || !m_pvHandle)
        return false;
    if (IsPositional())
        AIL_set_3D_sample_offset(Sample3D(), 0);
    else if (IsStream())
        AIL_set_stream_ms_position(Stream(), 0);
    else
        AIL_set_sample_ms_position(Sample2D(), 0);
    return true;
}

std::uint32_t NiMilesSource::GetStatus()
{
    if (!IsLoaded())
        return STATUS_NOT_READY;
    // Without a handle the library cannot be asked. A sound that UpdateSound released at its end
    // reports done, and any other reports not ready; the mark lasts until Load or a new file name
    // resets it.
    if (!m_pvHandle)
        return m_iLastStatus == 0 ? STATUS_DONE : STATUS_NOT_READY;
    U32 uiStatus = 0;
    if (IsPositional())
        uiStatus = AIL_3D_sample_status(Sample3D());
    else if (IsStream())
        uiStatus = U32(AIL_stream_status(Stream()));
    else
        uiStatus = AIL_sample_status(Sample2D());
    switch (uiStatus)
    {
    case SMP_FREE:
        return STATUS_FREE;
    case SMP_DONE:
        return STATUS_DONE;
    case SMP_PLAYING:
        return STATUS_PLAYING;
    case SMP_STOPPED:
        return STATUS_STOPPED;
    case SMP_PLAYINGBUTRELEASED:
        return STATUS_PLAYING_RELEASED;
    default:
        return STATUS_NOT_READY;
    }
}

bool NiMilesSource::SetCone(float fInnerAngle, float fOuterAngle, float fOuterVolume)
{
    // The value is stored before the handle is checked, so false means kept for a later Play, not
    // lost. The other setters that store a value follow the same pattern.
    StoreCone(fInnerAngle, fOuterAngle, fOuterVolume);
    if (!IsPositional() || !m_pvHandle)
        return false;
    AIL_set_3D_sample_cone(Sample3D(), fInnerAngle, fOuterAngle, fOuterVolume);
    return true;
}

void NiMilesSource::GetCone(float& fInnerAngle, float& fOuterAngle, float& fOuterVolume) const
{
    if (IsPositional() && m_pvHandle)
        AIL_3D_sample_cone(Sample3D(), &fInnerAngle, &fOuterAngle, &fOuterVolume);
    else
        GetStoredCone(fInnerAngle, fOuterAngle, fOuterVolume);
}

bool NiMilesSource::SetDistanceRange(float fNear, float fFar)
{
    StoreDistanceRange(fNear, fFar);
    if (!IsPositional() || !m_pvHandle)
        return false;
    // The library takes the far distance first, the reverse of this method's own order; the getter
    // swaps them the same way.
    AIL_set_3D_sample_distances(Sample3D(), fFar, fNear);
    return true;
}

void NiMilesSource::GetDistanceRange(float& fNear, float& fFar) const
{
    if (IsPositional() && m_pvHandle)
        AIL_3D_sample_distances(Sample3D(), &fFar, &fNear);
    else
        GetStoredDistanceRange(fNear, fFar);
}

bool NiMilesSource::SetVolume(float fVolume)
{
    StoreVolume(fVolume);
    if (!m_pvHandle)
        return false;
    // Only the applied value is limited to 0..1. A volume of 1.5 is stored as 1.5 and played at 1,
    // so GetVolume can answer differently with and without a handle.
    const float fApplied = fVolume < 0.0f ? 0.0f : fVolume > 1.0f ? 1.0f : fVolume;
    if (IsPositional())
        AIL_set_3D_sample_volume(Sample3D(), fApplied);
    else if (IsStream())
        AIL_set_stream_volume_levels(Stream(), fApplied, fApplied);
    else
        AIL_set_sample_volume_levels(Sample2D(), fApplied, fApplied);
    return true;
}

float NiMilesSource::GetVolume() const
{
    if (!m_pvHandle)
        return GetStoredVolume();
    if (IsPositional())
        return AIL_3D_sample_volume(Sample3D());
    float fLeft = 0.0f, fRight = 0.0f;
    if (IsStream())
        AIL_stream_volume_levels(Stream(), &fLeft, &fRight);
    else
        AIL_sample_volume_levels(Sample2D(), &fLeft, &fRight);
    // SetVolume gives both channels the same level, so the left one stands for both.
    return fLeft;
}

bool NiMilesSource::SetPlaybackRate(std::int32_t iRate)
{
    StorePlaybackRate(iRate);
    if (!m_pvHandle)
        return false;
    if (IsPositional())
        AIL_set_3D_sample_playback_rate(Sample3D(), iRate);
    else if (IsStream())
        AIL_set_stream_playback_rate(Stream(), iRate);
    else
        AIL_set_sample_playback_rate(Sample2D(), iRate);
    return true;
}

std::int32_t NiMilesSource::GetPlaybackRate() const
{
    if (!m_pvHandle)
        return GetStoredPlaybackRate();
    if (IsPositional())
        return AIL_3D_sample_playback_rate(Sample3D());
    return IsStream() ? AIL_stream_playback_rate(Stream()) : AIL_sample_playback_rate(Sample2D());
}

bool NiMilesSource::SetLoopCount(std::int32_t iLoops)
{
    NiAudioSource::SetLoopCount(iLoops);
    // The count reaches the library at once only while the sound plays; otherwise Play applies the
    // stored one, so the answer is true either way.
    if (GetStatus() != STATUS_PLAYING)
        return true;
    if (IsPositional())
        AIL_set_3D_sample_loop_count(Sample3D(), U32(iLoops < 0 ? 1 : iLoops));
    else if (IsStream())
        AIL_set_stream_loop_count(Stream(), iLoops);
    else
        AIL_set_sample_loop_count(Sample2D(), iLoops);
    return true;
}

bool NiMilesSource::SetPlayTime(float fSeconds)
{
    StorePlayTime(fSeconds);
    if (!IsLoaded() || !m_pvHandle)
        return false;
    if (IsPositional())
    {
        AILSOUNDINFO kInfo{};
        if (!AIL_WAV_info(m_pvSampleData, &kInfo))
            return false;
        // 3D samples are positioned in bytes: at 22050 samples a second and 16 bits, 2 seconds is
        // 22050 * 2 * 2 = 88200. The rate is the handle's current playback rate, not the one in
        // the file.
        const float fBytes = float(AIL_3D_sample_playback_rate(Sample3D())) * float(kInfo.bits / 8) * fSeconds;
        // Converting a float outside the range of U32 is undefined, so negative, huge and NaN
        // values start at 0; 4.0e9 lies just below the limit of 4294967295.
        AIL_set_3D_sample_offset(Sample3D(), fBytes > 0.0f && fBytes < 4.0e9f ? U32(fBytes) : 0);
    }
    else
    {
        const float fMs = fSeconds * 1000.0f;
        // The same guard for a signed 32-bit value, whose limit is 2147483647; 1.5 seconds becomes
        // 1500.
        const S32 iMs = fMs > 0.0f && fMs < 2.0e9f ? S32(fMs) : 0;
        if (IsStream())
            AIL_set_stream_ms_position(Stream(), iMs);
        else
            AIL_set_sample_ms_position(Sample2D(), iMs);
    }
    return true;
}

float NiMilesSource::GetPlayTime() const
{
    if (!IsLoaded() || !m_pvHandle)
        return GetStoredPlayTime();
    if (IsPositional())
    {
        AILSOUNDINFO kInfo{};
        if (!AIL_WAV_info(m_pvSampleData, &kInfo))
            return GetStoredPlayTime();
        const float fBytesPerSecond = float(AIL_3D_sample_playback_rate(Sample3D())) * float(kInfo.bits / 8);
        // The reverse of SetPlayTime: offset 88200 at 44100 bytes a second is 2 seconds. A rate of
        // zero answers 0 instead of dividing by it.
        return fBytesPerSecond > 0.0f ? float(AIL_3D_sample_offset(Sample3D())) / fBytesPerSecond : 0.0f;
    }
    S32 iTotal = 0, iCurrent = 0;
    if (IsStream())
        AIL_stream_ms_position(Stream(), &iTotal, &iCurrent);
    else
        AIL_sample_ms_position(Sample2D(), &iTotal, &iCurrent);
    return float(iCurrent) * 0.001f;
}

bool NiMilesSource::GetPlayLength(float& fSeconds) const
{
    if (!IsLoaded())
        return false;
    if (IsStream())
    {
        // The length of a stream is known only once it is open, so before Play this answers false
        // and leaves fSeconds alone.
        if (!m_pvHandle)
            return false;
        S32 iTotal = 0, iCurrent = 0;
        AIL_stream_ms_position(Stream(), &iTotal, &iCurrent);
        fSeconds = float(iTotal) * 0.001f;
        return true;
    }
    AILSOUNDINFO kInfo{};
    // Sample data in memory needs no handle: the header is enough, and 44100 samples at rate 22050
    // give 2 seconds. The rate test prevents a division by zero.
    if (!m_pvSampleData || !AIL_WAV_info(m_pvSampleData, &kInfo) || kInfo.rate == 0)
        return false;
    fSeconds = float(kInfo.samples) / float(kInfo.rate);
    return true;
}

bool NiMilesSource::SetPlayOffset(std::uint32_t uiOffset)
{
    StorePlayOffset(uiOffset);
    if (!IsLoaded() || !m_pvHandle)
        return false;
    if (IsPositional())
        AIL_set_3D_sample_offset(Sample3D(), uiOffset);
    else if (IsStream())
        AIL_set_stream_position(Stream(), S32(uiOffset & 0x7FFFFFFF));
    else
        AIL_set_sample_position(Sample2D(), uiOffset);
    return true;
}

std::uint32_t NiMilesSource::GetPlayOffset() const
{
    if (!IsLoaded() || !m_pvHandle)
        return GetStoredPlayOffset();
    if (IsPositional())
        return AIL_3D_sample_offset(Sample3D());
    if (IsStream())
        return std::uint32_t(AIL_stream_position(Stream()));
    // A sample in memory answers the byte position its setter takes.
    return AIL_sample_position(Sample2D());
}

void NiMilesSource::UpdateSound(float fTime)
{
    NiAudioSource::UpdateSound(fTime);
    // The status is fetched while the handle still exists, since GetStatus asks the library
    // through it.
    const std::uint32_t uiStatus = GetStatus();
    if (m_pvHandle && (uiStatus == STATUS_DONE || uiStatus == STATUS_FREE))
    {
        // Marks the sound as played out, so that GetStatus keeps reporting done once the handle is
        // gone.
        m_iLastStatus = 0;
        ReleaseHandle();
    }
    if (!IsPositional() || !m_pvHandle)
        return;
    const NiVector3& kPos = GetWorldTranslate();
    // The z flip must match the one in the listener, or sounds would be placed mirrored relative
    // to it. Sending this on each update is what makes the sound follow its object.
    AIL_set_3D_position(Sample3D(), kPos.x, kPos.y, -kPos.z);
    const float fScale = 1.0f / VelocityScale();
    const NiVector3 kVelocity = GetStoredVelocity();
    AIL_set_3D_velocity_vector(Sample3D(), kVelocity.x * fScale, kVelocity.y * fScale, -kVelocity.z * fScale);
    // Direction matters only to a sound cone, so without one the orientation is not sent.
    if (IsConeEnabled())
    {
        const NiVector3 kFace = GetWorldRotate() * m_kFace;
        const NiVector3 kUp = GetWorldRotate() * m_kUp;
        AIL_set_3D_orientation(Sample3D(), kFace.x, kFace.y, -kFace.z, kUp.x, kUp.y, -kUp.z);
    }
}

// Builds a setter and getter pair for one 3D-only value. The setter stores first and answers false
// without a live 3D handle; the getter then falls back to the stored value. For 2D sounds and
// streams the value is therefore kept but never applied.
#define NI_MILES_3D_FLOAT(setter, getter, store, stored, ailSet, ailGet)                                               \
    bool NiMilesSource::setter(float fValue)                                                                           \
    {                                                                                                                  \
        store(fValue);                                                                                                 \
        if (!IsPositional() || !m_pvHandle)                                                                            \
            return false;                                                                                              \
        ailSet(Sample3D(), fValue);                                                                                    \
        return true;                                                                                                   \
    }                                                                                                                  \
    float NiMilesSource::getter() const                                                                                \
    {                                                                                                                  \
        return IsPositional() && m_pvHandle ? ailGet(Sample3D()) : stored();                                           \
    }
NI_MILES_3D_FLOAT(SetEffectsLevel, GetEffectsLevel, StoreEffectsLevel, GetStoredEffectsLevel,
                  AIL_set_3D_sample_effects_level, AIL_3D_sample_effects_level)
NI_MILES_3D_FLOAT(SetOcclusion, GetOcclusion, StoreOcclusion, GetStoredOcclusion, AIL_set_3D_sample_occlusion,
                  AIL_3D_sample_occlusion)
NI_MILES_3D_FLOAT(SetObstruction, GetObstruction, StoreObstruction, GetStoredObstruction, AIL_set_3D_sample_obstruction,
                  AIL_3D_sample_obstruction)
#undef NI_MILES_3D_FLOAT

NiVector3 NiMilesSource::GetSoundPosition() const
{
    // Reports what the library holds, not the world transform, so without a live 3D handle the
    // answer is the origin.
    if (!IsPositional() || !m_pvHandle)
        return NiVector3(0.0f, 0.0f, 0.0f);
    F32 fX = 0, fY = 0, fZ = 0;
    AIL_3D_position(Sample3D(), &fX, &fY, &fZ);
    return NiVector3(fX, fY, -fZ);
}

NiVector3 NiMilesSource::GetVelocity() const
{
    if (!IsPositional() || !m_pvHandle)
        return NiVector3(0.0f, 0.0f, 0.0f);
    F32 fX = 0, fY = 0, fZ = 0;
    AIL_3D_velocity(Sample3D(), &fX, &fY, &fZ);
    const float fScale = VelocityScale();
    // Undoes the scaling and z flip of UpdateSound: 0.005 at a scale of 50000 is 250 again.
    return NiVector3(fX * fScale, fY * fScale, -fZ * fScale);
}

void NiMilesSource::GetSoundOrientation(NiVector3& kFace, NiVector3& kUp) const
{
    // Both vectors keep the caller's values when there is nothing to read, so they should be set
    // beforehand.
    if (!IsPositional() || !m_pvHandle)
        return;
    F32 af[6] = {};
    AIL_3D_orientation(Sample3D(), &af[0], &af[1], &af[2], &af[3], &af[4], &af[5]);
    kFace = NiVector3(af[0], af[1], -af[2]);
    kUp = NiVector3(af[3], af[4], -af[5]);
}

bool NiMilesSource::SetSamplePreference(const char* pcName, const void* pvValue)
{
    if (!IsLoaded() || !m_pvHandle || !IsPositional())
        return false;
    AIL_set_3D_sample_preference(Sample3D(), pcName, pvValue);
    return true;
}

std::int32_t NiMilesSource::GetSampleAttribute(const char* pcName, void* pvValue)
{
    if (!IsLoaded() || !m_pvHandle || !IsPositional())
        return 0;
    return AIL_3D_sample_attribute(Sample3D(), pcName, pvValue);
}

void NiMilesSource::CopyMembers(NiMilesSource* pkClone, NiCloningProcess& kCloning)
{
    NiAudioSource::CopyMembers(pkClone, kCloning);
    pkClone->m_pkProvider = m_pkProvider;
    // Copies the pointer, not the samples, so both objects refer to one block. The handle is left
    // out: the clone makes its own when played.
    pkClone->m_pvSampleData = m_pvSampleData;
}

NiObject* NiMilesSource::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiMilesSource(SOURCE_3D);
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiMilesSource::ReadFromStream(NiObjectStream& kStream)
{
    NiAudioSource::ReadFromStream(kStream);
    // Only positional sources have a provider name in the stream. WriteToStream tests the same
    // condition, and the two must agree or everything read afterwards would be out of step.
    if (!IsPositional())
        return;
    char* pcProvider = kStream.ReadCString();
    NiMilesAudioSystem* pkSystem = MilesSystem();
    if (pcProvider && pcProvider[0] && pkSystem)
    {
        for (NiMilesAudioSystem::ProviderPos kPos = pkSystem->GetFirstProviderPos(); kPos;)
        {
            NiMilesProvider* pkProvider = pkSystem->GetNextProvider(kPos);
            // The stored name needs to be only a part of the listed one: "3D Audio" finds "Fast 3D
            // Audio". The first match in list order wins, and with no match the provider stays as
            // it is.
            if (std::strstr(pkProvider->GetName(), pcProvider))
            {
                // The name is copied first because SetFileNameAndProvider replaces m_pcFileName,
                // and its argument must not point into the string being replaced.
                char acName[MAX_STORED_NAME + 1] = "";
                if (m_pcFileName)
                {
                    std::strncpy(acName, m_pcFileName, MAX_STORED_NAME);
                    acName[MAX_STORED_NAME] = '\0';
                }
                SetFileNameAndProvider(m_pcFileName ? acName : nullptr, pkProvider);
                break;
            }
        }
    }
    // The string read from the stream belongs to this method, so it is freed whether or not a
    // provider matched.
    NiEngineFree(pcProvider);
}

void NiMilesSource::WriteToStream(NiObjectStream& kStream)
{
    NiAudioSource::WriteToStream(kStream);
    if (IsPositional())
        kStream.WriteCString(m_pkProvider ? m_pkProvider->GetName() : nullptr);
}

bool NiMilesSource::EqualsObject(const NiObject* pkObject) const
{
    if (!NiAudioSource::EqualsObject(pkObject))
        return false;
    const NiMilesSource* pkOther = NiCastTo<NiMilesSource>(pkObject);
    // Compares pointers, not contents: two sources that each read the same file into their own
    // block are not equal, while sources sharing one block can be.
    return pkOther && pkOther->m_pkProvider == m_pkProvider && pkOther->m_pvSampleData == m_pvSampleData;
}
