/*
 * Switches the player's fishing on and off and keeps the lines and floats of fishing actors, each
 * in a map by object ID. A toggle asks the installed services for skill, bait and avatar position,
 * searches for water ahead and sends the start; the next toggle cancels. Lines and floats hang
 * under the current scene's FishingRoot node, so none can be added without it, and each removal
 * detaches the object as well as dropping its map entry. UpdateFloats has to be called repeatedly
 * for the floats to follow the water.
 */
#include "CAppFishingSystem.h"

#include <cstring>
#include <string>

#include "AppLogOnce.h"
#include "CAppDataRegistry.h"
#include "CAppDevDataControlManager.h"
#include "CAppFishingLine.h"
#include "CAppFrameTimer.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppWaterManager.h"
#include "NiCloningProcess.h"
#include "NiLines.h"
#include "NiObjectStream.h"
#include "NiVector3.h"

#include <cmath>

namespace
{
constexpr const char* FISHING_ROOT = "FishingRoot";
// The order matters: a model's place here is the index CloneModel takes.
constexpr const char* MODEL_FILES[CAppFishingSystem::MODEL_COUNT] = {
    "item_not\\fishing_float.nif", "item_not\\fishing_float_pull.nif", "item_not\\fishing_fish.nif",
    "item_not\\fishing_float_idle.nif", "item_not\\fishing_box.nif"};
constexpr uint32_t CLONE_BUCKETS = 37;
constexpr const char* FISHING_SKILL_MISSING = "FISHINGMSG_NOLEARNEDSKILL";
constexpr const char* FISHING_WRONG_ITEM = "FISHINGMSG_WRONGITEM";
constexpr const char* FISHING_NO_WATER = "FISHINGMSG002";

// Before the client installs its fishing links (a library's own test, a tool): the first call says so in the debug
// log; nothing is sent or shown, no skill, bait or avatar. The water height keeps its own default.
class NotInstalledFishingServices final : public CAppFishingSystem::Services
{
public:
    int32_t GetFishingSkillPosition() override
    {
        Missing();
        return -1;
    }
    uint8_t GetBaitSlot() override
    {
        Missing();
        return CAppFishingSystem::NO_BAIT;
    }
    bool StopAvatar(NiVector3&, NiVector3&) override
    {
        Missing();
        return false;
    }
    void SetAvatarFishing(int32_t) override { Missing(); }
    bool PickWaterSurface(const NiVector3&, const NiVector3&, NiVector3&) override
    {
        Missing();
        return false;
    }
    bool SendStart(float, float, int32_t, uint8_t) override
    {
        Missing();
        return false;
    }
    bool SendCancel() override
    {
        Missing();
        return false;
    }
    void ShowMessage(const char*, const char*) override { Missing(); }

private:
    void Missing()
    {
        WriteLogOnce(m_bReported, "fishing services are not installed: fishing reaches no avatar or server");
    }

    bool m_bReported = false;
};

NotInstalledFishingServices s_kNeutralServices;
CAppFishingSystem::Services* s_pkServices = nullptr;

// Null and an object without a parent are left alone, so callers need not check whether it still
// hangs in a scene.
void Detach(NiAVObject* pkObject)
{
    if (NiNode* pkParent = pkObject ? pkObject->GetParent() : nullptr)
        pkParent->RemoveChildNode(pkObject);
}
} // namespace

// The first call creates the system and so also loads the model files.
CAppFishingSystem* CAppFishingSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppFishingSystem;
    return ms_pkInstance;
}

// Without a water manager the point's own height is the answer, so a caller gets a usable z either
// way.
float CAppFishingSystem::Services::GetWaterHeight(const NiVector3& kPoint)
{
    const CAppWaterManager* pkWater = CAppWaterManager::GetInstancePointer();
    return pkWater ? pkWater->GetWaterHeight(kPoint, CAppFrameTimer::GetGlobal().GetAccumTime()) : kPoint.z;
}

