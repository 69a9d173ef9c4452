/*
 * Keeps the dock's preview ships in step with the fleet window: the selected slot decides which
 * preview is visible, which record the dock window works on and which figures the panel shows.
 * Open rebuilds everything and ends in SelectShip, where the other routes to a shown ship also
 * meet; it hides the old preview, builds or reveals the new one and hands it to CAppDockSystem.
 * The array of previews owns the ships, while the shown preview is only a second pointer into it
 * and must be cleared whenever its ship is deleted. Destroying a ship takes two steps, a request
 * and later OnShipDestroyed.
 */
#include "CAppDockShipInfo.h"

#include <new>

#include "CAppDockSystem.h"
#include "CAppIconData.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppShipIconArray.h"
#include "CAppShipModelCache.h"
#include "CAppShipStatusWindow.h"
#include "CAppShipWindowHooks.h"
#include "CAppUserShip.h"
#include "NiNode.h"

namespace
{
constexpr const char* DOCK_ICON_ARRAY = "UID_DOCK_HAVESHIP_ICONARRAY";
// Half of pi, in radians.
constexpr float QUARTER_TURN = 1.5707964f;

// Null without a scene manager, a current scene or an actor group of node type; CreatePreview then
// leaves the preview's node without a parent.
NiNode* DockShipGroup()
{
    CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    CAppSceneBase* pkScene = pkScenes ? pkScenes->GetCurrentScene() : nullptr;
    return pkScene ? NiCastTo<NiNode>(pkScene->GetGroupNode(CAppSceneBase::GROUP_ACTOR)) : nullptr;
}

// Falls back to the world origin when the scene or its "ship_dummy" object is absent, so a preview
// still gets a position.
NiVector3 DockShipSpot()
{
    CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    CAppSceneBase* pkScene = pkScenes ? pkScenes->GetCurrentScene() : nullptr;
    NiNode* pkRoot = pkScene ? pkScene->GetSceneRoot() : nullptr;
    NiAVObject* pkDummy = pkRoot ? pkRoot->FindObjectNamed("ship_dummy") : nullptr;
    return pkDummy ? pkDummy->GetWorldTranslate() : NiVector3(0.0f, 0.0f, 0.0f);
}

// Guards the indexing of the preview array: 0 to 9 pass, while -1 (no selection) and 10 fail.
bool IsSlot(int32_t iSlot)
{
    return iSlot >= 0 && iSlot < CAppDockShipInfo::SLOT_COUNT;
}
} // namespace

CAppDockShipInfo::CAppDockShipInfo()
{
    // Registered before anything else runs, so GetInstance can drop the result of its new and a
    // nested call finds this object. The items must exist before GetIconList and ResetFigures look
    // them up.
    ms_pkInstance = this;
    CreateItems();
    if (CAppIconListData* pkIcons = GetIconList())
        pkIcons->SetSize(CAppShipIconArray::SLOT_COUNT);
    ResetFigures();
}

CAppDockShipInfo::~CAppDockShipInfo()
{
    DeletePreviews();
    if (CAppIconListData* pkIcons = GetIconList())
        pkIcons->RemoveAll();
}

CAppDockShipInfo* CAppDockShipInfo::GetInstance()
{
    if (!ms_pkInstance)
        new CAppDockShipInfo();
    return ms_pkInstance;
}

CAppIconListData* CAppDockShipInfo::GetIconList() const
{
    // The type is checked before the downcast; callers have to expect null.
    CAppDataItem* pkItem = m_kItems.Find("DID_DOCKSHIPSLOTICONLISTDATA");
    return pkItem && pkItem->IsDataType(eICONLIST) ? static_cast<CAppIconListData*>(pkItem) : nullptr;
}

CAppUserShip* CAppDockShipInfo::GetPreviewShip(int32_t iSlot) const
{
    return IsSlot(iSlot) ? m_apkPreviews[iSlot] : nullptr;
}

float CAppDockShipInfo::GetHeading() const
{
    return m_pkPreview ? m_pkPreview->GetShipHeading() : 0.0f;
}

