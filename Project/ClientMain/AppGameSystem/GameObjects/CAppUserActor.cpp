/*
 * Keeps a land player's class records, worn look, weapon set and state flags in step with its body
 * model, and walks lobby figures from point to point. ApplyClass takes the table records and
 * passes a changed class or sex to BuildBody, which clones a body and hands it to CreateModel,
 * where the appearance object is made, bound and dressed. Until then m_pkAppearance is null, so
 * slot calls do nothing and a selected weapon set waits as pending. Casts and releases run the
 * base class first, then hide the weapon parts for weapon motion class 4000. MoveTo only starts a
 * walk; repeated UpdateMove calls carry it to its end.
 */
#include "CAppUserActor.h"
#include "CAppPartyServices.h"

#include <cmath>
#include <cstring>

#include "AppCharacterTables.h"
#include "AppGameAccessors.h"
#include "AppObjectDefine.h"
#include "CAppActorHeadInfo.h"
#include "CAppActorModelInstance.h"
#include "CAppAttackResult.h"
#include "CAppAvatarActor.h"
#include "CAppDataTableManager.h"
#include "CAppEquipAppearance.h"
#include "CAppFishingState.h"
#include "CAppItemModelResourceManager.h"
#include "CAppLandMoveAgent.h"
#include "CAppMoveAgent.h"
#include "CAppNameColorTable.h"
#include "CAppObjectEquipmentServices.h"
#include "CAppObjectResourceServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectWorldServices.h"
#include "CAppWeaponItemServices.h"
#include "NiNode.h"

namespace
{
// Compared with GetWeaponCode, which SetWeaponMotionClass sets. ShowHitEffect tests the kind of
// the active weapon below instead.
constexpr int32_t WEAPON_CLASS_CARIAD = 4000;
// The weapon kind of the weapon motion class 4000 in the weapon tables.
constexpr int32_t WEAPON_KIND_CARIAD = 7;
// Sequences that SetReflectPose forces under action state 14: this one on entering the pose, the
// next on leaving it.
constexpr int32_t REFLECT_START = 10220;
constexpr int32_t REFLECT_END = 10240;

// A sequence of the casting (300) or release (310) range: 0..999 above its base.
bool InCastRange(int32_t iSequence, int32_t iBase)
{
    // Both ends count: with base 300, sequences 300 and 1299 pass while 299 and 1300 fail.
    return iSequence - iBase >= 0 && iSequence - iBase <= 999;
}
} // namespace

// The fishing state exists for the actor's whole life, while the appearance waits for the first
// CreateModel.
CAppUserActor::CAppUserActor(AppObjectID uiObjectID)
    : CAppCallbackActor(uiObjectID, obj_tbl_player), m_pkFishing(new CAppFishingState(this))
{
    CAppActorBase::SetCamp(1, 0);
}

CAppUserActor::~CAppUserActor()
{
    // The actor owns both objects. The appearance is still null if no model was ever created,
    // which delete accepts.
    delete m_pkFishing;
    delete m_pkAppearance;
}

void CAppUserActor::Reset()
{
    // The appearance object itself survives a reset; only its listed slots are emptied before the
    // default body is put back, so a reused actor does not keep the former player's items there.
    CAppCallbackActor::Reset();
    if (m_pkAppearance)
    {
        for (int32_t iSlot : {4, 5, 6, 7, 8, 9, 0, 11})
            m_pkAppearance->RemoveSlotItem(iSlot);
        m_pkAppearance->ResetDefaultBody();
    }
}

