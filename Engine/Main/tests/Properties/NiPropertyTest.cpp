/*
 * Checks the render property classes: their default instances, viewer texts, equality, cloning,
 * controllers and their layout in scene files of different versions. Two tables drive the larger
 * tests. One makes a changed instance of a class and sends it through save, load and clone; the
 * other describes old files byte by byte, which PropertyFile assembles and the stream loads. Many
 * settings are packed into one flags word, so several tests compare that word with the values its
 * getters return.
 */
#include "NiAlphaProperty.h"
#include "NiDitherProperty.h"
#include "NiFogProperty.h"
#include "NiMaterialProperty.h"
#include "NiObjectNETTestFiles.h"
#include "NiRangeFogProperty.h"
#include "NiRendererSpecificProperty.h"
#include "NiShadeProperty.h"
#include "NiSpecularProperty.h"
#include "NiStencilProperty.h"
#include "NiTexturingProperty.h"
#include "NiVertexColorProperty.h"
#include "NiWireframeProperty.h"
#include "NiZBufferProperty.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
TEST(NiPropertyTest, DefaultInstancesInTypeIdOrder)
{
    // The position in this array stands for the type id in the loop below, so the entries must
    // follow the order of the ids.
    NiProperty* apkDefaults[] = {NiAlphaProperty::GetDefault(),
                                 NiDitherProperty::GetDefault(),
                                 NiFogProperty::GetDefault(),
                                 NiMaterialProperty::GetDefault(),
                                 NiRendererSpecificProperty::GetDefault(),
                                 NiShadeProperty::GetDefault(),
                                 NiSpecularProperty::GetDefault(),
                                 NiStencilProperty::GetDefault(),
                                 NiTexturingProperty::GetDefault(),
                                 NiVertexColorProperty::GetDefault(),
                                 NiWireframeProperty::GetDefault(),
                                 NiZBufferProperty::GetDefault()};
    // Adding a property type without an entry here stops the build, so the loop cannot run past
    // the array.
    static_assert(sizeof(apkDefaults) / sizeof(apkDefaults[0]) == NiProperty::MAX_TYPES);
    for (int i = 0; i < NiProperty::MAX_TYPES; i++)
    {
        // Stops the test before a null entry would be dereferenced, and prints which id it was.
        ASSERT_NE(apkDefaults[i], nullptr) << i;
        EXPECT_EQ(apkDefaults[i]->GetPropertyType(), i);
        EXPECT_TRUE(NiIsKindOf(NiProperty::ms_kTypeRecord, apkDefaults[i]));
    }
    // Range fog is a class of its own but shares the type id of ordinary fog, so it adds no entry
    // to the table above.
    EXPECT_EQ(NiRangeFogProperty().GetPropertyType(), NiProperty::FOG);

    EXPECT_EQ(NiAlphaProperty::GetDefault()->GetFlags(), 0x00EC);
    EXPECT_EQ(NiAlphaProperty::GetDefault()->GetSrcBlendMode(), NiAlphaProperty::ALPHA_SRCALPHA);
    EXPECT_EQ(NiAlphaProperty::GetDefault()->GetDestBlendMode(), NiAlphaProperty::ALPHA_INVSRCALPHA);
    // 0x000F is made of the two low bits and the test function shifted left by two: 3 | (3 << 2).
    // The getter on the next line reads that 3 as TEST_LESSEQUAL.
    EXPECT_EQ(NiZBufferProperty::GetDefault()->GetFlags(), 0x000F);
    EXPECT_EQ(NiZBufferProperty::GetDefault()->GetTestFunction(), NiZBufferProperty::TEST_LESSEQUAL);
    EXPECT_EQ(NiStencilProperty::GetDefault()->GetFlags(), 0x4180);
    EXPECT_EQ(NiStencilProperty::GetDefault()->GetStencilMask(), 0xFFFFFFFFu);
    EXPECT_EQ(NiStencilProperty::GetDefault()->GetStencilFunction(), NiStencilProperty::TEST_GREATER);
    // The lighting mode sits in bit 3 and the source mode starts at bit 4, so 0x0008 means
    // lighting mode 1 and source mode 0.
    EXPECT_EQ(NiVertexColorProperty::GetDefault()->GetFlags(), 0x0008);
    EXPECT_EQ(NiVertexColorProperty::GetDefault()->GetLightingMode(), NiVertexColorProperty::LIGHTING_E_A_D);
    EXPECT_EQ(NiFogProperty::GetDefault()->GetDepth(), 1.0f);
    EXPECT_TRUE(NiShadeProperty::GetDefault()->GetSmooth());
    EXPECT_FALSE(NiWireframeProperty::GetDefault()->GetWireframe());
    EXPECT_EQ(NiMaterialProperty::GetDefault()->GetShineness(), 4.0f);
    EXPECT_EQ(NiMaterialProperty::GetDefault()->GetDiffuseColor(), NiColor(0.5f, 0.5f, 0.5f));
}

