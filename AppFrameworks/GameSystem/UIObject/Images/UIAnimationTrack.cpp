/*
 * Plays a change between two keys over numbered frames. AddKey keeps the keys in frame order and
 * copies their frame numbers into the start and end frame, which Advance and KeyAt compare
 * against. Advance gathers elapsed time, moves the current frame by at most one step a call, hides
 * the pieces a frame track flips through and returns a fresh key made by KeyAt. It yields nothing
 * until Start, StartAtTime or Resume has made the track active.
 */
#include "UIAnimationTrack.h"

#include <algorithm>
#include <cmath>

#include "UIAnimationImage.h"
#include "UIAnimationKey.h"

std::int16_t UIAnimationFrameAt(float fSeconds, float fFrequency)
{
    // 2.5 seconds at 0.5 seconds a frame give frame 5. A zero frequency gives an infinity or NaN,
    // which has to be caught before the cast to an integer.
    const double dFrame = static_cast<double>(fSeconds) / static_cast<double>(fFrequency);
    if (!std::isfinite(dFrame))
        return 0;
    return static_cast<std::int16_t>(std::clamp(std::trunc(dFrame), -32768.0, 32767.0));
}

UIAnimationTrack::UIAnimationTrack() = default;

UIAnimationTrack::~UIAnimationTrack() = default;

void UIAnimationTrack::SetFrequency(float fFrequency)
{
    if (fFrequency > 0.0f && std::isfinite(fFrequency))
        m_fFrequency = fFrequency;
}

void UIAnimationTrack::SetBias(float fBias)
{
    m_fBias = std::isfinite(fBias) ? fBias : 0.0f;
}

void UIAnimationTrack::SetTarget(std::int32_t iObject, std::int16_t sTarget)
{
    m_iObject = iObject;
    m_sTarget = sTarget;
}

void UIAnimationTrack::SetEndFrame(std::int16_t sFrame)
{
    // Without an end key, the start key's value holds up to this frame. With one, the key's own
    // frame number changes too, so that both agree.
    m_sEndFrame = sFrame;
    if (m_spEnd)
        m_spEnd->SetFrame(sFrame);
}

void UIAnimationTrack::AddKey(UIAnimationKey* pkKey, UIAnimationImage* pkImage)
{
    if (pkKey == nullptr)
        return;
    if (pkImage != nullptr)
        m_pkImage = pkImage;
    if (!m_spStart)
    {
        m_spStart.reset(pkKey);
        m_sStartFrame = pkKey->GetFrame();
        m_iKeyKind = pkKey->GetKind();
        if (m_spEnd && m_spEnd->GetFrame() < m_sStartFrame)
        {
            std::swap(m_spStart, m_spEnd);
            m_sStartFrame = m_spStart->GetFrame();
            m_sEndFrame = m_spEnd->GetFrame();
        }
        else if (!m_spEnd)
        {
            m_sEndFrame = m_sStartFrame;
        }
    }
    else
    {
        // The former end key is deleted here. With keys at 10 and 30, adding one at 5 drops the
        // key at 30, and the swap below leaves 5 as start and 10 as end.
        m_spEnd.reset(pkKey);
        m_sEndFrame = pkKey->GetFrame();
        if (pkKey->GetFrame() < m_sStartFrame)
        {
            std::swap(m_spStart, m_spEnd);
            m_sStartFrame = m_spStart->GetFrame();
            m_sEndFrame = m_spEnd->GetFrame();
        }
    }
    if (m_iKeyKind == UIAnimationKey::eFRAME)
        ListFramePieces(m_pkImage);
}

void UIAnimationTrack::ListFramePieces(UIAnimationImage* pkImage)
{
    m_kPieces.clear();
    if (pkImage == nullptr)
        return;
    const std::int32_t iFirst = m_spStart ? m_spStart->GetPieceNumber() : 0;
    const std::int32_t iLast = m_spEnd ? m_spEnd->GetPieceNumber() : 0;
    const std::int32_t iCount = static_cast<std::int32_t>(pkImage->GetPieceCount());
    // Piece numbers 2 and 5 in an image of 4 pieces list 2 and 3. An end number below the first
    // lists nothing.
    for (std::int32_t i = std::max(iFirst, 0); i <= iLast && i < iCount; i++)
    {
        pkImage->GetPiece(static_cast<std::uint32_t>(i))->m_bShown = false;
        m_kPieces.push_back(static_cast<std::uint32_t>(i));
    }
}

