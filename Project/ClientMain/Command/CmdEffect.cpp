/*
 * Turns command texts and combat results into effects, numbers and captions drawn by the effect
 * manager. Each command works in two stages: SetArgument parses the text and stores nothing when
 * it refuses it, and Execute looks up the object and the manager anew, so a target that has gone
 * by then simply gets no effect. The number and font commands share ShowNumber and ShowFont with
 * the combat routines, and the bRoutine flag selects which rules apply. Commands share no state
 * with one another; what they need travels in their own fields.
 */
#include "CmdEffect.h"

#include <cstdio>
#include <cstdlib>

#include "AppGameAccessors.h"
#include "CAppActorBase.h"
#include "CAppCallbackActor.h"
#include "CAppEffectManager.h"
#include "CAppMonsterActor.h"
#include "CAppMonsterShip.h"
#include "CAppNPCActor.h"
#include "CAppObjectRegistry.h"
#include "CAppPetActor.h"
#include "CAppStageManager.h"
#include "CAppTokenizer.h"
#include "CAppUserActor.h"
#include "CAppUserShip.h"
#include "NiNode.h"

namespace
{
enum class Side
{
    eNone,
    ePlayer,
    eOpponent
};

// Sorts by runtime type, so a derived class falls on its base's side. The player test comes first
// and would win if a type matched both. With bCountPets false a pet ends as eNone, which
// ShowNumber and ShowFont treat as a refusal.
Side SideOf(const CAppObjectBase* pkObject, bool bCountPets)
{
    if (NiIsKindOf(CAppUserActor::ms_kTypeRecord, pkObject) || NiIsKindOf(CAppUserShip::ms_kTypeRecord, pkObject) ||
        (bCountPets && NiIsKindOf(CAppPetActor::ms_kTypeRecord, pkObject)))
        return Side::ePlayer;
    if (NiIsKindOf(CAppMonsterActor::ms_kTypeRecord, pkObject) ||
        NiIsKindOf(CAppMonsterShip::ms_kTypeRecord, pkObject) || NiIsKindOf(CAppNPCActor::ms_kTypeRecord, pkObject))
        return Side::eOpponent;
    return Side::eNone;
}

// Without a stage manager the land size of 1.0 applies.
float EffectScale()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages && pkStages->GetWorldType() == eWorldSea ? 2.5f : 1.0f;
}

CAppObjectBase* FindObject(std::uint32_t uiObjectID)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    return pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
}

// An object without a scene node counts as hidden, so a caller that has passed this test may use
// GetNode() without a null check of its own. CmdLevelUpEffect::Execute relies on that.
bool IsHidden(const CAppObjectBase& kObject)
{
    const NiNode* pkNode = kObject.GetNode();
    return !pkNode || pkNode->GetAppCulled();
}

// A character counts as ready once its model is built.
bool IsReady(const CAppActorBase& kActor)
{
    // Only callback actors are asked for a model; an actor of another kind is ready at once.
    return !NiIsKindOf(CAppCallbackActor::ms_kTypeRecord, &kActor) || kActor.HasModel();
}

// Numbers hang on attach node 0, else on the scene node's "top" child.
NiAVObject* NumberNode(const CAppActorBase& kActor)
{
    if (NiNode* pkAttach = kActor.GetAttachNode(0))
        return pkAttach;
    NiNode* pkNode = kActor.GetNode();
    return pkNode ? pkNode->FindObjectNamed("top") : nullptr;
}

// bRoutine: the combat routines' rules (hidden characters refused, pets on the player side, the player side's
// heal style); otherwise CmdNumberEffect's (styles 0 and 1 only).
bool ShowNumber(CAppObjectBase* pkObject, const char* pcText, std::int32_t iStyle, bool bRoutine, bool bExtra)
{
    CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkObject);
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    // The cast result is tested before IsHidden because that takes a reference. Readiness is not
    // tested here, so a caller that needs it must ask IsReady first, as ShowFloatingNumberOn does.
    if (!pkActor || !pkEffects || (bRoutine && IsHidden(*pkActor)))
        return false;
    NiAVObject* pkNode = NumberNode(*pkActor);
    const Side eSide = SideOf(pkActor, bRoutine);
    if (!pkNode || eSide == Side::eNone)
        return false;
    // Opponents keep set 1 whatever the style. For example, 50 with style 3 from a routine reads
    // "+50" and uses set 2 on a player but set 1 on a monster; style 2 on the player also reads
    // "+50" but uses set 0.
    std::int32_t iSet = 1;
    if (eSide == Side::ePlayer)
        iSet = bRoutine && (iStyle == 1 || iStyle == 3) ? 2 : 0;
    return pkEffects->ShowDamageNumber(iSet, pcText, pkNode, pkActor->GetObjectID(), false, EffectScale(), bExtra);
}

