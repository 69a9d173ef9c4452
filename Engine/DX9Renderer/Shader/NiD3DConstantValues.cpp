/*
 * Computes the predefined shader constants, ids up to 115, and hands them to the shader program
 * for a draw. ResolvePredefined turns a name into an id, a type and a register count;
 * SetPredefinedConstant later sends the value by one of three routes. Bone ids go out as an array
 * taken from the palette hook, some families are written straight into the draw's registers, and
 * the rest pass through ComputePredefined and a sixteen-float image. Both computing routes pick
 * their helper by the same id-to-family table. The hook is the only state kept between calls.
 */
#include "NiD3DConstantValues.h"

#include "NiD3DConstantValueHelpers.h"

using namespace NiD3DConstantValueHelpers;

NiD3DConstantValues::BonePaletteHook NiD3DConstantValues::ms_kBonePaletteHook;

// Replaces the one hook the whole class shares. While it is empty, SetPredefinedConstant sends
// nothing for ids 33-36 and still reports success.
void NiD3DConstantValues::SetBonePaletteHook(BonePaletteHook kHook)
{
    ms_kBonePaletteHook = std::move(kHook);
}

// Gives four coefficients for id 80 or 81 and null for another id. ComputePredefined copies from
// the result without a test, because its Taylor family holds just these two ids.
const float* NiD3DConstantValues::GetTaylorTable(std::uint32_t uiID)
{
    return uiID == 80 ? s_afTaylorSin : uiID == 81 ? s_afTaylorCos : nullptr;
}

// Finds the id by name, then derives the type and register count from the id's range, the row
// suffix and the bone count in uiExtra. uiGivenRegisters counts only for ids that have no rule of
// their own. A null or unknown name, or id 0, gives false and leaves uiType and uiRegisters
// untouched.
bool NiD3DConstantValues::ResolvePredefined(const char* pcName, std::uint32_t uiExtra, std::uint32_t uiGivenRegisters,
                                            std::uint32_t& uiID, std::uint32_t& uiType, std::uint32_t& uiRegisters)
{
    std::uint32_t uiRows = 4;
    if (!pcName || !NiShaderConstantLookup::FindPredefinedByName(pcName, uiID, uiRows) || uiID == 0)
        return false;
    // A name carries a row count only as "Base_<digit>"; otherwise four rows.
    char acBase[NiShaderConstantLookup::NAME_BUFFER_SIZE];
    std::uint32_t uiDigit = 0xFFFFFFFFu;
    NiShaderConstantLookup::SplitIndexedName(pcName, acBase, sizeof(acBase), uiDigit);
    // This replaces the row count the lookup returned: a name ending in "_3" gives 3 rows, and a
    // name without a digit gives 4.
    uiRows = uiDigit == 0xFFFFFFFFu ? 4 : uiDigit;

    // Bone, skin, vector and size ids have a fixed type. Others, such as 1-24 and the texture
    // transforms, let the row count choose between the 3x3 and the 4x4 type.
    if ((uiID >= 25 && uiID <= 32) || uiID == 34 || uiID == 36 || (uiID >= 96 && uiID <= 99))
        uiType = MapEntry::TYPE_MATRIX4;
    else if (uiID == 33 || uiID == 35)
        uiType = MapEntry::TYPE_MATRIX3;
    else if ((uiID >= 69 && uiID <= 87) || (uiID >= 100 && uiID <= 103))
        uiType = MapEntry::TYPE_POINT4;
    else if (uiID == 104 || (uiID >= 106 && uiID <= 115))
        uiType = MapEntry::TYPE_POINT2;
    else if (uiID == 105)
        uiType = MapEntry::TYPE_FLOAT;
    else
        uiType = uiRows == 3 ? MapEntry::TYPE_MATRIX3 : MapEntry::TYPE_MATRIX4;

    // The upper 16 bits of uiExtra are the bone count. With uiExtra 0x00140000 that is 20 bones,
    // so id 33 takes 3 * 20 = 60 registers and id 34 takes 4 * 20 = 80.
    const std::uint32_t uiBones = uiExtra >> 16;
    if ((uiID >= 25 && uiID <= 32) || (uiID >= 96 && uiID <= 99))
        uiRegisters = 4;
    else if (uiID == 33 || uiID == 35)
        uiRegisters = 3 * uiBones;
    else if (uiID == 34 || uiID == 36)
        uiRegisters = 4 * uiBones;
    else if ((uiID >= 1 && uiID <= 24) || (uiID >= 37 && uiID <= 68))
        uiRegisters = uiRows;
    else
        uiRegisters = uiGivenRegisters;
    return true;
}

