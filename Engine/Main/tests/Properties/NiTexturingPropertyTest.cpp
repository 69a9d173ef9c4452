/*
 * Exercises the texturing property from three sides: its in-memory slots, flags and transforms,
 * its round trip through save, load and clone, and its reading of hand-built files from older
 * versions. RichProperty supplies one well-filled property to the round-trip, clone and viewer
 * tests. For the version tests, TexturingFile assembles a byte image with WriteMap, an
 * NiObjectStream loads it, and SlotSets turns the loaded slots into a list that can be compared.
 * The texture-coordinate set serves as a tag there, showing which file position ended up in which
 * slot.
 */
#include "NiTexturingProperty.h"
#include "NiMatrix3x3.h"
#include "NiObjectStream.h"
#include "NiSourceTexture.h"
#include "NiTexTransform.h"
#include "TextureTestObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
using Prop = NiTexturingProperty;

NiRefPtr<NiTexture> MakeTexture(const char* pcName)
{
    return NiRefPtr<NiTexture>(NiSourceTexture::Create(pcName));
}

TEST(NiTexturingPropertyTest, DefaultsAndThePropertyFromAFileName)
{
    NiRefPtr<Prop> spDefault = new Prop;
    EXPECT_EQ(spDefault->GetPropertyType(), NiProperty::TEXTURING);
    EXPECT_EQ(spDefault->GetMaps().GetSize(), 9u);
    EXPECT_EQ(spDefault->GetApplyMode(), Prop::APPLY_MODULATE);
    // The apply mode sits one bit up in the flags word: APPLY_MODULATE is 2, and 2 << 1 gives
    // 0x0004. The decal count is part of the same word and is zero here.
    EXPECT_EQ(spDefault->GetFlags(), 0x0004);
    EXPECT_EQ(spDefault->GetShaderMaps(), nullptr);

    NiRefPtr<Prop> spProperty = new Prop("Data/stone.dds");
    const Prop::Map* pkBase = spProperty->GetBaseMap();
    ASSERT_NE(pkBase, nullptr);
    // The map word packs three values: 0x3100 is clamp mode 3 in bits 12-13, filter mode 1 in bits
    // 8-11 and texture-coordinate set 0 in the low byte. WriteMap splits it the same way for old
    // files.
    EXPECT_EQ(pkBase->GetFlags(), 0x3100);
    EXPECT_EQ(pkBase->GetClampMode(), Prop::WRAP_S_WRAP_T);
    EXPECT_EQ(pkBase->GetFilterMode(), Prop::FILTER_BILERP);
    ASSERT_NE(pkBase->GetTexture(), nullptr);
    // The forward slash passed in comes back as a backslash, so code that compares file names must
    // expect the converted form.
    EXPECT_STREQ(static_cast<NiSourceTexture*>(pkBase->GetTexture())->GetFileName(), "Data\\stone.dds");
    for (std::uint32_t i = 1; i < 9; i++)
        EXPECT_EQ(spProperty->GetMap(i), nullptr);
    EXPECT_FALSE(spProperty->IsMultiTexture());
    EXPECT_EQ(spProperty->GetApplyMode(), Prop::APPLY_MODULATE);

    spProperty->SetDetailMap(new Prop::Map(MakeTexture("detail.dds"), 1, Prop::CLAMP_S_WRAP_T));
    EXPECT_TRUE(spProperty->IsMultiTexture());
    // Clamp mode 1, the default bilinear filter 1 and set 1 give 0x1101.
    EXPECT_EQ(spProperty->GetDetailMap()->GetFlags(), 0x1101);
    spProperty->SetDetailMap(nullptr);
    EXPECT_FALSE(spProperty->IsMultiTexture());
    // Beyond the list: grows; a plain map in the bump slot is no bump map.
    spProperty->SetDecalMap(3, new Prop::Map);
    // Decal slots start at index 8, after the eight fixed ones, so decal 3 lands at index 8 + 3 =
    // 11 and the list needs 12 entries.
    EXPECT_EQ(spProperty->GetMaps().GetSize(), 12u);
    // The decal count follows the highest decal slot holding a map.
    EXPECT_EQ(spProperty->GetDecalMapCount(), 4u);
    spProperty->SetDecalMap(0, new Prop::Map);
    EXPECT_EQ(spProperty->GetDecalMapCount(), 4u);
    // With slot 3 emptied, the highest decal still present is slot 0, so the count falls straight
    // from 4 to 1 rather than to 3.
    spProperty->SetDecalMap(3, nullptr);
    EXPECT_EQ(spProperty->GetDecalMapCount(), 1u);
    spProperty->SetDecalMap(0, nullptr);
    EXPECT_EQ(spProperty->GetDecalMapCount(), 0u);
    spProperty->SetMap(Prop::BUMP_INDEX, new Prop::Map);
    EXPECT_EQ(spProperty->GetBumpMap(), nullptr);
}

