// Predefined, object and operator constant values on the recording device, checked against Eigen for the
// transform families and against the texts' fixed values elsewhere.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include "NiBoundSphere.h"
#include "NiD3DConstantValues.h"
#include "NiD3DShaderConstantMap.h"
#include "NiD3DShaderCoreFixture.h"
#include "NiD3DVertexShader.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9ShaderConstantShadow.h"
#include "NiDirectionalLight.h"
#include "NiEffectState.h"
#include "NiFloatExtraData.h"
#include "NiShaderConstantLookup.h"
#include "NiSkinInstance.h"
#include "NiSpatialTransform.h"
#include "NiSpotLight.h"
#include "NiTriShape.h"
#include "NiViewFrustum.h"
#include "NiViewportRect.h"

namespace
{
using CMEntry = NiD3DConstantMapEntry;
using CMap = NiD3DShaderConstantMap;
using Mat4 = Eigen::Matrix<float, 4, 4, Eigen::RowMajor>;

// Each test adds entries to m_spMap, calls Draw to evaluate them, and reads the results back
// through Registers. SetUp gives the renderer a known camera and world transform, so expected
// values can be worked out separately. The value source and the bone palette hook are global state
// that outlives a test, so TearDown must put both back. The map is replaced in mid-test where a
// fresh entry list is wanted; registers written earlier keep their contents.
class NiD3DConstantValuesTest : public NiD3DShaderCoreFixture
{
protected:
    void SetUp() override
    {
        NiD3DShaderCoreFixture::SetUp();
        // The source is shared by all maps, so the previous one is kept for TearDown before
        // m_kValues takes its place.
        m_pkPrevious = CMap::GetValueSource();
        CMap::SetValueSource(&m_kValues);
        m_spMap = new CMap(0, m_spRenderer);
        m_spProgram = new NiD3DVertexShader(m_spRenderer);
        m_spShape = new NiTriShape;
        m_spEffects = new NiEffectState;

        NiViewFrustum kFrustum(-0.5f, 0.5f, 0.4f, -0.4f, 1.0f, 101.0f, false);
        // The eye at (1, 2, 5) looks along -z with +y up, so the view is not identity and each eye
        // coordinate differs. A swapped or dropped component therefore shows up.
        m_spRenderer->Do_SetCameraData(NiVector3(1, 2, 5), NiVector3(0, 0, -1), NiVector3(0, 1, 0),
                                       NiVector3(1, 0, 0), kFrustum, NiViewportRect(0, 1, 1, 0));
        m_kWorld.m_kRotate.MakeZRotation(0.3f);
        m_kWorld.m_kTranslate = NiVector3(3, -1, 2);
        m_kWorld.m_fScale = 2.0f;
        // The renderer gets its own call with the world transform. A test that edits m_kWorld must
        // repeat this call, or the renderer's matrices stay at the SetUp values.
        m_spRenderer->SetModelTransform(m_kWorld, false);
    }
    void TearDown() override
    {
        // Must happen before the fixture is destroyed: the map class holds the address of the
        // member m_kValues.
        CMap::SetValueSource(m_pkPrevious);
        // A hook set by a test may capture that test's locals by reference, so it must not survive
        // into the next test.
        NiD3DConstantValues::SetBonePaletteHook({});
        // The references are dropped while the renderer still exists, ahead of the base class's
        // TearDown.
        m_spMap = nullptr;
        m_spProgram = nullptr;
        m_spShape = nullptr;
        m_spEffects = nullptr;
        NiD3DShaderCoreFixture::TearDown();
    }

