// The standard material's vertex and pixel program generators: which fragments each descriptor joins, how the
// program interfaces are declared, and that every program planned for a table of representative render states
// compiles with the HLSL front end.
#include "FragmentMaterialTestObjects.h"
#include "NiShaderConstantLookup.h"
#include "NiStandardFragmentLibrary.h"
#include "NiStandardMaterial.h"
#include "ShaderGenerationTestObjects.h"
#include "StandardMaterialStates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
using StdProgramBits = NiStandardMaterialDescriptorBits;
using StdProgramFields = std::vector<std::pair<StdProgramBits::Field, std::uint32_t>>;

// Fields are written in list order on top of a descriptor made by NiMakeTestDescriptor with 0, so
// a test names just the fields it cares about. The identifier tells whether the result describes a
// vertex or a pixel program.
NiMaterialDescriptor StdProgramDescriptor(const char* pcIdentifier, const StdProgramFields& kFields)
{
    NiMaterialDescriptor kDescriptor = NiMakeTestDescriptor(pcIdentifier, 0);
    // Each pair holds the field and its value, so {B::VP_POINT_LIGHTS, 2} ends up as
    // Set(kDescriptor, B::VP_POINT_LIGHTS, 2).
    for (const auto& kField : kFields)
        StdProgramBits::Set(kDescriptor, kField.first, kField.second);
    return kDescriptor;
}

// Pass VP_ fields here and PP_ fields to StdPixelDescriptor. Both kinds share the one Field type,
// so the compiler does not stop a mix-up.
NiMaterialDescriptor StdVertexDescriptor(const StdProgramFields& kFields)
{
    return StdProgramDescriptor("NiStandardVertexProgramDescriptor", kFields);
}

NiMaterialDescriptor StdPixelDescriptor(const StdProgramFields& kFields)
{
    return StdProgramDescriptor("NiStandardPixelProgramDescriptor", kFields);
}

// One call of Main: the fragment and its arguments (inputs, then outputs) without blanks.
struct StdProgramCall
{
    std::string kName;
    // Outputs follow inputs without any mark between them. Where the inputs end is known only from
    // the fragment in the library, which StdProgramFlow looks up.
    std::vector<std::string> kArgs;
};

// Reads the generated text line by line as a small state machine: a "Function call #" comment arms
// it, the lines after it are joined until the text ends in ");", and the joined call is then cut
// into a name and arguments. Text outside such a stretch is ignored, so a plain assignment like
// "Out.UVSet0 = In.UVSet0;" gives no call, and the tests search the text for those.
std::vector<StdProgramCall> StdProgramParseCalls(const std::string& kText)
{
    std::vector<StdProgramCall> kCalls;
    std::istringstream kLines(kText);
    std::string kLine;
    std::string kCurrent;
    bool bInCall = false;
    while (std::getline(kLines, kLine))
    {
        // Comparing rfind at position 0 with 0 is a starts-with test. The tab belongs to the
        // pattern, so the comment has to be indented by exactly one tab to be recognised.
        if (kLine.rfind("\t// Function call #", 0) == 0)
        {
            bInCall = true;
            // Drops whatever an earlier call left behind; the text must be empty here because the
            // check for temporaries below relies on it.
            kCurrent.clear();
            continue;
        }
        if (!bInCall)
            continue;
        // Temporaries are declared between the comment and the call line; a long call continues on more lines.
        if (kCurrent.empty() && kLine.find('(') == std::string::npos)
            continue;
        // Lines are joined without a separator. An argument list broken after a comma still splits
        // correctly, since blanks are dropped later anyway.
        kCurrent += kLine;
        // The size check comes first because size() - 2 would wrap around for a text shorter than
        // two characters. A call that has not yet reached ");" keeps collecting.
        if (kCurrent.size() < 2 || kCurrent.compare(kCurrent.size() - 2, 2, ");") != 0)
            continue;
        bInCall = false;
        StdProgramCall kCall;
        // The first bracket ends the name. Brackets further on belong to arguments such as
        // float3(0.0, 0.0, 0.0).
        const std::size_t uiOpen = kCurrent.find('(');
        for (char c : kCurrent.substr(0, uiOpen))
        {
            if (c != ' ')
                kCall.kName += c;
        }
        std::string kArg;
        // Bracket depth inside the argument list; zero means the character stands directly between
        // the arguments of the call itself.
        int iDepth = 0;
        // The length leaves out the name, the opening bracket and the closing ");". For "F(a, b);"
        // the size is 8 and uiOpen is 1, so 4 characters from index 2 are taken: "a, b".
        for (char c : kCurrent.substr(uiOpen + 1, kCurrent.size() - uiOpen - 3))
        {
            if (c == ' ' || c == '\n')
                continue;
            // Only a comma outside inner brackets separates arguments, so "float3(0.0, 0.0, 0.0)"
            // stays one argument and is stored as "float3(0.0,0.0,0.0)".
            if (c == ',' && iDepth == 0)
            {
                kCall.kArgs.push_back(kArg);
                kArg.clear();
                continue;
            }
            iDepth += c == '(' ? 1 : (c == ')' ? -1 : 0);
            kArg += c;
        }
        // The last argument has no comma after it and must be added here. A call with an empty
        // list therefore yields one empty argument rather than none.
        kCall.kArgs.push_back(kArg);
        kCalls.push_back(kCall);
    }
    return kCalls;
}

// The fragment names Main calls, sorted.
std::vector<std::string> StdProgramCalls(const std::string& kText)
{
    // Repeated calls stay in the list, so comparing it with an expected list also checks how often
    // each fragment is called, and StdProgramCount can count them.
    std::vector<std::string> kNames;
    for (const StdProgramCall& kCall : StdProgramParseCalls(kText))
        kNames.push_back(kCall.kName);
    std::sort(kNames.begin(), kNames.end());
    return kNames;
}

// Brings an expected list into the same order as StdProgramCalls, so a test can name the fragments
// in reading order and does not depend on the order of calls in Main. The list is taken by value
// because it is sorted in place.
std::vector<std::string> StdProgramSorted(std::vector<std::string> kNames)
{
    std::sort(kNames.begin(), kNames.end());
    return kNames;
}

// The data flow of a program as nested calls: the value written to an output member is shown as the fragment
// calls that compute it, e.g. "MultiplyFloat3(In.UVSet0,...)"; an output of a fragment with several outputs
// carries its name after a dot.
class StdProgramFlow
{
public:
    // Records for every variable a call writes which call wrote it. The call text does not tell
    // inputs from outputs, so the library's input count decides where the outputs begin; the same
    // library that generated the program must be passed.
    StdProgramFlow(const std::string& kText, const NiMaterialFragmentLibrary* pkLibrary)
        : m_kCalls(StdProgramParseCalls(kText))
    {
        for (std::size_t ui = 0; ui < m_kCalls.size(); ++ui)
        {
            const NiMaterialFragmentNode* pkFragment = pkLibrary->FindFragment(m_kCalls[ui].kName.c_str(), false);
            if (!pkFragment)
                continue;
            const std::uint32_t uiInputs = pkFragment->GetInputCount();
            m_kInputCounts.push_back(uiInputs);
            for (std::uint32_t uiOutput = 0; uiOutput < pkFragment->GetOutputCount(); ++uiOutput)
            {
                // Stops when the parsed call has fewer arguments than the fragment declares, which
                // keeps the index below within kArgs.
                if (uiInputs + uiOutput >= m_kCalls[ui].kArgs.size())
                    break;
                // Stays empty for a fragment with one output, so its call reads as a plain value.
                // With several outputs the suffix is needed to tell, for example, ".Color" from
                // ".Opacity" of the same SplitColorAndOpacity call.
                std::string kSuffix;
                if (pkFragment->GetOutputCount() > 1)
                    kSuffix = std::string(".") + pkFragment->GetOutput(uiOutput)->GetVariable().GetString();
                // With three inputs, output 0 is argument 3 and output 1 is argument 4. If two
                // calls write the same variable, the later one replaces the earlier.
                m_kProducers[m_kCalls[ui].kArgs[uiInputs + uiOutput]] = {ui, kSuffix};
            }
        }
    }

