// Test helpers for fragment materials: a material whose subclass parts (descriptor, pass plan, programs, shader)
// are set by the test, and descriptor builders.
#pragma once

#include "NiFakeFragmentShader.h"
#include "NiFragmentMaterial.h"
#include "NiGPUProgram.h"

#include <functional>
#include <vector>

// Words left out are written as 0, so descriptors built from the same identifier and leading words
// agree in all four words set here.
inline NiMaterialDescriptor NiMakeTestDescriptor(const char* pcIdentifier, std::uint32_t uiW0, std::uint32_t uiW1 = 0,
                                                 std::uint32_t uiW2 = 0, std::uint32_t uiW3 = 0)
{
    NiMaterialDescriptor kDescriptor;
    kDescriptor.SetIdentifier(pcIdentifier);
    kDescriptor.SetWord(0, uiW0);
    kDescriptor.SetWord(1, uiW1);
    kDescriptor.SetWord(2, uiW2);
    kDescriptor.SetWord(3, uiW3);
    return kDescriptor;
}

// A fragment material whose overrides count or record most requests and then answer from the
// public fields. A test sets those fields before using the material and reads the counters
// afterwards; with nothing set, the overrides succeed with one simple pass.
class NiTestFragmentMaterial : public NiFragmentMaterial
{
public:
    using PlanFunction = std::function<std::uint32_t(const NiMaterialDescriptor&, NiRenderPassDescriptor*,
                                                     std::uint32_t, std::uint32_t&)>;
    using ProgramFunction =
        std::function<NiGPUProgram*(const NiMaterialDescriptor&, NiTObjectSet<NiMaterialResource>&)>;

    explicit NiTestFragmentMaterial(NiMaterialFragmentLibrary* pkLibrary, const char* pcName = "TestFragmentMaterial",
                                    bool bAttachDefaultCaches = false)
        : NiFragmentMaterial(pkLibrary, pcName, 12, 12, bAttachDefaultCaches)
    {
    }

    bool BuildDescriptor(NiGeometry*, const NiSkinInstance*, const NiActiveProperties*, const NiEffectState*,
                         NiMaterialDescriptor& kDescriptor) override
    {
        // The geometry and its state are ignored, so changing m_kStateDescriptor is how a test
        // simulates a change of state. The descriptor is written even when m_bBuildResult makes
        // the call fail.
        ++m_uiBuildCalls;
        kDescriptor = m_kStateDescriptor;
        return m_bBuildResult;
    }

    std::uint32_t PlanPasses(const NiMaterialDescriptor& kDescriptor, NiRenderPassDescriptor* pkPasses,
                             std::uint32_t uiMaxPasses, std::uint32_t& uiPassCount) override
    {
        ++m_uiPlanCalls;
        // A plan set by the test takes over completely and must fill the passes and the pass count
        // itself.
        if (m_kPlan)
            return m_kPlan(kDescriptor, pkPasses, uiMaxPasses, uiPassCount);
        // The default plan writes pass 0, so the caller must offer room for at least one. Word 0
        // carries over to both descriptors: state words 1 and 2 therefore ask for different vertex
        // and pixel programs.
        pkPasses[0].m_kVertexDescriptor = NiMakeTestDescriptor("TestVertex", kDescriptor.GetWord(0));
        pkPasses[0].m_kPixelDescriptor = NiMakeTestDescriptor("TestPixel", kDescriptor.GetWord(0));
        uiPassCount = 1;
        return 0;
    }

    NiGPUProgram* GenerateVertexProgram(const NiMaterialDescriptor& kDescriptor,
                                        NiTObjectSet<NiMaterialResource>& kUniforms) override
    {
        // Recorded before the program is made, so a request shows up even when m_kVertex answers
        // with null.
        m_kVertexRequests.push_back(kDescriptor);
        return m_kVertex ? m_kVertex(kDescriptor, kUniforms) : new NiGPUProgram(NiGPUProgram::PROGRAM_VERTEX);
    }

    NiGPUProgram* GeneratePixelProgram(const NiMaterialDescriptor& kDescriptor,
                                       NiTObjectSet<NiMaterialResource>& kUniforms) override
    {
        m_kPixelRequests.push_back(kDescriptor);
        return m_kPixel ? m_kPixel(kDescriptor, kUniforms) : new NiGPUProgram(NiGPUProgram::PROGRAM_PIXEL);
    }

    NiShader* CreateShader(const NiMaterialDescriptor& kDescriptor) override
    {
        // Counted before the refusal below, so tests can see repeated attempts after a failed
        // creation.
        ++m_uiCreateCalls;
        if (!m_bCreateResult)
            return nullptr;
        NiFakeFragmentShader* pkShader = new NiFakeFragmentShader(kDescriptor);
        // The hook runs before the caller sees the shader, so whatever it sets is in place from
        // the first use.
        if (m_kConfigureShader)
            m_kConfigureShader(pkShader);
        m_pkLastShader = pkShader;
        return pkShader;
    }

    bool SetupShaderDeclaration(NiShader*, const NiMaterialDescriptor&, const NiRenderPassDescriptor*,
                                std::uint32_t) override
    {
        return m_bDeclarationResult;
    }

    NiMaterialDescriptor m_kStateDescriptor = NiMakeTestDescriptor("TestMaterial", 1);
    bool m_bBuildResult = true;
    bool m_bCreateResult = true;
    bool m_bDeclarationResult = true;
    // An empty function selects the default answer of the matching override.
    PlanFunction m_kPlan;
    ProgramFunction m_kVertex;
    ProgramFunction m_kPixel;
    std::function<void(NiFakeFragmentShader*)> m_kConfigureShader;

    std::uint32_t m_uiBuildCalls = 0;
    std::uint32_t m_uiPlanCalls = 0;
    std::uint32_t m_uiCreateCalls = 0;
    // Requests are kept in call order with repeats, so the length tells how often a program was
    // generated rather than reused.
    std::vector<NiMaterialDescriptor> m_kVertexRequests;
    std::vector<NiMaterialDescriptor> m_kPixelRequests;
    // The last shader made; only valid while something holds it.
    NiFakeFragmentShader* m_pkLastShader = nullptr;
};