TEST(NiPropertyTest, ViewerTextsOfEnumerations)
{
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    // The viewer shows settings by their enumerator names, so the expected lines contain names
    // where the property stores numbers.
    EXPECT_TRUE(HasViewerLine(spAlpha, "m_eSrcBlend = ALPHA_SRCALPHA"));
    EXPECT_TRUE(HasViewerLine(spAlpha, "m_eDestBlend = ALPHA_INVSRCALPHA"));
    EXPECT_TRUE(HasViewerLine(spAlpha, "m_eTestMode = TEST_ALWAYS"));
    EXPECT_TRUE(HasViewerLine(spAlpha, "m_ucTestRef = 0"));
    spAlpha->SetTestMode(NiAlphaProperty::TEST_NEVER);
    // 13 has no enumerator name. The setter still stores it, and the viewer falls back to the
    // UNKNOWN text instead of failing.
    spAlpha->SetSrcBlendMode(NiAlphaProperty::AlphaFunction(13));
    EXPECT_TRUE(HasViewerLine(spAlpha, "m_eTestMode = TEST_NEVER"));
    EXPECT_TRUE(HasViewerLine(spAlpha, "m_eSrcBlend = UNKNOWN!!!"));

    NiRefPtr<NiStencilProperty> spStencil = new NiStencilProperty;
    EXPECT_TRUE(HasViewerLine(spStencil, "Test Funtion = TEST_GREATER"));
    EXPECT_TRUE(HasViewerLine(spStencil, "Test Pass Action = ACTION_INCREMENT"));
    EXPECT_TRUE(HasViewerLine(spStencil, "Draw Mode = DRAW_CCW_OR_BOTH"));
    // 7 is the number that files use for TEST_ALWAYS too, as the stencil case in the legacy table
    // shows.
    spStencil->SetStencilFunction(NiStencilProperty::TestFunction(7));
    EXPECT_TRUE(HasViewerLine(spStencil, "Test Funtion = TEST_ALWAYS"));

    NiRefPtr<NiZBufferProperty> spZ = new NiZBufferProperty;
    EXPECT_TRUE(HasViewerLine(spZ, "Test Function = TEST_LESSEQUAL"));
    NiRefPtr<NiVertexColorProperty> spVertex = new NiVertexColorProperty;
    EXPECT_TRUE(HasViewerLine(spVertex, "Lighting Mode = LIGHTING_E_A_D"));
    EXPECT_TRUE(HasViewerLine(spVertex, "Source Mode = SOURCE_IGNORE"));
    NiRefPtr<NiFogProperty> spFog = new NiFogProperty;
    // Puts a value into the function field that has no name, which leads to the same fallback text
    // as for the blend mode.
    spFog->SetFlags(0x0006);
    EXPECT_TRUE(HasViewerLine(spFog, "Function = UNKNOWN!!!"));
    EXPECT_TRUE(HasViewerLine(spFog, "Color = (0.000,0.000,0.000)"));
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    // Colours are printed with three decimals, while a single float such as the shine below
    // appears in its short form.
    EXPECT_TRUE(HasViewerLine(spMaterial, "m_amb = (0.500,0.500,0.500)"));
    EXPECT_TRUE(HasViewerLine(spMaterial, "m_fShine = 4"));
}

