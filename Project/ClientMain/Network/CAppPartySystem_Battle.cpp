// The party battle of CAppPartySystem: its flag, the opposing party, the arena record, both sides' line-ups and
// live counts, the line-up view's time, and the two windows that show them: the line-up window
// "UID_PARTYBATTLE_VIEW" and the count window "UID_PARTYBATTLE_TEXT", found by name in the loaded UI each time they
// change (nothing is drawn while the world's UI does not hold them).
#include "CAppPartySystem.h"

#include <algorithm>
#include <cstdio>

#include "CAppActorHeadInfo.h"
#include "CAppNameColorTable.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPartyMemberServices.h"
#include "CAppUIManager.h"
#include "NiEngineFile.h"
#include "UIForm.h"
#include "UIStaticImage.h"
#include "UIStaticText.h"

namespace
{
// The lookup runs anew on each call and no pointer is kept, so a UI that was loaded or dropped in
// between cannot leave a stale form behind. Null comes back when there is no UI manager yet, and
// the callers below test for it before they touch the form.
UIForm* BattleForm(const char* pcName)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    return pkUI ? NiCastTo<UIForm>(pkUI->FindObject(pcName)) : nullptr;
}

// Builds the child's name from a format and a slot, so "MyPartyName%d" with slot 2 looks up
// "MyPartyName2". Names without a placeholder pass through the same call with slot 0, because
// snprintf ignores surplus arguments. The finished name must fit 47 characters plus the
// terminator, or it is cut and the lookup searches for the shortened name.
UIObjectBase* BattleChild(UIForm* pkForm, const char* pcFormat, std::int32_t iSlot)
{
    if (!pkForm)
        return nullptr;
    char acName[48];
    std::snprintf(acName, sizeof acName, pcFormat, iSlot);
    return pkForm->FindChild(acName);
}

void SetBattleText(UIForm* pkForm, const char* pcName, std::int32_t iValue)
{
    if (auto* pkText = NiCastTo<UIStaticText>(BattleChild(pkForm, pcName, 0)))
        pkText->SetText(std::to_string(iValue).c_str(), false);
}
} // namespace

bool CAppPartySystem::SetBattleFace(UIStaticImage* pkImage, std::uint8_t ucClass, std::uint8_t ucFace)
{
    CAppPartyMemberServices* pkServices = CAppPartyMember::GetServices();
    const std::string kFile = pkServices ? pkServices->GetFaceFile(ucClass, ucFace, false) : std::string();
    if (!pkImage || kFile.empty() || !NiEngineFile::Exists(kFile.c_str()))
        return false;
    // The size is read before the load and handed back to it, so the picture fills the space the
    // layout gave the image.
    const UIPoint kSize = pkImage->GetSize();
    return pkImage->SetImageFile(kFile.c_str(), 0, 0, kSize.x, kSize.y);
}

void CAppPartySystem::ShowBattleSide(const BattleSide& kSide, bool bOwn)
{
    UIForm* pkView = BattleForm("UID_PARTYBATTLE_VIEW");
    UIForm* pkCount = BattleForm("UID_PARTYBATTLE_TEXT");
    const char* pcSide = bOwn ? "My" : "Opp";
    const std::string kCur = std::string(pcSide) + "ParyCurCnt";
    const std::string kMax = std::string(pcSide) + "ParyMaxCnt";
    // Both texts start at the size of the line-up; SetLiveCount overwrites the current one later,
    // so a live count has to be set after the line-up or this call replaces its text.
    SetBattleText(pkCount, kCur.c_str(), kSide.m_iCount);
    SetBattleText(pkCount, kMax.c_str(), kSide.m_iCount);
    const std::string kName = std::string(pcSide) + "PartyName%d";
    const std::string kImage = std::string(pcSide) + "PartyCharImg%d";
    const std::string kLevel = std::string(pcSide) + "PartyLevelText%d";
    const std::string kBack = std::string(pcSide) + "ParyPvpBackGround%d";
    for (std::int32_t iSlot = 0; iSlot < static_cast<std::int32_t>(BATTLE_SLOTS); ++iSlot)
    {
        const std::int32_t iRecord = kSide.m_aiWindowSlots[iSlot];
        // The four elements of a slot are shown or hidden together, and any that the layout lacks
        // is passed over. A hidden slot keeps its old text and picture, which is harmless since a
        // slot is refilled whenever it is shown again.
        for (const std::string* pkFormat : {&kName, &kImage, &kLevel, &kBack})
            if (UIObjectBase* pkChild = BattleChild(pkView, pkFormat->c_str(), iSlot))
                pkChild->SetShow(iRecord >= 0);
        if (iRecord < 0)
            continue;
        const BattleRecord& kRecord = kSide.m_akRecords[iRecord];
        if (auto* pkText = NiCastTo<UIStaticText>(BattleChild(pkView, kName.c_str(), iSlot)))
            pkText->SetText(kRecord.m_kName.c_str(), false);
        if (auto* pkText = NiCastTo<UIStaticText>(BattleChild(pkView, kLevel.c_str(), iSlot)))
            pkText->SetText(std::to_string(kRecord.m_usLevel).c_str(), false);
        SetBattleFace(NiCastTo<UIStaticImage>(BattleChild(pkView, kImage.c_str(), iSlot)), kRecord.m_ucClass,
                      kRecord.m_ucFace);
    }
    if (UIObjectBase* pkOk = BattleChild(pkView, "UID_PARTYBATTL_OK_BT", 0))
        pkOk->SetShow(true);
    if (UIObjectBase* pkCancel = BattleChild(pkView, "UID_PARTYBATTL_CANCEL_BT", 0))
        pkCancel->SetDisable(!IsLeader());
    if (pkCount)
        pkCount->SetShow(true);
}

