/*
 * Plays a keyed clip on a scene graph. Slots live in two parallel arrays, one with the
 * interpolator, controller and blender, the other with the names that say where they belong. Slots
 * are filled by loading or by adding controllers; binding then turns the names into controllers
 * and blend interpolators through the manager's palette. Starting or cross-fading puts entries
 * into those blenders, and Advance moves the fade state on, maps the caller's time to a clip frame
 * and pushes weight, ease and frame. The value -FLT_MAX in a time field means "not set yet", and
 * several methods set it on purpose so that a later step fills it in.
 */
#include "NiControllerSequence.h"

#include "NiAVObject.h"
#include "NiCloningProcess.h"
#include "NiControllerManager.h"
#include "NiMultiTargetTransformController.h"
#include "NiObjectStream.h"
#include "NiProperty.h"
#include "NiSequence.h"
#include "NiTransformController.h"
#include "win32crt.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <utility>

namespace
{
constexpr const char* TRANSFORM_CONTROLLER = "NiTransformController";
constexpr const char* MORPHER_CONTROLLER = "NiGeomMorpherController";

// Tests the first six characters with case, so "morph:" and "morph:a" both count while "Morph:a"
// does not.
bool IsMorphKey(const NiInternedString& kText)
{
    return kText.Exists() && std::strncmp(kText.GetString(), "morph:", 6) == 0;
}

// The first key of the data whose text is exactly the text (same handle), or null.
const NiTextKey* FindKeyWithText(const NiTextKeyExtraData* pkKeys, const NiInternedString& kText)
{
    // An absent text finds nothing, so keys without text are never paired with one another.
    if (!pkKeys || !kText.Exists())
        return nullptr;
    for (std::uint32_t i = 0; i < pkKeys->GetNumKeys(); i++)
    {
        if (pkKeys->GetKeys()[i].m_kText == kText)
            return &pkKeys->GetKeys()[i];
    }
    return nullptr;
}

// Compares the name of the object's exact type, so an object of a derived class does not match the
// name of its base class.
bool SameClassName(const NiObject* pkObject, const NiInternedString& kClass)
{
    return kClass.Exists() && std::strcmp(pkObject->GetTypeRecord()->GetName(), kClass.GetString()) == 0;
}
} // namespace

// A matcher built without a name matches nothing. On a hit the text is kept in m_kMatched, where
// the caller can read it after the search.
bool NiTextKeyNameMatcher::Matches(const NiInternedString& kText)
{
    if (!m_kName.Exists() || !(kText == m_kName))
        return false;
    m_kMatched = kText;
    return true;
}

// --- Construction ----------------------------------------------------------------------------------------------------

NiControllerSequence::NiControllerSequence()
    : m_fFirstKeyTime(FLT_MAX), m_fLastKeyTime(-FLT_MAX), m_fPrevInputTime(-FLT_MAX), m_fPrevScaledTime(-FLT_MAX),
      m_fPrevFrame(-FLT_MAX), m_fTimeShift(-FLT_MAX), m_fFadeBegin(-FLT_MAX), m_fFadeEnd(-FLT_MAX),
      m_fHoldTime(-FLT_MAX)
{
}

// Delegates to the default constructor first, so that the time fields carry their "not set" marks.
// With a growth of 0 the slot arrays cannot be enlarged by GrowSlots.
NiControllerSequence::NiControllerSequence(const NiInternedString& kName, std::uint32_t uiSlotCount,
                                           std::uint32_t uiGrowBy)
    : NiControllerSequence()
{
    m_kSequenceName = kName;
    m_uiBindingGrowBy = uiGrowBy;
    AllocateSlots(uiSlotCount);
}

NiControllerSequence::~NiControllerSequence()
{
    delete[] m_pkBindings;
    delete[] m_pkTargetIds;
    delete[] m_pkPendingIds;
}

// Replaces both arrays and keeps nothing of the old slots. Index i in one array belongs to index i
// in the other, so they must have the same length; a count of 0 leaves both null.
void NiControllerSequence::AllocateSlots(std::uint32_t uiCount)
{
    delete[] m_pkBindings;
    delete[] m_pkTargetIds;
    m_pkBindings = uiCount ? new NiSequenceBinding[uiCount] : nullptr;
    m_pkTargetIds = uiCount ? new NiSequenceTargetId[uiCount] : nullptr;
    m_uiBindingCount = uiCount;
}

bool NiControllerSequence::GrowSlots()
{
    // The sum is made in 64 bits so that it cannot wrap before the test. With 65530 slots and a
    // growth of 12 it gives 65542, above 65535, and the growth is refused with the old arrays
    // untouched.
    if (m_uiBindingGrowBy == 0 || std::uint64_t(m_uiBindingCount) + m_uiBindingGrowBy > 0xFFFF)
        return false;
    const std::uint32_t uiCount = m_uiBindingCount + m_uiBindingGrowBy;
    auto* pkBindings = new NiSequenceBinding[uiCount];
    auto* pkIds = new NiSequenceTargetId[uiCount];
    for (std::uint32_t i = 0; i < m_uiBindingCount; i++)
    {
        pkBindings[i] = m_pkBindings[i];
        pkIds[i] = m_pkTargetIds[i];
    }
    delete[] m_pkBindings;
    delete[] m_pkTargetIds;
    m_pkBindings = pkBindings;
    m_pkTargetIds = pkIds;
    m_uiBindingCount = uiCount;
    return true;
}

// The pointer leads into the slot array itself. It dangles once GrowSlots or AllocateSlots has
// run, and after SortBindings it may show a different slot.
const NiSequenceBinding* NiControllerSequence::GetBindingAt(std::uint32_t uiIndex) const
{
    return uiIndex < m_uiBindingCount ? &m_pkBindings[uiIndex] : nullptr;
}

const NiSequenceTargetId* NiControllerSequence::GetTargetIdAt(std::uint32_t uiIndex) const
{
    return uiIndex < m_uiBindingCount ? &m_pkTargetIds[uiIndex] : nullptr;
}

// --- Building --------------------------------------------------------------------------------------------------------

int NiControllerSequence::AppendBinding(NiInterpolator* pkInterp, const NiSequenceTargetId& kId)
{
    // A slot is free while its interpolator is null, so gaps are filled before the arrays grow.
    // The search is linear from slot 0.
    std::uint32_t uiSlot = 0;
    while (uiSlot < m_uiBindingCount && m_pkBindings[uiSlot].m_spInterp)
        uiSlot++;
    // After a successful growth uiSlot is still the old count, which is now the index of the first
    // new slot: with 4 full slots and a growth of 4 the binding goes into slot 4 of 8.
    if (uiSlot == m_uiBindingCount && !GrowSlots())
        return -1;
    m_pkBindings[uiSlot].m_spInterp = pkInterp;
    m_pkTargetIds[uiSlot] = kId;
    return static_cast<int>(uiSlot);
}

// Takes a controller apart into one slot for each of its interpolators. The sequence's cycle type
// and play rate are written into the controller, so they must be set before this call. If a slot
// can't be had the result is false, and the slots filled up to then stay.
bool NiControllerSequence::AddController(const char* pcName, NiTimeController* pkController)
{
    auto* pkInterpController = NiCastTo<NiInterpController>(pkController);
    if (!pcName || !pkInterpController)
        return false;
    // The mask keeps the low two bits of the stored cycle value before the cast, so a value of 5
    // becomes 1.
    pkInterpController->SetCycleType(static_cast<NiTimeController::CycleType>(m_uiCycleType & 3));
    pkInterpController->SetPlayBackwards(false);
    pkInterpController->SetFrequency(m_fPlayRate);

    char acName[260];
    // strncpy writes no terminator when the name fills the space, hence the next line. Names are
    // cut at 259 characters.
    std::strncpy(acName, pcName, sizeof(acName) - 1);
    acName[sizeof(acName) - 1] = '\0';
    NiSequenceTargetId kId;
    // The name may hold three parts split by line breaks: "Arm\nPROP\nSomeClass" gives the object
    // "Arm" and the property class "SomeClass". If the middle part is not "PROP" the third part is
    // dropped. The breaks are overwritten in place, so acName ends up as just the object name.
    char* pcFirstBreak = std::strchr(acName, '\n');
    char* pcSecondBreak = pcFirstBreak ? std::strchr(pcFirstBreak + 1, '\n') : nullptr;
    if (pcFirstBreak && pcSecondBreak)
    {
        *pcFirstBreak = '\0';
        *pcSecondBreak = '\0';
        if (std::strcmp(pcFirstBreak + 1, "PROP") == 0)
            kId.m_kPropertyClass = pcSecondBreak + 1;
    }
    else if (pcFirstBreak)
    {
        // One line break: the first line is the object name.
        *pcFirstBreak = '\0';
    }
    kId.m_kObjectName = acName;
    kId.m_kControllerClass = pkInterpController->GetTypeRecord()->GetName();
    kId.m_kControllerTag = pkInterpController->GetBindingId();

    // The object, property and controller fields of kId are shared by the slots of this
    // controller; the interpolator tag changes on each round.
    const std::uint16_t usCount = pkInterpController->CountInterpolators();
    for (std::uint16_t i = 0; i < usCount; i++)
    {
        kId.m_kInterpTag = pkInterpController->InterpolatorIdAt(i);
        const int iSlot = AppendBinding(pkInterpController->InterpolatorAt(i), kId);
        if (iSlot < 0)
            return false;
        // Kept so that FindBindingController can fall back on this controller when the scene
        // object has no matching one.
        m_pkBindings[iSlot].m_spTargetCtlr = pkInterpController;
    }
    return true;
}