void CAppDockShipInfo::Open()
{
    m_bOpen = true;
    // The figures are cleared and the old previews deleted before FillIcons, because its selection
    // builds a preview and writes new figures that a later reset would wipe.
    ResetFigures();
    DeletePreviews();
    FillIcons();
}

void CAppDockShipInfo::Close()
{
    m_bOpen = false;
    m_iShownSlot = -1;
    DeletePreviews();
    if (CAppIconListData* pkIcons = GetIconList())
        pkIcons->RemoveAll();
}

void CAppDockShipInfo::DeletePreviews()
{
    // This pointer aliases an entry of the array, so it is dropped before the ships are deleted.
    m_pkPreview = nullptr;
    for (CAppUserShip*& pkShip : m_apkPreviews)
    {
        if (!pkShip)
            continue;
        // The node is taken out of the scene before its ship is deleted, so the scene group keeps
        // no child of a ship that is gone. A node without a parent needs no such step.
        if (NiNode* pkNode = pkShip->GetNode())
            if (NiNode* pkParent = pkNode->GetParent())
                pkParent->RemoveChildNode(pkNode);
        delete pkShip;
        pkShip = nullptr;
    }
}

void CAppDockShipInfo::FillIcons()
{
    CAppShipIconArray::FillList(GetIconList());
    CAppDockSystem::GetInstance()->ReloadInventory();
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
    uint8_t ucSlot = pkFleet->GetSelectedSlot();
    if (ucSlot == CAppShipStatusWindow::NO_SLOT || pkFleet->IsSlotWithoutShip(ucSlot))
        ucSlot = pkFleet->GetFirstShipSlot();
    // Set before the call because SelectShip falls back on this value for a slot it can't show:
    // NO_SLOT (255) becomes -1, which clears the mark instead of restoring one.
    m_iShownSlot = ucSlot == CAppShipStatusWindow::NO_SLOT ? -1 : ucSlot;
    SelectShip(m_iShownSlot);
    CAppDockSystem::GetInstance()->UpdateButtons();
}

void CAppDockShipInfo::RefreshSlot(int32_t iSlot)
{
    CAppIconListData* pkIcons = GetIconList();
    if (!IsSlot(iSlot) || !pkIcons)
        return;
    // The icon is replaced even when the slot has no ship; only the selection depends on one.
    // Refreshing the shown slot runs the whole SelectShip again, including the undo of unsent
    // changes.
    pkIcons->SetAt(static_cast<uint32_t>(iSlot), CAppShipStatusWindow::GetInstance()->CreateSlotIcon(iSlot));
    if (!CAppShipStatusWindow::GetInstance()->IsSlotWithoutShip(iSlot))
        SelectShip(iSlot);
}

CAppUserShip* CAppDockShipInfo::CreatePreview(int32_t iSlot)
{
    CAppShipData* pkData = CAppShipStatusWindow::GetInstance()->GetShip(iSlot);
    CAppUserShip* pkShip = new (std::nothrow) CAppUserShip(static_cast<AppObjectID>(-1));
    // Either failure ends here with nothing stored in the array; deleting a null pointer does
    // nothing.
    if (!pkShip || !pkData)
    {
        delete pkShip;
        return nullptr;
    }
    const uint16_t usHull = pkData->GetPartItem(0);
    NiRefPtr<NiActorManager> spHull;
    CAppShipModelCache* pkCache = CAppShipModelCache::GetInstancePointer();
    // Only part 0, the hull, is attached here. Without a model cache or a hull model the preview
    // is still made, just without that part.
    if (pkCache && pkCache->GetHullActorManager(spHull, 0, usHull, true) && spHull)
        pkShip->AttachPartModel(0, usHull, nullptr, spHull);
    const NiVector3 kSpot = DockShipSpot();
    pkShip->GetWaveFloat().SetEnabled(false);
    // The movement agent turns the preview in place.
    pkShip->PlaceAt(kSpot);
    pkShip->SetPosition(kSpot);
    // The motion gets the same point as position and target, so it has no distance to travel and
    // the preview only turns.
    if (CAppShipMotion* pkMotion = pkShip->GetShipMotion())
    {
        pkMotion->SetPosition(kSpot);
        pkMotion->SetTargetPosition(kSpot);
    }
    pkShip->StopMotion();
    if (NiNode* pkNode = pkShip->GetNode())
    {
        pkNode->SetScale(PREVIEW_SCALE);
        if (NiNode* pkGroup = DockShipGroup())
        {
            // Update follows the scaling and attaching so the world transforms below the group are
            // current at once; without a group the node updates itself.
            pkGroup->AddChildNode(pkNode);
            pkGroup->Update(0.0f);
        }
        else
        {
            pkNode->Update(0.0f);
        }
    }
    m_apkPreviews[iSlot] = pkShip;
    return pkShip;
}

