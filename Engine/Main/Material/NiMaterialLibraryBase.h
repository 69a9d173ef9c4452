// NiMaterialLibraryBase: a source of materials by name for NiMaterial::FindOrCreate.
//
// Every existing library is kept in one process-wide list (raw pointers, registration order; a removal moves
// the last entry into the freed place): a library joins when constructed and leaves when destroyed. A library
// lists the names of the materials it can make (GetMaterialCount, GetMaterialName), makes them on request
// (CreateMaterial) and walks the shader descriptions behind them. The main library's shut-down empties the
// list (ClearLibraryList). Reference counted; main thread.
#pragma once

#include "NiInternedString.h"
#include "NiRefCountedBase.h"
#include "NiRefPtr.h"

#include <cstdint>

class NiMaterial;
class NiShaderDescription;

class NiMaterialLibraryBase : public NiRefCountedBase
{
public:
    explicit NiMaterialLibraryBase(const NiInternedString& kName);
    // Leaves the library list.
    ~NiMaterialLibraryBase() override;

    NiMaterialLibraryBase(const NiMaterialLibraryBase&) = delete;
    NiMaterialLibraryBase& operator=(const NiMaterialLibraryBase&) = delete;

    const NiInternedString& GetName() const { return m_kName; }

    // A new material of that name, or null (base).
    virtual NiMaterial* CreateMaterial(const NiInternedString& kName);
    // Name of the material at an index below GetMaterialCount; null past the end (base: null).
    virtual const char* GetMaterialName(std::uint32_t uiIndex);
    virtual std::uint32_t GetMaterialCount();
    virtual NiShaderDescription* GetFirstMaterialDesc() = 0;
    virtual NiShaderDescription* GetNextMaterialDesc() = 0;

    // Whether one of the library's material names equals pcName (exact, case-sensitive). The base walks
    // GetMaterialName over every index; a library with many names answers from an index of its own.
    virtual bool ListsMaterialName(const char* pcName);

    static std::uint32_t GetLibraryCount() { return ms_uiLibraryCount; }
    static NiMaterialLibraryBase* GetLibraryAt(std::uint32_t uiIndex);
    // Empties the list and frees its storage (main-library shut-down); libraries destroyed afterwards find
    // themselves absent and leave it alone.
    static void ClearLibraryList();

private:
    static void AddToList(NiMaterialLibraryBase* pkLibrary);
    static void RemoveFromList(NiMaterialLibraryBase* pkLibrary);

    NiInternedString m_kName;

    static NiMaterialLibraryBase** ms_ppkLibraries;
    static std::uint32_t ms_uiLibraryCount;
    static std::uint32_t ms_uiLibraryCapacity;
};

typedef NiRefPtr<NiMaterialLibraryBase> NiMaterialLibraryBasePtr;
