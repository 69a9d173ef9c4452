/*
 * Turns application time into a controller's own key time and keeps controllers chained on the
 * objects they animate. SkipUpdate gates an update: it calls ComputeScaledTime, which advances the
 * accumulated time and passes it through CycleTime, then keeps the result for the next comparison.
 * Start and Stop reset the last time, which makes the next ComputeScaledTime begin a fresh count.
 * The value -FLT_MAX means unset in the start, last and high key times, FLT_MAX in the low key
 * time. Loading runs ReadFromStream, ResolveLinks and AfterResolveLinks in that order, while
 * registering, saving and cloning follow the next references.
 */
#include "NiTimeController.h"

#include "NiAVObject.h"
#include "NiCloningProcess.h"
#include "NiDebugLines.h"
#include "NiGeometry.h"
#include "NiGeometryData.h"
#include "NiNode.h"
#include "NiObjectNET.h"
#include "NiObjectStream.h"
#include "NiProperty.h"
#include "NiTArray.h"

#include <cfloat>
#include <cmath>

namespace
{
// Both tables are indexed by the enum values in AddDebugStrings, so their order must follow
// AnimType and CycleType.
const char* const s_apcTimeControllerAnimTypeTexts[] = {"APP_TIME", "APP_INIT"};
const char* const s_apcTimeControllerCycleTypeTexts[] = {"LOOP", "REVERSE", "CLAMP"};

// Bits the base sets and clears on every load: bit 6 set, bit 7 clear.
constexpr std::uint16_t TIME_CONTROLLER_LOAD_SET_BITS = 0x0040;
constexpr std::uint16_t TIME_CONTROLLER_LOAD_CLEAR_BITS = 0x0080;
// The same bit as MANAGER_CONTROLLED_MASK.
constexpr std::uint16_t TIME_CONTROLLER_BIT5 = 0x0020;
// Files below 10.0.1.2 keep only the anim type, cycle type, Active and Play Backwards bits.
constexpr std::uint16_t TIME_CONTROLLER_LEGACY_KEPT_BITS = 0x001F;
} // namespace

// The key range starts inverted (low above high), which CycleTime recognises as unset and does not
// cycle.
NiTimeController::NiTimeController()
    : m_usFlags(DEFAULT_FLAGS), m_fFrequency(1.0f), m_fPhase(0.0f), m_fLoKeyTime(FLT_MAX), m_fHiKeyTime(-FLT_MAX),
      m_fStartTime(-FLT_MAX), m_fLastTime(-FLT_MAX), m_fAccumulatedTime(0.0f), m_fScaledTime(-FLT_MAX),
      m_pkTarget(nullptr)
{
}

NiTimeController::~NiTimeController() = default;

// --- Chain -------------------------------------------------------------------------------------------------------

void NiTimeController::SetNext(NiTimeController* pkNext)
{
    // Only the link changes: neither controller's target is updated, and the reference to the
    // former next controller is released.
    m_spNext = pkNext;
}

void NiTimeController::DropHeldLinks()
{
    NiObject::DropHeldLinks();
    m_spNext = nullptr;
}

// The chain must end in null, since a loop in it would keep the count from ever finishing.
unsigned int NiTimeController::CountChain(const NiTimeController* pkFirst)
{
    unsigned int uiCount = 0;
    for (const NiTimeController* pkWalk = pkFirst; pkWalk; pkWalk = pkWalk->GetNext())
        uiCount++;
    return uiCount;
}

// --- Flags -------------------------------------------------------------------------------------------------------

void NiTimeController::SetAnimType(AnimType eType)
{
    SetFlagBits(ANIMTYPE_MASK, eType == APP_INIT);
}

void NiTimeController::SetCycleType(CycleType eType)
{
    // The value is shifted before it is masked, so an oversized one cannot spill into Active: 4
    // becomes 8, which the mask cuts to 0 (LOOP). With the default 0x004C, REVERSE gives 0x004A.
    m_usFlags = static_cast<std::uint16_t>((m_usFlags & ~CYCLETYPE_MASK) |
                                           ((static_cast<unsigned int>(eType) << CYCLETYPE_POS) & CYCLETYPE_MASK));
}

// --- Controller operations ---------------------------------------------------------------------------------------

void NiTimeController::Start(float fTime)
{
    SetActive(true);
    // An unset last time makes the next ComputeScaledTime clear the accumulated time instead of
    // adding the gap since the last update.
    m_fLastTime = -FLT_MAX;
    if (GetAnimType() == APP_INIT)
        m_fStartTime = fTime;
}

