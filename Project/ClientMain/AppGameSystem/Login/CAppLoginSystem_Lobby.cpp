// CAppLoginSystem: the lobby: the registered characters in their five slots, the lobby items, the selection,
// deletion and entry of a character, and the barracks actors.
#include <numbers>

#include "CAppActorFactory.h"
#include "CAppActorManager.h"
#include "CAppCameraBase.h"
#include "CAppCameraManager.h"
#include "CAppDataRegistry.h"
#include "CAppDownMsgProtocolManager.h"
#include "CAppLobbyMsgProtocolManager.h"
#include "CAppLoginSystem.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppNetMessageBox.h"
#include "CAppStructData.h"
#include "CAppTargetCamera.h"
#include "CAppUserActor.h"
#include "LoginProtocolManager.h"
#include "NiCamera.h"

namespace
{
// Both figures are in world units. FRONT_DISTANCE is the length of the step that a selected
// character takes toward the centre, and WALK_SPEED is handed to MoveTo for the walk there and
// back.
constexpr float WALK_SPEED = 200.0f;
constexpr float FRONT_DISTANCE = 200.0f;
// One past the last slot, so 5. It indexes the extra sixth entry of m_akBarrack, and passed to
// GetBarrackPosition as ucWhich it asks for the front point, not for the centre itself.
constexpr std::uint32_t CENTRE = CAppLoginSystem::SLOT_COUNT;
constexpr const char* BARRACK_CAMERA = "cha_main-Camera";

// The slot number doubles as the actor's object id, because PlaceBarrackCharacters creates the
// actors that way. Null when there is no manager, no actor under that id, or an actor of another
// kind, so callers must test the result.
CAppUserActor* BarrackActor(std::uint8_t ucSlot)
{
    CAppActorManager* pkActors = CAppActorManager::GetInstancePointer();
    CAppActorBase* pkActor = pkActors ? pkActors->GetActor(ucSlot, false) : nullptr;
    return pkActor ? NiCastTo<CAppUserActor>(pkActor) : nullptr;
}

// The social action a barracks character plays when selected, by class code and sex (0: none).
std::uint32_t SocialAction(std::uint32_t uiClassCode, std::uint32_t uiSex)
{
    // Rows are class codes and columns are sex: class 0 with sex 1 gives 13, class 3 with sex 1
    // gives 4. A code outside the table gives 0, the same as an entry without an action.
    static const std::uint32_t s_aauiActions[5][2] = {{6, 13}, {0, 0}, {6, 0}, {0, 4}, {5, 0}};
    return uiClassCode < 5 && uiSex < 2 ? s_aauiActions[uiClassCode][uiSex] : 0;
}
} // namespace

// The state is 13 by the time the wait box appears. RecvRegisterdChar closes that box when the
// list is complete.
void CAppLoginSystem::OnLobbyEntered()
{
    RequestCharacterList();
    ShowProgressBox("RECVCHARINFO");
}

void CAppLoginSystem::RequestCharacterList()
{
    m_iState = 13;
    if (CAppLobbyMsgProtocolManager* pkLobby = LoginProtocolManager<CAppLobbyMsgProtocolManager>())
        pkLobby->RequestCharacterList();
}

void CAppLoginSystem::ClearLobbyItems()
{
    // Each item is tested on its own, so a missing one does not keep the others from being
    // cleared. The texts become a single space and the levels 0.
    if (m_pkNameItem)
        m_pkNameItem->SetText(" ");
    if (m_pkAreaItem)
        m_pkAreaItem->SetText(" ");
    if (m_pkLandLevelItem)
        m_pkLandLevelItem->SetIntValue(0);
    if (m_pkSeaLevelItem)
        m_pkSeaLevelItem->SetIntValue(0);
}

void CAppLoginSystem::Reset()
{
    ClearLobbyItems();
    ClearCharacters();
    ClearServerList();
    // Emptying the slots does not touch the selection, so it is dropped here. With NO_SLOT set,
    // the next selection has no earlier actor to walk back.
    m_ucCurrentSlot = NO_SLOT;
}

