/*
 * Keeps a world object's scene node, head display, pick box and HP in step with what the server
 * and the local HUD report. Setters store a value and pass it on to whichever of these parts
 * exists, so most work before a node or head display has been made. HP changes meet in
 * ApplyHPChange: it applies them at once or queues them, and shares, expiry and flushing send
 * queued ones back through ApplyPendingShare. Removal is a small state machine: BeginRemove
 * records time and height, and UpdateRemove sinks the node from them until it posts the remove
 * command.
 */
#include "CAppObjectBase.h"
#include "CAppBoundObject.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "AppGameAccessors.h"
#include "CAppActorHeadInfo.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppNameColorTable.h"
#include "CAppObjectCommandQueue.h"
#include "CAppObjectHudServices.h"
#include "CAppObjectPetServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectWorldServices.h"
#include "CAppShipBase.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"

namespace
{
// Walks the node's children: materials take the colour the function gives them; "Dummy01" subtrees keep theirs.
template <class Fn> void WalkMaterials(NiNode* pkNode, Fn&& fnColor)
{
    if (!pkNode)
        return;
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
    {
        NiAVObject* pkChild = pkNode->GetAt(i);
        if (!pkChild)
            continue;
        // A child's own material is coloured before the name test below, so for a "Dummy01" node
        // only the descent is skipped. The root's own material is not touched.
        if (NiProperty* pkProperty = pkChild->FindProperty(NiProperty::MATERIAL))
        {
            auto* pkMaterial = static_cast<NiMaterialProperty*>(pkProperty);
            pkMaterial->SetAmbientColor(fnColor(pkMaterial->GetAmbientColor()));
        }
        if (NiIsKindOf(NiNode::ms_kTypeRecord, pkChild) && !(pkChild->GetName() == "Dummy01"))
            WalkMaterials(static_cast<NiNode*>(pkChild), fnColor);
    }
}
} // namespace

CAppObjectBase::CAppObjectBase(AppObjectID uiObjectID, int32_t iTableType)
    : m_uiObjectID(uiObjectID), m_iTableType(iTableType)
{
}

CAppObjectBase::~CAppObjectBase()
{
    // The box hangs in the node's subtree; it leaves it first.
    SetBoundObject(nullptr);
    if (m_spNode)
    {
        for (unsigned int i = 0; i < m_spNode->GetArrayCount(); ++i)
            if (NiAVObject* pkChild = m_spNode->GetAt(i))
                m_spNode->RemoveChildNode(pkChild);
    }
    delete m_pkHeadInfo;
}

void CAppObjectBase::Reset()
{
    if (m_pkHeadInfo)
        m_pkHeadInfo->Clear();
    // Queued damage is dropped, not applied. HP, name, state flags and alignment points stay as
    // they were.
    DeletePendingHPChanges();
    m_fRemoveStart = 0.0f;
    m_ucRemoved = 0;
}

void CAppObjectBase::ReleaseVisuals()
{
    // Only the parent lets go of the node; m_spNode still holds a reference, so the object can be
    // placed in the scene again.
    if (m_spNode && m_spNode->GetParent())
        m_spNode->GetParent()->RemoveChildNode(m_spNode);
}

int32_t CAppObjectBase::SetupAt(const NiVector3& kPosition)
{
    // The node is made once and kept on later calls. It has no parent yet; attaching it to a scene
    // is left to the caller.
    if (!m_spNode)
        m_spNode = new NiNode(0);
    m_spNode->SetTranslate(kPosition);
    return 1;
}

void CAppObjectBase::Update(float fTime, float /*fElapsed*/)
{
    ++m_uiUpdateCount;
    if (m_spNode)
        m_spNode->Update(fTime, true);
}

void CAppObjectBase::SetHidden(bool bHidden)
{
    if (m_spNode)
        m_spNode->SetAppCulled(bHidden);
}

