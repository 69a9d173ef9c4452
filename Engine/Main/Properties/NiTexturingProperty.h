// NiTexturingProperty: the textures a geometry is drawn with (type id TEXTURING).
//
// Fixed map slots (base, dark, detail, gloss, glow, bump, normal, parallax) are followed by any number of decal
// maps (index 8 on) and, apart from them, a list of shader maps that programmable shaders address by number. Each
// map names a texture (shared by reference), its texture-coordinate set, clamp and filter modes and an optional
// texture-coordinate transform. The property owns its maps; replacing a map deletes the previous one.
//
// The flags word holds the multi-texture flag (bit 0: any map besides the base), the apply mode (bits 1-3) and
// the decal count (bits 4-11). The map name table ("Base" ... "Decal", "Shader") and the default instance live
// from the main library's start-up to its shut-down. Main thread, like the scene it belongs to.
#pragma once

#include "NiProperty.h"
#include "NiRefPtr.h"
#include "NiTArray.h"

#include <cstdint>

class NiTexTransform;
class NiTexture;

class NiTexturingProperty : public NiProperty
{
    NiDeclareTypeRecord(NiTexturingProperty, NiProperty)

public:
    enum ClampMode : std::uint32_t
    {
        CLAMP_S_CLAMP_T = 0,
        CLAMP_S_WRAP_T = 1,
        WRAP_S_CLAMP_T = 2,
        WRAP_S_WRAP_T = 3,
        CLAMP_MAX_MODES = 4
    };
    enum FilterMode : std::uint32_t
    {
        FILTER_NEAREST = 0,
        FILTER_BILERP = 1,
        FILTER_TRILERP = 2,
        FILTER_NEAREST_MIPNEAREST = 3,
        FILTER_NEAREST_MIPLERP = 4,
        FILTER_BILERP_MIPNEAREST = 5,
        FILTER_MAX_MODES = 6
    };
    enum ApplyMode : std::uint32_t
    {
        APPLY_REPLACE = 0,
        APPLY_DECAL = 1,
        APPLY_MODULATE = 2
    };
    // Slots of the map list; decal n is at DECAL_BASE + n.
    enum MapIndex : std::uint32_t
    {
        BASE_INDEX = 0,
        DARK_INDEX = 1,
        DETAIL_INDEX = 2,
        GLOSS_INDEX = 3,
        GLOW_INDEX = 4,
        BUMP_INDEX = 5,
        NORMAL_INDEX = 6,
        PARALLAX_INDEX = 7,
        DECAL_BASE = 8
    };
    // Entries of the map name table: the eight fixed maps, "Decal" and "Shader".
    static constexpr std::uint32_t MAP_NAME_COUNT = 10;
    static constexpr std::uint32_t DECAL_NAME_INDEX = 8;
    static constexpr std::uint32_t SHADER_NAME_INDEX = 9;
    static constexpr std::uint16_t DEFAULT_MAP_FLAGS = 0x3100; // set 0, FILTER_BILERP, WRAP_S_WRAP_T

    enum MapClass : std::uint32_t
    {
        MAP_CLASS_BASE = 0,
        MAP_CLASS_BUMP = 1,
        MAP_CLASS_PARALLAX = 2,
        MAP_CLASS_SHADER = 3
    };

    // One texture map: texture, coordinate set, clamp and filter modes, optional transform (owned).
    class Map : public NiHeapObject
    {
    public:
        Map();
        Map(NiTexture* pkTexture, std::uint32_t uiTextureCoordSet, ClampMode eClamp = WRAP_S_WRAP_T,
            FilterMode eFilter = FILTER_BILERP, NiTexTransform* pkTransform = nullptr);
        // Shares the texture; the transform is copied.
        Map(const Map& kOther);
        Map& operator=(const Map&) = delete;
        virtual ~Map();

        virtual void ReadFromStream(NiObjectStream& kStream);
        virtual void WriteToStream(NiObjectStream& kStream);
        virtual std::uint32_t GetMapClass() const { return MAP_CLASS_BASE; }