// Rows of a transform's matrix, rounded to 1e-5.
std::vector<float> MatrixRows(NiTexTransform& kTransform)
{
    // Reading the matrix also settles a dirty transform, which the next test checks through
    // IsDirty before and after this call. That is why the helper takes a non-const reference.
    const NiMatrix3x3& kMatrix = kTransform.GetMatrix();
    std::vector<float> kRows;
    for (std::uint32_t r = 0; r < 3; r++)
    {
        // Rounding absorbs float noise: the cosine of 1.5707963f is about -4e-8 rather than 0, and
        // scaled by 1e5 it rounds to negative zero. Adding 0.0f turns that into plain zero; the
        // two compare equal, but failure output stays readable.
        for (std::uint32_t c = 0; c < 3; c++)
            kRows.push_back(std::round(kMatrix.GetEntry(r, c) * 1e5f) / 1e5f + 0.0f);
    }
    return kRows;
}

TEST(NiTexturingPropertyTest, TransformMatricesByMethod)
{
    NiTexTransform kDefault;
    EXPECT_TRUE(kDefault.IsDirty());
    // The default matrix is not the identity: its second row maps v to 1 - v, while u passes
    // through unchanged.
    EXPECT_EQ(MatrixRows(kDefault), (std::vector<float>{1, 0, 0, 0, -1, 1, 0, 0, 1}));
    EXPECT_FALSE(kDefault.IsDirty());

    // A quarter turn with translation and scale: each method's rows from its formula.
    NiTexTransform kTransform(NiVector2(0.25f, 0.5f), 1.5707963f, NiVector2(2.0f, 3.0f), NiVector2(0.5f, 0.5f),
                              NiTexTransform::MAYA_DEPRECATED_TRANSFORM);
    // c = 0, s = 1, du = -0.25, dv = 0
    EXPECT_EQ(MatrixRows(kTransform), (std::vector<float>{0, -3, 0.5f, 2, 0, 0.25f, 0, 0, 1}));
    // Changing the method must make the next GetMatrix recompute. The factors 2 and 3 also move:
    // in the deprecated Maya rows they scale the columns, so scaling comes before the turn, while
    // here they scale the rows, so it comes after.
    kTransform.SetTransformMethod(NiTexTransform::MAX_TRANSFORM);
    EXPECT_EQ(MatrixRows(kTransform), (std::vector<float>{0, 2, 0.5f, -3, 0, 2.75f, 0, 0, 1}));
    kTransform.SetTransformMethod(NiTexTransform::MAYA_TRANSFORM);
    // k = 1 - (0.5 + 0.5) = 0
    EXPECT_EQ(MatrixRows(kTransform), (std::vector<float>{0, -3, 0.5f, -2, 0, 0.75f, 0, 0, 1}));
    // An unknown method keeps the last matrix.
    kTransform.SetTransformMethod(7);
    EXPECT_EQ(MatrixRows(kTransform), (std::vector<float>{0, -3, 0.5f, -2, 0, 0.75f, 0, 0, 1}));
}