// One row of the round-trip table: a class and a way to make an instance that differs from its
// default.
struct PropertyCase
{
    // Serves as trace label, as the expected record name after loading, and as the name under
    // which a default instance is created.
    const char* pcClass;
    // Returns a new object that nobody references yet; the caller has to put it into a smart
    // pointer.
    std::function<NiProperty*()> kMake;
};

TEST(NiPropertyTest, EveryKindRoundTripsAtTheCurrentVersion)
{
    const PropertyCase akCases[] = {
        {"NiAlphaProperty",
         []
         {
             auto* p = new NiAlphaProperty;
             // Stays within the low 14 bits, clear of the top two that equality does not look at,
             // so a bit lost on the way would be noticed.
             p->SetFlags(0x1A5B);
             p->SetTestRef(128);
             return p;
         }},
        {"NiDitherProperty",
         []
         {
             auto* p = new NiDitherProperty;
             p->SetDithering(true);
             return p;
         }},
        {"NiFogProperty",
         []
         {
             auto* p = new NiFogProperty;
             p->SetFog(true);
             p->SetFogFunction(NiFogProperty::FOG_VERTEX_ALPHA);
             p->SetDepth(0.25f);
             p->SetFogColor(NiColor(0.1f, 0.2f, 0.3f));
             return p;
         }},
        {"NiMaterialProperty",
         []
         {
             auto* p = new NiMaterialProperty;
             p->SetAmbientColor(NiColor(0.1f, 0.2f, 0.3f));
             p->SetSpecularColor(NiColor(1.0f, 0.0f, 0.5f));
             p->SetEmittance(NiColor(0.0f, 0.25f, 0.0f));
             p->SetShineness(12.0f);
             p->SetAlpha(0.5f);
             return p;
         }},
        {"NiRendererSpecificProperty", [] { return new NiRendererSpecificProperty; }},
        {"NiShadeProperty",
         []
         {
             auto* p = new NiShadeProperty;
             // Smooth shading is on by default, so this row has to switch it off to differ from
             // the default instance.
             p->SetSmooth(false);
             return p;
         }},
        {"NiSpecularProperty",
         []
         {
             auto* p = new NiSpecularProperty;
             p->SetSpecular(true);
             return p;
         }},
        {"NiStencilProperty",
         []
         {
             auto* p = new NiStencilProperty;
             p->SetStencilOn(true);
             p->SetStencilFailAction(NiStencilProperty::ACTION_INVERT);
             p->SetDrawMode(NiStencilProperty::DRAW_BOTH);
             p->SetStencilReference(9);
             // Reference and mask are given values besides the flags, so the fields outside the
             // packed word take part in the round trip as well.
             p->SetStencilMask(0xF0);
             return p;
         }},
        {"NiVertexColorProperty",
         []
         {
             auto* p = new NiVertexColorProperty;
             p->SetSourceMode(NiVertexColorProperty::SOURCE_AMB_DIFF);
             p->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
             return p;
         }},
        {"NiWireframeProperty",
         []
         {
             auto* p = new NiWireframeProperty;
             p->SetWireframe(true);
             return p;
         }},
        {"NiZBufferProperty",
         []
         {
             auto* p = new NiZBufferProperty;
             // The default word has its two low bits set and tests for less or equal; this row
             // changes both the write setting and the function.
             p->SetZBufferWrite(false);
             p->SetTestFunction(NiZBufferProperty::TEST_GREATER);
             return p;
         }},
    };
    for (const PropertyCase& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcClass);
        // Takes the first reference to the new object, which is released at the end of each round.
        NiRefPtr<NiProperty> spProperty = kCase.kMake();
        spProperty->SetName("prop");
        NiRefPtr<NiObject> spLoaded = SaveAndLoad(spProperty);
        // Stops here on a failed load, since the next line follows the pointer.
        ASSERT_NE(spLoaded, nullptr);
        EXPECT_STREQ(spLoaded->GetTypeRecord()->GetName(), kCase.pcClass);
        EXPECT_TRUE(spProperty->EqualsObject(spLoaded));
        // The name is to be copied along with the members, so that a missing name cannot be what
        // makes the clone unequal. The other arguments have to be spelled out to construct the
        // process with this copy type.
        NiCloningProcess kCloning(NiTMapBase<NiObject*, NiObject*>::DEFAULT_HASH_SIZE, NiCloningProcess::eCopySameName,
                                  '$');
        NiRefPtr<NiObject> spClone = spProperty->CloneUsing(kCloning);
        EXPECT_TRUE(spProperty->EqualsObject(spClone));
        // Every kind differs from its own default (except the memberless one).
        NiRefPtr<NiObject> spDefault = NiObjectStream::CreateObjectByName(kCase.pcClass);
        // With equal names on both sides, a difference from the default can only come from the
        // members. This also means every row above must change at least one member that equality
        // looks at.
        static_cast<NiProperty*>(spDefault.Get())->SetName("prop");
        const bool bHasMembers = std::string(kCase.pcClass) != "NiRendererSpecificProperty";
        // Covers both situations in one line: a class with members must differ from its default,
        // and the one without must be equal to it.
        EXPECT_EQ(spProperty->EqualsObject(spDefault), !bHasMembers);
    }
}