// Unlike ShowNumber, this tests readiness for both of its callers and has no fallback node: a
// character without attach node 0 gets no caption.
bool ShowFont(std::uint32_t uiObjectID, std::int32_t iFontKind, bool bRoutine)
{
    CAppActorBase* pkActor = NiCastTo<CAppActorBase>(FindObject(uiObjectID));
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    if (!pkActor || !pkEffects || !IsReady(*pkActor) || (bRoutine && IsHidden(*pkActor)))
        return false;
    NiNode* pkNode = pkActor->GetAttachNode(0);
    const Side eSide = SideOf(pkActor, bRoutine);
    if (!pkNode || eSide == Side::eNone)
        return false;
    return pkEffects->ShowFontEffect(eSide == Side::ePlayer ? 0 : 1, iFontKind, pkNode, uiObjectID, false,
                                     EffectScale());
}

std::string NumberText(std::int32_t iNumber, std::int32_t iStyle)
{
    // The longest result is a plus sign before "-2147483648", 12 characters and the terminator, so
    // 16 bytes hold every number.
    char acText[16];
    std::snprintf(acText, sizeof acText, iStyle == 2 || iStyle == 3 ? "+%d" : "%d", iNumber);
    return acText;
}

// The word "avatar" in any letter case.
bool IsAvatarWord(const char* pcText)
{
    static const char s_acWord[] = "avatar";
    // The loop also compares the terminator, because sizeof counts it. "avatars" therefore fails
    // at its last letter, and a shorter text such as "ava" fails at its own end before anything
    // beyond it is read.
    for (std::size_t i = 0; i < sizeof s_acWord; ++i)
    {
        const char c = pcText[i];
        if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != s_acWord[i])
            return false;
    }
    return true;
}

// An object id token read as a decimal number with atof; a value no object id can have (negative, too large, not a
// number) names no object.
std::uint32_t ObjectIDToken(const NiRefString& kToken)
{
    const double dValue = std::atof(kToken.GetText());
    // The range is tested before the cast because converting a double outside the target's range
    // is undefined. A NaN fails both comparisons and also gives 0xFFFFFFFF. Fractions are cut off,
    // so "12.9" becomes 12.
    return dValue >= 0.0 && dValue < 4294967295.0 ? static_cast<std::uint32_t>(dValue) : 0xFFFFFFFFu;
}
} // namespace

bool ShowFloatingNumber(std::uint32_t uiObjectID, std::int32_t iNumber, std::int32_t iStyle)
{
    return ShowNumber(FindObject(uiObjectID), NumberText(iNumber, iStyle).c_str(), iStyle, true, false);
}

bool ShowFloatingNumberOn(CAppObjectBase* pkObject, std::int32_t iNumber, std::int32_t iStyle, std::int32_t iExtra)
{
    // The cast is needed only for the readiness test; ShowNumber casts the object again and
    // applies the hidden and side tests. Any nonzero iExtra is passed on as true.
    const CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkObject);
    if (!pkActor || !IsReady(*pkActor))
        return false;
    return ShowNumber(pkObject, NumberText(iNumber, iStyle).c_str(), iStyle, true, iExtra != 0);
}

bool ShowFontEffectOn(std::uint32_t uiObjectID, std::int32_t iFontKind)
{
    return ShowFont(uiObjectID, iFontKind, true);
}

bool CmdCreateEffect::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    CAppTokenizer kTokens(pcArgument);
    const NiRefString kName = kTokens.NextToken(",");
    // Tokens are consumed strictly in order, so the three coordinates must be read before the
    // flag. They stay in locals until everything has parsed, which keeps the previous values
    // intact after a refusal.
    float afPosition[3] = {};
    for (float& fValue : afPosition)
        if (!kTokens.NextToken(",").ToFloat(fValue))
            return false;
    std::int32_t iFlag = 0;
    if (kName.IsEmpty() || !kTokens.NextToken(",").ToInt(iFlag))
        return false;
    m_kName = kName.GetText();
    m_kPosition = NiVector3(afPosition[0], afPosition[1], afPosition[2]);
    // Only the low byte is kept, so a flag of 256 is stored as 0 and reaches the effect manager as
    // false.
    m_ucFlag = static_cast<std::uint8_t>(iFlag);
    return true;
}