namespace
{
// Predefined families: each writes its value into afValue (zeroed by the caller) and answers as ComputePredefined.

// Row-vector product A x B, summed in the order D3DXMatrixMultiply uses.
void MultiplyInto(D3DMATRIX& kOut, const D3DMATRIX& kA, const D3DMATRIX& kB)
{
    // Rows of kB scaled and summed into a local row: no aliasing with kOut, so the compiler keeps it in registers.
    for (int r = 0; r < 4; ++r)
    {
        // Row r of the product needs only row r of kA but all rows of kB. As each row is finished
        // before it is stored, kOut may be kA, but it must not be kB.
        float afRow[4];
        for (int c = 0; c < 4; ++c)
            afRow[c] =
                kA.m[r][0] * kB.m[0][c] + kA.m[r][1] * kB.m[1][c] + kA.m[r][2] * kB.m[2][c] + kA.m[r][3] * kB.m[3][c];
        std::memcpy(kOut.m[r], afRow, sizeof(afRow));
    }
}

// The inverse of a matrix whose last column is (0, 0, 0, 1) (world, view and their product): the 3x3 part
// inverted, the translation carried through it. False when the 3x3 part is singular.
bool InvertAffine(const D3DMATRIX& kM, D3DMATRIX& kOut)
{
    // c00, c01 and c02 are the cofactors of the first row: they give the determinant and, scaled,
    // the first column of the inverse. kOut must be a different matrix from kM, whose entries are
    // still read after the first results are stored.
    const float(&a)[4][4] = kM.m;
    const float c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    const float c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    const float c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    const float fDet = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
    // Nothing has been written to kOut yet, so the caller puts its own fallback there. Just an
    // exact zero, an infinity or a NaN counts as singular; a tiny determinant is still inverted.
    if (fDet == 0.0f || !std::isfinite(fDet))
        return false;
    const float fInv = 1.0f / fDet;
    float(&o)[4][4] = kOut.m;
    o[0][0] = c00 * fInv;
    o[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * fInv;
    o[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * fInv;
    o[1][0] = c01 * fInv;
    o[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * fInv;
    o[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * fInv;
    o[2][0] = c02 * fInv;
    o[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * fInv;
    o[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * fInv;
    // Vectors are rows, so the new translation is the old one times the inverted 3x3 part,
    // negated; that part must be complete first. For a uniform scale of 2 and a translation of (4,
    // 0, 0), o[0][0] is 4 / 8 = 0.5 and o[3][0] is -(4 * 0.5) = -2.
    for (int c = 0; c < 3; ++c)
        o[3][c] = -(a[3][0] * o[0][c] + a[3][1] * o[1][c] + a[3][2] * o[2][c]);
    o[0][3] = o[1][3] = o[2][3] = 0.0f;
    o[3][3] = 1.0f;
    return true;
}

// The inverse of any 4x4 through its 2x2 minors (about half the work of the cofactor expansion). False when the
// matrix is singular.
bool InvertGeneral(const D3DMATRIX& kM, D3DMATRIX& kOut)
{
    const float(&a)[4][4] = kM.m;
    // s0 to s5 are the 2x2 minors of rows 0 and 1, c0 to c5 those of rows 2 and 3. Each s times
    // the c of the two other columns gives the determinant, and the same twelve values serve all
    // sixteen entries of the inverse.
    const float s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    const float s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    const float s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    const float s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    const float s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    const float s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    const float c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    const float c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    const float c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    const float c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    const float c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    const float c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    const float fDet = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    if (fDet == 0.0f || !std::isfinite(fDet))
        return false;
    const float f = 1.0f / fDet;
    // As in InvertAffine, kOut must not be kM, because a is still read while o is filled.
    float(&o)[4][4] = kOut.m;
    o[0][0] = (a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * f;
    o[0][1] = (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * f;
    o[0][2] = (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * f;
    o[0][3] = (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * f;
    o[1][0] = (-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * f;
    o[1][1] = (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * f;
    o[1][2] = (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * f;
    o[1][3] = (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * f;
    o[2][0] = (a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * f;
    o[2][1] = (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * f;
    o[2][2] = (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * f;
    o[2][3] = (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * f;
    o[3][0] = (-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * f;
    o[3][1] = (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * f;
    o[3][2] = (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * f;
    o[3][3] = (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * f;
    return true;
}

// Stores kMatrix inverted (a singular matrix gives the identity) and then transposed, as the flags ask.
void StoreFinished(const D3DMATRIX& kMatrix, bool bInverse, bool bTranspose, float* pfValue)
{
    D3DXMATRIX kInverse;
    // Points at the caller's matrix when no inverse is wanted, which saves a copy, and at the
    // local kInverse otherwise.
    const D3DMATRIX* pkSource = &kMatrix;
    if (bInverse)
    {
        const float(&a)[4][4] = kMatrix.m;
        // The comparison is exact because InvertAffine ignores the last column and would be wrong
        // for other values there. A perspective projection, whose last column is (0, 0, 1, 0),
        // takes the general inverse.
        const bool bAffine = a[0][3] == 0.0f && a[1][3] == 0.0f && a[2][3] == 0.0f && a[3][3] == 1.0f;
        if (!(bAffine ? InvertAffine(kMatrix, kInverse) : InvertGeneral(kMatrix, kInverse)))
            kInverse = Identity();
        pkSource = &kInverse;
    }
    if (!bTranspose)
    {
        std::memcpy(pfValue, pkSource->m, 16 * sizeof(float));
        return;
    }
    // Entry (r, c) goes to index c * 4 + r, so the x translation m[3][0] lands in pfValue[3].
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            pfValue[c * 4 + r] = pkSource->m[r][c];
}

// 1-24: projection, view, world and their products, each plain or inverse; 13-24 transposed. Fills all sixteen
// values.
bool ComputeTransform(std::uint32_t uiID, NiDX9Renderer* pkRenderer, float* pfValue)
{
    if (!pkRenderer)
        return false;
    // Ids 1-12 and 13-24 run through the same twelve cases: k / 2 picks the matrix, an odd k asks
    // for the inverse and an id above 12 for the transpose. Id 22 gives k = 21 % 12 = 9, so k / 2
    // = 4 is view times projection, sent inverted and transposed.
    const std::uint32_t k = (uiID - 1) % 12;
    const D3DMATRIX& kW = pkRenderer->GetWorldMatrix();
    const D3DMATRIX& kV = pkRenderer->GetViewMatrix();
    const D3DMATRIX& kP = pkRenderer->GetProjectionMatrix();
    D3DMATRIX kProduct;
    // Only the products need local storage; a single matrix is read in place from the renderer.
    const D3DMATRIX* pkBase = &kProduct;
    switch (k / 2)
    {
    case 0:
        pkBase = &kP;
        break;
    case 1:
        pkBase = &kV;
        break;
    case 2:
        pkBase = &kW;
        break;
    case 3:
        MultiplyInto(kProduct, kW, kV);
        break;
    case 4:
        MultiplyInto(kProduct, kV, kP);
        break;
    default:
    {
        // Row vectors pass through the matrices from left to right, so world times view comes
        // first and projection last.
        D3DMATRIX kWorldView;
        MultiplyInto(kWorldView, kW, kV);
        MultiplyInto(kProduct, kWorldView, kP);
        break;
    }
    }
    StoreFinished(*pkBase, (k & 1) != 0, uiID > 12, pfValue);
    return true;
}

// 25-32: the skin-to-world matrix S times view (and projection); 96-99: S alone. Plain, inverse, transposed.
bool ComputeSkinTransform(std::uint32_t uiID, const NiD3DConstantMapArgs& kArgs, NiDX9Renderer* pkRenderer,
                          float (&afValue)[16])
{
    if (!kArgs.pkSkin || !kArgs.pkWorld || !pkRenderer)
    {
        // SkinWorld without skinning data sends zeros; the other skinned families send nothing.
        return uiID >= 96;
    }
    const D3DXMATRIX kS = SkinToWorld(*kArgs.pkSkin, *kArgs.pkWorld);
    // Within each group of four, k means plain, inverse, transposed, inverse transposed. Id 32
    // gives (32 - 25) % 4 = 3 and, being at least 29, includes the projection. Ids 96-99 skip both
    // view and projection.
    const std::uint32_t k = uiID >= 96 ? uiID - 96 : (uiID - 25) % 4;
    D3DXMATRIX kBase = kS;
    if (uiID <= 32)
    {
        kBase = Multiply(kS, AsD3DX(pkRenderer->GetViewMatrix()));
        if (uiID >= 29)
            kBase = Multiply(kBase, AsD3DX(pkRenderer->GetProjectionMatrix()));
    }
    Store(Finish(kBase, (k & 1) != 0, k >= 2), afValue);
    return true;
}

// 37-68 and 88-95: a map's texture transform, plain, inverse, transposed; no transform gives the identity.
void ComputeTextureTransform(std::uint32_t uiID, const NiD3DConstantMapEntry& kEntry, const NiD3DConstantMapArgs& kArgs,
                             float (&afValue)[16])
{
    // The remainder picks the form in the same order as for the skin ids, while MapOfTransformId
    // picks the map. Id 43 gives 6 % 4 = 2, transposed, and 6 / 4 = 1, the dark map.
    const std::uint32_t k = (uiID >= 88 ? uiID - 88 : uiID - 37) % 4;
    NiTexturingProperty::Map* pkMap = SelectMap(PropertyOf<NiTexturingProperty>(kArgs, NiProperty::TEXTURING),
                                                MapOfTransformId(uiID), kEntry.GetExtra());
    NiTexTransform* pkTransform = pkMap ? pkMap->GetTextureTransform() : nullptr;
    const D3DXMATRIX kMatrix = TextureTransformMatrix(pkMap);
    // Without a transform kMatrix is the identity, which is its own inverse and transpose, so
    // Finish can be skipped.
    Store(pkTransform ? Finish(kMatrix, (k & 1) != 0, k >= 2) : kMatrix, afValue);
}

// 73-77: material diffuse, ambient, specular, emissive (with the material's alpha) and the shine.
bool ComputeMaterial(std::uint32_t uiID, const NiMaterialProperty* pkMaterial, float* pfValue)
{
    if (!pkMaterial)
        return false;
    const float fAlpha = pkMaterial->GetAlpha();
    const NiColor* pkColor = nullptr;
    switch (uiID)
    {
    case 73:
        pkColor = &pkMaterial->GetDiffuseColor();
        break;
    case 74:
        pkColor = &pkMaterial->GetAmbientColor();
        break;
    case 75:
        pkColor = &pkMaterial->GetSpecularColor();
        break;
    case 76:
        pkColor = &pkMaterial->GetEmittance();
        break;
    // Reached for id 77: the shine is repeated in all four components and the material's alpha is
    // not sent.
    default:
    {
        const float fShine = pkMaterial->GetShineness();
        Store4(pfValue, fShine, fShine, fShine, fShine);
        return true;
    }
    }
    Store4(pfValue, pkColor->r, pkColor->g, pkColor->b, fAlpha);
    return true;
}

// 82-86: the geometry's update time t, sin t, cos t, tan t, or all four; no time record is "not found".
bool ComputeTime(std::uint32_t uiID, const NiD3DConstantMapArgs& kArgs, float (&afValue)[16], std::uint32_t& uiResult)
{
    NiFloatExtraData* pkTime =
        kArgs.pkGeometry ? NiCastTo<NiFloatExtraData>(kArgs.pkGeometry->FindExtraData(UpdateTimeName())) : nullptr;
    if (!pkTime)
    {
        // No other family changes uiResult. A missing time record therefore reaches the caller of
        // SetPredefinedConstant as an error code, while a missing material or fog property passes
        // as success with nothing sent.
        uiResult = Result::RESULT_NOT_FOUND;
        return false;
    }
    const float t = pkTime->GetValue();
    switch (uiID)
    {
    case 82:
        Store4(afValue, t, t, t, t);
        break;
    case 83:
        Store4(afValue, std::sin(t), std::sin(t), std::sin(t), std::sin(t));
        break;
    case 84:
        Store4(afValue, std::cos(t), std::cos(t), std::cos(t), std::cos(t));
        break;
    case 85:
        Store4(afValue, std::tan(t), std::tan(t), std::tan(t), std::tan(t));
        break;
    // Id 86 packs t, sin t, cos t and tan t into x, y, z and w of one register.
    default:
        Store4(afValue, t, std::sin(t), std::cos(t), std::tan(t));
        break;
    }
    return true;
}

// 87: the sum of the draw's ambient lights, each scaled by its dimmer, alpha 1.
void ComputeAmbient(const NiD3DConstantMapArgs& kArgs, float* pfValue)
{
    // Black with alpha 1 is stored first, so the register is complete even without a light list
    // and the loop has a start value to add to. pfValue may be the shadow's own registers when
    // ComputeInPlace calls this.
    Store4(pfValue, 0.0f, 0.0f, 0.0f, 1.0f);
    if (!kArgs.pkEffects)
        return;
    NiEffectState::ListIter kIter = kArgs.pkEffects->GetLightHeadPos();
    while (kIter)
    {
        NiAmbientLight* pkAmbient = NiCastTo<NiAmbientLight>(kArgs.pkEffects->GetNextLight(kIter));
        // Other kinds of light are skipped. GetNextLight has already moved kIter on, so the loop
        // does not meet the same light again.
        if (!pkAmbient)
            continue;
        const NiColor& kColor = pkAmbient->GetAmbientColor();
        // The sum is not clamped: two lights with red 0.8 and dimmer 1 give 1.6.
        pfValue[0] += kColor.r * pkAmbient->GetDimmer();
        pfValue[1] += kColor.g * pkAmbient->GetDimmer();
        pfValue[2] += kColor.b * pkAmbient->GetDimmer();
    }
}

// 100 fog density, 101 fog start and end, 102 fog colour.
bool ComputeFog(std::uint32_t uiID, const NiD3DConstantMapArgs& kArgs, NiDX9Renderer* pkRenderer, float (&afValue)[16])
{
    const NiFogProperty* pkFog = PropertyOf<NiFogProperty>(kArgs, NiProperty::FOG);
    NiDX9DeviceStateCache* pkCache = pkRenderer ? pkRenderer->GetDeviceState() : nullptr;
    if (!pkFog)
        return false;
    // The colour needs just the fog property, so it is answered before the device state is
    // required; density and distances need the camera planes kept there.
    if (uiID == 102)
    {
        const NiColor& kColor = pkFog->GetFogColor();
        Store4(afValue, kColor.r, kColor.g, kColor.b, 1.0f);
        return true;
    }
    if (!pkCache)
        return false;
    float fNear = 0.0f;
    float fFar = 0.0f;
    pkCache->GetCameraNearAndFar(fNear, fFar);
    // The depth scales the camera's range, and the fog start is counted back from the far plane.
    // With near 1, far 101 and depth 0.5, fRange is 50, the density is 1 / 50 = 0.02 and the fog
    // starts at 101 - 50 = 51.
    const float fRange = (fFar - fNear) * pkFog->GetDepth();
    if (uiID == 100)
    {
        // Equal planes or a depth of 0 make the range zero; density 0 then replaces the division.
        const float fDensity = fRange != 0.0f ? 1.0f / fRange : 0.0f;
        Store4(afValue, fDensity, fDensity, fDensity, fDensity);
    }
    else
        Store4(afValue, fFar - fRange, fFar + pkCache->GetFogEndFactor() * fRange, 0.0f, 0.0f);
    return true;
}

// 103 bump matrix, 104 bump luminance offset and scale, 105 parallax offset; defaults without the maps.
void ComputeBump(std::uint32_t uiID, const NiD3DConstantMapArgs& kArgs, float (&afValue)[16])
{
    const NiTexturingProperty* pkTexturing = PropertyOf<NiTexturingProperty>(kArgs, NiProperty::TEXTURING);
    if (uiID == 105)
    {
        const NiTexturingProperty::ParallaxMap* pkParallax = pkTexturing ? pkTexturing->GetParallaxMap() : nullptr;
        // Just the first component is written; the others keep the zeros the caller stored.
        afValue[0] = pkParallax ? pkParallax->m_fParallaxOffset : 0.0f;
        return;
    }
    const NiTexturingProperty::BumpMap* pkBump = pkTexturing ? pkTexturing->GetBumpMap() : nullptr;
    // Without a bump map there is still a value to send: four ones for 103, and offset 0 with
    // scale 1 for 104.
    if (uiID == 103)
    {
        if (pkBump)
            Store4(afValue, pkBump->m_fBumpMat00, pkBump->m_fBumpMat01, pkBump->m_fBumpMat10, pkBump->m_fBumpMat11);
        else
            Store4(afValue, 1.0f, 1.0f, 1.0f, 1.0f);
    }
    else if (pkBump)
        Store4(afValue, pkBump->m_fLumaOffset, pkBump->m_fLumaScale, 0.0f, 0.0f);
    else
        Store4(afValue, 0.0f, 1.0f, 0.0f, 0.0f);
}

// 106-115: width and height of a map's texture (zeros without a texture).
bool ComputeTextureSize(std::uint32_t uiID, const NiD3DConstantMapEntry& kEntry, const NiD3DConstantMapArgs& kArgs,
                        float (&afValue)[16])
{
    const NiTexturingProperty* pkTexturing = PropertyOf<NiTexturingProperty>(kArgs, NiProperty::TEXTURING);
    // Without the property nothing is sent, whereas a property that lacks the map or its texture
    // still sends the zeros already in afValue.
    if (!pkTexturing)
        return false;
    NiTexturingProperty::Map* pkMap = SelectMap(pkTexturing, MapOfSizeId(uiID), kEntry.GetExtra());
    NiTexture* pkTexture = pkMap ? pkMap->GetTexture() : nullptr;
    if (pkTexture)
    {
        afValue[0] = static_cast<float>(pkTexture->GetWidth());
        afValue[1] = static_cast<float>(pkTexture->GetHeight());
    }
    return true;
}
} // namespace

namespace
{
// The family of each predefined id (0-115), read once per entry instead of a chain of range tests.
enum Family : std::uint8_t
{
    // Must stay 0: MakeFamilies starts from a zeroed table, and the ids it does not fill, such as
    // 33-36 and 69-72, end up in this family.
    FAMILY_NONE,
    FAMILY_TRANSFORM,
    FAMILY_SKIN,
    FAMILY_TEXTURE_TRANSFORM,
    FAMILY_MATERIAL,
    FAMILY_EYE,
    FAMILY_TAYLOR,
    FAMILY_TIME,
    FAMILY_AMBIENT,
    FAMILY_FOG,
    FAMILY_BUMP,
    FAMILY_TEXTURE_SIZE
};

// Evaluated at compile time for s_aucFamilies, so a range running past id 115 stops the build
// instead of writing beyond the table.
constexpr std::array<std::uint8_t, 116> MakeFamilies()
{
    std::array<std::uint8_t, 116> aucFamilies{};
    auto Fill = [&aucFamilies](std::uint32_t uiFirst, std::uint32_t uiLast, Family eFamily)
    {
        for (std::uint32_t ui = uiFirst; ui <= uiLast; ++ui)
            aucFamilies[ui] = eFamily;
    };
    Fill(1, 24, FAMILY_TRANSFORM);
    Fill(25, 32, FAMILY_SKIN);
    Fill(96, 99, FAMILY_SKIN);
    Fill(37, 68, FAMILY_TEXTURE_TRANSFORM);
    Fill(88, 95, FAMILY_TEXTURE_TRANSFORM);
    Fill(73, 77, FAMILY_MATERIAL);
    Fill(78, 79, FAMILY_EYE);
    Fill(80, 81, FAMILY_TAYLOR);
    Fill(82, 86, FAMILY_TIME);
    Fill(87, 87, FAMILY_AMBIENT);
    Fill(100, 102, FAMILY_FOG);
    Fill(103, 105, FAMILY_BUMP);
    Fill(106, 115, FAMILY_TEXTURE_SIZE);
    return aucFamilies;
}
constexpr std::array<std::uint8_t, 116> s_aucFamilies = MakeFamilies();

// The bound test keeps an id of 116 or more from reading past the table; such an entry sends
// nothing.
std::uint32_t FamilyOf(std::uint32_t uiID)
{
    return uiID < s_aucFamilies.size() ? s_aucFamilies[uiID] : std::uint32_t(FAMILY_NONE);
}

// The values that are computed straight into the shadow's registers when the draw writes them in place: the
// families that fill their whole image once their input is known to be there (transforms of four registers;
// material, eye and ambient vectors of one register). False, nothing written, for any other entry.
bool ComputeInPlace(const NiD3DConstantMapEntry& kEntry, const NiD3DConstantMapArgs& kArgs)
{
    const std::uint32_t uiID = kEntry.GetID();
    const std::uint32_t uiFamily = FamilyOf(uiID);
    // A count of 0 is taken as one register, so a transform entry without a count fails the test
    // for 4 below and takes the buffered route.
    const std::uint32_t uiCount = kEntry.GetRegisterCount() ? kEntry.GetRegisterCount() : 1;
    NiDX9Renderer* pkRenderer = RendererOf(kArgs);
    float* pfRegisters = nullptr;
    switch (uiFamily)
    {
    case FAMILY_TRANSFORM:
        // The order of the tests matters: Acquire comes last, so registers are acquired only when
        // a full image will follow. With the renderer known to be there, ComputeTransform cannot
        // fail.
        if (uiCount != 4 || !pkRenderer || !(pfRegisters = kArgs.pkDirect->Acquire(kEntry, 4)))
            return false;
        return ComputeTransform(uiID, pkRenderer, pfRegisters);
    case FAMILY_MATERIAL:
    {
        const NiMaterialProperty* pkMaterial = PropertyOf<NiMaterialProperty>(kArgs, NiProperty::MATERIAL);
        if (uiCount != 1 || !pkMaterial || !(pfRegisters = kArgs.pkDirect->Acquire(kEntry, 1)))
            return false;
        return ComputeMaterial(uiID, pkMaterial, pfRegisters);
    }
    case FAMILY_EYE:
    {
        if (uiCount != 1 || !pkRenderer || !(pfRegisters = kArgs.pkDirect->Acquire(kEntry, 1)))
            return false;
        const D3DMATRIX& kInvView = pkRenderer->GetInverseViewMatrix();
        // In an inverse view matrix for row vectors, row 3 is the camera's position and row 2 its
        // viewing axis, both in world space.
        std::memcpy(pfRegisters, &kInvView.m[uiID == 78 ? 3 : 2][0], 4 * sizeof(float));
        return true;
    }
    case FAMILY_AMBIENT:
        // ComputeAmbient has no failing case, so the register count and Acquire alone decide.
        if (uiCount != 1 || !(pfRegisters = kArgs.pkDirect->Acquire(kEntry, 1)))
            return false;
        ComputeAmbient(kArgs, pfRegisters);
        return true;
    // Some of these families rely on a cleared buffer or may find an input missing while they
    // compute, so they are left to ComputePredefined.
    default:
        return false;
    }
}
} // namespace

bool NiD3DConstantValues::ComputePredefined(const NiD3DConstantMapEntry& kEntry, const NiD3DConstantMapArgs& kArgs,
                                            float (&afValue)[16], std::uint32_t& uiResult)
{
    // A false return with this value means that there is nothing to send and no error.
    uiResult = Result::RESULT_SUCCESS;
    const std::uint32_t uiID = kEntry.GetID();
    const std::uint32_t uiFamily = FamilyOf(uiID);
    NiDX9Renderer* pkRenderer = RendererOf(kArgs);
    // Transforms fill all sixteen values; the other families (and a transform without a renderer) start from
    // zeros.
    if (uiFamily == FAMILY_TRANSFORM && pkRenderer)
        return ComputeTransform(uiID, pkRenderer, afValue);
    // Needed because several families write only part of the image: a material fills four floats,
    // the parallax offset one. The skin ids 96-99 also send these zeros when the draw has no skin.
    std::memset(afValue, 0, sizeof(afValue));

    switch (uiFamily)
    {
    case FAMILY_SKIN:
        return ComputeSkinTransform(uiID, kArgs, pkRenderer, afValue);
    case FAMILY_TEXTURE_TRANSFORM:
        ComputeTextureTransform(uiID, kEntry, kArgs, afValue);
        return true;
    case FAMILY_MATERIAL:
        return ComputeMaterial(uiID, PropertyOf<NiMaterialProperty>(kArgs, NiProperty::MATERIAL), afValue);
    case FAMILY_EYE:
    {
        // Eye position and direction: rows of the inverse view matrix.
        if (!pkRenderer)
            return false;
        const D3DMATRIX& kInvView = pkRenderer->GetInverseViewMatrix();
        const float* pfRow = &kInvView.m[uiID == 78 ? 3 : 2][0];
        Store4(afValue, pfRow[0], pfRow[1], pfRow[2], pfRow[3]);
        return true;
    }
    case FAMILY_TAYLOR:
        std::memcpy(afValue, GetTaylorTable(uiID), 4 * sizeof(float));
        return true;
    case FAMILY_TIME:
        return ComputeTime(uiID, kArgs, afValue, uiResult);
    case FAMILY_AMBIENT:
        ComputeAmbient(kArgs, afValue);
        return true;
    case FAMILY_FOG:
        return ComputeFog(uiID, kArgs, pkRenderer, afValue);
    case FAMILY_BUMP:
        ComputeBump(uiID, kArgs, afValue);
        return true;
    case FAMILY_TEXTURE_SIZE:
        return ComputeTextureSize(uiID, kEntry, kArgs, afValue);
    default:
        // 69-72 (lights sent per object), transforms without a renderer and ids outside the table send nothing.
        return false;
    }
}

// Sends one predefined constant for the draw. RESULT_SUCCESS also covers a draw that lacks an
// input the constant reads, such as a skin or a material, so it does not prove that registers were
// written.
std::uint32_t NiD3DConstantValues::SetPredefinedConstant(NiD3DShaderConstantMap&, NiD3DConstantMapEntry& kEntry,
                                                         const NiD3DConstantMapArgs& kArgs)
{
    if (!kArgs.pkProgram)
        return Result::RESULT_MISSING_INPUT;
    const std::uint32_t uiID = kEntry.GetID();
    // Bone ids are handled apart from the families, since their size grows with the partition's
    // bones and can exceed the sixteen floats of an image.
    if (uiID >= 33 && uiID <= 36)
    {
        // The partition's bones from the palette; an index the palette does not hold fails the entry.
        if (!kArgs.pkSkin || !kArgs.pkPartition || !ms_kBonePaletteHook || !RendererOf(kArgs))
            return Result::RESULT_SUCCESS;
        const BonePalette kPalette = ms_kBonePaletteHook(*RendererOf(kArgs), *kArgs.pkSkin);
        if (!kPalette.pfMatrices)
            return Result::RESULT_SUCCESS;
        const NiSkinPartition::Partition& kPartition = *kArgs.pkPartition;
        // An index must be valid in both the palette and the skin. With 60 palette bones and 52
        // skin bones the limit is 52, so index 51 passes and index 52 is refused.
        const std::uint32_t uiBoneLimit = std::min(kPalette.uiBones, kArgs.pkSkin->GetBoneCount());
        // All indices are checked before the program is called, so a bad one does not leave a
        // partly sent set. A partition that counts bones but has no index array is refused as
        // well.
        for (std::uint32_t ui = 0; ui < kPartition.m_usBones; ++ui)
        {
            if (!kPartition.m_pusBones || kPartition.m_pusBones[ui] >= uiBoneLimit)
                return Result::RESULT_PROGRAM_REFUSED;
        }
        // The registers per bone come from the palette, not from the id or the entry's register
        // count.
        return kArgs.pkProgram->SetShaderConstantArray(&kEntry, kPalette.pfMatrices, kPartition.m_usBones,
                                                       kPalette.uiRegistersPerBone, kPartition.m_pusBones)
                   ? Result::RESULT_SUCCESS
                   : Result::RESULT_PROGRAM_REFUSED;
    }
    // When this fails nothing has been written, so the entry can be computed afresh into the local
    // image.
    if (kArgs.pkDirect && ComputeInPlace(kEntry, kArgs))
        return Result::RESULT_SUCCESS;
    float afValue[16];
    std::uint32_t uiResult = Result::RESULT_SUCCESS;
    if (!ComputePredefined(kEntry, kArgs, afValue, uiResult))
        return uiResult;
    // SendImage can still write directly for families ComputeInPlace declines, such as a skin
    // transform of four registers; an entry of more than four registers goes through the program.
    return SendImage(kArgs, kEntry, afValue) ? Result::RESULT_SUCCESS : Result::RESULT_PROGRAM_REFUSED;
}
