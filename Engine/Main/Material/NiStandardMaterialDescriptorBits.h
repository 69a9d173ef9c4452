// NiStandardMaterialDescriptorBits: the bit fields of the standard material's three descriptor kinds: the
// material descriptor (words W0-W3), the vertex program descriptor (V0-V3) and the pixel program descriptor
// (P0-P3). A field is (word, first bit, width); Get and Set read and write it in a NiMaterialDescriptor.
//
// Header only; every member is static.
#pragma once

#include "NiMaterialDescriptor.h"

#include <cstdint>

// Packs flags, small counts and indices into descriptor words, so that one descriptor spells out a
// whole material or program. The constants are plain data; Get and Set combine them with a
// descriptor, and the slot and output functions compute a Field from an index. A Field does not
// record which descriptor kind it belongs to, so a pixel program field used on a vertex program
// descriptor compiles and reads unrelated bits. The texture kind functions build on Get and turn
// presence bits into consecutive slot numbers.
class NiStandardMaterialDescriptorBits
{
public:
    // A field lies inside one word, so shift plus width must not pass 32. MD_SHADER_MAPS_0_3
    // starts at bit 28 with width 4 and fills its word exactly, which is why shader map 4
    // continues in the next word.
    struct Field
    {
        std::uint8_t ucWord;
        std::uint8_t ucShift;
        std::uint8_t ucWidth;
    };

    // The mask is right-aligned: width 3 gives binary 111, or 7. Callers shift it into place
    // themselves.
    static constexpr std::uint32_t Mask(Field kField)
    {
        // Shifting a 32-bit value by 32 is undefined in C++, so a full-width field gets its mask
        // directly.
        return kField.ucWidth >= 32 ? 0xFFFFFFFFu : ((1u << kField.ucWidth) - 1u);
    }
    // The word is shifted down first and masked afterwards, so the result starts at bit 0. With
    // word 1 equal to 6, MD_DECAL_COUNT (shift 1, width 2) reads as 3.
    static std::uint32_t Get(const NiMaterialDescriptor& kDescriptor, Field kField)
    {
        return (kDescriptor.GetWord(kField.ucWord) >> kField.ucShift) & Mask(kField);
    }
    // The value is cut to the field's width.
    static void Set(NiMaterialDescriptor& kDescriptor, Field kField, std::uint32_t uiValue)
    {
        // The mask is used twice: inverted, it clears the old field, and then it trims the shifted
        // value so that excess bits cannot spill into the neighbouring field. Writing 5 to a 2-bit
        // field therefore stores 1.
        const std::uint32_t uiMask = Mask(kField) << kField.ucShift;
        const std::uint32_t uiWord = kDescriptor.GetWord(kField.ucWord);
        kDescriptor.SetWord(kField.ucWord, (uiWord & ~uiMask) | ((uiValue << kField.ucShift) & uiMask));
    }
    // For a field wider than one bit this is true for any nonzero value, not just 1.
    static bool IsSet(const NiMaterialDescriptor& kDescriptor, Field kField) { return Get(kDescriptor, kField) != 0; }

    static constexpr std::uint32_t TEXTURE_SLOT_COUNT = 12;
    static constexpr std::uint32_t TEXCOORD_OUTPUT_COUNT = 12;
    // A texture-coordinate set index runs from 0 to 7 and so fits the 3-bit set fields below.
    static constexpr std::uint32_t TEXCOORD_SET_COUNT = 8;

