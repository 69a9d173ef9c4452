#include "CAppFishingSystem.h"

#include <cstring>
#include <string>

#include "CAppFishingLine.h"
#include "CAppPathManager.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppWaterManager.h"
#include "NiCloningProcess.h"
#include "NiLines.h"
#include "NiObjectStream.h"
#include "NiVector3.h"

namespace
{
constexpr const char* FISHING_ROOT = "FishingRoot";
constexpr const char* MODEL_FILES[CAppFishingSystem::MODEL_COUNT] = {
    "item_not\\fishing_float.nif", "item_not\\fishing_float_pull.nif", "item_not\\fishing_fish.nif",
    "item_not\\fishing_float_idle.nif", "item_not\\fishing_box.nif"};
constexpr uint32_t CLONE_BUCKETS = 37;

void Detach(NiAVObject* pkObject)
{
    if (NiNode* pkParent = pkObject ? pkObject->GetParent() : nullptr)
        pkParent->RemoveChildNode(pkObject);
}
} // namespace

CAppFishingSystem* CAppFishingSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppFishingSystem;
    return ms_pkInstance;
}

CAppFishingSystem::CAppFishingSystem()
{
    LoadModels();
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
        const std::string kPath = std::string(pcFolder) + MODEL_FILES[i];
        if (kStream.Load(kPath.c_str()) && kStream.GetObjectCount() > 0)
            m_aspModels[i] = NiCastTo<NiAVObject>(kStream.GetObjectAt(0));
    }
}

NiRefPtr<NiAVObject> CAppFishingSystem::CloneModel(int32_t iModel) const
{
    if (iModel < 0 || iModel >= MODEL_COUNT || !m_aspModels[iModel])
        return nullptr;
    NiCloningProcess kCloning(CLONE_BUCKETS, NiCloningProcess::eCopySameName, '%');
    return NiCastTo<NiAVObject>(m_aspModels[iModel]->CloneUsing(kCloning));
}

NiNode* CAppFishingSystem::GetFishingRoot()
{
    CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    CAppSceneBase* pkScene = pkScenes ? pkScenes->GetCurrentScene() : nullptr;
    NiAVObject* pkGroup = pkScene ? pkScene->GetGroupNode(CAppSceneBase::GROUP_EFFECT) : nullptr;
    return NiCastTo<NiNode>(pkGroup ? pkGroup->FindObjectNamed(FISHING_ROOT) : nullptr);
}

CAppFishingLine* CAppFishingSystem::CreateLine(uint32_t uiObjectID, const NiVector3& kStart, const NiVector3& kEnd)
{
    if (CAppFishingLine* pkLine = FindLine(uiObjectID))
        return pkLine;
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
    Detach(kIt->second->GetGeometry());
    m_kLines.erase(kIt);
}

NiNode* CAppFishingSystem::AttachFloat(uint32_t uiObjectID, NiNode* pkNode, float fX, float fY, float fZ)
{
    NiRefPtr<NiNode> spNode = pkNode;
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
    m_kCatchCode.assign(pcCode ? pcCode : "", pcCode ? strnlen(pcCode, CATCH_CODE_SIZE - 1) : 0);
    m_usCatchNumber = usNumber;
}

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
