// NiStandardMaterial: typed value operations. Each picks the fragment written for its operand types, adds a
// fresh copy to the program graph and wires the operands; a refused connection leaves that input unlinked, so
// the fragment's default applies. Results are written only on success.
#include "NiStandardMaterial.h"

#include "NiMaterialFragmentNode.h"

#include <cstring>

namespace
{
// Compares type names as text, exactly and with regard to case. A null value, or a type without a
// string, counts as no match, so the pickers below can be handed null operands without a check of
// their own. pcType itself must not be null, since it goes straight to strcmp.
bool ValueIsType(const NiMaterialResource* pkValue, const char* pcType)
{
    // The order of the tests matters: strcmp must not be reached with a null value or a null type
    // string.
    return pkValue && pkValue->GetType().GetString() && std::strcmp(pkValue->GetType().GetString(), pcType) == 0;
}

// False as soon as either operand is null, which is how a missing second operand ends up as "no
// common type" in the callers.
bool ValueSameType(const NiMaterialResource* pkV1, const NiMaterialResource* pkV2, const char* pcType)
{
    return ValueIsType(pkV1, pcType) && ValueIsType(pkV2, pcType);
}

// The fragment of the row whose type both operands have, tested in the order float4, float3, float2, float.
const char* ValuePickByCommonType(const NiMaterialResource* pkV1, const NiMaterialResource* pkV2,
                                  const char* const (&apcNames)[4])
{
    // The index is the link between type and fragment: a caller's name table must list its
    // fragments in this same order. With AppendAdd's table, two float3 operands match at index 1
    // and give "AddFloat3"; a float4 with a float3 matches no row and gives null.
    static const char* const s_apcTypes[4] = {"float4", "float3", "float2", "float"};
    for (std::uint32_t ui = 0; ui < 4; ++ui)
    {
        // A null entry marks a type the operation has no fragment for, and is skipped.
        if (apcNames[ui] && ValueSameType(pkV1, pkV2, s_apcTypes[ui]))
            return apcNames[ui];
    }
    return nullptr;
}

// The fragment of the row of the value's own type (float4, float3, float2, float).
const char* ValuePickByType(const NiMaterialResource* pkValue, const char* const (&apcNames)[4])
{
    // Must keep the same order as the callers' tables, as in ValuePickByCommonType.
    static const char* const s_apcTypes[4] = {"float4", "float3", "float2", "float"};
    for (std::uint32_t ui = 0; ui < 4; ++ui)
    {
        if (apcNames[ui] && ValueIsType(pkValue, s_apcTypes[ui]))
            return apcNames[ui];
    }
    // Null covers a null value, a type outside the four, and a type whose table entry is null.
    // ValueAddFragment accepts that null and turns it into a failure, so callers can pass the
    // result on unchecked.
    return nullptr;
}

// A null value is skipped, so that input stays unlinked. The graph is used without a check:
// callers must first have got pkNode from ValueAddFragment, which yields a node only when the
// context has a graph.
void ValueConnect(NiFragmentMaterial::ProgramContext& kContext, NiMaterialResource* pkValue, NiMaterialNode* pkNode,
                  const char* pcInput)
{
    if (pkValue)
        kContext.m_spGraph->ConnectToInput(pkValue, pcInput, pkNode);
}
} // namespace

// A fresh copy of the named fragment, added to the context's graph; null when the library lacks it.
static NiMaterialFragmentNode* ValueAddFragment(const NiStandardMaterial& kMaterial,
                                                NiFragmentMaterial::ProgramContext& kContext, const char* pcName)
{
    // Accepting a null name here lets callers nest a picker call directly in the arguments and
    // test only the returned node.
    if (!pcName || !kContext.m_spGraph)
        return nullptr;
    NiRefPtr<NiMaterialFragmentNode> spNode = kMaterial.FindFragment(pcName);
    if (!spNode)
        return nullptr;
    kContext.m_spGraph->AddNode(spNode);
    // The returned raw pointer carries no reference of its own, and spNode lets go of its
    // reference on return. Use the pointer only while the graph holds the node.
    return spNode;
}