void CAppObjectBase::SetObjectID(AppObjectID uiObjectID)
{
    m_uiObjectID = uiObjectID;
    // The pick box carries a copy of the owner's id, so both must change together. SetBoundObject
    // does not pass the id on.
    if (m_pkBoundObject)
        m_pkBoundObject->SetOwnerID(uiObjectID);
}

void CAppObjectBase::SetBoundObject(CAppBoundObject* pkBound)
{
    // Without this test, setting the box already held would delete it and then keep the dangling
    // pointer.
    if (pkBound == m_pkBoundObject)
        return;
    delete m_pkBoundObject;
    m_pkBoundObject = pkBound;
}

void CAppObjectBase::SetPosition(const NiVector3& kPosition)
{
    if (m_spNode)
        m_spNode->SetTranslate(kPosition);
}

void CAppObjectBase::SetScale(float fScale)
{
    // The sign is dropped, so a scale of -2 gives 2 and the model is never mirrored.
    if (m_spNode)
        m_spNode->SetScale(std::fabs(fScale));
}

void CAppObjectBase::SetName(const char* pcName)
{
    // Server names are copied bounded: at most MAX_NAME - 1 bytes.
    m_kName = pcName ? std::string(pcName, strnlen(pcName, MAX_NAME - 1)) : std::string("Not Name");
    // For a null name the node gets an empty name, while the object and its head display use the
    // "Not Name" text.
    if (m_spNode)
        m_spNode->SetName(pcName ? NiInternedString(m_kName.c_str()) : NiInternedString());
    if (m_pkHeadInfo)
        m_pkHeadInfo->SetNameText(m_kName.c_str(), CAppNameColorTable::GetInstance().GetColor(GetNameColorIndex()));
}

void CAppObjectBase::SetNode(NiNode* pkNode)
{
    // Swaps only the reference. The name, position and scale given to the earlier node are not
    // carried over.
    m_spNode = pkNode;
}

void CAppObjectBase::CreateHeadInfo()
{
    delete m_pkHeadInfo;
    m_pkHeadInfo = new CAppActorHeadInfo(this);
    const CAppNameColorTable& kColors = CAppNameColorTable::GetInstance();
    // A name set before the display existed reaches it here. The colour comes from the object's
    // kind, not from its alignment points; RefreshAlignmentColor applies that one.
    m_pkHeadInfo->SetNameText(m_kName.c_str(), kColors.GetColor(GetNameColorIndex()));
    kColors.ApplyNameOptions(this);
}

void CAppObjectBase::UpdateHeadInfo(float fFrameTime, NiCamera* pkCamera, const NiVector3& kViewer,
                                    uint32_t uiScreenWidth, uint32_t uiScreenHeight)
{
    if (m_pkHeadInfo)
        m_pkHeadInfo->Update(fFrameTime, GetHeadPosition(), kViewer, pkCamera, uiScreenWidth, uiScreenHeight);
}

NiVector3 CAppObjectBase::GetHeadPosition() const
{
    // The world position dates from the node's last Update, so a SetPosition shows here only after
    // the next one. Without a node the result is the origin raised by the head height.
    NiVector3 kHead = m_spNode ? m_spNode->GetWorldTranslate() : NiVector3(0.0f, 0.0f, 0.0f);
    kHead.z += m_fHeadHeight;
    return kHead;
}

int32_t CAppObjectBase::GetNameColorIndex() const
{
    switch (m_iTableType)
    {
    case obj_tbl_player:
        return 0;
    case obj_tbl_monster:
        return 4;
    case obj_tbl_pet:
        return 18;
    case obj_tbl_merchant:
    case obj_tbl_guard:
    case obj_tbl_citizen:
    case obj_tbl_gwobject:
        return 2;
    default:
        return 5;
    }
}

void CAppObjectBase::SetAlignmentPoints(int32_t iPoints)
{
    m_iAlignmentPoints = iPoints;
    RefreshAlignmentColor();
}