    // Takes the member name without "Out.". A member that no call writes comes back as "Out." plus
    // its name, which is also what a plain assignment in Main gives.
    std::string Of(const std::string& kMember) const { return Expression("Out." + kMember); }

private:
    // Works backwards from a value to the call that wrote it and expands the inputs of that call
    // in the same way. The recursion ends at arguments no call wrote, such as In members, uniforms
    // and literals. A call whose result is used twice is written out twice, which is why the
    // expected strings repeat whole subexpressions.
    std::string Expression(const std::string& kArg) const
    {
        const auto kFound = m_kProducers.find(kArg);
        if (kFound == m_kProducers.end())
            return kArg;
        const StdProgramCall& kCall = m_kCalls[kFound->second.first];
        std::string kText = kCall.kName + "(";
        for (std::uint32_t ui = 0; ui < m_kInputCounts[kFound->second.first]; ++ui)
            kText += (ui ? "," : "") + Expression(kCall.kArgs[ui]);
        return kText + ")" + kFound->second.second;
    }

    std::vector<StdProgramCall> m_kCalls;
    std::vector<std::uint32_t> m_kInputCounts;
    // Maps a written variable to the index of its call in m_kCalls and the output suffix to print
    // after that call.
    std::map<std::string, std::pair<std::size_t, std::string>> m_kProducers;
};

std::size_t StdProgramCount(const std::vector<std::string>& kCalls, const char* pcName)
{
    return static_cast<std::size_t>(std::count(kCalls.begin(), kCalls.end(), pcName));
}

// Members of the structure as "variable : SEMANTICn", in declaration order.
std::vector<std::string> StdProgramMembers(const std::string& kText, const char* pcStruct)
{
    std::vector<std::string> kMembers;
    // The header is matched together with its line breaks, so "struct Input" finds neither a
    // longer name nor a use of the type elsewhere. A structure that is not there gives an empty
    // list.
    const std::size_t uiStart = kText.find(std::string("struct ") + pcStruct + "\n{\n");
    if (uiStart == std::string::npos)
        return kMembers;
    std::istringstream kLines(kText.substr(uiStart));
    std::string kLine;
    // Two reads skip the "struct" line and the opening brace, so that the loop starts at the first
    // member.
    std::getline(kLines, kLine);
    std::getline(kLines, kLine);
    while (std::getline(kLines, kLine) && kLine.rfind("};", 0) != 0)
    {
        // "float4 UVSet1 : TEXCOORD1;" is read as four words and becomes "UVSet1 : TEXCOORD1", the
        // last character being the semicolon. The type is dropped, so tests that care about it
        // search the program text. Lines with fewer than four words are skipped.
        std::istringstream kWords(kLine);
        std::string kType, kVariable, kColon, kSemantic;
        if (kWords >> kType >> kVariable >> kColon >> kSemantic)
            kMembers.push_back(kVariable + " : " + kSemantic.substr(0, kSemantic.size() - 1));
    }
    return kMembers;
}

bool StdProgramContains(const std::vector<std::string>& kList, const std::string& kEntry)
{
    return std::find(kList.begin(), kList.end(), kEntry) != kList.end();
}

} // namespace

// Sets up a standard material on the standard fragment library with one recording program cache
// for vertex and one for pixel programs. Tests call Vertex or Pixel with a descriptor, then read
// the generated text from the cache and the uniforms from m_kUniforms. The defaults are shader
// model 3; UseProfiles switches the target in the middle of a test.
class NiStandardMaterialProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The library has to exist before the material that is built on it, and UseProfiles needs
        // the material, so the order of these three lines matters.
        m_spLibrary = NiStandardFragmentLibrary::Create();
        m_spMaterial = new NiStandardMaterial(m_spLibrary, false);
        UseProfiles("vs_3_0", "ps_3_0");
    }

    // Replaces both caches of the material. The new ones start without requests, so texts and
    // request counts from before the call are no longer reachable through the fixture.
    void UseProfiles(const char* pcVertexProfile, const char* pcPixelProfile)
    {
        // Ordered from the highest profile to the lowest; From relies on this to return a profile
        // together with the lower ones.
        static const std::vector<const char*> s_kVertexTargets = {"vs_3_0", "vs_2_0", "vs_1_1"};
        static const std::vector<const char*> s_kPixelTargets = {"ps_3_0", "ps_2_0", "ps_1_4", "ps_1_1"};
        // "ps_2_0" gives ps_2_0, ps_1_4 and ps_1_1. A profile that is not in the list gives an
        // empty vector.
        auto From = [](const std::vector<const char*>& kTargets, const char* pcProfile)
        {
            // One side is turned into a std::string so that the characters are compared; two const
            // char pointers would be compared by address.
            auto kStart =
                std::find_if(kTargets.begin(), kTargets.end(),
                             [pcProfile](const char* pcTarget) { return std::string(pcTarget) == pcProfile; });
            return std::vector<const char*>(kStart, kTargets.end());
        };
        m_spVertexCache = NiMakeCompilingProgramCache(NiGPUProgram::PROGRAM_VERTEX, pcVertexProfile,
                                                      From(s_kVertexTargets, pcVertexProfile));
        m_spPixelCache = NiMakeCompilingProgramCache(NiGPUProgram::PROGRAM_PIXEL, pcPixelProfile,
                                                     From(s_kPixelTargets, pcPixelProfile));
        // Index 0 is the vertex program and 1 the pixel program, the same numbers that
        // IsFailedProgramDescriptor takes in the tests below.
        m_spMaterial->SetProgramCache(m_spVertexCache, 0);
        m_spMaterial->SetProgramCache(m_spPixelCache, 1);
    }

    // Empties m_kUniforms before generating, so FindUniform sees just the uniforms of the latest
    // program. Look at what FindUniform returned before calling Vertex or Pixel again. Null means
    // no program could be made.
    NiGPUProgram* Vertex(const NiMaterialDescriptor& kDescriptor)
    {
        m_kUniforms.RemoveAll();
        return m_spMaterial->GenerateVertexProgram(kDescriptor, m_kUniforms);
    }

    NiGPUProgram* Pixel(const NiMaterialDescriptor& kDescriptor)
    {
        m_kUniforms.RemoveAll();
        return m_spMaterial->GeneratePixelProgram(kDescriptor, m_kUniforms);
    }

    // The text the cache compiled for the descriptor (also when a later request found the program cached).
    static std::string TextOf(const NiFakeGPUProgramCache* pkCache, const NiMaterialDescriptor& kDescriptor)
    {
        char acName[NiMaterialDescriptor::NAME_SIZE];
        kDescriptor.GetName(acName);
        // Requests are matched by the name built from the descriptor, and the first match wins. An
        // empty string means this cache was never asked for the descriptor.
        for (const NiFakeGPUProgramCache::Request& kRequest : pkCache->GetRequests())
        {
            if (kRequest.kName == acName)
                return kRequest.kText;
        }
        return std::string();
    }

    // Message for failed assertions: the errors and text of the newest request. A generation that
    // fails before it reaches the cache adds no request, so the text shown can then belong to an
    // earlier program.
    static std::string Report(const NiFakeGPUProgramCache* pkCache)
    {
        if (pkCache->GetRequests().empty())
            return "(no program text was generated)";
        return pkCache->GetRequests().back().kErrors + "\n" + pkCache->GetRequests().back().kText;
    }

    // Linear search by variable name in the uniforms of the last Vertex or Pixel call. It returns
    // null when the program has no such uniform, and tests use that as their check.
    const NiMaterialResource* FindUniform(const char* pcVariable) const
    {
        for (std::uint32_t ui = 0; ui < m_kUniforms.GetSize(); ++ui)
        {
            if (m_kUniforms.GetAt(ui)->GetVariable() == pcVariable)
                return m_kUniforms.GetAt(ui);
        }
        return nullptr;
    }

    // Kept beside the material because StdProgramFlow needs the same library to interpret the
    // generated calls.
    NiRefPtr<NiMaterialFragmentLibrary> m_spLibrary;
    NiRefPtr<NiStandardMaterial> m_spMaterial;
    NiRefPtr<NiFakeGPUProgramCache> m_spVertexCache;
    NiRefPtr<NiFakeGPUProgramCache> m_spPixelCache;
    // Filled by the generator and shared by Vertex, Pixel and FindUniform; it describes one
    // program at a time.
    NiTObjectSet<NiMaterialResource> m_kUniforms;
};

