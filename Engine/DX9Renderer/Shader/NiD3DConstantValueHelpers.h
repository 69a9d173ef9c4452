// The helpers the three kinds of constant values share (NiD3DConstantValues, _Object and _Operator files):
// matrix products and inverses in the D3DX order, register images, the draw's renderer and properties, texture maps
// and transforms, the skin's world matrix, model-space vectors and light placement. Render thread.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

#include <d3dx9math.h>
#include <win32crt.h>

#include "NiActiveProperties.h"
#include "NiAmbientLight.h"
#include "NiBoundSphere.h"
#include "NiD3DShaderProgram.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9Renderer.h"
#include "NiDirectionalLight.h"
#include "NiEffectState.h"
#include "NiFloatExtraData.h"
#include "NiFogProperty.h"
#include "NiGeometry.h"
#include "NiMaterialProperty.h"
#include "NiPointLight.h"
#include "NiShaderConstantLookup.h"
#include "NiShaderRegistry.h"
#include "NiSkinInstance.h"
#include "NiSpotLight.h"
#include "NiTexTransform.h"
#include "NiTextureEffect.h"
#include "NiTexturingProperty.h"

namespace NiD3DConstantValueHelpers
{
using MapEntry = NiD3DConstantMapEntry;
using Result = NiD3DShaderConstantMap::Result;

// The "TaylorSin" second term is -0.16161616 (bits 0xBE257EB5), not -1/6: programs were tuned against it.
inline constexpr float s_afTaylorSin[4] = {1.0f, -0.16161616f, 0.0083333002f, -0.00019841f};
inline constexpr float s_afTaylorCos[4] = {-0.5f, -0.041666664f, -0.0013888889f, 0.000024801588f};

// Interned per use: a static handle would outlive the engine's string table.
inline NiInternedString UpdateTimeName()
{
    return NiInternedString("QZW_UpdateTime");
}

inline D3DXMATRIX Identity()
{
    D3DXMATRIX kMatrix;
    D3DXMatrixIdentity(&kMatrix);
    return kMatrix;
}

inline D3DXMATRIX Multiply(const D3DXMATRIX& kA, const D3DXMATRIX& kB)
{
    D3DXMATRIX kOut;
    D3DXMatrixMultiply(&kOut, &kA, &kB);
    return kOut;
}

// Inverse (a singular matrix gives the identity) and then transpose, as the flags ask.
inline D3DXMATRIX Finish(const D3DXMATRIX& kMatrix, bool bInverse, bool bTranspose)
{
    D3DXMATRIX kOut = kMatrix;
    if (bInverse && !D3DXMatrixInverse(&kOut, nullptr, &kMatrix))
        kOut = Identity();
    if (bTranspose)
    {
        D3DXMATRIX kTransposed;
        D3DXMatrixTranspose(&kTransposed, &kOut);
        kOut = kTransposed;
    }
    return kOut;
}

inline void Store(const D3DXMATRIX& kMatrix, float (&afValue)[16])
{
    std::memcpy(afValue, &kMatrix, sizeof(afValue));
}

inline void Store4(float* pfValue, float f0, float f1, float f2, float f3)
{
    pfValue[0] = f0;
    pfValue[1] = f1;
    pfValue[2] = f2;
    pfValue[3] = f3;
}

inline D3DXMATRIX FromTransform(const NiSpatialTransform& kTransform)
{
    D3DXMATRIX kMatrix;
    NiDX9Renderer::TransformToD3DMatrix(kMatrix, kTransform);
    return kMatrix;
}

inline D3DXMATRIX AsD3DX(const D3DMATRIX& kMatrix)
{
    D3DXMATRIX kOut;
    std::memcpy(&kOut, &kMatrix, sizeof(kOut));
    return kOut;
}

inline NiDX9Renderer* RendererOf(const NiD3DConstantMapArgs& kArgs)
{
    return kArgs.pkProgram ? kArgs.pkProgram->GetRenderer() : kArgs.pkRenderer;
}

// Sends a computed register image (16 floats) of the entry's register count (or one): straight into the shadow's
// registers when the draw writes them in place, else through the program's SetShaderConstant.
inline bool SendImage(const NiD3DConstantMapArgs& kArgs, NiD3DConstantMapEntry& kEntry, const float (&afValue)[16])
{
    const std::uint32_t uiCount = kEntry.GetRegisterCount() ? kEntry.GetRegisterCount() : 1;
    if (kArgs.pkDirect && uiCount <= 4)
    {
        if (float* pfRegisters = kArgs.pkDirect->Acquire(kEntry, uiCount))
        {
            if (uiCount == 4)
                std::memcpy(pfRegisters, afValue, 64);
            else if (uiCount == 1)
                std::memcpy(pfRegisters, afValue, 16);
            else
                std::memcpy(pfRegisters, afValue, std::size_t(uiCount) * 16);
            return true;
        }
    }
    return kArgs.pkProgram->SetShaderConstant(&kEntry, afValue, 0);
}

template <class T> inline T* PropertyOf(const NiD3DConstantMapArgs& kArgs, int iType)
{
    return kArgs.pkState ? static_cast<T*>(kArgs.pkState->GetProperty(iType)) : nullptr;
}

// The map of the texturing property a texture family reads; null when there is none.
inline NiTexturingProperty::Map* SelectMap(const NiTexturingProperty* pkTexturing, std::uint32_t uiMapIndex,
                                           std::uint32_t uiExtra)
{
    if (!pkTexturing)
        return nullptr;
    switch (uiMapIndex)
    {
    case 100: // decal: the extra value picks the decal
        return uiExtra < 0xFFFFu ? pkTexturing->GetDecalMap(uiExtra) : nullptr;
    case 101: // shader map
        return uiExtra < pkTexturing->GetShaderMapCount() ? pkTexturing->GetShaderMap(uiExtra) : nullptr;
    default:
        return pkTexturing->GetMap(uiMapIndex);
    }
}

// The map a texture-transform id (37-68, 88-95) or texture-size id (106-115) reads: a map index, 100 decal,
// 101 shader map.
inline std::uint32_t MapOfTransformId(std::uint32_t uiID)
{
    if (uiID >= 88)
        return uiID < 92 ? NiTexturingProperty::NORMAL_INDEX : NiTexturingProperty::PARALLAX_INDEX;
    static constexpr std::uint32_t s_auiMaps[] = {NiTexturingProperty::BASE_INDEX,
                                                  NiTexturingProperty::DARK_INDEX,
                                                  NiTexturingProperty::DETAIL_INDEX,
                                                  NiTexturingProperty::GLOSS_INDEX,
                                                  NiTexturingProperty::GLOW_INDEX,
                                                  NiTexturingProperty::BUMP_INDEX,
                                                  100,
                                                  101};
    return s_auiMaps[(uiID - 37) / 4];
}

inline std::uint32_t MapOfSizeId(std::uint32_t uiID)
{
    static constexpr std::uint32_t s_auiMaps[] = {NiTexturingProperty::BASE_INDEX,
                                                  NiTexturingProperty::DARK_INDEX,
                                                  NiTexturingProperty::DETAIL_INDEX,
                                                  NiTexturingProperty::GLOSS_INDEX,
                                                  NiTexturingProperty::GLOW_INDEX,
                                                  NiTexturingProperty::BUMP_INDEX,
                                                  NiTexturingProperty::NORMAL_INDEX,
                                                  NiTexturingProperty::PARALLAX_INDEX,
                                                  100,
                                                  101};
    return s_auiMaps[uiID - 106];
}

// The 4x4 of a map's texture transform: (u, v, 1) rows folded into rows 0, 1 and 3.
inline D3DXMATRIX TextureTransformMatrix(NiTexturingProperty::Map* pkMap)
{
    NiTexTransform* pkTransform = pkMap ? pkMap->GetTextureTransform() : nullptr;
    if (!pkTransform)
        return Identity();
    const NiMatrix3x3& kM = pkTransform->GetMatrix();
    D3DXMATRIX kOut;
    std::memset(&kOut, 0, sizeof(kOut));
    kOut._11 = kM.GetEntry(0, 0);
    kOut._12 = kM.GetEntry(1, 0);
    kOut._21 = kM.GetEntry(0, 1);
    kOut._22 = kM.GetEntry(1, 1);
    kOut._41 = kM.GetEntry(0, 2);
    kOut._42 = kM.GetEntry(1, 2);
    return kOut;
}

// S: the skin's space in world space for the draw.
inline D3DXMATRIX SkinToWorld(const NiSkinInstance& kSkin, const NiSpatialTransform& kWorld)
{
    NiSpatialTransform kSkinToModel;
    kSkin.GetSkinToModel(kSkinToModel);
    return FromTransform(kWorld * kSkinToModel);
}

inline NiVector3 Normalised(const NiVector3& kVector)
{
    const float fLength = std::sqrt(kVector.x * kVector.x + kVector.y * kVector.y + kVector.z * kVector.z);
    return fLength > 0.0f ? NiVector3(kVector.x / fLength, kVector.y / fLength, kVector.z / fLength) : kVector;
}

// The inverse of the object's world transform applied to a point (bPoint) or a direction.
inline NiVector3 ToModel(const NiD3DConstantMapArgs& kArgs, const NiVector3& kVector, bool bPoint)
{
    if (!kArgs.pkWorld)
        return kVector;
    NiSpatialTransform kInverse;
    kArgs.pkWorld->Invert(kInverse);
    NiVector3 kOut = kInverse.m_kRotate * kVector;
    if (bPoint)
        kOut = kOut * kInverse.m_fScale + kInverse.m_kTranslate;
    return kOut;
}

// Where the position and direction values (8-13) put a light: a directional light sits far away against its
// direction; a point light shines towards the centre of the object's bound.
inline void PlaceLight(NiLight* pkLight, const NiD3DConstantMapArgs& kArgs, NiVector3& kLightPos, NiVector3& kLightDir)
{
    if (!pkLight)
        return;
    kLightPos = pkLight->GetWorldTranslate();
    if (NiDirectionalLight* pkDir = NiCastTo<NiDirectionalLight>(pkLight))
    {
        kLightDir = pkDir->GetWorldDirection();
        kLightPos = kLightDir * -1048576.0f;
    }
    else if (NiSpotLight* pkSpot = NiCastTo<NiSpotLight>(pkLight))
        kLightDir = pkSpot->GetWorldDirection();
    else if (kArgs.pkWorldBound)
        kLightDir = Normalised(kArgs.pkWorldBound->m_kCenter - kLightPos);
}
} // namespace NiD3DConstantValueHelpers