// One hand-made file holding a single property: its version, its bytes after the common part, and
// what must be found after loading.
struct LegacyCase
{
    const char* pcLabel;
    // One byte for each part of the version, highest first: 0x0A000101 is 10.0.1.1.
    std::uint32_t uiVersion;
    const char* pcClass;
    std::uint16_t usLegacy;                   // the legacy word, written only up to 10.0.1.1
    std::function<void(SceneBytes&)> kFields; // the kind's own fields
    // Receives the loaded object, which the caller has already checked for null.
    std::function<void(NiObject*)> kCheck;
};

// Builds the file in the order the loader reads it: the object part, the name, the links, the
// legacy word where the version has one, then the kind's own fields. No field carries a tag, so
// one that is missing or superfluous shifts everything after it.
std::vector<std::uint8_t> PropertyFile(const LegacyCase& kCase)
{
    const std::uint32_t v = kCase.uiVersion;
    SceneBytes kBody = SceneBody(v);
    WriteObjectPart(kBody, v);
    // From this version on the name is an index into the file's string table, here 0 for the "old"
    // passed to BuildSceneFile. Earlier files hold the characters in place.
    if (v >= 0x14010001)
        kBody.U32(0);
    else
        kBody.Text("old");
    // Newer files take a zero here where older ones take a null link. In the table only the
    // z-buffer case at 0x04020100 uses the older form.
    if (v >= 0x0500000B)
        kBody.U32(0);
    else
        kBody.U32(NiObjectStream::NULL_LINK_ID);
    kBody.U32(NiObjectStream::NULL_LINK_ID);
    // A case at 0x0A000101 gets the word and one at 0x0A000102 does not; the later one has to
    // write its flags among its own fields.
    if (v <= NiProperty::LEGACY_FLAGS_LAST_VERSION)
        kBody.U16(kCase.usLegacy);
    kCase.kFields(kBody);
    return BuildSceneFile(v, {{kCase.pcClass, kBody.m_kBytes}}, {"old"}, {0});
}