void CAppUserActor::SetName(const char* pcName)
{
    // The order matters: the opponent colour comes last, so that the alignment colour does not
    // replace it.
    CAppObjectBase::SetName(pcName);
    RefreshAlignmentColor();
    if (!TestFlags(OBJ_STATE_PVP_A) || GetCampCode() == 1)
        return;
    CAppPartyServices& kParty = CAppPartyServices::Get();
    // During a party battle the battle alone decides; a duel is looked at only outside one, and
    // then the local avatar must carry the PvP state and name this player as its opponent.
    bool bOpponent = false;
    if (kParty.IsInPartyBattle())
        bOpponent = kParty.IsPartyBattleOpponent(GetObjectID());
    else if (CAppAvatarActor* pkAvatar = GetAvatarActor())
        bOpponent = pkAvatar->TestFlags(OBJ_STATE_PVP_A) && pkAvatar->GetDuelOpponent() == GetObjectID();
    if (bOpponent && GetHeadInfo())
        GetHeadInfo()->SetNameColor(CAppNameColorTable::GetInstance().GetColor(1));
}

void CAppUserActor::CreateModel(CAppActorModelInstance* pkModel, const char* pcShakeKey, int32_t iWeaponSet,
                                int32_t iRequest)
{
    // Only the very same instance takes this short way; a different model goes through the full
    // set-up. The null test keeps a null argument from matching an actor without a model.
    if (GetModelInstance() && GetModelInstance() == pkModel)
    {
        BindStateCallback();
        return;
    }
    // The base gets zeros for the weapon set and the request because both are handled below, once
    // the appearance exists.
    CAppCallbackActor::CreateModel(pkModel, pcShakeKey, 0, 0);
    if (!m_pkAppearance)
        m_pkAppearance = new CAppEquipAppearance;
    // A kept appearance is bound again to the new model's node before anything is put on it.
    m_pkAppearance->SetOwner(this);
    m_pkAppearance->BindModel(GetNode(), CAppObjectWorldServices::Get().GetGlobalTime());
    m_pkAppearance->ResetDefaultBody();
    SelectWeaponSet(iWeaponSet);
    if (iRequest)
        DressFromKnownEquipment(iWeaponSet);
    SetWeaponSet(static_cast<int16_t>(iWeaponSet));
    ApplyStateFlags();
    if (m_iPendingWeaponSet != NO_WEAPON_SET)
    {
        // Applied last, so a set chosen before the model existed wins in the appearance over
        // iWeaponSet. The field is cleared first so that the value is used once.
        const int32_t iPending = m_iPendingWeaponSet;
        m_iPendingWeaponSet = NO_WEAPON_SET;
        SelectWeaponSet(iPending);
    }
}

void CAppUserActor::DressFromKnownEquipment(int32_t iWeaponSet)
{
    const int16_t sSet = static_cast<int16_t>(iWeaponSet);
    switch (CAppObjectEquipmentServices::Get().GetEquipmentKnowledge(GetObjectID(), sSet))
    {
    case 0:
        // 0xFFFFFFFF means no second id; without one nothing is requested and the player stays in
        // the default body.
        if (GetSecondID() != 0xFFFFFFFFu)
            CAppObjectEquipmentServices::Get().RequestEquipment(GetSecondID(), GetObjectID());
        break;
    case 1:
        CAppObjectEquipmentServices::Get().RequestWeaponSet(GetSecondID(), GetObjectID(), sSet);
        break;
    default:
        CAppObjectEquipmentServices::Get().PutOnStoredEquipment(GetObjectID(), sSet);
        break;
    }
}

void CAppUserActor::BindStateCallback()
{
    CAppCallbackActor::BindStateCallback();
    int32_t iState = 0;
    int32_t iArgument = 0;
    // The first match wins: a player who is moving is restored as moving even if the dead or
    // seated flag is also set.
    if (GetMoveAgent() && GetMoveAgent()->IsMoving())
    {
        iState = 1;
        iArgument = 1;
    }
    else if (TestFlags(OBJ_STATE_DEAD))
        iState = 9;
    else if (TestFlags(OBJ_STATE_PVP_B))
    {
        iState = 7;
        iArgument = 100;
    }
    else if (IsSeated())
    {
        iState = 11;
        iArgument = SEATED_ARGUMENT;
    }
    // The last argument is the low bit of the argument: 1 for moving, 0 for 100 and for the seated
    // value 65596.
    ForceActionState(iState, iArgument, iArgument & 1);
    CAppCallbackActor::Update(CAppObjectWorldServices::Get().GetGlobalTime(), 0.0f);
}

