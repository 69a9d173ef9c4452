// The actor manager's event queue: predicted times of the registered events, and their dispatch.
#include "NiActorManager.h"

#include "NiControllerManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
float ClipSpan(const NiControllerSequence* pkSequence)
{
    return pkSequence->GetEndKeyTime() - pkSequence->GetBeginKeyTime();
}

// A rate of zero or below counts as 1, so the divisions by this value below stay finite.
float ClipRate(const NiControllerSequence* pkSequence)
{
    const float fRate = pkSequence->GetPlayRate();
    return fRate > 0.0f ? fRate : 1.0f;
}

// A frame brought into the clip's key range: wrapped by whole spans for a looping clip, clamped otherwise.
float ClipIntoSpan(const NiControllerSequence* pkSequence, float fFrame)
{
    const float fBegin = pkSequence->GetBeginKeyTime();
    const float fSpan = ClipSpan(pkSequence);
    // The negated test also catches a NaN span, and an empty span would make fmod below return
    // NaN.
    if (!(fSpan > 0.0f) || !std::isfinite(fFrame))
        return fBegin;
    if (pkSequence->GetCycleType() == NiTimeController::LOOP)
    {
        // fmod keeps the sign of its first argument, so a frame before the begin key needs one
        // more span. With keys from 1 to 3, frame 6.5 gives 1.5 and lands on 2.5, while frame 0.5
        // gives -0.5, then 1.5, and also lands on 2.5.
        float fWrapped = std::fmod(fFrame - fBegin, fSpan);
        if (fWrapped < 0.0f)
            fWrapped += fSpan;
        return fBegin + fWrapped;
    }
    return std::fmin(std::fmax(fFrame, fBegin), pkSequence->GetEndKeyTime());
}

// Frames from one frame forward to a key frame, over the loop's seam when needed; -1 when a clamped clip is past it.
float ClipFramesUntil(const NiControllerSequence* pkSequence, float fFrom, float fKey)
{
    float fDelta = fKey - fFrom;
    if (fDelta < 0.0f)
    {
        if (pkSequence->GetCycleType() != NiTimeController::LOOP)
            return -1.0f;
        // On a loop from 0 to 2, going from frame 1.5 to a key at 0.5 gives -1 + 2 = 1 frame.
        fDelta += ClipSpan(pkSequence);
    }
    return fDelta;
}

// A null name means the "start" key, and a clip without the key is entered at its begin key time.
float ClipKeyFrameOrBegin(const NiControllerSequence* pkSequence, const char* pcKey)
{
    const float fFrame = pkSequence->FindKeyTimeByName(pcKey ? pcKey : "start");
    return fFrame == -FLT_MAX ? pkSequence->GetBeginKeyTime() : fFrame;
}
} // namespace

// Until this runs for an id, ScheduleEvent queues no further stopped event for it.
void NiActorManager::MarkPlaying(std::int32_t iId)
{
    m_kStopSent.erase(std::remove(m_kStopSent.begin(), m_kStopSent.end(), iId), m_kStopSent.end());
}

void NiActorManager::SendEvent(const NiActorEvent& kEvent)
{
    if (!m_pkEventSink)
        return;
    // Recorded before the sink is called, so a queue rebuild made from inside the callback already
    // leaves this stop out. Without a sink nothing is recorded.
    if (kEvent.m_uiType == ACT_EVT_STOPPED &&
        std::find(m_kStopSent.begin(), m_kStopSent.end(), kEvent.m_iSequenceId) == m_kStopSent.end())
        m_kStopSent.push_back(kEvent.m_iSequenceId);
    switch (kEvent.m_uiType)
    {
    case ACT_EVT_STARTED:
        m_pkEventSink->OnSequenceStarted(this, kEvent.m_iSequenceId, m_fNow, kEvent.m_fTime);
        break;
    case ACT_EVT_STOPPED:
        m_pkEventSink->OnSequenceStopped(this, kEvent.m_iSequenceId, m_fNow, kEvent.m_fTime);
        break;
    case ACT_EVT_TEXT_KEY:
        m_pkEventSink->OnTextKey(this, kEvent.m_iSequenceId, kEvent.m_kKeyName, kEvent.m_spMatcher, m_fNow,
                                 kEvent.m_fTime);
        break;
    default:
        m_pkEventSink->OnEndKey(this, kEvent.m_iSequenceId, m_fNow, kEvent.m_fTime);
        break;
    }
}