// Takes the controller out of the target's chain and puts it directly behind the manager: manager,
// A, B, new becomes manager, new, A, B. The chain is left alone if there is no manager, if the
// controller is the manager, or if the manager belongs to another target.
void NiControllerSequence::MoveAfterManager(NiObjectNET* pkTarget, NiTimeController* pkController)
{
    NiTimeController* pkManager = static_cast<NiTimeController*>(m_pkManager);
    if (!pkManager || pkManager == pkController || pkManager->GetTarget() != pkTarget)
        return;
    // Only a manager in the target's own chain: the controller must stay in the chain of its target.
    bool bInChain = false;
    for (NiTimeController* pkWalk = pkTarget->GetControllers(); pkWalk && !bInChain; pkWalk = pkWalk->GetNext())
        bInChain = pkWalk == pkManager;
    if (!bInChain)
        return;
    // The local reference keeps the controller alive through the removal, in case the chain held
    // the last one.
    NiRefPtr<NiTimeController> spKeep = pkController;
    pkTarget->RemoveController(pkController);
    // The manager's old successor must be handed to the controller before the manager's link is
    // overwritten, or the rest of the chain would be lost.
    pkController->SetNext(pkManager->GetNext());
    pkManager->SetNext(pkController);
}

// Routes the slots of the transform controller class through one multi-target controller on
// pkTarget, making it if it isn't there yet. Slots served here get their blender at once, so the
// general loop in BindToTarget passes over them.
void NiControllerSequence::BindTransforms(NiAVObject* pkTarget, bool& bChanged)
{
    auto* pkMulti = NiCastTo<NiMultiTargetTransformController>(
        pkTarget->GetController(NiMultiTargetTransformController::ms_kTypeRecord));
    if (!pkMulti)
    {
        // The number of transform slots sets the size of the new controller. Without such slots no
        // controller is made and the target stays as it was.
        std::uint32_t uiTransforms = 0;
        for (std::uint32_t i = 0; i < m_uiBindingCount; i++)
        {
            const NiInternedString& kClass = m_pkTargetIds[i].m_kControllerClass;
            if (kClass.Exists() && _stricmp(kClass.GetString(), TRANSFORM_CONTROLLER) == 0)
                uiTransforms++;
        }
        if (uiTransforms == 0)
            return;
        NiRefPtr<NiMultiTargetTransformController> spNew = new NiMultiTargetTransformController;
        // Limited before the cast to 16 bits, since a plain cast would turn 65536 into 0.
        spNew->Allocate(static_cast<std::uint16_t>(uiTransforms > 0xFFFE ? 0xFFFE : uiTransforms));
        spNew->SetManagerControlled(true);
        // The target is set first because MoveAfterManager removes the controller from that
        // target's chain before putting it in its new place.
        spNew->SetTarget(pkTarget);
        MoveAfterManager(pkTarget, spNew);
        pkMulti = spNew;
        bChanged = true;
    }

    NiDefaultAVObjectPalette* pkPalette = m_pkManager->GetObjectPalette();
    for (std::uint32_t i = 0; i < m_uiBindingCount; i++)
    {
        const NiSequenceTargetId& kId = m_pkTargetIds[i];
        if (!kId.m_kControllerClass.Exists() || std::strcmp(kId.m_kControllerClass.GetString(), TRANSFORM_CONTROLLER))
            continue;
        NiAVObject* pkObject =
            kId.m_kObjectName.Exists() ? pkPalette->FindObject(kId.m_kObjectName.GetString()) : nullptr;
        // With a cumulative root the accumulation node is left out. Its slot stays without a
        // blender and is picked up by BindToTarget, which can ask for an accumulating one.
        if (!pkObject || (pkObject == m_pkAccumNode && m_pkManager->GetCumulativeRoot()))
            continue;
        // An object that is already a target is reused, so binding a second slot or another
        // sequence to it does not add it again.
        std::uint16_t usIndex = pkMulti->IndexOfTarget(pkObject);
        if (usIndex == NiInterpController::INVALID_INDEX)
            usIndex = pkMulti->AddInterpolatorTarget(pkObject);
        if (usIndex == NiInterpController::INVALID_INDEX)
            continue;
        // The bone's own transform controller leaves it (and forgets it as its target).
        if (NiTimeController* pkOwn = pkObject->GetController(NiTransformController::ms_kTypeRecord))
            pkOwn->SetTarget(nullptr);
        m_pkBindings[i].m_spTargetCtlr = pkMulti;
        m_pkBindings[i].m_pkBlender = pkMulti->GetBlender(usIndex);
        m_pkBindings[i].m_pkBlender->SetManagerControlled(true);
    }
}

// Finds the controller a slot should drive: the object by name, then its property if a class is
// given, then a controller in that chain with the same class and tag. Failing that, the slot's own
// controller is attached to the object. Null means that the slot stays unbound.
NiInterpController* NiControllerSequence::FindBindingController(std::uint32_t uiIndex, NiAVObject* pkTarget,
                                                                bool& bChanged)
{
    const NiSequenceTargetId& kId = m_pkTargetIds[uiIndex];
    NiAVObject* pkFound = kId.m_kObjectName.Exists()
                              ? m_pkManager->GetObjectPalette()->FindObject(kId.m_kObjectName.GetString())
                              : nullptr;
    if (!pkFound)
        return nullptr;
    // If no property has the wanted class, pkObject remains the scene object and its own
    // controllers are searched.
    NiObjectNET* pkObject = pkFound;
    if (kId.m_kPropertyClass.Exists())
    {
        const NiAVObject::PropertyList& kProperties = pkFound->GetPropertyList();
        for (NiAVObject::PropertyList::Pos kPos = kProperties.GetHeadPos(); kPos;)
        {
            NiProperty* pkProperty = kProperties.GetNext(kPos);
            if (pkProperty && SameClassName(pkProperty, kId.m_kPropertyClass))
            {
                pkObject = pkProperty;
                break;
            }
        }
    }
    for (NiTimeController* pkWalk = pkObject->GetControllers(); pkWalk; pkWalk = pkWalk->GetNext())
    {
        auto* pkCandidate = NiCastTo<NiInterpController>(pkWalk);
        if (!pkCandidate || !SameClassName(pkCandidate, kId.m_kControllerClass))
            continue;
        // A controller with a tag needs the same tag in the slot. One without a tag accepts a slot
        // whose tag is absent or empty, but not one with the tag "x".
        const char* pcTag = pkCandidate->GetBindingId();
        const bool bMatch =
            pcTag ? (kId.m_kControllerTag.Exists() && std::strcmp(pcTag, kId.m_kControllerTag.GetString()) == 0)
                  : !kId.m_kControllerTag.Exists() || !kId.m_kControllerTag.GetString()[0];
        if (bMatch)
            return pkCandidate;
    }
    // The binding's own controller (older files, AddController) is placed on the object.
    NiInterpController* pkOwn = m_pkBindings[uiIndex].m_spTargetCtlr;
    // A multi-target controller serves many objects, so it must not be moved to a single one. The
    // slot can hold one if BindTransforms set it earlier.
    if (!pkOwn || NiIsKindOf(NiMultiTargetTransformController::ms_kTypeRecord, pkOwn))
        return nullptr;
    pkOwn->SetTarget(pkObject);
    // The place in the chain matters just for controllers on the bound root, where the manager may
    // sit. Controllers on other objects or on properties are attached without raising bChanged.
    if (pkObject == pkTarget)
    {
        MoveAfterManager(pkTarget, pkOwn);
        bChanged = true;
    }
    return pkOwn;
}

