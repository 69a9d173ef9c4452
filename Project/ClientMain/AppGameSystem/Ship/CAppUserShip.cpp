/*
 * Assembles a player's ship from part models and keeps each slot's scene node, item code and item
 * record side by side. A hull arrives through AttachPartModel, which sets its record and then
 * calls SetModel to find the part nodes and make the weapon controller; other parts are hung under
 * those nodes afterwards. The hull's own animation is driven by PlaySubAction, the masts' by
 * SetSubAction. Update runs the flag, the masts and the weapon before the base ship. Weapon
 * records are passed on to the controller, if there is one.
 */
#include "CAppUserShip.h"

#include "AppItemTables.h"
#include "CAppDataTableManager.h"
#include "CAppOceanMoveAgent.h"
#include "CAppShipServices.h"
#include "CAppSpecialWeaponCtrl.h"
#include "NiTypeRecord.h"

#include <cmath>
#include <numbers>

namespace
{
const char* const PART_NODES[CAppUserShip::PART_SLOTS] = {"body",   "fbody", "rbody",  "mmast", "smast",
                                                          "hmast",  "tmast", "cannon", "gun",   "magicstone",
                                                          "figure", "head",  "flag"};
// Item kinds in the slot order of PART_NODES; SetPartItem looks a slot's record up under its kind.
// Slots 3 and 4 share kind 15.
constexpr int32_t PART_KINDS[CAppUserShip::PART_SLOTS] = {10, 11, 12, 15, 15, 13, 14, 16, 17, 18, 19, 20, 21};
constexpr float PI = std::numbers::pi_v<float>;
} // namespace

CAppUserShip::CAppUserShip(AppObjectID uiObjectID) : CAppShipBase(uiObjectID, 0)
{
    for (uint16_t& usCode : m_ausPartCodes)
        usCode = NO_PART;
}

CAppUserShip::~CAppUserShip()
{
    // The controller may outlive the ship, so it must not keep a pointer to it; a sink that
    // someone else has installed since is left alone.
    if (NiActorManager* pkController = GetController(); pkController && pkController->GetEventSink() == this)
        pkController->SetEventSink(nullptr);
    // The controller was given a pointer to this ship, so it goes while the ship's members are
    // still whole.
    m_upWeapon.reset();
    if (m_spPvPMarkNode)
        GetShipEffects().RemoveEffect("pvp_se_sur.nif", m_spPvPMarkNode);
    for (int32_t i = 3; i >= 0; i--)
        m_aspMasts[i] = nullptr;
}

const char* CAppUserShip::PartNodeName(int32_t iSlot)
{
    return iSlot >= 0 && iSlot < PART_SLOTS ? PART_NODES[iSlot] : nullptr;
}

int32_t CAppUserShip::PartItemKind(int32_t iSlot)
{
    return iSlot >= 0 && iSlot < PART_SLOTS ? PART_KINDS[iSlot] : 48;
}

// Gives the node, the move agent and the motion target the same position, so the ship starts with
// nowhere to go. It works before a model is set too: the node step is then skipped.
bool CAppUserShip::PlaceAt(const NiVector3& kPosition)
{
    if (NiNode* pkNode = GetNode())
    {
        pkNode->SetTranslate(kPosition);
        pkNode->Update(GetShipWorld().GetTime());
    }
    CAppOceanMoveAgent* pkAgent = new CAppOceanMoveAgent(GetNode(), kPosition, 0.0f);
    pkAgent->SetTurnSpeed(0.0f);
    SetMoveAgent(pkAgent);
    GetShipMotion()->SetAgent(pkAgent);
    GetShipMotion()->SetTargetPosition(kPosition);
    return true;
}

// Turns the node of slot 12 by the wind's direction and tilts it by the wind's z: 0 leaves it
// level, 1 tilts it by a quarter turn. With no wind the flag keeps its last rotation.
void CAppUserShip::TurnFlag()
{
    const NiVector3& kWind = GetWind();
    NiNode* pkFlag = m_aspPartNodes[12];
    if ((kWind.x == 0.0f && kWind.y == 0.0f && kWind.z == 0.0f) || !pkFlag)
        return;
    // The wind's horizontal angle in the heading convention, relative to the ship, wrapped into [0, 2 pi).
    float fYaw = std::atan2(kWind.x, kWind.y) - GetShipHeading() + PI;
    // fmod keeps the sign of its input, so a negative angle needs one more turn. Wind along +y
    // with heading 2 pi gives -pi, which becomes pi.
    fYaw = std::fmod(fYaw, 2.0f * PI);
    if (fYaw < 0.0f)
        fYaw += 2.0f * PI;
    NiMatrix3x3 kYaw, kPitch;
    kYaw.MakeZRotation(fYaw);
    kPitch.MakeXRotation(PI / 2.0f * kWind.z);
    pkFlag->SetRotate(kYaw * kPitch);
    pkFlag->Update(GetShipWorld().GetTime());
}

