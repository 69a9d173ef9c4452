// Material lookup by name through NiMaterial::FindOrCreate with 500 described shaders (five shader libraries
// of 100 each): the hit path (the material is registered), the miss path (no library lists the name), and,
// for comparison, the miss path answered by walking every material name as a plain material library does.
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiMaterial.h"
#include "NiShader.h"
#include "NiShaderLibraryBase.h"
#include "NiShaderLibraryDescription.h"
#include "NiShaderRegistry.h"
#include "NiSingleShaderMaterial.h"
#include "NiSingleShaderMaterialLibrary.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
// Five libraries of 100 shaders give the 500 names; the name lists and the lookups take their
// length from these two constants.
constexpr int kLibraryCount = 5;
constexpr int kShadersPerLibrary = 100;

// A library made only of a description: one entry per name, with nothing but the name set. That is
// enough for a lookup to find which library lists a shader.
class BenchShaderLibrary : public NiShaderLibraryBase
{
public:
    BenchShaderLibrary(const char* pcName, const std::vector<std::string>& kShaderNames)
        : NiShaderLibraryBase(pcName), m_spDescription(new NiShaderLibraryDescription)
    {
        for (const std::string& kShaderName : kShaderNames)
        {
            NiShaderDescription* pkShader = new NiShaderDescription;
            pkShader->SetName(kShaderName.c_str());
            m_spDescription->AddShaderDescription(pkShader);
        }
    }
    // Hands out a plain pointer; the reference held in m_spDescription keeps the description
    // alive. Setting another description gives up this library's reference to the former one.
    NiShaderLibraryDescription* GetLibraryDescription() override { return m_spDescription; }
    void SetLibraryDescription(NiShaderLibraryDescription* pkDescription) override { m_spDescription = pkDescription; }

private:
    NiShaderLibraryDescriptionPtr m_spDescription;
};

// A factory that only lists libraries; its libraries build no shaders.
class BenchShaderFactory : public NiShaderRegistry
{
public:
    // Drops the references to the libraries here, before the base class's destructor runs.
    ~BenchShaderFactory() override { m_kLibraries.clear(); }
    // Keeps the order of registration and does not look for duplicates: a library registered twice
    // is walked twice.
    void RegisterLibrary(NiShaderLibraryBase* pkLibrary) override { m_kLibraries.push_back(pkLibrary); }
    // The position of the walk is kept in the factory, not with the caller, so only one walk can
    // run at a time: calling this inside another walk sends that one back to the start.
    NiShaderLibraryBase* GetFirstLibrary() override
    {
        m_uiIterator = 0;
        return GetNextLibrary();
    }
    NiShaderLibraryBase* GetNextLibrary() override
    {
        // After the last library the index stays at the end and further calls go on returning
        // null. The cast takes the plain pointer out of the counted one, so both branches yield a
        // plain pointer.
        return m_uiIterator < m_kLibraries.size() ? static_cast<NiShaderLibraryBase*>(m_kLibraries[m_uiIterator++])
                                                  : nullptr;
    }
    std::uint32_t GetMinorPixelShaderVersion(std::uint32_t v) override { return v & 0xFF; }
    std::uint32_t GetMajorPixelShaderVersion(std::uint32_t v) override { return (v >> 8) & 0xFF; }
    std::uint32_t CreatePixelShaderVersion(std::uint32_t a, std::uint32_t b) override
    {
        // Packs the major version into bits 8 to 15 and the minor into bits 0 to 7: 3 and 0 give
        // 0xFFFF0300, from which the getters above read 3 and 0 again. Both must be below 256, or
        // they spill into the next field.
        return 0xFFFF0000 | a << 8 | b;
    }
    std::uint32_t GetMinorVertexShaderVersion(std::uint32_t v) override { return v & 0xFF; }
    std::uint32_t GetMajorVertexShaderVersion(std::uint32_t v) override { return (v >> 8) & 0xFF; }
    std::uint32_t CreateVertexShaderVersion(std::uint32_t a, std::uint32_t b) override
    {
        // The same packing as for pixel shaders, but with 0xFFFE in the upper half: 3 and 0 give
        // 0xFFFE0300.
        return 0xFFFE0000 | a << 8 | b;
    }
    const char* GetPlatformName() override { return "DX9"; }
    // The comma expression first clears the caller's position and then returns null, so a walk
    // over the directories ends at once.
    const char* GetFirstProgramDirectory(void*& pvPosition) override { return pvPosition = nullptr, nullptr; }
    const char* GetNextProgramDirectory(void*& pvPosition) override { return pvPosition = nullptr, nullptr; }
    void AddProgramDirectory(const char*) override {}
    void RemoveProgramDirectory(const char*) override {}
    void RemoveAllProgramDirectories() override {}

private:
    std::vector<NiShaderLibraryBasePtr> m_kLibraries;
    std::size_t m_uiIterator = 0;
};