// Needs a manager with an object palette, and returns false without one. True does not mean that
// the slots were all bound: one whose object, controller or interpolator is not found is passed
// over and has no blender. Calling it again leaves slots that have a blender alone and tries the
// others.
bool NiControllerSequence::BindToTarget(NiAVObject* pkTarget)
{
    if (!pkTarget || !m_pkManager || !m_pkManager->GetObjectPalette())
        return false;
    // Must come before the first use of a name, since names may still be palette offsets or
    // unsplit older names.
    CompleteLoad();
    NiDefaultAVObjectPalette* pkPalette = m_pkManager->GetObjectPalette();
    if (m_kAccumNodeName.Exists())
        m_pkAccumNode = pkPalette->FindObject(m_kAccumNodeName.GetString());

    // The accumulation node has to be known by now, because BindTransforms tests for it.
    bool bChanged = false;
    BindTransforms(pkTarget, bChanged);

    for (std::uint32_t i = 0; i < m_uiBindingCount; i++)
    {
        NiSequenceBinding& kBinding = m_pkBindings[i];
        // The order of the tests matters: the interpolator's own targets are looked up just for
        // slots that have an interpolator and no blender yet.
        if (!kBinding.m_spInterp || kBinding.m_pkBlender || !kBinding.m_spInterp->BindNamedTargets(pkPalette))
            continue;
        NiInterpController* pkController = FindBindingController(i, pkTarget, bChanged);
        if (!pkController)
            continue;
        const std::uint16_t usIndex = pkController->IndexOfInterpolatorId(m_pkTargetIds[i].m_kInterpTag.GetString());
        if (usIndex == NiInterpController::INVALID_INDEX || usIndex >= pkController->CountInterpolators())
            continue;
        // A blend interpolator already in this place is reused, so that several sequences driving
        // one value meet in the same blender. Otherwise one is made and put there.
        NiRefPtr<NiBlendInterpolator> spBlender = NiCastTo<NiBlendInterpolator>(pkController->InterpolatorAt(usIndex));
        if (!spBlender)
        {
            // An accumulating blender is asked for when the manager has a cumulative root and this
            // controller drives the accumulation node itself.
            const bool bAccumulate = m_pkManager->GetCumulativeRoot() && pkController->GetTarget() &&
                                     pkController->GetTarget() == m_pkAccumNode;
            spBlender = pkController->MakeBlendInterpolator(usIndex, true, bAccumulate, 0.0f, 2);
            if (!spBlender)
                continue;
            pkController->PutInterpolatorAt(spBlender, usIndex);
            // Reads the place back because the controller may not have taken the blender. Binding
            // to one that the controller doesn't use would have no effect on the scene.
            if (pkController->InterpolatorAt(usIndex) != spBlender)
                continue;
        }
        // Reached with a working blender in place, so a controller that failed one of the tests
        // above isn't put under the manager by this slot.
        pkController->SetManagerControlled(true);
        kBinding.m_spTargetCtlr = pkController;
        kBinding.m_pkBlender = spBlender;
    }

    // Controllers were added to the target itself, so its update flags are worked out afresh.
    if (bChanged)
    {
        bool bSelective = false;
        bool bRigid = false;
        pkTarget->SetUpdateSelectionFlags(bSelective, false, bRigid);
    }
    // Comes last because it changes slot indices, which the loops above rely on.
    SortBindings();
    return true;
}

// Hands the blenders of morpher slots to controllers found by name below pkRoot, without using the
// manager's palette. It looks at the head of the object's controller chain and no further. Slots
// that find no match are passed over, and the result is false just for a null root.
bool NiControllerSequence::RebindMorphers(NiAVObject* pkRoot)
{
    if (!pkRoot)
        return false;
    for (std::uint32_t i = 0; i < m_uiBindingCount; i++)
    {
        const NiSequenceTargetId& kId = m_pkTargetIds[i];
        if (!kId.m_kControllerClass.Exists() || _stricmp(kId.m_kControllerClass.GetString(), MORPHER_CONTROLLER))
            continue;
        NiAVObject* pkObject = pkRoot->FindObjectNamed(kId.m_kObjectName);
        auto* pkController = pkObject ? NiCastTo<NiInterpController>(pkObject->GetControllers()) : nullptr;
        if (!pkController)
            continue;
        const std::uint16_t usIndex = pkController->IndexOfInterpolatorId(kId.m_kInterpTag.GetString());
        if (usIndex >= pkController->CountInterpolators())
            continue;
        pkController->SetManagerControlled(true);
        // The slot keeps its blender, so the entry number in m_ucBlendEntry stays valid while the
        // controller around it changes.
        pkController->PutInterpolatorAt(m_pkBindings[i].m_pkBlender, usIndex);
        m_pkBindings[i].m_spTargetCtlr = pkController;
    }
    return true;
}

// --- Blender plumbing ----------------------------------------------------------------------------------------------

void NiControllerSequence::ConnectBlenders(std::int8_t cPriority)
{
    // Puts the interpolator of each bound slot into its blender and remembers the entry number,
    // which PushBlendState and DisconnectBlenders need. Calling it twice without
    // DisconnectBlenders would lose the first numbers and leave those entries behind.
    for (std::uint32_t i = 0; i < m_uiBindingCount; i++)
    {
        NiSequenceBinding& kBinding = m_pkBindings[i];
        if (kBinding.m_spInterp && kBinding.m_pkBlender)
            kBinding.m_ucBlendEntry = kBinding.m_pkBlender->InsertEntry(kBinding.m_spInterp, 0.0f, cPriority, 1.0f);
    }
}

// The entry number is not reset here, so m_ucBlendEntry has a meaning just between ConnectBlenders
// and this call.
void NiControllerSequence::DisconnectBlenders()
{
    for (std::uint32_t i = 0; i < m_uiBindingCount; i++)
    {
        NiSequenceBinding& kBinding = m_pkBindings[i];
        if (kBinding.m_pkBlender)
            kBinding.m_pkBlender->ExtractEntry(kBinding.m_ucBlendEntry);
    }
}

// Forgets controllers and blenders but keeps interpolators and names, so that BindToTarget can
// bind the slots again. Entries aren't taken out of the blenders, so a playing sequence has to be
// stopped first.
void NiControllerSequence::ReleaseBindings()
{
    for (std::uint32_t i = 0; i < m_uiBindingCount; i++)
    {
        m_pkBindings[i].m_spTargetCtlr = nullptr;
        m_pkBindings[i].m_pkBlender = nullptr;
    }
}

void NiControllerSequence::PushBlendState(float fWeight, float fEase, float fFrame)
{
    for (std::uint32_t i = 0; i < m_uiBindingCount; i++)
    {
        NiSequenceBinding& kBinding = m_pkBindings[i];
        NiBlendInterpolator* pkBlender = kBinding.m_pkBlender;
        if (!pkBlender)
            continue;
        // A lone entry has nothing to be blended against, so just its sample time is set. Its
        // stored weight and ease keep their last values until a second entry joins.
        if (pkBlender->GetInterpCount() == 1 && pkBlender->GetSingleIdx() == kBinding.m_ucBlendEntry)
        {
            pkBlender->SetSampleTime(kBinding.m_ucBlendEntry, fFrame);
            continue;
        }
        pkBlender->SetWeight(kBinding.m_ucBlendEntry, fWeight);
        pkBlender->SetEase(kBinding.m_ucBlendEntry, fEase);
        pkBlender->SetSampleTime(kBinding.m_ucBlendEntry, fFrame);
    }
}

// Orders the slots by the address of their blender, which puts slots that share one next to each
// other. Names are swapped together with bindings to keep the two arrays parallel.
void NiControllerSequence::SortBindings()
{
    for (std::uint32_t i = 0; i + 1 < m_uiBindingCount; i++)
    {
        for (std::uint32_t j = i + 1; j < m_uiBindingCount; j++)
        {
            if (m_pkBindings[j].m_pkBlender.Get() < m_pkBindings[i].m_pkBlender.Get())
            {
                std::swap(m_pkBindings[i], m_pkBindings[j]);
                std::swap(m_pkTargetIds[i], m_pkTargetIds[j]);
            }
        }
    }
}

// --- Time ----------------------------------------------------------------------------------------------------------

float NiControllerSequence::MapTime(float fInputTime, bool bStore)
{
    // The first call scales the input directly; later calls add the step since the last one. This
    // way a new play rate acts from now on and causes no jump: at rate 2 an input of 1 gives 2,
    // and if the rate then drops to 1, an input of 1.5 gives 2 + 0.5 = 2.5 and not 1.5.
    const float fScaled = m_fPrevInputTime == -FLT_MAX
                              ? fInputTime * m_fPlayRate
                              : m_fPrevScaledTime + (fInputTime - m_fPrevInputTime) * m_fPlayRate;
    float fFrame = fScaled;
    if (m_uiCycleType == NiTimeController::LOOP)
    {
        // Looping wraps into the key range. With keys from 1 to 3 a scaled time of 5.5 gives
        // fmod(4.5, 2) + 1 = 1.5. A time exactly on the last key is not wrapped, so the final
        // frame can be shown.
        const float fSpan = m_fLastKeyTime - m_fFirstKeyTime;
        // A clip of one moment has no length to wrap by, and fmod by zero gives NaN.
        if (fSpan == 0.0f)
        {
            fFrame = m_fFirstKeyTime;
        }
        else if (fFrame != m_fLastKeyTime)
        {
            fFrame = std::fmod(fFrame - m_fFirstKeyTime, fSpan) + m_fFirstKeyTime;
            // fmod keeps the sign of its first argument, so times before the range need one more
            // span: 0.5 in the range 1 to 3 gives first 0.5, then 2.5.
            if (fFrame < m_fFirstKeyTime)
                fFrame += fSpan;
        }
    }
    // Cycle types other than LOOP stop at the ends here. The lower bound is applied last, so it
    // wins if the range is inverted.
    if (fFrame > m_fLastKeyTime)
        fFrame = m_fLastKeyTime;
    if (fFrame < m_fFirstKeyTime)
        fFrame = m_fFirstKeyTime;
    // Without bStore the call is a plain query. Advance stores; the key searches and the matching
    // do not, since a stored query would shift the base from which the next step is counted.
    if (bStore)
    {
        m_fPrevFrame = fFrame;
        m_fPrevScaledTime = fScaled;
        m_fPrevInputTime = fInputTime;
    }
    return fFrame;
}

