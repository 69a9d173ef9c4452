// CAppCallBackObjectSkillCasting's fishing (action state 16): the cast, the wait with the float on the water, the
// haul, the two outcomes with the catch in the hand, and the end. The fishing system makes the float, the line
// and the catch models (CAppObjectFishingServices); this keeps the float, the rod node and the haul sound of its actor.
#include "CAppCallBackObjectSkillCasting.h"

#include "AppGameAccessors.h"
#include "CAppCallbackActor.h"
#include "CAppEquipAppearance.h"
#include "CAppFishingState.h"
#include "CAppObjectEffectServices.h"
#include "CAppObjectFishingServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectWorldServices.h"
#include "CAppUserActor.h"
#include "NiNode.h"

namespace
{
// Step n plays sequence 40000 + (n - 1) * 10, so step 1 is 40000, step 4 is 40030 and step 6 is
// 40050.
constexpr int32_t FISHING_SEQUENCE = 40000;
constexpr int32_t FISHING_SEQUENCE_STEP = 10;
constexpr int32_t ROD_PART = 6;
// Seconds into the cast when the line hits the water, and into an outcome when the catch shows.
constexpr float CAST_SECONDS = 0.8f;
constexpr float CATCH_SECONDS = 0.8333f;
// Counted from the end of an outcome's sequence, and only for the local player.
constexpr float END_SECONDS = 5.0f;
constexpr float FLOAT_SINK = 100.0f;
constexpr float CATCH_SCALE = 30.0f;
// The catch value that shows the first catch model of the first outcome.
constexpr int32_t FIRST_CATCH_VALUE = 37;
constexpr const char* HAUL_SOUND = "fi_haul.wav";
constexpr const char* END_SOUND = "fi_end.wav";
constexpr const char* START_EFFECT = "fishing_start.nif";
constexpr const char* END_EFFECT = "fishing_end.nif";
constexpr const char* CATCH_NODE = "FISH";
constexpr const char* CATCH_HAND = "L_hand05";
constexpr const char* CATCH_RESET_HAND = "Bip01 L Hand";
constexpr const char* FLOAT_DUMMY = "Dummy01";
} // namespace

// An actor that is no player, or a player without a fishing state, yields the origin; callers get
// no other sign that there is no spot.
NiVector3 CAppCallBackObjectSkillCasting::FishingSpot() const
{
    auto* pkPlayer = NiCastTo<CAppUserActor>(m_pkActor);
    CAppFishingState* pkFishing = pkPlayer ? pkPlayer->GetFishingState() : nullptr;
    return pkFishing ? pkFishing->GetPoint() : NiVector3(0.0f, 0.0f, 0.0f);
}

// Callers set m_iFishingStep first, because the closing MoveFishingLine picks the line's end by
// that step.
void CAppCallBackObjectSkillCasting::CastFloat(int32_t iKind)
{
    m_spFishingFloat =
        CAppObjectFishingServices::Get().CreateFishingFloat(iKind, m_pkActor->GetObjectID(), FishingSpot());
    auto* pkPlayer = NiCastTo<CAppUserActor>(m_pkActor);
    CAppEquipAppearance* pkAppearance = pkPlayer ? pkPlayer->GetEquipAppearance() : nullptr;
    NiNode* pkRod = pkAppearance ? pkAppearance->GetPartNode(ROD_PART) : nullptr;
    // A plain pointer into the rod's model, owned by that model. It is looked up again at each
    // cast and stays null when no rod part is shown, which leaves the line undrawn.
    m_pkRodNode = pkRod ? pkRod->FindObjectNamed("fire1") : nullptr;
    MoveFishingLine();
}

void CAppCallBackObjectSkillCasting::MoveFishingLine()
{
    // A null rod node also keeps the per-frame call from setting the line again once an outcome
    // has removed it.
    if (!m_pkRodNode || !m_spFishingFloat)
        return;
    // The line runs to the float: under the water while waiting, to its hook dummy while hauling.
    NiVector3 kEnd = m_spFishingFloat->GetWorldTranslate();
    // At step 2 a float at height 250 gives a line end at 150. At step 3 a float without the dummy
    // keeps its own position as the end.
    if (m_iFishingStep == 2)
        kEnd.z -= FLOAT_SINK;
    else if (m_iFishingStep == 3)
        if (NiAVObject* pkDummy = m_spFishingFloat->FindObjectNamed(FLOAT_DUMMY))
            kEnd = pkDummy->GetWorldTranslate();
    CAppObjectFishingServices::Get().SetFishingLine(m_pkActor->GetObjectID(), m_pkRodNode->GetWorldTranslate(), kEnd);
}

