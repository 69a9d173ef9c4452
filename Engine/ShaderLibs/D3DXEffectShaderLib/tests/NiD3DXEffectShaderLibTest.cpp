// The effect library on the OpenGL device over effect files written into temporary folders: the search and load
// order, technique sets and their implementations, the best shader, files without a device, error reports, the
// parameters' values from the draw, the shader's pass protocol and declaration, and the state manager.
#include "NiD3DXEffectShaderLib.h"
#include "NiD3DXEffectFactory.h"
#include "NiD3DXEffectFile.h"
#include "NiD3DXEffectParameter.h"
#include "NiD3DXEffectShader.h"
#include "NiD3DXEffectStateManager.h"
#include "NiD3DXEffectTechnique.h"
#include "NiD3DXEffectTechniqueSet.h"

#include "NiActiveProperties.h"
#include "NiBoundSphere.h"
#include "NiColorExtraData.h"
#include "NiD3DShaderDeclaration.h"
#include "NiD3DTimeSyncController.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9GLRendererTest.h"
#include "NiEngineAlloc.h"
#include "NiFakeShaderRegistry.h"
#include "NiFloatsExtraData.h"
#include "NiNode.h"
#include "NiSpatialTransform.h"
#include "NiTexturingProperty.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "TestFolder.h"

#include <d3dx9effect.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace
{
// Builds one triangle from engine-allocated arrays, which are passed to the geometry data and not
// freed here. The shape comes back without a reference, so the caller has to put it into a smart
// pointer, as Draw does.
NiTriShape* Triangle()
{
    auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(3 * sizeof(NiVector3)));
    pkVertices[0] = NiVector3(0.0f, 0.0f, 0.0f);
    pkVertices[1] = NiVector3(1.0f, 0.0f, 0.0f);
    pkVertices[2] = NiVector3(0.0f, 1.0f, 0.0f);
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(3 * sizeof(std::uint16_t)));
    pusList[0] = 0;
    pusList[1] = 1;
    pusList[2] = 2;
    return new NiTriShape(new NiTriShapeData(3, pkVertices, nullptr, nullptr, nullptr, 0, 0, 1, pusList));
}

// Prepended to most effect texts below. VS reads position and normal and VSUV also a texture
// coordinate, a difference the declaration test depends on. WorldViewProj is declared here, ahead
// of a test's own parameters, and so comes first in the parameter list.
const char kVS[] = R"(
float4x4 WorldViewProj : WorldViewProj;
float4 VS(float4 p : POSITION, float3 n : NORMAL) : POSITION { return mul(p, WorldViewProj) + float4(n, 0); }
float4 VSUV(float4 p : POSITION, float3 n : NORMAL, float2 uv : TEXCOORD0) : POSITION
{
    return mul(p, WorldViewProj) + float4(n, uv.x);
}
float4 PS() : COLOR { return 1; }
)";

// Adds to the renderer fixture a registry that collects reports, a temporary folder for effect
// files, and references to whatever library and files a test loads. The effect factory is global
// state shared by all tests, so each one must leave it shut down.
class NiD3DXEffectLibTest : public NiDX9GLRendererTest
{
protected:
    NiD3DXEffectLibTest() : NiDX9GLRendererTest(true) {}
    // The report list is static and would otherwise still hold the previous test's messages. The
    // registry is in place before the base fixture sets up, so whatever is reported meanwhile is
    // collected too.
    void SetUp() override
    {
        Reports().clear();
        m_pkRegistry = new NiFakeShaderRegistry;
        m_pkRegistry->AddRef();
        m_pkRegistry->SetErrorCallback(&Collect);
        NiDX9GLRendererTest::SetUp();
    }
    // Undoes the set-up backwards: the library and files let go of their effects first, then the
    // factory shuts down while the renderer still exists, and the registry goes last so that it is
    // there for the whole release.
    void TearDown() override
    {
        m_spLibrary = nullptr;
        m_kFiles.clear();
        NiD3DXEffectFactory::Shutdown();
        NiDX9GLRendererTest::TearDown();
        m_pkRegistry->Release();
    }

    // Static because Collect is a plain callback without a fixture object to write to.
    static std::vector<std::string>& Reports()
    {
        static std::vector<std::string> s_kReports;
        return s_kReports;
    }

    // The library is given its folders with a trailing backslash.
    std::string Folder() const { return m_kFolder.ProgramPath() + "\\"; }
    // Returns the path in the form that the factory takes, so a call can be passed straight to a
    // load.
    std::string Write(const std::string& kName, const std::string& kText)
    {
        m_kFolder.WriteFile(kName, kText);
        return m_kFolder.ProgramPath(kName);
    }
    // Searches the temporary folder as it is now, so the files have to be written first. The
    // result is null if no library was made; otherwise m_spLibrary owns it, and the next call or
    // TearDown may free it.
    NiD3DXEffectShaderLib* Library(bool bRecurse = true)
    {
        const std::string kFolder = Folder();
        const char* apc[] = {kFolder.c_str()};
        m_spLibrary = NiD3DXEffectShaderLib::Create(m_spRenderer, 1, apc, bRecurse);
        return m_spLibrary;
    }
    // An effect file loaded through the factory on the renderer's device.
    NiD3DXEffectFile* Load(const std::string& kName, const std::string& kText)
    {
        // With the renderer set, the loaded file gets a real effect; one test clears the renderer
        // on purpose to see a file without one.
        NiD3DXEffectFactory::SetRenderer(m_spRenderer);
        // A failed load returns null and stores nothing; on success m_kFiles holds a reference
        // until TearDown, so tests may use the plain pointer.
        NiD3DXEffectFile* pkFile = NiD3DXEffectFactory::LoadEffectFile(Write(kName, kText).c_str());
        if (pkFile)
            m_kFiles.emplace_back(pkFile);
        return pkFile;
    }

