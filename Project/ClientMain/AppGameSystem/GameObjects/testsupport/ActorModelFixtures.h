// Actor models of a generated installation: the demo character (its skinned figure, animation file and
// animation-set file) written into the model folder of a character resource record, under the record's model
// name; optional extra child nodes on the model root. Used by the tests and tools/actorgen. Needs the path
// manager built and the data tables loaded.
#pragma once

#include "AppCharacterTables.h"
#include "CAppDataTableManager.h"
#include "CAppPathManager.h"
#include "DemoCharacter.h"
#include "ItemModelFixtures.h"
#include "NiNode.h"
#include "SceneFileWriter.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace ActorModelFixtures
{
inline const CAppCharacterResRecord* Resource(int32_t iType, int32_t iRecord)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    return pkTables ? pkTables->GetCharacterResRecord(iType, static_cast<uint16_t>(iRecord)) : nullptr;
}

// The record's model folder (native separators), empty without a record or folder.
inline std::string ModelFolder(int32_t iType, int32_t iRecord)
{
    const CAppCharacterResRecord* pkResource = Resource(iType, iRecord);
    const char* pcFolder = g_pkAppPathManager ? g_pkAppPathManager->GetResourcePath(iType) : nullptr;
    if (!pkResource || !pcFolder)
        return std::string();
    return ItemModelFixtures::Native(
        std::string(pcFolder) + ItemModelFixtures::FieldText(pkResource->m_acModel, sizeof(pkResource->m_acModel)) +
        "/");
}

inline bool WriteBytes(const std::string& kPath, const std::vector<uint8_t>& kBytes)
{
    FILE* pkFile = std::fopen(kPath.c_str(), "wb");
    const bool bOk = pkFile && std::fwrite(kBytes.data(), 1, kBytes.size(), pkFile) == kBytes.size();
    if (pkFile)
        std::fclose(pkFile);
    return bOk;
}

inline bool WriteActorModel(int32_t iType, int32_t iRecord, const std::vector<const char*>& kExtraChildren = {})
{
    const std::string kFolder = ModelFolder(iType, iRecord);
    if (kFolder.empty())
        return false;
    std::error_code kError;
    std::filesystem::create_directories(kFolder, kError);
    const CAppCharacterResRecord* pkResource = Resource(iType, iRecord);
    const std::string kModel = ItemModelFixtures::FieldText(pkResource->m_acModel, sizeof(pkResource->m_acModel));
    bool bOk = true;
    for (const DemoCharacterFile& kFile : DemoCharacterFiles())
    {
        std::string kName = kFile.m_kName;
        if (kName == "FigureBinary.kfm")
            continue;
        if (kName == "Figure.kfm")
            kName = kModel + ".kfm";
        std::vector<uint8_t> kBytes = kFile.m_kBytes;
        if (kName == "Figure.nif" && !kExtraChildren.empty())
        {
            NiRefPtr<NiNode> spRoot = DemoFigureModel();
            for (const char* pcChild : kExtraChildren)
            {
                NiNode* pkChild = new NiNode(0);
                pkChild->SetName(pcChild);
                spRoot->AddChildNode(pkChild);
            }
            kBytes = SaveSceneObjects({spRoot});
        }
        bOk = WriteBytes(kFolder + kName, kBytes) && bOk;
    }
    return bOk;
}
} // namespace ActorModelFixtures