int32_t CAppObjectBase::GetAlignmentColorIndex(int32_t iPoints)
{
    // The order of the tests makes the bands: positive limits from the top down, then negative
    // ones from the bottom up. 6500 fails 8000 and passes 6000, giving 9; -2000 gives 14, while
    // -1999 passes no test and falls through to 13.
    if (iPoints >= 8000)
        return 8;
    if (iPoints >= 6000)
        return 9;
    if (iPoints >= 4000)
        return 10;
    if (iPoints >= 2000)
        return 11;
    if (iPoints >= 0)
        return 12;
    if (iPoints <= -8000)
        return 17;
    if (iPoints <= -6000)
        return 16;
    if (iPoints <= -4000)
        return 15;
    if (iPoints <= -2000)
        return 14;
    return 13;
}

void CAppObjectBase::RefreshAlignmentColor()
{
    if (m_pkHeadInfo)
        m_pkHeadInfo->SetNameColor(
            CAppNameColorTable::GetInstance().GetColor(GetAlignmentColorIndex(m_iAlignmentPoints)));
}

int32_t CAppObjectBase::GetHP() const
{
    if (m_uiObjectID == GetAvatarObjectID() && GetAvatarShip())
        return CAppObjectHudServices::Get().GetShipStatusHP();
    return m_iHP;
}

int32_t CAppObjectBase::GetDurability() const
{
    if (m_uiObjectID == GetAvatarObjectID() && GetAvatarShip())
        return CAppObjectHudServices::Get().GetShipStatusDurability();
    return m_iDurability;
}

void CAppObjectBase::SetDurability(int32_t iValue, int32_t iShipSlot)
{
    if (m_uiObjectID == GetAvatarObjectID())
        CAppObjectHudServices::Get().SetShipStatusDurability(iValue, iShipSlot);
    // The object keeps a single value; the slot matters only to the ship status window.
    m_iDurability = iValue;
}

void CAppObjectBase::SetMaxHP(int32_t iMaxHP)
{
    m_iMaxHP = iMaxHP;
    if (m_uiObjectID == GetAvatarObjectID())
        CAppObjectHudServices::Get().HudSetMaxHP(iMaxHP);
    // GetHP rather than m_iHP, so the local player's bar shows the ship's HP while the avatar ship
    // exists.
    if (m_pkHeadInfo)
        m_pkHeadInfo->SetHPBar(GetHP(), m_iMaxHP);
}

void CAppObjectBase::SetMaxMP(int32_t iMaxMP)
{
    m_iMaxMP = iMaxMP;
    if (m_uiObjectID == GetAvatarObjectID())
        CAppObjectHudServices::Get().HudSetMaxMP(iMaxMP);
    if (m_pkHeadInfo)
        m_pkHeadInfo->SetMPBar(m_iMP, m_iMaxMP);
}

void CAppObjectBase::SetMP(int32_t iMP)
{
    if (m_uiObjectID == GetAvatarObjectID())
        CAppObjectHudServices::Get().HudSetMP(iMP);
    m_iMP = iMP;
    if (m_pkHeadInfo)
        m_pkHeadInfo->SetMPBar(m_iMP, m_iMaxMP);
}

