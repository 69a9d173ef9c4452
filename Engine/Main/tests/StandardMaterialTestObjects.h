// Builders for the standard material's tests: a triangle shape with chosen vertex data, a property state, an
// effect state whose lights and texture effects the test keeps alive, and descriptors set field by field.
//   StdMatShape          a one-triangle NiTriShape with normals / colours / texture sets / binormal-tangent bits
//   StdMatTexture        a source texture stand-in named after a file
//   StdMatMap            a texturing-property map on a set, optionally with a texture transform
//   StdMatScene          property state + effect state + the effects they point to
//   StdMatDescriptor     a descriptor of any identifier with fields set through NiStandardMaterialDescriptorBits
#pragma once

#include "GeometryTestObjects.h"
#include "NiActiveProperties.h"
#include "NiDynamicEffect.h"
#include "NiEffectState.h"
#include "NiSourceTexture.h"
#include "NiStandardMaterialDescriptorBits.h"
#include "NiTexTransform.h"
#include "NiTexturingProperty.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"

#include <cstdint>
#include <utility>
#include <vector>

inline NiRefPtr<NiTriShape> StdMatShape(bool bNormals, bool bColors, std::uint8_t ucSets, std::uint16_t usNBTBits = 0)
{
    const std::uint16_t usVertices = 3;
    NiVector3* pkVertex = NewVectors({NiVector3(0, 0, 0), NiVector3(1, 0, 0), NiVector3(0, 1, 0)});
    NiVector3* pkNormal = nullptr;
    if (bNormals)
    {
        // With binormal-tangent bits the normal block holds normals, binormals and tangents.
        if (usNBTBits)
        {
            pkNormal = NewVectors({NiVector3(0, 0, 1), NiVector3(0, 0, 1), NiVector3(0, 0, 1), NiVector3(1, 0, 0),
                                   NiVector3(1, 0, 0), NiVector3(1, 0, 0), NiVector3(0, 1, 0), NiVector3(0, 1, 0),
                                   NiVector3(0, 1, 0)});
        }
        else
        {
            pkNormal = NewVectors({NiVector3(0, 0, 1), NiVector3(0, 0, 1), NiVector3(0, 0, 1)});
        }
    }
    NiColorA* pkColor =
        bColors ? NewColors({NiColorA(1, 1, 1, 1), NiColorA(1, 1, 1, 1), NiColorA(1, 1, 1, 1)}) : nullptr;
    NiVector2* pkTexture = nullptr;
    if (ucSets > 0)
    {
        pkTexture = static_cast<NiVector2*>(NiEngineAlloc(sizeof(NiVector2) * usVertices * ucSets));
        for (std::uint32_t ui = 0; ui < std::uint32_t(usVertices) * ucSets; ++ui)
            pkTexture[ui] = NiVector2(0.0f, 0.0f);
    }
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(3 * sizeof(std::uint16_t)));
    pusList[0] = 0;
    pusList[1] = 1;
    pusList[2] = 2;
    NiTriShapeData* pkData =
        new NiTriShapeData(usVertices, pkVertex, pkNormal, pkColor, pkTexture, ucSets, usNBTBits, 1, pusList);
    return NiRefPtr<NiTriShape>(new NiTriShape(pkData));
}

inline NiRefPtr<NiTexture> StdMatTexture(const char* pcFile)
{
    return NiRefPtr<NiTexture>(NiSourceTexture::Create(pcFile));
}

inline NiTexturingProperty::Map* StdMatMap(std::uint32_t uiSet, bool bTransform = false, const char* pcFile = "map.dds")
{
    return new NiTexturingProperty::Map(StdMatTexture(pcFile), uiSet, NiTexturingProperty::WRAP_S_WRAP_T,
                                        NiTexturingProperty::FILTER_BILERP, bTransform ? new NiTexTransform : nullptr);
}

// A property state and an effect state; the effects stay alive as long as the scene.
struct StdMatScene
{
    NiRefPtr<NiActiveProperties> spState = new NiActiveProperties;
    NiRefPtr<NiEffectState> spEffects = new NiEffectState;
    std::vector<NiRefPtr<NiDynamicEffect>> kEffects;

    void Add(NiProperty* pkProperty) { spState->SetProperty(pkProperty); }
    void AddEffect(NiDynamicEffect* pkEffect)
    {
        kEffects.emplace_back(pkEffect);
        spEffects->AddEffect(pkEffect);
    }
};

using StdMatFields = std::vector<std::pair<NiStandardMaterialDescriptorBits::Field, std::uint32_t>>;

inline NiMaterialDescriptor StdMatDescriptor(const char* pcIdentifier, const StdMatFields& kFields)
{
    NiMaterialDescriptor kDescriptor;
    kDescriptor.SetIdentifier(pcIdentifier);
    for (const auto& kField : kFields)
        NiStandardMaterialDescriptorBits::Set(kDescriptor, kField.first, kField.second);
    return kDescriptor;
}