TEST_F(NiStandardMaterialProgramTest, ProgramVersionsCountTheStandardLibrary)
{
    // The expected value is 12 in the upper sixteen bits and 1 in the lower: 12 * 65536 + 1 =
    // 786433. Both the vertex and the pixel program carry it, while index 2 gives a plain 1.
    EXPECT_EQ(m_spMaterial->GetProgramVersion(0), (12u << 16) + 1u);
    EXPECT_EQ(m_spMaterial->GetProgramVersion(1), (12u << 16) + 1u);
    EXPECT_EQ(m_spMaterial->GetProgramVersion(2), 1u);
}

TEST_F(NiStandardMaterialProgramTest, PredefinedUniformsNameTheirExtraIndex)
{
    std::uint32_t uiID = 0;
    std::uint32_t uiIndex = 0;
    // The identifier is looked up by name and not written as a number. This must be an ASSERT,
    // since the calls below would otherwise run with an identifier of 0.
    ASSERT_TRUE(NiShaderConstantLookup::FindPredefinedByName("TexTransformShader", uiID, uiIndex));
    NiRefPtr<NiMaterialNode> spNode = new NiMaterialNode;
    // The two calls differ in their last two arguments, the count and the extra index. Extra 0
    // leaves the variable name bare, and extra 2 appends the digit.
    NiMaterialResource* pkPlain = m_spMaterial->AddPredefinedUniform(spNode, uiID, 0, 1, 0);
    NiMaterialResource* pkIndexed = m_spMaterial->AddPredefinedUniform(spNode, uiID, 0, 3, 2);
    ASSERT_NE(pkPlain, nullptr);
    ASSERT_NE(pkIndexed, nullptr);
    EXPECT_STREQ(pkPlain->GetVariable().GetString(), "g_TexTransformShader");
    EXPECT_STREQ(pkIndexed->GetVariable().GetString(), "g_TexTransformShader2");
    // The index goes into the variable name alone; the semantic stays the same for every index,
    // and GetExtra carries the number.
    EXPECT_STREQ(pkIndexed->GetSemantic().GetString(), "TexTransformShader");
    EXPECT_STREQ(pkIndexed->GetType().GetString(), "float4x4");
    EXPECT_FALSE(pkIndexed->GetLabel().Exists());
    EXPECT_EQ(pkIndexed->GetCount(), 3u);
    EXPECT_EQ(pkIndexed->GetSource(), NiMaterialResource::SOURCE_PREDEFINED);
    EXPECT_EQ(pkIndexed->GetExtra(), 2u);
}

TEST_F(NiStandardMaterialProgramTest, UnskinnedFoggedMeshTransformsAndFogs)
{
    using B = StdProgramBits;
    ASSERT_NE(Vertex(StdVertexDescriptor({{B::VP_NORMALS, 1}, {B::VP_FOG, 1}})), nullptr) << Report(m_spVertexCache);
    const std::string kText = m_spVertexCache->GetLastText();
    EXPECT_EQ(StdProgramCalls(kText),
              StdProgramSorted({"TransformPosition", "TransformNormal", "ProjectPositionWorldToViewToProj", "SplitRGBA",
                                "CalculateFog"}));
    const StdProgramFlow kFlow(kText, m_spLibrary);
    // Fog needs the position in view space, so the projection goes through g_View and g_Proj
    // separately and offers ViewPos as a second output beside ProjPos.
    const std::string kProject =
        "ProjectPositionWorldToViewToProj(TransformPosition(In.Position,g_World),g_View,g_Proj)";
    EXPECT_EQ(kFlow.Of("PosProjected"), kProject + ".ProjPos");
    // Linear fog in depth: the fog type literal 3, no range.
    EXPECT_EQ(kFlow.Of("FogOut"),
              "CalculateFog(int(3),SplitRGBA(g_FogDensity).Red," + kProject + ".ViewPos,bool(false),g_FogNearFar)");
    // The full member lists are compared here, so an extra output would fail. The normal is
    // declared as an input and transformed, yet no output carries it.
    const std::vector<std::string> kOutputs = {"PosProjected : POSITION0", "FogOut : FOG0"};
    EXPECT_EQ(StdProgramMembers(kText, "Output"), kOutputs);
    const std::vector<std::string> kInputs = {"Position : POSITION0", "Normal : NORMAL0"};
    EXPECT_EQ(StdProgramMembers(kText, "Input"), kInputs);
    EXPECT_NE(FindUniform("g_FogDensity"), nullptr);
    EXPECT_NE(FindUniform("g_FogNearFar"), nullptr);

    // Without fog no view-space position is needed, and one multiplication by the combined
    // g_ViewProj replaces the two separate matrices.
    ASSERT_NE(Vertex(StdVertexDescriptor({{B::VP_NORMALS, 0}})), nullptr) << Report(m_spVertexCache);
    EXPECT_EQ(StdProgramFlow(m_spVertexCache->GetLastText(), m_spLibrary).Of("PosProjected"),
              "ProjectPositionWorldToProj(TransformPosition(In.Position,g_World),g_ViewProj)");
    EXPECT_NE(FindUniform("g_ViewProj"), nullptr);
}

TEST_F(NiStandardMaterialProgramTest, SkinningDeclaresTheBonePalette)
{
    using B = StdProgramBits;
    const struct
    {
        // Value 1 picks bones through blend indices from a palette of 30; value 2 has no index
        // input and gets by with 4 matrices. In both cases the blend weights are declared.
        std::uint32_t uiSkinning;
        const char* pcFragment;
        const char* pcPalette;
        bool bIndices;
    } akCases[] = {
        {1, "TransformSkinnedPosition", "float4x3 g_BoneMatrix3[30];", true},
        {2, "TransformSkinnedPositionNoIndices", "float4x3 g_BoneMatrix3[4];", false},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcFragment);
        ASSERT_NE(Vertex(StdVertexDescriptor({{B::VP_SKINNING, kCase.uiSkinning}, {B::VP_NORMALS, 1}})), nullptr)
            << Report(m_spVertexCache);
        const std::string kText = m_spVertexCache->GetLastText();
        EXPECT_EQ(StdProgramCalls(kText),
                  StdProgramSorted({kCase.pcFragment, "TransformNormal", "ProjectPositionWorldToProj"}));
        EXPECT_NE(kText.find(kCase.pcPalette), std::string::npos) << kText;
        EXPECT_NE(kText.find("float4x4 g_SkinWorld;"), std::string::npos);
        // A skinned mesh must not also declare the plain world matrix. The semicolon makes this
        // look for the declaration, and "g_SkinWorld;" does not contain the searched text.
        EXPECT_EQ(kText.find("g_World;"), std::string::npos);
        const std::vector<std::string> kInputs = StdProgramMembers(kText, "Input");
        EXPECT_TRUE(StdProgramContains(kInputs, "BlendWeights : BLENDWEIGHT0"));
        EXPECT_EQ(StdProgramContains(kInputs, "BlendIndices : BLENDINDICES0"), kCase.bIndices);
        // The count in the uniform has to agree with the array size in the program text checked
        // above, because the two are produced separately from the text comparison's point of view.
        const NiMaterialResource* pkBones = FindUniform("g_BoneMatrix3");
        ASSERT_NE(pkBones, nullptr);
        EXPECT_EQ(pkBones->GetCount(), kCase.bIndices ? 30u : 4u);
    }
}