void CAppObjectBase::ApplyHPChange(const CAppHPChange& kChange)
{
    // A queued change leaves HP and the bars untouched for now. ApplyPendingShare clears the
    // delayed flag, so a share passes this test and is not queued again.
    if ((kChange.m_iKind == 5 || kChange.m_iKind == 11) && kChange.m_ucDelayed)
    {
        CAppPendingHPChange kPending;
        kPending.m_iKind = kChange.m_iKind;
        kPending.m_iValue = kChange.m_iValue;
        kPending.m_iNewHP = kChange.m_iNewHP;
        kPending.m_iRemainingDelta = kChange.m_iDelta;
        kPending.m_uiSourceID = kChange.m_uiSourceID;
        kPending.m_fTime = CAppObjectWorldServices::Get().GetGlobalTime();
        m_kPendingHP.push_back(kPending);
        return;
    }
    // While shares are outstanding the server's new HP already counts them; only the delta is certain.
    if (!m_kPendingHP.empty())
        m_iHP += kChange.m_iDelta;
    else
        m_iHP = kChange.m_iNewHP;
    // Both branches above end here, so the displays below get the resulting HP. Example: HP 100
    // with -30 queued, then a direct change with delta -10 and new HP 60. HP becomes 90, and the
    // queued shares later bring it to 60.
    if (m_pkHeadInfo)
        m_pkHeadInfo->SetHPBar(m_iHP, m_iMaxHP);
    if (m_uiObjectID == GetAvatarObjectID())
    {
        CAppObjectHudServices::Get().HudSetHP(m_iHP, m_iMaxHP);
        switch (kChange.m_iKind)
        {
        case 3:
        case 4:
        case 5:
        case 11:
        case 12:
        case 17:
            CAppObjectHudServices::Get().RefreshCharacterStatus();
            break;
        default:
            break;
        }
    }
    if (m_uiObjectID == CAppObjectPetServices::Get().GetMyPetId())
        CAppObjectPetServices::Get().SetPetHP(m_iHP);
}

void CAppObjectBase::ApplyPendingShare(const CAppPendingHPChange& kPending, int32_t iDelta)
{
    CAppHPChange kChange;
    kChange.m_iNewHP = kPending.m_iNewHP;
    kChange.m_iKind = kPending.m_iKind;
    kChange.m_iValue = kPending.m_iValue;
    kChange.m_ucDelayed = 0;
    kChange.m_uiSourceID = kPending.m_uiSourceID;
    kChange.m_iDelta = iDelta;
    ApplyHPChange(kChange);
}

void CAppObjectBase::ApplyPendingHPPart(uint32_t uiSourceID, int32_t iRemainingParts)
{
    for (size_t i = 0; i < m_kPendingHP.size(); ++i)
    {
        CAppPendingHPChange& kPending = m_kPendingHP[i];
        if (kPending.m_uiSourceID != uiSourceID)
            continue;
        int32_t iPart = 0;
        // The cast drops the fraction, and the last part takes what is left. A delta of -100 in
        // three parts gives -33, -33 and -34. A delta of -2 in three parts gives 0, -1 and -1.
        // Callers must count iRemainingParts down to 1 for the sum to come out.
        if (iRemainingParts != 0 && std::abs(kPending.m_iRemainingDelta) >= std::abs(iRemainingParts))
            iPart = static_cast<int32_t>(static_cast<float>(kPending.m_iRemainingDelta) /
                                         static_cast<float>(iRemainingParts));
        const bool bLast = iRemainingParts == 1;
        // The record stays queued while its share applies, so the share adds to HP.
        ApplyPendingShare(kPending, iPart);
        CAppPendingHPChange& kStill = m_kPendingHP[i];
        kStill.m_iRemainingDelta -= iPart;
        if (bLast)
            m_kPendingHP.erase(m_kPendingHP.begin() + static_cast<std::ptrdiff_t>(i));
        // One call serves one record, the oldest from that source; later ones wait until it is
        // erased.
        return;
    }
}

void CAppObjectBase::ExpirePendingHPChanges(float fTime)
{
    for (size_t i = 0; i < m_kPendingHP.size();)
    {
        if (fTime - m_kPendingHP[i].m_fTime > PENDING_HP_LIFETIME)
        {
            // Applied while still queued (its delta adds to HP), then dropped.
            ApplyPendingShare(m_kPendingHP[i], m_kPendingHP[i].m_iRemainingDelta);
            m_kPendingHP.erase(m_kPendingHP.begin() + static_cast<std::ptrdiff_t>(i));
            // The erase moved the next record into this index, so i must not advance.
            continue;
        }
        ++i;
    }
}

