/*
 * Keeps the id of one world object as the current target and looks the object up again by that id
 * when it is needed, instead of holding a pointer that could go stale. A selection clears the old
 * target, shows the new one at once from local data and sends the request; the answer then applies
 * the target again or clears it. Values reach the window through named data items, and two gauge
 * links observe the HP and durability items to drive the damage trail. The values last shown are
 * remembered, so the regular update writes a gauge on a change, not on each call. BindControls
 * must have found the view before gauges can be bound.
 */
#include "CAppTargetInfoSystem.h"

#include "AppCharacterTables.h"
#include "AppDataItemUtil.h"
#include "AppIniUtil.h"
#include "CAppActorBase.h"
#include "CAppActorBuff.h"
#include "CAppActorHeadInfo.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppDevDataControlManager.h"
#include "CAppIconData.h"
#include "CAppObjectRegistry.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CAppUIManager.h"
#include "CAppWorldMapHooks.h"
#include "CmdRadar.h"
#include "NiEngineFile.h"
#include "NiNode.h"
#include "UIAnimationImage.h"
#include "UIAnimationKey.h"
#include "UIAnimationTrack.h"
#include "UIButton.h"
#include "UIForm.h"
#include "UIProgressBar.h"
#include "UIStateImage.h"
#include "UIStaticImage.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace
{
constexpr int32_t OBJ_TBL_PLAYER = 0;
constexpr int32_t OBJ_TBL_MONSTER = 1;
// Objects of this table type are refused as targets by SelectTargetById and PreviewTarget.
constexpr int32_t OBJ_TBL_NONE = 8;

// Null passes straight through, so the result of a failed lookup can be handed in without a check.
template <class T> T* FindUIAs(UIObjectBase* pkObject)
{
    return pkObject ? NiCastTo<T>(pkObject) : nullptr;
}

// Null means either that the registry does not exist or that the object has left it; callers treat
// both as "gone".
CAppObjectBase* FindWorldObject(uint32_t uiObjectID)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    return pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
}

// The object must not be null. A null result covers a missing table manager as well as a missing
// row.
const CAppCharacterRecord* CharacterRowOf(const CAppObjectBase* pkObject)
{
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    return pkTables ? pkTables->GetCharacterRecord(pkObject->GetObjectTableType(), pkObject->GetTableRecord())
                    : nullptr;
}

// Hands the size to the key as text, "width,height", the form its ReadValue parses. The cast cuts
// the fraction off: a width of 52.5 and a height of 12 give "52,12". Keys of another kind are left
// untouched, as the text would not fit them.
void SetSizeKey(UIAnimationKey* pkKey, float fWidth, int16_t sHeight)
{
    if (!pkKey || pkKey->GetKind() != 3)
        return;
    char acValue[32];
    std::snprintf(acValue, sizeof acValue, "%d,%d", static_cast<int32_t>(fWidth), sHeight);
    pkKey->ReadValue(acValue);
}
} // namespace

CAppTargetGaugeLink::~CAppTargetGaugeLink()
{
    Release();
}

// Arms the skip flag, so the first value after binding, which belongs to the new target, hides the
// trail instead of animating from the former target's value. A null trail is allowed; OnNotify
// then leaves at its first check.
void CAppTargetGaugeLink::Bind(UIObjectBase* pkGauge, UIAnimationImage* pkTrail)
{
    m_spGauge = pkGauge;
    m_spTrail = pkTrail;
    m_bSkipNext = true;
}

// Drops the controls but stays registered with the data item. Notifications still arrive and are
// ignored until the next Bind.
void CAppTargetGaugeLink::Release()
{
    m_spGauge = nullptr;
    m_spTrail = nullptr;
}