// The pointer is not owned: the services must stay alive until replaced. Null brings the neutral
// ones back.
void CAppFishingSystem::SetServices(Services* pkServices)
{
    s_pkServices = pkServices;
}

CAppFishingSystem::Services& CAppFishingSystem::GetServices()
{
    return s_pkServices ? *s_pkServices : s_kNeutralServices;
}

CAppFishingSystem::CAppFishingSystem()
{
    LoadModels();
    RegisterCreateLineItem();
}

// Puts the line switch in the data registry, set to on, and shows it in the developer panel if
// there is one. Without a registry nothing is registered, and IsLineCreationOn then answers true.
void CAppFishingSystem::RegisterCreateLineItem()
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    CAppDataItem* pkItem = pkRegistry ? pkRegistry->GetOrCreate(CREATE_LINE_ITEM, eBOOL) : nullptr;
    if (!pkItem)
        return;
    pkItem->SetBoolValue(true);
    CAppDevDataControlManager* pkPanel = CAppDevDataControlManager::GetInstancePointer();
    if (!pkPanel)
        return;
    if (!pkPanel->FindGroup("Fish"))
        pkPanel->AddGroup("Fish");
    if (CAppDevDataGroup* pkGroup = pkPanel->FindGroup("Fish"))
        pkGroup->AddItem(pkItem, "CreateLine");
}

bool CAppFishingSystem::IsLineCreationOn() const
{
    // Looked up by name: the registry owns the item and may go first at shut-down.
    const CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    const CAppDataItem* pkItem = pkRegistry ? pkRegistry->Find(CREATE_LINE_ITEM) : nullptr;
    // A missing item or one of another type counts as on; only a stored false stops new lines. The
    // type test must come before the static_cast, which checks nothing itself.
    return !pkItem || !pkItem->IsDataType(eBOOL) || static_cast<const CAppBoolData*>(pkItem)->GetValue();
}

// Skill and bait are checked before StopAvatar, so a player lacking either gets a message and the
// avatar is not touched.
void CAppFishingSystem::ToggleFishing()
{
    Services& kServices = GetServices();
    if (m_bFishing)
    {
        CancelFishing();
        return;
    }
    const int32_t iSkill = kServices.GetFishingSkillPosition();
    if (iSkill < 0 || iSkill >= SKILL_POSITIONS)
    {
        kServices.ShowMessage(FISHING_SKILL_MISSING, nullptr);
        return;
    }
    const uint8_t ucBait = kServices.GetBaitSlot();
    if (ucBait == NO_BAIT)
    {
        kServices.ShowMessage(FISHING_WRONG_ITEM, nullptr);
        return;
    }
    NiVector3 kPosition(0.0f, 0.0f, 0.0f);
    NiVector3 kFacing(0.0f, 1.0f, 0.0f);
    // A refusal here ends the toggle without a message. On success the position and facing it
    // filled in steer the water search.
    if (!kServices.StopAvatar(kPosition, kFacing))
        return;
    NiVector3 kPoint(0.0f, 0.0f, 0.0f);
    if (!FindWaterPoint(kPosition, kFacing, kPoint))
    {
        kServices.ShowMessage(FISHING_NO_WATER, nullptr);
        return;
    }
    // Set without waiting for an answer from the server, so the next toggle takes the cancel
    // branch.
    m_bFishing = true;
    kServices.SendStart(kPoint.x, kPoint.y, iSkill, ucBait);
}

// Does not look at m_bFishing, so each call resets the avatar and sends a cancel, even when no
// fishing is on.
void CAppFishingSystem::CancelFishing()
{
    Services& kServices = GetServices();
    kServices.SetAvatarFishing(0);
    m_bFishing = false;
    kServices.SendCancel();
}