void CAppUserShip::Update(float fTime, float fElapsed)
{
    TurnFlag();
    // An action time of 0 means none is pending. With the time set to 10, the first update later
    // than 13 clears it and plays the sail sequence again, once.
    if (m_fActionTime != 0.0f && fTime - m_fActionTime > ACTION_RETURN_TIME)
    {
        m_fActionTime = 0.0f;
        PlaySequence(SEQ_SAIL_ASTERN);
    }
    for (NiRefPtr<NiActorManager>& spMast : m_aspMasts)
    {
        if (spMast)
            spMast->UpdateActor(fTime);
    }
    if (m_upWeapon)
        m_upWeapon->Update(fTime, fElapsed);
    CAppShipBase::Update(fTime, fElapsed);
}

// Takes over a new hull scene. The node of every slot is looked up afresh, so parts hung under the
// former hull have to be attached again; their codes and records are not touched here. A
// controller without a model root changes nothing.
void CAppUserShip::SetModel(NiActorManager* pkController)
{
    if (!pkController || !pkController->GetModelRoot())
        return;
    CAppShipBase::SetModel(pkController);
    NiNode* pkRoot = GetNode();
    for (int32_t i = 1; i < PART_SLOTS; i++)
        m_aspPartNodes[i] = CAppShipCannonNodes::Find(pkRoot, PART_NODES[i]);
    // Slot 0 is the model root itself and not a named node, which is why the loop starts at 1.
    m_aspPartNodes[0] = NiCastTo<NiNode>(pkController->GetModelRoot());
    // Reads the weapon letter from the hull's record, so SetPartItem(0, ...) must come before
    // SetModel, as in AttachPartModel.
    CreateWeaponCtrl();
    pkController->SetEventSink(this);
    // OnEndKey answers the ends of these four sequences, so they have to be registered on each new
    // controller.
    for (int32_t iSequence : {0, 3, 1, 2})
        pkController->RegisterEvent(ACT_EVT_END_KEY, iSequence);
    PlaySequence(SEQ_SAIL_ASTERN);
    PlaySubAction(4);
    if (TestFlags(0x10) && TestFlags(0x40))
        SetPvPMark(true);
    UpdateHeadHeight();
}

void CAppUserShip::OnEndKey(NiActorManager* /*pkActor*/, std::int32_t iId, float /*fNow*/, float /*fEventTime*/)
{
    if (iId == 0)
        PlaySubAction(4);
    else if (iId >= 1 && iId <= 3)
        PlaySubAction(5);
}

// Reaches the masts only; the hull's controller is left to PlaySubAction. Empty mast places are
// skipped.
bool CAppUserShip::SetSubAction(int32_t iAction)
{
    for (NiRefPtr<NiActorManager>& spMast : m_aspMasts)
    {
        if (spMast)
            spMast->SetTargetSequence(iAction);
    }
    return true;
}

float CAppUserShip::GetBodyWidth() const
{
    const CAppShipItemRecord* pkHull = m_apkPartRows[0];
    return pkHull ? static_cast<float>(pkHull->m_iHullWidth) : CAppShipBase::GetBodyWidth();
}

float CAppUserShip::GetSizeB() const
{
    const CAppShipItemRecord* pkHull = m_apkPartRows[0];
    return pkHull ? static_cast<float>(pkHull->m_iHullLength) : CAppShipBase::GetSizeB();
}

char CAppUserShip::GetSizeClass() const
{
    const CAppShipItemRecord* pkHull = m_apkPartRows[0];
    return pkHull ? pkHull->m_acType[0] : 0;
}

// The wish is stored even when there is no "head" node to carry the mark.
void CAppUserShip::SetPvPMark(bool bOn)
{
    m_bPvPMark = bOn;
    NiNode* pkHead = CAppShipCannonNodes::Find(GetNode(), "head");
    // One mark at most: a second "on" keeps the one shown.
    if (bOn && pkHead && !m_spPvPMarkNode)
    {
        GetShipEffects().AttachMark("pvp_se_sur.nif", pkHead, GetObjectID());
        m_spPvPMarkNode = pkHead;
    }
    else if (!bOn && m_spPvPMarkNode)
    {
        // Uses the node remembered when the mark was attached, since a lookup by name could find
        // another one by now.
        GetShipEffects().RemoveEffect("pvp_se_sur.nif", m_spPvPMarkNode);
        m_spPvPMarkNode = nullptr;
    }
}