// Works out the old and the new fraction of the gauge, writes them as start and end widths into
// the trail's first track and plays it. The new value comes from the item, the old one from the
// bar.
void CAppTargetGaugeLink::OnNotify(int32_t, uint32_t, void*)
{
    if (!m_spGauge || !m_spTrail || GetSubjectCount() == 0)
        return;
    auto* pkItem = static_cast<CAppNumericData*>(GetSubject(0));
    if (!pkItem || !(pkItem->IsDataType(eINT) || pkItem->IsDataType(eUINT) || pkItem->IsDataType(eFLOAT)) ||
        !pkItem->HasRange())
        return;
    uint32_t uiMin = 0, uiMax = 0, uiStep = 0;
    pkItem->GetRange(uiMin, uiMax, uiStep);
    float fValue = 0.0f;
    float fMax = 1.0f;
    if (pkItem->IsDataType(eFLOAT))
    {
        fValue = pkItem->GetFloat();
        // The range is handed over as raw 32-bit words. For a float item the word holds the
        // float's bits, so it is copied bit by bit; a numeric cast would turn 100.0f into about
        // 1.12 billion.
        std::memcpy(&fMax, &uiMax, sizeof fMax);
    }
    else if (pkItem->IsDataType(eINT))
    {
        fValue = static_cast<float>(pkItem->GetInt());
        // The detour through the signed type keeps a negative maximum negative: 0xFFFFFFFF becomes
        // -1, not about 4.29 billion, and is caught by the maximum check below.
        fMax = static_cast<float>(static_cast<int32_t>(uiMax));
    }
    else
    {
        fValue = static_cast<float>(pkItem->GetUInt());
        fMax = static_cast<float>(uiMax);
    }
    if (m_bSkipNext)
    {
        m_spTrail->Stop();
        m_spTrail->SetShow(false);
        m_bSkipNext = false;
        return;
    }
    // A gauge without a maximum has no fraction to trail from.
    if (!(fMax > 0.0f))
    {
        // The test is written as a negation so that a NaN maximum ends here too, before the
        // divisions.
        m_spTrail->SetShow(false);
        return;
    }
    m_spTrail->SetShow(true);
    const auto* pkBar = NiCastTo<UIProgressBar>(m_spGauge.Get());
    // This relies on the bar still holding its former value when the notification arrives. With a
    // maximum of 100, a bar at 80, a new value of 50 and a trail 200 wide, the track runs from 160
    // to 100. A gauge that is no progress bar starts from the full width.
    const float fOld = pkBar ? static_cast<float>(pkBar->GetValue()) / fMax : 1.0f;
    const float fNew = fValue / fMax;
    const UIRect& kRect = m_spTrail->GetRect();
    if (UIAnimationTrack* pkTrack = m_spTrail->GetTrack(0))
    {
        SetSizeKey(pkTrack->GetStartKey(), kRect.GetWidth() * fOld, kRect.GetHeight());
        SetSizeKey(pkTrack->GetEndKey(), kRect.GetWidth() * fNew, kRect.GetHeight());
    }
    m_spTrail->Play(0);
}

// Creates the data items with their "no target" values. Item pointers can be null, which is why
// they are checked here and wherever they are used later.
CAppTargetInfoSystem::CAppTargetInfoSystem()
{
    using namespace AppDataItemUtil;
    m_pkTargeting = MakeBool("DID_TARGETING", false);
    m_pkName = Make<CAppStringData>("DID_TARGETNAME", eSTRING);
    if (m_pkName)
        m_pkName->SetText("NoTarget");
    m_pkHP = MakeFloat("DID_TARGETHP", 100.0f, 0.0f, 100.0f, 1.0f);
    m_pkSerial = Make<CAppUIntData>("DID_TARGETSERIAL", eUINT);
    // The same bit pattern as the -1 that marks "no target" in m_iTargetID.
    if (m_pkSerial)
        m_pkSerial->SetIntValue(0xFFFFFFFFu);
    m_pkLevel = Make<CAppStringData>("DID_TARGETSTRLEVEL", eSTRING);
    if (m_pkLevel)
        m_pkLevel->SetText("0");
    m_pkDurability = MakeFloat("DID_TARGETSHIP_RPDURA", 0.0f, 0.0f, 100.0f, 1.0f);
    m_pkPosition = Make<CAppStringData>("DID_TARGETPOS", eSTRING);
    if (m_pkPosition)
        m_pkPosition->SetText("NoPos");
    // The links join after the start values are set and stay registered while targets come and go;
    // Bind and Release merely swap the controls behind them.
    if (m_pkDurability)
        m_pkDurability->AddObserver(&m_kDurabilityLink);
    if (m_pkHP)
        m_pkHP->AddObserver(&m_kHPLink);
    m_pkBuffIcons = Make<CAppIconListData>("DID_TARGETBUFICONARRAY", eICONLIST);
    m_pkDebuffIcons = Make<CAppIconListData>("DID_TARGET_DEBUFICONARRAY", eICONLIST);
    // The size set here limits what RefreshBuffIcons can show: icons beyond it are refused by the
    // list.
    if (m_pkBuffIcons)
        m_pkBuffIcons->SetSize(BUFF_SLOTS);
    if (m_pkDebuffIcons)
        m_pkDebuffIcons->SetSize(DEBUFF_SLOTS);
    AddDeveloperGroup();
}