void CAppUserActor::ApplyStateFlags()
{
    if (IsSeated())
        ChangeActionState(11, SEATED_ARGUMENT, 0);
    // Hiding follows the flag both ways, but sitting and the reflect pose are only entered here.
    // Clearing their flags and calling this again does not end them; the pose, for one, ends
    // through SetReflectPose(false).
    SetHidden(TestFlags(OBJ_STATE_HIDDEN));
    if (TestFlags(OBJ_STATE_PVP_B) && TestFlags(OBJ_STATE_PVP_A))
        SetReflectPose(true);
}

NiVector3 CAppUserActor::GetHeadPosition() const
{
    NiVector3 kHead = CAppCallbackActor::GetHeadPosition();
    if (m_pkAppearance && m_pkAppearance->HasItem(0) && m_pkAppearance->GetSlot(0)->m_bVisible)
        kHead.z += 30.0f;
    return kHead;
}

void CAppUserActor::SetReflectPose(bool bOn)
{
    // The flag is stored even when the sequence already plays; the test below only keeps that
    // sequence from being started again.
    m_ucReflectPose = bOn ? 1 : 0;
    const int32_t iSequence = bOn ? REFLECT_START : REFLECT_END;
    if (GetCurrentSequence() != iSequence)
        ForceActionState(14, iSequence, 0);
}

void CAppUserActor::SetWeaponMotionClass(int32_t iClass)
{
    SetWeaponCode(iClass);
    // The pose sequence comes first, so that a seated or reflecting player is put back into that
    // state by the flags afterwards.
    PlayPoseSequence();
    ApplyStateFlags();
}

bool CAppUserActor::MoveWithKind(const NiVector3& kStart, const NiVector3& kDestination, int32_t iKind, float fSpeed,
                                 uint8_t ucExtra)
{
    CAppLandMoveAgent* pkLand = GetLandAgent();
    if (!pkLand)
        return false;
    // Must run before SetDirectionCode: it compares the new kind with the previous one, and after
    // the store the two would always be equal.
    pkLand->SetRepeatFlag(pkLand->GetDirectionCode() == iKind ? 1 : 0);
    pkLand->SetDirectionCode(iKind);
    if (iKind == 12 || iKind == 13)
    {
        SetPose(10, 0);
        return true;
    }
    if (iKind == 14)
        SetPose(0, 0);
    // A refused move only skips StartMoving. The function still returns true, so false tells the
    // caller that there is no land agent, not that the move failed.
    if (CAppActorBase::MoveFromTo(kStart, kDestination, fSpeed, ucExtra, 0))
        StartMoving(kStart, kDestination, fSpeed, ucExtra, 1);
    return true;
}

void CAppUserActor::SetSlotItem(int32_t iSlot, int32_t iKind, int32_t iIndex, NiAVObject* pkModel, int32_t iState)
{
    if (m_pkAppearance)
        m_pkAppearance->SetSlotItem(iSlot, iKind, iIndex, pkModel, iState);
}

void CAppUserActor::RemoveSlotItem(int32_t iSlot)
{
    if (m_pkAppearance)
        m_pkAppearance->RemoveSlotItem(iSlot);
}

void CAppUserActor::SelectWeaponSet(int32_t iMainHandSlot)
{
    if (!m_pkAppearance)
    {
        // A later call replaces the waiting slot, and CreateModel applies the last one. The value
        // 18 is the same as nothing waiting.
        m_iPendingWeaponSet = iMainHandSlot;
        return;
    }
    m_pkAppearance->SelectWeaponSet(iMainHandSlot);
}

void CAppUserActor::SetWeaponSet(int16_t sSet)
{
    CAppObjectEquipmentServices::Get().SetWeaponSet(GetObjectID(), sSet);
    m_sWeaponSet = sSet;
}

void CAppUserActor::SetWeaponSlotsHidden(bool bHidden)
{
    m_bWeaponPartsHidden = bHidden;
    if (m_pkAppearance)
        for (int32_t iSlot : {7, 8, 9, 10, 12, 11})
            m_pkAppearance->SetSlotVisible(iSlot, !bHidden);
}