    // Material descriptor (W words).
    static constexpr Field MD_SKINNING{0, 0, 2};
    static constexpr Field MD_NORMALS{0, 2, 2};
    static constexpr Field MD_SPECULAR{0, 4, 1};
    static constexpr Field MD_VERTEX_COLORS{0, 5, 1};
    static constexpr Field MD_VERTEX_COLOR_SOURCE{0, 6, 2};
    static constexpr Field MD_LIGHTING_MODE{0, 8, 1};
    static constexpr Field MD_LIGHTING{0, 9, 1};
    static constexpr Field MD_FOG{0, 10, 2};
    // Texture-coordinate set count 0-7; a count of 8 is 0 here with MD_UV_SET_COUNT_EIGHT set (a spare bit of W3),
    // so descriptors of up to seven sets keep their plain form. Read and write the count with Get/SetUVSetCount.
    static constexpr Field MD_UV_SET_COUNT{0, 12, 3};
    // Bit 24 is the first bit of W3 above the entry of texture slot 11, which ends at bit 23.
    static constexpr Field MD_UV_SET_COUNT_EIGHT{3, 24, 1};
    static constexpr Field MD_PARALLAX_MAP{0, 15, 1};
    static constexpr Field MD_BASE_MAP{0, 16, 1};
    static constexpr Field MD_NORMAL_MAP{0, 17, 1};
    static constexpr Field MD_NORMAL_MAP_TYPE{0, 18, 2};
    static constexpr Field MD_DARK_MAP{0, 20, 1};
    static constexpr Field MD_DETAIL_MAP{0, 21, 1};
    static constexpr Field MD_BUMP_MAP{0, 22, 1};
    static constexpr Field MD_GLOSS_MAP{0, 23, 1};
    static constexpr Field MD_GLOW_MAP{0, 24, 1};
    static constexpr Field MD_ENVIRONMENT_MAP{0, 25, 3};
    // One presence bit per map: bit n of the value stands for shader map n, which is texture kind
    // 8 + n.
    static constexpr Field MD_SHADER_MAPS_0_3{0, 28, 4};
    static constexpr Field MD_SHADER_MAP_4{1, 0, 1};
    // A count, not a set of flags: a value of 2 makes the decal kinds 13 and 14 present and leaves
    // 15 absent.
    static constexpr Field MD_DECAL_COUNT{1, 1, 2};
    static constexpr Field MD_PER_VERTEX_LIGHTING{1, 3, 1};
    static constexpr Field MD_POINT_LIGHTS{1, 4, 4};
    static constexpr Field MD_SPOT_LIGHTS{1, 8, 4};
    static constexpr Field MD_DIRECTIONAL_LIGHTS{1, 12, 4};
    // Overlaps the point, spot and directional counts above, so one read tells whether there are
    // any lights. Writing it replaces all three counts.
    static constexpr Field MD_LIGHT_COUNTS{1, 4, 12};
    static constexpr Field MD_SHADOW_FLAGS{1, 16, 8};
    static constexpr Field MD_PROJ_LIGHT_COUNT{1, 24, 2};
    static constexpr Field MD_PROJ_LIGHT_PERSPECTIVE{1, 26, 3};
    static constexpr Field MD_PROJ_LIGHT_CLIPPING{1, 29, 3};
    static constexpr Field MD_PROJ_SHADOW_COUNT{2, 0, 2};
    static constexpr Field MD_PROJ_SHADOW_PERSPECTIVE{2, 2, 3};
    static constexpr Field MD_PROJ_SHADOW_CLIPPING{2, 5, 3};
    // Texture slot t (0-11): texture-coordinate set (3 bits) and has-transform (1 bit).
    static constexpr Field MDTextureSlotSet(std::uint32_t uiSlot)
    {
        // Each slot takes 4 bits. Slots 0-5 fill bits 8-31 of W2 and slots 6-11 fill bits 0-23 of
        // W3, so slot 7 lies at bit 4 of W3. The index is not checked: slot 12 would land on
        // MD_UV_SET_COUNT_EIGHT.
        return uiSlot < 6 ? Field{2, static_cast<std::uint8_t>(8 + 4 * uiSlot), 3}
                          : Field{3, static_cast<std::uint8_t>(4 * (uiSlot - 6)), 3};
    }
    static constexpr Field MDTextureSlotTransform(std::uint32_t uiSlot)
    {
        // The transform flag is the top bit of the slot's 4-bit entry, directly above the 3 set
        // bits; for slot 5 that is bit 31 of W2.
        return uiSlot < 6 ? Field{2, static_cast<std::uint8_t>(11 + 4 * uiSlot), 1}
                          : Field{3, static_cast<std::uint8_t>(3 + 4 * (uiSlot - 6)), 1};
    }
    static std::uint32_t GetUVSetCount(const NiMaterialDescriptor& kDescriptor)
    {
        // The flag weighs 8 and the low field is 0 whenever SetUVSetCount has set the flag, so the
        // sum stays within 0-8.
        return Get(kDescriptor, MD_UV_SET_COUNT) + 8 * Get(kDescriptor, MD_UV_SET_COUNT_EIGHT);
    }
    // Counts above 8 are stored as 8.
    static void SetUVSetCount(NiMaterialDescriptor& kDescriptor, std::uint32_t uiCount)
    {
        if (uiCount > TEXCOORD_SET_COUNT)
            uiCount = TEXCOORD_SET_COUNT;
        // Both fields are written every time, so an earlier count of 8 leaves no flag behind. A
        // count of 5 stores 5 and 0, while 8 stores 0 and 1.
        Set(kDescriptor, MD_UV_SET_COUNT, uiCount & 7u);
        Set(kDescriptor, MD_UV_SET_COUNT_EIGHT, uiCount >> 3);
    }