// Works in place: on success the caller's pointer is moved from the input value to the normalized
// output; on failure it keeps the old value. A single float has no row in the table, so it fails
// like a null value does.
bool NiStandardMaterial::AppendNormalize(ProgramContext& kContext, NiMaterialResource*& pkValue)
{
    static const char* const s_apcNames[4] = {"NormalizeFloat4", "NormalizeFloat3", "NormalizeFloat2", nullptr};
    NiMaterialFragmentNode* pkNode = ValueAddFragment(*this, kContext, ValuePickByType(pkValue, s_apcNames));
    if (!pkNode)
        return false;
    // The link must be made before the next statement, because pkValue is a reference and is about
    // to be overwritten with the output.
    ValueConnect(kContext, pkValue, pkNode, "VectorIn");
    pkValue = pkNode->FindOutput("VectorOut");
    return true;
}

// Add and multiply: without a first operand the second stands; without a second operand, or with operands of
// different types, the first one stands; otherwise the fragment for their common type joins them.
static bool ValueCombineSameType(const NiStandardMaterial& kMaterial, NiFragmentMaterial::ProgramContext& kContext,
                                 NiMaterialResource* pkV1, NiMaterialResource* pkV2, const char* const (&apcNames)[4],
                                 NiMaterialResource*& pkResult)
{
    if (!pkV1)
    {
        if (!pkV2)
            return false;
        pkResult = pkV2;
        return true;
    }
    // pkV2 may still be null here; it then matches no type and takes the pass-through branch
    // below.
    const char* pcName = ValuePickByCommonType(pkV1, pkV2, apcNames);
    if (!pcName)
    {
        // No node is added in this case. A float3 combined with a float, for example, gives back
        // the float3 unchanged and reports success, so callers that want the float spread over the
        // vector need AppendScale or a conversion first.
        pkResult = pkV1;
        return true;
    }
    // From here a failure means the library has no fragment of that name; pkResult is then left as
    // it was, and no operand is passed through.
    NiMaterialFragmentNode* pkNode = ValueAddFragment(kMaterial, kContext, pcName);
    if (!pkNode)
        return false;
    ValueConnect(kContext, pkV1, pkNode, "V1");
    ValueConnect(kContext, pkV2, pkNode, "V2");
    pkResult = pkNode->FindOutput("Output");
    return true;
}

bool NiStandardMaterial::AppendAdd(ProgramContext& kContext, NiMaterialResource* pkV1, NiMaterialResource* pkV2,
                                   NiMaterialResource*& pkResult)
{
    static const char* const s_apcNames[4] = {"AddFloat4", "AddFloat3", "AddFloat2", "AddFloat"};
    return ValueCombineSameType(*this, kContext, pkV1, pkV2, s_apcNames, pkResult);
}

bool NiStandardMaterial::AppendMultiply(ProgramContext& kContext, NiMaterialResource* pkV1, NiMaterialResource* pkV2,
                                        NiMaterialResource*& pkResult)
{
    static const char* const s_apcNames[4] = {"MultiplyFloat4", "MultiplyFloat3", "MultiplyFloat2", "MultiplyFloat"};
    return ValueCombineSameType(*this, kContext, pkV1, pkV2, s_apcNames, pkResult);
}

// Unlike AppendAdd and AppendMultiply, all three operands are required and the arithmetic is
// always float3, whatever types come in.
bool NiStandardMaterial::AppendMultiplyAdd(ProgramContext& kContext, NiMaterialResource* pkV1, NiMaterialResource* pkV2,
                                           NiMaterialResource* pkV3, NiMaterialResource*& pkResult)
{
    if (!pkV1 || !pkV2 || !pkV3)
        return false;
    NiMaterialFragmentNode* pkNode = ValueAddFragment(*this, kContext, "MultiplyAddFloat3");
    if (!pkNode)
        return false;
    // Each operand is fitted to its input separately, so mixed types can be used: if V1 is a
    // float3 input, a float source reaches it through an added FloatToFloat3 node, while a float3
    // source is linked directly.
    ConnectWithConversion(kContext, pkV1, pkNode->FindInput("V1"));
    ConnectWithConversion(kContext, pkV2, pkNode->FindInput("V2"));
    ConnectWithConversion(kContext, pkV3, pkNode->FindInput("V3"));
    pkResult = pkNode->FindOutput("Output");
    return true;
}