// True if both clips use the same set of morph key texts. Order, times and repeats don't matter:
// a, b matches b, a, a. Both directions are checked, because one clip's texts could be a mere part
// of the other's.
bool NiControllerSequence::IsSyncableWith(const NiControllerSequence* pkOther) const
{
    if (!pkOther || !m_spTextKeyData || !pkOther->m_spTextKeyData)
        return false;
    bool bAny = false;
    const NiTextKeyExtraData* pkTheirs = pkOther->m_spTextKeyData;
    for (std::uint32_t i = 0; i < pkTheirs->GetNumKeys(); i++)
    {
        const NiInternedString& kText = pkTheirs->GetKeys()[i].m_kText;
        if (!IsMorphKey(kText))
            continue;
        if (!FindKeyWithText(m_spTextKeyData, kText))
            return false;
        bAny = true;
    }
    // Two clips without morph keys would otherwise pass both loops and count as matching.
    if (!bAny)
        return false;
    for (std::uint32_t i = 0; i < m_spTextKeyData->GetNumKeys(); i++)
    {
        const NiInternedString& kText = m_spTextKeyData->GetKeys()[i].m_kText;
        if (IsMorphKey(kText) && !FindKeyWithText(pkTheirs, kText))
            return false;
    }
    return true;
}

// Finds the frame here that corresponds to the source's frame. It takes the two morph keys around
// the source frame, finds the keys with the same texts here and goes the same fraction of the way.
// With source keys a at 2 and b at 6, frame 4 is halfway; if a and b are at 1 and 3 here, the
// result is 2.
float NiControllerSequence::MatchFrameFrom(NiControllerSequence* pkSource, float fSourceInput)
{
    // Without anything to match against, the clip's start is returned.
    if (!pkSource || !pkSource->m_spTextKeyData)
        return m_fFirstKeyTime;
    const float fSourceFrame = pkSource->MapTime(fSourceInput, false);
    const NiTextKeyExtraData* pkKeys = pkSource->m_spTextKeyData;
    const NiTextKey* pkFirst = nullptr;
    const NiTextKey* pkLast = nullptr;
    const NiTextKey* pkPrev = nullptr;
    const NiTextKey* pkNext = nullptr;
    // Relies on keys in rising time order: pkPrev becomes the last morph key before the frame and
    // pkNext the first one at or after it. A key exactly at the frame counts as the next one.
    for (std::uint32_t i = 0; i < pkKeys->GetNumKeys(); i++)
    {
        const NiTextKey* pkKey = &pkKeys->GetKeys()[i];
        if (!IsMorphKey(pkKey->m_kText))
            continue;
        if (!pkFirst)
            pkFirst = pkKey;
        pkLast = pkKey;
        if (pkKey->m_fTime < fSourceFrame)
            pkPrev = pkKey;
        else if (!pkNext)
            pkNext = pkKey;
    }
    if (!pkFirst)
        return m_fFirstKeyTime;

    const float fSourceSpan = pkSource->m_fLastKeyTime - pkSource->m_fFirstKeyTime;
    bool bWrapped = false;
    float fPrevTime = 0.0f;
    float fNextTime = 0.0f;
    // Past the last morph key the next one is the first key of the following round. In a source
    // from 0 to 10 with keys at 2 and 6, frame 9 lies between 6 and 12. pkPrev can't be null here,
    // since a morph key that isn't a next key was taken as a previous one.
    if (!pkNext)
    {
        pkNext = pkFirst;
        fNextTime = fSourceSpan + pkFirst->m_fTime;
        fPrevTime = pkPrev->m_fTime;
        bWrapped = true;
    }
    else
    {
        fNextTime = pkNext->m_fTime;
        if (pkPrev)
        {
            fPrevTime = pkPrev->m_fTime;
        }
        else
        {
            // Before the first morph key the previous one is the last key of the round before.
            // With the same keys, frame 1 lies between 6 - 10 = -4 and 2.
            pkPrev = pkLast;
            fPrevTime = (pkSource->m_fFirstKeyTime - pkSource->m_fLastKeyTime) + pkLast->m_fTime;
        }
    }

    const float fSpan = m_fLastKeyTime - m_fFirstKeyTime;
    const NiTextKey* pkMatchPrev = FindKeyWithText(m_spTextKeyData, pkPrev->m_kText);
    const NiTextKey* pkMatchNext = FindKeyWithText(m_spTextKeyData, pkNext->m_kText);
    float fA = 0.0f;
    float fB = 0.0f;
    // With one morph key on both sides the interval is a full round of this clip. For a key at 1
    // and a span of 4 it is 1 to 5 when the source has passed its key, and -3 to 1 when it has not
    // reached it.
    if (pkMatchPrev && pkMatchPrev == pkMatchNext)
    {
        fA = fB = pkMatchPrev->m_fTime;
        if (bWrapped)
            fB += fSpan;
        else
            fA -= fSpan;
    }
    else
    {
        // A text that is not found here counts as time 0. If the previous key lies after the next,
        // the interval runs over the end of the clip: keys at 3 and 1 with a span of 4 become 3
        // and 5.
        fA = pkMatchPrev ? pkMatchPrev->m_fTime : 0.0f;
        fB = pkMatchNext ? pkMatchNext->m_fTime : 0.0f;
        if (fA > fB)
            fB += fSpan;
    }
    // Keys at one time span no clip: the previous key's frame.
    float fResult = fA;
    if (fNextTime != fPrevTime)
        fResult = fA + (fB - fA) * (fSourceFrame - fPrevTime) / (fNextTime - fPrevTime);
    // Wrapped intervals can lead outside the key range; one span brings the result back. In a clip
    // from 0 to 4 a result of 4.5 becomes 0.5.
    if (fResult < m_fFirstKeyTime)
        fResult += fSpan;
    else if (fResult > m_fLastKeyTime)
        fResult -= fSpan;
    return fResult;
}

// Returns the time of the first match in key order. -FLT_MAX stands for "no such key" and must be
// tested before the value is used as a time.
float NiControllerSequence::FindKeyTime(NiTextKeyMatcher& kMatcher) const
{
    if (!m_spTextKeyData)
        return -FLT_MAX;
    for (std::uint32_t i = 0; i < m_spTextKeyData->GetNumKeys(); i++)
    {
        if (kMatcher.Matches(m_spTextKeyData->GetKeys()[i].m_kText))
            return m_spTextKeyData->GetKeys()[i].m_fTime;
    }
    return -FLT_MAX;
}

float NiControllerSequence::FindKeyTimeByName(const char* pcName) const
{
    if (!pcName)
        return -FLT_MAX;
    NiTextKeyNameMatcher kMatcher{NiInternedString(pcName)};
    return FindKeyTime(kMatcher);
}

// Tells when, in the caller's time, the next matching key will be reached. The search runs in clip
// frames and the distance is turned back by the play rate: frame 1, key at 4, rate 2 and fTime 10
// give (4 - 1) / 2 + 10 = 11.5. Without a match the result is -FLT_MAX.
float NiControllerSequence::TimeOfNextKey(NiTextKeyMatcher& kMatcher, float fTime)
{
    if (!m_spTextKeyData)
        return -FLT_MAX;
    const float fFrame = MapTime(fTime + m_fTimeShift, false);
    bool bAny = false;
    bool bFound = false;
    float fKey = m_fFirstKeyTime;
    float fFirstMatch = 0.0f;
    for (std::uint32_t i = 0; i < m_spTextKeyData->GetNumKeys() && !bFound; i++)
    {
        const NiTextKey& kKey = m_spTextKeyData->GetKeys()[i];
        if (!kMatcher.Matches(kKey.m_kText))
            continue;
        if (!bAny)
            fFirstMatch = kKey.m_fTime;
        bAny = true;
        if (kKey.m_fTime >= fFrame)
        {
            fKey = kKey.m_fTime;
            bFound = true;
        }
    }
    if (!bAny)
        return -FLT_MAX;
    // No matching key lies ahead in this round. A looping clip reaches the first match one round
    // later: range 0 to 10, match at 2 and frame 7 give 12, which is 5 ahead. Other clips fall
    // back on their first key time.
    if (!bFound)
        fKey = m_uiCycleType == NiTimeController::LOOP ? (m_fLastKeyTime - m_fFirstKeyTime) + fFirstMatch
                                                       : m_fFirstKeyTime;
    return (fKey - fFrame) / m_fPlayRate + fTime;
}