// Casts a ray from above the avatar towards the water level CAST_REACH ahead, then turns it by
// CAST_TURN after each miss, up to CAST_TRIES casts. kPoint is meaningful only when this returns
// true.
bool CAppFishingSystem::FindWaterPoint(const NiVector3& kPosition, const NiVector3& kDirection, NiVector3& kPoint)
{
    Services& kServices = GetServices();
    NiVector3 kTarget = kPosition + kDirection * CAST_REACH;
    kTarget.z = kServices.GetWaterHeight(kTarget);
    const NiVector3 kOrigin(kPosition.x, kPosition.y, kPosition.z + CAST_RAISE);
    NiVector3 kRay = kTarget - kOrigin;
    const float fLength = kRay.Length();
    // Written as a negated test so that a NaN length is turned away along with 0, before the
    // division.
    if (!(fLength > 0.0f))
        return false;
    kRay = kRay * (1.0f / fLength);
    const float fCos = std::cos(CAST_TURN);
    const float fSin = std::sin(CAST_TURN);
    for (int32_t i = 0; i < CAST_TRIES; i++)
    {
        if (kServices.PickWaterSurface(kOrigin, kRay, kPoint))
            return true;
        // Turns the ray about the vertical axis only, so its slope and length stay. The turns add
        // up: the third cast looks two CAST_TURN away from the facing.
        kRay = NiVector3(kRay.x * fCos - kRay.y * fSin, kRay.x * fSin + kRay.y * fCos, kRay.z);
    }
    return false;
}

CAppFishingSystem::~CAppFishingSystem()
{
    Clear();
}

void CAppFishingSystem::LoadModels()
{
    const char* pcFolder = g_pkAppPathManager ? g_pkAppPathManager->m_szItemPath : nullptr;
    if (!pcFolder)
        return;
    for (int32_t i = 0; i < MODEL_COUNT; i++)
    {
        NiObjectStream kStream;
        // The two parts are joined as they are, so the item path has to end with its own
        // separator.
        const std::string kPath = std::string(pcFolder) + MODEL_FILES[i];
        // Each file stands alone: one that fails to load leaves its slot null and the others still
        // load.
        if (kStream.Load(kPath.c_str()) && kStream.GetObjectCount() > 0)
            m_aspModels[i] = NiCastTo<NiAVObject>(kStream.GetObjectAt(0));
    }
}

// Gives a new copy on each call, so the loaded model stays a template. A bad index or a model that
// did not load gives null.
NiRefPtr<NiAVObject> CAppFishingSystem::CloneModel(int32_t iModel) const
{
    if (iModel < 0 || iModel >= MODEL_COUNT || !m_aspModels[iModel])
        return nullptr;
    NiCloningProcess kCloning(CLONE_BUCKETS, NiCloningProcess::eCopySameName, '%');
    return NiCastTo<NiAVObject>(m_aspModels[iModel]->CloneUsing(kCloning));
}

// Looked up afresh on each call, because the current scene can change; null when the manager,
// scene, group or named node is absent.
NiNode* CAppFishingSystem::GetFishingRoot()
{
    CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    CAppSceneBase* pkScene = pkScenes ? pkScenes->GetCurrentScene() : nullptr;
    NiAVObject* pkGroup = pkScene ? pkScene->GetGroupNode(CAppSceneBase::GROUP_EFFECT) : nullptr;
    return NiCastTo<NiNode>(pkGroup ? pkGroup->FindObjectNamed(FISHING_ROOT) : nullptr);
}

CAppFishingLine* CAppFishingSystem::CreateLine(uint32_t uiObjectID, const NiVector3& kStart, const NiVector3& kEnd)
{
    // An existing line is returned as it is, with its old ends; use SetEnds to move it. This comes
    // before the switch, which therefore blocks only new lines.
    if (CAppFishingLine* pkLine = FindLine(uiObjectID))
        return pkLine;
    if (!IsLineCreationOn())
        return nullptr;
    NiNode* pkRoot = GetFishingRoot();
    if (!pkRoot)
        return nullptr;
    auto spLine = std::make_unique<CAppFishingLine>(kStart, kEnd);
    pkRoot->AddChildNode(spLine->GetGeometry());
    pkRoot->Update(0.0f, true);
    CAppFishingLine* pkLine = spLine.get();
    m_kLines[uiObjectID] = std::move(spLine);
    return pkLine;
}