void CAppTargetInfoSystem::AddDeveloperGroup()
{
    // The setting defaults to false, so without an entry in the settings file no group is made.
    if (!g_pkAppPathManager ||
        !GetINI_Bool(g_pkAppPathManager->m_szDevDataSettingFile, "DevData", "TARGET_INFO", false))
        return;
    // The group and its labels are the developers' own texts in the client's code page.
    static const char* const s_pcGroup = "\xc5\xb8\xb0\xd9\xc1\xa4\xba\xb8";
    CAppDevDataControlManager* pkPanel = CAppDevDataControlManager::GetInstance();
    if (!pkPanel->FindGroup(s_pcGroup))
        pkPanel->AddGroup(s_pcGroup);
    // Looked up again, so that a group that existed before and one just added take the same path.
    CAppDevDataGroup* pkGroup = pkPanel->FindGroup(s_pcGroup);
    if (!pkGroup)
        return;
    const std::pair<CAppDataItem*, const char*> akLines[] = {
        {m_pkTargeting, "\xc5\xb8\xb0\xd9\xc6\xc3"},
        {m_pkName, "\xc5\xb8\xb0\xd9 \xc0\xcc\xb8\xa7"},
        {m_pkHP, "\xc5\xb8\xb0\xd9 HP"},
        {m_pkSerial, "\xc5\xb8\xb0\xd9 \xbd\xc3\xb8\xae\xbe\xf3"},
        {m_pkLevel, "\xc5\xb8\xb0\xd9 \xb7\xb9\xba\xa7"},
        {m_pkDurability, "\xc5\xb8\xb0\xd9 \xc6\xc4\xbc\xd5\xb3\xbb\xb1\xb8\xb5\xb5"},
        {m_pkPosition, "\xc5\xb8\xb0\xd9 \xc1\xc2\xc7\xa5"}};
    for (const auto& kLine : akLines)
        if (kLine.first)
            pkGroup->AddItem(kLine.first, kLine.second);
}

CAppTargetInfoSystem::~CAppTargetInfoSystem()
{
    // The registries may have deleted the items at shut-down already: each is touched only while still held.
    // Deleting an item detaches the gauge links from it.
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    if (!pkRegistry)
        return;
    // The destructor body runs before the link members are destroyed, so items deleted here can
    // still detach from live observers.
    const std::pair<const char*, CAppDataItem*> akItems[] = {{"DID_TARGETING", m_pkTargeting},
                                                             {"DID_TARGETNAME", m_pkName},
                                                             {"DID_TARGETHP", m_pkHP},
                                                             {"DID_TARGETSERIAL", m_pkSerial},
                                                             {"DID_TARGETSTRLEVEL", m_pkLevel},
                                                             {"DID_TARGETSHIP_RPDURA", m_pkDurability},
                                                             {"DID_TARGETPOS", m_pkPosition},
                                                             {"DID_TARGETBUFICONARRAY", m_pkBuffIcons},
                                                             {"DID_TARGET_DEBUFICONARRAY", m_pkDebuffIcons}};
    for (const auto& kItem : akItems)
        if (kItem.second)
            pkRegistry->RemoveNamed(kItem.first, kItem.second);
}

CAppTargetInfoSystem* CAppTargetInfoSystem::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new CAppTargetInfoSystem;
    return ms_pkInstance;
}

CAppObjectBase* CAppTargetInfoSystem::GetTargetObject() const
{
    // The -1 test comes first because the cast would otherwise search for the object id
    // 0xFFFFFFFF.
    return m_iTargetID == -1 ? nullptr : FindWorldObject(static_cast<uint32_t>(m_iTargetID));
}

// Compares ids, not pointers, so it needs no registry lookup.
bool CAppTargetInfoSystem::IsTarget(const CAppObjectBase* pkObject) const
{
    return pkObject && m_iTargetID != -1 && pkObject->GetObjectID() == static_cast<uint32_t>(m_iTargetID);
}