std::int32_t CmdCreateEffect::Execute()
{
    if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer(); pkEffects && !m_kName.empty())
        pkEffects->CreateEffectAt(m_kName.c_str(), m_kPosition, m_ucFlag != 0);
    return 0;
}

bool CmdCreateTargetEffecet::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    CAppTokenizer kTokens(pcArgument);
    const NiRefString kTarget = kTokens.NextToken(",");
    const NiRefString kName = kTokens.NextToken(",");
    std::int32_t iFlag = 0;
    if (kName.IsEmpty() || !kTokens.NextToken(",").ToInt(iFlag))
        return false;
    // The -1 left in place for the avatar word becomes 0xFFFFFFFF in the cast below, the mark
    // Execute reads as the local player. ToInt is tried only for other words, and its failure
    // refuses the whole argument.
    std::int32_t iTarget = -1;
    if (!IsAvatarWord(kTarget.GetText()) && !kTarget.ToInt(iTarget))
        return false;
    m_uiObjectID = static_cast<std::uint32_t>(iTarget);
    m_kName = kName.GetText();
    m_ucFlag = static_cast<std::uint8_t>(iFlag);
    return true;
}

std::int32_t CmdCreateTargetEffecet::Execute()
{
    // The local player's id is fetched here and not while parsing, so the effect goes to whoever
    // is the avatar when the command runs. Any registered object with a node will do: kind,
    // readiness and visibility are not tested.
    const std::uint32_t uiObjectID = m_uiObjectID == 0xFFFFFFFFu ? GetAvatarObjectID() : m_uiObjectID;
    const CAppObjectBase* pkObject = FindObject(uiObjectID);
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    if (pkObject && pkEffects && pkObject->GetNode() && !m_kName.empty())
        pkEffects->CreateEffectOnNode(m_kName.c_str(), pkObject->GetNode(), false, uiObjectID, m_ucFlag != 0, false,
                                      true);
    return 0;
}

bool CmdNumberEffect::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    CAppTokenizer kTokens(pcArgument);
    const NiRefString kText = kTokens.NextToken(",");
    if (kText.IsEmpty())
        return false;
    m_kText = kText.GetText();
    // The id is not validated here; an id that finds no object shows up only in Execute, as a
    // number that isn't drawn.
    m_uiObjectID = ObjectIDToken(kTokens.NextToken(","));
    return true;
}

std::int32_t CmdNumberEffect::Execute()
{
    if (!m_kText.empty())
        ShowNumber(FindObject(m_uiObjectID), m_kText.c_str(), 0, false, false);
    return 0;
}

bool CmdFontEffect::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    CAppTokenizer kTokens(pcArgument);
    const NiRefString kWord = kTokens.NextToken(",");
    if (kWord.IsEmpty())
        return false;
    // Letter case counts here, unlike for the avatar word: "Critical" gives kind 1.
    m_iFontKind = std::string(kWord.GetText()) == "critical" ? 0 : 1;
    m_uiObjectID = ObjectIDToken(kTokens.NextToken(","));
    return true;
}

std::int32_t CmdFontEffect::Execute()
{
    ShowFont(m_uiObjectID, m_iFontKind, false);
    return 0;
}

bool CmdLevelUpEffect::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    CAppTokenizer kTokens(pcArgument);
    const NiRefString kName = kTokens.NextToken(",");
    if (kName.IsEmpty())
        return false;
    m_kName = kName.GetText();
    m_uiObjectID = ObjectIDToken(kTokens.NextToken(","));
    return true;
}

std::int32_t CmdLevelUpEffect::Execute()
{
    const CAppActorBase* pkActor = NiCastTo<CAppActorBase>(FindObject(m_uiObjectID));
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    // IsHidden comes after the null test and also rules out a missing node, which makes GetNode()
    // below usable. SideOf isn't asked, so an actor that belongs to neither side gets the effect
    // too.
    if (!pkActor || !pkEffects || m_kName.empty() || !IsReady(*pkActor) || IsHidden(*pkActor))
        return 0;
    pkEffects->CreateEffectOnNode(m_kName.c_str(), pkActor->GetNode(), true, m_uiObjectID, false, false, true);
    return 0;
}