    NiFakeShaderRegistry* m_pkRegistry = nullptr;
    TestFolder m_kFolder;
    NiRefPtr<NiD3DXEffectShaderLib> m_spLibrary;
    std::vector<NiD3DXEffectFilePtr> m_kFiles;

private:
    static std::uint32_t Collect(const char* pcMessage, std::uint32_t, bool)
    {
        Reports().emplace_back(pcMessage);
        return 0;
    }
};

// The compiled form of effect text.
std::string Compiled(const std::string& kText)
{
    // Returns an empty string when the text does not compile, which the caller has to check before
    // writing the file.
    const D3DXMACRO akMacros[] = {{"_DX9", "1\n"}, {nullptr, nullptr}};
    ID3DXEffectCompiler* pkCompiler = nullptr;
    if (D3DXCreateEffectCompiler(kText.data(), UINT(kText.size()), akMacros, nullptr, 0, &pkCompiler, nullptr) !=
        D3D_OK)
        return {};
    ID3DXBuffer* pkCompiled = nullptr;
    pkCompiler->CompileEffect(0, &pkCompiled, nullptr);
    pkCompiler->Release();
    // The compiled form is binary and may contain zero bytes, so the length is taken from the
    // buffer and not from a terminator.
    std::string k(static_cast<const char*>(pkCompiled->GetBufferPointer()), pkCompiled->GetBufferSize());
    pkCompiled->Release();
    return k;
}

// Assembles a technique declaration from its parts. Each annotation must bring its own semicolon.
// Both lists may be empty: Technique("Empty", "", "") gives a technique with an empty annotation
// list and no passes.
std::string Technique(const char* pcName, const char* pcAnnotations, const char* pcPasses)
{
    return std::string("technique ") + pcName + " < " + pcAnnotations + " > { " + pcPasses + " }\n";
}

// The name "Same" is defined twice, in a compiled file at the top and in a source file below it,
// with different descriptions, so the description tells which file is being served.
TEST_F(NiD3DXEffectLibTest, FilesOfEveryExtensionAreFoundAndTheLaterFileOfANameIsServed)
{
    const std::string kCompiled =
        Compiled(std::string(kVS) +
                 Technique("Same", "string desc = \"compiled\";", "pass P { VertexShader = compile vs_2_0 VS(); }"));
    ASSERT_FALSE(kCompiled.empty());
    Write("one.FXO", kCompiled);
    m_kFolder.WriteFile("sub/.keep", "");
    Write("sub/two.Fx", std::string(kVS) + Technique("Same", "string desc = \"source\";",
                                                     "pass P { VertexShader = compile vs_2_0 VS(); }"));
    Write("sub/three.fxl", std::string(kVS) + Technique("Fallback", "", "pass P { }"));
    // This text would not compile, so if the search picked up the .fxh or .txt file, the file
    // count and the empty report list below would both give it away.
    Write("inc.fxh", "this is no effect");
    Write("notes.txt", "neither is this");

    ASSERT_NE(Library(), nullptr);
    // one.FXO, sub/two.Fx and sub/three.fxl: extensions match in any mix of cases, and files with
    // other endings do not count.
    EXPECT_EQ(m_spLibrary->GetFileCount(), 3u);
    NiD3DXEffectTechniqueSet* pkSame = m_spLibrary->FindTechniqueSet("Same");
    ASSERT_NE(pkSame, nullptr);
    // The subfolder's file comes after the one at the top, so its technique replaces the compiled
    // one under the shared name.
    EXPECT_STREQ(pkSame->GetShaderDesc({})->GetDescription(), "source");
    EXPECT_NE(m_spLibrary->FindTechniqueSet("Fallback"), nullptr);
    EXPECT_NE(m_spLibrary->GetLibraryDescription(), nullptr);
    EXPECT_TRUE(Reports().empty());

    // Without recursion only the compiled file at the top is found.
    m_spLibrary = nullptr;
    // The factory keeps one file per path; shutting it down makes the second library load one.FXO
    // anew instead of meeting files from the first.
    NiD3DXEffectFactory::Shutdown();
    ASSERT_NE(Library(false), nullptr);
    EXPECT_EQ(m_spLibrary->GetFileCount(), 1u);
    EXPECT_STREQ(m_spLibrary->FindTechniqueSet("Same")->GetShaderDesc({})->GetDescription(), "compiled");

    // A folder without effect files gives no library.
    TestFolder kEmpty;
    kEmpty.WriteFile("readme.txt", "");
    const std::string kEmptyFolder = kEmpty.ProgramPath() + "\\";
    const char* apc[] = {kEmptyFolder.c_str()};
    EXPECT_EQ(NiD3DXEffectShaderLib::Create(m_spRenderer, 1, apc, true), nullptr);
    // A missing renderer also gives null, before or regardless of the empty folder.
    EXPECT_EQ(NiD3DXEffectShaderLib::Create(nullptr, 1, apc, true), nullptr);
}