// Events go out in queue order, and one whose time equals the current time waits until the clock
// has moved past it.
void NiActorManager::DispatchEvents()
{
    if (!m_pkEventSink || m_kEventQueue.empty())
        return;
    bool bSent = false;
    // The sink may change the queue; the front is removed only when it is still the event just sent.
    while (!m_kEventQueue.empty() && m_fNow > m_kEventQueue.front().m_fTime)
    {
        // A copy, because the sink's calls may clear the queue and destroy the front element while
        // it is still being used.
        const NiActorEvent kEvent = m_kEventQueue.front();
        SendEvent(kEvent);
        bSent = true;
        if (!m_kEventQueue.empty() && m_kEventQueue.front().m_uiSerial == kEvent.m_uiSerial)
            m_kEventQueue.pop_front();
    }
    // The queue holds at most the next occurrence per registration and sequence, so a looping
    // clip's key must be predicted again once it has been sent.
    if (bSent)
        m_bEventsDirty = true;
}

void NiActorManager::RebuildEventQueue()
{
    // Extra ids are dropped once their sequence can no longer be found or has gone idle.
    for (auto kAt = m_kExtraIds.begin(); kAt != m_kExtraIds.end();)
    {
        NiControllerSequence* pkSequence = FindSequence(*kAt);
        if (!pkSequence || pkSequence->GetActivity() == SEQ_IDLE)
            kAt = m_kExtraIds.erase(kAt);
        else
            ++kAt;
    }
    m_kEventQueue.clear();
    // Must come before the scheduling below, since PredictTime reads the plan and the planned
    // leave time of the current sequence that this call fills in.
    PlanArrivals(m_kPlan);
    const std::vector<std::int32_t> kMapped = GetMappedIds();
    for (std::uint32_t i = 0; i < m_kRegistrations.GetSize(); i++)
    {
        NiActorEventRegistration* pkRegistration = m_kRegistrations.GetAt(static_cast<std::uint16_t>(i));
        if (!pkRegistration)
            continue;
        if (pkRegistration->m_iSequenceId != ACT_ANY_SEQUENCE)
            ScheduleEvent(pkRegistration->m_uiType, pkRegistration->m_iSequenceId, pkRegistration->m_spMatcher);
        else
        {
            // A registration for any sequence becomes one prediction per mapped id.
            for (std::int32_t iId : kMapped)
                ScheduleEvent(pkRegistration->m_uiType, iId, pkRegistration->m_spMatcher);
        }
    }
    // FLT_MAX stands for an empty queue, a time the clock does not reach.
    m_fNextEventTime = m_kEventQueue.empty() ? FLT_MAX : m_kEventQueue.front().m_fTime;
}

void NiActorManager::ScheduleEvent(std::uint32_t uiType, std::int32_t iId, NiActorKeyMatcher* pkMatcher)
{
    NiRefPtr<NiActorKeyMatcher> spMatcher = pkMatcher;
    // End key events use a matcher for "end" whatever the caller passed, so such a registration
    // may leave its matcher null.
    if (uiType == ACT_EVT_END_KEY)
        spMatcher = new NiActorKeyMatcher(NiInternedString("end"));
    if (uiType == ACT_EVT_STOPPED && std::find(m_kStopSent.begin(), m_kStopSent.end(), iId) != m_kStopSent.end())
        return;
    const float fTime = PredictTime(uiType, iId, spMatcher);
    if (fTime == -FLT_MAX)
        return;
    // Inserts after events of the same time, so ties keep the order in which they were scheduled.
    auto kAt = m_kEventQueue.begin();
    while (kAt != m_kEventQueue.end() && !(kAt->m_fTime > fTime))
        ++kAt;
    NiActorEvent kEvent;
    kEvent.m_fTime = fTime;
    kEvent.m_uiType = uiType;
    kEvent.m_iSequenceId = iId;
    // A fresh serial even for an otherwise equal event lets DispatchEvents notice that the front
    // was replaced during a callback.
    kEvent.m_uiSerial = ++m_uiEventSerial;
    if (uiType == ACT_EVT_TEXT_KEY)
    {
        kEvent.m_spMatcher = pkMatcher;
        kEvent.m_kKeyName = pkMatcher->GetName();
    }
    else if (uiType == ACT_EVT_END_KEY)
        kEvent.m_kKeyName = spMatcher->GetName();
    m_kEventQueue.insert(kAt, kEvent);
}