void CAppDockShipInfo::SelectShip(int32_t iSlot)
{
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
    UIIconArray* pkArray = CAppShipIconArray::Find(DOCK_ICON_ARRAY);
    // With slot 2 shown, choosing an empty slot 5 puts the mark back on 2 and leaves preview and
    // figures alone.
    if (!IsSlot(iSlot) || pkFleet->IsSlotWithoutShip(iSlot))
    {
        // A locked, empty or no slot leaves the selection as it was.
        if (m_iShownSlot >= 0)
            CAppShipIconArray::Select(pkArray, m_iShownSlot);
        else
            CAppShipIconArray::ClearSelection(pkArray);
        if (pkFleet->GetUsableShipCount() == 0)
        {
            m_iShownSlot = -1;
            m_pkPreview = nullptr;
        }
        return;
    }
    CAppShipIconArray::Select(pkArray, iSlot);
    CAppShipData* pkData = pkFleet->GetShip(iSlot);
    if (!pkData || pkData->GetSlotIndex() == CAppShipData::EMPTY_SLOT_INDEX)
        return;

    // Unsent changes of the ship shown so far are undone first.
    CAppDockSystem::GetInstance()->RestoreShip();
    // The old preview is hidden, not deleted, so returning to it needs no rebuild. Hiding comes
    // before revealing: when the same slot is selected again, both act on one node and it must end
    // up visible.
    if (m_pkPreview && m_pkPreview->GetNode())
        m_pkPreview->GetNode()->SetAppCulled(true);
    CAppUserShip* pkPreview = m_apkPreviews[iSlot];
    if (pkPreview)
    {
        if (pkPreview->GetNode())
            pkPreview->GetNode()->SetAppCulled(false);
    }
    else
    {
        // Only a slot without a preview gets here, so the money figures start afresh with each
        // newly built one and this step leaves them alone for a preview that already exists.
        pkPreview = CreatePreview(iSlot);
        m_dBuildMoney = 0.0;
        m_dLeftMoney = CAppShipWindowHooks::Get().GetMoney();
        ShowMoney();
    }
    m_pkPreview = pkPreview;
    m_iShownSlot = iSlot;
    CAppDockSystem::GetInstance()->LoadShip(pkPreview, pkData);
    ShowShipStats(iSlot);
    CAppDockSystem::GetInstance()->UpdateShipState();
    CAppDockSystem::GetInstance()->UpdateButtons();
}

void CAppDockShipInfo::RotatePreview(float fAccumulateTime, float fDeltaTime)
{
    if (!m_bOpen || !m_pkPreview)
        return;
    // The target is set a quarter turn ahead of the current heading on each call, so it is never
    // reached and the turning goes on: at heading 1.0 the target is about 2.57.
    m_pkPreview->SetDestHeading(m_pkPreview->GetShipHeading() + QUARTER_TURN);
    m_pkPreview->Update(fAccumulateTime, fDeltaTime);
}

