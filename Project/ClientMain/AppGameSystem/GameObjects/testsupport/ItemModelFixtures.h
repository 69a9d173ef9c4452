// The item folder of a generated installation: body-part models of every model code (hair and face 0-5, part 0 of
// the other four), an equipment model and a ground model for every item resource record of the wearable kinds,
// the default and money ground models and the ground-item dummy. Every model is a small node tree named after its file;
// face, upper and lower bodies carry the node names the cache renames ("hmm_face", "coat", "pants"). Used by the tests,
// bench_actorres and tools/actorgen. Needs the path manager built and the data tables loaded.
#pragma once

#include "AppCharacterTables.h"
#include "AppItemKind.h"
#include "CAppDataTableManager.h"
#include "CAppPathManager.h"
#include "NiEngineAlloc.h"
#include "NiNode.h"
#include "NiObjectStream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace ItemModelFixtures
{
inline std::string Native(std::string kPath)
{
    std::replace(kPath.begin(), kPath.end(), '\\', '/');
    return kPath;
}

// A node tree: the root with the given child nodes, each holding one grandchild.
inline NiRefPtr<NiNode> MakeModel(const std::string& kName, const std::vector<std::string>& kChildren)
{
    NiRefPtr<NiNode> spRoot = new NiNode(0);
    spRoot->SetName(kName.c_str());
    for (const std::string& kChild : kChildren)
    {
        NiNode* pkChild = new NiNode(0);
        pkChild->SetName(kChild.c_str());
        NiNode* pkLeaf = new NiNode(0);
        pkLeaf->SetName((kChild + "_mesh").c_str());
        pkChild->AddChildNode(pkLeaf);
        spRoot->AddChildNode(pkChild);
    }
    return spRoot;
}

// The ground-item dummy: "g_Dummy01" holding the attach nodes of weapons ("g_arms", 20 above), shields
// ("g_arms_s", 20 above) and everything else ("g_armor", at the root).
inline NiRefPtr<NiNode> MakeGroundDummy()
{
    NiRefPtr<NiNode> spDummy = new NiNode(0);
    spDummy->SetName("g_Dummy01");
    for (const char* pcName : {"g_arms", "g_arms_s", "g_armor"})
    {
        NiNode* pkAttach = new NiNode(0);
        pkAttach->SetName(pcName);
        if (std::strcmp(pcName, "g_armor") != 0)
            pkAttach->SetTranslate(NiVector3(0.0f, 0.0f, 20.0f));
        spDummy->AddChildNode(pkAttach);
    }
    return spDummy;
}

// Saves the object as the file's only top-level object (the path's backslashes become slashes).
inline bool WriteModel(const std::string& kPath, NiObject* pkObject)
{
    const std::string kNative = Native(kPath);
    std::error_code kError;
    std::filesystem::create_directories(std::filesystem::path(kNative).parent_path(), kError);
    NiObjectStream kStream;
    kStream.InsertTopObject(pkObject);
    void* pvData = nullptr;
    uint32_t uiSize = 0;
    if (!kStream.Save(pvData, uiSize))
        return false;
    FILE* pkFile = std::fopen(kNative.c_str(), "wb");
    const bool bOk = pkFile && std::fwrite(pvData, 1, uiSize, pkFile) == uiSize;
    if (pkFile)
        std::fclose(pkFile);
    NiEngineFree(pvData);
    return bOk;
}

inline std::string FieldText(const char* pcField, size_t uiSize)
{
    return std::string(pcField, strnlen(pcField, uiSize));
}

// The body parts of one model code ("hwm" ...).
inline bool WriteBodyParts(const std::string& kItemFolder, const char* pcCode)
{
    static const char* const apcParts[6] = {"ahagh", "afagh", "acagh", "apagh", "agagh", "asagh"};
    static const char* const apcRenamed[6] = {"hair", "hmm_face", "coat", "pants", "gloves", "shoes"};
    bool bOk = true;
    for (int32_t iPart = 0; iPart < 6; iPart++)
    {
        const int32_t iNumbers = iPart < 2 ? 6 : 1;
        for (int32_t i = 0; i < iNumbers; i++)
        {
            char acFile[128];
            std::snprintf(acFile, sizeof(acFile), "item_%s/item_%s_%s%c%.3d.nif", pcCode, pcCode, apcParts[iPart],
                          pcCode[1], i);
            bOk = WriteModel(kItemFolder + acFile, MakeModel(acFile, {apcRenamed[iPart]})) && bOk;
        }
    }
    return bOk;
}

// Everything described above below the installation's item folder.
inline bool WriteItemFolder()
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!g_pkAppPathManager || !pkTables)
        return false;
    const std::string kFolder = Native(g_pkAppPathManager->m_szItemPath);
    static const char* const apcCodes[10] = {"hwm", "hpm", "hem", "hnm", "hsm", "hwf", "hpf", "hef", "hnf", "hsf"};
    bool bOk = true;
    for (const char* pcCode : apcCodes)
        bOk = WriteBodyParts(kFolder, pcCode) && bOk;
    for (int32_t iKind : {item_tbl_hat, item_tbl_upper, item_tbl_lower, item_tbl_gauntlet, item_tbl_knife, item_tbl_gun,
                          item_tbl_magicball, item_tbl_shield, item_tbl_shoe, item_tbl_cloak, item_tbl_fishing})
    {
        const bool bShared = (iKind >= item_tbl_knife && iKind <= item_tbl_shield) || iKind == item_tbl_fishing;
        const char* pcInner = iKind == item_tbl_upper ? "coat" : iKind == item_tbl_lower ? "pants" : "item";
        for (int32_t i = 0; i < pkTables->GetItemResCount(iKind); i++)
        {
            const auto* pkRes =
                reinterpret_cast<const CAppItemResRecord*>(pkTables->GetItemResRecord(iKind, static_cast<uint16_t>(i)));
            if (!pkRes)
                continue;
            const std::string kModel = FieldText(pkRes->m_acModel, sizeof(pkRes->m_acModel));
            if (bShared)
                bOk = WriteModel(kFolder + "item_not/item_not_" + kModel + ".nif", MakeModel(kModel, {pcInner})) && bOk;
            else
            {
                for (const char* pcCode : apcCodes)
                {
                    const std::string kFile = std::string("item_") + pcCode + "/item_" + pcCode + "_" + kModel + ".nif";
                    bOk = WriteModel(kFolder + kFile, MakeModel(kModel, {pcInner})) && bOk;
                }
            }
            const std::string kGround = FieldText(pkRes->m_acGroundModel, sizeof(pkRes->m_acGroundModel));
            if (!kGround.empty())
                bOk = WriteModel(kFolder + "ground/" + kGround + ".nif", MakeModel(kGround, {"ground"})) && bOk;
        }
    }
    bOk = WriteModel(kFolder + "ground/g_default.nif", MakeModel("g_default", {"default"})) && bOk;
    bOk = WriteModel(kFolder + "ground/g_money.nif", MakeModel("g_money", {"money"})) && bOk;
    bOk = WriteModel(kFolder + "ground/g_dummy.nif", MakeGroundDummy()) && bOk;
    return bOk;
}
} // namespace ItemModelFixtures