// Covers the two ways to a shader: a number that has a technique gives exactly that technique's
// result, even null, while an unused number falls back to the best one.
TEST_F(NiD3DXEffectLibTest, ImplementationsIndexTheSetAndTheBestShaderIsRememberedWithTheAnyImplementation)
{
    Write("impl.fx",
          std::string(kVS) +
              Technique("Zero", "string shadername = \"Impl\"; int implementation = 0;",
                        "pass P { VertexShader = compile vs_2_0 VS(); PixelShader = compile ps_2_0 PS(); }") +
              Technique("Two", "string shadername = \"Impl\"; int implementation = 2;",
                        "pass P { VertexShader = compile vs_2_0 VS(); }") +
              Technique("TwoAgain", "string shadername = \"Impl\"; int implementation = 2;",
                        "pass P { VertexShader = compile vs_2_0 VS(); } pass Q { }") +
              Technique("Software", "string shadername = \"Soft\"; bool softwarevprequired = true;",
                        "pass P { VertexShader = compile vs_2_0 VS(); }") +
              Technique("Empty", "", ""));
    ASSERT_NE(Library(), nullptr);
    NiD3DXEffectTechniqueSet* pkSet = m_spLibrary->FindTechniqueSet("Impl");
    ASSERT_NE(pkSet, nullptr);
    // Implementations 0 and 2 make an array of three with slot 1 empty, so the array size is 3 but
    // the implementation count only 2. "Two" and "TwoAgain" share number 2, and the later one
    // takes the slot.
    EXPECT_EQ(pkSet->GetArraySize(), 3u);
    EXPECT_EQ(pkSet->GetTechnique(1), nullptr);
    EXPECT_EQ(pkSet->GetImplementationCount(), 2u);
    ASSERT_NE(pkSet->GetTechnique(2), nullptr);
    EXPECT_EQ(pkSet->GetTechnique(2)->GetTechniqueName(), "TwoAgain");
    EXPECT_EQ(pkSet->GetShaderDesc({})->GetImplementationCount(), 2u);

    // Pass queries: the later technique has a pass without shaders; a technique without passes has all of none.
    const NiD3DXEffectTechnique* pkTwo = pkSet->GetTechnique(2);
    EXPECT_TRUE(pkTwo->AnyPassHasVertexShader());
    EXPECT_FALSE(pkTwo->AllPassesHaveVertexShaders());
    EXPECT_FALSE(pkTwo->AnyPassHasPixelShader());
    EXPECT_TRUE(pkSet->GetTechnique(0)->AllPassesHavePixelShaders());
    const NiD3DXEffectTechnique* pkEmpty = m_spLibrary->FindTechniqueSet("Empty")->GetTechnique(0);
    // "All" over no passes is true and "any" is false, so a caller that needs a shader to exist
    // has to ask the "any" question.
    EXPECT_TRUE(pkEmpty->AllPassesHaveVertexShaders());
    EXPECT_FALSE(pkEmpty->AnyPassHasVertexShader());

    // An index inside the set gives that technique's shader; beyond it the best one, remembered.
    NiShader* pkTwoShader = m_spLibrary->GetShader(m_spRenderer, "Impl", 2);
    ASSERT_NE(pkTwoShader, nullptr);
    EXPECT_EQ(pkTwoShader->GetImplementation(), 2u);
    NiShader* pkBest = m_spLibrary->GetShader(m_spRenderer, "Impl", 7);
    ASSERT_NE(pkBest, nullptr);
    // The scan starts at slot 0, whose technique yields a shader, so that one is the best. The
    // request for 7 returns that very object and not a copy.
    EXPECT_EQ(pkBest, pkSet->GetTechnique(0)->GetShader());
    // Being served as the best shader changes the object itself: technique 0's shader now reports
    // "any" instead of 0.
    EXPECT_EQ(pkBest->GetImplementation(), NiShader::ANY_IMPLEMENTATION);
    EXPECT_EQ(m_spLibrary->GetShader(m_spRenderer, "Impl", 1), pkBest);  // an empty slot
    EXPECT_EQ(m_spLibrary->GetShader(m_spRenderer, "impl", 0), nullptr); // names are case-sensitive
    // The first call finds a shader to let go of; the second finds none and says so.
    EXPECT_TRUE(m_spLibrary->ReleaseShader("Impl", 2));
    EXPECT_FALSE(m_spLibrary->ReleaseShader("Impl", 2));

    // The bone layout: the bone-matrix parameter must hold the partition's bones, else 4 rows in skin space.
    for (const auto& [pcMapping, uiElements, uiRows, bWorld] :
         {std::tuple{"BoneMatrix3", 30u, 3u, true}, std::tuple{"SkinBoneMatrix3", 30u, 3u, false},
          std::tuple{"BoneMatrix3", 20u, 4u, false}, std::tuple{"SkinBoneMatrix4", 30u, 4u, false}})
    {
        SCOPED_TRACE(std::string(pcMapping) + " " + std::to_string(uiElements));
        // The mapping and the size both go into the name because the factory returns the file
        // already loaded for a path; a reused name would test the first effect again.
        const std::string kName = std::string("bones_") + pcMapping + std::to_string(uiElements) + ".fx";
        // The partition is fixed at 30 bones. Thirty matrices hold it, so the mapping decides the
        // rows and the space; with only 20 the BoneMatrix3 mapping is not used and the result is 4
        // rows in skin space, the same as for SkinBoneMatrix4.
        NiD3DXEffectFile* pkFile =
            Load(kName, "float4x3 Bones[" + std::to_string(uiElements) + "] : " + pcMapping + ";\n" +
                            "float4 VSB(float4 p : POSITION, int4 i : BLENDINDICES) : POSITION { return float4(mul(p, "
                            "Bones[i.x]), 1); }\n" +
                            Technique("Skinned", "int bonesperpartition = 30;",
                                      "pass P { VertexShader = compile vs_2_0 VSB(); }"));
        ASSERT_NE(pkFile, nullptr);
        NiD3DXEffectShader* pkSkinned = pkFile->FindTechniqueSet("Skinned")->GetShader(m_spRenderer, 0);
        ASSERT_NE(pkSkinned, nullptr);
        EXPECT_EQ(pkSkinned->GetBoneRows(), uiRows);
        EXPECT_EQ(pkSkinned->GetBonesInWorldSpace(), bWorld);
    }

    // Software vertex processing required on a renderer made for hardware processing: no shader, and no other
    // implementation stands in for it.
    ASSERT_FALSE(m_spRenderer->IsMixedVertexProcessing() || m_spRenderer->IsSoftwareVertexProcessing());
    // Slot 0 holds the technique, so its null is returned as it is, without a search for another.
    EXPECT_EQ(m_spLibrary->GetShader(m_spRenderer, "Soft", 0), nullptr);
    // Number 5 lies outside the set and does start the search, but the only technique there yields
    // nothing, so the result is null again.
    EXPECT_EQ(m_spLibrary->GetShader(m_spRenderer, "Soft", 5), nullptr);
}

