/*
 * Maps interned names to living materials and keeps the default program directory. The constructor
 * and destructor of a material enter and remove its own map entry, so the plain pointers in the
 * map stay valid without references. Lookups try the map first, and only FindOrCreate goes on to
 * ask the material libraries.
 */
#include "NiMaterial.h"

#include "NiMaterialLibraryBase.h"
#include "NiPathUtil.h"
#include "NiTPointerMap.h"

#include <cstring>

namespace
{
// Name handle -> material, bucket = handle address modulo 37; no reference held.
typedef NiTPointerMap<const char*, NiMaterial*> NiMaterialRegistryMap;
NiMaterialRegistryMap* s_pkMaterialRegistry = nullptr;
} // namespace

char NiMaterial::ms_acDefaultProgramDirectory[NiMaterial::PROGRAM_DIRECTORY_SIZE] = {};

NiMaterial::NiMaterial(const NiInternedString& kName) : m_kName(kName)
{
    if (s_pkMaterialRegistry)
        s_pkMaterialRegistry->SetAt(m_kName.GetString(), this);
}

NiMaterial::~NiMaterial()
{
    // Only this material's own entry goes: a later material of the same name that replaced it stays findable.
    NiMaterial* pkRegistered = nullptr;
    // The pointer test matters when two materials share a name: if B replaced A in the map,
    // destroying A finds B there and leaves it alone.
    if (s_pkMaterialRegistry && s_pkMaterialRegistry->GetAt(m_kName.GetString(), pkRegistered) && pkRegistered == this)
        s_pkMaterialRegistry->RemoveAt(m_kName.GetString());
}

void NiMaterial::SetProgramDirectory(const char*) {}

void NiMaterial::CreateRegistry()
{
    if (!s_pkMaterialRegistry)
        s_pkMaterialRegistry = new NiMaterialRegistryMap(REGISTRY_HASH_SIZE);
}

void NiMaterial::DestroyRegistry()
{
    delete s_pkMaterialRegistry;
    // Materials can outlive the registry; their destructors test this pointer, so it must be null
    // once the map is gone.
    s_pkMaterialRegistry = nullptr;
}

NiMaterial* NiMaterial::FindByName(const NiInternedString& kName)
{
    const char* pcName = kName.GetString();
    if (!pcName || pcName[0] == '\0' || !s_pkMaterialRegistry)
        return nullptr;
    NiMaterial* pkMaterial = nullptr;
    return s_pkMaterialRegistry->GetAt(pcName, pkMaterial) ? pkMaterial : nullptr;
}

NiMaterial* NiMaterial::FindOrCreate(const NiInternedString& kName)
{
    NiMaterial* pkMaterial = FindByName(kName);
    // FindByName also answers null for a null handle, and the libraries cannot be searched for a
    // name without text, so that case ends here.
    if (pkMaterial || !kName.GetString())
        return pkMaterial;

    const std::uint32_t uiCount = NiMaterialLibraryBase::GetLibraryCount();
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        NiMaterialLibraryBase* pkLibrary = NiMaterialLibraryBase::GetLibraryAt(i);
        if (pkLibrary && pkLibrary->ListsMaterialName(kName.GetString()))
            return pkLibrary->CreateMaterial(kName);
    }
    return nullptr;
}

void NiMaterial::ReleaseAllCachedShaders()
{
    if (!s_pkMaterialRegistry)
        return;
    NiMaterialRegistryMap::Pos kPos = s_pkMaterialRegistry->GetFirstPos();
    while (kPos)
    {
        const char* pcName = nullptr;
        NiMaterial* pkMaterial = nullptr;
        // GetNext advances kPos as it hands out the entry, so the loop ends once the last entry
        // has been fetched.
        s_pkMaterialRegistry->GetNext(kPos, pcName, pkMaterial);
        pkMaterial->ReleaseCachedShaders();
    }
}

void NiMaterial::SetDefaultProgramDirectory(const char* pcPath)
{
    char* pcDirectory = ms_acDefaultProgramDirectory;
    if (!pcPath)
    {
        pcDirectory[0] = '\0';
        return;
    }

    // Reading stops after 259 characters, which leaves room for the terminator: a path of 300
    // characters is cut to 259 and the zero goes to index 259.
    const size_t uiLength = strnlen(pcPath, PROGRAM_DIRECTORY_SIZE - 1);
    std::memcpy(pcDirectory, pcPath, uiLength);
    pcDirectory[uiLength] = '\0';
    // Separators are unified before the path is tested for being relative, so both path helpers
    // work on the normalized text.
    NiPathUtil::NormalizeSeparators(pcDirectory);
    if (NiPathUtil::IsRelative(pcDirectory))
        NiPathUtil::MakeAbsoluteFromCurrent(pcDirectory, PROGRAM_DIRECTORY_SIZE);
}

const char* NiMaterial::GetDefaultProgramDirectory()
{
    return ms_acDefaultProgramDirectory[0] ? ms_acDefaultProgramDirectory : nullptr;
}

std::uint32_t NiMaterial::GetRegisteredCount()
{
    return s_pkMaterialRegistry ? s_pkMaterialRegistry->GetCount() : 0;
}