TEST_F(NiStandardMaterialProgramTest, TextureCoordinateOutputsShareInputsAndApplyTransforms)
{
    using B = StdProgramBits;
    // Two outputs reading set 0, the second through its texture transform.
    ASSERT_NE(
        Vertex(StdVertexDescriptor(
            {{B::VP_OUTPUT_COUNT, 2}, {B::VPOutputSet(0), 0}, {B::VPOutputSet(1), 0}, {B::VPOutputTransform(1), 1}})),
        nullptr)
        << Report(m_spVertexCache);
    std::string kText = m_spVertexCache->GetLastText();
    // Set 0 is declared once although two outputs read it.
    std::vector<std::string> kInputs = {"Position : POSITION0", "UVSet0 : TEXCOORD0"};
    EXPECT_EQ(StdProgramMembers(kText, "Input"), kInputs);
    std::vector<std::string> kOutputs = {"PosProjected : POSITION0", "UVSet0 : TEXCOORD0", "UVSet1 : TEXCOORD1"};
    EXPECT_EQ(StdProgramMembers(kText, "Output"), kOutputs);
    // Only output 1 goes through a transform. Output 0 is a direct assignment, which the call
    // parser does not see, so the next check searches the text.
    EXPECT_EQ(StdProgramCount(StdProgramCalls(kText), "TexTransformApply"), 1u);
    EXPECT_NE(kText.find("Out.UVSet0 = In.UVSet0;"), std::string::npos) << kText;
    // The uniform is named after the output, UVSet1, although that output reads input set 0. The
    // extra index is likewise 1 and not the number of the set read.
    const NiMaterialResource* pkTransform = FindUniform("UVSet1_TexTransform");
    ASSERT_NE(pkTransform, nullptr);
    EXPECT_STREQ(pkTransform->GetType().GetString(), "float4x4");
    EXPECT_STREQ(pkTransform->GetSemantic().GetString(), "TexTransform");
    EXPECT_EQ(pkTransform->GetSource(), NiMaterialResource::SOURCE_PREDEFINED);
    EXPECT_EQ(pkTransform->GetExtra(), 1u);

    // An output reading set 2 still declares sets 0 and 1.
    ASSERT_NE(Vertex(StdVertexDescriptor({{B::VP_OUTPUT_COUNT, 1}, {B::VPOutputSet(0), 2}})), nullptr)
        << Report(m_spVertexCache);
    kText = m_spVertexCache->GetLastText();
    // Inputs are declared without gaps up to the highest set in use, so set 2 brings in 0 and 1.
    // The output is numbered on its own and stays UVSet0.
    kInputs = {"Position : POSITION0", "UVSet0 : TEXCOORD0", "UVSet1 : TEXCOORD1", "UVSet2 : TEXCOORD2"};
    EXPECT_EQ(StdProgramMembers(kText, "Input"), kInputs);
    EXPECT_NE(kText.find("Out.UVSet0 = In.UVSet2;"), std::string::npos) << kText;
}

TEST_F(NiStandardMaterialProgramTest, SphereMapReflectsInTheVertexProgram)
{
    using B = StdProgramBits;
    // Environment map value 3 needs normals for the reflection, so VP_NORMALS is set with it. One
    // ordinary coordinate is requested too, to show where the projected one is placed.
    ASSERT_NE(Vertex(StdVertexDescriptor(
                  {{B::VP_NORMALS, 1}, {B::VP_ENVIRONMENT_MAP, 3}, {B::VP_OUTPUT_COUNT, 1}, {B::VPOutputSet(0), 0}})),
              nullptr)
        << Report(m_spVertexCache);
    const std::string kText = m_spVertexCache->GetLastText();
    const std::vector<std::string> kCalls = StdProgramCalls(kText);
    // The reflection is built from four fragments, each expected exactly once. The counts do not
    // check the order in which they are called.
    EXPECT_EQ(StdProgramCount(kCalls, "CalculateViewVector"), 1u);
    EXPECT_EQ(StdProgramCount(kCalls, "WorldReflect"), 1u);
    EXPECT_EQ(StdProgramCount(kCalls, "NormalizeFloat3"), 1u);
    EXPECT_EQ(StdProgramCount(kCalls, "ProjectTextureCoordinates"), 1u);
    // The projected coordinate follows the ordinary one.
    const std::vector<std::string> kOutputs = {"PosProjected : POSITION0", "UVSet0 : TEXCOORD0", "UVSet1 : TEXCOORD1"};
    EXPECT_EQ(StdProgramMembers(kText, "Output"), kOutputs);
    // StdProgramMembers drops the type, so the width of the projected coordinate is checked in the
    // text.
    EXPECT_NE(kText.find("float4 UVSet1 : TEXCOORD1;"), std::string::npos);
    // The projection matrix is fetched from the environment map object and not from the predefined
    // constants, hence SOURCE_OBJECT together with an object kind.
    const NiMaterialResource* pkProjection = FindUniform("g_EnvironmentMapWorldProjectionTransform0");
    ASSERT_NE(pkProjection, nullptr);
    EXPECT_EQ(pkProjection->GetSource(), NiMaterialResource::SOURCE_OBJECT);
    EXPECT_EQ(pkProjection->GetObjectKind(),
              static_cast<std::uint32_t>(NiShaderConstantLookup::OBJECT_ENVIRONMENT_MAP));
}

TEST_F(NiStandardMaterialProgramTest, VertexLightingHandsAccumulatorsToThePixelProgram)
{
    using B = StdProgramBits;
    // Two point lights with specular, shaded in the vertex program. VP_VERTEX_SHADING is the field
    // that the pixel-lit test below leaves out.
    ASSERT_NE(Vertex(StdVertexDescriptor({{B::VP_NORMALS, 1},
                                          {B::VP_SPECULAR, 1},
                                          {B::VP_POINT_LIGHTS, 2},
                                          {B::VP_LIGHTING, 1},
                                          {B::VP_VERTEX_SHADING, 1},
                                          {B::VP_LIGHTING_MODE, 1}})),
              nullptr)
        << Report(m_spVertexCache);
    const std::string kText = m_spVertexCache->GetLastText();
    const std::vector<std::string> kCalls = StdProgramCalls(kText);
    // One view vector serves both lights, while the Light fragment is called once per light. The
    // coefficients are computed and combined once, after the lights have been summed up.
    EXPECT_EQ(StdProgramCount(kCalls, "CalculateViewVector"), 1u);
    EXPECT_EQ(StdProgramCount(kCalls, "Light"), 2u);
    EXPECT_EQ(StdProgramCount(kCalls, "ComputeShadingCoefficients"), 1u);
    EXPECT_EQ(StdProgramCount(kCalls, "CompositeFinalRGBAColor"), 1u);
    EXPECT_NE(FindUniform("g_AmbientLight"), nullptr);
    // No texture coordinates are requested here, so the accumulators take the first two TEXCOORD
    // registers. Only these two outputs are checked, not the full list.
    const std::vector<std::string> kOutputs = StdProgramMembers(kText, "Output");
    EXPECT_TRUE(StdProgramContains(kOutputs, "DiffuseAccum : TEXCOORD0")) << kText;
    EXPECT_TRUE(StdProgramContains(kOutputs, "SpecularAccum : TEXCOORD1")) << kText;
}