float NiControllerSequence::TimeOfNextKeyByName(const char* pcName, float fTime)
{
    if (!pcName)
        return -FLT_MAX;
    NiTextKeyNameMatcher kMatcher{NiInternedString(pcName)};
    return TimeOfNextKey(kMatcher, fTime);
}

// --- Playing -------------------------------------------------------------------------------------------------------

bool NiControllerSequence::AcceptsPartner(const NiControllerSequence* pkPartner) const
{
    if (!pkPartner)
        return false;
    // Refused when the partner's chain leads back here.
    for (const NiControllerSequence* pkWalk = pkPartner->m_spSyncPartner; pkWalk; pkWalk = pkWalk->m_spSyncPartner)
    {
        if (pkWalk == this)
            return false;
    }
    // The walk above starts at the partner's own partner, so partnering a sequence with itself
    // needs its own test. Refusing rings also keeps the chains open, and the walk needs an open
    // chain to end.
    return pkPartner != this && IsSyncableWith(pkPartner);
}

// Starts from idle and is refused in other states. The partner is checked before the blenders are
// touched, so a refusal adds no entries and leaves the sequence idle without a partner.
bool NiControllerSequence::StartPlaying(std::int8_t cPriority, bool bRestart, float fWeight, float fEaseIn,
                                        NiControllerSequence* pkSyncPartner, bool bAsTransition)
{
    if (m_eActivity != SEQ_IDLE)
        return false;
    m_spSyncPartner = nullptr;
    if (pkSyncPartner)
    {
        if (!AcceptsPartner(pkSyncPartner))
            return false;
        m_spSyncPartner = pkSyncPartner;
    }
    ConnectBlenders(cPriority);
    m_fPlayWeight = fWeight;
    // m_fFadeEnd holds a length for now and not a time. The unset m_fFadeBegin tells Advance to
    // turn it into a real end time on its first call.
    if (fEaseIn > 0.0f)
    {
        m_fFadeBegin = -FLT_MAX;
        m_fFadeEnd = fEaseIn;
        m_eActivity = bAsTransition ? SEQ_XFADE_IN : SEQ_FADING_IN;
    }
    else
    {
        m_eActivity = SEQ_RUNNING;
    }
    // Without a restart the old time shift is kept, and the clip goes on from where StopAtOnce
    // left it.
    if (bRestart)
        m_fTimeShift = -FLT_MAX;
    // Makes MapTime begin with input times rate again, as the previous playing's input would give
    // a wrong step.
    m_fPrevInputTime = -FLT_MAX;
    return true;
}

void NiControllerSequence::StopAtOnce()
{
    // Folds the time run so far into the shift, because MapTime starts afresh next time. With rate
    // 2, last input 5 and last scaled time 8, the shift changes by 8 / 2 - 5 = -1: the same moment
    // then gives input 4, which scales to 8 again.
    if (m_fPrevInputTime != -FLT_MAX && m_fTimeShift != -FLT_MAX)
        m_fTimeShift += m_fPrevScaledTime / m_fPlayRate - m_fPrevInputTime;
    m_eActivity = SEQ_IDLE;
    m_spSyncPartner = nullptr;
    // A held time from a cross-fade must not freeze the next playing.
    m_fHoldTime = -FLT_MAX;
    DisconnectBlenders();
}

// With an ease-out time this just arms the fade. The sequence stays active and keeps its blend
// entries until Advance reaches the end and calls again with 0. An idle sequence gives false.
bool NiControllerSequence::StopPlaying(float fEaseOut, bool bAsTransition)
{
    if (m_eActivity == SEQ_IDLE)
        return false;
    if (fEaseOut > 0.0f)
    {
        m_fFadeBegin = -FLT_MAX;
        m_fFadeEnd = fEaseOut;
        m_eActivity = bAsTransition ? SEQ_XFADE_OUT : SEQ_FADING_OUT;
        return true;
    }
    StopAtOnce();
    return true;
}

// Cross-fades from this sequence to pkDest with both standing still: this one on its last frame,
// the destination on fDestTime. The destination must be idle, or StartPlaying refuses it. Once the
// fade is over it runs on from the held time.
bool NiControllerSequence::BlendInto(NiControllerSequence* pkDest, float fDuration, float fDestTime,
                                     std::int8_t cPriority, float fSourceWeight, float fDestWeight,
                                     NiControllerSequence* pkSyncPartner)
{
    if (!pkDest || pkDest == this)
        return false;
    // Takes out the current entries first, since ConnectBlenders below inserts new ones. It also
    // clears m_fHoldTime, so the new hold can't be set before this.
    if (m_eActivity != SEQ_IDLE)
        StopAtOnce();
    // StartPlaying and StopPlaying read a length of 0 as "no fade", so a tiny one keeps both on
    // the cross-fade path.
    if (fDuration <= 0.0f)
        fDuration = 0.0001f;
    m_spSyncPartner = nullptr;
    ConnectBlenders(cPriority);
    m_fPrevInputTime = -FLT_MAX;
    m_fPlayWeight = fSourceWeight;
    m_eActivity = SEQ_RUNNING;
    if (!pkDest->StartPlaying(cPriority, false, fDestWeight, fDuration, pkSyncPartner, true))
        return false;
    StopPlaying(fDuration, true);
    // Hold times are input times, and MapTime multiplies them by the play rate: frame 3 at rate 2
    // is held as 1.5. m_fPrevFrame still has the last shown frame, because just the previous input
    // was cleared above.
    m_fHoldTime = m_fPrevFrame / m_fPlayRate;
    pkDest->m_fHoldTime = fDestTime / pkDest->m_fPlayRate;
    return true;
}

// Looks up the destination's start by key text; a missing key means time 0. A null destination is
// refused here because its keys are read before BlendInto can test it.
bool NiControllerSequence::BlendIntoAtKey(NiControllerSequence* pkDest, float fDuration, const char* pcDestKey,
                                          std::int8_t cPriority, float fSourceWeight, float fDestWeight,
                                          NiControllerSequence* pkSyncPartner)
{
    if (!pkDest)
        return false;
    float fDestTime = pkDest->FindKeyTimeByName(pcDestKey);
    if (fDestTime == -FLT_MAX)
        fDestTime = 0.0f;
    return BlendInto(pkDest, fDuration, fDestTime, cPriority, fSourceWeight, fDestWeight, pkSyncPartner);
}

// Cross-fades while both clips keep moving. This sequence takes the destination as its partner, so
// through the fade its frames follow the destination's morph keys. It needs an idle destination
// with the same set of morph texts.
bool NiControllerSequence::MorphInto(NiControllerSequence* pkDest, float fDuration, std::int8_t cPriority,
                                     float fSourceWeight, float fDestWeight)
{
    if (!pkDest || pkDest == this)
        return false;
    if (m_eActivity != SEQ_IDLE)
        StopAtOnce();
    m_spSyncPartner = nullptr;
    if (!AcceptsPartner(pkDest))
        return false;
    m_spSyncPartner = pkDest;
    ConnectBlenders(cPriority);
    m_fPlayWeight = fSourceWeight;
    if (fDuration > 0.0f)
    {
        m_fFadeBegin = -FLT_MAX;
        m_fFadeEnd = fDuration;
    }
    m_fPrevInputTime = -FLT_MAX;
    if (pkDest->m_eActivity != SEQ_IDLE)
        return false;
    // The destination leads, so it must have no partner of its own. Its time shift is left unset:
    // this sequence's first Advance sets it to the matching frame, replacing the start offset if
    // the destination happened to advance first.
    pkDest->m_spSyncPartner = nullptr;
    pkDest->ConnectBlenders(cPriority);
    pkDest->m_fPlayWeight = fDestWeight;
    pkDest->m_fTimeShift = -FLT_MAX;
    pkDest->m_fPrevInputTime = -FLT_MAX;
    if (fDuration > 0.0f)
    {
        pkDest->m_fFadeBegin = -FLT_MAX;
        pkDest->m_fFadeEnd = fDuration;
        pkDest->m_eActivity = SEQ_XFADE_IN;
    }
    else
    {
        pkDest->m_eActivity = SEQ_RUNNING;
    }
    m_eActivity = SEQ_MORPH_OUT;
    return true;
}