void CAppLoginSystem::ClearCharacters()
{
    for (std::unique_ptr<CAppLobbyCharacter>& spSlot : m_akSlots)
        spSlot.reset();
}

// All refusals come before the first write, so a record is never stored without its list row. The
// range test stands first in the condition because m_akSlots may only be indexed with 0 to 4. A
// taken slot keeps its old record: the caller has to clear it before a new one fits.
bool CAppLoginSystem::AddCharacter(const CAppLobbyCharacter& kRecord)
{
    const std::uint8_t ucSlot = kRecord.m_ucSlot;
    CAppStructData* pkRow =
        ucSlot < SLOT_COUNT && m_pkCharacterListItem ? m_pkCharacterListItem->GetAt(ucSlot) : nullptr;
    if (ucSlot >= SLOT_COUNT || m_akSlots[ucSlot] || !pkRow)
        return false;
    m_akSlots[ucSlot] = std::make_unique<CAppLobbyCharacter>(kRecord);
    pkRow->SetUInt(0, ucSlot);
    pkRow->SetString(1, kRecord.GetName().c_str());
    // Observers are told after both cells are written, so they read the finished row.
    m_pkCharacterListItem->Notify(0, ucSlot, nullptr);
    return true;
}

const CAppLobbyCharacter* CAppLoginSystem::FindCharacterBySlot(std::uint8_t ucSlot) const
{
    return ucSlot < SLOT_COUNT ? m_akSlots[ucSlot].get() : nullptr;
}

// Scans upward, so with slots 0 and 2 taken the answer is 1. When it returns false, ucSlot is left
// as the caller set it.
bool CAppLoginSystem::FindFreeSlot(std::uint8_t& ucSlot) const
{
    for (std::uint8_t i = 0; i < SLOT_COUNT; ++i)
    {
        if (!m_akSlots[i])
        {
            ucSlot = i;
            return true;
        }
    }
    return false;
}

std::uint32_t CAppLoginSystem::GetCharacterCount() const
{
    std::uint32_t uiCount = 0;
    for (const std::unique_ptr<CAppLobbyCharacter>& spSlot : m_akSlots)
        uiCount += spSlot ? 1 : 0;
    return uiCount;
}

void CAppLoginSystem::WalkActor(std::uint8_t ucSlot, bool bToFront)
{
    CAppUserActor* pkActor = BarrackActor(ucSlot);
    if (!pkActor)
        return;
    NiVector3 kTarget;
    // CENTRE selects the front point of this slot, while the slot's own number selects its resting
    // spot. The walk starts from where the actor stands now, so a character turned round halfway
    // does not jump.
    GetBarrackPosition(kTarget, ucSlot, bToFront ? static_cast<std::uint8_t>(CENTRE) : ucSlot);
    pkActor->MoveTo(pkActor->GetPosition(), kTarget, WALK_SPEED);
}

// Runs in a fixed order: look up the record, hold still while the delete box is open, walk the
// actors, then fill the items. Choosing the current slot again moves nobody but refreshes the
// items and lets the social action play again.
void CAppLoginSystem::SetCurSelecetCharacter(std::uint8_t ucSlot)
{
    // Above the slots, and for a slot without a record, the information is cleared and the selection stays.
    const CAppLobbyCharacter* pkRecord = FindCharacterBySlot(ucSlot);
    if (!pkRecord)
    {
        ClearLobbyItems();
        return;
    }
    // SendDeleteCharacter reads the current slot when it is called, so the selection must not move
    // to another character while the question is open.
    if (m_iDeleteBoxID >= 0 && CAppNetMessageBox::Get()->IsOpen(m_iDeleteBoxID))
        return;
    if (ucSlot != m_ucCurrentSlot)
    {
        // The old actor is sent back before m_ucCurrentSlot is overwritten, since that is the only
        // note of who stood in front. The test skips this for NO_SLOT.
        if (m_ucCurrentSlot < SLOT_COUNT)
            WalkActor(m_ucCurrentSlot, false);
        WalkActor(ucSlot, true);
        m_ucCurrentSlot = ucSlot;
    }
    if (m_pkNameItem)
        m_pkNameItem->SetText(pkRecord->GetName().c_str());
    // A sub-area without a name of its own shows the area it lies in.
    const CAppMapInfo* pkArea = nullptr;
    if (CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer())
        pkArea = pkMaps->FindByCode(pkRecord->m_acMapCode);
    // Goes up one level only. An area with neither a name of its own nor a parent ends as null and
    // shows a space.
    if (pkArea && !pkArea->HasOwnDisplayName())
        pkArea = pkArea->GetParent();
    if (m_pkAreaItem)
        m_pkAreaItem->SetText(pkArea ? pkArea->GetDisplayName() : " ");
    if (m_pkLandLevelItem)
        m_pkLandLevelItem->SetIntValue(pkRecord->m_ucLandLevel);
    if (m_pkSeaLevelItem)
        m_pkSeaLevelItem->SetIntValue(pkRecord->m_ucSeaLevel);
    // Arms UpdateBarrack to play the social action once for the selected character.
    m_bActionPlayed = false;
}

