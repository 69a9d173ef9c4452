/*
 * Combines two entries of the same constant map by multiplying, dividing, adding or subtracting,
 * and sends the result. SetOperatorConstant unpacks the operand indexes, flags and operator from
 * the entry's extra value, then has EvaluateOperand load each operand into a zeroed slot of 16
 * floats. The operands' data types are reduced to shapes, and the pair of shapes picks the
 * formula. A pair without a formula returns RESULT_MISSING_INPUT before anything is sent.
 */
#include "NiD3DConstantValues.h"

#include "NiD3DConstantValueHelpers.h"

using namespace NiD3DConstantValueHelpers;

namespace
{
// The operand classes the formulas tell apart. None matches no formula, so an operand of that
// shape always ends in RESULT_MISSING_INPUT.
enum class Shape
{
    None,
    Scalar,
    Vector,
    Matrix
};

// Two- and three-float points and 3x3 matrices have no case here and become None, although
// ConvertInto can load them.
Shape ShapeOf(std::uint32_t uiType)
{
    switch (uiType)
    {
    case MapEntry::TYPE_UNSIGNEDINT:
    case MapEntry::TYPE_FLOAT:
        return Shape::Scalar;
    case MapEntry::TYPE_POINT4:
    case MapEntry::TYPE_COLOR:
        return Shape::Vector;
    case MapEntry::TYPE_MATRIX4:
        return Shape::Matrix;
    default:
        return Shape::None;
    }
}

// Bytes a value of the type needs; an operand with less data is invalid.
std::uint32_t BytesOfType(std::uint32_t uiType)
{
    // An unknown type needs 0 bytes, so it passes the size test whenever there is data;
    // ConvertInto then leaves its slot untouched.
    switch (uiType)
    {
    case MapEntry::TYPE_UNSIGNEDINT:
    case MapEntry::TYPE_FLOAT:
        return 4;
    case MapEntry::TYPE_POINT2:
        return 8;
    case MapEntry::TYPE_POINT3:
        return 12;
    case MapEntry::TYPE_POINT4:
    case MapEntry::TYPE_COLOR:
        return 16;
    case MapEntry::TYPE_MATRIX3:
        return 36;
    case MapEntry::TYPE_MATRIX4:
        return 64;
    default:
        return 0;
    }
}

// Converts typed data into the operand slot (16 floats).
void ConvertInto(std::uint32_t uiType, const void* pvData, float (&afSlot)[16])
{
    // Types shorter than 16 floats write only their own part and rely on the caller's zeroed slot
    // for the rest.
    const float* pf = static_cast<const float*>(pvData);
    switch (uiType)
    {
    case MapEntry::TYPE_UNSIGNEDINT:
        // Converted by value, not by bit pattern: the integer 3 becomes 3.0f.
        afSlot[0] = static_cast<float>(*static_cast<const std::uint32_t*>(pvData));
        break;
    case MapEntry::TYPE_FLOAT:
        afSlot[0] = pf[0];
        break;
    case MapEntry::TYPE_POINT2:
        std::memcpy(afSlot, pf, 8);
        break;
    case MapEntry::TYPE_POINT3:
        std::memcpy(afSlot, pf, 12);
        break;
    case MapEntry::TYPE_POINT4:
    case MapEntry::TYPE_COLOR:
        std::memcpy(afSlot, pf, 16);
        break;
    case MapEntry::TYPE_MATRIX3:
        // Widens the packed 3x3 to a 4x4 with a last row and column of 0, 0, 0, 1. Row 1, column 2
        // moves from pf[5] to afSlot[6].
        std::memset(afSlot, 0, sizeof(afSlot));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                afSlot[r * 4 + c] = pf[r * 3 + c];
        afSlot[15] = 1.0f;
        break;
    case MapEntry::TYPE_MATRIX4:
        std::memcpy(afSlot, pf, 64);
        break;
    default:
        break;
    }
}

// The operand's value; false when it is invalid (no data of its type).
bool EvaluateOperand(const NiD3DConstantMapEntry& kOperand, const NiD3DConstantMapArgs& kArgs, float (&afSlot)[16])
{
    const std::uint32_t uiType = kOperand.GetDataType();
    switch (kOperand.GetKind())
    {
    case MapEntry::KIND_PREDEFINED:
    {
        // Computed into a local image so that a value the draw cannot supply leaves the slot at
        // zero. The operand still counts as valid then.
        float afValue[16];
        std::uint32_t uiResult = 0;
        if (NiD3DConstantValues::ComputePredefined(kOperand, kArgs, afValue, uiResult))
            std::memcpy(afSlot, afValue, sizeof(afSlot));
        return true;
    }
    case MapEntry::KIND_ATTRIBUTE:
    {
        // Without geometry, without extra data under the key, or with extra data that is not a
        // float, the operand is a valid zero.
        NiExtraData* pkExtra = kArgs.pkGeometry ? kArgs.pkGeometry->FindExtraData(kOperand.GetKey()) : nullptr;
        if (NiFloatExtraData* pkFloat = NiCastTo<NiFloatExtraData>(pkExtra))
            afSlot[0] = pkFloat->GetValue();
        return true;
    }
    case MapEntry::KIND_CONSTANT:
    case MapEntry::KIND_GLOBAL:
    {
        // The entry's own data is the fallback for a global: a registered value under the same key
        // replaces both pointer and size.
        const void* pvData = kOperand.GetData();
        std::uint32_t uiSize = kOperand.GetDataSize();
        if (kOperand.GetKind() == MapEntry::KIND_GLOBAL)
        {
            const void* pvGlobal = nullptr;
            std::uint32_t uiGlobalSize = 0;
            if (NiShaderRegistry::GetGlobalShaderConstant(kOperand.GetKey(), uiGlobalSize, pvGlobal) && pvGlobal)
            {
                pvData = pvGlobal;
                uiSize = uiGlobalSize;
            }
        }
        // ConvertInto reads the full size of the type without knowing how much data there is, so
        // short data must be turned away here.
        if (!pvData || uiSize < BytesOfType(uiType))
            return false;
        ConvertInto(uiType, pvData, afSlot);
        return true;
    }
    // Operands of other kinds keep their zeroed slot and count as valid.
    default:
        return true;
    }
}
} // namespace