// Uses one text under two paths, once with a renderer and once without, to separate what parsing
// alone provides from what needs a device.
TEST_F(NiD3DXEffectLibTest, ParametersNoTechniqueReadsAreDroppedAndTheFactoryKeepsOneFilePerPath)
{
    // Of the three parameters VS reads WorldViewProj and PST reads Tint, while no shader reads
    // Unused.
    const std::string kText = std::string(kVS) + "float Unused = 1;\nfloat Tint : ATTRIBUTE = 2;\n" +
                              "float4 PST() : COLOR { return Tint; }\n" +
                              Technique("T", "",
                                        "pass P { VertexShader = compile vs_2_0 VS(); "
                                        "PixelShader = compile ps_2_0 PST(); }");
    NiD3DXEffectFile* pkFile = Load("params.fx", kText);
    ASSERT_NE(pkFile, nullptr);
    std::vector<std::string> kNames;
    for (const auto& pk : pkFile->GetParameters())
        kNames.emplace_back((const char*)pk->GetName());
    EXPECT_EQ(kNames, (std::vector<std::string>{"WorldViewProj", "Tint"}));
    // The two are Unused and Tint; WorldViewProj has a predefined mapping and is no attribute.
    ASSERT_EQ(pkFile->GetAttributes().size(), 2u); // attributes are published before the unused are dropped
    // A second load of the same path returns the same object, not a fresh parse.
    EXPECT_EQ(NiD3DXEffectFactory::LoadEffectFile(m_kFolder.ProgramPath("params.fx").c_str()), pkFile);

    // Without a device the file keeps what it parsed and no effect; a shader is made once a renderer is set.
    NiD3DXEffectFactory::SetRenderer(nullptr);
    // Clearing the renderer takes the effect away from a file that is already loaded; the file
    // object itself stays valid.
    EXPECT_EQ(pkFile->GetEffect(), nullptr);
    // A new path is needed here: params.fx would come back from the factory as the file already
    // loaded.
    NiD3DXEffectFile* pkParsed = NiD3DXEffectFactory::LoadEffectFile(Write("parsed.fx", kText).c_str());
    ASSERT_NE(pkParsed, nullptr);
    m_kFiles.emplace_back(pkParsed);
    EXPECT_EQ(pkParsed->GetEffect(), nullptr);
    NiD3DXEffectTechniqueSet* pkSet = pkParsed->FindTechniqueSet("T");
    ASSERT_NE(pkSet, nullptr);
    EXPECT_NE(pkSet->GetShaderDesc(pkParsed->GetAttributes()), nullptr);
    // The call above built and stored the description, so this one reads the stored copy with both
    // attributes in it.
    EXPECT_EQ(pkSet->GetShaderDesc(pkParsed->GetAttributes())->GetAttributeCount(), 2u);
    // The factory still has no renderer; the one passed in here is what lets the effect be
    // created.
    EXPECT_NE(pkSet->GetShader(m_spRenderer, 0), nullptr);
    EXPECT_NE(pkParsed->GetEffect(), nullptr);
}