TEST(NiTexturingPropertyTest, FindMapNameByHandleOrTextInAnyCase)
{
    std::uint32_t uiIndex = 99;
    EXPECT_TRUE(Prop::FindMapName("gLoSs", uiIndex));
    EXPECT_EQ(uiIndex, 3u);
    EXPECT_TRUE(Prop::FindMapName("Shader", uiIndex));
    // "Shader" answers 9, one past the last standard slot index 8, so this result is not the index
    // of a fixed map slot.
    EXPECT_EQ(uiIndex, 9u);
    EXPECT_TRUE(Prop::FindMapName(Prop::GetMapName(7), uiIndex));
    EXPECT_EQ(uiIndex, 7u);
    // A value no lookup returns is put back first, so the last check proves that neither an
    // unknown name nor a null one writes to the output.
    uiIndex = 99;
    EXPECT_FALSE(Prop::FindMapName("Specular", uiIndex));
    EXPECT_FALSE(Prop::FindMapName(nullptr, uiIndex));
    EXPECT_EQ(uiIndex, 99u);
}

TEST(NiTexturingPropertyTest, ShaderMapsGrowOnlyForMaps)
{
    NiRefPtr<Prop> spProperty = new Prop;
    // The shader list does not exist until a map is set. Index 3 then creates it with 4 entries,
    // the lower three null.
    spProperty->SetShaderMap(
        3, new Prop::ShaderMap(MakeTexture("s.dds"), 0, Prop::WRAP_S_WRAP_T, Prop::FILTER_TRILERP, 42));
    ASSERT_NE(spProperty->GetShaderMaps(), nullptr);
    EXPECT_EQ(spProperty->GetShaderMapCount(), 4u);
    for (std::uint32_t i = 0; i < 3; i++)
        EXPECT_EQ(spProperty->GetShaderMap(i), nullptr);
    EXPECT_EQ(spProperty->GetShaderMap(3)->GetID(), 42u);
    // Storing null past the end is ignored instead of growing the list to 11 entries.
    spProperty->SetShaderMap(10, nullptr);
    EXPECT_EQ(spProperty->GetShaderMapCount(), 4u);
    // Emptying the last entry leaves the count at 4: this count is the length of the list, unlike
    // the decal count, which follows the highest map present.
    spProperty->SetShaderMap(3, nullptr);
    EXPECT_EQ(spProperty->GetShaderMap(3), nullptr);
    EXPECT_EQ(spProperty->GetShaderMapCount(), 4u);
}

// A property with every kind of map, transforms, decals and shader maps.
NiRefPtr<Prop> RichProperty()
{
    // The values chosen below are looked up by the tests that share this property, for example
    // 0.125 for the parallax offset and 7 for the shader map ID, so changing one here means
    // changing them there.
    NiRefPtr<Prop> spProperty = new Prop("base.dds");
    spProperty->SetApplyMode(Prop::APPLY_DECAL);
    auto* pkTransform = new NiTexTransform(NiVector2(0.1f, 0.2f), 0.3f, NiVector2(2, 4), NiVector2(0.5f, 0.25f),
                                           NiTexTransform::MAX_TRANSFORM);
    spProperty->SetDarkMap(
        new Prop::Map(MakeTexture("dark.dds"), 1, Prop::CLAMP_S_CLAMP_T, Prop::FILTER_NEAREST, pkTransform));
    auto* pkBump = new Prop::BumpMap(MakeTexture("bump.dds"), 2);
    pkBump->m_fLumaScale = 2.0f;
    pkBump->m_fBumpMat01 = -0.25f;
    spProperty->SetBumpMap(pkBump);
    auto* pkParallax = new Prop::ParallaxMap(MakeTexture("height.dds"), 0);
    pkParallax->m_fParallaxOffset = 0.125f;
    spProperty->SetParallaxMap(pkParallax);
    // Two decals at slots 8 and 9 extend the default nine slots to ten, the size the round-trip
    // test expects.
    spProperty->SetDecalMap(0, new Prop::Map(MakeTexture("decal0.dds"), 3));
    spProperty->SetDecalMap(1, new Prop::Map(MakeTexture("decal1.dds"), 4));
    // Index 1 leaves shader entry 0 null, so saving, cloning and printing also meet a gap in the
    // list. The ID 7 differs from the index, so mixing up the two would show.
    spProperty->SetShaderMap(
        1, new Prop::ShaderMap(MakeTexture("shader.dds"), 5, Prop::WRAP_S_CLAMP_T, Prop::FILTER_BILERP_MIPNEAREST, 7));
    return spProperty;
}