int32_t CAppTargetInfoSystem::GetTargetSecondId() const
{
    const CAppObjectBase* pkObject = GetTargetObject();
    return pkObject ? static_cast<int32_t>(pkObject->GetSecondID()) : -1;
}

bool CAppTargetInfoSystem::IsPointOnView(int16_t sX, int16_t sY) const
{
    return m_spView && GetTargetObject() && m_spView->IsInside(sX, sY);
}

// The lock is checked before anything else and therefore holds back release requests as well. With
// a null object the local target stays as it is until OnReleaseAnswer reports success.
int32_t CAppTargetInfoSystem::SelectTarget(CAppObjectBase* pkObject)
{
    if (m_bLocked)
        return eSELECT_REFUSED;
    CAppWorldMapHooks& kHooks = CAppWorldMapHooks::Get();
    if (!pkObject)
    {
        kHooks.SendReleaseTarget();
        return eSELECT_SENT;
    }
    kHooks.PlayEventSound("characterchoice");
    if (IsTarget(pkObject))
    {
        if (kHooks.GetWorldType() == 0)
            kHooks.HideLandMark();
        return eSELECT_SAME;
    }
    // The order matters: ClearTarget finds the old object through m_iTargetID to reset its head
    // display, and PreviewTarget then overwrites that id. The request follows, and OnSelectAnswer
    // confirms or withdraws the preview.
    ClearTarget();
    PreviewTarget(pkObject);
    kHooks.SendSelectTarget(pkObject->GetSecondID(), pkObject->GetObjectID());
    return eSELECT_SENT;
}

int32_t CAppTargetInfoSystem::SelectTargetById(uint32_t uiObjectID)
{
    CAppObjectBase* pkObject = FindWorldObject(uiObjectID);
    if (!pkObject || pkObject->GetObjectTableType() == OBJ_TBL_NONE)
        return eSELECT_REFUSED;
    return SelectTarget(pkObject);
}

bool CAppTargetInfoSystem::ReleaseTarget()
{
    CAppWorldMapHooks& kHooks = CAppWorldMapHooks::Get();
    // With a target and a running network the local state is kept until the answer comes, so a
    // true result here does not yet mean that the target is gone.
    if (m_iTargetID != -1 && kHooks.IsNetworkStarted())
        return kHooks.SendReleaseTarget();
    ClearTarget();
    return true;
}

// Any result but 0 withdraws the preview. On 0 the target is applied a second time, now with the
// level from the answer in place of the previewed one.
void CAppTargetInfoSystem::OnSelectAnswer(int32_t iResult, uint32_t uiObjectID, int32_t iLevel)
{
    if (iResult != 0)
        ClearTarget();
    else
        ApplyTarget(uiObjectID, iLevel);
}

// A refused release leaves the current target in place.
void CAppTargetInfoSystem::OnReleaseAnswer(int32_t iResult)
{
    if (iResult == 0)
        ClearTarget();
}

// Fills the window before the server has answered. A player's level is not read from a table here:
// 0 is passed, which ApplyTarget shows as a blank until the answer brings the level.
void CAppTargetInfoSystem::PreviewTarget(CAppObjectBase* pkObject)
{
    if (!pkObject || pkObject->GetObjectTableType() == OBJ_TBL_NONE)
        return;
    if (pkObject->GetObjectTableType() == OBJ_TBL_PLAYER)
    {
        ApplyTarget(pkObject->GetObjectID(), 0);
        return;
    }
    if (!NiIsKindOf(CAppActorBase::ms_kTypeRecord, pkObject))
        return;
    const CAppCharacterRecord* pkRow = CharacterRowOf(pkObject);
    // The low byte of the row's level is used, so 45 stays 45 while 300 would give 44. Without a
    // row the level is 0 and shown blank.
    ApplyTarget(pkObject->GetObjectID(), pkRow ? (pkRow->m_iBaseLevel & 0xFF) : 0);
}

// Floats travel as their raw bits, matching what OnNotify reads back; the minimum can be a plain 0
// because 0.0f has all bits clear. The range is set before the value, so whoever reacts to the
// value finds the new maximum.
void CAppTargetInfoSystem::SetGauge(CAppFloatData* pkItem, float fMax, float fValue)
{
    if (!pkItem)
        return;
    pkItem->SetRange(0, CAppNumericData::FloatBits(fMax), CAppNumericData::FloatBits(0.1f));
    pkItem->SetIntValue(CAppNumericData::FloatBits(fValue));
}