// Each failing call adds its messages to the list in order, so the checks below depend on the
// sequence of the calls.
TEST_F(NiD3DXEffectLibTest, FactoryErrorsAreReportedAndALongCompileErrorIsCut)
{
    NiD3DXEffectFile* pkFile = nullptr;
    EXPECT_FALSE(NiD3DXEffectFactory::CompileEffect("", pkFile));
    // The file exists, so it is the extension that gets it refused.
    EXPECT_FALSE(NiD3DXEffectFactory::CompileEffect(Write("wrong.txt", "x").c_str(), pkFile));
    EXPECT_FALSE(NiD3DXEffectFactory::CompileEffect(m_kFolder.ProgramPath("absent.fx").c_str(), pkFile));
    // An #error line of three thousand characters.
    EXPECT_EQ(Load("broken.fx", "#error " + std::string(3000, 'q') + "\n"), nullptr);
    // Four failing calls leave five reports, because a message about the directory comes before
    // the one about the absent file.
    ASSERT_EQ(Reports().size(), 5u);
    EXPECT_EQ(Reports()[0], "Missing D3D Effect file name\n");
    EXPECT_EQ(Reports()[1], "Invalid D3D Effect file " + m_kFolder.ProgramPath("wrong.txt") + "\n");
    EXPECT_EQ(Reports()[2], "Invalid or no D3D Effect directory\n");
    EXPECT_EQ(Reports()[3], "Failed to find D3D Effect file " + m_kFolder.ProgramPath("absent.fx") + "\n");
    // rfind with position 0 can match only at the start, which makes this a test for the prefix;
    // the compiler's own text after it is left open.
    EXPECT_EQ(Reports()[4].rfind("Failed to compile D3D Effect using Temp Device:\n ", 0), 0u);
    // The 3000 characters overfill the buffer, so the message is cut to the buffer's size less
    // one, the place of the terminating zero.
    EXPECT_EQ(Reports()[4].size(), NiShaderRegistry::ERROR_BUFFER_SIZE - 1) << Reports()[4].substr(0, 300);
}

// Draw arguments for a geometry outside any frame.
struct Draw
{
    // Holds the reference that keeps the triangle alive as long as this object.
    NiRefPtr<NiTriShape> spShape = Triangle();
    NiActiveProperties kState;
    NiSpatialTransform kWorld;
    NiBoundSphere kBound;
    // The arguments point into this object, so it must outlive them. In return, extra data or
    // properties added later are seen through arguments made earlier, which the parameter test
    // relies on.
    NiD3DXEffectParameter::DrawArgs Args(NiDX9Renderer* pkRenderer)
    {
        NiD3DXEffectParameter::DrawArgs k;
        k.pkRenderer = pkRenderer;
        k.pkGeometry = spShape;
        k.pkState = &kState;
        k.pkWorld = &kWorld;
        k.pkWorldBound = &kBound;
        return k;
    }
};

// Finds a parameter by its exact name; the file keeps ownership. Parameters that no technique
// reads have been dropped from the list and give null, so a test that uses the result directly has
// to name one that a shader reads.
NiD3DXEffectParameter* Parameter(NiD3DXEffectFile* pkFile, const char* pcName)
{
    for (const auto& pk : pkFile->GetParameters())
        if (std::strcmp(pk->GetName(), pcName) == 0)
            return pk.get();
    return nullptr;
}