TEST(NiTexturingPropertyTest, RoundTripAtTheCurrentVersionCountsDecals)
{
    NiRefPtr<Prop> spProperty = RichProperty();
    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spProperty);
    auto* pkLoaded = NiCastTo<Prop>(spLoaded.Get());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(pkLoaded->GetMaps().GetSize(), 10u);
    EXPECT_EQ(pkLoaded->GetDecalMapCount(), 2u);
    ASSERT_NE(pkLoaded->GetBumpMap(), nullptr);
    EXPECT_EQ(pkLoaded->GetBumpMap()->m_fBumpMat01, -0.25f);
    ASSERT_NE(pkLoaded->GetParallaxMap(), nullptr);
    EXPECT_EQ(pkLoaded->GetParallaxMap()->m_fParallaxOffset, 0.125f);
    ASSERT_NE(pkLoaded->GetDarkMap()->GetTextureTransform(), nullptr);
    EXPECT_EQ(pkLoaded->GetShaderMap(1)->GetID(), 7u);
    EXPECT_STREQ(static_cast<NiSourceTexture*>(pkLoaded->GetDecalMap(1)->GetTexture())->GetFileName(), "decal1.dds");
    // The original counts the decals it was given, so the loaded copy equals it (equality compares the whole word).
    EXPECT_EQ(spProperty->GetDecalMapCount(), 2u);
    EXPECT_TRUE(pkLoaded->EqualsObject(spProperty));
    // A second pass starts from the loaded object, so it catches state that loading sets up
    // differently from building the property in code.
    NiRefPtr<NiObject> spAgain = SaveAndLoad(pkLoaded);
    ASSERT_TRUE(spAgain);
    EXPECT_TRUE(spAgain->EqualsObject(pkLoaded));
    EXPECT_EQ(static_cast<Prop*>(spAgain.Get())->GetFlags(), pkLoaded->GetFlags());
}

TEST(NiTexturingPropertyTest, CloneCopiesMapsAndSharesTextures)
{
    NiRefPtr<Prop> spProperty = RichProperty();
    NiRefPtr<NiObject> spClone = spProperty->Clone();
    auto* pkClone = NiCastTo<Prop>(spClone.Get());
    ASSERT_NE(pkClone, nullptr);
    EXPECT_TRUE(pkClone->EqualsObject(spProperty));
    // The map and its transform must be new objects in the clone, while the texture must be the
    // very same pointer.
    EXPECT_NE(pkClone->GetDarkMap(), spProperty->GetDarkMap());
    EXPECT_EQ(pkClone->GetDarkMap()->GetTexture(), spProperty->GetDarkMap()->GetTexture());
    EXPECT_NE(pkClone->GetDarkMap()->GetTextureTransform(), spProperty->GetDarkMap()->GetTextureTransform());
    EXPECT_FALSE(pkClone->GetDarkMap()->GetTextureTransform()->IsDirty());
    EXPECT_EQ(pkClone->GetShaderMap(1)->GetID(), 7u);

    // This edit must reach only the clone. If the bump map were shared, both properties would
    // change together and still compare equal; the check also shows that equality looks into the
    // bump map's own fields.
    pkClone->GetBumpMap()->m_fLumaOffset = 1.0f;
    EXPECT_FALSE(pkClone->EqualsObject(spProperty));
}

TEST(NiTexturingPropertyTest, ViewerStringsLabelEveryMap)
{
    NiRefPtr<Prop> spProperty = RichProperty();
    // Map lines end in the slot index, not the decal number: decal 1 is printed with 9, since
    // decals start at slot 8. Shader maps are numbered by their own list.
    for (const char* pcLine :
         {"--- NiTexturingProperty ---", "MultiTexture Base Map = 0", "MultiTexture Bump Map = 5", "m_fLumaScale = 2",
          "m_fParallaxOffset = 0.125", "MultiTexture Decal Map 1 = 9", "Clamp Mode  = CLAMP_S_CLAMP_T",
          "Filter Mode = FILTER_NEAREST", "Texture Coord Index  = 1", "Shader Map = 1", "m_uiID = 7",
          "Filter Mode = FILTER_BILERP_MIPNEAREST"})
        EXPECT_TRUE(HasViewerLine(spProperty, pcLine)) << pcLine;
}