// The state shared by the three benchmarks. Its constructor starts the engine and registers the
// libraries before the first lookup; its destructor undoes this in reverse.
struct MaterialBenchWorld
{
    NiRefPtr<BenchShaderFactory> spFactory;
    std::vector<NiInternedString> kDescribedNames;
    // Each is "Missing" put before a described name, such as "MissingShader_2_17", so both lists
    // have 500 entries.
    std::vector<NiInternedString> kMissingNames;
    // Holds a reference to each material found, which keeps them alive for as long as the hit path
    // is timed.
    std::vector<NiMaterialPtr> kMaterials;

    MaterialBenchWorld()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        // Idempotent: the main library's start-up may have created them already.
        NiMaterial::CreateRegistry();
        NiSingleShaderMaterialLibrary::Init();

        spFactory = new BenchShaderFactory;
        for (int iLibrary = 0; iLibrary < kLibraryCount; iLibrary++)
        {
            std::vector<std::string> kNames;
            // Shader 17 of library 2 is "Shader_2_17" and lands at index 2 * 100 + 17 = 217 of the
            // described names.
            for (int i = 0; i < kShadersPerLibrary; i++)
                kNames.push_back("Shader_" + std::to_string(iLibrary) + "_" + std::to_string(i));
            for (const std::string& kName : kNames)
            {
                // Interned here, so that the timed loops pass ready strings and do not pay for
                // interning.
                kDescribedNames.emplace_back(kName.c_str());
                kMissingNames.emplace_back(("Missing" + kName).c_str());
            }
            spFactory->RegisterLibrary(new BenchShaderLibrary(("Library" + std::to_string(iLibrary)).c_str(), kNames));
        }
        // Looks up each name once after all libraries are registered. Without this the first 500
        // timed hits would have to create their materials.
        for (const NiInternedString& kName : kDescribedNames)
            kMaterials.push_back(NiMaterial::FindOrCreate(kName));
    }

    // Members are destroyed only after a destructor's body. Left to that, the materials, names and
    // factory would be released after the registries and the engine are shut down, so they are
    // emptied by hand first.
    ~MaterialBenchWorld()
    {
        kMaterials.clear();
        kDescribedNames.clear();
        kMissingNames.clear();
        spFactory = nullptr;
        NiSingleShaderMaterialLibrary::Shutdown();
        NiMaterial::DestroyRegistry();
        NiEngineShutdown();
    }
};

// Built on the first call, which each benchmark makes ahead of its timed loop, and destroyed at
// program exit.
MaterialBenchWorld& World()
{
    static MaterialBenchWorld s_kWorld;
    return s_kWorld;
}

void BM_FindOrCreateHit(benchmark::State& kState)
{
    const std::vector<NiInternedString>& kNames = World().kDescribedNames;
    std::size_t uiNext = 0;
    for (auto _ : kState)
    {
        benchmark::DoNotOptimize(NiMaterial::FindOrCreate(kNames[uiNext]));
        // Goes round all 500 names, from index 499 back to 0, so the time is not that of one name
        // looked up again and again.
        uiNext = (uiNext + 1) % kNames.size();
    }
    // Checks each name once outside the timed loop, so the test does not weigh on the figure.
    for (const NiInternedString& kName : kNames)
    {
        if (!NiMaterial::FindOrCreate(kName))
        {
            kState.SkipWithError("a described material was not found");
            return;
        }
    }
}
BENCHMARK(BM_FindOrCreateHit);

void BM_FindOrCreateMiss(benchmark::State& kState)
{
    const std::vector<NiInternedString>& kNames = World().kMissingNames;
    std::size_t uiNext = 0;
    for (auto _ : kState)
    {
        benchmark::DoNotOptimize(NiMaterial::FindOrCreate(kNames[uiNext]));
        uiNext = (uiNext + 1) % kNames.size();
    }
    for (const NiInternedString& kName : kNames)
    {
        // Here a null answer is the right one: a material returned for such a name would mean that
        // something other than a miss was timed.
        if (NiMaterial::FindOrCreate(kName))
        {
            kState.SkipWithError("a missing material name was answered");
            return;
        }
    }
}
BENCHMARK(BM_FindOrCreateMiss);

// The same miss answered by walking GetMaterialName over all 500 names (each a walk over the libraries).
void BM_MissByNameWalk(benchmark::State& kState)
{
    const std::vector<NiInternedString>& kNames = World().kMissingNames;
    NiSingleShaderMaterialLibrary* pkLibrary = NiSingleShaderMaterialLibrary::GetInstance();
    std::size_t uiNext = 0;
    for (auto _ : kState)
    {
        // The qualified name calls the base class's version directly, past any override in
        // NiSingleShaderMaterialLibrary; that is what makes this the plain walk.
        benchmark::DoNotOptimize(pkLibrary->NiMaterialLibraryBase::ListsMaterialName(kNames[uiNext]));
        uiNext = (uiNext + 1) % kNames.size();
    }
    if (!pkLibrary)
        kState.SkipWithError("no material library");
    for (const NiInternedString& kName : kNames)
    {
        // Uses the same qualified call as the timed loop, so it is the walk's own answer that is
        // checked.
        if (pkLibrary && pkLibrary->NiMaterialLibraryBase::ListsMaterialName(kName))
        {
            kState.SkipWithError("a missing material name was listed");
            return;
        }
    }
}
BENCHMARK(BM_MissByNameWalk);
} // namespace