    // Runs all entries of the current map once. The tests use the result as the number of entries
    // that failed: 0 when each value was sent, 1 when one entry was refused or fell back to a
    // default.
    std::uint32_t Draw(const NiSkinInstance* pkSkin = nullptr, const NiSkinPartition::Partition* pkPartition = nullptr)
    {
        return m_spMap->SetShaderConstants(m_spProgram, m_spShape, pkSkin, pkPartition, nullptr, nullptr, m_spEffects,
                                           m_kWorld, m_kBound, 0, false);
    }
    // Reads the shadow's copy of the vertex float registers, not the device, so values are visible
    // before any commit. A register is four floats: register 5 starts at float 20.
    const float* Registers(std::uint32_t uiStart)
    {
        return static_cast<const float*>(m_spRenderer->GetDeviceState()->GetShaderConstantShadow()->GetCurrent(
                   NiD3DShaderConstantShadow::VERTEX_FLOAT)) +
               uiStart * 4;
    }
    // D3DMATRIX stores m[row][column], which is why Mat4 is declared RowMajor; Eigen's default
    // column order would silently transpose every matrix.
    static Mat4 ToEigen(const D3DMATRIX& kMatrix) { return Eigen::Map<const Mat4>(&kMatrix.m[0][0]); }
    // Compares four consecutive registers as one matrix. isApprox is relative to the norm of the
    // whole matrix, so a small element next to large ones is checked less strictly than in
    // ExpectVector.
    void ExpectRegisters(std::uint32_t uiStart, const Mat4& kExpected, const char* pcName)
    {
        const Mat4 kActual = Eigen::Map<const Mat4>(Registers(uiStart));
        EXPECT_TRUE(kActual.isApprox(kExpected, 1e-4f)) << pcName << "\n" << kActual << "\nexpected\n" << kExpected;
    }
    void ExpectVector(std::uint32_t uiRegister, float f0, float f1, float f2, float f3, const char* pcName)
    {
        const float* pf = Registers(uiRegister);
        EXPECT_NEAR(pf[0], f0, 1e-4f) << pcName;
        EXPECT_NEAR(pf[1], f1, 1e-4f) << pcName;
        EXPECT_NEAR(pf[2], f2, 1e-4f) << pcName;
        EXPECT_NEAR(pf[3], f3, 1e-4f) << pcName;
    }