std::uint32_t NiD3DConstantValues::SetOperatorConstant(NiD3DShaderConstantMap& kMap, NiD3DConstantMapEntry& kEntry,
                                                       const NiD3DConstantMapArgs& kArgs)
{
    // Bits 0-11 index operand A, bits 12-23 operand B, bit 24 asks for the inverse, bit 25 for the
    // transpose, and bits 28-31 hold the operator. 0x10002001 multiplies entry 1 by entry 2.
    const std::uint32_t uiExtra = kEntry.GetExtra();
    NiD3DConstantMapEntry* pkA = kMap.GetEntryAt(uiExtra & 0xFFFu);
    NiD3DConstantMapEntry* pkB = kMap.GetEntryAt((uiExtra >> 12) & 0xFFFu);
    if (!pkA || !pkB)
    {
        NiShaderRegistry::ReportError(1, false, "Invalid entries in OperatorConstant\n");
        return Result::RESULT_MISSING_INPUT;
    }
    // The zeros matter: EvaluateOperand may succeed without writing the whole slot.
    float afA[16] = {};
    float afB[16] = {};
    if (pkA->GetDataType() == 0 || pkB->GetDataType() == 0 || !EvaluateOperand(*pkA, kArgs, afA) ||
        !EvaluateOperand(*pkB, kArgs, afB))
    {
        NiShaderRegistry::ReportError(1, false, "Invalid operands in OperatorConstant\n");
        return Result::RESULT_MISSING_INPUT;
    }
    const bool bInverse = (uiExtra >> 24) & 1;
    const bool bTranspose = (uiExtra >> 25) & 1;
    const std::uint32_t uiOperator = uiExtra >> 28;
    const Shape eA = ShapeOf(pkA->GetDataType());
    const Shape eB = ShapeOf(pkB->GetDataType());
    float afOut[16] = {};
    bool bMatrixResult = false;
    bool bFinishMatrix = true;
    auto MatrixOf = [](const float(&af)[16])
    {
        D3DXMATRIX kMatrix;
        std::memcpy(&kMatrix, af, sizeof(af));
        return kMatrix;
    };

    switch (uiOperator)
    {
    // A scalar is accepted only on the right, so scaling a vector or matrix needs it as operand A.
    case 1: // multiply
        if (eA == Shape::Vector && eB == Shape::Scalar)
            for (int i = 0; i < 4; ++i)
                afOut[i] = afA[i] * afB[0];
        else if (eA == Shape::Vector && eB == Shape::Vector)
            for (int i = 0; i < 4; ++i)
                afOut[i] = afA[i] * afB[i];
        else if (eA == Shape::Vector && eB == Shape::Matrix)
        {
            // A is a row vector, so each result column sums down a column of B; the sums start
            // from the zeros of afOut. A = (0, 0, 0, 1) picks out B's last row, elements 12 to 15.
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r)
                    afOut[c] += afA[r] * afB[r * 4 + c];
        }
        else if (eA == Shape::Matrix && eB == Shape::Scalar)
        {
            for (int i = 0; i < 16; ++i)
                afOut[i] = afA[i] * afB[0];
            bMatrixResult = true;
        }
        else if (eA == Shape::Matrix && eB == Shape::Vector)
        {
            // B as a row vector times A, sent as it is.
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r)
                    afOut[c] += afB[r] * afA[r * 4 + c];
        }
        else if (eA == Shape::Matrix && eB == Shape::Matrix)
        {
            // With row vectors, A is the transform applied first and B the second.
            Store(Multiply(MatrixOf(afA), MatrixOf(afB)), afOut);
            bMatrixResult = true;
        }
        else
            return Result::RESULT_MISSING_INPUT;
        break;
    // The divisor must be a scalar, or a vector under a vector; a scalar dividend or a matrix
    // divisor has no formula.
    case 2: // divide
        if (eA == Shape::Vector && eB == Shape::Scalar)
            for (int i = 0; i < 4; ++i)
                afOut[i] = afA[i] * (1.0f / afB[0]);
        else if (eA == Shape::Vector && eB == Shape::Vector)
            for (int i = 0; i < 4; ++i)
                afOut[i] = afA[i] / afB[i];
        else if (eA == Shape::Matrix && eB == Shape::Scalar)
        {
            for (int i = 0; i < 16; ++i)
                afOut[i] = afA[i] * (1.0f / afB[0]);
            bMatrixResult = true;
        }
        else
            return Result::RESULT_MISSING_INPUT;
        break;
    case 3: // add
    case 4: // subtract
    {
        // The operand order counts for subtraction: scalar 1 minus a vector of 0.25s gives 0.75 in
        // each component. Matrices can be neither added nor subtracted.
        const float fSign = uiOperator == 3 ? 1.0f : -1.0f;
        if (eA == Shape::Scalar && eB == Shape::Scalar)
            afOut[0] = afA[0] + fSign * afB[0];
        else if (eA == Shape::Scalar && eB == Shape::Vector)
            for (int i = 0; i < 4; ++i)
                afOut[i] = afA[0] + fSign * afB[i];
        else if (eA == Shape::Vector && eB == Shape::Scalar)
            for (int i = 0; i < 4; ++i)
                afOut[i] = afA[i] + fSign * afB[0];
        else if (eA == Shape::Vector && eB == Shape::Vector)
            for (int i = 0; i < 4; ++i)
                afOut[i] = afA[i] + fSign * afB[i];
        else
            return Result::RESULT_MISSING_INPUT;
        break;
    }
    default:
        return Result::RESULT_MISSING_INPUT;
    }
    // The inverse and transpose flags act only on matrix results. A vector times a matrix, in
    // either order, is a vector and ignores them.
    if (bMatrixResult && bFinishMatrix)
        Store(Finish(MatrixOf(afOut), bInverse, bTranspose), afOut);
    if (!kArgs.pkProgram || !SendImage(kArgs, kEntry, afOut))
        return Result::RESULT_PROGRAM_REFUSED;
    return Result::RESULT_SUCCESS;
}