TEST(NiPropertyTest, LegacyConversionsByFileVersion)
{
    // Makes a checker for one expected flags word. It tries the property classes one after
    // another, and for an object of any other class the word stays 0, so the comparison fails
    // unless 0 was expected.
    auto kFlags = [](std::uint16_t usExpected)
    {
        // The expected value is captured by copy, because the checker is stored in the table and
        // runs long after this call has returned.
        return [usExpected](NiObject* pkObject)
        {
            std::uint16_t usFlags = 0;
            if (auto* p = NiCastTo<NiAlphaProperty>(pkObject))
                usFlags = p->GetFlags();
            else if (auto* p = NiCastTo<NiZBufferProperty>(pkObject))
                usFlags = p->GetFlags();
            else if (auto* p = NiCastTo<NiFogProperty>(pkObject))
                usFlags = p->GetFlags();
            else if (auto* p = NiCastTo<NiVertexColorProperty>(pkObject))
                usFlags = p->GetFlags();
            else if (auto* p = NiCastTo<NiWireframeProperty>(pkObject))
                usFlags = p->GetFlags();
            else if (auto* p = NiCastTo<NiStencilProperty>(pkObject))
                usFlags = p->GetFlags();
            EXPECT_EQ(usFlags, usExpected);
        };
    };
    // For kinds with no fields of their own in that version. The legacy wireframe case takes its
    // flags from the legacy word alone, where 0x0003 is cut down to bit 0.
    auto kNothing = [](SceneBytes&) {};
    // Four floats that fill the rest of a fog property; the checks look only at the flags. The two
    // fog cases share this body but read the legacy word differently: 0x000A becomes 0x0003 in the
    // older version, while 0x000D in the next merely loses bit 3 and gives 0x0005.
    auto kFog = [](SceneBytes& k)
    {
        k.F32(2.0f);
        k.F32(0.0f);
        k.F32(0.0f);
        k.F32(1.0f);
    };
    // In the first row the legacy word 0xFFFF loses its top two bits and gives 0x3FFF. The legacy
    // z-buffer rows keep only the two low bits of the word and take the function from the field
    // after it: 0x00FD with function 5 gives 0x0001 | (5 << 2) = 0x0015.
    const LegacyCase akCases[] = {
        {"alpha legacy keeps 14 bits", 0x0A000101, "NiAlphaProperty", 0xFFFF, [](SceneBytes& k) { k.U8(7); },
         kFlags(0x3FFF)},
        {"alpha own word", 0x0A000102, "NiAlphaProperty", 0,
         [](SceneBytes& k)
         {
             // A word of the property's own is taken over whole: the top two bits survive here,
             // unlike in the legacy row above.
             k.U16(0xC001);
             k.U8(7);
         },
         kFlags(0xC001)},
        {"z-buffer legacy with function", 0x0A000100, "NiZBufferProperty", 0x00FD, [](SceneBytes& k) { k.U32(5); },
         kFlags(0x0001 | (5 << 2))},
        {"z-buffer oldest loadable", 0x04020100, "NiZBufferProperty", 0x0002, [](SceneBytes& k) { k.U32(7); },
         kFlags(0x0002 | (7 << 2))},
        {"z-buffer word and function", 0x14010001, "NiZBufferProperty", 0,
         [](SceneBytes& k)
         {
             // The function is still stored separately in this version and is merged into the
             // word: 3 | (2 << 2) = 0x000B. One version later the word stands alone.
             k.U16(0x0003);
             k.U32(2);
         },
         kFlags(0x000B)},
        {"z-buffer word only", 0x14010002, "NiZBufferProperty", 0, [](SceneBytes& k) { k.U16(0x0021); },
         kFlags(0x0021)},
        {"fog oldest layout", 0x05000015, "NiFogProperty", 0x000A, kFog, kFlags(0x0003)},
        {"fog later legacy", 0x05000016, "NiFogProperty", 0x000D, kFog, kFlags(0x0005)},
        {"vertex colour legacy and modes", 0x0A000101, "NiVertexColorProperty", 0x000F,
         [](SceneBytes& k)
         {
             // Source mode 2, then lighting mode 0. The low three bits of the legacy word stay,
             // and its bit 3 gives way to the lighting mode: 0x0007 | (2 << 4) | (0 << 3) =
             // 0x0027.
             k.U32(2);
             k.U32(0);
         },
         kFlags(0x0027)},
        {"vertex colour word and modes", 0x14010001, "NiVertexColorProperty", 0,
         [](SceneBytes& k)
         {
             // The same merge with a word of the property's own: 0x0007 | (1 << 4) | (1 << 3) =
             // 0x001F.
             k.U16(0x0007);
             k.U32(1);
             k.U32(1);
         },
         kFlags(0x001F)},
        {"wireframe legacy bit 0", 0x0A000101, "NiWireframeProperty", 0x0003, kNothing, kFlags(0x0001)},
        {"wireframe own word", 0x0A000102, "NiWireframeProperty", 0, [](SceneBytes& k) { k.U16(0x0001); },
         kFlags(0x0001)},
        {"stencil separate fields", 0x14010001, "NiStencilProperty", 0,
         [](SceneBytes& k)
         {
             // A value other than 1 must count as switched on too.
             k.U8(3);  // enabled
             k.U32(7); // TEST_ALWAYS
             // Reference value, followed by the mask; the check below expects both unchanged.
             k.U32(5);
             k.U32(0xFF);
             k.U32(1); // fail: zero
             k.U32(2); // depth fail: replace
             k.U32(4); // pass: decrement
             k.U32(2); // draw CW
         },
         [](NiObject* pkObject)
         {
             auto* p = NiCastTo<NiStencilProperty>(pkObject);
             // Leaves only this checker, not the whole test, so the loop goes on with the next
             // row.
             ASSERT_NE(p, nullptr);
             EXPECT_TRUE(p->GetStencilOn());
             EXPECT_EQ(p->GetStencilFunction(), NiStencilProperty::TEST_ALWAYS);
             EXPECT_EQ(p->GetStencilReference(), 5u);
             EXPECT_EQ(p->GetStencilMask(), 0xFFu);
             EXPECT_EQ(p->GetStencilFailAction(), NiStencilProperty::ACTION_ZERO);
             EXPECT_EQ(p->GetStencilPassZFailAction(), NiStencilProperty::ACTION_REPLACE);
             EXPECT_EQ(p->GetStencilPassAction(), NiStencilProperty::ACTION_DECREMENT);
             EXPECT_EQ(p->GetDrawMode(), NiStencilProperty::DRAW_CW);
         }},
        {"material", 0x0A000101, "NiMaterialProperty", 0x1234,
         [](SceneBytes& k)
         {
             // Each position gets a different value, so colours read in the wrong order would
             // show: the fourth to sixth floats are the diffuse colour and the last three the
             // emittance. Sixteenths are exact in a float, which allows comparison without a
             // tolerance.
             for (int i = 0; i < 12; i++)
                 k.F32(float(i) / 16.0f);
             k.F32(7.0f);
             k.F32(0.5f);
         },
         [](NiObject* pkObject)
         {
             auto* p = NiCastTo<NiMaterialProperty>(pkObject);
             ASSERT_NE(p, nullptr);
             // These values also depend on the legacy word 0x1234 being read past; otherwise every
             // float would start two bytes too early.
             EXPECT_EQ(p->GetDiffuseColor(), NiColor(3.0f / 16, 4.0f / 16, 5.0f / 16));
             EXPECT_EQ(p->GetEmittance(), NiColor(9.0f / 16, 10.0f / 16, 11.0f / 16));
             EXPECT_EQ(p->GetShineness(), 7.0f);
             EXPECT_EQ(p->GetAlpha(), 0.5f);
         }},
    };
    for (const LegacyCase& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcLabel);
        // A new stream for each row, so the message printed on failure belongs to that row.
        NiObjectStream kStream;
        NiRefPtr<NiObject> spLoaded = LoadSceneBytes(kStream, PropertyFile(kCase));
        ASSERT_NE(spLoaded, nullptr) << kStream.GetMessage();
        // The same name is expected whether the file held it in place or in the string table.
        EXPECT_STREQ(static_cast<NiProperty*>(spLoaded.Get())->GetName(), "old");
        kCase.kCheck(spLoaded);
    }
}