TEST_F(NiStandardMaterialProgramTest, PixelLitMeshPassesVertexColorsThrough)
{
    using B = StdProgramBits;
    // VP_LIGHTING is set but VP_VERTEX_SHADING is not: the vertex program supplies the position
    // and normal in world space and leaves the shading to the pixel program.
    ASSERT_NE(Vertex(StdVertexDescriptor({{B::VP_NORMALS, 1},
                                          {B::VP_WORLD_POSITION, 1},
                                          {B::VP_WORLD_NORMAL, 1},
                                          {B::VP_LIGHTING, 1},
                                          {B::VP_VERTEX_COLORS, 1},
                                          {B::VP_VERTEX_COLOR_SOURCE, 1},
                                          {B::VP_LIGHTING_MODE, 1}})),
              nullptr)
        << Report(m_spVertexCache);
    const std::string kText = m_spVertexCache->GetLastText();
    const std::vector<std::string> kCalls = StdProgramCalls(kText);
    EXPECT_EQ(StdProgramCount(kCalls, "Light"), 0u);
    EXPECT_EQ(StdProgramCount(kCalls, "ComputeShadingCoefficients"), 0u);
    // The colours are copied by assignment, so no fragment call would show them. They travel in
    // COLOR0 and use up none of the TEXCOORD registers.
    EXPECT_NE(kText.find("Out.VertexColors = In.VertexColors;"), std::string::npos) << kText;
    const std::vector<std::string> kOutputs = {"PosProjected : POSITION0", "WorldPos : TEXCOORD0",
                                               "WorldNormal : TEXCOORD1", "VertexColors : COLOR0"};
    EXPECT_EQ(StdProgramMembers(kText, "Output"), kOutputs);
}

TEST_F(NiStandardMaterialProgramTest, GeneratedProgramsAreCachedAndFailuresRemembered)
{
    using B = StdProgramBits;
    const NiMaterialDescriptor kGood = StdVertexDescriptor({{B::VP_NORMALS, 1}});
    // A counted pointer keeps the first program alive during the comparison, so an equal address
    // really means the same program.
    NiRefPtr<NiGPUProgram> spFirst = Vertex(kGood);
    ASSERT_NE(spFirst, nullptr) << Report(m_spVertexCache);
    // Vertex empties m_kUniforms before the second request. An equal count therefore shows that
    // the uniforms are supplied again when the program comes from the cache.
    const std::uint32_t uiUniforms = m_kUniforms.GetSize();
    EXPECT_EQ(Vertex(kGood), spFirst);
    EXPECT_EQ(m_kUniforms.GetSize(), uiUniforms);
    // Two calls, one request: the second call was answered without compiling.
    EXPECT_EQ(m_spVertexCache->GetRequests().size(), 1u);
    char acName[NiMaterialDescriptor::NAME_SIZE];
    kGood.GetName(acName);
    EXPECT_EQ(m_spVertexCache->GetRequests()[0].kName, acName);

    // Skinning 3 names no transform: the descriptor fails once and is never generated again.
    const NiMaterialDescriptor kBad = StdVertexDescriptor({{B::VP_SKINNING, 3}});
    EXPECT_EQ(Vertex(kBad), nullptr);
    // Failures are kept per program index, so a descriptor that failed as a vertex program is not
    // marked for the pixel program.
    EXPECT_TRUE(m_spMaterial->IsFailedProgramDescriptor(kBad, 0));
    EXPECT_FALSE(m_spMaterial->IsFailedProgramDescriptor(kBad, 1));
    EXPECT_EQ(Vertex(kBad), nullptr);
    // Still one, from the good descriptor: the failing one never got as far as asking the cache
    // for a compilation.
    EXPECT_EQ(m_spVertexCache->GetRequests().size(), 1u);

    // A pixel program whose texture slot reads an output past the last one cannot be made.
    const NiMaterialDescriptor kBadPixel = StdPixelDescriptor({{B::PP_BASE_MAP, 1}, {B::PPTextureSlotOutput(0), 13}});
    EXPECT_EQ(Pixel(kBadPixel), nullptr);
    EXPECT_TRUE(m_spMaterial->IsFailedProgramDescriptor(kBadPixel, 1));

    // Without program caches nothing is generated.
    NiRefPtr<NiStandardMaterial> spBare = new NiStandardMaterial(m_spLibrary, false);
    EXPECT_EQ(spBare->GenerateVertexProgram(kGood, m_kUniforms), nullptr);
    EXPECT_EQ(spBare->GeneratePixelProgram(kBadPixel, m_kUniforms), nullptr);
    // A null result for want of a cache is not recorded as a failure, so the descriptor is not
    // ruled out for this material.
    EXPECT_FALSE(spBare->IsFailedProgramDescriptor(kGood, 0));
}

TEST_F(NiStandardMaterialProgramTest, BaseMapAloneGivesColourAndOpacity)
{
    using B = StdProgramBits;
    ASSERT_NE(Pixel(StdPixelDescriptor({{B::PP_BASE_MAP, 1}})), nullptr) << Report(m_spPixelCache);
    const std::string kText = m_spPixelCache->GetLastText();
    // Colour and opacity come from one sample split in two. The flow writes the split out at both
    // uses, though Main may call it once.
    const std::string kSplit = "SplitColorAndOpacity(TextureRGBASample(In.UVSet0,Base,bool(false)))";
    // The second argument of CompositeFinalRGBColor is added light such as an environment map;
    // with nothing to add it is the zero literal.
    EXPECT_EQ(StdProgramFlow(kText, m_spLibrary).Of("Color"), "CompositeFinalRGBAColor(CompositeFinalRGBColor(" +
                                                                  kSplit + ".Color,float3(0.0,0.0,0.0))," + kSplit +
                                                                  ".Opacity)");
    const std::vector<std::string> kInputs = {"PosProjected : POSITION0", "UVSet0 : TEXCOORD0"};
    EXPECT_EQ(StdProgramMembers(kText, "Input"), kInputs);
    const std::vector<std::string> kOutputs = {"Color : COLOR0"};
    EXPECT_EQ(StdProgramMembers(kText, "Output"), kOutputs);
    const NiMaterialResource* pkSampler = FindUniform("Base");
    ASSERT_NE(pkSampler, nullptr);
    EXPECT_STREQ(pkSampler->GetType().GetString(), "sampler");

    // Without any colour texture the colour starts from white.
    ASSERT_NE(Pixel(StdPixelDescriptor({})), nullptr) << Report(m_spPixelCache);
    // Both colour and opacity are literals here, so no texture is sampled. The comparison is
    // textual: "1.0f" in the white literal and "1.0" in the opacity are spelled differently and
    // must be kept that way.
    const std::string kWhite = m_spPixelCache->GetLastText();
    EXPECT_EQ(StdProgramFlow(kWhite, m_spLibrary).Of("Color"),
              "CompositeFinalRGBAColor(CompositeFinalRGBColor(float3(1.0f,1.0f,1.0f),float3(0.0,0.0,0.0)),float(1.0))");
}