void CAppLoginSystem::RecvRegisterdChar()
{
    m_iState = 14;
    CloseMessageBox();
}

// Searches by character id, not by slot, and stops at the first match; an unknown id changes
// nothing.
void CAppLoginSystem::RemoveCharacter(std::uint32_t uiCharacterID)
{
    for (std::uint8_t ucSlot = 0; ucSlot < SLOT_COUNT; ++ucSlot)
    {
        if (!m_akSlots[ucSlot] || m_akSlots[ucSlot]->m_uiID != uiCharacterID)
            continue;
        m_akSlots[ucSlot].reset();
        if (CAppStructData* pkRow = m_pkCharacterListItem ? m_pkCharacterListItem->GetAt(ucSlot) : nullptr)
        {
            pkRow->SetString(1, "EMPTY");
            m_pkCharacterListItem->Notify(0, ucSlot, nullptr);
        }
        // The actor's id is its slot number, not the character id that was searched for.
        if (CAppActorManager* pkActors = CAppActorManager::GetInstancePointer())
            pkActors->RemoveActorById(ucSlot);
        // NO_SLOT has no record, so this call only clears the lobby items. m_ucCurrentSlot keeps
        // its value; if it was the removed slot, SendDeleteCharacter and SelectCharacter then find
        // no record there.
        SetCurSelecetCharacter(NO_SLOT);
        return;
    }
}

void CAppLoginSystem::SendDeleteCharacter()
{
    const CAppLobbyCharacter* pkRecord = FindCharacterBySlot(m_ucCurrentSlot);
    if (!pkRecord)
        return;
    if (CAppLobbyMsgProtocolManager* pkLobby = LoginProtocolManager<CAppLobbyMsgProtocolManager>())
        pkLobby->DeleteCharacter(pkRecord->m_uiID, pkRecord->GetName().c_str());
}

bool CAppLoginSystem::SelectCharacter()
{
    const CAppLobbyCharacter* pkRecord = FindCharacterBySlot(m_ucCurrentSlot);
    if (!pkRecord)
    {
        // With characters present the player has merely not picked one; without any there is
        // nothing to pick, hence the two texts.
        ShowNetBox(" ", GetCharacterCount() > 0 ? "ERR_NOSELECTCHARACTER" : "ERR_NOCHARACTER");
        return false;
    }
    if (CAppLobbyMsgProtocolManager* pkLobby = LoginProtocolManager<CAppLobbyMsgProtocolManager>())
        pkLobby->SelectCharacter(pkRecord->m_uiID, pkRecord->GetName().c_str());
    m_iState = 15;
    ShowProgressBox("ENTERGAME");
    return true;
}

void CAppLoginSystem::OnCharacterSelected()
{
    m_iState = 18;
    if (CAppDownMsgProtocolManager* pkDown = LoginProtocolManager<CAppDownMsgProtocolManager>())
        pkDown->SendDownloadStart();
}

void CAppLoginSystem::SetSlotPosition(std::uint32_t uiIndex, float fX, float fY, float fZ)
{
    // Index 5 is allowed, as the array has one entry more than there are slots. Higher indices are
    // ignored.
    if (uiIndex <= CENTRE)
        m_akBarrack[uiIndex] = NiVector3(fX, fY, fZ);
}