void CAppObjectBase::FlushPendingHPChanges()
{
    // All records stay queued until the loop ends, so each share adds its delta instead of setting
    // HP to that record's new HP.
    for (size_t i = 0; i < m_kPendingHP.size(); ++i)
        ApplyPendingShare(m_kPendingHP[i], m_kPendingHP[i].m_iRemainingDelta);
    m_kPendingHP.clear();
}

void CAppObjectBase::SetAmbientColor(const NiColor& kColor)
{
    WalkMaterials(m_spNode, [&kColor](const NiColor&) { return kColor; });
}

void CAppObjectBase::ResetColor()
{
    SetAmbientColor(NiColor(NORMAL_AMBIENT, NORMAL_AMBIENT, NORMAL_AMBIENT));
}

void CAppObjectBase::Highlight()
{
    // The factor works on the current colour, so repeated calls add up: 0.5882 becomes about
    // 0.882, then 1.0. ResetColor brings the normal grey back.
    WalkMaterials(m_spNode,
                  [](const NiColor& kOld) {
                      return NiColor(std::fmin(kOld.r * 1.5f, 1.0f), std::fmin(kOld.g * 1.5f, 1.0f),
                                     std::fmin(kOld.b * 1.5f, 1.0f));
                  });
}

void CAppObjectBase::SetHeadNotice(int32_t iKind, const char* pcText)
{
    m_iHeadNoticeKind = iKind;
    // Copies at most 255 bytes; null stores an empty text.
    m_kHeadNotice = pcText ? std::string(pcText, strnlen(pcText, 255)) : std::string();
}

void CAppObjectBase::BeginRemove()
{
    // The start time is also the "sinking" mark, with 0 meaning not sinking. A second call
    // restarts both the time and the height from where the node is now.
    m_fRemoveStart = CAppObjectWorldServices::Get().GetGlobalTime();
    m_fRemoveHeight = m_spNode ? m_spNode->GetTranslate().z : 0.0f;
}

void CAppObjectBase::UpdateRemove(float fTime, float /*fElapsed*/)
{
    if (m_fRemoveStart == 0.0f)
        return;
    // fTime must run on the same clock as GetGlobalTime, which gave the start time.
    const float fElapsed = fTime - m_fRemoveStart;
    if (fElapsed > SINK_TIME)
    {
        CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
        if (CAppCommandBase* pkRemove = pkCommands ? pkCommands->CreateCommand("CID_REMOVEOBJECT") : nullptr)
        {
            char acArgument[32];
            std::snprintf(acArgument, sizeof(acArgument), "1 %u", m_uiObjectID);
            pkRemove->SetArgument(acArgument);
            CAppObjectCommandQueue::GetInstance()->PostLow(pkRemove);
        }
        // Clearing the start time makes later calls return early, so the command is posted at most
        // once. The object counts as removed even when no command could be created.
        m_fRemoveStart = 0.0f;
        m_ucRemoved = 1;
        return;
    }
    if (m_spNode)
    {
        NiVector3 kAt = m_spNode->GetTranslate();
        // Computed from the stored height, not the last one, so frame rate does not matter: after
        // 1 second the node is 48 units down, after 2 seconds 96.
        kAt.z = m_fRemoveHeight - fElapsed * SINK_SPEED;
        m_spNode->SetTranslate(kAt);
    }
}

bool CAppObjectBase::IsDead(const CAppObjectBase* pkObject)
{
    return pkObject && pkObject->TestFlags(OBJ_STATE_DEAD);
}

bool CAppObjectBase::IsNotDead(const CAppObjectBase* pkObject)
{
    // Null counts as not dead, which makes this the exact opposite of IsDead. True therefore does
    // not prove that there is an object.
    return !pkObject || !pkObject->TestFlags(OBJ_STATE_DEAD);
}

bool CAppObjectBase::IsShip(const CAppObjectBase* pkObject)
{
    return NiIsKindOf(CAppShipBase::ms_kTypeRecord, pkObject);
}