// Both end values must be present and of one type, otherwise no fragment is picked and the call
// fails; there is no pass-through as in AppendAdd. The amount may be null, which leaves LerpAmount
// unlinked.
bool NiStandardMaterial::AppendLerp(ProgramContext& kContext, NiMaterialResource* pkV1, NiMaterialResource* pkV2,
                                    NiMaterialResource* pkAmount, NiMaterialResource*& pkResult)
{
    if (!pkV1)
        return false;
    static const char* const s_apcNames[4] = {"LerpFloat4", "LerpFloat3", "LerpFloat2", "LerpFloat"};
    NiMaterialFragmentNode* pkNode = ValueAddFragment(*this, kContext, ValuePickByCommonType(pkV1, pkV2, s_apcNames));
    if (!pkNode)
        return false;
    ValueConnect(kContext, pkV1, pkNode, "V1");
    ValueConnect(kContext, pkV2, pkNode, "V2");
    ValueConnect(kContext, pkAmount, pkNode, "LerpAmount");
    pkResult = pkNode->FindOutput("Output");
    return true;
}

// A missing scale means "unscaled": the vector itself becomes the result and no node is added. A
// scale that is present must be a float, and a missing vector always fails.
bool NiStandardMaterial::AppendScale(ProgramContext& kContext, NiMaterialResource* pkVector,
                                     NiMaterialResource* pkScale, NiMaterialResource*& pkResult)
{
    if (!pkScale)
    {
        if (!pkVector)
            return false;
        pkResult = pkVector;
        return true;
    }
    if (!pkVector || !ValueIsType(pkScale, "float"))
        return false;
    // A single float times a float is a plain product: its fragment takes the scale as its second factor.
    static const char* const s_apcNames[4] = {"ScaleFloat4", "ScaleFloat3", "ScaleFloat2", "MultiplyFloat"};
    const char* pcName = ValuePickByType(pkVector, s_apcNames);
    NiMaterialFragmentNode* pkNode = ValueAddFragment(*this, kContext, pcName);
    if (!pkNode)
        return false;
    ValueConnect(kContext, pkVector, pkNode, "V1");
    // The input name has to follow the fragment picked above: MultiplyFloat is wired by "V2", the
    // three Scale fragments by "Scale". A float3 vector therefore uses ScaleFloat3 with "Scale".
    // Changing the last table entry means changing this choice too.
    ValueConnect(kContext, pkScale, pkNode, ValueIsType(pkVector, "float") ? "V2" : "Scale");
    pkResult = pkNode->FindOutput("Output");
    return true;
}

// The type is kept, as the fragment is picked by the value's own type. A null value or a type
// outside the four fails before a node is added.
bool NiStandardMaterial::AppendSaturate(ProgramContext& kContext, NiMaterialResource* pkValue,
                                        NiMaterialResource*& pkResult)
{
    static const char* const s_apcNames[4] = {"SaturateFloat4", "SaturateFloat3", "SaturateFloat2", "SaturateFloat"};
    NiMaterialFragmentNode* pkNode = ValueAddFragment(*this, kContext, ValuePickByType(pkValue, s_apcNames));
    if (!pkNode)
        return false;
    ValueConnect(kContext, pkValue, pkNode, "V1");
    pkResult = pkNode->FindOutput("Output");
    return true;
}

bool NiStandardMaterial::AppendMultiplyScalarSatAdd(ProgramContext& kContext, NiMaterialResource* pkV1,
                                                    NiMaterialResource* pkV2, NiMaterialResource* pkScalar,
                                                    NiMaterialResource*& pkResult)
{
    if (!ValueIsType(pkV1, "float3") && !ValueIsType(pkV2, "float3"))
        return false;
    NiMaterialFragmentNode* pkNode = ValueAddFragment(*this, kContext, "MultiplyScalarSatAddFloat3");
    if (!pkNode)
        return false;
    ValueConnect(kContext, pkV1, pkNode, "V1");
    ValueConnect(kContext, pkV2, pkNode, "V2");
    ValueConnect(kContext, pkScalar, pkNode, "Scalar");
    pkResult = pkNode->FindOutput("Output");
    return true;
}