// Sets single parameters on the effect without drawing and reads the values back from it. The
// result code separates a value that was set, one with no source on the geometry, and one that
// could not be formed.
TEST_F(NiD3DXEffectLibTest, ParametersTakeTheirValuesFromExtraDataTimeAndMaps)
{
    NiD3DXEffectFile* pkFile = Load("values.fx", R"(
float3 Col : ATTRIBUTE;
float4x3 Placed : ATTRIBUTE;
float Clock : time;
float4 Sines : TaylorSin;
texture Decal < string NTM = "decal"; int NTMIndex = 2; >;
sampler2D DecalSampler = sampler_state { Texture = <Decal>; };
float4 VS(float4 p : POSITION) : POSITION { return float4(mul(p, Placed), 1) + float4(Col, Clock) + Sines; }
float4 PS(float2 uv : TEXCOORD0) : COLOR { return tex2D(DecalSampler, uv); }
technique T { pass P { VertexShader = compile vs_2_0 VS(); PixelShader = compile ps_2_0 PS(); } }
)");
    ASSERT_NE(pkFile, nullptr);
    ID3DXEffect* pkEffect = pkFile->GetEffect();
    ASSERT_NE(pkEffect, nullptr);
    Draw kDraw;
    // Made once and used throughout: it points at kDraw, whose extra data and properties change
    // between the checks.
    const auto kArgs = kDraw.Args(m_spRenderer);
    using R = NiD3DXEffectParameter;

    // Nothing on the geometry: attributes have nothing to set, time cannot be formed, the table value is set.
    EXPECT_EQ(Parameter(pkFile, "Col")->SetParameter(pkEffect, kArgs), R::RESULT_NOTHING);
    EXPECT_EQ(Parameter(pkFile, "Clock")->SetParameter(pkEffect, kArgs), R::RESULT_UNFORMED);
    EXPECT_EQ(Parameter(pkFile, "Sines")->SetParameter(pkEffect, kArgs), R::RESULT_SET);
    D3DXVECTOR4 kV;
    pkEffect->GetVector("Sines", &kV);
    EXPECT_FLOAT_EQ(kV.y, -0.161616161f);

    // A colour of three components gets alpha 1; a 4x3 matrix from 12 floats keeps the translation row.
    kDraw.spShape->AddExtraData("Col", new NiColorExtraData(NiColorA(0.25f, 0.5f, 0.75f, 0.5f)));
    // The datum is found by the parameter's own name.
    EXPECT_EQ(Parameter(pkFile, "Col")->SetParameter(pkEffect, kArgs), R::RESULT_SET);
    pkEffect->GetVector("Col", &kV);
    // Only three components are compared, since the parameter is a float3; the datum's alpha of
    // 0.5 is not expected to arrive.
    EXPECT_EQ(std::vector<float>(&kV.x, &kV.x + 3), (std::vector<float>{0.25f, 0.5f, 0.75f}));
    NiFloatsExtraData* pkFloats = new NiFloatsExtraData;
    const float afTwelve[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    pkFloats->SetArray(12, afTwelve);
    kDraw.spShape->AddExtraData("Placed", pkFloats);
    EXPECT_EQ(Parameter(pkFile, "Placed")->SetParameter(pkEffect, kArgs), R::RESULT_SET);
    D3DXMATRIX kM;
    pkEffect->GetMatrix("Placed", &kM);
    // The twelve floats fill four rows of three: 10, 11 and 12 land in the fourth row, the
    // translation, and the sixth value in row 2, column 3. Had they been taken as three rows of
    // four, _41 would not be 10.
    EXPECT_EQ(kM._41, 10.0f);
    EXPECT_EQ(kM._42, 11.0f);
    EXPECT_EQ(kM._43, 12.0f);
    EXPECT_EQ(kM._11, 1.0f);
    EXPECT_EQ(kM._23, 6.0f);
    // A datum of another class is refused.
    kDraw.spShape->AddExtraData("Clock", new NiColorExtraData);
    // The colour has to go first, so that the lookup by name can find only the float put in its
    // place.
    kDraw.spShape->RemoveExtraData("Col");
    kDraw.spShape->AddExtraData("Col", new NiFloatExtraData(1.0f));
    // One float cannot fill a float3, so nothing is set and the effect keeps its earlier colour.
    EXPECT_EQ(Parameter(pkFile, "Col")->SetParameter(pkEffect, kArgs), R::RESULT_NOTHING);

    // The time datum the time controller keeps.
    kDraw.spShape->AddExtraData(NiD3DTimeSyncController::GetTimeDataName(), new NiFloatExtraData(2.5f));
    // The value comes from the datum under the controller's name; the colour stored as "Clock"
    // above, the parameter's own name, does not get in the way.
    EXPECT_EQ(Parameter(pkFile, "Clock")->SetParameter(pkEffect, kArgs), R::RESULT_SET);
    FLOAT f = 0;
    pkEffect->GetFloat("Clock", &f);
    EXPECT_EQ(f, 2.5f);

    // Decal 2 of a property with one decal map: no texture.
    NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
    // Only decal slot 0 is filled, while the annotation NTMIndex asks for 2. The lookup must come
    // back empty and not settle for the decal that exists.
    spTexturing->SetDecalMap(0, new NiTexturingProperty::Map(RedBlueTexture(), 0));
    kDraw.kState.SetProperty(spTexturing);
    EXPECT_EQ(Parameter(pkFile, "Decal")->SetParameter(pkEffect, kArgs), R::RESULT_NOTHING);
}

// Takes one shader through its life: initialization, geometry set-up, a full round of passes, a
// technique without passes, and a draw after the effect was released.
TEST_F(NiD3DXEffectLibTest, ShaderRunsTheEffectsPassesAndBuildsOneDeclarationOverThem)
{
    // Each pass sets a different texture factor (1, 2, 3), so the render state shows which pass is
    // active. Clock is read by PSC, which keeps the time parameter from being dropped.
    Write("passes.fx", std::string(kVS) + "float Clock : time;\nfloat4 PSC() : COLOR { return Clock; }\n" +
                           Technique("Three", "",
                                     "pass A { VertexShader = compile vs_2_0 VS(); TextureFactor = 1; } "
                                     "pass B { VertexShader = compile vs_2_0 VSUV(); TextureFactor = 2; } "
                                     "pass C { PixelShader = compile ps_2_0 PSC(); TextureFactor = 3; }") +
                           Technique("None", "", ""));
    ASSERT_NE(Library(), nullptr);
    auto* pkShader = static_cast<NiD3DXEffectShader*>(m_spLibrary->GetShader(m_spRenderer, "Three", 0));
    ASSERT_NE(pkShader, nullptr);
    // Holds a reference of the test's own through the device change further down.
    NiShaderPtr spKeep = pkShader;
    ASSERT_TRUE(pkShader->Initialize());
    ID3DXEffect* pkEffect = pkShader->GetEffect();
    ASSERT_NE(pkEffect, nullptr);

    // POSITION and NORMAL in both vertex shaders, TEXCOORD0 in the second: three entries.
    auto* pkDecl = static_cast<NiD3DShaderDeclaration*>(pkShader->GetDeclaration());
    ASSERT_NE(pkDecl, nullptr);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> kUsages;
    // Entries that no vertex shader input filled carry 0xFFFFFFFF and are skipped, so the list
    // holds only what the passes read.
    for (std::uint32_t ui = 0; ui < pkDecl->GetEntriesPerStream(); ++ui)
        if (const NiD3DShaderDeclaration::Entry* pk = pkDecl->GetEntry(0, ui); pk && pk->uiInput != 0xFFFFFFFFu)
            kUsages.emplace_back(pk->uiUsage, pk->uiUsageIndex);
    EXPECT_EQ(kUsages, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{
                           {D3DDECLUSAGE_POSITION, 0}, {D3DDECLUSAGE_NORMAL, 0}, {D3DDECLUSAGE_TEXCOORD, 0}}));

    // A time parameter: a time controller on the geometry, selective update up to the root.
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiNode* pkMiddle = new NiNode;
    spRoot->AddChildNode(pkMiddle);
    Draw kDraw;
    pkMiddle->AddChildNode(kDraw.spShape);
    ASSERT_TRUE(pkShader->SetupGeometry(kDraw.spShape));
    ASSERT_NE(kDraw.spShape->GetControllers(), nullptr);
    EXPECT_TRUE(NiIsKindOf(NiD3DTimeSyncController::ms_kTypeRecord, kDraw.spShape->GetControllers()));
    EXPECT_EQ(kDraw.spShape->GetControllers()->GetNext(), nullptr);
    for (NiAVObject* pk : {(NiAVObject*)kDraw.spShape, (NiAVObject*)pkMiddle, (NiAVObject*)spRoot.Get()})
        EXPECT_TRUE(pk->GetSelectiveUpdate());
    // Setting up the same geometry again must find the controller from the first time; a second
    // one would show as a next controller in the list.
    ASSERT_TRUE(pkShader->SetupGeometry(kDraw.spShape));
    EXPECT_EQ(kDraw.spShape->GetControllers()->GetNext(), nullptr);

    // Begin once; each pass's states come with its BeginPass; End after the third NextPass (the effect takes a
    // technique again only once it has ended).
    NiDX9DeviceStateCache* pkCache = m_spRenderer->GetDeviceState();
    ASSERT_EQ(
        pkShader->BeginPipeline(kDraw.spShape, nullptr, nullptr, &kDraw.kState, nullptr, kDraw.kWorld, kDraw.kBound),
        0u);
    // Returns the number of passes still to run, the current one included.
    ASSERT_EQ(pkShader->FirstPass(), 3u);
    // The technique itself is valid; the refusal shows that the effect has begun and not yet
    // ended. The same call serves as a probe in the loop below.
    EXPECT_EQ(pkEffect->SetTechnique(pkShader->GetTechniqueHandle()), D3DERR_INVALIDCALL);
    for (std::uint32_t ui = 0; ui < 3; ++ui)
    {
        pkShader->SetupTransforms(kDraw.spShape, nullptr, nullptr, nullptr, &kDraw.kState, nullptr, kDraw.kWorld,
                                  kDraw.kBound);
        pkShader->SetupPrograms(kDraw.spShape, nullptr, nullptr, nullptr, &kDraw.kState, nullptr, kDraw.kWorld,
                                kDraw.kBound);
        // Round 0 sees pass A's factor 1 and round 2 sees pass C's factor 3. A pass begun too late
        // would still show the factor of the pass before.
        EXPECT_EQ(pkCache->GetRenderState(D3DRS_TEXTUREFACTOR), ui + 1);
        pkShader->FinishPass(kDraw.spShape, nullptr, nullptr, nullptr, &kDraw.kState, nullptr, kDraw.kWorld,
                             kDraw.kBound);
        // Counts down the passes left: 2, 1, then 0, at which a caller stops.
        EXPECT_EQ(pkShader->NextPass(), 2 - ui);
        // Accepted only in the round where ui is 2, so the effect ends with the last pass and no
        // earlier.
        EXPECT_EQ(pkEffect->SetTechnique(pkShader->GetTechniqueHandle()) == D3D_OK, ui == 2);
    }

    // No passes: Begin and End at once.
    auto* pkNone = static_cast<NiD3DXEffectShader*>(m_spLibrary->GetShader(m_spRenderer, "None", 0));
    ASSERT_NE(pkNone, nullptr);
    NiShaderPtr spKeepNone = pkNone;
    ASSERT_TRUE(pkNone->Initialize());
    ASSERT_EQ(
        pkNone->BeginPipeline(kDraw.spShape, nullptr, nullptr, &kDraw.kState, nullptr, kDraw.kWorld, kDraw.kBound), 0u);
    EXPECT_EQ(pkNone->FirstPass(), 0u);
    // Success here shows that the effect is not left begun: with no passes there will be no
    // NextPass to end it.
    EXPECT_EQ(pkNone->GetEffect()->SetTechnique(pkNone->GetTechniqueHandle()), D3D_OK);

    // A device change releases every effect; the next draw binds again through the factory.
    NiD3DXEffectFactory::SetDevice(nullptr);
    EXPECT_EQ(pkShader->GetEffect(), nullptr);
    // With the factory's renderer gone too, BeginPipeline has to supply the renderer from the
    // shader's side to get its effect back.
    NiD3DXEffectFactory::SetRenderer(nullptr);
    EXPECT_EQ(
        pkShader->BeginPipeline(kDraw.spShape, nullptr, nullptr, &kDraw.kState, nullptr, kDraw.kWorld, kDraw.kBound),
        0u);
    EXPECT_NE(pkShader->GetEffect(), nullptr);
    EXPECT_EQ(pkShader->FirstPass(), 3u);
    // Runs the passes out, so that the effect has ended before TearDown releases it.
    for (std::uint32_t ui = 0; ui < 3; ++ui)
        pkShader->NextPass();
}