void CAppUserActor::SetSlotVisible(int32_t iSlot, bool bVisible)
{
    if (!m_pkAppearance || iSlot < 0 || iSlot >= CAppEquipAppearance::SLOT_COUNT)
        return;
    if (!bVisible)
    {
        // The head item's model hangs below the "head_item" node of the body.
        NiNode* pkRoot = GetModelRoot();
        NiAVObject* pkFound = iSlot == 0 && pkRoot ? pkRoot->FindObjectNamed(NiInternedString("head_item")) : nullptr;
        if (NiIsKindOf(NiNode::ms_kTypeRecord, pkFound))
        {
            auto* pkHeadItem = static_cast<NiNode*>(pkFound);
            // Goes by array index and skips empty entries, since a node's child array can hold
            // nulls.
            for (unsigned int i = 0; i < pkHeadItem->GetArrayCount(); ++i)
                if (NiAVObject* pkChild = pkHeadItem->GetAt(i))
                    pkHeadItem->RemoveChildNode(pkChild);
        }
        m_pkAppearance->SetSlotVisible(iSlot, false);
        return;
    }
    m_pkAppearance->SetSlotVisible(iSlot, true);
    // Hiding the head item detached its model, so making the slot visible is not enough; equipping
    // it again brings the model back.
    if (m_pkAppearance->HasItem(iSlot))
        CAppObjectEquipmentServices::Get().ReequipSlot(GetObjectID(), iSlot);
}

void CAppUserActor::BeginSkillCast(int32_t iActKind, int32_t iSkillCode, int32_t iValue, uint32_t uiTargetID,
                                   const NiVector3& kPosition)
{
    // The base call comes first because the test below reads the sequence that is current after
    // the cast has begun.
    CAppCallbackActor::BeginSkillCast(iActKind, iSkillCode, iValue, uiTargetID, kPosition);
    if (InCastRange(GetCurrentSequence(), 300) && GetWeaponCode() == WEAPON_CLASS_CARIAD)
        SetWeaponSlotsHidden(true);
}

void CAppUserActor::CancelCasting()
{
    CAppCallbackActor::CancelCasting();
    // Shown again whatever sequence is playing, since the cancelled cast may already have left the
    // casting range.
    if (GetWeaponCode() == WEAPON_CLASS_CARIAD)
        SetWeaponSlotsHidden(false);
}

void CAppUserActor::PlaySkillMotion(int32_t iActKind, int32_t iCode, float fDelay)
{
    // As with the cast, the sequence is read after the base call. Nothing here shows the parts
    // again; CancelCasting does, or a caller of HideWeaponParts.
    CAppCallbackActor::PlaySkillMotion(iActKind, iCode, fDelay);
    if (InCastRange(GetCurrentSequence(), 310) && GetWeaponCode() == WEAPON_CLASS_CARIAD)
        SetWeaponSlotsHidden(true);
}

void CAppUserActor::ShowHitEffect(const CAppAttackResult& kResult, CAppObjectBase* pkTarget)
{
    // Without the cariad worn the hit is the resource row's (a ranged row's projectile hit, else nothing), so a
    // player the combat result chose to play its own hit still shows one.
    if (!m_pkAppearance || !m_pkAppearance->IsActiveWeaponKind(WEAPON_KIND_CARIAD))
    {
        CAppCallbackActor::ShowHitEffect(kResult, pkTarget);
        return;
    }
    const CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkTarget);
    // Zero damage, a target that is not an actor and a target not shown all end without effect or
    // sound.
    if (kResult.GetDamage() < 1 || !pkActor || !IsShown(pkActor))
        return;
    NiNode* pkDamage = pkActor->GetDamageNode();
    CAppWeaponItemData kWeapon;
    if (!pkDamage || !GetWeaponItemServices().GetEquippedWeapon(*this, kWeapon))
        return;
    const NiVector3 kAt = pkDamage->GetWorldTranslate();
    // The effect plays at the target but the sound at this player's head; without a head node the
    // sound falls back to the target's damage node.
    PlayAt(kWeapon.m_acHitEffect, kWeapon.m_acHitSound, kAt, GetHeadNode() ? GetHeadNode()->GetWorldTranslate() : kAt);
}