// Takes float4 only. Both outputs come from one node, and neither reference is touched when the
// call fails.
bool NiStandardMaterial::AppendSplitColorAndOpacity(ProgramContext& kContext, NiMaterialResource* pkColorAndOpacity,
                                                    NiMaterialResource*& pkColor, NiMaterialResource*& pkOpacity)
{
    if (!ValueIsType(pkColorAndOpacity, "float4"))
        return false;
    NiMaterialFragmentNode* pkNode = ValueAddFragment(*this, kContext, "SplitColorAndOpacity");
    if (!pkNode)
        return false;
    ValueConnect(kContext, pkColorAndOpacity, pkNode, "ColorAndOpacity");
    pkColor = pkNode->FindOutput("Color");
    pkOpacity = pkNode->FindOutput("Opacity");
    return true;
}

// Same precondition as AppendSplitColorAndOpacity, but yields the four channels separately, all
// from a single added node.
bool NiStandardMaterial::AppendSplitRGBA(ProgramContext& kContext, NiMaterialResource* pkColorAndOpacity,
                                         NiMaterialResource*& pkRed, NiMaterialResource*& pkGreen,
                                         NiMaterialResource*& pkBlue, NiMaterialResource*& pkAlpha)
{
    if (!ValueIsType(pkColorAndOpacity, "float4"))
        return false;
    NiMaterialFragmentNode* pkNode = ValueAddFragment(*this, kContext, "SplitRGBA");
    if (!pkNode)
        return false;
    ValueConnect(kContext, pkColorAndOpacity, pkNode, "ColorAndOpacity");
    pkRed = pkNode->FindOutput("Red");
    pkGreen = pkNode->FindOutput("Green");
    pkBlue = pkNode->FindOutput("Blue");
    pkAlpha = pkNode->FindOutput("Alpha");
    return true;
}

// Tries the table of conversion fragments first and only then a direct link, so a pair listed in
// the table goes through its own node even if the graph could convert it itself. pkDestination is
// an input resource of a node already chosen by the caller, and may be null when a lookup found
// none.
bool NiStandardMaterial::ConnectWithConversion(ProgramContext& kContext, NiMaterialResource* pkSource,
                                               NiMaterialResource* pkDestination)
{
    if (!pkSource || !kContext.m_spGraph)
        return false;
    struct Conversion
    {
        const char* pcFrom;
        const char* pcTo;
        const char* pcFragment;
    };
    // Each from/to pair occurs once, so the order of rows has no effect. Pairs not listed,
    // including equal types, fall through to the direct link after the loop.
    static const Conversion s_akConversions[4] = {
        {"float", "float3", "FloatToFloat3"},
        {"float", "float4", "FloatToFloat4"},
        {"float4", "float", "Float4ToFloat"},
        {"float3", "float", "Float3ToFloat"},
    };
    for (const Conversion& kConversion : s_akConversions)
    {
        // A null destination matches no row, so the loop is harmless for it and the check after
        // the loop rejects it.
        if (!ValueIsType(pkSource, kConversion.pcFrom) || !ValueIsType(pkDestination, kConversion.pcTo))
            continue;
        NiMaterialFragmentNode* pkNode = ValueAddFragment(*this, kContext, kConversion.pcFragment);
        if (!pkNode)
            return false;
        ValueConnect(kContext, pkSource, pkNode, "Input");
        NiMaterialResource* pkOutput = pkNode->FindOutput("Output");
        if (pkOutput)
            kContext.m_spGraph->Connect(pkOutput, pkDestination);
        return true;
    }
    // Must come before the CanConvert call, which dereferences the destination.
    if (!pkDestination)
        return false;
    // The graph decides whether the two types may be joined without a fragment; if it says no,
    // nothing has been added or linked.
    if (!kContext.m_spGraph->CanConvert(pkSource->GetType(), pkDestination->GetType()))
        return false;
    return kContext.m_spGraph->Connect(pkSource, pkDestination);
}