// Chooses the controller by the first letter of the hull's class. The present controller is
// replaced only when a new one was really made; the ship owns it from then on.
void CAppUserShip::CreateWeaponCtrl()
{
    const CAppShipItemRecord* pkHull = m_apkPartRows[0];
    if (!pkHull)
        return;
    const char cLetter = pkHull->m_acClass[0];
    if (cLetter != 'A' && cLetter != 'G' && cLetter != 'H' && cLetter != 'M' && cLetter != 'R')
        return;
    if (CAppSpecialWeaponCtrl* pkWeapon =
            ms_kWeaponFactory ? ms_kWeaponFactory(cLetter, this) : CAppSpecialWeaponCtrl::Create(cLetter, this))
        m_upWeapon.reset(pkWeapon);
}

bool CAppUserShip::ForwardWeaponLaunch(const uint8_t* pucData, size_t uiSize)
{
    return m_upWeapon && m_upWeapon->OnLaunch(pucData, uiSize);
}

bool CAppUserShip::ForwardWeaponResult(const uint8_t* pucData, size_t uiSize)
{
    return m_upWeapon && m_upWeapon->OnResult(pucData, uiSize);
}

bool CAppUserShip::CancelMines(const uint8_t* pucData, size_t uiSize)
{
    // The cast gives null both without a controller and for one that lays no mines, so both cases
    // return false.
    CAppMineWeaponCtrl* pkMines = dynamic_cast<CAppMineWeaponCtrl*>(m_upWeapon.get());
    return pkMines && pkMines->CancelMines(pucData, uiSize);
}

void CAppUserShip::SetShipInfo(int16_t sKey, uint16_t usHullCode, int32_t iValueA, int32_t iValueB)
{
    // The values are stored before the key is compared, so they are refreshed even when the key is
    // unchanged.
    m_iShipValueB = iValueB;
    m_iShipValueA = iValueA;
    // The key is compared as the u16 0xFFFF: -1 means no info received yet.
    if (static_cast<uint16_t>(m_sInfoKey) == 0xFFFF)
        GetShipNet().RequestShipInfo(static_cast<uint32_t>(GetSecondID()), GetObjectID());
    else if (m_sInfoKey == sKey)
        return;
    // Reached while no key is known and when the key differs. With key 7 stored, 7 stops above and
    // 8 changes the hull. The new key is not stored here; SetInfoKey does that.
    GetShipEffects().ChangeHullPart(this, usHullCode);
}

// The masts move only on entering or leaving mode 2; a change between 0 and 1 leaves them as they
// are.
void CAppUserShip::SetWeaponMode(int32_t iMode)
{
    if (iMode == m_iWeaponMode)
        return;
    if (m_iWeaponMode == 2 && (iMode == 0 || iMode == 1))
        SetSubAction(0);
    else if (iMode == 2)
        SetSubAction(3);
    if (m_upWeapon)
        m_upWeapon->PlayModeChange(iMode, m_iWeaponMode);
    // Written last, because the steps above need the former mode.
    m_iWeaponMode = iMode;
}

const CAppShipItemRecord* CAppUserShip::GetPartRow(int32_t iSlot) const
{
    return iSlot >= 0 && iSlot < PART_SLOTS ? m_apkPartRows[iSlot] : nullptr;
}

NiNode* CAppUserShip::GetPartNode(int32_t iSlot) const
{
    return iSlot >= 0 && iSlot < PART_SLOTS ? m_aspPartNodes[iSlot].Get() : nullptr;
}

uint16_t CAppUserShip::GetPartCode(int32_t iSlot) const
{
    return iSlot >= 0 && iSlot < PART_SLOTS ? m_ausPartCodes[iSlot] : NO_PART;
}

bool CAppUserShip::IsPartPresent(int32_t iSlot) const
{
    // Only these slots are judged by their node. Any other number counts as present, even one out
    // of range.
    if ((iSlot >= 1 && iSlot <= 6) || iSlot == 10)
        return m_aspPartNodes[iSlot] != nullptr;
    return true;
}