void NiTimeController::Stop()
{
    SetActive(false);
    m_fLastTime = -FLT_MAX;
    if (GetAnimType() == APP_INIT)
        m_fStartTime = -FLT_MAX;
}

// Vertex data that a controller rewrites every frame is VOLATILE for the renderer.
static void MarkTargetDataVolatile(NiObjectNET* pkTarget)
{
    // The cast gives null for a target that is not geometry, and geometry may have no data yet;
    // both cases are left alone.
    const NiGeometry* pkGeometry = NiCastTo<NiGeometry>(pkTarget);
    if (pkGeometry && pkGeometry->GetModelData())
        pkGeometry->GetModelData()->SetConsistency(NiGeometryData::VOLATILE);
}

// The chain's reference may be the only one, so after SetTarget(nullptr) a caller may use the
// controller only if it holds a reference of its own.
void NiTimeController::SetTarget(NiObjectNET* pkTarget)
{
    if (m_pkTarget == pkTarget)
        return;

    // Leaving the old chain may drop the last reference to this controller.
    NiRefPtr<NiTimeController> spKeep = this;
    if (m_pkTarget && m_pkTarget->GetControllers())
        m_pkTarget->RemoveController(this);

    // Set before the chain is changed, so that a nested SetTarget call with the same target
    // returns at the first test.
    m_pkTarget = pkTarget;
    if (!m_pkTarget)
        return;

    // A controller already in the new target's chain must not be prepended again, as that would
    // link the chain into a loop.
    for (NiTimeController* pkWalk = m_pkTarget->GetControllers(); pkWalk; pkWalk = pkWalk->GetNext())
    {
        if (pkWalk == this)
            return;
    }
    m_pkTarget->PrependController(this);
    if (ChangesVertexData())
        MarkTargetDataVolatile(m_pkTarget);
}

bool NiTimeController::ChangesTransforms() const
{
    return false;
}

bool NiTimeController::ChangesVertexData() const
{
    return false;
}

// Adds up steps instead of multiplying the whole time by the frequency, so a changed frequency
// affects only later steps and causes no jump. With last time 2, new time 2.5 and frequency 2, the
// accumulated time grows by 1. Each call changes this state, but a repeated call at the same time
// adds a step of 0.
float NiTimeController::ComputeScaledTime(float fTime)
{
    // Filled in here after a restart or for a controller never started; the start time itself does
    // not enter the result below.
    if (m_fStartTime == -FLT_MAX)
        m_fStartTime = fTime;

    float fStep = 0.0f;
    if (m_fLastTime != -FLT_MAX)
    {
        fStep = fTime - m_fLastTime;
    }
    else
    {
        // First call after Start or Stop: APP_TIME counts from time 0, APP_INIT from now.
        m_fAccumulatedTime = 0.0f;
        fStep = GetAnimType() == APP_INIT ? 0.0f : fTime;
    }

    m_fLastTime = fTime;
    m_fAccumulatedTime += fStep * m_fFrequency;
    // The phase is added outside the sum, so changing it shifts the result at once and it is never
    // accumulated twice.
    return CycleTime(m_fAccumulatedTime + m_fPhase, m_fLoKeyTime, m_fHiKeyTime, GetCycleType(), GetPlayBackwards());
}

float NiTimeController::CycleTime(float fTime, float fLoKeyTime, float fHiKeyTime, std::uint16_t usCycleType,
                                  bool bPlayBackwards)
{
    float fResult = fTime;
    // Cycling needs both ends of the range. With both unset, an ordinary time skips the switch and
    // the clamp below turns it into -FLT_MAX.
    if (fHiKeyTime != -FLT_MAX && fLoKeyTime != FLT_MAX)
    {
        const float fSpan = fHiKeyTime - fLoKeyTime;
        switch (usCycleType)
        {
        case LOOP:
            // A range of a single key has no length to divide by, and fmod by zero would give NaN.
            if (fSpan == 0.0f)
            {
                fResult = fLoKeyTime;
            }
            else
            {
                // With keys 1 to 3, time 6 gives fmod(5, 2) + 1 = 2. Time 3 gives 1, so the end
                // key wraps to the start.
                fResult = std::fmod(fTime - fLoKeyTime, fSpan) + fLoKeyTime;
                // fmod keeps the sign of its first argument, so times before the range come out
                // too low: with keys 1 to 3, time 0 gives 0 and is raised to 2.
                if (fResult < fLoKeyTime)
                    fResult += fSpan;
            }
            break;
        case REVERSE:
            if (fSpan == 0.0f)
            {
                fResult = fLoKeyTime;
            }
            else
            {
                // The bounce is measured from time 0, not from the start of the key range.
                const float fDoubleSpan = 2.0f * fSpan;
                float fInCycle = std::fmod(fTime, fDoubleSpan);
                if (fInCycle < 0.0f)
                    fInCycle += fDoubleSpan;
                // The first half of the double span runs up and the second runs back down. With
                // keys 1 to 3, time 1 gives 2, time 2 gives 3 and time 3 gives 1 + (4 - 3) = 2.
                fResult = fInCycle <= fSpan ? fLoKeyTime + fInCycle : fLoKeyTime + (fDoubleSpan - fInCycle);
            }
            break;
        default: // CLAMP and unknown values
            break;
        }
    }

    // This is the whole of CLAMP; for the cycling types it also catches rounding past either end.
    if (fResult > fHiKeyTime)
        fResult = fHiKeyTime;
    else if (fResult < fLoKeyTime)
        fResult = fLoKeyTime;

    // Mirrored only after clamping, so the result stays in the range: with keys 1 to 3, 1.5
    // becomes 2.5.
    if (bPlayBackwards)
        fResult = fHiKeyTime - (fResult - fLoKeyTime);
    return fResult;
}