bool NiActorManager::TransitionArrival(const NiKfmTransitionSpec* pkSpec, NiControllerSequence* pkSource,
                                       NiControllerSequence* pkDest, float fSourceFrame, float& fOffset,
                                       float& fEntryFrame, float& fLeaveFrame)
{
    const float fDuration = pkSpec->m_fDuration;
    fOffset = fDuration;
    fLeaveFrame = fSourceFrame;
    switch (pkSpec->m_uiKind)
    {
    case KFM_TRANS_BLEND:
    {
        // Looks for the pair whose source key comes soonest from the current frame. A pair without
        // a source key wins as soon as it is met, with no wait, and on equal distances the earlier
        // pair stays.
        const NiKfmKeyPair* pkChosen = nullptr;
        float fBest = FLT_MAX;
        for (const NiKfmKeyPair& kPair : pkSpec->m_kKeyPairs)
        {
            if (!kPair.m_kSourceKey.Exists())
            {
                pkChosen = &kPair;
                fBest = 0.0f;
                break;
            }
            const float fKey = pkSource->FindKeyTimeByName(kPair.m_kSourceKey);
            if (fKey == -FLT_MAX)
                continue;
            const float fFrames = ClipFramesUntil(pkSource, fSourceFrame, fKey);
            if (fFrames >= 0.0f && fFrames < fBest)
            {
                fBest = fFrames;
                pkChosen = &kPair;
            }
        }
        if (pkChosen && fBest > 0.0f)
        {
            // The source plays on to its key before the blend begins. From frame 1.0 to a key at
            // 2.0 at rate 2 with a 0.3 second blend, the offset is 0.5 + 0.3 = 0.8 and the leave
            // frame is 2.0.
            fOffset = fBest / ClipRate(pkSource) + fDuration;
            fLeaveFrame = ClipIntoSpan(pkSource, fSourceFrame + fBest);
        }
        // Without a usable pair the blend starts at once into "start".
        fEntryFrame = ClipKeyFrameOrBegin(pkDest, pkChosen ? pkChosen->m_kDestKey.GetString() : nullptr);
        return true;
    }
    case KFM_TRANS_MORPH:
    {
        // The destination keeps the source's phase (measured over the two spans), then plays through the morph.
        const float fSpanS = ClipSpan(pkSource);
        // With a source from 0 to 2 at frame 0.5 the phase is 0.25. A destination from 0 to 4 at
        // rate 1 with a 0.5 second morph is then entered at 1.0 + 0.5 = 1.5.
        const float fPhase = fSpanS > 0.0f ? (fSourceFrame - pkSource->GetBeginKeyTime()) / fSpanS : 0.0f;
        fEntryFrame = ClipIntoSpan(pkDest, pkDest->GetBeginKeyTime() + fPhase * ClipSpan(pkDest) + fDuration * ClipRate(pkDest));
        return true;
    }
    case KFM_TRANS_CROSSFADE:
        // The destination plays from its begin key during the fade, so on arrival it is already
        // the fade's length into the clip.
        fEntryFrame = ClipIntoSpan(pkDest, pkDest->GetBeginKeyTime() + fDuration * ClipRate(pkDest));
        return true;
    default:
        // The entry frame is left unset here, so callers must not read it after a false answer.
        return false;
    }
}

