// NiSingleShaderMaterialLibrary: offers one single-shader material for every shader that a shader library
// registered with the shader factory describes.
//
// Its material names are the names of the shader descriptions of the factory's libraries, concatenated in
// the factory's library order (libraries without a description list nothing). One instance exists while the
// main library runs (Init at start-up, Shutdown at shut-down). Name queries from FindOrCreate are answered
// from a name index that is rebuilt whenever the factory's libraries, their descriptions or their shader
// counts have changed since it was built. Main thread.
#pragma once

#include "NiMaterialLibraryBase.h"

#include <cstdint>
#include <memory>

class NiShaderLibraryBase;

class NiSingleShaderMaterialLibrary : public NiMaterialLibraryBase
{
public:
    NiSingleShaderMaterialLibrary();
    ~NiSingleShaderMaterialLibrary() override;

    // NiSingleShaderMaterial::Create (name, load true).
    NiMaterial* CreateMaterial(const NiInternedString& kName) override;
    const char* GetMaterialName(std::uint32_t uiIndex) override;
    // The sum of the shader counts of the factory's library descriptions; 0 without a factory.
    std::uint32_t GetMaterialCount() override;
    NiShaderDescription* GetFirstMaterialDesc() override;
    NiShaderDescription* GetNextMaterialDesc() override;
    bool ListsMaterialName(const char* pcName) override;

    // The one instance: created at the main library's start-up, released at its shut-down (which also
    // empties the material library list).
    static void Init();
    static void Shutdown();
    static NiSingleShaderMaterialLibrary* GetInstance() { return ms_pkInstance; }

private:
    struct NameIndex;

    // Rebuilds the name index when the factory's descriptions differ from those it was built from.
    void RefreshNameIndex();

    NiShaderLibraryBase* m_pkCurrentLibrary = nullptr;
    std::uint32_t m_uiCurrentIndex = 0;
    std::unique_ptr<NameIndex> m_pkNameIndex;

    static NiSingleShaderMaterialLibrary* ms_pkInstance;
};