TEST_F(NiStandardMaterialProgramTest, PreLightTexturesCombineInOrder)
{
    using B = StdProgramBits;
    // Dark map and two projected lights summed, then the base map multiplies, the detail map doubles and
    // multiplies, and the decal blends over by its alpha.
    ASSERT_NE(Pixel(StdPixelDescriptor({{B::PP_BASE_MAP, 1},
                                        {B::PP_DARK_MAP, 1},
                                        {B::PP_DETAIL_MAP, 1},
                                        {B::PP_DECAL_COUNT, 1},
                                        {B::PP_PROJ_LIGHT_COUNT, 2},
                                        {B::PP_PROJ_LIGHT_PERSPECTIVE, 2}})),
              nullptr)
        << Report(m_spPixelCache);
    const std::string kText = m_spPixelCache->GetLastText();
    const std::string kDark = "TextureRGBSample(In.UVSet0,Dark,bool(false))";
    // The perspective value 2 marks the second light only: light 0 is sampled plainly and light 1
    // through TextureRGBProjectSample. The first sampler of a kind has no number, and the second
    // is called ProjectedLight1.
    const std::string kLights = "AddFloat3(AddFloat3(" + kDark +
                                ",TextureRGBSample(In.UVSet1,ProjectedLight,bool(false)))," +
                                "TextureRGBProjectSample(In.UVSet2,ProjectedLight1,bool(false)))";
    const std::string kBase = "SplitColorAndOpacity(TextureRGBASample(In.UVSet0,Base,bool(false)))";
    const std::string kDetail = "ScaleFloat3(TextureRGBSample(In.UVSet0,Detail,bool(false)),float(2.0))";
    const std::string kDecal = "SplitColorAndOpacity(TextureRGBASample(In.UVSet0,Decal,bool(false)))";
    // For one channel with lights 0.5, base 0.8, detail 0.5 and a decal of 1.0 with alpha 0.25:
    // 0.5 * 0.8 = 0.4, times the doubled detail 1.0 is 0.4, and blending gives 0.4 + 0.25 * (1.0 -
    // 0.4) = 0.55. Another nesting would give another result, so the whole expression is compared.
    const std::string kColor = "LerpFloat3(MultiplyFloat3(MultiplyFloat3(" + kLights + "," + kBase + ".Color)," +
                               kDetail + ")," + kDecal + ".Color," + kDecal + ".Opacity)";
    // The opacity is that of the base map; the alpha of the decal affects the colour blend alone.
    EXPECT_EQ(StdProgramFlow(kText, m_spLibrary).Of("Color"), "CompositeFinalRGBAColor(CompositeFinalRGBColor(" +
                                                                  kColor + ",float3(0.0,0.0,0.0))," + kBase +
                                                                  ".Opacity)")
        << kText;
    for (const char* pcSampler : {"Base", "Dark", "Detail", "Decal", "ProjectedLight", "ProjectedLight1"})
        EXPECT_NE(FindUniform(pcSampler), nullptr) << pcSampler;
    // Every slot reads output 0; the projected coordinates follow as float3 inputs.
    const std::vector<std::string> kInputs = {"PosProjected : POSITION0", "UVSet0 : TEXCOORD0", "UVSet1 : TEXCOORD1",
                                              "UVSet2 : TEXCOORD2"};
    EXPECT_EQ(StdProgramMembers(kText, "Input"), kInputs);
    // The perspective light needs a third component to divide by, and the member list above does
    // not show types.
    EXPECT_NE(kText.find("float3 UVSet2 : TEXCOORD2;"), std::string::npos);
    EXPECT_NE(kText.find("float(2.0)"), std::string::npos);
}

TEST_F(NiStandardMaterialProgramTest, ProjectedMapsAreClippedByTheirPlanes)
{
    using B = StdProgramBits;
    // A clipped projected light adds its clipped sample; a clipped perspective shadow darkens the based colour.
    ASSERT_NE(Pixel(StdPixelDescriptor({{B::PP_WORLD_POSITION, 1},
                                        {B::PP_BASE_MAP, 1},
                                        {B::PP_PROJ_LIGHT_COUNT, 1},
                                        {B::PP_PROJ_LIGHT_CLIPPING, 1},
                                        {B::PP_PROJ_SHADOW_COUNT, 1},
                                        {B::PP_PROJ_SHADOW_PERSPECTIVE, 1},
                                        {B::PP_PROJ_SHADOW_CLIPPING, 1}})),
              nullptr)
        << Report(m_spPixelCache);
    const std::string kText = m_spPixelCache->GetLastText();
    // A projected light is multiplied by its clipping test, so a clipped point adds nothing. The
    // last argument of the test is false for lights and true for shadows.
    const std::string kLight = "ScaleFloat3(TextureRGBSample(In.UVSet1,ProjectedLight,bool(false)),"
                               "ClippingPlaneTest(In.WorldPos,g_ProjLightMapWorldClippingPlane0,bool(false)))";
    const std::string kBase = "SplitColorAndOpacity(TextureRGBASample(In.UVSet0,Base,bool(false)))";
    // The shadow comes after the base map has been multiplied in, so it darkens the textured
    // colour. Its sample and its clipping test go into a single fragment together with the colour.
    const std::string kShadowed = "MultiplyScalarSatAddFloat3(MultiplyFloat3(" + kLight + "," + kBase +
                                  ".Color),TextureRGBProjectSample(In.UVSet2,ProjectedShadow,bool(true)),"
                                  "ClippingPlaneTest(In.WorldPos,g_ProjShadowMapWorldClippingPlane0,bool(true)))";
    EXPECT_EQ(StdProgramFlow(kText, m_spLibrary).Of("Color"), "CompositeFinalRGBAColor(CompositeFinalRGBColor(" +
                                                                  kShadowed + ",float3(0.0,0.0,0.0))," + kBase +
                                                                  ".Opacity)")
        << kText;
    // The world position takes TEXCOORD0, which shifts the coordinates by one: UVSet0 sits in
    // TEXCOORD1, the light's UVSet1 in TEXCOORD2 and the shadow's UVSet2 in TEXCOORD3. Variable
    // number and register number must not be assumed equal.
    const std::vector<std::string> kInputs = {"PosProjected : POSITION0", "WorldPos : TEXCOORD0", "UVSet0 : TEXCOORD1",
                                              "UVSet1 : TEXCOORD2", "UVSet2 : TEXCOORD3"};
    EXPECT_EQ(StdProgramMembers(kText, "Input"), kInputs);
    // Lights and shadows number their planes separately, so both start at 0.
    for (const char* pcPlane : {"g_ProjLightMapWorldClippingPlane0", "g_ProjShadowMapWorldClippingPlane0"})
    {
        const NiMaterialResource* pkPlane = FindUniform(pcPlane);
        ASSERT_NE(pkPlane, nullptr) << pcPlane;
        EXPECT_EQ(pkPlane->GetSource(), NiMaterialResource::SOURCE_OBJECT);
    }
}