// --- Files of older versions ---------------------------------------------------------------------------------

// One map record in the version's layout (no texture link).
void WriteMap(SceneBytes& kBody, std::uint32_t v, std::uint16_t usFlags)
{
    kBody.U32(NiObjectStream::NULL_LINK_ID);
    // Versions hold one part per byte, so 0x14010001 is 20.1.0.1. Up to that version the clamp
    // mode, filter mode and set are three 32-bit words; later ones store the packed word itself.
    // For example, 0x3108 is written as 3, 1 and 8.
    if (v > 0x14010001)
    {
        kBody.U16(usFlags);
    }
    else
    {
        kBody.U32((usFlags >> 12) & 3);
        kBody.U32((usFlags >> 8) & 0xF);
        kBody.U32(usFlags & 0xFF);
    }
    if (v < 0x0A030004)
    {
        kBody.U16(0);
        kBody.U16(0);
    }
    // A zero byte says that no texture transform follows.
    if (v >= 0x0A00010A)
        kBody.U8(0);
}

// The flags word (or old apply-mode word) of a property that modulates.
constexpr std::uint32_t DEFAULT_APPLY = 0xFFFFFFFF;

// A map to be written at a given place in the file. The position counts in file order, before
// loading moves any decal, and kExtra appends the bytes a special kind of map has after the common
// record, such as the parallax offset.
struct FileMap
{
    std::uint32_t uiPosition;
    std::uint16_t usFlags; // the texture-coordinate set tells the maps apart
    std::function<void(SceneBytes&)> kExtra;
};

// Builds a complete file image holding one texturing property. The fields must be written in
// exactly this order, because the format has no tags: a field too many or too few for the version
// shifts everything behind it. Positions from 0 to uiCount - 1 without an entry in kMaps are
// written as absent.
std::vector<std::uint8_t> TexturingFile(std::uint32_t v, std::uint32_t uiCount, const std::vector<FileMap>& kMaps,
                                        std::uint32_t uiApplyOrFlags = DEFAULT_APPLY)
{
    // Newer files keep the mode inside the flags word, one bit up, so modulate is written as 4;
    // older ones store the bare value 2 in a word of its own.
    if (uiApplyOrFlags == DEFAULT_APPLY)
        uiApplyOrFlags = v > 0x14010001 ? Prop::APPLY_MODULATE << 1 : Prop::APPLY_MODULATE;
    SceneBytes kBody = SceneBody(v);
    WriteNamedPart(kBody, v);
    if (v <= NiProperty::LEGACY_FLAGS_LAST_VERSION)
        kBody.U16(0);
    if (v > 0x14010001)
        kBody.U16(static_cast<std::uint16_t>(uiApplyOrFlags));
    else
        kBody.U32(uiApplyOrFlags);
    kBody.U32(uiCount);
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        const FileMap* pkMap = nullptr;
        // The scan runs to the end, so if two entries name the same position, the later one is
        // written.
        for (const FileMap& kMap : kMaps)
            pkMap = kMap.uiPosition == i ? &kMap : pkMap;
        kBody.U8(pkMap ? 1 : 0);
        if (!pkMap)
            continue;
        WriteMap(kBody, v, pkMap->usFlags);
        // An empty std::function throws when called, so maps without extra data must be skipped
        // here.
        if (pkMap->kExtra)
            pkMap->kExtra(kBody);
    }
    if (v > 0x05000010)
        kBody.U32(0);
    return BuildSceneFile(v, {{"NiTexturingProperty", kBody.m_kBytes}}, {}, {0});
}