// A pass commits the new state, so a concrete Update should ask once per call and then read
// GetScaledTime.
bool NiTimeController::SkipUpdate(float fTime)
{
    if (!GetActive())
        return true;
    const bool bForced = (m_usFlags & FORCE_UPDATE_MASK) != 0;
    // Tested before ComputeScaledTime, so a second update at the same time costs nothing. A forced
    // one goes on with a step of 0 and picks up a changed phase or key range.
    if (m_fLastTime == fTime && !bForced)
        return true;
    const bool bCompare = (m_usFlags & COMPARE_SCALED_TIME_MASK) != 0;
    const float fScaled = ComputeScaledTime(fTime);
    // A clamped controller past its last key ends here, because its scaled time no longer changes.
    // The accumulated time has already advanced, so time spent in skipped updates is not lost.
    if (bCompare && fScaled == m_fScaledTime && !bForced)
        return true;
    m_fScaledTime = fScaled;
    // The force bit lasts for one passing update, and it survives while the controller is inactive
    // because that test returns earlier.
    m_usFlags = static_cast<std::uint16_t>((m_usFlags | COMPARE_SCALED_TIME_MASK) & ~FORCE_UPDATE_MASK);
    return false;
}

void NiTimeController::OnPreDraw() {}

bool NiTimeController::HasRequiredTarget() const
{
    return m_pkTarget != nullptr;
}

bool NiTimeController::IsSaved() const
{
    return true;
}

// --- Tree walks --------------------------------------------------------------------------------------------------

namespace
{
enum class TimeControllerWalk
{
    START,
    STOP
};

// The object's own controllers, then those of a scene object's properties, then a node's children's subtrees.
void WalkControllersInTree(NiObjectNET* pkObject, TimeControllerWalk eWalk, float fTime)
{
    if (!pkObject)
        return;
    // The next link is read after Start or Stop returns, so an override must not take its
    // controller out of the chain.
    for (NiTimeController* pkWalk = pkObject->GetControllers(); pkWalk; pkWalk = pkWalk->GetNext())
    {
        if (eWalk == TimeControllerWalk::START)
            pkWalk->Start(fTime);
        else
            pkWalk->Stop();
    }

    NiAVObject* pkAVObject = NiCastTo<NiAVObject>(pkObject);
    if (!pkAVObject)
        return;
    const NiAVObject::PropertyList& kProperties = pkAVObject->GetPropertyList();
    // GetNext moves kPos forward itself, which is why the loop has no step of its own.
    for (NiAVObject::PropertyList::Pos kPos = kProperties.GetHeadPos(); kPos;)
    {
        NiProperty* pkProperty = kProperties.GetNext(kPos);
        // A property is not a scene object, so the nested call handles its chain and returns at
        // the cast.
        if (pkProperty && pkProperty->GetControllers())
            WalkControllersInTree(pkProperty, eWalk, fTime);
    }

    NiNode* pkNode = NiCastTo<NiNode>(pkAVObject);
    if (!pkNode)
        return;
    // Empty child slots come through as null and are stopped by the check at the top.
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
        WalkControllersInTree(pkNode->GetAt(i), eWalk, fTime);
}
} // namespace

void NiTimeController::StartControllersInTree(NiObjectNET* pkObject, float fTime)
{
    WalkControllersInTree(pkObject, TimeControllerWalk::START, fTime);
}