// Compares three views of the same state, the manager, the renderer's cache and the device, to
// show that the manager's calls pass through the cache and keep it up to date.
TEST_F(NiD3DXEffectLibTest, StateManagerGoesThroughTheCachesAndAnswersAsTheInterfaceDoes)
{
    NiD3DXEffectStateManager* pkManager = NiD3DXEffectStateManager::GetInstance(m_spRenderer);
    ASSERT_NE(pkManager, nullptr);
    // GetInstance hands out the manager without a reference for the caller; this one is given back
    // by a Release at the end.
    pkManager->AddRef();
    NiDX9DeviceStateCache* pkCache = m_spRenderer->GetDeviceState();
    IDirect3DDevice9* pkDevice = m_spRenderer->GetD3DDevice();

    // A sampler state equal to the cache's makes no device call: the device keeps what it was given behind the
    // cache's back.
    pkManager->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    // Goes straight to the device, so the cache still believes the filter is POINT while the
    // device has ANISOTROPIC.
    pkDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_ANISOTROPIC);
    // Equal to the cached POINT and therefore dropped. If it were passed on, the device would
    // answer POINT below instead of ANISOTROPIC.
    pkManager->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    DWORD uiValue = 0;
    pkDevice->GetSamplerState(0, D3DSAMP_MAGFILTER, &uiValue);
    EXPECT_EQ(uiValue, DWORD(D3DTEXF_ANISOTROPIC));
    // LINEAR differs from the cached value, so this call does reach the device.
    pkManager->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    pkDevice->GetSamplerState(0, D3DSAMP_MAGFILTER, &uiValue);
    EXPECT_EQ(uiValue, DWORD(D3DTEXF_LINEAR));

    // A vertex shader resets the coordinate indexes; projected stages keep their transform flags.
    pkCache->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 5, false);
    pkCache->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2, false);
    pkCache->SetTextureStageState(2, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_PROJECTED, false);
    // The shortest vertex shader there is: the version token for vs_1_1 followed by the end token.
    const DWORD auiCode[] = {0xFFFE0101, 0x0000FFFF};
    IDirect3DVertexShader9* pkShader = nullptr;
    ASSERT_EQ(pkDevice->CreateVertexShader(auiCode, &pkShader), D3D_OK);
    EXPECT_EQ(pkManager->SetVertexShader(pkShader), S_OK);
    EXPECT_EQ(pkCache->GetVertexShader(), pkShader);
    // Each stage goes back to its own number: stage 1 had been given 5 and now reads 1.
    EXPECT_EQ(pkCache->GetTextureStageState(1, D3DTSS_TEXCOORDINDEX), 1u);
    // COUNT2 on stage 1 is switched off, while PROJECTED on stage 2 has to survive the same call.
    EXPECT_EQ(pkCache->GetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS), DWORD(D3DTTFF_DISABLE));
    EXPECT_EQ(pkCache->GetTextureStageState(2, D3DTSS_TEXTURETRANSFORMFLAGS), DWORD(D3DTTFF_PROJECTED));
    // Takes the shader out of the cache and the device before the test's reference is released, so
    // that neither is left holding it.
    pkManager->SetVertexShader(nullptr);
    pkShader->Release();

    // Constants: the cache's registers, refused beyond them.
    const float afFour[16] = {1, 2, 3, 4};
    // Counts are in registers of four floats: this call reads four values, and the array's sixteen
    // cover the four registers named in the next one.
    EXPECT_EQ(pkManager->SetPixelShaderConstantF(0, afFour, 1), S_OK);
    EXPECT_EQ(pkManager->SetPixelShaderConstantF(4000, afFour, 4), D3DERR_INVALIDCALL);
    EXPECT_EQ(pkManager->SetVertexShaderConstantF(100000, afFour, 1), D3DERR_INVALIDCALL);

    // Render states and textures through the cache; the highest stage is recorded.
    pkManager->ResetHighestStage();
    pkManager->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    EXPECT_EQ(pkCache->GetRenderState(D3DRS_SRCBLEND), DWORD(D3DBLEND_SRCALPHA));
    // Even a null texture counts as a use of its stage, so the highest stage becomes 3 after the
    // reset.
    pkManager->SetTexture(3, nullptr);
    EXPECT_EQ(pkManager->GetHighestStage(), 3);

    // Starts as something other than null, so the check below proves that a refused query clears
    // the pointer, as COM requires.
    void* pv = reinterpret_cast<void*>(1);
    EXPECT_EQ(pkManager->QueryInterface(IID_ID3DXEffect, &pv), E_NOINTERFACE);
    EXPECT_EQ(pv, nullptr);
    ASSERT_EQ(pkManager->QueryInterface(IID_ID3DXEffectStateManager, &pv), S_OK);
    EXPECT_EQ(pv, static_cast<ID3DXEffectStateManager*>(pkManager));
    // Two references are open, from AddRef at the top and from the successful QueryInterface, so
    // the releases return 1 and then 0.
    EXPECT_EQ(pkManager->Release(), 1u);
    EXPECT_EQ(pkManager->Release(), 0u);
    // After the last release the manager no longer exists, and the lookup must give null, not the
    // old address.
    EXPECT_EQ(NiD3DXEffectStateManager::GetExisting(), nullptr);
}
} // namespace