void UIAnimationTrack::Start(std::int16_t sFrame)
{
    m_bActive = true;
    m_sCurrentFrame = sFrame;
    m_sDirection = 1;
    m_fAccumulator = 0.0f;
}

void UIAnimationTrack::StartAtTime(float fSeconds)
{
    Start(UIAnimationFrameAt(fSeconds, m_fFrequency));
}

void UIAnimationTrack::Stop()
{
    m_bActive = false;
    m_sCurrentFrame = 0;
    m_sDirection = 1;
    m_fAccumulator = 0.0f;
}

void UIAnimationTrack::Resume()
{
    m_bActive = true;
    // The frame and direction stay, but the part of a step gathered before the pause is dropped.
    m_fAccumulator = 0.0f;
}

UIAnimationKey* UIAnimationTrack::Advance(float fDelta)
{
    if (!m_bActive)
        return nullptr;
    if (std::isfinite(fDelta))
        m_fAccumulator += fDelta;
    if (m_fAccumulator > m_fFrequency)
    {
        // 32-bit arithmetic: a frame at the end of the 16-bit range turns round instead of wrapping.
        const std::int32_t iNext = m_sCurrentFrame + m_sDirection;
        // The rest is kept, so late time is caught up one frame per call: at 0.1 a frame, a delta
        // of 0.25 steps once and leaves 0.15, enough for another step on the next call.
        m_fAccumulator -= m_fFrequency;
        if (iNext > m_sEndFrame)
        {
            if (m_iCycleType == eCycleOnce || m_iCycleType == eCycleClamp)
            {
                // Returning here skips the hiding below, so the pieces stay as they last were.
                Stop();
                return nullptr;
            }
            if (m_iCycleType == eCycleLoop)
            {
                m_sCurrentFrame = m_sStartFrame;
                m_sDirection = 1;
            }
            else if (m_iCycleType == eCycleReverse)
            {
                // Only the direction changes, so the end frame is held for a second step: frames 0
                // to 2 run 0, 1, 2, 2, 1, 0, 0, 1.
                m_sDirection = static_cast<std::int16_t>(-m_sDirection);
            }
            else
            {
                m_sCurrentFrame = static_cast<std::int16_t>(std::clamp<std::int32_t>(iNext, -32768, 32767));
            }
        }
        else if (iNext < m_sStartFrame && m_iCycleType == eCycleReverse)
        {
            m_sDirection = static_cast<std::int16_t>(-m_sDirection);
        }
        else
        {
            m_sCurrentFrame = static_cast<std::int16_t>(std::clamp<std::int32_t>(iNext, -32768, 32767));
        }
    }
    if (m_pkImage != nullptr)
    {
        for (std::uint32_t uiIndex : m_kPieces)
        {
            if (UIAnimationPiece* pkPiece = m_pkImage->GetPiece(uiIndex))
                pkPiece->m_bShown = false;
        }
    }
    UIAnimationKey* pkKey = KeyAt(m_sCurrentFrame);
    if (pkKey != nullptr && m_iKeyKind == UIAnimationKey::eFRAME)
        m_sTarget = pkKey->GetPieceNumber();
    return pkKey;
}

UIAnimationKey* UIAnimationTrack::KeyAt(std::int16_t sFrame) const
{
    if (!m_spStart || sFrame < m_sStartFrame)
        return nullptr;
    if (sFrame == m_sStartFrame || !m_spEnd)
        return m_spStart->Duplicate();
    if (sFrame >= m_sEndFrame)
        return m_spEnd->Duplicate();
    // The checks above leave only frames strictly between the two keys, so the divisor is above
    // zero: frame 15 between 10 and 20 gives 0.5.
    const float fT = static_cast<float>(sFrame - m_sStartFrame) / static_cast<float>(m_sEndFrame - m_sStartFrame);
    UIAnimationKey* pkKey = m_spStart->Duplicate();
    pkKey->Interpolate(m_spStart.get(), m_spEnd.get(), fT, m_fBias);
    pkKey->SetFrame(sFrame);
    return pkKey;
}
