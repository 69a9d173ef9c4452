// NiMaterial: decides which shader draws a geometry.
//
// Every geometry keeps material instances of which one is active; the renderer asks the active material for
// the current shader of each draw. Materials are reference counted and shared between geometries and the
// renderer; a process-wide registry finds them by name (interned handle, compared by identity) without
// holding a reference, and a material leaves it when destroyed. The registry exists between the main
// library's start-up (CreateRegistry) and shut-down (DestroyRegistry); before and after, lookups answer null
// and new materials are simply not registered. Material libraries (NiMaterialLibraryBase) create materials
// on demand for FindOrCreate.
//
// The material-level settings of generated shaders also live here: the default program directory and the
// four program-cache options handed to the GPU program caches of fragment materials.
//
// Main thread (the game's global lock serialises loader threads that load scene files); no lock of its own.
#pragma once

#include "NiInternedString.h"
#include "NiRefCountedBase.h"
#include "NiRefPtr.h"
#include "NiTypeRecord.h"

#include <cstdint>

class NiActiveProperties;
class NiEffectState;
class NiGeometry;
class NiShader;
class NiSkinInstance;

class NiMaterial : public NiRefCountedBase
{
    NiDeclareRootTypeRecord(NiMaterial)

public:
    static constexpr std::uint32_t REGISTRY_HASH_SIZE = 37;
    static constexpr std::uint32_t PROGRAM_DIRECTORY_SIZE = 260;

    // Leaves the registry (when the registry still holds this material under its name).
    ~NiMaterial() override;

    NiMaterial(const NiMaterial&) = delete;
    NiMaterial& operator=(const NiMaterial&) = delete;

    const NiInternedString& GetName() const { return m_kName; }

    // Whether pkShader is still the shader this material would hand out for the draw.
    virtual bool IsShaderCurrent(NiShader* pkShader, NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                 const NiActiveProperties* pkState, const NiEffectState* pkEffects,
                                 std::uint32_t uiMaterialExtraData) = 0;
    // The shader for the draw, or null when the material has none.
    virtual NiShader* GetCurrentShader(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                       const NiActiveProperties* pkState, const NiEffectState* pkEffects,
                                       std::uint32_t uiMaterialExtraData) = 0;
    // Lets go of shaders the material keeps for later draws (called before the renderer's device goes).
    virtual void ReleaseCachedShaders() = 0;
    virtual void SetProgramDirectory(const char* pcPath);

    // Registry set-up at the main library's start-up and release at its shut-down.
    static void CreateRegistry();
    static void DestroyRegistry();

    // The material registered under the name; null for a null or empty name.
    static NiMaterial* FindByName(const NiInternedString& kName);
    // FindByName, else the first registered material library (registration order) that lists the name
    // (exact, case-sensitive) creates it; null when none does.
    static NiMaterial* FindOrCreate(const NiInternedString& kName);
    // ReleaseCachedShaders on every registered material.
    static void ReleaseAllCachedShaders();

    // Null empties the setting. Otherwise the path (at most 259 characters) gets '\' separators with runs
    // collapsed and, when relative, is made absolute against the current directory (empty when the result
    // does not fit).
    static void SetDefaultProgramDirectory(const char* pcPath);
    // Null while the setting is empty.
    static const char* GetDefaultProgramDirectory();

    // Options handed unchanged to the GPU program caches of fragment materials; fixed for the program's life.
    static constexpr bool GetProgramCacheOption1() { return true; }
    static constexpr bool GetProgramCacheOption2() { return true; }
    static constexpr bool GetProgramCacheOption3() { return true; }
    static constexpr bool GetProgramCacheOption4() { return false; }

    // Read-back for checks and tests: registered materials (0 without a registry).
    static std::uint32_t GetRegisteredCount();

    // Advanced by every change of the material's own settings that can change what IsShaderCurrent answers:
    // a geometry's remembered check holds only while it is unchanged, so that the material is asked again.
    std::uint32_t GetSettingsRevision() const { return m_uiSettingsRevision; }

protected:
    // Every setter of a setting that IsShaderCurrent reads calls this.
    void MarkSettingsChanged() { ++m_uiSettingsRevision; }

    // Takes a reference on the name and registers the material under it, replacing an earlier entry.
    explicit NiMaterial(const NiInternedString& kName);

    NiInternedString m_kName;

private:
    std::uint32_t m_uiSettingsRevision = 0;
    static char ms_acDefaultProgramDirectory[PROGRAM_DIRECTORY_SIZE];
};

typedef NiRefPtr<NiMaterial> NiMaterialPtr;