void NiTimeController::StopControllersInTree(NiObjectNET* pkObject)
{
    WalkControllersInTree(pkObject, TimeControllerWalk::STOP, 0.0f);
}

void NiTimeController::RestartControllersInTree(NiObjectNET* pkObject)
{
    // Start also sets Active, so controllers that had been stopped run again after a restart.
    WalkControllersInTree(pkObject, TimeControllerWalk::START, -FLT_MAX);
}

// --- Streaming ---------------------------------------------------------------------------------------------------

void NiTimeController::ReadFromStream(NiObjectStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    const std::uint32_t uiVersion = kStream.GetFileVersion();

    // The link ids are read in file order, next controller first and target last; ResolveLinks
    // must fetch the objects in the same order.
    kStream.ReadLinkId();
    kStream.ReadValue(m_usFlags);
    kStream.ReadValue(m_fFrequency);
    kStream.ReadValue(m_fPhase);
    kStream.ReadValue(m_fLoKeyTime);
    kStream.ReadValue(m_fHiKeyTime);
    kStream.ReadLinkId();

    if (uiVersion == PLAY_BACKWARDS_BYTE_VERSION)
    {
        bool bBackwards = false;
        kStream.ReadBool(bBackwards);
        SetPlayBackwards(bBackwards);
    }

    // Runs before the legacy word is stored, so concrete controllers see one bit layout for all
    // older files. A stored 0x0018 becomes 0x0028: bit 3 stays and bit 4 moves to bit 5.
    if (uiVersion < PLAY_BACKWARDS_BYTE_VERSION)
    {
        // Older files have no Play Backwards bit: bits 4-15 move up by one over a zero bit 4.
        m_usFlags = static_cast<std::uint16_t>((m_usFlags & 0x000F) | ((m_usFlags & 0xFFF0u) << 1));
    }
    if (uiVersion < LEGACY_FLAGS_END_VERSION)
    {
        // The concrete controllers take their own bits from the stream's word.
        kStream.m_usControllerLegacyFlags = m_usFlags;
        // Files old enough for the shift above come through here too: 0x0028 is kept whole in the
        // stream's word, while the controller keeps only 0x0008.
        m_usFlags &= TIME_CONTROLLER_LEGACY_KEPT_BITS;
    }
    if (uiVersion < BIT5_KEPT_VERSION)
        m_usFlags &= static_cast<std::uint16_t>(~TIME_CONTROLLER_BIT5);
    // A force request pending at the time of saving is thus not carried into the loaded
    // controller.
    m_usFlags =
        static_cast<std::uint16_t>((m_usFlags & ~TIME_CONTROLLER_LOAD_CLEAR_BITS) | TIME_CONTROLLER_LOAD_SET_BITS);
}

void NiTimeController::ResolveLinks(NiObjectStream& kStream)
{
    NiObject::ResolveLinks(kStream);

    // A next link that leads back to this controller is found by the stream's structure check once every link is
    // resolved.
    m_spNext = kStream.GetNextLinkedObjectAs<NiTimeController>();

    // The target's own chain is not touched: the target links its head itself.
    m_pkTarget = kStream.GetNextLinkedObjectAs<NiObjectNET>();
}

void NiTimeController::AfterResolveLinks(NiObjectStream& kStream)
{
    NiObject::AfterResolveLinks(kStream);
    // A target geometry that comes after this controller in the file gets its data link resolved after this
    // controller's links, so the data is marked only now.
    if (kStream.GetFileVersion() < VOLATILE_ON_LINK_END_VERSION && m_pkTarget && ChangesVertexData())
        MarkTargetDataVolatile(m_pkTarget);
}

bool NiTimeController::RegisterWithStream(NiObjectStream& kStream)
{
    // The base's refusal also ends the walk along the chain.
    if (!NiObject::RegisterWithStream(kStream))
        return false;
    // Only the controller WriteToStream links is registered: an unsaved one would be written without any link
    // naming it.
    NiTimeController* pkSaved = m_spNext;
    while (pkSaved && !pkSaved->IsSaved())
        pkSaved = pkSaved->GetNext();
    if (pkSaved)
        pkSaved->RegisterWithStream(kStream);
    return true;
}

void NiTimeController::WriteToStream(NiObjectStream& kStream)
{
    NiObject::WriteToStream(kStream);
    // Must pick the same controller as RegisterWithStream, or the link would name an object that
    // was not registered through this chain.
    NiTimeController* pkSaved = m_spNext;
    while (pkSaved && !pkSaved->IsSaved())
        pkSaved = pkSaved->GetNext();
    kStream.WriteLinkId(pkSaved);
    kStream.WriteValue(m_usFlags);
    kStream.WriteValue(m_fFrequency);
    kStream.WriteValue(m_fPhase);
    kStream.WriteValue(m_fLoKeyTime);
    kStream.WriteValue(m_fHiKeyTime);
    kStream.WriteLinkId(m_pkTarget);
}