// For ucWhich 0 to 4 the result is that slot's spot and ucSlot plays no part. From 5 up it is the
// front point of ucSlot. The returned reference is kOut itself, so it lives only as long as the
// caller's variable.
const NiVector3& CAppLoginSystem::GetBarrackPosition(NiVector3& kOut, std::uint8_t ucSlot, std::uint8_t ucWhich) const
{
    // A ucSlot above 4 falls back to the centre, which then has zero distance to itself and is
    // returned unchanged.
    const NiVector3& kSpot = m_akBarrack[ucSlot < SLOT_COUNT ? ucSlot : CENTRE];
    if (ucWhich < SLOT_COUNT)
    {
        kOut = m_akBarrack[ucWhich];
        return kOut;
    }
    // The offset is scaled to 200 units whatever its length. With the spot at (500, 0, 0) and the
    // centre at (0, 0, 0), the length is 500, the factor 200 / 500 = 0.4, and the front point
    // (300, 0, 0).
    NiVector3 kToCentre = m_akBarrack[CENTRE] - kSpot;
    const float fLength = kToCentre.Length();
    // A spot on the centre has no direction toward it: it stays where it is.
    kOut = fLength > 0.0f ? kSpot + kToCentre * (FRONT_DISTANCE / fLength) : kSpot;
    return kOut;
}

void CAppLoginSystem::ShowBarrackCamera()
{
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    if (!pkCameras)
        return;
    pkCameras->Update(0.0f, 0.0f);
    pkCameras->SetCurrentByName(BARRACK_CAMERA);
    // The target camera is pinned to one view of the centre: fixed distance, pitch and yaw.
    CAppTargetCamera* pkTarget = pkCameras->GetTargetCamera();
    if (!pkTarget)
        return;
    // Equal minimum and maximum leave no range to zoom in; pitch and yaw below are fixed in the
    // same way.
    pkTarget->SetMinDistance(295.0f);
    pkTarget->SetMaxDistance(295.0f);
    pkTarget->m_fPitch = pkTarget->m_fPitchMin = pkTarget->m_fPitchMax = 0.145f;
    pkTarget->m_fYaw = pkTarget->m_fYawMin = pkTarget->m_fYawMax = 1.55f;
    pkTarget->m_bYawLimited = true;
    const NiVector3& kCentre = m_akBarrack[CENTRE];
    pkTarget->SetTargetPoint(kCentre.x, kCentre.y, kCentre.z);
    pkTarget->UpdateOrbit(0.1f, 0.1f, 1.1f, true, true, false);
}