// One step of playing: settles the pending times, moves the fade state on, picks the input time,
// then maps and pushes it. Without bApplyToBlenders it stops after the state and the time shift,
// which is all that a following partner needs.
void NiControllerSequence::Advance(float fTime, bool bApplyToBlenders)
{
    if (m_eActivity == SEQ_IDLE)
        return;
    // Makes the first input equal to the start offset: offset 0.5 at time 10 gives a shift of
    // -9.5, and 10 - 9.5 = 0.5.
    if (m_fTimeShift == -FLT_MAX)
        m_fTimeShift = m_fStartOffset - fTime;
    // Turns the stored length into an end time: a fade of 2 first seen at time 10 runs from 10 to
    // 12. Fades therefore begin at the first Advance and not at the call that asked for them.
    if (m_fFadeBegin == -FLT_MAX)
    {
        m_fFadeBegin = fTime;
        m_fFadeEnd = fTime + m_fFadeEnd;
    }
    const float fFadeSpan = m_fFadeEnd - m_fFadeBegin;
    float fEase = 1.0f;
    float fWeight = 1.0f;
    switch (m_eActivity)
    {
    // Plain fades go into the ease value and cross-fades into the weight. In a fade from 10 to 12
    // the ease at 10.5 is 0.25.
    case SEQ_FADING_IN:
        if (fTime < m_fFadeEnd)
            fEase = (fTime - m_fFadeBegin) / fFadeSpan;
        else
            m_eActivity = SEQ_RUNNING;
        break;
    case SEQ_FADING_OUT:
        if (fTime >= m_fFadeEnd)
        {
            // A length of 0 takes the blend entries out and goes idle. The return must follow, as
            // the stored entry numbers are no longer valid for pushing.
            StopPlaying(0.0f, false);
            return;
        }
        fEase = (m_fFadeEnd - fTime) / fFadeSpan;
        break;
    case SEQ_MORPH_OUT:
        if (m_spSyncPartner)
        {
            NiControllerSequence* pkDest = m_spSyncPartner;
            // Sets the destination's shift so that its input gives the matched frame now: frame 3
            // at rate 2 and time 10 needs 1.5 - 10 = -8.5.
            pkDest->m_fTimeShift = pkDest->MatchFrameFrom(this, fTime + m_fTimeShift) / pkDest->m_fPlayRate - fTime;
        }
        // The match is made once. The state changes for the next step, and falling through gives
        // this step its weight as well.
        m_eActivity = SEQ_XFADE_OUT;
        [[fallthrough]];
    case SEQ_XFADE_OUT:
        if (fTime >= m_fFadeEnd)
        {
            StopPlaying(0.0f, true);
            return;
        }
        // Falls as the incoming side's weight rises. With the same begin and length the two add up
        // to 1, such as 0.75 and 0.25 after a quarter of the fade.
        fWeight = (m_fFadeEnd - fTime) / fFadeSpan;
        break;
    case SEQ_XFADE_IN:
        if (fTime < m_fFadeEnd)
        {
            fWeight = (fTime - m_fFadeBegin) / fFadeSpan;
        }
        else
        {
            // Lets a held destination run from the frame it was held on: hold 1.5 at time 12 gives
            // a shift of -10.5, so the input is 1.5 now and grows from there.
            if (m_fHoldTime != -FLT_MAX)
            {
                m_fTimeShift = m_fHoldTime - fTime;
                m_fHoldTime = -FLT_MAX;
            }
            m_eActivity = SEQ_RUNNING;
        }
        break;
    default:
        break;
    }
    if (!bApplyToBlenders)
        return;

    // The input is chosen by rank: a held time first, then the partner's matched frame, then the
    // sequence's own clock.
    float fInput = fTime + m_fTimeShift;
    if (m_fHoldTime != -FLT_MAX)
    {
        fInput = m_fHoldTime;
    }
    else if (NiControllerSequence* pkPartner = m_spSyncPartner)
    {
        // The partner may not have advanced for this time yet, which shows in a missing shift or
        // another last input. It is then brought up to date without pushing; its own Advance still
        // does that.
        if (pkPartner->m_fTimeShift == -FLT_MAX || pkPartner->m_fPrevInputTime != fTime + pkPartner->m_fTimeShift)
            pkPartner->Advance(fTime, false);
        // An idle partner can remain without a shift, and then the own clock is used. The matched
        // frame is divided by the play rate because MapTime works on unscaled input.
        if (pkPartner->m_fTimeShift != -FLT_MAX)
            fInput = MatchFrameFrom(pkPartner, fTime + pkPartner->m_fTimeShift) / m_fPlayRate;
    }
    const float fFrame = MapTime(fInput, true);
    PushBlendState(fWeight * m_fPlayWeight, fEase, fFrame);
}

// --- Older clips ---------------------------------------------------------------------------------------------------

NiRefPtr<NiControllerSequence> NiControllerSequence::FromLegacySequence(NiSequence* pkLegacy)
{
    if (!pkLegacy)
        return nullptr;
    // The count serves as growth too, because a controller with several interpolators takes more
    // slots than its one entry here.
    const std::uint32_t uiCount = pkLegacy->GetCount();
    NiRefPtr<NiControllerSequence> spSequence =
        new NiControllerSequence(NiInternedString(pkLegacy->GetName()), uiCount, uiCount);
    bool bFirst = true;
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        const char* pcName = pkLegacy->GetObjectNameAt(i);
        NiTimeController* pkController = pkLegacy->GetControllerAt(i);
        if (!pcName || !pkController)
            continue;
        // The first usable entry decides cycle, rate and key range for the whole sequence. This
        // has to happen before AddController, which writes cycle and rate into the controllers.
        if (bFirst)
        {
            bFirst = false;
            spSequence->m_uiCycleType = pkController->GetCycleType() == NiTimeController::CLAMP
                                            ? NiTimeController::CLAMP
                                            : NiTimeController::LOOP;
            spSequence->m_fPlayRate = pkController->GetFrequency();
            spSequence->m_fFirstKeyTime = pkController->GetBeginKeyTime();
            spSequence->m_fLastKeyTime = pkController->GetEndKeyTime();
        }
        spSequence->AddController(pcName, pkController);
    }
    spSequence->m_spTextKeyData = pkLegacy->GetTextKeys();
    return spSequence;
}

// Newer files hold the sequence itself, and an object of another class gives null. Older ones are
// first gathered into an NiSequence and then converted. An index past the end also gives null.
NiRefPtr<NiControllerSequence> NiControllerSequence::ReadFromKfStream(NiObjectStream& kStream, std::uint32_t uiIndex)
{
    if (uiIndex >= kStream.GetObjectCount())
        return nullptr;
    if (kStream.GetFileVersion() >= 0x05000000)
        return NiCastTo<NiControllerSequence>(kStream.GetObjectAt(uiIndex));
    NiRefPtr<NiSequence> spLegacy = LegacySequenceFromStream(kStream, uiIndex, nullptr);
    return FromLegacySequence(spLegacy);
}

// --- Streaming -----------------------------------------------------------------------------------------------------

void NiControllerSequence::ReadFromStream(NiObjectStream& kStream)
{
    // Reads the fields in file order, which depends on the version. References read with
    // ReadObjectRefNow are there at once; ids read with ReadLinkId are collected in the same order
    // by ResolveLinks, so the two methods must change together.
    NiObject::ReadFromStream(kStream);
    const std::uint32_t uiVersion = kStream.GetFileVersion();
    // The older layout stores whole controllers, which must be linked before they can be split
    // into slots. The flag makes CompleteLoad do that later.
    m_bLegacyPending = uiVersion < BINDING_LAYOUT_VERSION;
    kStream.ReadFixedString(m_kSequenceName);
    std::uint32_t uiCount = 0;
    if (uiVersion < BINDING_LAYOUT_VERSION)
    {
        kStream.ReadFixedString(m_kAccumNodeName);
        kStream.ReadLinkId();
        kStream.ReadValue(uiCount);
        // The count comes from the file and is tested before memory is taken for it: at 8 bytes an
        // entry, a count of 1000 needs 8000 bytes of input.
        if (uiCount > 0xFFFF || !kStream.CheckInputHolds(std::uint64_t(uiCount) * 8))
        {
            kStream.SetMalformed();
            return;
        }
        // One older entry may turn into several slots, so the arrays must be able to grow in
        // RebuildLegacyBindings.
        m_uiBindingGrowBy = 12;
        AllocateSlots(uiCount);
        for (std::uint32_t i = 0; i < uiCount && !kStream.IsMalformed(); i++)
        {
            // The full name is parked in the object name field, line breaks included, until
            // AddController splits it.
            kStream.ReadFixedString(m_pkTargetIds[i].m_kObjectName);
            kStream.ReadLinkId();
        }
        return;
    }

    kStream.ReadValue(uiCount);
    kStream.ReadValue(m_uiBindingGrowBy);
    if (uiCount > 0xFFFF || !kStream.CheckInputHolds(std::uint64_t(uiCount) * 8))
    {
        kStream.SetMalformed();
        return;
    }
    AllocateSlots(uiCount);
    // These versions store offsets into a string palette in place of the texts. The offsets are
    // kept aside because the shared palette comes at the very end of the record.
    const bool bPalette = uiVersion >= PALETTE_FIRST_VERSION && uiVersion < PALETTE_END_VERSION;
    if (bPalette && uiCount)
        m_pkPendingIds = new PendingIds[uiCount];
    for (std::uint32_t i = 0; i < uiCount && !kStream.IsMalformed(); i++)
    {
        NiSequenceBinding& kBinding = m_pkBindings[i];
        kBinding.m_spInterp = NiCastTo<NiInterpolator>(kStream.ReadObjectRefNow());
        kBinding.m_spTargetCtlr = NiCastTo<NiInterpController>(kStream.ReadObjectRefNow());
        if (uiVersion < IGNORED_LINK_END_VERSION)
        {
            // Values with no use here are still read; otherwise the fields after them would be
            // taken from the wrong position.
            kStream.ReadObjectRefNow();
            std::uint16_t usIgnored = 0;
            kStream.ReadValue(usIgnored);
        }
        NiSequenceTargetId& kId = m_pkTargetIds[i];
        if (bPalette)
        {
            m_pkPendingIds[i].spPalette = NiCastTo<NiStringPalette>(kStream.ReadObjectRefNow());
            for (std::uint32_t& uiOffset : m_pkPendingIds[i].auiOffsets)
                kStream.ReadValue(uiOffset);
        }
        else
        {
            kStream.ReadFixedString(kId.m_kObjectName);
            kStream.ReadFixedString(kId.m_kPropertyClass);
            kStream.ReadFixedString(kId.m_kControllerClass);
            kStream.ReadFixedString(kId.m_kControllerTag);
            kStream.ReadFixedString(kId.m_kInterpTag);
        }
    }
    kStream.ReadValue(m_fPlayWeight);
    kStream.ReadLinkId();
    kStream.ReadValue(m_uiCycleType);
    kStream.ReadValue(m_fPlayRate);
    if (uiVersion < PHASE_WORD_END_VERSION)
    {
        float fIgnored = 0.0f;
        kStream.ReadValue(fIgnored);
    }
    kStream.ReadValue(m_fFirstKeyTime);
    kStream.ReadValue(m_fLastKeyTime);
    if (uiVersion < MANAGER_BYTE_END_VERSION)
    {
        std::uint8_t ucIgnored = 0;
        kStream.ReadValue(ucIgnored);
    }
    // The manager's link, which ResolveLinks has to step over.
    kStream.ReadLinkId();
    kStream.ReadFixedString(m_kAccumNodeName);
    m_spNamePalette = nullptr;
    if (bPalette)
        m_spNamePalette = NiCastTo<NiStringPalette>(kStream.ReadObjectRefNow());
}

