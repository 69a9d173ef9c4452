// NSBShader: the in-memory form of one binary shader: name, description, version ranges folded from its
// implementations, user data, the global and local attribute tables, the object table (text files only), the
// packing definitions by name and the implementations by index.
//
// Reference-counted. Load/Save move whole ".NSB" files through the engine file layer; LoadBinary stops at the
// first failure and leaves what it read for the caller to release. Main thread only; loads are not re-entrant.
#pragma once

#include "NSBAttributeTable.h"
#include "NSBImplementation.h"
#include "NSBObjectTable.h"
#include "NSBPackingDef.h"
#include "NSBUserDefinedDataSet.h"
#include "NiRefCountedBase.h"
#include "NiRefPtr.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class NiBinaryShader;
class NiByteStream;
class NiD3DShaderDescription;
class NiDX9Renderer;

class NSBShader : public NiRefCountedBase
{
public:
    NSBShader();
    ~NSBShader() override;

    const char* GetName() const { return m_kName.empty() ? nullptr : m_kName.c_str(); }
    void SetName(const char* pcName) { m_kName = pcName ? pcName : ""; }
    const char* GetDescription() const { return m_kDescription.empty() ? nullptr : m_kDescription.c_str(); }
    void SetDescription(const char* pcText) { m_kDescription = pcText ? pcText : ""; }

    std::uint32_t GetMinPixelShaderVersion() const { return m_uiMinPSVersion; }
    std::uint32_t GetMaxPixelShaderVersion() const { return m_uiMaxPSVersion; }
    std::uint32_t GetMinVertexShaderVersion() const { return m_uiMinVSVersion; }
    std::uint32_t GetMaxVertexShaderVersion() const { return m_uiMaxVSVersion; }
    std::uint32_t GetMinUserVersion() const { return m_uiMinUserVersion; }
    std::uint32_t GetMaxUserVersion() const { return m_uiMaxUserVersion; }
    std::uint32_t GetPlatformFlags() const { return m_uiPlatformFlags; }
    // Widens the version ranges and platform flags with one implementation's requirements.
    void AddRequirements(const NSBRequirements& kRequirements);

    NSBUserDefinedDataSet* GetUserDefinedDataSet() const { return m_spUserData; }
    void SetUserDefinedDataSet(NSBUserDefinedDataSet* pkSet) { m_spUserData = pkSet; }
    NSBAttributeTable* GetGlobalAttributeTable() { return &m_kGlobalAttributes; }
    NSBAttributeTable* GetAttributeTable() { return &m_kAttributes; }
    NSBObjectTable* GetObjectTable() { return &m_kObjects; }

    // By name; with bCreate a missing definition is made and stored under the name.
    NSBPackingDef* GetPackingDef(const char* pcName, bool bCreate);
    std::uint32_t GetPackingDefCount() const { return std::uint32_t(m_kPackingDefs.size()); }
    const std::map<std::string, std::unique_ptr<NSBPackingDef>>& GetPackingDefs() const { return m_kPackingDefs; }

    // The first non-empty slot of that name (case-sensitive).
    NSBImplementation* GetImplementationByName(const char* pcName) const;
    // The slot at the index, null past the array.
    NSBImplementation* GetImplementation(std::uint32_t uiIndex) const;
    // By name; with bCreate a missing one is made with that name and index and stored at the index.
    NSBImplementation* GetOrCreateImplementation(const char* pcName, bool bCreate, std::uint32_t uiIndex);
    // The used size of the implementation array, empty slots included, and the number of non-empty slots.
    std::uint32_t GetImplementationArraySize() const { return std::uint32_t(m_kImplementations.size()); }
    std::uint32_t GetImplementationCount() const;

    // What the renderer offers, read per request: shader and user versions (highest, lowest, requested), the
    // platform flags and whether software vertex processing is available. Each requested version is lowered to
    // the highest when above it.
    struct HardwareCaps
    {
        std::uint32_t m_uiMaxPS = 0, m_uiMinPS = 0, m_uiPS = 0;
        std::uint32_t m_uiMaxVS = 0, m_uiMinVS = 0, m_uiVS = 0;
        std::uint32_t m_uiMaxUser = 0, m_uiMinUser = 0, m_uiUser = 0;
        std::uint32_t m_uiPlatform = 0;
        bool m_bSoftwareVPAvailable = false;
    };
    static void GetHardwareCaps(NiDX9Renderer* pkRenderer, HardwareCaps& kCaps);
    // 0 invalid, 1 valid, 2 valid with exactly the requested versions; marks an implementation that is to run
    // with software vertex processing.
    static std::uint32_t IsImplementationValid(NSBImplementation* pkImpl, const HardwareCaps& kCaps);
    NSBImplementation* FindBestImplementation(NiDX9Renderer* pkRenderer);
    NSBImplementation* FindBestImplementation(const HardwareCaps& kCaps);
    // The renderer shader of the implementation at the index (0xFFFFFFFF: the best one for the hardware), or
    // null; the caller holds the new shader through NiBinaryShaderPtr.
    NiBinaryShader* GetD3DShader(NiDX9Renderer* pkRenderer, std::uint32_t uiImplementation);
    NiBinaryShader* GetD3DShader(NiDX9Renderer* pkRenderer, std::uint32_t uiImplementation, const HardwareCaps& kCaps);
    // The engine description, built on the first request and kept.
    NiD3DShaderDescription* GetShaderDesc();

    // The class-name create callback of renderer shaders; the default makes none, so a plain NiBinaryShader is
    // created.
    typedef NiBinaryShader* (*CreateNiBinaryShader)(const char* pcClassName);
    static void SetCreateNiBinaryShaderCallback(CreateNiBinaryShader pfnCallback);
    static NiBinaryShader* DefaultCreateNiBinaryShader(const char* pcClassName);

    bool Load(const char* pcPath);
    bool Save(const char* pcPath, bool bBigEndian);
    bool LoadBinary(NiByteStream& kStream);
    bool SaveBinary(NiByteStream& kStream, bool bBigEndian) const;

private:
    bool LoadFile(NiByteStream& kStream);
    bool RegisterGlobalTextureVariables(NSBImplementation& kImpl);
    bool ReleaseGlobalTextureVariables(NSBImplementation& kImpl);

    std::string m_kName;
    std::string m_kDescription;
    std::uint32_t m_uiMinPSVersion = 0xFFFFFFFFu;
    std::uint32_t m_uiMaxPSVersion = 0;
    std::uint32_t m_uiMinVSVersion = 0xFFFFFFFFu;
    std::uint32_t m_uiMaxVSVersion = 0;
    std::uint32_t m_uiMinUserVersion = 0xFFFFFFFFu;
    std::uint32_t m_uiMaxUserVersion = 0;
    std::uint32_t m_uiPlatformFlags = 0;
    NSBUserDefinedDataSetPtr m_spUserData;
    NSBAttributeTable m_kGlobalAttributes;
    NSBAttributeTable m_kAttributes;
    NSBObjectTable m_kObjects;
    // Ordered by name, which is also the order definitions are written in.
    std::map<std::string, std::unique_ptr<NSBPackingDef>> m_kPackingDefs;
    std::vector<std::unique_ptr<NSBImplementation>> m_kImplementations;
    NiRefPtr<NiD3DShaderDescription> m_spDescription;
};
typedef NiRefPtr<NSBShader> NSBShaderPtr;
