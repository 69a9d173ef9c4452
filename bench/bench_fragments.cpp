// Fragment materials: generating the shaders of 100 distinct descriptors (each with a vertex and a pixel program
// assembled from the standard fragments), and retrieving them again from the material's shader cache.
#include "NiEngineStartup.h"
#include "NiFragmentMaterial.h"
#include "NiFragmentShaderInstanceDescriptor.h"
#include "NiGPUProgramCache.h"
#include "NiMainLibrary.h"
#include "NiMaterialNodeGraph.h"
#include "NiShaderConstantMap.h"
#include "NiStandardFragmentLibrary.h"

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace
{
// Times a fragment material building shaders and handing back ones it already holds, with no real
// shader compiler involved. World() starts the engine once and keeps the fragment library and the
// descriptors that both benchmarks share, while MakeMaterial supplies a material with its own
// empty program caches. The material's overrides provide the steps of a build: a one-pass plan, a
// node graph for each program, and a shader that records its programs and constant maps. The cold
// run therefore needs a new material in each iteration, and the cached run needs one that was
// filled before timing starts.
constexpr std::uint32_t kDescriptorCount = 100;

// Keeps programs by name without compiling: the benchmark measures the engine side. Like a real cache it
// accepts fragment bodies written for its own profile and for the profiles below it.
class BenchProgramCache : public NiGPUProgramCache
{
public:
    // The order of the targets matters: GetProfile returns the first one, so a cache made with
    // {"vs_2_0", "vs_1_1"} reports vs_2_0 as its own profile. The list must hold at least one
    // entry.
    BenchProgramCache(NiGPUProgram::ProgramType eType, std::initializer_list<const char*> kTargets)
        : m_eType(eType), m_kLanguage("hlsl"), m_kPlatform("DX9")
    {
        for (const char* pcTarget : kTargets)
            m_kTargets.emplace_back(pcTarget);
    }
    NiGPUProgram* FindProgram(const char* pcName, NiTObjectSet<NiMaterialResource>&) override
    {
        // Uses find and not operator[], so a miss returns null without leaving an empty entry
        // behind. The cast gives both arms of the conditional the same raw pointer type.
        auto kIter = m_kPrograms.find(pcName);
        return kIter == m_kPrograms.end() ? nullptr : static_cast<NiGPUProgram*>(kIter->second);
    }
    NiGPUProgram* GenerateProgram(const char* pcName, const char*, NiTObjectSet<NiMaterialResource>&) override
    {
        // Creates the entry or reuses the one of that name; in the second case the assignment
        // drops the cache's reference to the earlier program. The map's reference keeps the
        // returned raw pointer alive.
        NiRefPtr<NiGPUProgram>& spProgram = m_kPrograms[pcName];
        spProgram = new NiGPUProgram(m_eType);
        return spProgram;
    }
    const NiInternedString* GetTargets(std::uint32_t& uiCount) const override
    {
        uiCount = static_cast<std::uint32_t>(m_kTargets.size());
        // The pointer leads into m_kTargets, which is filled only in the constructor, so it stays
        // valid as long as the cache does.
        return m_kTargets.data();
    }
    NiInternedString GetProfile() const override { return m_kTargets.front(); }
    bool SetWorkingDirectory(const NiInternedString&) override { return true; }
    NiInternedString GetLanguage() const override { return m_kLanguage; }
    NiInternedString GetPlatform() const override { return m_kPlatform; }
    bool Load() override { return true; }
    bool Save() override { return true; }
    bool ReleasePrograms() override
    {
        // Drops only the cache's references. A program that a shader still holds in m_aspPrograms
        // outlives this call.
        m_kPrograms.clear();
        return true;
    }

private:
    NiGPUProgram::ProgramType m_eType;
    std::vector<NiInternedString> m_kTargets;
    NiInternedString m_kLanguage;
    NiInternedString m_kPlatform;
    // The keys are owned strings, so a name passed from a caller's local buffer may go away after
    // the call.
    std::map<std::string, NiRefPtr<NiGPUProgram>> m_kPrograms;
};

// Accepts entries, stores none and answers 0, so a build pays for the calls that bind uniforms but
// not for keeping them.
class BenchConstantMap : public NiShaderConstantMap
{
public:
    std::uint32_t AddPredefinedEntry(const char*, std::uint32_t, std::uint32_t, const char*) override { return 0; }
    std::uint32_t AddObjectEntry(const char*, std::uint32_t, const char*, std::uint32_t, std::uint32_t) override
    {
        return 0;
    }
};

class BenchFragmentShader : public NiShader
{
public:
    // Copies the descriptor into the instance that GetInstanceDescriptor hands out, so the shader
    // carries the descriptor it was made for.
    explicit BenchFragmentShader(const NiMaterialDescriptor& kDescriptor) { m_kInstance.m_kDescriptor = kDescriptor; }
    bool SupportsPassPrograms() override { return true; }
    bool AppendRenderPass(std::uint32_t& uiPass) override
    {
        // Hands out the index before counting up: the first call gives 0 and leaves m_uiPasses at
        // 1, after which SetPassProgram accepts pass 0 only.
        uiPass = m_uiPasses++;
        return true;
    }
    bool SetPassProgram(std::uint32_t uiPass, NiGPUProgram* pkProgram, std::uint32_t&) override
    {
        if (uiPass >= m_uiPasses || !pkProgram)
            return false;
        // The mask keeps the index within the two slots. Slots are kept by program type and not by
        // pass, which is enough for the single pass that PlanPasses makes.
        m_aspPrograms[pkProgram->GetProgramType() & 1] = pkProgram;
        return true;
    }
    NiShaderConstantMap* GetPassConstantMap(std::uint32_t, std::uint32_t uiType) override
    {
        if (uiType > 1)
            return nullptr;
        // Each type's map is made on the first request and then kept, so later requests add to the
        // same map. The shader owns it and the caller gets a plain pointer.
        if (!m_aspMaps[uiType])
            m_aspMaps[uiType] = new BenchConstantMap;
        return m_aspMaps[uiType];
    }
    NiShaderInstanceDescriptor* GetInstanceDescriptor() override { return &m_kInstance; }

private:
    NiFragmentShaderInstanceDescriptor m_kInstance;
    std::uint32_t m_uiPasses = 0;
    NiRefPtr<NiGPUProgram> m_aspPrograms[2];
    NiRefPtr<NiShaderConstantMap> m_aspMaps[2];
};

// One pass: world transform and projection in the vertex program, a light colour scaled in the pixel program.
class BenchFragmentMaterial : public NiFragmentMaterial
{
public:
    explicit BenchFragmentMaterial(NiMaterialFragmentLibrary* pkLibrary)
        : NiFragmentMaterial(pkLibrary, "BenchFragmentMaterial", 12, 12, false)
    {
    }
    bool BuildDescriptor(NiGeometry*, const NiSkinInstance*, const NiActiveProperties*, const NiEffectState*,
                         NiMaterialDescriptor&) override
    {
        // The benchmarks pass finished descriptors straight to GenerateShader, so there is no
        // geometry or property state to derive one from.
        return false;
    }
    std::uint32_t PlanPasses(const NiMaterialDescriptor& kDescriptor, NiRenderPassDescriptor* pkPasses, std::uint32_t,
                             std::uint32_t& uiCount) override
    {
        // Both programs get the whole descriptor, so each is later named after the same one. The
        // caller's array must have room for at least one pass.
        pkPasses[0].m_kVertexDescriptor = kDescriptor;
        pkPasses[0].m_kPixelDescriptor = kDescriptor;
        uiCount = 1;
        return 0;
    }
    NiGPUProgram* GenerateVertexProgram(const NiMaterialDescriptor& kDescriptor,
                                        NiTObjectSet<NiMaterialResource>& kUniforms) override
    {
        // The graph runs from producers to consumer: the local position and the world matrix enter
        // TransformPosition, its world position and the view-projection matrix enter
        // ProjectPositionWorldToProj, and the projected position reaches the vertex output. Nodes
        // are added first and connected afterwards.
        NiRefPtr<NiMaterialNodeGraph> spGraph = new NiMaterialNodeGraph(GetProgramCache(0));
        NiRefPtr<NiMaterialResourceProducerNode> spIn = new NiMaterialResourceProducerNode("VertexIn", "Vertex");
        NiRefPtr<NiMaterialResourceProducerNode> spUniforms = new NiMaterialResourceProducerNode("Uniforms", "Uniform");
        NiRefPtr<NiMaterialResourceConsumerNode> spOut = new NiMaterialResourceConsumerNode("VertexOut", "Vertex");
        spGraph->AddNode(spIn);
        spGraph->AddNode(spUniforms);
        spGraph->AddNode(spOut);
        NiMaterialResource* pkPosition = spIn->AddOutputResource("float3", "Position", "Local", "Position");
        NiMaterialResource* pkWorld = AddPredefinedUniform(spUniforms, 5, 0, 1, 0);
        NiMaterialResource* pkViewProj = AddPredefinedUniform(spUniforms, 9, 0, 1, 0);
        NiMaterialNode* pkTransform = FindFragment("TransformPosition");
        NiMaterialNode* pkProject = FindFragment("ProjectPositionWorldToProj");
        spGraph->AddNode(pkTransform);
        spGraph->AddNode(pkProject);
        NiMaterialResource* pkOut = spOut->AddInputResource("float4", "Position", "World", "PosProjected");
        spGraph->ConnectToInput(pkPosition, "Position", pkTransform);
        spGraph->ConnectToInput(pkWorld, "World", pkTransform);
        // The two fragments name the shared value differently, WorldPos on the way out and
        // WorldPosition on the way in, so both names have to be given.
        spGraph->ConnectByName("WorldPos", pkTransform, "WorldPosition", pkProject);
        spGraph->ConnectToInput(pkViewProj, "ViewProjection", pkProject);
        spGraph->ConnectFromOutput("ProjPos", pkProject, pkOut);
        char acName[NiMaterialDescriptor::NAME_SIZE];
        // The descriptor supplies the program's name, and BenchProgramCache files programs by
        // name, so two descriptors giving the same name would share one entry.
        kDescriptor.GetName(acName);
        return spGraph->GenerateProgram(acName, 0, kUniforms);
    }
    NiGPUProgram* GeneratePixelProgram(const NiMaterialDescriptor& kDescriptor,
                                       NiTObjectSet<NiMaterialResource>& kUniforms) override
    {
        // Built like the vertex graph but with uniforms as the only producer: the colour passes
        // through SaturateFloat4 to the pixel output, and nothing is read from the vertex stage.
        NiRefPtr<NiMaterialNodeGraph> spGraph = new NiMaterialNodeGraph(GetProgramCache(1));
        NiRefPtr<NiMaterialResourceProducerNode> spUniforms = new NiMaterialResourceProducerNode("Uniforms", "Uniform");
        NiRefPtr<NiMaterialResourceConsumerNode> spOut = new NiMaterialResourceConsumerNode("PixelOut", "Pixel");
        spGraph->AddNode(spUniforms);
        spGraph->AddNode(spOut);
        NiMaterialResource* pkColor = AddObjectUniform(spUniforms, 6, 2, 0, "Point", 1);
        NiMaterialNode* pkSaturate = FindFragment("SaturateFloat4");
        spGraph->AddNode(pkSaturate);
        NiMaterialResource* pkOut = spOut->AddInputResource("float4", "Color", nullptr, "Color");
        spGraph->ConnectToInput(pkColor, "V1", pkSaturate);
        spGraph->ConnectFromOutput("Output", pkSaturate, pkOut);
        char acName[NiMaterialDescriptor::NAME_SIZE];
        kDescriptor.GetName(acName);
        // The local references to the graph and its nodes end here; the program survives because
        // the cache keeps a reference to it.
        return spGraph->GenerateProgram(acName, 1, kUniforms);
    }
    NiShader* CreateShader(const NiMaterialDescriptor& kDescriptor) override
    {
        return new BenchFragmentShader(kDescriptor);
    }
    bool SetupShaderDeclaration(NiShader*, const NiMaterialDescriptor&, const NiRenderPassDescriptor*,
                                std::uint32_t) override
    {
        // Nothing is drawn, so there is no vertex declaration to set up.
        return true;
    }
};

struct FragmentBenchWorld
{
    NiRefPtr<NiMaterialFragmentLibrary> spLibrary;
    std::vector<NiMaterialDescriptor> kDescriptors;

    FragmentBenchWorld()
    {
        // The library is registered before the engine starts, and the fragments are created only
        // once the engine is running.
        NiMainLibrary::Register();
        NiEngineStartup();
        spLibrary = NiStandardFragmentLibrary::Create();
        for (std::uint32_t ui = 0; ui < kDescriptorCount; ++ui)
        {
            NiMaterialDescriptor kDescriptor;
            kDescriptor.SetIdentifier("BenchMaterialDescriptor");
            // The product wraps at 32 bits, and the odd multiplier keeps the words of different
            // indices distinct: 1 gives 0x9E3779B1 and 2 gives 0x3C6EF362. Word 1 holds the plain
            // index, which alone sets the descriptors apart.
            kDescriptor.SetWord(0, ui * 0x9E3779B1u);
            kDescriptor.SetWord(1, ui);
            kDescriptors.push_back(kDescriptor);
        }
    }

    NiRefPtr<BenchFragmentMaterial> MakeMaterial() const
    {
        // Materials share the fragment library but not their program caches, so programs made for
        // one are not found by the next.
        NiRefPtr<BenchFragmentMaterial> spMaterial = new BenchFragmentMaterial(spLibrary);
        // Slots 0 and 1 must match the GetProgramCache(0) and GetProgramCache(1) calls in the
        // vertex and pixel generators.
        spMaterial->SetProgramCache(new BenchProgramCache(NiGPUProgram::PROGRAM_VERTEX, {"vs_2_0", "vs_1_1"}), 0);
        spMaterial->SetProgramCache(new BenchProgramCache(NiGPUProgram::PROGRAM_PIXEL, {"ps_2_0", "ps_1_4", "ps_1_1"}),
                                    1);
        return spMaterial;
    }
};

FragmentBenchWorld& World()
{
    // Built on the first call, so the engine starts when a benchmark first needs it and both
    // benchmarks then use the same world.
    static FragmentBenchWorld s_kWorld;
    return s_kWorld;
}

// Cold: every descriptor is planned, both programs are assembled and "compiled", and the uniforms are bound.
void BM_FragmentShaderCold(benchmark::State& kState)
{
    FragmentBenchWorld& kWorld = World();
    for (auto _ : kState)
    {
        // A new material is needed in each iteration, since a used one would answer from its
        // shader cache. Making it is kept out of the timing.
        kState.PauseTiming();
        NiRefPtr<BenchFragmentMaterial> spMaterial = kWorld.MakeMaterial();
        kState.ResumeTiming();
        for (const NiMaterialDescriptor& kDescriptor : kWorld.kDescriptors)
        {
            NiShader* pkShader = spMaterial->GenerateShader(kDescriptor);
            if (!pkShader)
            {
                kState.SkipWithError("no shader generated");
                return;
            }
            benchmark::DoNotOptimize(pkShader);
        }
        kState.PauseTiming();
        // Released by hand while the timer is stopped; left to the end of the scope, the
        // destruction would fall into the timed part.
        spMaterial = nullptr;
        kState.ResumeTiming();
    }
    kState.SetItemsProcessed(kState.iterations() * kDescriptorCount);
}
BENCHMARK(BM_FragmentShaderCold)->Unit(benchmark::kMicrosecond);

// Cached: the shaders exist; each request is one hash and a short bucket scan (must stay below 1 us each).
void BM_FragmentShaderCached(benchmark::State& kState)
{
    FragmentBenchWorld& kWorld = World();
    NiRefPtr<BenchFragmentMaterial> spMaterial = kWorld.MakeMaterial();
    for (const NiMaterialDescriptor& kDescriptor : kWorld.kDescriptors)
    {
        // This untimed pass fills the shader cache and checks every result, so the timed loop can
        // go without a check.
        if (!spMaterial->GenerateShader(kDescriptor))
        {
            kState.SkipWithError("no shader generated");
            return;
        }
    }
    for (auto _ : kState)
    {
        for (const NiMaterialDescriptor& kDescriptor : kWorld.kDescriptors)
            benchmark::DoNotOptimize(spMaterial->GenerateShader(kDescriptor));
    }
    // One iteration makes 100 requests, so a limit of 1 us per request means less than 100 us in
    // the reported iteration time.
    kState.SetItemsProcessed(kState.iterations() * kDescriptorCount);
}
BENCHMARK(BM_FragmentShaderCached)->Unit(benchmark::kMicrosecond);
} // namespace