        NiTexture* GetTexture() const;
        void SetTexture(NiTexture* pkTexture);
        std::uint32_t GetTextureIndex() const { return m_usFlags & 0xFF; }
        void SetTextureIndex(std::uint32_t uiSet);
        ClampMode GetClampMode() const { return static_cast<ClampMode>((m_usFlags >> 12) & 3); }
        void SetClampMode(ClampMode eClamp);
        FilterMode GetFilterMode() const { return static_cast<FilterMode>((m_usFlags >> 8) & 0xF); }
        void SetFilterMode(FilterMode eFilter);
        std::uint16_t GetFlags() const { return m_usFlags; }
        NiTexTransform* GetTextureTransform() const { return m_pkTransform; }
        // Takes ownership; the previous transform is deleted.
        void SetTextureTransform(NiTexTransform* pkTransform);

        // Equal textures (both null or equal objects), flags words and transforms.
        bool IsEqual(const Map& kOther) const;
        void AddMapDebugStrings(NiTArray<char*>* pkStrings) const;

    protected:
        std::uint16_t m_usFlags;
        NiRefPtr<NiTexture> m_spTexture;
        NiTexTransform* m_pkTransform;
    };

    class BumpMap : public Map
    {
    public:
        BumpMap();
        BumpMap(NiTexture* pkTexture, std::uint32_t uiTextureCoordSet, ClampMode eClamp = WRAP_S_WRAP_T,
                FilterMode eFilter = FILTER_BILERP, NiTexTransform* pkTransform = nullptr);
        // The map part of a plain map with default bump members (the copy of a map stored in the bump slot).
        explicit BumpMap(const Map& kMap);
        BumpMap(const BumpMap& kOther);

        void ReadFromStream(NiObjectStream& kStream) override;
        void WriteToStream(NiObjectStream& kStream) override;
        std::uint32_t GetMapClass() const override { return MAP_CLASS_BUMP; }

        bool IsBumpEqual(const BumpMap& kOther) const;

        float m_fLumaScale;
        float m_fLumaOffset;
        float m_fBumpMat00;
        float m_fBumpMat01;
        float m_fBumpMat10;
        float m_fBumpMat11;

    private:
        void SetBumpDefaults();
    };

    class ParallaxMap : public Map
    {
    public:
        ParallaxMap();
        ParallaxMap(NiTexture* pkTexture, std::uint32_t uiTextureCoordSet, ClampMode eClamp = WRAP_S_WRAP_T,
                    FilterMode eFilter = FILTER_BILERP, NiTexTransform* pkTransform = nullptr);
        explicit ParallaxMap(const Map& kMap);
        ParallaxMap(const ParallaxMap& kOther);

        void ReadFromStream(NiObjectStream& kStream) override;
        void WriteToStream(NiObjectStream& kStream) override;
        std::uint32_t GetMapClass() const override { return MAP_CLASS_PARALLAX; }

        float m_fParallaxOffset;
    };

    class ShaderMap : public Map
    {
    public:
        ShaderMap();
        ShaderMap(NiTexture* pkTexture, std::uint32_t uiTextureCoordSet, ClampMode eClamp = WRAP_S_WRAP_T,
                  FilterMode eFilter = FILTER_BILERP, std::uint32_t uiID = 0, NiTexTransform* pkTransform = nullptr);
        ShaderMap(const ShaderMap& kOther);

        void ReadFromStream(NiObjectStream& kStream) override;
        void WriteToStream(NiObjectStream& kStream) override;
        std::uint32_t GetMapClass() const override { return MAP_CLASS_SHADER; }

        std::uint32_t GetID() const { return m_uiID; }
        void SetID(std::uint32_t uiID)
        {
            m_uiID = uiID;
            MarkAllChanged();
        }

    private:
        std::uint32_t m_uiID;
    };

    using MapArray = NiTArray<Map*>;
    using ShaderMapArray = NiTArray<ShaderMap*>;

    NiTexturingProperty();
    // The base map is a new source texture for the image file (set 0, WRAP_S_WRAP_T, FILTER_BILERP).
    explicit NiTexturingProperty(const char* pcImageFile);
    ~NiTexturingProperty() override;

    int GetPropertyType() const override { return TEXTURING; }

