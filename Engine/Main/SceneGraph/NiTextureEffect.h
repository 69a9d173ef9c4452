// NiTextureEffect: the dynamic effect that projects a texture onto the geometry it reaches: a projected light or
// shadow, an environment map or a fog map.
//
// It keeps a projection from model space into texture space and a clipping plane in model space; every world
// transform update turns both into world space (UpdateWorldTransform) and raises the effect's revision. The
// renderer and the standard material read the world values and the texture through the effect state. The four
// texture-type names are interned at the main library's start-up and released at its shut-down.
// Main thread, like the scene it belongs to.
#pragma once

#include "NiDynamicEffect.h"
#include "NiInternedString.h"
#include "NiMatrix3x3.h"
#include "NiPlane3.h"
#include "NiRefPtr.h"
#include "NiVector3.h"

#include <cstdint>

class NiTexture;

class NiTextureEffect : public NiDynamicEffect
{
    NiDeclareTypeRecord(NiTextureEffect, NiDynamicEffect)

public:
    enum TextureType : std::uint32_t
    {
        PROJECTED_LIGHT = 0,
        PROJECTED_SHADOW = 1,
        ENVIRONMENT_MAP = 2,
        FOG_MAP = 3,
        TEXTURE_TYPE_MAX = 4
    };
    enum CoordGenType : std::uint32_t
    {
        WORLD_PARALLEL = 0,
        WORLD_PERSPECTIVE = 1,
        SPHERE_MAP = 2,
        SPECULAR_CUBE_MAP = 3,
        DIFFUSE_CUBE_MAP = 4,
        NUM_COORD_GEN = 5
    };

    NiTextureEffect();
    ~NiTextureEffect() override;

    const NiMatrix3x3& GetModelProjectionMatrix() const { return m_kModelProjMat; }
    void SetModelProjectionMatrix(const NiMatrix3x3& kMatrix) { m_kModelProjMat = kMatrix; }
    const NiVector3& GetModelProjectionTranslation() const { return m_kModelProjTrans; }
    void SetModelProjectionTranslation(const NiVector3& kTranslation) { m_kModelProjTrans = kTranslation; }
    const NiMatrix3x3& GetWorldProjectionMatrix() const { return m_kWorldProjMat; }
    const NiVector3& GetWorldProjectionTranslation() const { return m_kWorldProjTrans; }

    NiTexture* GetEffectTexture() const;
    void SetEffectTexture(NiTexture* pkTexture);
    std::uint32_t GetTextureFilter() const { return m_uiFilter; }
    void SetTextureFilter(std::uint32_t uiFilter) { m_uiFilter = uiFilter; }
    std::uint32_t GetTextureClamp() const { return m_uiClamp; }
    void SetTextureClamp(std::uint32_t uiClamp) { m_uiClamp = uiClamp; }
    std::uint32_t GetTextureType() const { return m_uiTextureType; }
    // Type, coordinate generation and clipping switch are what materials read: a change invalidates remembered
    // material checks.
    void SetTextureType(std::uint32_t uiType);
    std::uint32_t GetTextureCoordGen() const { return m_uiCoordGen; }
    void SetTextureCoordGen(std::uint32_t uiCoordGen);

    bool GetClippingPlaneEnable() const { return m_bPlaneEnable; }
    void SetClippingPlaneEnable(bool bEnable);
    const NiPlane3& GetModelClippingPlane() const { return m_kModelPlane; }
    void SetModelClippingPlane(const NiPlane3& kPlane) { m_kModelPlane = kPlane; }
    const NiPlane3& GetWorldClippingPlane() const { return m_kWorldPlane; }

    std::uint32_t GetSerial() const { return m_uiSerial; }

    // The interned name of a texture type (null outside 0-3 and outside start-up and shut-down).
    static const NiInternedString& GetTextureTypeName(std::uint32_t uiType);
    // The first type whose name is the same handle or equal ignoring case.
    static bool GetTextureTypeFromName(const NiInternedString& kName, std::uint32_t& uiType);
    static void CreateStaticData();
    static void ReleaseStaticData();

    int GetTextureTypeForState() const override;
    void UpdateWorldTransform() override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    NiMatrix3x3 m_kModelProjMat;
    NiVector3 m_kModelProjTrans;
    NiMatrix3x3 m_kWorldProjMat;
    NiVector3 m_kWorldProjTrans;
    NiRefPtr<NiTexture> m_spTexture;
    std::uint32_t m_uiFilter;
    std::uint32_t m_uiClamp;
    std::uint32_t m_uiTextureType;
    std::uint32_t m_uiCoordGen;
    bool m_bPlaneEnable;
    NiPlane3 m_kModelPlane;
    NiPlane3 m_kWorldPlane;
    std::uint32_t m_uiSerial;

    static std::uint32_t ms_uiNextSerial;
};
