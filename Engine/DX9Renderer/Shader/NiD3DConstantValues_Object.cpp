/*
 * Computes the value of an object constant-map entry from one light or texture effect of the draw
 * and sends it. SetObjectConstant tries the short route first: a light value that fits one
 * register is written directly into the registers acquired from kArgs.pkDirect. Otherwise
 * ComputeObject fills a 16-float image, which SendImage hands to the program. Both routes use
 * ComputeLightVector, so they agree on the numbers. A missing effect does not stop the write:
 * default values go out and the result code reports the lack.
 */
#include "NiD3DConstantValues.h"

#include "NiD3DConstantValueHelpers.h"

using namespace NiD3DConstantValueHelpers;

namespace
{
// Object ids 1-11, 14 and 15: values of one light in one register.
bool IsLightVector(std::uint32_t uiID)
{
    // Ids 12 and 13 are left out because they are matrices and need sixteen floats, not four.
    return (uiID >= 1 && uiID <= 11) || uiID == 14 || uiID == 15;
}

// The register of a light vector id (four floats, all written); defaults without the light.
void ComputeLightVector(std::uint32_t uiID, NiLight* pkLight, const NiD3DConstantMapArgs& kArgs, float* pfValue)
{
    NiVector3 kLightPos(0.0f, 0.0f, 0.0f);
    NiVector3 kLightDir(1.0f, 0.0f, 0.0f);
    // Only ids 8 to 11 read the position or direction, so the other ids skip placing the light.
    if (uiID >= 8 && uiID <= 11)
        PlaceLight(pkLight, kArgs, kLightPos, kLightDir);
    switch (uiID)
    {
    case 1:
        Store4(pfValue, pkLight ? pkLight->GetDimmer() : 0.0f, 0.0f, 0.0f, 0.0f);
        break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    {
        if (!pkLight)
        {
            Store4(pfValue, 0.0f, 0.0f, 0.0f, 1.0f);
            break;
        }
        // Ids 2-4 and 5-7 both run ambient, diffuse, specular. Id 6 gives (6 - 2) % 3 = 1, the
        // diffuse colour, and being 5 or more it is scaled by the dimmer; id 3 is the same colour
        // unscaled.
        const std::uint32_t uiColor = (uiID - 2) % 3;
        const NiColor& kColor = uiColor == 0   ? pkLight->GetAmbientColor()
                                : uiColor == 1 ? pkLight->GetDiffuseColor()
                                               : pkLight->GetSpecularColor();
        const float fScale = uiID >= 5 ? pkLight->GetDimmer() : 1.0f;
        Store4(pfValue, kColor.r * fScale, kColor.g * fScale, kColor.b * fScale, 1.0f);
        break;
    }
    case 8:
    case 9:
    {
        const NiVector3 kPos = (pkLight && uiID == 9) ? ToModel(kArgs, kLightPos, true) : kLightPos;
        Store4(pfValue, kPos.x, kPos.y, kPos.z, 1.0f);
        break;
    }
    case 10:
    case 11:
    {
        // Normalised again after the move to model space, because a scale in the world transform
        // can change the length.
        const NiVector3 kDir = (pkLight && uiID == 11) ? Normalised(ToModel(kArgs, kLightDir, false)) : kLightDir;
        Store4(pfValue, kDir.x, kDir.y, kDir.z, 1.0f);
        break;
    }
    case 14:
        // The angles are in degrees and are sent as cosines: a spot angle of 60 gives 0.5. Without
        // a spot light both cosines are -1, the cosine of 180 degrees, so no direction falls
        // outside the cone.
        if (NiSpotLight* pkSpot = NiCastTo<NiSpotLight>(pkLight))
            Store4(pfValue, std::cos(pkSpot->GetInnerSpotAngle() * 0.017453292f),
                   std::cos(pkSpot->GetSpotAngle() * 0.017453292f), pkSpot->GetSpotExponent(), 0.0f);
        else
            Store4(pfValue, -1.0f, -1.0f, 0.0f, 0.0f);
        break;
    default:
        // Only id 15 arrives here, as both callers test IsLightVector first. The default 1, 0, 0
        // makes the usual divisor c + l*d + q*d*d equal 1 at every distance, so nothing is
        // attenuated.
        if (NiPointLight* pkPoint = NiCastTo<NiPointLight>(pkLight))
            Store4(pfValue, pkPoint->GetConstantAttenuation(), pkPoint->GetLinearAttenuation(),
                   pkPoint->GetQuadraticAttenuation(), 0.0f);
        else
            Store4(pfValue, 1.0f, 0.0f, 0.0f, 0.0f);
        break;
    }
}

// The effect an object entry reads (null when the draw has none of its kind and index).
NiDynamicEffect* EffectOf(const NiD3DConstantMapEntry& kEntry, const NiD3DConstantMapArgs& kArgs)
{
    // Bits 8-15 of the flags hold the kind and the extra value holds the index: flags of 0x0300
    // ask for kind 3.
    return NiShaderConstantLookup::FindEffect(kArgs.pkEffects, (kEntry.GetFlags() >> 8) & 0xFFu, kEntry.GetExtra());
}
} // namespace