TEST(NiPropertyTest, EqualityIgnoresMeaninglessBits)
{
    NiRefPtr<NiAlphaProperty> spA = new NiAlphaProperty;
    NiRefPtr<NiAlphaProperty> spB = new NiAlphaProperty;
    // The default word 0x00EC with the top two bits added; these are the bits that loading a
    // legacy word drops as well.
    spB->SetFlags(0xC0EC);
    EXPECT_TRUE(spA->EqualsObject(spB));
    spB->SetTestRef(1);
    EXPECT_FALSE(spA->EqualsObject(spB));

    NiRefPtr<NiVertexColorProperty> spV1 = new NiVertexColorProperty;
    NiRefPtr<NiVertexColorProperty> spV2 = new NiVertexColorProperty;
    // Differs from the default 0x0008 only in the low three bits; the lighting and source modes
    // above them are the same.
    spV2->SetFlags(0x000F);
    EXPECT_TRUE(spV1->EqualsObject(spV2));

    NiRefPtr<NiStencilProperty> spS1 = new NiStencilProperty;
    NiRefPtr<NiStencilProperty> spS2 = new NiStencilProperty;
    spS2->SetStencilOn(true);
    EXPECT_FALSE(spS1->EqualsObject(spS2));

    NiRefPtr<NiRangeFogProperty> spR1 = new NiRangeFogProperty;
    NiRefPtr<NiRangeFogProperty> spR2 = new NiRangeFogProperty;
    spR1->SetFar(10.0f);
    EXPECT_FALSE(spR1->EqualsObject(spR2));
    NiRefPtr<NiObject> spClone = spR1->Clone();
    EXPECT_TRUE(spR1->EqualsObject(spClone));
    EXPECT_TRUE(HasViewerLine(spR1, "Far = 10"));
    NiRefPtr<NiFogProperty> spFog = new NiFogProperty;
    // Both report the type id FOG, but they are objects of different classes and therefore not
    // equal.
    EXPECT_FALSE(spFog->EqualsObject(spR2));
}