    // Registered by address in SetUp, so it has to stay alive until TearDown restores
    // m_pkPrevious.
    NiD3DConstantValues m_kValues;
    NiD3DConstantValueSource* m_pkPrevious = nullptr;
    // Operator entries name their operands by position in this map, so the order in which a test
    // adds entries matters.
    NiRefPtr<CMap> m_spMap;
    NiRefPtr<NiD3DVertexShader> m_spProgram;
    NiRefPtr<NiTriShape> m_spShape;
    NiRefPtr<NiEffectState> m_spEffects;
    NiSpatialTransform m_kWorld;
    NiBoundSphere m_kBound{NiVector3(0, 0, 0), 1.0f};
};

TEST_F(NiD3DConstantValuesTest, SingularTransformInvertsToIdentity)
{
    // A world scale of 0 leaves world, world-view and world-view-projection without an inverse.
    m_kWorld.m_fScale = 0.0f;
    // Replaces the scale of 2 that SetUp gave the renderer; changing m_kWorld alone would leave
    // its world matrix invertible.
    m_spRenderer->SetModelTransform(m_kWorld, false);
    const char* apcNames[] = {"InvWorld", "InvWorldViewTranspose", "InvWorldViewProj"};
    for (std::uint32_t ui = 0; ui < 3; ++ui)
        ASSERT_EQ(m_spMap->AddPredefinedEntry(apcNames[ui], 0, ui * 4, nullptr), 0u) << apcNames[ui];
    // The fallback counts as success: the draw reports no failed entry although none of the three
    // inverses exists.
    EXPECT_EQ(Draw(), 0u);
    for (std::uint32_t ui = 0; ui < 3; ++ui)
        ExpectRegisters(ui * 4, Mat4::Identity(), apcNames[ui]);
}

// Takes the renderer's world, view and projection as given and checks only what is derived from
// them. Products are in row-vector order, world first: W * V * P.
TEST_F(NiD3DConstantValuesTest, TransformFamiliesMatchTheirComposition)
{
    const Mat4 kW = ToEigen(m_spRenderer->GetWorldMatrix());
    const Mat4 kV = ToEigen(m_spRenderer->GetViewMatrix());
    const Mat4 kP = ToEigen(m_spRenderer->GetProjectionMatrix());
    // With an identity view, WorldView would equal World and a missing view factor would go
    // unnoticed.
    ASSERT_FALSE(kV.isIdentity());
    struct Case
    {
        const char* pcName;
        Mat4 kExpected;
    };
    const Case akCases[] = {
        {"World", kW},
        {"InvView", kV.inverse()},
        {"ProjectionTranspose", kP.transpose()},
        {"WorldViewTranspose", (kW * kV).transpose()},
        {"InvViewProj", (kV * kP).inverse()},
        {"InvWorldViewProjTranspose", (kW * kV * kP).inverse().transpose()},
        {"InvWorldTranspose", kW.inverse().transpose()},
        {"InvWorldView", (kW * kV).inverse()},
    };
    // Each matrix fills four registers, so the eight cases occupy 0 to 31 and stay clear of
    // World_3 at 40.
    std::uint32_t uiRegister = 0;
    for (const Case& kCase : akCases)
    {
        ASSERT_EQ(m_spMap->AddPredefinedEntry(kCase.pcName, 0, uiRegister, nullptr), 0u) << kCase.pcName;
        uiRegister += 4;
    }
    // A row count of 3 sends three rows of the same matrix.
    ASSERT_EQ(m_spMap->AddPredefinedEntry("World_3", 0, 40, nullptr), 0u);
    EXPECT_EQ(m_spMap->GetEntry("World_3")->GetRegisterCount(), 3u);
    EXPECT_EQ(m_spMap->GetEntry("World_3")->GetDataType(), CMEntry::TYPE_MATRIX3);
    EXPECT_EQ(Draw(), 0u);
    uiRegister = 0;
    for (const Case& kCase : akCases)
    {
        ExpectRegisters(uiRegister, kCase.kExpected, kCase.pcName);
        uiRegister += 4;
    }
    // Twelve floats are three rows of four: i = 6 is row 1, column 2.
    const float* pfRows = Registers(40);
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(pfRows[i], kW(i / 4, i % 4), 1e-5f);

    // The eye: row 3 and row 2 of the inverse view.
    m_spMap = new CMap(0, m_spRenderer);
    // The new map holds this entry only, and it overwrites register 0, where the first row of
    // World was left by the previous draw.
    m_spMap->AddPredefinedEntry("EyePos", 0, 0, nullptr);
    EXPECT_EQ(Draw(), 0u);
    ExpectVector(0, 1, 2, 5, 1, "EyePos");
}

// Covers table constants, values read from the shape's extra data, and operator entries that
// combine other entries of the same map.
TEST_F(NiD3DConstantValuesTest, FixedTablesTimeAndOperators)
{
    ASSERT_EQ(m_spMap->AddPredefinedEntry("TaylorSin", 0, 0, nullptr), 0u);
    ASSERT_EQ(m_spMap->AddPredefinedEntry("time", 0, 1, nullptr), 0u);
    EXPECT_EQ(Draw(), 1u) << "no QZW_UpdateTime: the time entry fails";
    // Compared as bits, so even a difference in the last place of the table value fails.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(Registers(0)[1]), 0xBE257EB5u);
    EXPECT_FLOAT_EQ(Registers(0)[0], 1.0f);

    NiRefPtr<NiFloatExtraData> spTime = new NiFloatExtraData(0.5f);
    m_spShape->AddExtraData("QZW_UpdateTime", spTime);
    // The same map succeeds once the shape carries the extra data, so the value is looked up at
    // draw time and not when the entry is added.
    EXPECT_EQ(Draw(), 0u);
    ExpectVector(1, 0.5f, 0.5f, 0.5f, 0.5f, "time");
    m_spMap = new CMap(0, m_spRenderer);
    m_spMap->AddPredefinedEntry("time_sin_cos_tan", 0, 0, nullptr);
    EXPECT_EQ(Draw(), 0u);
    ExpectVector(0, 0.5f, std::sin(0.5f), std::cos(0.5f), std::tan(0.5f), "time_sin_cos_tan");

    // Operators: entry 0 (point4) times entry 1 (float), then minus a vector.
    m_spMap = new CMap(0, m_spRenderer);
    // V, S and O become entries 0, 1 and 2 in the order they are added, and the operator words
    // below refer to them by these numbers.
    const float afVector[4] = {1, 2, 3, 4};
    const float fScale = 2.0f;
    const float afOther[4] = {1, 1, 1, 1};
    ASSERT_EQ(m_spMap->AddConstantEntry("V", CMEntry::MakeFlags(CMEntry::KIND_CONSTANT, CMEntry::TYPE_POINT4), 0,
                                        0xFFFFFFFFu, 1, nullptr, 16, 16, afVector, true),
              0u);
    ASSERT_EQ(m_spMap->AddConstantEntry("S", CMEntry::MakeFlags(CMEntry::KIND_CONSTANT, CMEntry::TYPE_FLOAT), 0,
                                        0xFFFFFFFFu, 1, nullptr, 4, 4, &fScale, true),
              0u);
    ASSERT_EQ(m_spMap->AddConstantEntry("O", CMEntry::MakeFlags(CMEntry::KIND_CONSTANT, CMEntry::TYPE_POINT4), 0,
                                        0xFFFFFFFFu, 1, nullptr, 16, 16, afOther, true),
              0u);
    // The operator word holds the operation from bit 28, the second operand's index from bit 12
    // and the first operand's index in the low bits. Here operation 1 multiplies entry 0 by entry
    // 1, and the float 2 scales every component: (1, 2, 3, 4) becomes (2, 4, 6, 8).
    ASSERT_EQ(m_spMap->AddOperatorEntry("VxS", CMEntry::MakeFlags(CMEntry::KIND_OPERATOR, CMEntry::TYPE_POINT4),
                                        (1u << 28) | (1u << 12) | 0u, 5, 1, nullptr),
              0u);
    // Operation 4 subtracts the entry at bit 12 from the one in the low bits, so this is S - O and
    // does not use the result of VxS: 2 - 1 = 1 in each component.
    ASSERT_EQ(m_spMap->AddOperatorEntry("SmO", CMEntry::MakeFlags(CMEntry::KIND_OPERATOR, CMEntry::TYPE_POINT4),
                                        (4u << 28) | (2u << 12) | 1u, 6, 1, nullptr),
              0u);
    EXPECT_EQ(Draw(), 0u);
    ExpectVector(5, 2, 4, 6, 8, "V x S");
    ExpectVector(6, 1, 1, 1, 1, "S - O");

    // An operand index past the map fails that entry only.
    ASSERT_EQ(m_spMap->AddOperatorEntry("Bad", CMEntry::MakeFlags(CMEntry::KIND_OPERATOR, CMEntry::TYPE_POINT4),
                                        (1u << 28) | (40u << 12), 7, 1, nullptr),
              0u);
    // Emptied so that the exact comparison below sees just the message of the next draw.
    Errors().clear();
    EXPECT_EQ(Draw(), 1u);
    EXPECT_EQ(Errors(), std::vector<std::string>{"Invalid entries in OperatorConstant\n"});
    ExpectVector(5, 2, 4, 6, 8, "V x S still set");
}

// Light entries find their light by object type and by an index counted within that type. The
// directional light is the second effect added, yet has index 0 among directional lights.
TEST_F(NiD3DConstantValuesTest, LightValuesOfTheDraw)
{
    NiRefPtr<NiSpotLight> spSpot = new NiSpotLight;
    spSpot->SetInnerSpotAngle(30.0f);
    spSpot->SetSpotAngle(45.0f);
    spSpot->SetSpotExponent(2.718f);
    NiRefPtr<NiDirectionalLight> spDirectional = new NiDirectionalLight;
    NiMatrix3x3 kRotate;
    kRotate.MakeZRotation(0.7f);
    spDirectional->SetRotate(kRotate);
    // Update derives the world direction from the rotation set above, so it must run before the
    // draw and before GetWorldDirection is read.
    spDirectional->Update(0.0f);
    spSpot->Update(0.0f);
    m_spEffects->AddEffect(spSpot);
    m_spEffects->AddEffect(spDirectional);

    ASSERT_EQ(m_spMap->AddObjectEntry("SpotAttenuation", 0, nullptr, 0, NiShaderConstantLookup::OBJECT_SPOT_LIGHT),
              0u);
    ASSERT_EQ(
        m_spMap->AddObjectEntry("WorldPosition", 1, nullptr, 0, NiShaderConstantLookup::OBJECT_DIRECTIONAL_LIGHT), 0u);
    ASSERT_EQ(m_spMap->AddObjectEntry("Attenuation", 2, nullptr, 1, NiShaderConstantLookup::OBJECT_SPOT_LIGHT), 0u);
    // The second spot light does not exist: its default is sent and the entry reports the missing effect.
    EXPECT_EQ(Draw(), 1u);
    // The angles are set in degrees and sent as cosines, inner angle first: about 0.866 for 30 and
    // 0.707 for 45.
    ExpectVector(0, std::cos(30.0f * 0.017453292f), std::cos(45.0f * 0.017453292f), 2.718f, 0.0f, "SpotAttenuation");
    const NiVector3& kDir = spDirectional->GetWorldDirection();
    // A directional light has no position, so a point 2^20 units away against its direction is
    // sent. Floats of this size lie 0.0625 apart, so the tolerance in effect demands equality for
    // the large components.
    ExpectVector(1, -1048576.0f * kDir.x, -1048576.0f * kDir.y, -1048576.0f * kDir.z, 1.0f, "WorldPosition");
    ExpectVector(2, 1, 0, 0, 0, "Attenuation default");
}

TEST_F(NiD3DConstantValuesTest, ValuesWrittenInPlaceAreUploadedByTheNextCommit)
{
    // Transforms, eye and ambient values go straight into the shadow's registers for a plain program: the range
    // they cover must still reach the device with the next commit, with the same values.
    NiDX9ShaderConstantShadow* pkShadow = m_spRenderer->GetDeviceState()->GetShaderConstantShadow();
    // Flushes whatever SetUp left dirty, so the range checked below comes from this draw alone.
    pkShadow->CommitConstants();
    ASSERT_EQ(m_spMap->AddPredefinedEntry("EyePos", 0, 5, nullptr), 0u);
    ASSERT_EQ(m_spMap->AddPredefinedEntry("WorldViewProj", 0, 8, nullptr), 0u);
    ASSERT_EQ(m_spMap->AddPredefinedEntry("AmbientLight", 0, 12, nullptr), 0u);
    // An entry whose registers run past the file is refused, and marks nothing.
    ASSERT_EQ(m_spMap->AddPredefinedEntry("World", 0,
                                          pkShadow->GetCapacity(NiD3DShaderConstantShadow::VERTEX_FLOAT) - 2, nullptr),
              0u);
    EXPECT_EQ(Draw(), 1u);
    // The range is half open: EyePos at 5 is the first register and AmbientLight at 12 the last,
    // giving 5 to 13. The refused World entry near the end of the file would have stretched it.
    EXPECT_EQ(pkShadow->GetDirtyStart(NiD3DShaderConstantShadow::VERTEX_FLOAT), 5u);
    EXPECT_EQ(pkShadow->GetDirtyEnd(NiD3DShaderConstantShadow::VERTEX_FLOAT), 13u);

    std::uint32_t uiUploads = 0;
    // Drops the calls recorded so far, including the first commit, so only the next commit's
    // uploads are counted.
    m_spRecording->ClearCalls();
    pkShadow->CommitConstants();
    for (const detail::D3D9RecordedCall& kCall : m_spRecording->GetCalls())
    {
        if (std::string(kCall.pcMethod) == "SetVertexShaderConstantF")
        {
            EXPECT_EQ(kCall.kArgs[0], 5u);
            // Argument 2 is the count of four-float registers: 13 - 5 = 8. One call covers the
            // whole range, including registers 6 and 7, which no entry wrote.
            EXPECT_EQ(kCall.kArgs[2], 8u);
            ++uiUploads;
        }
    }
    // Also catches the case of no upload at all, where the checks inside the loop would never run.
    EXPECT_EQ(uiUploads, 1u);
    const D3DMATRIX& kInvView = m_spRenderer->GetInverseViewMatrix();
    ExpectVector(5, kInvView.m[3][0], kInvView.m[3][1], kInvView.m[3][2], kInvView.m[3][3], "EyePos");
    // No light was added to m_spEffects, so the ambient colour is black with a fourth component of
    // 1.
    ExpectVector(12, 0, 0, 0, 1, "AmbientLight");
    const Mat4 kWVP = ToEigen(m_spRenderer->GetWorldMatrix()) * ToEigen(m_spRenderer->GetViewMatrix()) *
                      ToEigen(m_spRenderer->GetProjectionMatrix());
    ExpectRegisters(8, kWVP, "WorldViewProj");
}

// The palette is indexed by skin bone, while the registers follow the partition's own bone list.
// The test uses a list that is out of order to tell the two apart.
TEST_F(NiD3DConstantValuesTest, BonePaletteGoesThroughThePartitionIndices)
{
    // Four bones of three registers each; bone b holds the value b in every component.
    float afPalette[4 * 12];
    for (int i = 0; i < 48; ++i)
        afPalette[i] = float(i / 12);
    // The hook returns a pointer into afPalette, a local of this test, with its bone count and
    // registers per bone. It is valid only while the test body runs.
    NiD3DConstantValues::SetBonePaletteHook(
        [&afPalette](NiDX9Renderer&, const NiSkinInstance&)
        { return NiD3DConstantValues::BonePalette{afPalette, 4, 3}; });
    NiRefPtr<NiSkinInstance> spSkin = new NiSkinInstance;
    // The null bones only give the skin its count of four; the matrices come from the hook.
    NiAVObject* apkBones[4] = {};
    spSkin->SetBones(apkBones, 4);
    // Partition slot 0 uses skin bone 3 and slot 1 uses bone 1.
    std::uint16_t ausBones[2] = {3, 1};
    NiSkinPartition::Partition kPartition;
    kPartition.m_usBones = 2;
    kPartition.m_pusBones = ausBones;

    // The upper 16 bits carry the number of bones: 2 bones of 3 registers take registers 10 to 15.
    ASSERT_EQ(m_spMap->AddPredefinedEntry("BoneMatrix3", 2u << 16, 10, nullptr), 0u);
    EXPECT_EQ(m_spMap->GetEntry("BoneMatrix3")->GetRegisterCount(), 6u);
    EXPECT_EQ(Draw(spSkin, &kPartition), 0u);
    EXPECT_FLOAT_EQ(Registers(10)[0], 3.0f);
    // The last component of slot 0's third register still belongs to bone 3; slot 1 starts at
    // register 13 with bone 1.
    EXPECT_FLOAT_EQ(Registers(12)[3], 3.0f);
    EXPECT_FLOAT_EQ(Registers(13)[0], 1.0f);

    // An index at or past the skin's bones fails the entry instead of reading past the palette.
    ausBones[1] = 4;
    // The partition points at ausBones, so the edit takes effect at once. With four bones the
    // valid indices are 0 to 3, and 4 is the first one refused.
    EXPECT_EQ(Draw(spSkin, &kPartition), 1u);
    // The index array lives on the stack, so the partition lets go of it before being destroyed.
    kPartition.m_pusBones = nullptr;
}
} // namespace