// Keeps code and record in step. The record is null for NO_PART, and also when the data tables do
// not exist yet, though the code is then still stored.
void CAppUserShip::SetPartItem(int32_t iSlot, uint16_t usCode)
{
    if (iSlot < 0 || iSlot >= PART_SLOTS)
        return;
    m_ausPartCodes[iSlot] = usCode;
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    m_apkPartRows[iSlot] =
        usCode == NO_PART || !pkTables
            ? nullptr
            : reinterpret_cast<const CAppShipItemRecord*>(pkTables->GetItemRecord(PART_KINDS[iSlot], usCode));
}

bool CAppUserShip::AttachPartModel(int32_t iSlot, uint16_t usCode, NiNode* pkModel, NiActorManager* pkController)
{
    if (iSlot < 0 || iSlot >= PART_SLOTS)
        return false;
    if (iSlot == 0)
    {
        if (!pkController || !pkController->GetModelRoot())
            return false;
        // The record goes first, because SetModel makes the weapon controller from it.
        SetPartItem(0, usCode);
        SetModel(pkController);
        return true;
    }
    if (!pkModel)
        return false;
    if (iSlot == 3)
    {
        m_aspMasts[0] = pkController;
        // The flag hangs on this mast's model, so slot 12 moves to the new model's node and its
        // old code and record no longer apply.
        m_aspPartNodes[12] = CAppShipCannonNodes::Find(pkModel, "flag");
        m_ausPartCodes[12] = NO_PART;
        m_apkPartRows[12] = nullptr;
    }
    else if (iSlot >= 4 && iSlot <= 6)
    {
        // Slots 4 to 6 map to mast places 1 to 3. A null controller empties the place.
        m_aspMasts[iSlot - 3] = pkController;
    }
    NiNode* pkNode = m_aspPartNodes[iSlot];
    if (!pkNode)
        return false;
    SetPartItem(iSlot, usCode);
    // A part node carries one model at a time. The loop ends because each removal shrinks the
    // child array.
    while (pkNode->GetArrayCount() > 0)
        pkNode->RemoveChildNodeAt(0);
    pkNode->AddChildNode(pkModel);
    pkNode->Update(GetShipWorld().GetTime());
    return true;
}

bool CAppUserShip::SetHeadPartCode(uint16_t usCode)
{
    SetPartItem(11, usCode);
    return true;
}

bool CAppUserShip::AttachAccessory(int32_t iSlot, uint16_t usCode, NiNode* pkModel)
{
    if (!pkModel || (iSlot != 1 && iSlot != 2 && iSlot != 10 && iSlot != 12))
        return false;
    NiNode* pkNode = m_aspPartNodes[iSlot];
    if (!pkNode)
        return false;
    if (iSlot == 2)
    {
        // The figurehead's node belongs to the model of slot 2, so a new model brings a new node
        // and slot 10 starts out empty.
        m_aspPartNodes[10] = CAppShipCannonNodes::Find(pkModel, "figure");
        m_ausPartCodes[10] = NO_PART;
        m_apkPartRows[10] = nullptr;
    }
    SetPartItem(iSlot, usCode);
    while (pkNode->GetArrayCount() > 0)
        pkNode->RemoveChildNodeAt(0);
    pkNode->AddChildNode(pkModel);
    pkNode->Update(GetShipWorld().GetTime());
    return true;
}

// Empties a slot, along with whatever hung on it: slot 3 takes the flag's node with it, which also
// stops TurnFlag.
bool CAppUserShip::DetachPart(int32_t iSlot)
{
    if (iSlot < 0 || iSlot >= PART_SLOTS)
        return false;
    if (iSlot == 2)
    {
        // Without its own model in slot 2, the figurehead falls back to a "figure" node found from
        // the hull's root.
        m_aspPartNodes[10] = CAppShipCannonNodes::Find(m_aspPartNodes[0], "figure");
        m_ausPartCodes[10] = NO_PART;
    }
    else if (iSlot == 3)
    {
        m_aspMasts[0] = nullptr;
        m_aspPartNodes[12] = nullptr;
        m_ausPartCodes[12] = NO_PART;
        m_apkPartRows[12] = nullptr;
    }
    else if (iSlot >= 4 && iSlot <= 6)
    {
        m_aspMasts[iSlot - 3] = nullptr;
    }
    if (NiNode* pkNode = m_aspPartNodes[iSlot])
    {
        while (pkNode->GetArrayCount() > 0)
            pkNode->RemoveChildNodeAt(0);
    }
    SetPartItem(iSlot, NO_PART);
    return true;
}

// Sets the target sequence of the hull's controller; false before a model is set.
bool CAppUserShip::PlaySubAction(int32_t iAction)
{
    NiActorManager* pkController = GetController();
    if (!pkController)
        return false;
    pkController->SetTargetSequence(iAction);
    return true;
}