void NiControllerSequence::ResolveLinks(NiObjectStream& kStream)
{
    // Takes the links in the order in which their ids were read: the base class's, the text keys,
    // then either one controller for each older slot or the manager.
    NiObject::ResolveLinks(kStream);
    m_spTextKeyData = kStream.GetNextLinkedObjectAs<NiTextKeyExtraData>();
    if (kStream.GetFileVersion() < BINDING_LAYOUT_VERSION)
    {
        for (std::uint32_t i = 0; i < m_uiBindingCount; i++)
            m_pkBindings[i].m_spTargetCtlr = NiCastTo<NiInterpController>(kStream.GetNextLinkedObject());
        return;
    }
    // The manager link is not taken: the manager that lists the sequence takes it over in its own link step.
    kStream.GetNextLinkedObject();
}

void NiControllerSequence::ConvertPaletteOffsets()
{
    for (std::uint32_t i = 0; m_pkPendingIds && i < m_uiBindingCount; i++)
    {
        // A slot's own palette goes before the shared one. With neither, its five fields become
        // empty.
        const NiStringPalette* pkPalette =
            m_pkPendingIds[i].spPalette ? m_pkPendingIds[i].spPalette.Get() : m_spNamePalette.Get();
        // The order must be that of the stored offsets: object, property class, controller class,
        // controller tag, interpolator tag.
        NiInternedString* apkFields[5] = {&m_pkTargetIds[i].m_kObjectName, &m_pkTargetIds[i].m_kPropertyClass,
                                          &m_pkTargetIds[i].m_kControllerClass, &m_pkTargetIds[i].m_kControllerTag,
                                          &m_pkTargetIds[i].m_kInterpTag};
        for (std::uint32_t j = 0; j < 5; j++)
        {
            // Offsets past the used bytes or to a text without a terminator give an empty field.
            const char* pcText = pkPalette ? pkPalette->TextAt(m_pkPendingIds[i].auiOffsets[j]) : nullptr;
            *apkFields[j] = pcText;
        }
    }
    // Clearing both members marks the conversion as done, so a second CompleteLoad does not repeat
    // it.
    delete[] m_pkPendingIds;
    m_pkPendingIds = nullptr;
    m_spNamePalette = nullptr;
}

// Turns older entries, one controller each, into slots with one interpolator each. The key range
// becomes the union of the controllers' ranges: 0 to 2 and 1 to 5 give 0 to 5.
void NiControllerSequence::RebuildLegacyBindings()
{
    m_fFirstKeyTime = FLT_MAX;
    m_fLastKeyTime = -FLT_MAX;
    for (std::uint32_t i = 0; i < m_uiBindingCount; i++)
    {
        const NiInterpController* pkController = m_pkBindings[i].m_spTargetCtlr;
        if (!pkController)
            continue;
        if (pkController->GetBeginKeyTime() < m_fFirstKeyTime)
            m_fFirstKeyTime = pkController->GetBeginKeyTime();
        if (pkController->GetEndKeyTime() > m_fLastKeyTime)
            m_fLastKeyTime = pkController->GetEndKeyTime();
    }
    // No controller gave a range, so the inverted start values are replaced by an empty range at
    // 0.
    if (m_fFirstKeyTime == FLT_MAX && m_fLastKeyTime == -FLT_MAX)
        m_fFirstKeyTime = m_fLastKeyTime = 0.0f;

    const std::uint32_t uiCount = m_uiBindingCount;
    auto* pkNames = new NiInternedString[uiCount ? uiCount : 1];
    auto* pkControllers = new NiRefPtr<NiInterpController>[uiCount ? uiCount : 1];
    // Names and controllers are moved aside, with counted references keeping the controllers
    // alive, and the slots are emptied. AppendBinding can then refill them from slot 0.
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        pkNames[i] = m_pkTargetIds[i].m_kObjectName;
        pkControllers[i] = m_pkBindings[i].m_spTargetCtlr;
        m_pkBindings[i] = NiSequenceBinding();
        m_pkTargetIds[i] = NiSequenceTargetId();
    }
    bool bFirst = true;
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        if (!pkControllers[i] || !pkNames[i].Exists())
            continue;
        if (bFirst)
        {
            bFirst = false;
            m_uiCycleType = pkControllers[i]->GetCycleType() == NiTimeController::CLAMP ? NiTimeController::CLAMP
                                                                                        : NiTimeController::LOOP;
            m_fPlayRate = pkControllers[i]->GetFrequency();
        }
        AddController(pkNames[i].GetString(), pkControllers[i]);
    }
    delete[] pkNames;
    delete[] pkControllers;
}

// Finishes what had to wait until links were resolved. It is called from both AfterResolveLinks
// and BindToTarget, so either may come first; the later call finds the marks cleared and does
// nothing.
void NiControllerSequence::CompleteLoad()
{
    if (m_pkPendingIds || m_spNamePalette)
        ConvertPaletteOffsets();
    if (m_bLegacyPending)
    {
        m_bLegacyPending = false;
        RebuildLegacyBindings();
    }
}

void NiControllerSequence::AfterResolveLinks(NiObjectStream& kStream)
{
    NiObject::AfterResolveLinks(kStream);
    CompleteLoad();
}

// Announces the strings and objects that WriteToStream refers to. The manager is written as a link
// but not registered here, so saving a sequence does not by itself bring in its manager.
bool NiControllerSequence::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiObject::RegisterWithStream(kStream))
        return false;
    kStream.RegisterFixedString(m_kSequenceName);
    kStream.RegisterFixedString(m_kAccumNodeName);
    for (std::uint32_t i = 0; i < m_uiBindingCount; i++)
    {
        if (m_pkBindings[i].m_spInterp)
            m_pkBindings[i].m_spInterp->RegisterWithStream(kStream);
        if (m_pkBindings[i].m_spTargetCtlr)
            m_pkBindings[i].m_spTargetCtlr->RegisterWithStream(kStream);
        const NiSequenceTargetId& kId = m_pkTargetIds[i];
        for (const NiInternedString* pkField : {&kId.m_kObjectName, &kId.m_kPropertyClass, &kId.m_kControllerClass,
                                                &kId.m_kControllerTag, &kId.m_kInterpTag})
            kStream.RegisterFixedString(*pkField);
    }
    if (m_spTextKeyData)
        m_spTextKeyData->RegisterWithStream(kStream);
    return true;
}