    // Vertex program descriptor (V words).
    static constexpr Field VP_SKINNING{0, 0, 2};
    static constexpr Field VP_WORLD_POSITION{0, 2, 1};
    static constexpr Field VP_WORLD_NORMAL{0, 3, 1};
    static constexpr Field VP_WORLD_VIEW{0, 4, 1};
    static constexpr Field VP_TANGENT_VIEW{0, 5, 1};
    static constexpr Field VP_NORMALS{0, 6, 2};
    static constexpr Field VP_SPECULAR{0, 8, 1};
    static constexpr Field VP_FOG{0, 9, 2};
    static constexpr Field VP_ENVIRONMENT_MAP{0, 11, 3};
    static constexpr Field VP_PROJ_LIGHT_COUNT{0, 14, 2};
    static constexpr Field VP_PROJ_LIGHT_PERSPECTIVE{0, 16, 3};
    static constexpr Field VP_PROJ_SHADOW_COUNT{0, 19, 2};
    static constexpr Field VP_PROJ_SHADOW_PERSPECTIVE{0, 21, 3};
    // Four bits hold 0-15, enough for the 12 outputs.
    static constexpr Field VP_OUTPUT_COUNT{0, 24, 4};
    // The light counts start at bit 12 of V2 because outputs 9-11 take bits 0-11.
    static constexpr Field VP_POINT_LIGHTS{2, 12, 4};
    static constexpr Field VP_SPOT_LIGHTS{2, 16, 4};
    static constexpr Field VP_DIRECTIONAL_LIGHTS{2, 20, 4};
    static constexpr Field VP_VERTEX_COLORS{2, 24, 1};
    static constexpr Field VP_VERTEX_SHADING{2, 25, 1};
    static constexpr Field VP_VERTEX_COLOR_SOURCE{2, 26, 2};
    static constexpr Field VP_LIGHTING_MODE{2, 28, 2};
    static constexpr Field VP_LIGHTING{2, 30, 1};
    // Texture-coordinate output b (0-11): source set (3 bits) and apply-the-transform (1 bit).
    static constexpr std::uint8_t VPOutputShift(std::uint32_t uiOutput)
    {
        // Outputs are 4-bit entries spread over three words: output 0 uses the top of V0, outputs
        // 1-8 fill V1, and 9-11 open V2. Output 10, for example, has shift 4. This split must
        // match VPOutputWord, as the two together locate an entry.
        return static_cast<std::uint8_t>(uiOutput == 0 ? 28
                                                       : (uiOutput <= 8 ? 4 * (uiOutput - 1) : 4 * (uiOutput - 9)));
    }
    static constexpr std::uint8_t VPOutputWord(std::uint32_t uiOutput)
    {
        // The same boundaries as in VPOutputShift: output 8 is the last one in V1 and output 9 the
        // first in V2.
        return static_cast<std::uint8_t>(uiOutput == 0 ? 0 : (uiOutput <= 8 ? 1 : 2));
    }
    static constexpr Field VPOutputSet(std::uint32_t uiOutput)
    {
        return Field{VPOutputWord(uiOutput), VPOutputShift(uiOutput), 3};
    }
    static constexpr Field VPOutputTransform(std::uint32_t uiOutput)
    {
        // The flag sits just above the 3 set bits, so for output 0 it is bit 31 of V0.
        return Field{VPOutputWord(uiOutput), static_cast<std::uint8_t>(VPOutputShift(uiOutput) + 3), 1};
    }