// Runs for the preview and again for the answer, so it has to work twice in a row for the same
// object. Objects that are missing or no actors leave no target id behind.
void CAppTargetInfoSystem::ApplyTarget(uint32_t uiObjectID, int32_t iLevel)
{
    CAppObjectBase* pkObject = FindWorldObject(uiObjectID);
    if (!pkObject || !NiIsKindOf(CAppActorBase::ms_kTypeRecord, pkObject))
    {
        m_iTargetID = -1;
        return;
    }
    CAppWorldMapHooks& kHooks = CAppWorldMapHooks::Get();
    // Switches the HP bar and highlight off on all monsters first, so that afterwards at most the
    // new target's display is turned on by this call.
    if (CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer())
        pkRegistry->ForEach(
            [](CAppObjectBase* pkEach)
            {
                if (pkEach && pkEach->GetObjectTableType() == OBJ_TBL_MONSTER && pkEach->GetHeadInfo())
                {
                    pkEach->GetHeadInfo()->ShowHPBar(false);
                    pkEach->GetHeadInfo()->ShowHighlight(false);
                }
                return false;
            });
    if (kHooks.IsHpMpBarShown() && pkObject->GetHeadInfo())
    {
        pkObject->GetHeadInfo()->ShowHPBar(true);
        pkObject->GetHeadInfo()->ShowHighlight(true);
    }

    const int32_t iType = pkObject->GetObjectTableType();
    if (m_pkTargeting)
        m_pkTargeting->SetBoolValue(true);
    if (m_pkSerial)
        m_pkSerial->SetIntValue(uiObjectID);
    // The id is stored signed and cast back for lookups, so ids above 0x7FFFFFFF survive the round
    // trip; 0xFFFFFFFF alone is taken by "no target".
    m_iTargetID = static_cast<int32_t>(uiObjectID);
    if (m_pkName)
        m_pkName->SetText(pkObject->GetName().c_str());

    if (m_spGrade)
    {
        if (iType == OBJ_TBL_MONSTER)
        {
            if (const CAppCharacterRecord* pkRow = CharacterRowOf(pkObject))
            {
                const int32_t iGrade = pkRow->m_iMonsterGrade;
                // Grades 1 to 3 select the state of the same number; anything else, such as 0 or
                // 4, falls back to state 0.
                m_spGrade->SetState(iGrade >= 1 && iGrade <= 3 ? static_cast<uint32_t>(iGrade) : 0u);
                m_spGrade->SetShow(true);
            }
        }
        else
        {
            m_spGrade->SetState(0);
            m_spGrade->SetShow(true);
        }
    }

    // Has to come before the gauges are set below: binding arms the skip flag, and the first HP
    // value uses it up without a trail.
    BindGauges(pkObject, iType);

    if (m_pkLevel)
    {
        char acLevel[16];
        std::snprintf(acLevel, sizeof acLevel, "%d", iLevel);
        // A single space stands for an unknown level, so the preview of a player does not show
        // "0".
        m_pkLevel->SetText(iLevel == 0 ? " " : acLevel);
    }

    const bool bHasHP = iType == 0 || iType == 1 || iType == 2 || iType == 4 || iType == 5 || iType == 9;
    if (bHasHP)
    {
        const float fMax = static_cast<float>(pkObject->GetMaxHP());
        const float fHP = static_cast<float>(pkObject->GetHP());
        m_fShownHP = fHP;
        // Negative numbers end the method here, before portrait, radar, icons and tutorial hook,
        // while the id, name and level set above remain.
        if (fMax < 0.0f || fHP < 0.0f)
            return;
        // Shown as well, so that the refresh below does not set (and animate) the same value again.
        m_fShownMaxHP = fMax;
        SetGauge(m_pkHP, fMax, fHP);
        if (iType == OBJ_TBL_PLAYER && kHooks.GetWorldType() == 2)
        {
            m_fShownDurability = static_cast<float>(pkObject->GetDurability());
            // Durability is measured against the maximum HP, not against a maximum of its own.
            SetGauge(m_pkDurability, fMax, m_fShownDurability);
        }
    }

    LoadPortrait(uiObjectID);
    CmdRadarChangeTarget kRadar;
    char acArgument[24];
    // The radar is told through its command's text argument: id 4711 gives "4711,1". The unsigned
    // format keeps large ids free of a minus sign.
    std::snprintf(acArgument, sizeof acArgument, "%u,1", uiObjectID);
    if (kRadar.SetArgument(acArgument))
        kRadar.Execute();
    RefreshBuffIcons(uiObjectID);
    // For HP this finds nothing new. It does set the durability of a player's ship outside world
    // type 2, which the block above leaves out.
    RefreshGauges(pkObject);
    kHooks.OnTutorialTarget(pkObject);
}