// Reads the barracks points, the slots and the selection as they are at the call, so
// SetSlotPosition and AddCharacter must have run before it.
void CAppLoginSystem::PlaceBarrackCharacters()
{
    ShowBarrackCamera();
    for (std::uint8_t ucSlot = 0; ucSlot < SLOT_COUNT; ++ucSlot)
    {
        const CAppLobbyCharacter* pkRecord = m_akSlots[ucSlot].get();
        if (!pkRecord)
            continue;
        CAppObjectFactoryBase::CreateInfo kInfo;
        // BarrackActor and RemoveCharacter find the actor again through this id.
        kInfo.m_uiObjectID = ucSlot;
        kInfo.m_uiSecondID = ucSlot;
        kInfo.m_iTableType = 0;
        kInfo.m_usTableRecord = static_cast<std::uint16_t>(pkRecord->m_uiClass);
        NiVector3 kPosition;
        // A character already selected is created at its front point, so it need not walk there.
        GetBarrackPosition(kPosition, ucSlot, ucSlot == m_ucCurrentSlot ? static_cast<std::uint8_t>(CENTRE) : ucSlot);
        kInfo.m_afPosition[0] = kPosition.x;
        kInfo.m_afPosition[1] = kPosition.y;
        kInfo.m_afPosition[2] = kPosition.z;
        kInfo.m_fHeading = 180.0f;
        kInfo.m_iSex = static_cast<std::int32_t>(pkRecord->m_uiSex);
        // From the actor pool: a user actor made outside it has no model, and nothing would be drawn.
        CAppObjectBase* pkCreated = CAppActorFactory::Create(kInfo, true);
        CAppUserActor* pkActor = pkCreated ? NiCastTo<CAppUserActor>(pkCreated) : nullptr;
        if (!pkActor)
            continue;
        pkActor->SetAlignmentPoints(pkRecord->m_iAlignment);
        pkActor->SetBodySize(50, 200);
        pkActor->SetBody(pkRecord->m_uiSex, pkRecord->m_uiClass, pkRecord->m_uiAppearanceC);
        pkActor->SetName(pkRecord->GetName().c_str());
        pkActor->SetAppearance(pkRecord->m_uiAppearanceA, pkRecord->m_uiAppearanceB);
        // The pooled body was built with weapon set 0, which names no main-hand slot, so a weapon would be stored
        // but never shown: the selection shows the first set (main hand slot 4, off hand 5).
        pkActor->SelectWeaponSet(4);
        // Entry i is part slot i; its first byte is the item kind (255 for none).
        for (std::size_t st = 0; st < CAppLobbyCharacter::EQUIP_COUNT; ++st)
        {
            const CAppLobbyCharacter::Equip& kEquip = pkRecord->m_akEquip[st];
            // The index st says which part slot to fill, and the entry's m_ucSlot says what kind
            // of item it is. Only kinds 0 to 9 and 36 are attached; other kinds get no model here.
            if (kEquip.m_ucSlot != 255 && (kEquip.m_ucSlot <= 9 || kEquip.m_ucSlot == 36))
                pkActor->AttachEquipModel(static_cast<std::int32_t>(st), kEquip.m_ucSlot, kEquip.m_usItemCode,
                                          kEquip.m_usItemValue);
        }
    }
}

void CAppLoginSystem::UpdateBarrack(float, float fFrameTime)
{
    const CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    const CAppCameraBase* pkCamera = pkCameras ? pkCameras->FindCamera(BARRACK_CAMERA) : nullptr;
    const NiCamera* pkNiCamera = pkCamera ? pkCamera->GetNiCamera() : nullptr;
    const NiVector3 kFacing = pkNiCamera ? pkNiCamera->GetWorldTranslate() : m_akBarrack[CENTRE];
    for (std::uint8_t ucSlot = 0; ucSlot < SLOT_COUNT; ++ucSlot)
    {
        CAppUserActor* pkActor = BarrackActor(ucSlot);
        if (!pkActor)
            continue;
        // Movement is advanced before the state is read, so the test below sees the actor as it is
        // after this frame's step.
        pkActor->UpdateMove(fFrameTime);
        // Standing: idle, seated after an action, or never changed (-1) since it was made.
        const std::int32_t iState = pkActor->GetActionState();
        // An actor in any other state is neither turned nor given its action. The flag stays
        // unset, so the selected character's action waits for a later frame.
        if (iState != 0 && iState != 11 && iState != -1)
            continue;
        // Standing characters look toward the barracks camera (the centre without one).
        pkActor->TurnToFace(kFacing);
        if (!m_bActionPlayed && ucSlot == m_ucCurrentSlot)
        {
            const CAppCharClassInfo& kClass = pkActor->GetClassInfo();
            pkActor->PlaySocialAction(SocialAction(kClass.m_auiWords[4], kClass.m_auiWords[2]));
            // Set even when SocialAction gave 0, so a class without an action is not tried again
            // each frame. The next successful selection clears it.
            m_bActionPlayed = true;
        }
    }
}

std::string CAppLoginSystem::GetCharacterName(std::uint8_t ucSlot) const
{
    const CAppLobbyCharacter* pkRecord = FindCharacterBySlot(ucSlot);
    return pkRecord ? pkRecord->GetName() : std::string();
}

std::uint32_t CAppLoginSystem::GetCharacterID(std::uint8_t ucSlot) const
{
    const CAppLobbyCharacter* pkRecord = FindCharacterBySlot(ucSlot);
    return pkRecord ? pkRecord->m_uiID : 0;
}
