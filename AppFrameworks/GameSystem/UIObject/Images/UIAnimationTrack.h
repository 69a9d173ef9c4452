// UIAnimationTrack: one track of an animation image: a start and an end key of one kind, interpolated frame by
// frame (one frame step per frequency seconds) and applied to one piece or to every piece; at the end the track
// stops (once, clamp), starts again (loop) or turns round (reverse). A frame track shows one piece of a series at a
// time. The track owns its keys; its image owns it. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class UIAnimationImage;
class UIAnimationKey;

class UIAnimationTrack
{
public:
    enum CycleType
    {
        eCycleOnce = 0,
        eCycleClamp = 1,
        eCycleLoop = 2,
        eCycleReverse = 3
    };

    UIAnimationTrack();
    ~UIAnimationTrack();
    UIAnimationTrack(const UIAnimationTrack&) = delete;
    UIAnimationTrack& operator=(const UIAnimationTrack&) = delete;

    void SetCycleType(std::int32_t iType) { m_iCycleType = iType; }
    std::int32_t GetCycleType() const { return m_iCycleType; }
    // Seconds per frame step; a value that is not a positive finite number leaves the frequency as it is.
    void SetFrequency(float fFrequency);
    float GetFrequency() const { return m_fFrequency; }
    // A value that is not finite is taken as 0.
    void SetBias(float fBias);
    float GetBias() const { return m_fBias; }
    // The layout's object flag and the piece index (-1 every piece).
    void SetTarget(std::int32_t iObject, std::int16_t sTarget);
    std::int16_t GetTarget() const { return m_sTarget; }
    std::int32_t GetObjectFlag() const { return m_iObject; }
    std::int32_t GetKeyKind() const { return m_iKeyKind; }
    UIAnimationKey* GetStartKey() const { return m_spStart.get(); }
    UIAnimationKey* GetEndKey() const { return m_spEnd.get(); }
    std::int16_t GetStartFrame() const { return m_sStartFrame; }
    std::int16_t GetEndFrame() const { return m_sEndFrame; }
    void SetEndFrame(std::int16_t sFrame);
    // Takes the key (null ignored): the first becomes the start key, each later one the end key; the keys are
    // kept in frame order. A frame track then lists the pieces of the image between its keys' piece numbers.
    void AddKey(UIAnimationKey* pkKey, UIAnimationImage* pkImage);

    void Start(std::int16_t sFrame);
    void StartAtTime(float fSeconds);
    void Stop();
    void Pause() { m_bActive = false; }
    void Resume();
    bool IsActive() const { return m_bActive; }
    std::int16_t GetCurrentFrame() const { return m_sCurrentFrame; }

    // Steps the time; the key of the current frame (the caller deletes it), or null when inactive or finished.
    UIAnimationKey* Advance(float fDelta);
    // A new key for the frame (the caller deletes it); null before the start frame or without a start key.
    UIAnimationKey* KeyAt(std::int16_t sFrame) const;
    // The piece indices a frame track flips through.
    const std::vector<std::uint32_t>& GetPieces() const { return m_kPieces; }

private:
    void ListFramePieces(UIAnimationImage* pkImage);

    std::int32_t m_iCycleType = eCycleOnce;
    std::int32_t m_iKeyKind = 0;
    std::int32_t m_iObject = 0;
    std::int16_t m_sTarget = -1;
    float m_fFrequency = 1.0f;
    float m_fBias = 0.0f;
    std::int16_t m_sStartFrame = 0;
    std::int16_t m_sEndFrame = 0;
    std::unique_ptr<UIAnimationKey> m_spStart;
    std::unique_ptr<UIAnimationKey> m_spEnd;
    // Indices into the image's pieces, which the track resolves through its image.
    std::vector<std::uint32_t> m_kPieces;
    UIAnimationImage* m_pkImage = nullptr;
    bool m_bActive = false;
    std::int16_t m_sCurrentFrame = 0;
    std::int16_t m_sDirection = 1;
    float m_fAccumulator = 0.0f;
};

// A frame number from seconds over a frequency: truncated, clamped to 16 bits, 0 when not finite.
std::int16_t UIAnimationFrameAt(float fSeconds, float fFrequency);