CAppFishingLine* CAppFishingSystem::FindLine(uint32_t uiObjectID) const
{
    const auto kIt = m_kLines.find(uiObjectID);
    return kIt == m_kLines.end() ? nullptr : kIt->second.get();
}

void CAppFishingSystem::DeleteLine(uint32_t uiObjectID)
{
    const auto kIt = m_kLines.find(uiObjectID);
    if (kIt == m_kLines.end())
        return;
    // The scene node holds the geometry too, so erasing the entry alone would leave the line in
    // the scene.
    Detach(kIt->second->GetGeometry());
    m_kLines.erase(kIt);
}

NiNode* CAppFishingSystem::AttachFloat(uint32_t uiObjectID, NiNode* pkNode, float fX, float fY, float fZ)
{
    // Takes a reference before RemoveFloat: if pkNode is the float already kept for this ID,
    // dropping that entry could otherwise free it.
    NiRefPtr<NiNode> spNode = pkNode;
    // The old float goes even if the new one cannot be attached, so a null node simply removes it.
    RemoveFloat(uiObjectID);
    NiNode* pkRoot = GetFishingRoot();
    if (!pkRoot || !spNode)
        return nullptr;
    spNode->SetTranslate(NiVector3(fX, fY, fZ));
    pkRoot->AddChildNode(spNode);
    spNode->Update(0.0f, true);
    pkRoot->Update(0.0f, true);
    m_kFloats[uiObjectID] = spNode;
    return spNode;
}

NiNode* CAppFishingSystem::FindFloat(uint32_t uiObjectID) const
{
    const auto kIt = m_kFloats.find(uiObjectID);
    return kIt == m_kFloats.end() ? nullptr : static_cast<NiNode*>(kIt->second);
}

void CAppFishingSystem::RemoveFloat(uint32_t uiObjectID)
{
    const auto kIt = m_kFloats.find(uiObjectID);
    if (kIt == m_kFloats.end())
        return;
    Detach(kIt->second);
    m_kFloats.erase(kIt);
}

void CAppFishingSystem::UpdateFloats(float fTime)
{
    CAppWaterManager* pkWater = CAppWaterManager::GetInstancePointer();
    for (auto& [uiID, spNode] : m_kFloats)
    {
        NiVector3 kAt = spNode->GetTranslate();
        // Only the height follows the water; x and y stay where AttachFloat put them. Without a
        // water manager z is kept too.
        if (pkWater)
            kAt.z = pkWater->GetWaterHeight(kAt, fTime);
        spNode->SetTranslate(kAt);
        spNode->Update(fTime, true);
    }
    if (NiNode* pkRoot = GetFishingRoot())
        pkRoot->Update(fTime, true);
}

void CAppFishingSystem::KeepCatch(const char* pcCode, std::uint16_t usNumber)
{
    // strnlen bounds the read, so a code field without a terminating zero is cut at
    // CATCH_CODE_SIZE - 1 characters. Null stores an empty code.
    m_kCatchCode.assign(pcCode ? pcCode : "", pcCode ? strnlen(pcCode, CATCH_CODE_SIZE - 1) : 0);
    m_usCatchNumber = usNumber;
}

// Resets local state only: unlike CancelFishing it tells neither the avatar nor the server. The
// loaded models stay. Objects are detached before the maps are emptied, while their pointers are
// still at hand.
void CAppFishingSystem::Clear()
{
    m_bFishing = false;
    m_bLootingCatch = false;
    m_kCatchCode.clear();
    m_usCatchNumber = 0;
    for (auto& [uiID, spLine] : m_kLines)
        Detach(spLine->GetGeometry());
    m_kLines.clear();
    for (auto& [uiID, spNode] : m_kFloats)
        Detach(spNode);
    m_kFloats.clear();
}