// --- Cloning, equality, viewer strings ---------------------------------------------------------------------------

void NiTimeController::CopyMembers(NiTimeController* pkClone, NiCloningProcess& kCloning)
{
    NiObject::CopyMembers(pkClone, kCloning);
    pkClone->m_usFlags = m_usFlags;
    pkClone->m_fFrequency = m_fFrequency;
    pkClone->m_fPhase = m_fPhase;
    pkClone->m_fLoKeyTime = m_fLoKeyTime;
    pkClone->m_fHiKeyTime = m_fHiKeyTime;
    pkClone->m_fStartTime = m_fStartTime;
    pkClone->m_fLastTime = m_fLastTime;
    pkClone->m_fAccumulatedTime = m_fAccumulatedTime;

    // The clone never points at the original's target: without a matching entry in the clone map
    // it stays without one. The map must therefore hold the target's clone before its controllers
    // are copied.
    pkClone->m_pkTarget = nullptr;
    NiObject* pkTargetClone = nullptr;
    // Equal type records are what make the static_cast below valid.
    if (m_pkTarget && kCloning.GetCloneMap().GetAt(m_pkTarget, pkTargetClone) && pkTargetClone &&
        pkTargetClone->GetTypeRecord() == m_pkTarget->GetTypeRecord())
    {
        pkClone->m_pkTarget = static_cast<NiObjectNET*>(pkTargetClone);
    }

    if (m_spNext)
    {
        // The next controller's own copy goes on to the one after it, so the recursion is as deep
        // as the chain is long.
        NiRefPtr<NiObject> spNextClone = m_spNext->MakeCloneCopy(kCloning);
        pkClone->m_spNext = NiCastTo<NiTimeController>(spNextClone.Get());
    }
}

void NiTimeController::FinishClone(NiCloningProcess& kCloning)
{
    NiObject::FinishClone(kCloning);
    // Passed along the original chain, not the cloned one, matching the way CopyMembers walked it.
    if (m_spNext)
        m_spNext->FinishClone(kCloning);
}

bool NiTimeController::EqualsObject(const NiObject* pkObject) const
{
    if (!NiObject::EqualsObject(pkObject))
        return false;
    const NiTimeController* pkOther = NiCastTo<NiTimeController>(pkObject);
    // Targets are compared only by presence, so equally timed controllers on two different nodes
    // count as equal. The next controller and the running times (start, last, accumulated) are
    // left out.
    return pkOther && m_usFlags == pkOther->m_usFlags && m_fFrequency == pkOther->m_fFrequency &&
           m_fPhase == pkOther->m_fPhase && m_fLoKeyTime == pkOther->m_fLoKeyTime &&
           m_fHiKeyTime == pkOther->m_fHiKeyTime && (m_pkTarget != nullptr) == (pkOther->m_pkTarget != nullptr);
}

void NiTimeController::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiObject::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiTimeController"));
    pkStrings->Add(NiDebugFloatLine("m_fFrequency", m_fFrequency));
    pkStrings->Add(NiDebugFloatLine("m_fPhase", m_fPhase));
    pkStrings->Add(NiDebugFloatLine("m_fLoKeyTime", m_fLoKeyTime));
    pkStrings->Add(NiDebugFloatLine("m_fHiKeyTime", m_fHiKeyTime));
    pkStrings->Add(NiDebugFloatLine("m_fStartTime", m_fStartTime));
    pkStrings->Add(NiDebugFloatLine("m_fLastTime", m_fLastTime));
    pkStrings->Add(NiDebugPointerLine("m_pkTarget", m_pkTarget));
    // The anim type is a single bit, so the index is 0 or 1; the two-bit cycle type can hold 3 and
    // needs the check below.
    pkStrings->Add(NiDebugTextLine("anim type", s_apcTimeControllerAnimTypeTexts[GetAnimType()]));
    const unsigned int uiCycle = GetCycleType();
    pkStrings->Add(NiDebugTextLine("cycle type", uiCycle < MAX_CYCLE_TYPES ? s_apcTimeControllerCycleTypeTexts[uiCycle]
                                                                           : "UNKNOWN!!!"));
    pkStrings->Add(NiDebugBoolLine("Active", GetActive()));
    pkStrings->Add(NiDebugBoolLine("Play Backwards", GetPlayBackwards()));
}