bool NiD3DConstantValues::ComputeObject(const NiD3DConstantMapEntry& kEntry, const NiD3DConstantMapArgs& kArgs,
                                        float (&afValue)[16], std::uint32_t& uiResult)
{
    // Cleared first because some ids write only part of the image; id 22 sets just the first
    // float.
    std::memset(afValue, 0, sizeof(afValue));
    uiResult = Result::RESULT_SUCCESS;
    const std::uint32_t uiID = kEntry.GetID();
    if (uiID == 0 || uiID > 24)
    {
        uiResult = Result::RESULT_NOT_FOUND;
        return false;
    }
    NiDynamicEffect* pkEffect = EffectOf(kEntry, kArgs);
    // The cast depends on the id, so an effect of the wrong class counts as missing: a light found
    // for id 18 leaves both pointers null.
    NiLight* pkLight = uiID <= 15 ? NiCastTo<NiLight>(pkEffect) : nullptr;
    NiTextureEffect* pkTexEffect = uiID >= 16 ? NiCastTo<NiTextureEffect>(pkEffect) : nullptr;
    const bool bFound = pkLight || pkTexEffect;
    if (!bFound)
        uiResult = Result::RESULT_MISSING_EFFECT;
    if (IsLightVector(uiID))
    {
        // Returns true even without a light, so the defaults are sent while uiResult keeps
        // RESULT_MISSING_EFFECT.
        ComputeLightVector(uiID, pkLight, kArgs, afValue);
        return true;
    }

    const std::uint8_t ucType = pkLight ? pkLight->GetEffectType() : 0;
    NiVector3 kLightPos(0.0f, 0.0f, 0.0f);
    NiVector3 kLightDir(1.0f, 0.0f, 0.0f);
    if (uiID >= 12 && uiID <= 13)
        PlaceLight(pkLight, kArgs, kLightPos, kLightDir);

    switch (uiID)
    {
    case 12:
    case 13:
    {
        D3DXMATRIX kMatrix = Identity();
        if (pkLight)
        {
            NiSpatialTransform kTransform = pkLight->GetWorldTransform();
            // A directional light takes the position worked out by PlaceLight; other lights keep
            // their own world translation.
            if (ucType == NiDynamicEffect::DIR_LIGHT)
                kTransform.m_kTranslate = kLightPos;
            kMatrix = FromTransform(kTransform);
            // Vectors are rows, so the light's matrix stands on the left and the inverse of the
            // object's world matrix on the right: light to world, then world to model.
            if (uiID == 13 && kArgs.pkWorld)
                kMatrix = Finish(Multiply(kMatrix, Finish(FromTransform(*kArgs.pkWorld), true, false)), false, false);
        }
        Store(kMatrix, afValue);
        break;
    }
    default:
    {
        // Texture effects (16-24).
        if (!pkTexEffect)
        {
            if (uiID == 18 || uiID == 19)
                Store4(afValue, 0.0f, 0.0f, 0.0f, 1.0f);
            else if (uiID == 20 || uiID == 21)
                Store4(afValue, 1.0f, 0.0f, 0.0f, 0.0f);
            else if (uiID != 22)
                Store(Identity(), afValue);
            break;
        }
        // These ids are the model-space twins of 16, 18, 20 and 23, which read the world-space
        // values.
        const bool bModel = uiID == 17 || uiID == 19 || uiID == 21 || uiID == 24;
        const NiMatrix3x3& kProj =
            bModel ? pkTexEffect->GetModelProjectionMatrix() : pkTexEffect->GetWorldProjectionMatrix();
        const NiVector3& kTrans =
            bModel ? pkTexEffect->GetModelProjectionTranslation() : pkTexEffect->GetWorldProjectionTranslation();
        if (uiID == 22)
        {
            const std::uint32_t uiGen = pkTexEffect->GetTextureCoordGen();
            afValue[0] = uiGen <= 1 ? 2.0f : uiGen <= 3 ? 3.0f : uiGen == 4 ? 1.0f : 0.0f;
        }
        else if (uiID == 18 || uiID == 19)
            Store4(afValue, kTrans.x, kTrans.y, kTrans.z, 1.0f);
        else if (uiID == 20 || uiID == 21)
        {
            // With the plane disabled the four floats stay zero from the clear at the top.
            if (pkTexEffect->GetClippingPlaneEnable())
            {
                const NiPlane3& kPlane =
                    bModel ? pkTexEffect->GetModelClippingPlane() : pkTexEffect->GetWorldClippingPlane();
                Store4(afValue, kPlane.GetNormal().x, kPlane.GetNormal().y, kPlane.GetNormal().z, kPlane.GetConstant());
            }
        }
        else
        {
            NiSpatialTransform kTransform;
            kTransform.m_kRotate = kProj;
            // Ids 16 and 17 send the projection matrix without the effect's translation; 23 and 24
            // include it.
            if (uiID == 23 || uiID == 24)
                kTransform.m_kTranslate = kTrans;
            Store(FromTransform(kTransform), afValue);
        }
        break;
    }
    }
    return true;
}