bool CAppUserActor::HasOwnHitEffect() const
{
    return GetWeaponCode() == WEAPON_CLASS_CARIAD || CAppCallbackActor::HasOwnHitEffect();
}

bool CAppUserActor::BuildBody(int32_t iWeaponSet, int32_t iSex, int32_t iValue, int32_t iRequest)
{
    SetSex(iSex);
    m_uiBodyValue = static_cast<std::uint32_t>(iValue);
    // Each sex has its own block of five records: table record 2 gives 2 for sex 0 and 7 for sex
    // 1.
    const uint16_t usRecord = static_cast<uint16_t>(iSex * 5 + GetTableRecord());
    CAppActorModelInstance* pkBody = CAppObjectResourceServices::Get().CloneActorInstance(obj_tbl_player, usRecord);
    if (!pkBody)
        return false;
    CreateModel(pkBody, nullptr, iWeaponSet, iRequest);
    return true;
}

bool CAppUserActor::TakeTableRecords(uint16_t usRecord)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppCharacterResRecord* pkResource = pkTables ? pkTables->GetPlayerResRecord(usRecord) : nullptr;
    const CAppCharacterRecord* pkCharacter = pkTables ? pkTables->GetPlayerRecord(usRecord) : nullptr;
    const CAppClassRecord* pkClass = pkTables ? pkTables->GetClassRecord(usRecord) : nullptr;
    // All three records are looked up before any is stored, so a failure leaves the actor's old
    // records together. A missing table manager counts as missing records.
    if (!pkResource || !pkCharacter || !pkClass)
        return false;
    SetTableRecord(usRecord);
    SetCharacterRecord(pkCharacter);
    SetClassRecord(pkClass);
    SetCharacterResRecord(pkResource);
    m_kClassInfo.m_auiWords[3] = usRecord;
    m_kClassInfo.m_auiWords[4] = usRecord;
    return true;
}

bool CAppUserActor::ApplyClass(int32_t iWeaponSet, int32_t iClass, uint32_t uiSex, int32_t iValue, int32_t iRequest)
{
    // The bounds check must precede the g_akClassInfo access. The sex is unsigned, so a negative
    // value turned into it is refused too.
    if (iClass < 0 || iClass >= CLASS_CNT || uiSex > 1)
        return false;
    const uint16_t usRoot = static_cast<uint16_t>(g_akClassInfo[iClass].m_iRoot);
    const int32_t iSex = static_cast<int32_t>(uiSex);
    // Worked out before TakeTableRecords, which overwrites the table record; afterwards the record
    // comparison would always hold and a class change would keep the old body.
    const bool bSameBody = HasModel() && GetTableRecord() == usRoot && GetSex() == iSex;
    if (!TakeTableRecords(usRoot))
        return false;
    if (!bSameBody)
        return BuildBody(iWeaponSet, iSex, iValue, iRequest);
    // A body kept from the pool is dressed as a new one is: its equipment asked for or put on again.
    SelectWeaponSet(iWeaponSet);
    if (iRequest)
        DressFromKnownEquipment(iWeaponSet);
    SetWeaponSet(static_cast<int16_t>(iWeaponSet));
    return true;
}

void CAppUserActor::SetLooks(std::uint32_t uiLooks, std::uint32_t uiSecond)
{
    // The words are stored even without an appearance; only putting them on needs one.
    SetAppearance(uiLooks, uiSecond);
    if (!m_pkAppearance)
        return;
    const int32_t iClass = GetClassInfo().GetClassCode();
    const int32_t iSex = GetSex();
    // For looks 0x02030104 the face is 2, the hair colour 3, the hair style 1 and the eye colour
    // 4.
    m_pkAppearance->SetFace(iClass, iSex, static_cast<int32_t>((uiLooks >> 24) & 0xFFu));
    m_pkAppearance->SetHairStyle(iClass, iSex, static_cast<int32_t>((uiLooks >> 8) & 0xFFu));
    m_pkAppearance->SetHairColor(iClass, iSex, static_cast<int32_t>((uiLooks >> 16) & 0xFFu));
    m_pkAppearance->SetEyeColor(iClass, iSex, static_cast<int32_t>(uiLooks & 0xFFu));
}