TEST_F(NiStandardMaterialProgramTest, ParallaxOffsetsOnlyItsOwnCoordinate)
{
    using B = StdProgramBits;
    // Parallax (slot 0) and base (slot 1) read output 0; the dark map (slot 2) reads output 1.
    ASSERT_NE(Pixel(StdPixelDescriptor({{B::PP_PARALLAX_MAP, 1},
                                        {B::PP_BASE_MAP, 1},
                                        {B::PP_DARK_MAP, 1},
                                        {B::PP_WORLD_NBT, 1},
                                        {B::PPTextureSlotOutput(2), 1}})),
              nullptr)
        << Report(m_spPixelCache);
    const std::string kText = m_spPixelCache->GetLastText();
    const std::string kColor = StdProgramFlow(kText, m_spLibrary).Of("Color");
    // The parallax map itself is sampled with the unshifted In.UVSet0. The offset is computed from
    // that sample and the normalised view vector in tangent space.
    const std::string kOffset = "CalculateParallaxOffset(In.UVSet0,TextureRGBSample(In.UVSet0,Parallax,bool(false)),"
                                "g_ParallaxOffset,NormalizeFloat3(In.TangentSpaceView))";
    // The base map reads the shifted coordinate and the dark map its own untouched one. A search
    // is used because the full colour expression also holds the parts around these samples.
    EXPECT_NE(kColor.find("TextureRGBASample(" + kOffset + ",Base,bool(false))"), std::string::npos) << kColor;
    EXPECT_NE(kColor.find("TextureRGBSample(In.UVSet1,Dark,bool(false))"), std::string::npos) << kColor;
    EXPECT_NE(FindUniform("g_ParallaxOffset"), nullptr);
}

TEST_F(NiStandardMaterialProgramTest, EnvironmentCoordinatesFollowTheNormalMap)
{
    using B = StdProgramBits;
    // With a normal map the pixel program reflects the mapped normal itself.
    ASSERT_NE(Pixel(StdPixelDescriptor(
                  {{B::PP_NORMAL_MAP, 1}, {B::PP_WORLD_NBT, 1}, {B::PP_WORLD_VIEW, 1}, {B::PP_ENVIRONMENT_MAP, 5}})),
              nullptr)
        << Report(m_spPixelCache);
    std::string kText = m_spPixelCache->GetLastText();
    std::vector<std::string> kCalls = StdProgramCalls(kText);
    EXPECT_EQ(StdProgramCount(kCalls, "TextureRGBCubeSample"), 1u);
    // The pattern ends at the opening bracket of CalculateNormalFromColor, which leaves the
    // arguments of that fragment open and checks just the chain from mapped normal to cube sample.
    EXPECT_NE(StdProgramFlow(kText, m_spLibrary)
                  .Of("Color")
                  .find("TextureRGBCubeSample(ProjectTextureCoordinates(WorldReflect(CalculateNormalFromColor("),
              std::string::npos)
        << kText;
    EXPECT_NE(FindUniform("g_EnvironmentMapWorldProjectionTransform0"), nullptr);
    // The coordinate is computed in the pixel program, so no second interpolated coordinate may be
    // declared.
    EXPECT_EQ(kText.find("UVSet1"), std::string::npos);

    // Without one it reads the first projected coordinate the vertex program wrote.
    ASSERT_NE(Pixel(StdPixelDescriptor({{B::PP_BASE_MAP, 1}, {B::PP_ENVIRONMENT_MAP, 5}})), nullptr)
        << Report(m_spPixelCache);
    kText = m_spPixelCache->GetLastText();
    EXPECT_EQ(StdProgramCount(StdProgramCalls(kText), "WorldReflect"), 0u);
    // The base map uses UVSet0, so the projected coordinate follows as UVSet1, with three
    // components for the cube map.
    EXPECT_NE(kText.find("float3 UVSet1 : TEXCOORD1;"), std::string::npos) << kText;
    // The environment sample takes the place of the zero literal in the second argument of
    // CompositeFinalRGBColor, so the base map does not multiply it.
    EXPECT_NE(StdProgramFlow(kText, m_spLibrary)
                  .Of("Color")
                  .find("CompositeFinalRGBColor(SplitColorAndOpacity(TextureRGBASample(In.UVSet0,Base,bool(false)))"
                        ".Color,TextureRGBCubeSample(In.UVSet1,EnvironmentMap,bool(false)))"),
              std::string::npos)
        << kText;
}

TEST_F(NiStandardMaterialProgramTest, PixelFogOnlyWithPixelShaderThree)
{
    using B = StdProgramBits;
    const NiMaterialDescriptor kFogged = StdPixelDescriptor({{B::PP_BASE_MAP, 1}, {B::PP_FOG, 1}});
    ASSERT_NE(Pixel(kFogged), nullptr) << Report(m_spPixelCache);
    std::string kText = m_spPixelCache->GetLastText();
    EXPECT_EQ(StdProgramCount(StdProgramCalls(kText), "ApplyFog"), 1u);
    // The pixel program calls this input FogDepth while the vertex program calls its output
    // FogOut. The two are linked by the semantic FOG0 and not by name.
    EXPECT_TRUE(StdProgramContains(StdProgramMembers(kText, "Input"), "FogDepth : FOG0"));
    EXPECT_NE(FindUniform("g_FogColor"), nullptr);

    // Same profile without the fog field, which shows that the profile alone does not bring in the
    // fog.
    ASSERT_NE(Pixel(StdPixelDescriptor({{B::PP_BASE_MAP, 1}})), nullptr) << Report(m_spPixelCache);
    EXPECT_EQ(StdProgramCount(StdProgramCalls(m_spPixelCache->GetLastText()), "ApplyFog"), 0u);

    // The new caches hold nothing from the ps_3_0 run, so the same descriptor is generated afresh.
    // For ps_2_0 the request succeeds, but the fog field has no effect and the input is not
    // declared.
    UseProfiles("vs_2_0", "ps_2_0");
    ASSERT_NE(Pixel(kFogged), nullptr) << Report(m_spPixelCache);
    kText = m_spPixelCache->GetLastText();
    EXPECT_EQ(StdProgramCount(StdProgramCalls(kText), "ApplyFog"), 0u);
    EXPECT_EQ(kText.find("FogDepth"), std::string::npos);
}