// The texture-coordinate set of each map slot, -1 for an empty one.
std::vector<int> SlotSets(const Prop* pkProperty)
{
    // Empty slots are kept as -1, so comparing the result checks the length of the slot list as
    // well as its contents.
    std::vector<int> kSets;
    for (std::uint32_t i = 0; i < pkProperty->GetMaps().GetSize(); i++)
    {
        const Prop::Map* pkMap = pkProperty->GetMap(i);
        kSets.push_back(pkMap ? static_cast<int>(pkMap->GetTextureIndex()) : -1);
    }
    return kSets;
}

// One file layout and what loading must make of it. kPresent speaks of positions in the file and
// kSlots of slots in memory; for old files the two differ from position 6 on.
struct LayoutCase
{
    const char* pcLabel;
    std::uint32_t uiVersion;
    std::uint32_t uiCount;
    std::vector<std::uint32_t> kPresent; // positions; each map's set is its position
    std::vector<int> kSlots;             // sets by slot after loading
    std::uint32_t uiDecals;
};

TEST(NiTexturingPropertyTest, DecalLayoutsByFileVersion)
{
    auto Bump = [](SceneBytes& k)
    {
        for (int i = 0; i < 6; i++)
            k.F32(0.5f);
    };
    const LayoutCase akCases[] = {
        {"current: count 10 with two decals", 0x14020007, 10, {0, 8, 9}, {0, -1, -1, -1, -1, -1, -1, -1, 8, 9}, 2},
        {"old: 6 and 7 become the first decals", 0x14020004, 8, {0, 6, 7}, {0, -1, -1, -1, -1, -1, -1, -1, 6, 7}, 2},
        {"old: every decal two places up",
         0x14020004,
         10,
         {6, 7, 8, 9},
         {-1, -1, -1, -1, -1, -1, -1, -1, 6, 7, 8, 9},
         4},
        {"old: only 6", 0x14020004, 9, {6, 8}, {-1, -1, -1, -1, -1, -1, -1, -1, 6, 8}, 2},
        {"old: 6 absent keeps every decal in file order",
         0x14020004,
         9,
         {7, 8},
         {-1, -1, -1, -1, -1, -1, -1, -1, 7, 8},
         2},
        {"old: no decal at all", 0x14020004, 6, {0, 2}, {0, -1, 2, -1, -1, -1}, 0},
        {"20.1.0.1: apply mode word", 0x14010001, 7, {1, 6}, {-1, 1, -1, -1, -1, -1, -1, -1, 6}, 1},
        {"10.2.0.0: obsolete words", 0x0A020000, 3, {0, 2}, {0, -1, 2}, 0},
        {"10.0.1.0: no transform flag", 0x0A000100, 2, {1}, {-1, 1}, 0},
    };
    for (const LayoutCase& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcLabel);
        std::vector<FileMap> kMaps;
        for (std::uint32_t uiPosition : kCase.kPresent)
        {
            // The set is the file position itself: position 8 gives 0x3108, and a loaded map
            // reporting set 8 must have come from there.
            kMaps.push_back({uiPosition, static_cast<std::uint16_t>(0x3100 | uiPosition),
                             uiPosition == 5 ? std::function<void(SceneBytes&)>(Bump) : nullptr});
        }
        NiObjectStream kStream;
        const std::vector<std::uint8_t> kFile = TexturingFile(kCase.uiVersion, kCase.uiCount, kMaps);
        ASSERT_TRUE(kStream.Load(kFile.data(), static_cast<std::uint32_t>(kFile.size()))) << kStream.GetMessage();
        auto* pkProperty = NiCastTo<Prop>(kStream.GetObjectAt(0));
        ASSERT_NE(pkProperty, nullptr);
        EXPECT_EQ(SlotSets(pkProperty), kCase.kSlots);
        // Old files carry no decal count that matches the moved slots, so the expected number here
        // is the one worked out while loading.
        EXPECT_EQ(pkProperty->GetDecalMapCount(), kCase.uiDecals);
        EXPECT_EQ(pkProperty->GetApplyMode(), Prop::APPLY_MODULATE);
    }
}