void CAppUserActor::SetGuild(int32_t iID, const char* pcName, uint8_t ucMark, int16_t sMark)
{
    // A null name becomes empty and a longer one is cut at 255 bytes, so no terminator is needed
    // beyond that.
    m_kGuildName = pcName ? std::string(pcName, strnlen(pcName, 255)) : std::string();
    m_iGuildID = iID;
    if (CAppActorHeadInfo* pkHead = GetHeadInfo())
    {
        // The text is set even when empty, replacing the former guild's name; the emblem is
        // touched only with a name. It packs ucMark into the low bits and sMark into the upper
        // half: 3 and 5 give 0x00050003.
        pkHead->SetGuildNameText(m_kGuildName.c_str(), CAppNameColorTable::GetInstance().GetColor(6));
        if (!m_kGuildName.empty())
            pkHead->SetGuildEmblem(static_cast<uint32_t>(ucMark) |
                                   (static_cast<uint32_t>(static_cast<uint16_t>(sMark)) << 16));
    }
}

NiVector3 CAppUserActor::GetPosition() const
{
    const NiNode* pkNode = GetNode();
    // This is the translation relative to the parent node, not the world position that
    // ShowHitEffect reads.
    return pkNode ? pkNode->GetTranslate() : NiVector3(0.0f, 0.0f, 0.0f);
}

void CAppUserActor::TurnToFace(const NiVector3& kPoint)
{
    // The model faces along its rotation's negated Y column, as a travel direction's heading says; the bare
    // angle of the direction would turn its side, and a flat figure's edge, to the point.
    const NiVector3 kDirection = kPoint - GetPosition();
    if (kDirection.x != 0.0f || kDirection.y != 0.0f)
        SetHeading(CAppLandMoveAgent::HeadingOf(kDirection.x, kDirection.y));
}

void CAppUserActor::MoveTo(const NiVector3& kFrom, const NiVector3& kTo, float fSpeed)
{
    // The actor is placed first because TurnToFace measures its direction from the current
    // position, which must already be kFrom.
    SetupAt(kFrom);
    m_kMoveTarget = kTo;
    m_fMoveSpeed = fSpeed;
    SetActionState(ACTION_MOVING);
    TurnToFace(kTo);
}

void CAppUserActor::UpdateMove(float fFrameTime)
{
    // Any other action state halts the walk where it stands; PlaySocialAction does so, for
    // example.
    if (GetActionState() != ACTION_MOVING)
        return;
    const NiVector3 kPosition = GetPosition();
    const NiVector3 kLeft = m_kMoveTarget - kPosition;
    const float fDistance = kLeft.Length();
    const float fStep = m_fMoveSpeed * fFrameTime;
    // Arriving snaps to the target instead of overshooting. With speed 100 and a frame of 0.05 the
    // step is 5: at 20 units left the actor covers a quarter of the way, at 5 or less it lands and
    // goes idle. The second test keeps a zero distance from reaching the division below when the
    // step is negative.
    if (fDistance <= fStep || fDistance <= 0.0f)
    {
        SetupAt(m_kMoveTarget);
        SetActionState(ACTION_IDLE);
        return;
    }
    SetupAt(kPosition + kLeft * (fStep / fDistance));
}

void CAppUserActor::PlaySocialAction(std::uint32_t uiAction)
{
    m_uiSocialAction = uiAction;
    SetActionState(ACTION_SEATED);
}

void CAppUserActor::SetBodySize(std::int32_t iSize, std::int32_t iSecond)
{
    m_iBodySize = iSize;
    m_iSecondSize = iSecond;
}