// Every render state of the table is planned, and both programs of every planned pass compile, for shader
// model 3 and 2 targets; the pixel program reads only what the vertex program writes.
TEST_F(NiStandardMaterialProgramTest, PlannedProgramsCompile)
{
    for (const auto& kProfiles : {std::pair<const char*, const char*>("vs_3_0", "ps_3_0"),
                                  std::pair<const char*, const char*>("vs_2_0", "ps_2_0")})
    {
        // Fresh caches for each profile pair also keep TextOf from returning a text made for the
        // other target, since the descriptor names are the same.
        UseProfiles(kProfiles.first, kProfiles.second);
        for (const StdProgramState& kState : StdProgramStates())
        {
            // Names the state and target in every failure below. An ASSERT ends the whole test, so
            // the states after the first fatal failure are not run.
            SCOPED_TRACE(std::string(kState.pcName) + " " + kProfiles.second);
            NiRenderPassDescriptor akPasses[NiFragmentMaterial::DEFAULT_MAX_PASSES];
            std::uint32_t uiPassCount = 0;
            ASSERT_EQ(m_spMaterial->PlanPasses(StdMaterialDescriptor(kState), akPasses,
                                               NiFragmentMaterial::DEFAULT_MAX_PASSES, uiPassCount),
                      0u);
            // Every state is planned as a single pass; further passes can come only from the
            // splitting below.
            ASSERT_EQ(uiPassCount, 1u);

            // A pass whose pixel program does not fit the target is split as the framework's fallback does,
            // until every pass compiles.
            std::uint32_t uiScratch = 0;
            // uiPassCount can grow inside the loop, because splitting passes its address on. The
            // condition reads it again each round, so passes added by a split are compiled as
            // well.
            for (std::uint32_t uiPass = 0; uiPass < uiPassCount; ++uiPass)
            {
                // Tries the same pass again after each split, since splitting changes the pass in
                // akPasses. It ends when the program compiles or when SplitPerPixelLights reports
                // that it cannot split further.
                while (!Pixel(akPasses[uiPass].m_kPixelDescriptor))
                {
                    // A failed pixel program is accepted only for states marked as splitting and
                    // only on ps_2_0; elsewhere the compile errors are reported and the test
                    // stops.
                    ASSERT_TRUE(kState.bSplitsForShaderModel2 && std::string(kProfiles.second) == "ps_2_0")
                        << Report(m_spPixelCache);
                    ASSERT_TRUE(NiStandardMaterial::SplitPerPixelLights(
                        StdMaterialDescriptor(kState), NiFragmentMaterial::RC_PIXEL_PROGRAM_FAILED, uiPass, akPasses,
                        NiFragmentMaterial::DEFAULT_MAX_PASSES, &uiPassCount, &uiScratch))
                        << Report(m_spPixelCache);
                }
            }
            // Checks both directions: a marked state must end up with several passes on ps_2_0,
            // and every other combination must keep its single pass.
            EXPECT_EQ(uiPassCount > 1, kState.bSplitsForShaderModel2 && std::string(kProfiles.second) == "ps_2_0");

            for (std::uint32_t uiPass = 0; uiPass < uiPassCount; ++uiPass)
            {
                const NiRenderPassDescriptor& kPass = akPasses[uiPass];
                EXPECT_NE(Vertex(kPass.m_kVertexDescriptor), nullptr) << Report(m_spVertexCache);
                EXPECT_NE(Pixel(kPass.m_kPixelDescriptor), nullptr) << Report(m_spPixelCache);
                // The text is looked up by descriptor and not taken from the last request, because
                // a program that was already cached adds no new request.
                const std::string kVertexText = TextOf(m_spVertexCache, kPass.m_kVertexDescriptor);
                const std::string kPixelText = TextOf(m_spPixelCache, kPass.m_kPixelDescriptor);

                // Maps a semantic to the vertex output that carries it. "UVSet0 : TEXCOORD3" has
                // the separator at 6, so the text from 9 on, "TEXCOORD3", is the key and "UVSet0"
                // the value.
                std::map<std::string, std::string> kWritten;
                for (const std::string& kMember : StdProgramMembers(kVertexText, "Output"))
                    kWritten[kMember.substr(kMember.find(" : ") + 3)] = kMember.substr(0, kMember.find(" : "));
                for (const std::string& kMember : StdProgramMembers(kPixelText, "Input"))
                {
                    const std::string kSemantic = kMember.substr(kMember.find(" : ") + 3);
                    if (kSemantic.rfind("POSITION", 0) == 0)
                        continue;
                    // Must stop the test before the lookup below, because operator[] would insert
                    // an empty name for an unknown semantic.
                    ASSERT_TRUE(kWritten.count(kSemantic)) << kMember << "\n" << kVertexText << kPixelText;
                    // Fog is matched by semantic alone, since the two programs name it
                    // differently. For other inputs the names must agree too, which catches two
                    // coordinates that have swapped registers.
                    if (kSemantic.rfind("FOG", 0) != 0)
                    {
                        EXPECT_EQ(kWritten[kSemantic], kMember.substr(0, kMember.find(" : ")));
                    }
                }
            }
        }
    }
}

// Forced per-pixel lighting: the vertex program writes only what the pixel program reads, and the pixel program
// shades the mesh itself, also when no light reaches it.
TEST_F(NiStandardMaterialProgramTest, ForcedPixelLightingKeepsTheInterfaceAndShadesInThePixelProgram)
{
    // Plans a named state from the table into one pass and generates both programs. The array size
    // given to PlanPasses is 1, so kPass is the whole array. An ASSERT in here leaves just the
    // lambda, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    auto Plan = [this](const char* pcName, NiRenderPassDescriptor& kPass)
    {
        // Bound once so that begin, end and the later comparison with end all refer to the same
        // container.
        const auto& kStates = StdProgramStates();
        const auto kState =
            std::find_if(kStates.begin(), kStates.end(),
                         [pcName](const StdProgramState& kEntry) { return std::string(kEntry.pcName) == pcName; });
        ASSERT_NE(kState, kStates.end()) << pcName;
        std::uint32_t uiPassCount = 0;
        ASSERT_EQ(m_spMaterial->PlanPasses(StdMaterialDescriptor(*kState), &kPass, 1, uiPassCount), 0u);
        ASSERT_NE(Vertex(kPass.m_kVertexDescriptor), nullptr) << Report(m_spVertexCache);
        ASSERT_NE(Pixel(kPass.m_kPixelDescriptor), nullptr) << Report(m_spPixelCache);
    };

    // Lights without a normal map: the world normal alone goes to the pixel program.
    NiRenderPassDescriptor kLit;
    ASSERT_NO_FATAL_FAILURE(Plan("ForcedPixelLightsWithoutNormalMap", kLit));
    std::string kVertexText = TextOf(m_spVertexCache, kLit.m_kVertexDescriptor);
    // The full list in order: position, normal and view vector in world space, then the one
    // texture coordinate. A tangent or binormal output would fail the comparison.
    const std::vector<std::string> kOutputs = {"PosProjected : POSITION0", "WorldPos : TEXCOORD0",
                                               "WorldNormal : TEXCOORD1", "WorldView : TEXCOORD2",
                                               "UVSet0 : TEXCOORD3"};
    EXPECT_EQ(StdProgramMembers(kVertexText, "Output"), kOutputs);
    // Tangent vectors serve a normal map, so without one the vertex program must not spend a
    // TransformNBT call on them.
    EXPECT_EQ(StdProgramCount(StdProgramCalls(kVertexText), "TransformNBT"), 0u) << kVertexText;
    std::string kPixelText = TextOf(m_spPixelCache, kLit.m_kPixelDescriptor);
    EXPECT_EQ(StdProgramCount(StdProgramCalls(kPixelText), "Light"), 2u) << kPixelText;

    // No lights: the vertex program passes the vertex colours on and shades nothing; the pixel program gives the
    // emissive, ambient and material result from the ambient light.
    NiRenderPassDescriptor kUnlit;
    ASSERT_NO_FATAL_FAILURE(Plan("ForcedPixelLightingWithoutLights", kUnlit));
    kVertexText = TextOf(m_spVertexCache, kUnlit.m_kVertexDescriptor);
    const std::vector<std::string> kVertexCalls = StdProgramCalls(kVertexText);
    // Shading has to happen in exactly one of the two programs: no call here and one in the pixel
    // program below, with no accumulator handed over between them.
    EXPECT_EQ(StdProgramCount(kVertexCalls, "ComputeShadingCoefficients"), 0u) << kVertexText;
    EXPECT_EQ(kVertexText.find("DiffuseAccum"), std::string::npos) << kVertexText;
    EXPECT_TRUE(StdProgramContains(StdProgramMembers(kVertexText, "Output"), "VertexColors : COLOR0")) << kVertexText;
    kPixelText = TextOf(m_spPixelCache, kUnlit.m_kPixelDescriptor);
    EXPECT_EQ(StdProgramCount(StdProgramCalls(kPixelText), "ComputeShadingCoefficients"), 1u) << kPixelText;
    EXPECT_NE(kPixelText.find("g_AmbientLight"), std::string::npos) << kPixelText;
    // The input must have the same name and semantic as the vertex output checked above, or the
    // colours would not reach the shading.
    EXPECT_TRUE(StdProgramContains(StdProgramMembers(kPixelText, "Input"), "VertexColors : COLOR0")) << kPixelText;
}