// Walks forward from the current sequence: first the transition already set up, then the chain
// entries, each step starting from the arrival time and entry frame of the one before. It stops at
// the first step it cannot work out, and the last arrival then keeps -FLT_MAX as its leave time,
// meaning no stop is predicted.
void NiActorManager::PlanArrivals(std::vector<Arrival>& kPlan)
{
    kPlan.clear();
    m_fPlannedCurrentLeave = -FLT_MAX;
    std::int32_t iPrevId = m_iCurrentId;
    NiControllerSequence* pkPrev = m_pkCurrent;
    float fPrevArrival = m_fNow;
    float fPrevFrame = m_pkCurrent ? m_pkCurrent->GetLastFrame() : 0.0f;
    std::size_t uiChainAt = 0;

    if (m_eTransition != TRANS_NONE && m_pkNext)
    {
        float fEntry;
        // A blend brings the destination to its key at the moment the transition ends, so that
        // key's frame is the entry frame.
        if (m_bBlendPending || m_eTransition == TRANS_BLEND)
            fEntry = ClipKeyFrameOrBegin(m_pkNext, m_kBlendDestKey.GetString());
        else if (m_pkNext->GetActivity() != SEQ_IDLE && m_pkNext->GetTimeShift() != -FLT_MAX)
            fEntry = m_pkNext->MapTime(m_fTransEnd + m_pkNext->GetTimeShift(), false);
        else
        {
            float fOffset, fLeave;
            // The destination has no time shift to go by yet, so the entry frame is worked out
            // from the transition's definition, or is the begin key when that fails.
            NiKfmTransitionSpec* pkSpec = FindTransitionSpec(m_iCurrentId, m_iNextId);
            if (!pkSpec || !m_pkCurrent ||
                !TransitionArrival(pkSpec, m_pkCurrent, m_pkNext, m_fSourceFrame == -FLT_MAX ? 0.0f : m_fSourceFrame,
                                   fOffset, fEntry, fLeave))
                fEntry = m_pkNext->GetBeginKeyTime();
        }
        kPlan.push_back({m_iNextId, m_fTransEnd, fEntry, -FLT_MAX});
        iPrevId = m_iNextId;
        pkPrev = m_pkNext;
        fPrevArrival = m_fTransEnd;
        fPrevFrame = fEntry;
        // The chain's head is the entry the transition leads to.
        if (m_bChaining && !m_kChainIds.empty() && m_kChainIds.front() == m_iNextId)
            uiChainAt = 1;
    }
    if (!m_bChaining || !pkPrev)
        return;

    // The entry reached last leaves at the step time, or after its listed stay (-1.0: shortly before its "end").
    float fLeaveTime = -FLT_MAX;
    float fStay = 0.0f;
    // Here the chain's front is still the entry to go to, so the walk starts at index 0. In the
    // branch below the front is the sequence already reached, so it gives the stay and the walk
    // starts at 1.
    if (kPlan.empty() && m_fChainStepTime != -FLT_MAX)
        fLeaveTime = m_fChainStepTime;
    else if (!m_kChainIds.empty() && m_kChainIds.front() == iPrevId)
    {
        fStay = m_kChainDurations.front();
        uiChainAt = 1;
    }
    else
        return;
    // The size limit keeps a long chain from growing the plan beyond one arrival more than the
    // maximum.
    for (std::size_t i = uiChainAt; i < m_kChainIds.size() && kPlan.size() <= NiKfmDefinition::MAX_CHAIN_ENTRIES; i++)
    {
        if (fLeaveTime == -FLT_MAX)
        {
            float fSeconds = fStay;
            if (fStay == -1.0f)
            {
                const float fEnd = pkPrev->FindKeyTimeByName("end");
                // Entered at frame 0.5 with "end" at 2.5 and rate 2, the stay is 2.0 / 2 - 0.0333
                // = 0.9667 seconds. A missing "end", or one already passed in a clamped clip,
                // leads to a stay of zero.
                fSeconds =
                    fEnd == -FLT_MAX ? 0.0f : ClipFramesUntil(pkPrev, fPrevFrame, fEnd) / ClipRate(pkPrev) - CHAIN_END_LEAD;
            }
            fLeaveTime = fPrevArrival + std::fmax(fSeconds, 0.0f);
        }
        const float fLeaveFrame = ClipIntoSpan(pkPrev, fPrevFrame + (fLeaveTime - fPrevArrival) * ClipRate(pkPrev));
        const std::int32_t iId = m_kChainIds[i];
        NiControllerSequence* pkNext = FindSequence(iId);
        NiKfmTransitionSpec* pkSpec = FindTransitionSpec(iPrevId, iId);
        float fOffset = 0.0f, fEntry = 0.0f, fSourceLeave = fLeaveFrame;
        if (!pkNext || !pkSpec ||
            !TransitionArrival(pkSpec, pkPrev, pkNext, fLeaveFrame, fOffset, fEntry, fSourceLeave))
            return;
        // The source stops when the fade begins, not when it ends. Leaving at 10.0 with an offset
        // of 0.8 and a duration of 0.3, it stops at 10.5 and the next entry arrives at 10.8.
        const float fStops = fLeaveTime + fOffset - pkSpec->m_fDuration;
        if (!kPlan.empty())
            kPlan.back().m_fLeaveTime = fStops;
        else
            m_fPlannedCurrentLeave = fStops;
        kPlan.push_back({iId, fLeaveTime + fOffset, fEntry, -FLT_MAX});
        iPrevId = iId;
        pkPrev = pkNext;
        fPrevArrival = fLeaveTime + fOffset;
        fPrevFrame = fEntry;
        // Durations run parallel to the ids, so both queues must keep the same length.
        fStay = m_kChainDurations[i];
        // Makes the next pass work out the leave time from the stay just read.
        fLeaveTime = -FLT_MAX;
    }
}