void CAppUserActor::SetBody(std::uint32_t uiSex, std::uint32_t uiClassCode, std::uint32_t uiValue)
{
    // Call this before AttachEquipModel, which picks the item model by words 4 (class code) and 2
    // (sex).
    m_kClassInfo.m_auiWords[2] = uiSex;
    m_kClassInfo.m_auiWords[4] = uiClassCode;
    m_uiBodyValue = uiValue;
}

void CAppUserActor::SetAppearance(std::uint32_t uiWordA, std::uint32_t uiWordB)
{
    m_uiAppearanceA = uiWordA;
    m_uiAppearanceB = uiWordB;
    m_kClassInfo.m_auiWords[0] = uiWordA;
}

bool CAppUserActor::AttachEquipModel(std::int32_t iPartSlot, std::uint32_t uiItemKind, std::uint32_t uiItemCode,
                                     std::uint32_t uiItemValue)
{
    // Listed as not shown until the slot has taken a model. The entry is appended in either case,
    // so a second call for the same slot adds another one.
    EquipModel kEntry{uiItemKind, uiItemCode, uiItemValue, iPartSlot, false};
    CAppItemModelResourceManager* pkCache = CAppItemModelResourceManager::GetInstancePointer();
    if (pkCache && m_pkAppearance && GetModelRoot() && uiItemKind <= 0xFFFF)
    {
        // The smart pointer holds a reference to the model while SetSlotItem passes it on.
        const NiRefPtr<NiAVObject> spModel =
            pkCache->GetEquipModel(static_cast<int32_t>(m_kClassInfo.m_auiWords[4]), GetSex(),
                                   static_cast<int32_t>(uiItemKind), static_cast<std::uint16_t>(uiItemCode));
        if (spModel)
        {
            SetSlotItem(iPartSlot, static_cast<int32_t>(uiItemKind), static_cast<int32_t>(uiItemCode), spModel,
                        static_cast<int32_t>(uiItemValue));
            kEntry.m_bShown = true;
        }
    }
    m_kEquip.push_back(kEntry);
    return kEntry.m_bShown;
}

bool CAppUserActor::SetHair(std::uint8_t ucValue)
{
    if (ucValue > 9)
        return false;
    // Replaces byte 1 alone: 0x02030104 with hair 7 becomes 0x02030704. The value goes only into
    // the stored word here.
    m_uiAppearanceA = (m_uiAppearanceA & ~0x0000FF00u) | (static_cast<std::uint32_t>(ucValue) << 8);
    return true;
}

bool CAppUserActor::SetFace(std::uint8_t ucValue)
{
    if (ucValue > 9)
        return false;
    // Byte 3 alone changes: 0x02030104 with face 5 becomes 0x05030104.
    m_uiAppearanceA = (m_uiAppearanceA & ~0xFF000000u) | (static_cast<std::uint32_t>(ucValue) << 24);
    return true;
}

void CAppUserActor::SetHairColor(std::uint8_t ucValue)
{
    // No range check, unlike hair and face: any byte fits the mask, so 200 is stored as
    // 0x00C80000.
    m_uiAppearanceA = (m_uiAppearanceA & ~0x00FF0000u) | (static_cast<std::uint32_t>(ucValue) << 16);
    if (m_pkAppearance)
        m_pkAppearance->SetHairColor(GetClassInfo().GetRootClass(), GetSex(), ucValue);
}

void CAppUserActor::SetEyeColor(std::uint8_t ucValue)
{
    m_uiAppearanceA = (m_uiAppearanceA & ~0x000000FFu) | ucValue;
    if (m_pkAppearance)
        m_pkAppearance->SetEyeColor(GetClassInfo().GetRootClass(), GetSex(), ucValue);
}

const char* CAppUserActor::GetAppearanceName(std::uint32_t uiKind, std::uint32_t) const
{
    // The order fixes the kind numbers, 0 to 3. Kinds beyond them give an empty text, never null.
    static const char* const s_apcNames[] = {"HAIR", "HAIRCOLOR", "EYECOLOR", "FACE"};
    return uiKind < 4 ? s_apcNames[uiKind] : "";
}