TEST(NiPropertyTest, MaterialIndicesAreUniqueAndNotCompared)
{
    NiRefPtr<NiMaterialProperty> spA = new NiMaterialProperty;
    NiRefPtr<NiMaterialProperty> spB = new NiMaterialProperty;
    // Only a lower bound can be expected, because other tests in the same program may have created
    // materials before.
    EXPECT_GE(spA->GetIndex(), 2u);
    // Holds only while no other material is created between the two lines above.
    EXPECT_EQ(spB->GetIndex(), spA->GetIndex() + 1);
    EXPECT_TRUE(spA->EqualsObject(spB));
    // Moves the original away from the state of a new material, so the 1 and the null expected on
    // the clone show that these two members are not copied.
    spA->SetChanged(0);
    // Any non-null object would do here; the property itself is simply at hand. It is cleared
    // again at the end of the test.
    spA->SetRendererData(spA.Get());
    NiRefPtr<NiObject> spClone = spA->Clone();
    auto* pkClone = static_cast<NiMaterialProperty*>(spClone.Get());
    // The clone draws a new index instead of copying the original's, and still compares equal to
    // it below.
    EXPECT_GT(pkClone->GetIndex(), spB->GetIndex());
    EXPECT_EQ(pkClone->GetChanged(), 1u);
    EXPECT_EQ(pkClone->GetRendererData(), nullptr);
    EXPECT_TRUE(spA->EqualsObject(pkClone));
    spA->SetRendererData(nullptr);
}

TEST(NiPropertyTest, RangeFogAndBasesAreNotRegistered)
{
    EXPECT_EQ(NiObjectStream::GetClassFactory("NiRangeFogProperty"), nullptr);
    EXPECT_EQ(NiObjectStream::GetClassFactory("NiProperty"), nullptr);
    SceneBytes kBody = SceneBody(0x14020007);
    // The class name in the file has no factory, so the load ends with a null object and the
    // reason has to be asked from the stream.
    NiObjectStream kStream;
    EXPECT_EQ(LoadSceneBytes(kStream, BuildSceneFile(0x14020007, {{"NiRangeFogProperty", kBody.m_kBytes}}, {}, {0})),
              nullptr);
    EXPECT_EQ(kStream.GetResultCode(), NiObjectStream::RESULT_NO_CREATE_FUNCTION);
}

TEST(NiPropertyTest, UpdateRunsThePropertysControllersInOrder)
{
    NiRefPtr<NiZBufferProperty> spZ = new NiZBufferProperty;
    NiRefPtr<TestController> spFirst = new TestController(1);
    NiRefPtr<TestController> spSecond = new TestController(2);
    // Each call puts a controller at the front, so the second has to go in first for the list to
    // start with spFirst.
    spZ->PrependController(spSecond);
    spZ->PrependController(spFirst);
    // One update must reach each controller exactly once; the time is read back from the second,
    // at the end of the list.
    spZ->Update(3.5f);
    EXPECT_EQ(spFirst->m_iUpdates, 1);
    EXPECT_EQ(spSecond->m_iUpdates, 1);
    EXPECT_EQ(spSecond->m_fLastUpdateTime, 3.5f);
}
} // namespace
