/*
 * Loads a model file while texture lookup points at a folder beside it, and clones loaded models.
 * The search paths are shared static state, so AppTextureFolderScope sets them under the texture
 * creation lock and resets them when it ends.
 */
#include "AppModelFile.h"

#include "NiAVObject.h"
#include "NiCloningProcess.h"
#include "NiObjectStream.h"
#include "NiSourceTexture.h"

AppTextureFolderScope::AppTextureFolderScope(const std::string& kFolder)
{
    NiSourceTexture::LockTextureCreation();
    if (!kFolder.empty())
    {
        NiSourceTexture::ClearSearchPaths();
        NiSourceTexture::AddSearchPath(kFolder.c_str());
    }
}

AppTextureFolderScope::~AppTextureFolderScope()
{
    // Clearing comes before unlocking, so the folder never outlasts the lock. Paths set before the
    // scope are not restored.
    NiSourceTexture::ClearSearchPaths();
    NiSourceTexture::UnlockTextureCreation();
}

std::string AppModelTextureFolder(const std::string& kModelPath, int32_t iQuality)
{
    const size_t uiSlash = kModelPath.find_last_of("\\/");
    std::string kFolder = uiSlash == std::string::npos ? std::string() : kModelPath.substr(0, uiSlash + 1);
    // Quality 1 picks Textures and any other value picks Textures_Low.
    kFolder += iQuality == 1 ? "Textures\\" : "Textures_Low\\";
    return kFolder;
}

NiRefPtr<NiAVObject> AppLoadModelFile(const std::string& kPath, int32_t iQuality)
{
    // Must be alive during Load, which is when the folder is needed.
    AppTextureFolderScope kScope(AppModelTextureFolder(kPath, iQuality));
    NiObjectStream kStream;
    if (!kStream.Load(kPath.c_str()) || kStream.GetObjectCount() == 0)
        return nullptr;
    // Only the first object is returned; the smart pointer takes its reference before kStream is
    // destroyed.
    return NiCastTo<NiAVObject>(kStream.GetObjectAt(0));
}

NiRefPtr<NiAVObject> AppCloneModel(NiAVObject* pkModel)
{
    if (!pkModel)
        return nullptr;
    // Clones keep the prototype's names: the appearance code finds their nodes by name.
    NiCloningProcess kCloning(37, NiCloningProcess::eCopySameName, '%');
    NiRefPtr<NiObject> spClone = pkModel->CloneUsing(kCloning);
    return NiCastTo<NiAVObject>(spClone.Get());
}

std::string AppFileNameOf(const std::string& kPath)
{
    const size_t uiSlash = kPath.find_last_of("\\/");
    return uiSlash == std::string::npos ? kPath : kPath.substr(uiSlash + 1);
}