// Writes the layout with plain strings in each slot, in the order in which ReadFromStream takes
// them. Blenders, fades, time shifts and the partner aren't saved, so a loaded sequence has to be
// bound and started again.
void NiControllerSequence::WriteToStream(NiObjectStream& kStream)
{
    NiObject::WriteToStream(kStream);
    kStream.WriteFixedString(m_kSequenceName);
    kStream.WriteValue(m_uiBindingCount);
    kStream.WriteValue(m_uiBindingGrowBy);
    for (std::uint32_t i = 0; i < m_uiBindingCount; i++)
    {
        kStream.WriteLinkId(m_pkBindings[i].m_spInterp);
        kStream.WriteLinkId(m_pkBindings[i].m_spTargetCtlr);
        const NiSequenceTargetId& kId = m_pkTargetIds[i];
        for (const NiInternedString* pkField : {&kId.m_kObjectName, &kId.m_kPropertyClass, &kId.m_kControllerClass,
                                                &kId.m_kControllerTag, &kId.m_kInterpTag})
            kStream.WriteFixedString(*pkField);
    }
    kStream.WriteValue(m_fPlayWeight);
    kStream.WriteLinkId(m_spTextKeyData);
    kStream.WriteValue(m_uiCycleType);
    kStream.WriteValue(m_fPlayRate);
    kStream.WriteValue(m_fFirstKeyTime);
    kStream.WriteValue(m_fLastKeyTime);
    kStream.WriteLinkId(static_cast<const NiObject*>(m_pkManager));
    kStream.WriteFixedString(m_kAccumNodeName);
}

// Compares stored content and leaves out playing state, manager and blenders. The cast needs an
// object of this class, which is why the base class's test comes first.
bool NiControllerSequence::EqualsObject(const NiObject* pkObject) const
{
    if (!NiObject::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiControllerSequence*>(pkObject);
    if (!(m_kSequenceName == pkOther->m_kSequenceName) || m_uiBindingCount != pkOther->m_uiBindingCount ||
        m_uiBindingGrowBy != pkOther->m_uiBindingGrowBy)
        return false;
    // Slots are compared index by index, so the same slots in another order, as SortBindings may
    // leave them, count as different.
    for (std::uint32_t i = 0; i < m_uiBindingCount; i++)
    {
        const NiSequenceBinding& kA = m_pkBindings[i];
        const NiSequenceBinding& kB = pkOther->m_pkBindings[i];
        if (!kA.m_spInterp != !kB.m_spInterp || (kA.m_spInterp && !kA.m_spInterp->EqualsObject(kB.m_spInterp)))
            return false;
        if (!kA.m_spTargetCtlr != !kB.m_spTargetCtlr ||
            (kA.m_spTargetCtlr && !kA.m_spTargetCtlr->EqualsObject(kB.m_spTargetCtlr)))
            return false;
        const NiSequenceTargetId& kIdA = m_pkTargetIds[i];
        const NiSequenceTargetId& kIdB = pkOther->m_pkTargetIds[i];
        if (!(kIdA.m_kObjectName == kIdB.m_kObjectName) || !(kIdA.m_kPropertyClass == kIdB.m_kPropertyClass) ||
            !(kIdA.m_kControllerClass == kIdB.m_kControllerClass) ||
            !(kIdA.m_kControllerTag == kIdB.m_kControllerTag) || !(kIdA.m_kInterpTag == kIdB.m_kInterpTag))
            return false;
    }
    if (!m_spTextKeyData != !pkOther->m_spTextKeyData ||
        (m_spTextKeyData && !m_spTextKeyData->EqualsObject(pkOther->m_spTextKeyData)))
        return false;
    return m_fPlayWeight == pkOther->m_fPlayWeight && m_uiCycleType == pkOther->m_uiCycleType &&
           m_fPlayRate == pkOther->m_fPlayRate && m_fFirstKeyTime == pkOther->m_fFirstKeyTime &&
           m_fLastKeyTime == pkOther->m_fLastKeyTime && m_kAccumNodeName == pkOther->m_kAccumNodeName;
}

// --- Cloning and held links ----------------------------------------------------------------------------------------

NiObject* NiControllerSequence::MakeCloneCopy(NiCloningProcess& kCloning)
{
    // The clone gets the same number of slots, and its playing state and time marks keep the
    // values set by the constructor.
    auto* pkClone = new NiControllerSequence(m_kSequenceName, m_uiBindingCount, m_uiBindingGrowBy);
    CopyMembers(pkClone, kCloning);
    for (std::uint32_t i = 0; i < m_uiBindingCount; i++)
    {
        const NiSequenceBinding& kBinding = m_pkBindings[i];
        NiSequenceBinding& kCopy = pkClone->m_pkBindings[i];
        if (kBinding.m_spInterp)
            kCopy.m_spInterp = static_cast<NiInterpolator*>(kBinding.m_spInterp->CloneOnce(kCloning));
        // Under a manager the clone first points to the original controllers and blenders, and
        // FinishClone swaps in their clones. Without a manager the controller is cloned right
        // here.
        if (kBinding.m_spTargetCtlr)
            kCopy.m_spTargetCtlr = m_pkManager
                                       ? kBinding.m_spTargetCtlr.Get()
                                       : NiCastTo<NiInterpController>(kBinding.m_spTargetCtlr->CloneOnce(kCloning));
        if (m_pkManager)
        {
            kCopy.m_pkBlender = kBinding.m_pkBlender;
            kCopy.m_ucBlendEntry = kBinding.m_ucBlendEntry;
        }
        pkClone->m_pkTargetIds[i] = m_pkTargetIds[i];
    }
    pkClone->m_fPlayWeight = m_fPlayWeight;
    // The text keys are shared with the original and not cloned.
    pkClone->m_spTextKeyData = m_spTextKeyData;
    pkClone->m_uiCycleType = m_uiCycleType;
    pkClone->m_fPlayRate = m_fPlayRate;
    pkClone->m_fFirstKeyTime = m_fFirstKeyTime;
    pkClone->m_fLastKeyTime = m_fLastKeyTime;
    pkClone->m_kAccumNodeName = m_kAccumNodeName;
    return pkClone;
}

// Runs on the original and corrects its clone, found through the clone map. It works in this
// second step because the objects referred to may be cloned after the sequence. Without a manager
// there is nothing to redirect.
void NiControllerSequence::FinishClone(NiCloningProcess& kCloning)
{
    NiObject::FinishClone(kCloning);
    for (std::uint32_t i = 0; i < m_uiBindingCount; i++)
    {
        if (m_pkBindings[i].m_spInterp)
            m_pkBindings[i].m_spInterp->FinishClone(kCloning);
    }
    NiObject* pkClone = nullptr;
    if (!kCloning.GetCloneMap().GetAt(this, pkClone) || !pkClone || pkClone == this || !m_pkManager)
        return;
    auto* pkCopy = static_cast<NiControllerSequence*>(pkClone);
    // Gives the clone of an object, or the object itself if it was not cloned, so links to objects
    // outside the cloned part keep leading to the originals.
    auto kCloneOf = [&](NiObject* pkObject) -> NiObject*
    {
        NiObject* pkFound = nullptr;
        return pkObject && kCloning.GetCloneMap().GetAt(pkObject, pkFound) && pkFound ? pkFound : pkObject;
    };
    for (std::uint32_t i = 0; i < pkCopy->m_uiBindingCount; i++)
    {
        NiSequenceBinding& kCopy = pkCopy->m_pkBindings[i];
        kCopy.m_spTargetCtlr = NiCastTo<NiInterpController>(kCloneOf(kCopy.m_spTargetCtlr));
        kCopy.m_pkBlender = NiCastTo<NiBlendInterpolator>(kCloneOf(kCopy.m_pkBlender));
    }
    pkCopy->m_spSyncPartner = NiCastTo<NiControllerSequence>(kCloneOf(m_spSyncPartner));
    pkCopy->m_pkAccumNode = NiCastTo<NiAVObject>(kCloneOf(m_pkAccumNode));
}

// Reports the references held by the slots and the one to the sync partner, leaving out null ones.
void NiControllerSequence::VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const
{
    NiObject::VisitHeldLinks(kVisitor);
    for (std::uint32_t i = 0; i < m_uiBindingCount; i++)
    {
        if (m_pkBindings[i].m_spInterp)
            kVisitor.Visit(m_pkBindings[i].m_spInterp);
        if (m_pkBindings[i].m_spTargetCtlr)
            kVisitor.Visit(m_pkBindings[i].m_spTargetCtlr);
    }
    if (m_spSyncPartner)
        kVisitor.Visit(m_spSyncPartner);
}

// The slots are emptied but the arrays and their count stay, so index access remains valid. The
// target names are kept too.
void NiControllerSequence::DropHeldLinks()
{
    NiObject::DropHeldLinks();
    for (std::uint32_t i = 0; i < m_uiBindingCount; i++)
        m_pkBindings[i] = NiSequenceBinding();
    m_spSyncPartner = nullptr;
    m_spTextKeyData = nullptr;
    m_spNamePalette = nullptr;
    delete[] m_pkPendingIds;
    m_pkPendingIds = nullptr;
}