// Switching on only raises the flag and keeps an arena record or line-up stored earlier. Switching
// off hides the count window and puts the arena, both sides and the opposing party id back to
// their defaults, so the next battle starts with no names or ids from this one.
void CAppPartySystem::SetPartyBattle(bool bOn)
{
    if (bOn)
    {
        m_bBattle = true;
        return;
    }
    if (UIForm* pkCount = BattleForm("UID_PARTYBATTLE_TEXT"))
        pkCount->SetShow(false);
    m_kArena = BattleArena();
    m_kOwnSide = BattleSide();
    m_kOpponentSide = BattleSide();
    m_bBattle = false;
    m_iOpponentPartyID = -1;
}

void CAppPartySystem::SetBattleMembers(std::int32_t iPartyID, std::int32_t iLeaderSlot, std::int32_t iCount,
                                       const BattleRecord* pkRecords)
{
    ShowBattleView(true);
    // Any id other than the own party's selects the opposing side; it is not compared with the
    // stored opposing party id.
    BattleSide& kSide = iPartyID == m_iPartyID ? m_kOwnSide : m_kOpponentSide;
    // At most six records per side; a longer list is cut to six.
    const std::int32_t iKept = std::clamp(iCount, 0, static_cast<std::int32_t>(BATTLE_SLOTS));
    // Starting from a fresh side sets every window slot to -1, so a line-up shorter than the one
    // before it leaves no old names on show.
    kSide = BattleSide();
    kSide.m_iLeaderSlot = iLeaderSlot;
    kSide.m_iCount = iKept;
    std::int32_t iNextSlot = 1;
    for (std::int32_t i = 0; i < iKept && pkRecords; ++i)
    {
        kSide.m_akRecords[i] = pkRecords[i];
        if (&kSide == &m_kOwnSide)
            kSide.m_akRecords[i].m_uiObjectID = 0;
        else if (const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer())
        {
            // An opponent present in the world shows its name in the player-versus-player user colour.
            const CAppObjectBase* pkObject = pkRegistry->GetObject(AppObjectID(pkRecords[i].m_uiObjectID));
            if (CAppActorHeadInfo* pkHead = pkObject ? pkObject->GetHeadInfo() : nullptr)
                pkHead->SetNameColor(CAppNameColorTable::GetInstance().GetColor(1));
        }
        // The leader's record shows in slot 0; the others from slot 1 on, never past the last slot.
        std::int32_t iWindowSlot = i == iLeaderSlot ? 0 : iNextSlot++;
        if (iWindowSlot < static_cast<std::int32_t>(BATTLE_SLOTS))
            kSide.m_aiWindowSlots[iWindowSlot] = i;
    }
    ShowBattleSide(kSide, &kSide == &m_kOwnSide);
}

void CAppPartySystem::SetLiveCount(std::int32_t iPartyID, std::int32_t iCount)
{
    const bool bOwn = iPartyID == m_iPartyID;
    (bOwn ? m_kOwnSide : m_kOpponentSide).m_iLiveCount = iCount;
    SetBattleText(BattleForm("UID_PARTYBATTLE_TEXT"), bOwn ? "MyParyCurCnt" : "OppParyCurCnt", iCount);
}

bool CAppPartySystem::IsBattleOpponent(std::uint32_t uiObjectID) const
{
    if (!m_bBattle)
        return false;
    // The count was cut to six when the side was stored, so the index stays inside the record
    // array.
    for (std::int32_t i = 0; i < m_kOpponentSide.m_iCount; ++i)
        if (m_kOpponentSide.m_akRecords[i].m_uiObjectID == uiObjectID)
            return true;
    return false;
}

void CAppPartySystem::ShowBattleView(bool bShow)
{
    m_bBattleView = bShow;
    if (UIForm* pkView = BattleForm("UID_PARTYBATTLE_VIEW"))
        pkView->SetShow(bShow);
    if (!bShow)
    {
        // A duration of 0 switches off the timer in Update, so the view is closed once and not
        // again on every later frame.
        m_kArena.m_fStartTime = 0.0f;
        m_kArena.m_fDuration = 0.0f;
    }
}

void CAppPartySystem::Update(float fTime, float)
{
    // The time passed in must run on the same clock as the arena's start time. With a start of 100
    // and a duration of 10, the view closes on the first frame later than 110.
    if (m_bBattle && m_kArena.m_fDuration != 0.0f && fTime - m_kArena.m_fStartTime > m_kArena.m_fDuration)
        ShowBattleView(false);
}