void CAppDockShipInfo::RemoveSlotItem(int32_t iSlot)
{
    if (!IsSlot(iSlot) || !m_apkPreviews[iSlot])
        return;
    CAppUserShip* pkShip = m_apkPreviews[iSlot];
    if (m_pkPreview == pkShip)
    {
        // The shown ship must be let go by the dock window while its object still exists; the
        // deletion follows below.
        CAppDockSystem* pkDock = CAppDockSystem::GetInstance();
        // The fitted parts that came from the inventory go back before the record the preview carried is let go.
        pkDock->RestoreShip();
        pkDock->LoadShip(nullptr, nullptr);
        m_pkPreview = nullptr;
        m_iShownSlot = -1;
        CAppShipIconArray::ClearSelection(CAppShipIconArray::Find(DOCK_ICON_ARRAY));
        // ResetFigures sets the money left to 0, so it is saved here and put back afterwards.
        const double dLeftMoney = m_dLeftMoney;
        ResetFigures();
        SetLeftMoney(dLeftMoney);
        pkDock->UpdateShipState();
        pkDock->UpdateButtons();
    }
    if (NiNode* pkNode = pkShip->GetNode())
        if (NiNode* pkParent = pkNode->GetParent())
            pkParent->RemoveChildNode(pkNode);
    delete pkShip;
    m_apkPreviews[iSlot] = nullptr;
}

bool CAppDockShipInfo::SendDestroyShip(int32_t iSlot)
{
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
    // A slot counts only with a preview, a ship and a valid record. Nothing changes locally on
    // sending; the preview stays until OnShipDestroyed.
    const CAppShipData* pkData = IsSlot(iSlot) && m_apkPreviews[iSlot] && !pkFleet->IsSlotWithoutShip(iSlot)
                                     ? pkFleet->GetShip(iSlot)
                                     : nullptr;
    if (!pkData || pkData->GetSlotIndex() == CAppShipData::EMPTY_SLOT_INDEX)
        return false;
    uint16_t ausKeys[CAppShipWindowHooks::PART_COUNT];
    for (int32_t i = 0; i < CAppShipWindowHooks::PART_COUNT; ++i)
        ausKeys[i] = pkData->GetPartKey(i);
    return CAppShipWindowHooks::Get().SendDestroyShip(pkData->GetSlotIndex(), ausKeys);
}

void CAppDockShipInfo::OnShipDestroyed(int32_t iSlot)
{
    if (!IsSlot(iSlot))
        return;
    CAppUserShip* pkShip = m_apkPreviews[iSlot];
    if (!pkShip)
    {
        // A ship never shown here: only its icon changes.
        if (CAppIconListData* pkIcons = GetIconList())
            pkIcons->SetAt(static_cast<uint32_t>(iSlot), CAppShipStatusWindow::GetInstance()->CreateSlotIcon(iSlot));
        if (m_iShownSlot == iSlot)
            m_iShownSlot = -1;
        return;
    }
    if (NiNode* pkNode = pkShip->GetNode())
        if (NiNode* pkParent = pkNode->GetParent())
            pkParent->RemoveChildNode(pkNode);
    if (m_pkPreview == pkShip)
        m_pkPreview = nullptr;
    delete pkShip;
    m_apkPreviews[iSlot] = nullptr;
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
    if (CAppIconListData* pkIcons = GetIconList())
        pkIcons->SetAt(static_cast<uint32_t>(iSlot), pkFleet->CreateSlotIcon(iSlot));
    CAppDockSystem::GetInstance()->LoadShip(nullptr, nullptr);
    m_iShownSlot = -1;
    m_pkPreview = nullptr;
    // Asks for the lowest other slot with a ship and stops: with ships in 3 and 6 after slot 1 is
    // destroyed, 3 is requested. The mark and part lists below are touched only when no ship
    // remains.
    for (int32_t i = 0; i < SLOT_COUNT; ++i)
        if (i != iSlot && !pkFleet->IsSlotWithoutShip(i))
        {
            CAppShipWindowHooks::Get().SendSelectShip(static_cast<uint8_t>(i));
            return;
        }
    CAppShipIconArray::ClearSelection(CAppShipIconArray::Find(DOCK_ICON_ARRAY));
    CAppDockSystem::GetInstance()->RefreshPartLists();
}