// The message number becomes the fishing step. Actors without a fishing state return before
// anything changes, step included.
void CAppCallBackObjectSkillCasting::EnterFishing(int32_t iMessage)
{
    auto* pkPlayer = NiCastTo<CAppUserActor>(m_pkActor);
    if (!pkPlayer || !pkPlayer->GetFishingState())
        return;
    NiNode* pkNode = m_pkActor->GetNode();
    const NiVector3 kAt = pkNode ? pkNode->GetWorldTranslate() : NiVector3(0.0f, 0.0f, 0.0f);
    switch (iMessage)
    {
    case 1:
        m_pkActor->PlaySequence(FISHING_SEQUENCE);
        // Starts the wait for the splash in UpdateFishing. The float itself is made later, when
        // EndFishingSequence moves step 1 on to step 2.
        m_fFishingTimer = 0.0f;
        break;
    case 2:
        // Set ahead of the common assignment below, since CastFloat already reads the step.
        m_iFishingStep = 2;
        CastFloat(0);
        m_pkActor->PlaySequence(FISHING_SEQUENCE + FISHING_SEQUENCE_STEP);
        break;
    case 3:
        m_iFishingStep = 3;
        CastFloat(1);
        m_pkActor->PlaySequence(FISHING_SEQUENCE + 2 * FISHING_SEQUENCE_STEP);
        m_spHaulSound = CAppObjectWorldServices::Get().StartLoopSound(HAUL_SOUND, kAt, false);
        break;
    case 4:
    case 5:
    {
        m_pkActor->PlaySequence(FISHING_SEQUENCE + (iMessage - 1) * FISHING_SEQUENCE_STEP);
        m_fFishingTimer = 0.0f;
        CAppObjectWorldServices::Get().PlaySoundAt(END_SOUND, kAt);
        CAppObjectFishingServices::Get().RemoveFishingLine(m_pkActor->GetObjectID());
        const NiVector3 kSpot = FishingSpot();
        CAppObjectEffectServices::Get().CreateEffectAt(END_EFFECT, kSpot.x, kSpot.y, kSpot.z, 0);
        // Without the rod node MoveFishingLine does nothing, so the line just removed is not set
        // again next frame. The float is still held until the closing sequence ends or fishing is
        // left.
        m_pkRodNode = nullptr;
        break;
    }
    case 6:
        m_pkActor->PlaySequence(FISHING_SEQUENCE + 5 * FISHING_SEQUENCE_STEP);
        break;
    default:
        break;
    }
    m_iFishingStep = iMessage;
    // A new message cancels a countdown to the end that is still running for the local player.
    if (m_pkActor->GetObjectID() == GetAvatarObjectID())
        m_fFishingEndTimer = -1.0f;
}

// Both timers are off while negative. The end timer runs for the local player alone, the other one
// for any actor in the cast or an outcome.
void CAppCallBackObjectSkillCasting::UpdateFishing(float fElapsed)
{
    if (m_pkActor->GetObjectID() == GetAvatarObjectID() && m_iFishingStep == 6 && m_fFishingEndTimer >= 0.0f)
    {
        m_fFishingEndTimer += fElapsed;
        if (m_fFishingEndTimer >= END_SECONDS)
        {
            // Switched off before the call so that the end is reported once per countdown.
            m_fFishingEndTimer = -1.0f;
            CAppObjectFishingServices::Get().EndFishing();
        }
    }
    // Done each frame because the rod moves with the animation and the float may move too.
    MoveFishingLine();
    if (m_fFishingTimer < 0.0f)
        return;
    m_fFishingTimer += fElapsed;
    if (m_iFishingStep == 1 && m_fFishingTimer >= CAST_SECONDS)
    {
        const NiVector3 kSpot = FishingSpot();
        CAppObjectEffectServices::Get().CreateEffectAt(START_EFFECT, kSpot.x, kSpot.y, kSpot.z, 0);
        MoveFishingLine();
        m_fFishingTimer = -1.0f;
    }
    else if ((m_iFishingStep == 4 || m_iFishingStep == 5) && m_fFishingTimer >= CATCH_SECONDS)
    {
        auto* pkPlayer = NiCastTo<CAppUserActor>(m_pkActor);
        CAppFishingState* pkFishing = pkPlayer ? pkPlayer->GetFishingState() : nullptr;
        // Step 5 shows model 2. Step 4 shows model 0 when the catch value is 37 and model 1 for
        // any other value or a missing fishing state.
        int32_t iModel = 2;
        if (m_iFishingStep == 4)
            iModel = pkFishing && pkFishing->GetCatch() == FIRST_CATCH_VALUE ? 0 : 1;
        ShowCatch(CAppObjectFishingServices::Get().LoadFishingCatch(iModel));
        m_fFishingTimer = -1.0f;
    }
}