std::uint32_t NiD3DConstantValues::SetObjectConstant(NiD3DShaderConstantMap&, NiD3DConstantMapEntry& kEntry,
                                                     const NiD3DConstantMapArgs& kArgs)
{
    const std::uint32_t uiID = kEntry.GetID();
    // Only light vectors may take this route: ComputeLightVector writes all four floats of the
    // register, so no stale value survives. If Acquire gives nothing, the ordinary route below
    // does the work.
    if (kArgs.pkDirect && IsLightVector(uiID) && kEntry.GetRegisterCount() <= 1)
    {
        // One light register, computed straight into the shadow.
        if (float* pfRegisters = kArgs.pkDirect->Acquire(kEntry, 1))
        {
            NiLight* pkLight = NiCastTo<NiLight>(EffectOf(kEntry, kArgs));
            ComputeLightVector(uiID, pkLight, kArgs, pfRegisters);
            return pkLight ? Result::RESULT_SUCCESS : Result::RESULT_MISSING_EFFECT;
        }
    }
    float afValue[16];
    std::uint32_t uiResult = Result::RESULT_SUCCESS;
    if (!ComputeObject(kEntry, kArgs, afValue, uiResult))
        return uiResult;
    // A refusal replaces the missing-effect code, so RESULT_MISSING_EFFECT from here means that
    // the defaults did reach the program.
    if (!kArgs.pkProgram || !SendImage(kArgs, kEntry, afValue))
        return Result::RESULT_PROGRAM_REFUSED;
    return uiResult;
}