    // Pixel program descriptor (P words).
    static constexpr Field PP_LIGHTING{0, 0, 1};
    static constexpr Field PP_WORLD_POSITION{0, 1, 1};
    static constexpr Field PP_WORLD_NORMAL{0, 2, 1};
    static constexpr Field PP_WORLD_NBT{0, 3, 1};
    static constexpr Field PP_WORLD_VIEW{0, 4, 1};
    static constexpr Field PP_NORMAL_MAP_TYPE{0, 5, 2};
    static constexpr Field PP_PARALLAX_MAP{0, 7, 1};
    static constexpr Field PP_BASE_MAP{0, 8, 1};
    static constexpr Field PP_NORMAL_MAP{0, 9, 1};
    static constexpr Field PP_DARK_MAP{0, 10, 1};
    static constexpr Field PP_DETAIL_MAP{0, 11, 1};
    static constexpr Field PP_BUMP_MAP{0, 12, 1};
    static constexpr Field PP_GLOSS_MAP{0, 13, 1};
    static constexpr Field PP_GLOW_MAP{0, 14, 1};
    static constexpr Field PP_SHADER_MAPS_0_3{0, 15, 4};
    static constexpr Field PP_SHADER_MAP_4{0, 19, 1};
    // One bit wider than the material's decal count, but the kind test knows only decals 13-15, so
    // counts above 3 add no further kinds.
    static constexpr Field PP_DECAL_COUNT{0, 20, 3};
    static constexpr Field PP_FOG{0, 23, 1};
    static constexpr Field PP_ENVIRONMENT_MAP{0, 24, 3};
    static constexpr Field PP_PROJ_LIGHT_COUNT{0, 27, 2};
    static constexpr Field PP_PROJ_LIGHT_PERSPECTIVE{0, 29, 3};
    static constexpr Field PP_PROJ_LIGHT_CLIPPING{1, 0, 3};
    static constexpr Field PP_PROJ_SHADOW_COUNT{1, 3, 2};
    static constexpr Field PP_PROJ_SHADOW_PERSPECTIVE{1, 5, 3};
    static constexpr Field PP_PROJ_SHADOW_CLIPPING{1, 8, 3};
    static constexpr Field PP_PER_VERTEX_LIGHTING{1, 11, 1};
    // Starts at bit 28 of P2, right above the entry of texture slot 11. The spot and directional
    // counts follow in P3, so the three cannot be read as one field as in the material descriptor.
    static constexpr Field PP_POINT_LIGHTS{2, 28, 4};
    static constexpr Field PP_SPOT_LIGHTS{3, 0, 4};
    static constexpr Field PP_DIRECTIONAL_LIGHTS{3, 4, 4};
    static constexpr Field PP_SHADOW_FLAGS{3, 8, 8};
    static constexpr Field PP_SPECULAR{3, 16, 1};
    static constexpr Field PP_VERTEX_COLOR_SOURCE{3, 17, 2};
    static constexpr Field PP_LIGHTING_MODE{3, 19, 2};
    static constexpr Field PP_PIXEL_LIGHTING{3, 21, 1};
    static constexpr Field PP_BASE_OPACITY_ONLY{3, 22, 1};
    // The texture-coordinate output texture slot t (0-11) reads.
    static constexpr Field PPTextureSlotOutput(std::uint32_t uiSlot)
    {
        // An entry is 4 bits because it names one of 12 outputs. Slots 0-4 use bits 12-31 of P1
        // and slots 5-11 use bits 0-27 of P2; slot 6 is thus at bit 4 of P2.
        return uiSlot < 5 ? Field{1, static_cast<std::uint8_t>(12 + 4 * uiSlot), 4}
                          : Field{2, static_cast<std::uint8_t>(4 * (uiSlot - 5)), 4};
    }

    // Texture kinds (0-15) present in a material or pixel program descriptor, and the texture slot of a kind:
    // the number of present kinds before it. The slot answers false when the kind is absent or out of range.
    static bool IsKindInMaterial(const NiMaterialDescriptor& kDescriptor, std::uint32_t uiKind);
    static bool IsKindInPixelProgram(const NiMaterialDescriptor& kDescriptor, std::uint32_t uiKind);
    static bool GetMaterialTextureSlot(const NiMaterialDescriptor& kDescriptor, std::uint32_t uiKind,
                                       std::uint32_t& uiSlot);
    static bool GetPixelTextureSlot(const NiMaterialDescriptor& kDescriptor, std::uint32_t uiKind,
                                    std::uint32_t& uiSlot);
    // Number of texture kinds present (the number of texture slots used).
    static std::uint32_t CountMaterialTextures(const NiMaterialDescriptor& kDescriptor);
    static std::uint32_t CountPixelTextures(const NiMaterialDescriptor& kDescriptor);

    NiStandardMaterialDescriptorBits() = delete;
};

// The order of the cases defines the texture order: slot numbers come from counting present kinds
// from 0 upwards, so renumbering a kind moves textures to other slots.
inline bool NiStandardMaterialDescriptorBits::IsKindInMaterial(const NiMaterialDescriptor& kDescriptor,
                                                               std::uint32_t uiKind)
{
    switch (uiKind)
    {
    case 0:
        return IsSet(kDescriptor, MD_PARALLAX_MAP);
    case 1:
        return IsSet(kDescriptor, MD_BASE_MAP);
    case 2:
        return IsSet(kDescriptor, MD_NORMAL_MAP);
    case 3:
        return IsSet(kDescriptor, MD_DARK_MAP);
    case 4:
        return IsSet(kDescriptor, MD_DETAIL_MAP);
    case 5:
        return IsSet(kDescriptor, MD_BUMP_MAP);
    case 6:
        return IsSet(kDescriptor, MD_GLOSS_MAP);
    case 7:
        return IsSet(kDescriptor, MD_GLOW_MAP);
    case 8:
    case 9:
    case 10:
    case 11:
        // The four maps share one field, so kind 10 tests bit 2 of it.
        return ((Get(kDescriptor, MD_SHADER_MAPS_0_3) >> (uiKind - 8)) & 1u) != 0;
    case 12:
        return IsSet(kDescriptor, MD_SHADER_MAP_4);
    case 13:
    case 14:
    case 15:
        // Decals are present from the first one up. With a count of 2, kind 14 compares 2 > 1 and
        // is present, while kind 15 compares 2 > 2 and is not.
        return Get(kDescriptor, MD_DECAL_COUNT) > uiKind - 13;
    default:
        return false;
    }
}