// The catch hangs on a "FISH" node under the hand, made at the first catch and reused later. Its
// scale of 30 applies to whatever model is attached.
void CAppCallBackObjectSkillCasting::ShowCatch(const NiRefPtr<NiAVObject>& spCatch)
{
    NiAVObject* pkCatch = spCatch;
    NiNode* pkRoot = m_pkActor->GetNode();
    auto* pkHand = NiCastTo<NiNode>(pkRoot ? pkRoot->FindObjectNamed(CATCH_HAND) : nullptr);
    if (!pkCatch || !pkHand)
        return;
    auto* pkFish = NiCastTo<NiNode>(pkHand->FindObjectNamed(CATCH_NODE));
    if (!pkFish)
    {
        pkFish = new NiNode;
        pkFish->SetName(CATCH_NODE);
        pkFish->SetScale(CATCH_SCALE);
        pkHand->AddChildNode(pkFish);
    }
    pkFish->AddChildNode(pkCatch);
    // Gives the newly attached nodes their world transforms from the hand at once.
    pkHand->Update(0.0f, true);
}

// Empties the "FISH" node but keeps it for the next catch. The search starts at another bone than
// ShowCatch uses, so it finds the node only while "L_hand05" lies beneath "Bip01 L Hand" in the
// skeleton.
void CAppCallBackObjectSkillCasting::ResetCatch()
{
    NiNode* pkRoot = m_pkActor->GetNode();
    NiAVObject* pkHand = pkRoot ? pkRoot->FindObjectNamed(CATCH_RESET_HAND) : nullptr;
    auto* pkFish = NiCastTo<NiNode>(pkHand ? pkHand->FindObjectNamed(CATCH_NODE) : nullptr);
    // Runs from the last slot down so a removal cannot shift a child not yet visited; without a
    // node the count is 0 and nothing happens.
    for (unsigned int i = pkFish ? pkFish->GetArrayCount() : 0; i-- > 0;)
        pkFish->RemoveChildNodeAt(i);
}

// Moves on without a new message: the cast becomes the wait, and either outcome becomes the
// closing step 6. The wait stays as it is, and the haul holds a pose of its own sequence.
void CAppCallBackObjectSkillCasting::EndFishingSequence()
{
    switch (m_iFishingStep)
    {
    case 1:
        m_pkActor->PlaySequence(FISHING_SEQUENCE + FISHING_SEQUENCE_STEP);
        m_iFishingStep = 2;
        CastFloat(0);
        break;
    case 3:
    {
        auto* pkPlayer = NiCastTo<CAppUserActor>(m_pkActor);
        CAppFishingState* pkFishing = pkPlayer ? pkPlayer->GetFishingState() : nullptr;
        m_pkActor->SetPose(FISHING_SEQUENCE + 2 * FISHING_SEQUENCE_STEP, pkFishing && pkFishing->IsFishing() ? 0 : 1);
        break;
    }
    case 4:
    case 5:
        m_pkActor->PlaySequence(FISHING_SEQUENCE + 5 * FISHING_SEQUENCE_STEP);
        m_iFishingStep = 6;
        ResetCatch();
        // Starts the five-second countdown that UpdateFishing advances for the local player.
        m_fFishingEndTimer = 0.0f;
        break;
    case 2:
        break;
    default:
        // Reached at the end of the closing sequence, step 6, or in a step outside 1 to 5.
        m_spFishingFloat = nullptr;
        break;
    }
}

void CAppCallBackObjectSkillCasting::LeaveFishing()
{
    if (!NiIsKindOf(CAppUserActor::ms_kTypeRecord, m_pkActor))
        return;
    ResetCatch();
    ReleaseFishing();
}

// Copes with an unbound callback and with repeated calls: a second call finds no float or rod node
// and asks for no removal.
void CAppCallBackObjectSkillCasting::ReleaseFishing()
{
    // Tested before the two are cleared, since they are what tells that a line may exist.
    if (m_pkActor && (m_spFishingFloat || m_pkRodNode))
        CAppObjectFishingServices::Get().RemoveFishingLine(m_pkActor->GetObjectID());
    m_pkRodNode = nullptr;
    m_spFishingFloat = nullptr;
    m_spHaulSound.reset();
    // The resting value the member also starts with; no timer branch or message case acts on it.
    m_iFishingStep = 7;
}