// Both links are released before any early return, so without a view, or for types 6 and 7 whose
// window is hidden, no link keeps the former target's controls.
void CAppTargetInfoSystem::BindGauges(CAppObjectBase* pkObject, int32_t iType)
{
    m_kHPLink.Release();
    m_kDurabilityLink.Release();
    if (!m_spView)
        return;
    if (iType == 6 || iType == 7)
    {
        m_spView->SetShow(false);
        return;
    }
    m_spView->SetShow(true);
    if (m_spMenuButton)
        m_spMenuButton->SetShow(iType == OBJ_TBL_PLAYER);
    UIObjectBase* pkBar = m_spView->FindChildByUID("UID_TARGETPC_HPBAR");
    auto* pkTrail = FindUIAs<UIAnimationImage>(m_spView->FindChildByUID("UID_ANIDAMAGE"));
    m_kHPLink.Bind(pkBar, pkTrail);
    if (CAppObjectBase::IsShip(pkObject) && iType == OBJ_TBL_PLAYER)
        m_kDurabilityLink.Bind(m_spView->FindChildByUID("UID_TARGETPC_RECOVERY_DURABILITY"), nullptr);
}

// Writes an item when its number differs from the one last shown. Writing regardless would notify
// the link on each update and restart the trail. The exact float comparison is sound here because
// equal source numbers convert to equal floats. The object must not be null.
void CAppTargetInfoSystem::RefreshGauges(CAppObjectBase* pkObject)
{
    const float fMax = static_cast<float>(pkObject->GetMaxHP());
    const float fHP = static_cast<float>(pkObject->GetHP());
    if (fHP != m_fShownHP || fMax != m_fShownMaxHP)
    {
        SetGauge(m_pkHP, fMax, fHP);
        m_fShownHP = fHP;
        m_fShownMaxHP = fMax;
    }
    if (CAppObjectBase::IsShip(pkObject) && pkObject->GetObjectTableType() == OBJ_TBL_PLAYER)
    {
        const float fDurability = static_cast<float>(pkObject->GetDurability());
        if (fDurability != m_fShownDurability)
        {
            SetGauge(m_pkDurability, fMax, fDurability);
            m_fShownDurability = fDurability;
        }
    }
}

// Changes the displayed text alone; the target id stays, and the next ApplyTarget or ClearTarget
// overwrites the name.
void CAppTargetInfoSystem::SetTargetName(const char* pcName)
{
    if (m_pkName)
        m_pkName->SetText(pcName ? pcName : "");
}

void CAppTargetInfoSystem::ClearBuffIcons()
{
    if (m_pkBuffIcons)
        m_pkBuffIcons->RemoveAll();
    if (m_pkDebuffIcons)
        m_pkDebuffIcons->RemoveAll();
}

void CAppTargetInfoSystem::RefreshBuffIcons(uint32_t uiObjectID)
{
    CAppObjectBase* pkObject = FindWorldObject(uiObjectID);
    if (!pkObject)
        return;
    // Cleared before the type check, so a target of a type without icons ends up with empty lists
    // instead of the former target's.
    ClearBuffIcons();
    const int32_t iType = pkObject->GetObjectTableType();
    auto* pkActor = NiCastTo<CAppActorBase>(pkObject);
    if (!pkActor || !(iType == 0 || iType == 1 || iType == 3 || iType == 9))
        return;
    const int32_t iWorld = CAppWorldMapHooks::Get().GetWorldType();
    // In world types 2 and 5 the ship groups of the buff list are read instead of the ordinary
    // ones.
    const bool bSea = iWorld == 2 || iWorld == 5;
    CAppActorBuffList& kBuffs = pkActor->GetBuffList();
    auto Fill = [&kBuffs](CAppIconListData* pkList, CAppActorBuffList::Group eGroup)
    {
        if (!pkList)
            return;
        // The buff's index is also its slot, so a buff without an icon leaves a gap. An accepted
        // icon passes to the list; a refused one is deleted here. With 13 buffs and 11 slots,
        // indices 11 and 12 are refused.
        for (std::size_t i = 0; i < kBuffs.GetCount(eGroup); i++)
        {
            CAppActorBuff* pkBuff = kBuffs.GetAt(eGroup, i);
            CAppIconData* pkIcon = pkBuff ? pkBuff->CreateIconData() : nullptr;
            // The list refuses slots past its size; the icon is not shown then.
            if (pkIcon && !pkList->SetAt(static_cast<uint32_t>(i), pkIcon))
                delete pkIcon;
        }
    };
    Fill(m_pkBuffIcons, bSea ? CAppActorBuffList::SHIP_BUFFS : CAppActorBuffList::BUFFS);
    Fill(m_pkDebuffIcons, bSea ? CAppActorBuffList::SHIP_DEBUFFS : CAppActorBuffList::DEBUFFS);
}