TEST(NiTexturingPropertyTest, PositionSevenIsAParallaxMapFrom20205)
{
    auto Offset = [](SceneBytes& k) { k.F32(0.75f); };
    for (std::uint32_t v : {0x14020004u, 0x14020005u})
    {
        SCOPED_TRACE(v);
        std::vector<FileMap> kMaps{{7, 0x3107, v == 0x14020005u ? std::function<void(SceneBytes&)>(Offset) : nullptr}};
        NiObjectStream kStream;
        const std::vector<std::uint8_t> kFile = TexturingFile(v, 8, kMaps);
        ASSERT_TRUE(kStream.Load(kFile.data(), static_cast<std::uint32_t>(kFile.size()))) << kStream.GetMessage();
        auto* pkProperty = NiCastTo<Prop>(kStream.GetObjectAt(0));
        ASSERT_NE(pkProperty, nullptr);
        if (v == 0x14020005u)
        {
            ASSERT_NE(pkProperty->GetParallaxMap(), nullptr);
            EXPECT_EQ(pkProperty->GetParallaxMap()->m_fParallaxOffset, 0.75f);
        }
        else
        {
            EXPECT_EQ(pkProperty->GetParallaxMap(), nullptr);
            ASSERT_NE(pkProperty->GetDecalMap(0), nullptr);
            // Set 7 in decal slot 0 proves that the map was moved there from position 7 and not
            // dropped.
            EXPECT_EQ(pkProperty->GetDecalMap(0)->GetTextureIndex(), 7u);
        }
    }
}

TEST(NiTexturingPropertyTest, OldApplyModesAndMaskedFlags)
{
    // Apply modes 3 and 4 of old files read as modulate; a flags word loses any decal count it carries.
    for (std::uint32_t uiApply : {3u, 4u})
    {
        NiObjectStream kStream;
        // This version lies below the packed-flags limit, so the mode is written as a plain 32-bit
        // word.
        const std::vector<std::uint8_t> kFile = TexturingFile(0x14000004, 1, {{0, 0x3100, nullptr}}, uiApply);
        ASSERT_TRUE(kStream.Load(kFile.data(), static_cast<std::uint32_t>(kFile.size())));
        EXPECT_EQ(static_cast<Prop*>(kStream.GetObjectAt(0))->GetApplyMode(), Prop::APPLY_MODULATE);
    }
    NiObjectStream kStream;
    const std::vector<std::uint8_t> kFile = TexturingFile(0x14020007, 1, {{0, 0x3100, nullptr}}, 0xF0F2);
    ASSERT_TRUE(kStream.Load(kFile.data(), static_cast<std::uint32_t>(kFile.size())));
    // Bits 4 to 11 are cleared and the others kept: 0xF0F2 becomes 0xF002. The file's only map is
    // a base map, so the decal count must be zero whatever the stored word claimed.
    EXPECT_EQ(static_cast<Prop*>(kStream.GetObjectAt(0))->GetFlags(), 0xF002);
}

TEST(NiTexturingPropertyTest, CountsBeyondTheFileFailTheLoad)
{
    // The values cover different ranges: the largest 32-bit number, the first one that needs more
    // than 16 bits, and 5000, which is an ordinary size and can only be refused because the data
    // runs out.
    for (std::uint32_t uiCount : {0xFFFFFFFFu, 0x10000u, 5000u})
    {
        SCOPED_TRACE(uiCount);
        // The body is written by hand because TexturingFile would supply a presence byte for each
        // counted position, leaving nothing missing.
        SceneBytes kBody = SceneBody(0x14020007);
        WriteNamedPart(kBody, 0x14020007);
        kBody.U16(4);
        kBody.U32(uiCount);
        // This single byte marks position 0 as absent and is all the map data in the block, far
        // less than any of the counts announces.
        kBody.U8(0);
        const std::vector<std::uint8_t> kFile =
            BuildSceneFile(0x14020007, {{"NiTexturingProperty", kBody.m_kBytes}}, {}, {0});
        NiObjectStream kStream;
        EXPECT_FALSE(kStream.Load(kFile.data(), static_cast<std::uint32_t>(kFile.size())));
        // The result code matters as well as the failure: the load must end by reporting malformed
        // data, not some other error.
        EXPECT_EQ(kStream.GetResultCode(), NiObjectStream::RESULT_MALFORMED);
    }
}
} // namespace