    std::uint16_t GetFlags() const { return m_usFlags; }
    ApplyMode GetApplyMode() const { return static_cast<ApplyMode>((m_usFlags >> 1) & 7); }
    void SetApplyMode(ApplyMode eMode);
    bool IsMultiTexture() const { return (m_usFlags & 1) != 0; }
    std::uint32_t GetDecalMapCount() const { return (m_usFlags >> 4) & 0xFF; }

    // --- Maps (null when absent or beyond the list) ---
    const MapArray& GetMaps() const { return m_kMaps; }
    Map* GetMap(std::uint32_t uiIndex) const;
    // Stores the map (owned) at the index, deleting the one there; the list grows as needed.
    void SetMap(std::uint32_t uiIndex, Map* pkMap);

    Map* GetBaseMap() const { return GetMap(BASE_INDEX); }
    void SetBaseMap(Map* pkMap) { SetMap(BASE_INDEX, pkMap); }
    Map* GetDarkMap() const { return GetMap(DARK_INDEX); }
    void SetDarkMap(Map* pkMap) { SetMap(DARK_INDEX, pkMap); }
    Map* GetDetailMap() const { return GetMap(DETAIL_INDEX); }
    void SetDetailMap(Map* pkMap) { SetMap(DETAIL_INDEX, pkMap); }
    Map* GetGlossMap() const { return GetMap(GLOSS_INDEX); }
    void SetGlossMap(Map* pkMap) { SetMap(GLOSS_INDEX, pkMap); }
    Map* GetGlowMap() const { return GetMap(GLOW_INDEX); }
    void SetGlowMap(Map* pkMap) { SetMap(GLOW_INDEX, pkMap); }
    // Null unless slot 5 holds a bump map.
    BumpMap* GetBumpMap() const;
    void SetBumpMap(BumpMap* pkMap) { SetMap(BUMP_INDEX, pkMap); }
    Map* GetNormalMap() const { return GetMap(NORMAL_INDEX); }
    void SetNormalMap(Map* pkMap) { SetMap(NORMAL_INDEX, pkMap); }
    // Null unless slot 7 holds a parallax map.
    ParallaxMap* GetParallaxMap() const;
    void SetParallaxMap(ParallaxMap* pkMap) { SetMap(PARALLAX_INDEX, pkMap); }
    Map* GetDecalMap(std::uint32_t uiDecal) const { return GetMap(DECAL_BASE + uiDecal); }
    void SetDecalMap(std::uint32_t uiDecal, Map* pkMap) { SetMap(DECAL_BASE + uiDecal, pkMap); }

    // --- Shader maps ---
    const ShaderMapArray* GetShaderMaps() const { return m_pkShaderMaps; }
    std::uint32_t GetShaderMapCount() const { return m_pkShaderMaps ? m_pkShaderMaps->GetSize() : 0; }
    ShaderMap* GetShaderMap(std::uint32_t uiIndex) const;
    // Within the list: replaces (deleting the previous map). Beyond it: a map grows the list to hold it, a null
    // map changes nothing. The list is created on first use.
    void SetShaderMap(std::uint32_t uiIndex, ShaderMap* pkMap);

    // The map name table's index (0-9) of a name: same interned handle, else equal text ignoring case.
    static bool FindMapName(const char* pcName, std::uint32_t& uiIndex);
    static const NiInternedString& GetMapName(std::uint32_t uiIndex);
    // Viewer texts of the clamp modes (CLAMP_MAX_MODES) and filter modes (FILTER_MAX_MODES).
    static const char* const* GetClampTexts();
    static const char* const* GetFilterTexts();

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

    // The default instance (null outside the main library's start-up and shut-down); also fills and releases
    // the map name table.
    static NiTexturingProperty* GetDefault() { return ms_spDefault; }
    static void CreateDefault();
    static void ReleaseDefault();

    // Upper bounds a file may give, from the 16-bit list sizes.
    static constexpr std::uint32_t MAX_MAP_COUNT = 0xFFFE;

private:
    void UpdateMultiTextureFlag();
    void SetDecalCount(std::uint32_t uiCount);
    void DeleteAllMaps();
    void ResolveOldDecalLayout();

    std::uint16_t m_usFlags;
    MapArray m_kMaps;
    ShaderMapArray* m_pkShaderMaps;

    static NiRefPtr<NiTexturingProperty> ms_spDefault;
};