// Builds text without touching the disk; the caller says whether the variant exists. Folder
// "npc\", name "a01" and variant "02" give "npc\a01\a01_02.png" for a non-player with "#", and a
// player of class letter B gets "npc\a01\a01_B.png". A player with "#" falls through to the plain
// name. Paths over 511 characters are cut.
std::string CAppTargetInfoSystem::BuildPortraitName(const char* pcFolder, const char* pcName, const char* pcVariant,
                                                    char cClassLetter, bool bPlayer, bool bVariantExists)
{
    char acFile[512];
    if (cClassLetter == '#' && !bPlayer && bVariantExists)
        std::snprintf(acFile, sizeof acFile, "%s%s\\%s_%s.png", pcFolder, pcName, pcName, pcVariant);
    else if (cClassLetter != '#' && bPlayer)
        std::snprintf(acFile, sizeof acFile, "%s%s\\%s_%c.png", pcFolder, pcName, pcName, cClassLetter);
    else
        std::snprintf(acFile, sizeof acFile, "%s%s\\%s.png", pcFolder, pcName, pcName);
    return acFile;
}

// Finds the resource row by table type and index, derives the file name from it and loads the
// picture into the portrait control.
void CAppTargetInfoSystem::LoadPortrait(uint32_t uiObjectID)
{
    CAppObjectBase* pkObject = FindWorldObject(uiObjectID);
    if (!pkObject || !NiIsKindOf(CAppActorBase::ms_kTypeRecord, pkObject))
        return;
    const int32_t iType = pkObject->GetObjectTableType();
    m_iPortraitType = iType;
    char cLetter = '#';
    uint16_t usIndex = pkObject->GetTableRecord();
    const bool bPlayer = iType == OBJ_TBL_PLAYER;
    if (bPlayer)
    {
        int32_t iOrigin = 0, iSex = 0;
        if (!CAppWorldMapHooks::Get().GetPlayerPortraitClass(pkObject, iOrigin, iSex, cLetter))
            return;
        // Players have one row per origin and sex, in blocks of five: origin 3 with sex 1 gives
        // row 8. The rows stay distinct as long as the origin lies between 0 and 4.
        usIndex = static_cast<uint16_t>(iOrigin + 5 * iSex);
    }
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppCharacterResRecord* pkRow = pkTables ? pkTables->GetCharacterResRecord(iType, usIndex) : nullptr;
    if (!pkRow || !g_pkAppPathManager)
        return;
    const char* pcFolder = g_pkAppPathManager->GetResourcePath(iType);
    // The length is bounded by the array size, because a name that fills the whole field has no
    // terminating zero.
    std::string kModel(pkRow->m_acModel, strnlen(pkRow->m_acModel, sizeof pkRow->m_acModel));
    std::string kVariant(pkRow->m_kHead.m_acCode, strnlen(pkRow->m_kHead.m_acCode, sizeof pkRow->m_kHead.m_acCode));
    // Passing true yields the candidate name with the variant. The second call repeats the build
    // with the real answer, and its condition asks the disk just for non-players with "#".
    const std::string kWithVariant =
        BuildPortraitName(pcFolder ? pcFolder : "", kModel.c_str(), kVariant.c_str(), cLetter, bPlayer, true);
    const std::string kFile =
        BuildPortraitName(pcFolder ? pcFolder : "", kModel.c_str(), kVariant.c_str(), cLetter, bPlayer,
                          cLetter == '#' && !bPlayer && NiEngineFile::Exists(kWithVariant.c_str()));
    if (!m_spPortrait)
        return;
    // Without a picture file the control is hidden, so the former target's portrait does not
    // remain on show.
    if (!NiEngineFile::Exists(kFile.c_str()))
    {
        m_spPortrait->SetShow(false);
        return;
    }
    // A copy, not a reference, because the rectangle is put back after SetImageFile and must not
    // follow a change made by loading the picture.
    const UIRect kRect = m_spPortrait->GetRect();
    m_spPortrait->SetImageFile(kFile.c_str(), 0, 0, kRect.GetWidth(), kRect.GetHeight());
    m_spPortrait->SetRect(kRect);
    m_spPortrait->SetShow(true);
}