// Gives the game time of the event's next occurrence, or -FLT_MAX when none is foreseen. The
// matcher is dereferenced for key events, so it may be null only for started and stopped events.
float NiActorManager::PredictTime(std::uint32_t uiType, std::int32_t iId, NiActorKeyMatcher* pkMatcher)
{
    const std::vector<Arrival>& kPlan = m_kPlan;
    const bool bSetUpNotBegun = m_eTransition != TRANS_NONE && m_fNow <= m_fTransStart;

    if (iId == m_iCurrentId && m_pkCurrent)
    {
        if (uiType == ACT_EVT_STARTED)
            return -FLT_MAX;
        // While a transition waits to begin, the stop falls on its start; otherwise it is the
        // chain's planned leave, which is -FLT_MAX when there is none.
        if (uiType == ACT_EVT_STOPPED)
            return bSetUpNotBegun ? m_fTransStart : m_fPlannedCurrentLeave;
        const float fKey = m_pkCurrent->TimeOfNextKey(*pkMatcher, m_fNow);
        if (fKey == -FLT_MAX || fKey < m_fNow)
            return -FLT_MAX;
        // A key falling exactly on the current time counts only when it lies on the clip's begin
        // key.
        if (fKey == m_fNow && m_pkCurrent->FindKeyTime(*pkMatcher) != m_pkCurrent->GetBeginKeyTime())
            return -FLT_MAX;
        // Keys reached after the fade out has begun are not reported for the source; one exactly
        // at its start still is.
        if (m_eTransition != TRANS_NONE && fKey > m_fTransStart)
            return -FLT_MAX;
        if (m_fPlannedCurrentLeave != -FLT_MAX && fKey > m_fPlannedCurrentLeave)
            return -FLT_MAX;
        return fKey;
    }

    // The first arrival of the id decides, so a sequence listed twice in a chain has its second
    // visit predicted by a later rebuild.
    for (const Arrival& kArrival : kPlan)
    {
        if (kArrival.m_iId != iId)
            continue;
        if (uiType == ACT_EVT_STARTED)
            return kArrival.m_fTime;
        if (uiType == ACT_EVT_STOPPED)
            return kArrival.m_fLeaveTime;
        NiControllerSequence* pkSequence = FindSequence(iId);
        const float fKey = pkSequence ? pkSequence->FindKeyTime(*pkMatcher) : -FLT_MAX;
        if (fKey == -FLT_MAX)
            return -FLT_MAX;
        const float fFrames = ClipFramesUntil(pkSequence, kArrival.m_fEntryFrame, fKey);
        if (fFrames < 0.0f)
            return -FLT_MAX;
        // Arriving at 10.0 on frame 0.5, a key at 1.5 with rate 2 is met at 10.0 + 1.0 / 2 = 10.5.
        const float fTime = kArrival.m_fTime + fFrames / ClipRate(pkSequence);
        // The sequence will have left before it reaches this key.
        if (kArrival.m_fLeaveTime != -FLT_MAX && fTime > kArrival.m_fLeaveTime)
            return -FLT_MAX;
        return fTime;
    }
    // The id is neither current nor on the plan, so nothing can be foreseen for it.
    return -FLT_MAX;
}