// Uses the same kind numbers as IsKindInMaterial, which lets code look up a kind found in a pass
// in the material descriptor as well.
inline bool NiStandardMaterialDescriptorBits::IsKindInPixelProgram(const NiMaterialDescriptor& kDescriptor,
                                                                   std::uint32_t uiKind)
{
    switch (uiKind)
    {
    case 0:
        return IsSet(kDescriptor, PP_PARALLAX_MAP);
    case 1:
        return IsSet(kDescriptor, PP_BASE_MAP);
    case 2:
        return IsSet(kDescriptor, PP_NORMAL_MAP);
    case 3:
        return IsSet(kDescriptor, PP_DARK_MAP);
    case 4:
        return IsSet(kDescriptor, PP_DETAIL_MAP);
    case 5:
        return IsSet(kDescriptor, PP_BUMP_MAP);
    case 6:
        return IsSet(kDescriptor, PP_GLOSS_MAP);
    case 7:
        return IsSet(kDescriptor, PP_GLOW_MAP);
    case 8:
    case 9:
    case 10:
    case 11:
        return ((Get(kDescriptor, PP_SHADER_MAPS_0_3) >> (uiKind - 8)) & 1u) != 0;
    case 12:
        return IsSet(kDescriptor, PP_SHADER_MAP_4);
    case 13:
    case 14:
    case 15:
        return Get(kDescriptor, PP_DECAL_COUNT) > uiKind - 13;
    default:
        return false;
    }
}

// On false uiSlot is left as it was, so the caller must test the result first. With base, normal
// and glow maps present (kinds 1, 2 and 7), the glow map gets slot 2.
inline bool NiStandardMaterialDescriptorBits::GetMaterialTextureSlot(const NiMaterialDescriptor& kDescriptor,
                                                                     std::uint32_t uiKind, std::uint32_t& uiSlot)
{
    if (!IsKindInMaterial(kDescriptor, uiKind))
        return false;
    std::uint32_t uiCount = 0;
    for (std::uint32_t ui = 0; ui < uiKind; ++ui)
        uiCount += IsKindInMaterial(kDescriptor, ui) ? 1u : 0u;
    uiSlot = uiCount;
    return true;
}

// The pixel program numbers only the kinds it has itself, so the same kind can have a lower slot
// here than in the material descriptor once a pass has dropped an earlier texture.
inline bool NiStandardMaterialDescriptorBits::GetPixelTextureSlot(const NiMaterialDescriptor& kDescriptor,
                                                                  std::uint32_t uiKind, std::uint32_t& uiSlot)
{
    if (!IsKindInPixelProgram(kDescriptor, uiKind))
        return false;
    std::uint32_t uiCount = 0;
    for (std::uint32_t ui = 0; ui < uiKind; ++ui)
        uiCount += IsKindInPixelProgram(kDescriptor, ui) ? 1u : 0u;
    uiSlot = uiCount;
    return true;
}

// The result can reach 16, more than the 12 slots that have descriptor fields, so it must be
// bounded before it is used to index them.
inline std::uint32_t NiStandardMaterialDescriptorBits::CountMaterialTextures(const NiMaterialDescriptor& kDescriptor)
{
    std::uint32_t uiCount = 0;
    for (std::uint32_t ui = 0; ui < 16; ++ui)
        uiCount += IsKindInMaterial(kDescriptor, ui) ? 1u : 0u;
    return uiCount;
}

// Covers the same 16 kinds as GetPixelTextureSlot, so the result is one above the highest slot in
// use, or 0 without textures.
inline std::uint32_t NiStandardMaterialDescriptorBits::CountPixelTextures(const NiMaterialDescriptor& kDescriptor)
{
    std::uint32_t uiCount = 0;
    for (std::uint32_t ui = 0; ui < 16; ++ui)
        uiCount += IsKindInPixelProgram(kDescriptor, ui) ? 1u : 0u;
    return uiCount;
}