void CAppTargetInfoSystem::ClearTarget()
{
    CAppWorldMapHooks& kHooks = CAppWorldMapHooks::Get();
    // Must run while m_iTargetID still names the old target. Objects the hooks report as tracked
    // keep their head display; for others the highlight goes off, and the HP bar remains just for
    // non-monsters while bars are enabled.
    if (CAppObjectBase* pkOld = GetTargetObject())
        if (!kHooks.IsTrackedObject(pkOld->GetObjectID()) && pkOld->GetHeadInfo())
        {
            pkOld->GetHeadInfo()->ShowHPBar(kHooks.IsHpMpBarShown() && pkOld->GetObjectTableType() != OBJ_TBL_MONSTER);
            pkOld->GetHeadInfo()->ShowHighlight(false);
        }
    m_iTargetID = -1;
    // Real HP and durability values are not negative, so -1 makes the next comparison see a
    // change.
    m_fShownHP = -1.0f;
    m_fShownDurability = -1.0f;
    if (m_pkTargeting)
        m_pkTargeting->SetBoolValue(false);
    if (m_pkName)
        m_pkName->SetText("NoTarget");
    if (m_pkPosition)
        m_pkPosition->SetText("NoPos");
    if (m_pkHP)
        m_pkHP->SetIntValue(CAppNumericData::FloatBits(0.0f));
    if (m_pkSerial)
        m_pkSerial->SetIntValue(0xFFFFFFFFu);
    if (m_pkDurability)
        m_pkDurability->SetIntValue(CAppNumericData::FloatBits(0.0f));
    if (m_spView)
        m_spView->SetShow(false);
    m_kHPLink.Release();
    m_kDurabilityLink.Release();
    if (m_spPortrait)
    {
        m_spPortrait->SetShow(false);
        kHooks.PlayEventSound("characterchoice_cancel");
    }
    if (m_spGrade)
        m_spGrade->SetShow(false);
}

// Looks the controls up by name, so it has to run after the forms are loaded. If the view is
// missing, the remaining controls are not searched for.
void CAppTargetInfoSystem::BindControls()
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    m_spView = pkUI ? FindUIAs<UIForm>(pkUI->FindObject("UID_LAND_PCTARGET_VIEW")) : nullptr;
    if (!m_spView)
        return;
    m_spMenuButton = FindUIAs<UIButton>(m_spView->FindChildByUID("UID_TARGETPC_MENU_BT"));
    if (m_spMenuButton)
        m_spMenuButton->SetShow(false);
    // The manager pointer needs no check here, since a view can have been found only through it.
    m_spGrade = FindUIAs<UIStateImage>(pkUI->FindObject("UID_TARGET_GRADE"));
    m_spPortrait = FindUIAs<UIStaticImage>(pkUI->FindObject("UID_LAND_PCMASK"));
}

// Meant for regular calls. A target whose object has left the registry goes through ReleaseTarget,
// which asks the server while the network runs and clears locally otherwise.
void CAppTargetInfoSystem::Update()
{
    if (m_iTargetID == -1)
        return;
    CAppObjectBase* pkObject = GetTargetObject();
    if (!pkObject)
    {
        ReleaseTarget();
        return;
    }
    RefreshGauges(pkObject);
    // An object without a scene node keeps the last position text. An overlong text is cut at the
    // buffer's end.
    if (m_pkPosition && pkObject->GetNode())
    {
        const NiVector3& kAt = pkObject->GetNode()->GetTranslate();
        char acText[128];
        std::snprintf(acText, sizeof acText, "Pos x = %f, Pos y = %f, Pos z = %f", kAt.x, kAt.y, kAt.z);
        m_pkPosition->SetText(acText);
    }
}
