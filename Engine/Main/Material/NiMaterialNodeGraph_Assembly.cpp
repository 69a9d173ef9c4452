// NiMaterialNodeGraph: assembly of the graph into the HLSL text of one program.
#include "NiMaterialNodeGraph.h"

#include "NiMaterialCodeBlock.h"
#include "NiMaterialFragmentNode.h"
#include "NiMaterialResourceConsumerNode.h"
#include "NiMaterialResourceProducerNode.h"
#include "NiRefString.h"
#include "NiSafeFormat.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
constexpr const char* NI_ASSEMBLY_BANNER =
    "//---------------------------------------------------------------------------\n";
// Size given to each section buffer of GenerateProgram; the sections are appended to without a
// length check against it.
constexpr std::uint32_t NI_ASSEMBLY_BUFFER_SIZE = 1024;
// Affects only the layout of the call lines in Main. HLSL ignores the line breaks, so the value
// can change without changing a program's meaning.
constexpr std::uint32_t NI_ASSEMBLY_WRAP_COLUMN = 80;

// Pairs a resource's semantic name with the HLSL semantic that is written for it. Names are
// compared exactly, so "position" in lower case does not match "Position".
struct NiAssemblySemantic
{
    const char* pcSemantic;
    const char* pcHLSL;
};

// Structure members are sorted by their position in this table.
constexpr NiAssemblySemantic NI_ASSEMBLY_SEMANTICS[] = {
    {"Position", "POSITION"},
    {"BlendWeight", "BLENDWEIGHT"},
    {"BlendIndices", "BLENDINDICES"},
    {"Normal", "NORMAL"},
    {"PSize", "PSIZE"},
    {"TexCoord", "TEXCOORD"},
    {"Tangent", "TANGENT"},
    {"Binormal", "BINORMAL"},
    {"TessFactor", "TESSFACTOR"},
    {"PositionT", "POSITIONT"},
    {"Color", "COLOR"},
    {"Fog", "FOG"},
    {"Depth", "DEPTH"},
    {"Sample", "SAMPLE"},
};
// Must stay equal to the index of the "TexCoord" row above (Position is 0, TexCoord is 5). If a
// row is inserted before it and this is not raised, unknown semantics sort apart from the texture
// coordinates and both runs start at TEXCOORD0.
constexpr std::uint32_t NI_ASSEMBLY_TEXCOORD_ORDER = 5;

// Order number and HLSL semantic of a member. A semantic outside the table is declared as a texture coordinate
// and sorts with the texture coordinates, so that the TEXCOORD indices it takes stay unique.
std::uint32_t NiAssemblySemanticOrder(const NiInternedString& kSemantic, const char*& pcHLSL)
{
    const std::uint32_t uiCount = sizeof(NI_ASSEMBLY_SEMANTICS) / sizeof(NI_ASSEMBLY_SEMANTICS[0]);
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        // An unset semantic matches no row and so ends up as a texture coordinate. The Exists test
        // comes first because strcmp needs a real string.
        if (kSemantic.Exists() && std::strcmp(kSemantic.GetString(), NI_ASSEMBLY_SEMANTICS[i].pcSemantic) == 0)
        {
            pcHLSL = NI_ASSEMBLY_SEMANTICS[i].pcHLSL;
            return i;
        }
    }
    pcHLSL = "TEXCOORD";
    return NI_ASSEMBLY_TEXCOORD_ORDER;
}

// Tells a named link or a filled default value from a blank one. Callers do not test Exists first,
// so this relies on GetLength giving 0 for an unset handle.
bool NiAssemblyHasText(const NiInternedString& kText)
{
    return kText.GetLength() > 0;
}

// An unset handle adds nothing, which lets callers append optional parts without a test of their
// own.
void NiAssemblyAppend(NiRefString& kBuffer, const NiInternedString& kText)
{
    if (kText.Exists())
        kBuffer.Append(kText.GetString());
}

// The heading has to bring its own newline, since the second banner line follows it directly.
void NiAssemblyHeading(NiRefString& kBuffer, const char* pcHeading)
{
    kBuffer.Append(NI_ASSEMBLY_BANNER);
    kBuffer.Append(pcHeading);
    kBuffer.Append(NI_ASSEMBLY_BANNER);
    kBuffer.Append("\n");
}

// type + " " + variable, with "[count]" when the count is not 1.
void NiAssemblyDeclaration(NiRefString& kBuffer, const NiMaterialResource* pkResource)
{
    NiAssemblyAppend(kBuffer, pkResource->GetType());
    kBuffer.Append(" ");
    NiAssemblyAppend(kBuffer, pkResource->GetVariable());
    // A count of 30 gives "float4x4 Bones[30]", a count of 1 gives no brackets. The longest text,
    // "[4294967295]", takes 13 bytes with its terminator and fits the buffer.
    if (pkResource->GetCount() != 1)
    {
        char acCount[16];
        NiSafeFormat(acCount, sizeof(acCount), "[%u]", pkResource->GetCount());
        kBuffer.Append(acCount);
    }
}

// Writes the members sorted (stable) by semantic order; indices count up within a run of one HLSL semantic.
void NiAssemblyStructMembers(NiRefString& kBuffer, const std::vector<NiMaterialResource*>& kMembers)
{
    struct Member
    {
        NiMaterialResource* pkResource;
        std::uint32_t uiOrder;
        const char* pcHLSL;
    };
    std::vector<Member> kSorted;
    kSorted.reserve(kMembers.size());
    for (NiMaterialResource* pkResource : kMembers)
    {
        Member kMember{pkResource, 0, nullptr};
        kMember.uiOrder = NiAssemblySemanticOrder(pkResource->GetSemantic(), kMember.pcHLSL);
        kSorted.push_back(kMember);
    }
    // Sorting brings equal semantics together, which the index count below depends on. Being
    // stable, it keeps members of one semantic in the order NameValues collected them, so their
    // indices follow the placed order of the nodes.
    std::stable_sort(kSorted.begin(), kSorted.end(),
                     [](const Member& kA, const Member& kB) { return kA.uiOrder < kB.uiOrder; });

    const char* pcPrevious = nullptr;
    std::uint32_t uiIndex = 0;
    for (const Member& kMember : kSorted)
    {
        // Members with semantics Position, TexCoord, an unknown one and Color get POSITION0,
        // TEXCOORD0, TEXCOORD1 and COLOR0: the index rises while the HLSL semantic repeats and
        // returns to 0 when it changes.
        if (pcPrevious && std::strcmp(pcPrevious, kMember.pcHLSL) == 0)
            uiIndex++;
        else
            uiIndex = 0;
        pcPrevious = kMember.pcHLSL;

        kBuffer.Append("    ");
        NiAssemblyAppend(kBuffer, kMember.pkResource->GetType());
        kBuffer.Append(" ");
        NiAssemblyAppend(kBuffer, kMember.pkResource->GetVariable());
        char acSemantic[48];
        NiSafeFormat(acSemantic, sizeof(acSemantic), " : %s%u;\n", kMember.pcHLSL, uiIndex);
        kBuffer.Append(acSemantic);
    }
}

// Joins "In." and "Position" into the interned name "In.Position", the form in which structure
// members are named on links.
NiInternedString NiAssemblyConcat(const char* pcPrefix, const NiInternedString& kText)
{
    NiRefString kJoined(pcPrefix);
    NiAssemblyAppend(kJoined, kText);
    return NiInternedString(kJoined.GetText());
}

// An unset kind equals no kind, so a producer without one is handled like a producer of the
// program's input structure.
bool NiAssemblyIsKind(const NiInternedString& kKind, const char* pcKind)
{
    return kKind.Exists() && std::strcmp(kKind.GetString(), pcKind) == 0;
}

// The text of one function of a fragment and its chosen code block.
void NiAssemblyFunction(NiRefString& kBuffer, const NiMaterialFragmentNode* pkFragment,
                        const NiMaterialCodeBlock* pkBlock)
{
    // The description is placed inside a block comment, so it must not contain the mark that
    // closes one.
    kBuffer.Append("/*\n");
    kBuffer.Append(pkFragment->GetDescription());
    kBuffer.Append("\n*/\n");
    kBuffer.Append("\nvoid ");
    NiAssemblyAppend(kBuffer, pkFragment->GetName());
    kBuffer.Append("(");
    // Shared by both loops, because inputs and outputs form one parameter list and only the very
    // first parameter goes without a comma.
    bool bAny = false;
    for (std::uint32_t i = 0; i < pkFragment->GetInputCount(); i++)
    {
        const NiMaterialResource* pkInput = pkFragment->GetInput(i);
        // Null entries are skipped here and in NiAssemblyCall alike. The two must agree, and both
        // must write inputs before outputs, or the arguments would no longer line up with the
        // parameters.
        if (!pkInput)
            continue;
        if (bAny)
            kBuffer.Append(",\n    ");
        NiAssemblyDeclaration(kBuffer, pkInput);
        bAny = true;
    }
    for (std::uint32_t i = 0; i < pkFragment->GetOutputCount(); i++)
    {
        const NiMaterialResource* pkOutput = pkFragment->GetOutput(i);
        if (!pkOutput)
            continue;
        if (bAny)
            kBuffer.Append(",\n    ");
        kBuffer.Append("out ");
        NiAssemblyDeclaration(kBuffer, pkOutput);
        bAny = true;
    }
    kBuffer.Append(")\n{\n");
    kBuffer.Append(pkBlock->GetCode());
    kBuffer.Append("\n}\n");
    kBuffer.Append(NI_ASSEMBLY_BANNER);
}

// The first non-empty name among the links out of the resource.
NiInternedString NiAssemblyNameFrom(const NiMaterialNodeGraph& kGraph, const NiMaterialResource* pkSource)
{
    // Has no upper bound of its own: FindLinkFrom answers null for the index after the last link,
    // and that ends the loop.
    for (std::uint32_t i = 0;; i++)
    {
        const NiMaterialLink* pkLink = kGraph.FindLinkFrom(pkSource, i);
        if (!pkLink)
            return NiInternedString();
        if (NiAssemblyHasText(pkLink->GetVariableName()))
            return pkLink->GetVariableName();
    }
}

// The text passed for an input: the name of the first link into it, a static source's literal, or the name
// its source carries elsewhere; empty when nothing is linked.
NiRefString NiAssemblyInputValue(const NiMaterialNodeGraph& kGraph, const NiMaterialResource* pkInput)
{
    // Only the first link into an input supplies its value, the same link PlaceNodes waits for.
    // Further links into a fragment input have no effect on the call.
    const NiMaterialLink* pkLink = kGraph.FindLinkTo(pkInput, 0);
    NiRefString kValue;
    if (!pkLink)
        return kValue;
    if (NiAssemblyHasText(pkLink->GetVariableName()))
    {
        kValue = pkLink->GetVariableName().GetString();
        return kValue;
    }
    const NiMaterialResource* pkSource = pkLink->GetSourceResource();
    // A static source has type and literal apart: "float" and "(0.05)" become "float(0.05)".
    if (NiAssemblyHasText(pkSource->GetDefaultValue()))
    {
        NiAssemblyAppend(kValue, pkSource->GetType());
        NiAssemblyAppend(kValue, pkSource->GetDefaultValue());
        return kValue;
    }
    // Reached when this link is unnamed but a sibling is not. If a fragment output feeds both an
    // output member and this input, only the link to the member is named, say "Out.Color", and the
    // value is read back from there.
    const NiInternedString kName = NiAssemblyNameFrom(kGraph, pkSource);
    NiAssemblyAppend(kValue, kName);
    return kValue;
}

// Appends one argument, first breaking the line when it would reach the wrap column.
void NiAssemblyArgument(NiRefString& kLine, std::uint32_t& uiColumn, const NiRefString& kValue)
{
    const std::uint32_t uiLength = kValue.Length();
    // At column 70 a value of 9 characters ends at 79 and stays; one of 10 would reach 80, so it
    // moves to a new line and the column becomes 18, counting the 8 spaces of indent. A value
    // longer than a line is still written whole.
    if (uiColumn + uiLength < NI_ASSEMBLY_WRAP_COLUMN)
    {
        uiColumn += uiLength;
    }
    else
    {
        kLine.Append("\n        ");
        uiColumn = uiLength + 8;
    }
    kLine.Append(kValue);
}

// The call of fragment number uiCall: comment, temporaries for unnamed outputs, and the call line.
void NiAssemblyCall(NiMaterialNodeGraph& kGraph, NiRefString& kBuffer, const NiMaterialFragmentNode* pkFragment,
                    std::uint32_t uiCall)
{
    // Declarations are collected apart from the call line, because they become known while the
    // arguments are being written but must stand before the call in the program.
    NiRefString kPreamble;
    NiRefString kLine("    ");
    NiAssemblyAppend(kLine, pkFragment->GetName());
    kLine.Append("(");
    std::uint32_t uiColumn = kLine.Length();
    bool bAny = false;

    for (std::uint32_t i = 0; i < pkFragment->GetInputCount(); i++)
    {
        const NiMaterialResource* pkInput = pkFragment->GetInput(i);
        if (!pkInput)
            continue;
        if (bAny)
        {
            kLine.Append(", ");
            // The separator is counted before the next argument is measured, so a wrapped line
            // ends with its comma.
            uiColumn += 2;
        }
        bAny = true;
        NiRefString kValue = NiAssemblyInputValue(kGraph, pkInput);
        // The input's own default is used when the links give no text, written as type plus
        // literal like a static source.
        if (kValue.IsEmpty() && NiAssemblyHasText(pkInput->GetDefaultValue()))
        {
            NiAssemblyAppend(kValue, pkInput->GetType());
            NiAssemblyAppend(kValue, pkInput->GetDefaultValue());
        }
        NiAssemblyArgument(kLine, uiColumn, kValue);
    }

    for (std::uint32_t i = 0; i < pkFragment->GetOutputCount(); i++)
    {
        const NiMaterialResource* pkOutput = pkFragment->GetOutput(i);
        if (!pkOutput)
            continue;
        if (bAny)
        {
            kLine.Append(", ");
            uiColumn += 2;
        }
        bAny = true;
        NiRefString kValue;
        NiAssemblyAppend(kValue, NiAssemblyNameFrom(kGraph, pkOutput));
        // No link out of this output has a name, either because nothing is linked or because it
        // feeds only other fragments. HLSL still needs a variable for an out parameter, so a
        // temporary is made.
        if (kValue.IsEmpty())
        {
            char acName[256];
            // The call number keeps temporaries of different calls apart: output "Color" of call 2
            // becomes "Color_CallOut2", and a second use of the same fragment in call 3 gets
            // "Color_CallOut3".
            NiSafeFormat(acName, sizeof(acName), "%s_CallOut%u",
                         pkOutput->GetVariable().Exists() ? pkOutput->GetVariable().GetString() : "", uiCall);
            kPreamble.Append("    ");
            NiAssemblyAppend(kPreamble, pkOutput->GetType());
            kPreamble.Append(" ");
            kPreamble.Append(acName);
            kPreamble.Append(";\n");
            // Passes the temporary on to later calls: NiAssemblyInputValue finds it as the name of
            // their links. This works only if calls are written in placed order, source before
            // reader.
            kGraph.SetLinkNamesFrom(pkOutput, NiInternedString(acName), true);
            kValue = acName;
        }
        NiAssemblyArgument(kLine, uiColumn, kValue);
    }
    kLine.Append(");");

    char acComment[48];
    NiSafeFormat(acComment, sizeof(acComment), "\t// Function call #%u\n", uiCall);
    kBuffer.Append(acComment);
    kBuffer.Append(kPreamble);
    kBuffer.Append(kLine);
    kBuffer.Append("\n");
}

// Assignments of the output members that come straight from the program's inputs, uniforms or literals.
void NiAssemblyPassThrough(const NiMaterialNodeGraph& kGraph, NiRefString& kBuffer,
                           const NiMaterialResourceConsumerNode* pkConsumer)
{
    for (std::uint32_t i = 0; i < pkConsumer->GetInputCount(); i++)
    {
        const NiMaterialResource* pkInput = pkConsumer->GetInput(i);
        if (!pkInput)
            continue;
        for (std::uint32_t j = 0;; j++)
        {
            const NiMaterialLink* pkLink = kGraph.FindLinkTo(pkInput, j);
            if (!pkLink)
                break;
            const NiMaterialResourceProducerNode* pkProducer =
                NiCastTo<NiMaterialResourceProducerNode>(pkLink->GetSourceNode());
            // Values from fragments need no assignment, since the call already wrote them through
            // an out argument named "Out." plus the member.
            if (!pkProducer)
                continue;
            const NiMaterialResource* pkSource = pkLink->GetSourceResource();
            kBuffer.Append("    Out.");
            NiAssemblyAppend(kBuffer, pkInput->GetVariable());
            kBuffer.Append(" = ");
            // The right-hand side is rebuilt from the producer's kind, because NameValues has
            // renamed this link after its destination. A uniform is a global and stands bare,
            // while an input member needs the "In." prefix.
            if (NiAssemblyIsKind(pkProducer->GetKind(), "Static"))
            {
                // A literal has no variable: it is written as its constructor.
                NiAssemblyAppend(kBuffer, pkSource->GetType());
                NiAssemblyAppend(kBuffer, pkSource->GetDefaultValue());
            }
            else
            {
                if (!NiAssemblyIsKind(pkProducer->GetKind(), "Uniform"))
                    kBuffer.Append("In.");
                NiAssemblyAppend(kBuffer, pkSource->GetVariable());
            }
            kBuffer.Append(";\n");
        }
    }
}

bool NiAssemblyContains(const std::vector<NiMaterialNode*>& kNodes, const NiMaterialNode* pkNode)
{
    return std::find(kNodes.begin(), kNodes.end(), pkNode) != kNodes.end();
}
// The body of Main: a call per fragment and the pass-through assignments of the consumers, in placed order.
void NiAssemblyMain(NiMaterialNodeGraph& kGraph, NiRefString& kMain, const std::vector<NiMaterialNode*>& kPlaced)
{
    // The names Input, Output, In and Out are tied to the structures written by GenerateProgram
    // and to the prefixes set in NameValues; change them together.
    kMain.Append("Output Main(Input In)\n{\n    Output Out;\n");
    std::uint32_t uiCall = 0;
    // Producer nodes write nothing here; their values appear as arguments or in the pass-through
    // assignments. Only fragments raise the call number, which starts at 0.
    for (NiMaterialNode* pkNode : kPlaced)
    {
        if (const NiMaterialFragmentNode* pkFragment = NiCastTo<NiMaterialFragmentNode>(pkNode))
        {
            NiAssemblyCall(kGraph, kMain, pkFragment, uiCall++);
            kMain.Append("\n");
        }
        else if (const NiMaterialResourceConsumerNode* pkConsumer = NiCastTo<NiMaterialResourceConsumerNode>(pkNode))
        {
            NiAssemblyPassThrough(kGraph, kMain, pkConsumer);
        }
    }
    kMain.Append("    return Out;\n");
    kMain.Append("}\n\n");
}
} // namespace

// Expects an empty list. On failure the list keeps the nodes placed so far, and the caller must
// not use it.
bool NiMaterialNodeGraph::PlaceNodes(std::vector<NiMaterialNode*>& kPlaced) const
{
    // A node is ready when the first link into each of its inputs comes from a placed node. A scan that places
    // nothing means a cycle or a link from outside the graph; such a graph has no order.
    std::vector<NiMaterialNode*> kWork;
    for (std::uint16_t i = 0; i < m_kNodes.GetSize(); i++)
    {
        if (m_kNodes.GetAt(i))
            kWork.push_back(m_kNodes.GetAt(i));
    }
    // Take the nodes P, B, A, C, where A reads P, B reads A and C reads B. The first scan places
    // P, skips over B and places A; the second places B, the third C. Every scan places at least
    // one node or ends the search, so the loop finishes.
    while (!kWork.empty())
    {
        bool bPlacedAny = false;
        for (std::size_t i = 0; i < kWork.size(); i++)
        {
            NiMaterialNode* pkNode = kWork[i];
            bool bReady = true;
            for (std::uint32_t j = 0; j < pkNode->GetInputCount() && bReady; j++)
            {
                // An input without a link does not hold its node back; its default value can serve
                // instead.
                const NiMaterialLink* pkLink = FindLinkTo(pkNode->GetInput(j), 0);
                if (pkLink && !NiAssemblyContains(kPlaced, pkLink->GetSourceNode()))
                    bReady = false;
            }
            if (bReady)
            {
                // The entry that moves into the freed place waits for the next scan.
                kPlaced.push_back(pkNode);
                kWork.erase(kWork.begin() + static_cast<std::ptrdiff_t>(i));
                bPlacedAny = true;
            }
        }
        if (!bPlacedAny)
            return false;
    }
    return true;
}

// Depends on the placed order: a producer names all its links first, then the consumer after it
// renames those that end in its own inputs. Links between fragments stay unnamed here and get
// their names in NiAssemblyCall.
bool NiMaterialNodeGraph::NameValues(const std::vector<NiMaterialNode*>& kPlaced,
                                     NiTObjectSet<NiMaterialResource>& kUniforms,
                                     std::vector<NiMaterialResource*>& kInputMembers,
                                     std::vector<NiMaterialResource*>& kOutputMembers, NiRefString& kFunctions)
{
    const NiInternedString kLanguage = m_spProgramCache->GetLanguage();
    std::uint32_t uiTargetCount = 0;
    const NiInternedString* pkTargets = m_spProgramCache->GetTargets(uiTargetCount);

    // Compared by pointer, so fragments that share a block yield one function and several calls.
    // The function takes its name and parameters from the first of them, while each call uses its
    // own fragment's, so these must agree.
    std::vector<const NiMaterialCodeBlock*> kEmitted;
    for (NiMaterialNode* pkNode : kPlaced)
    {
        if (const NiMaterialResourceConsumerNode* pkConsumer = NiCastTo<NiMaterialResourceConsumerNode>(pkNode))
        {
            for (std::uint32_t i = 0; i < pkConsumer->GetInputCount(); i++)
            {
                NiMaterialResource* pkResource = pkConsumer->GetInput(i);
                if (!pkResource)
                    continue;
                kOutputMembers.push_back(pkResource);
                const NiInternedString kName = NiAssemblyConcat("Out.", pkResource->GetVariable());
                // Forced, to replace the name a producer gave: a link from "In.Color" to the
                // output member "Color" becomes "Out.Color". For a fragment output, this name
                // makes the call write straight into the output structure.
                SetLinkNamesTo(pkResource, kName, true);
                // Lets a later node read an output member back through a link that starts at the
                // consumer's input. Links that already have a name keep it.
                SetLinkNamesFrom(pkResource, kName, false);
            }
        }
        else if (const NiMaterialResourceProducerNode* pkProducer = NiCastTo<NiMaterialResourceProducerNode>(pkNode))
        {
            const bool bUniform = NiAssemblyIsKind(pkProducer->GetKind(), "Uniform");
            const bool bStatic = NiAssemblyIsKind(pkProducer->GetKind(), "Static");
            for (std::uint32_t i = 0; i < pkProducer->GetOutputCount(); i++)
            {
                NiMaterialResource* pkResource = pkProducer->GetOutput(i);
                if (!pkResource)
                    continue;
                NiInternedString kName;
                if (bUniform)
                {
                    kUniforms.Add(pkResource);
                    kName = pkResource->GetVariable();
                }
                else if (bStatic)
                {
                    // A literal is expected to have no variable, which leaves its links unnamed
                    // and makes NiAssemblyInputValue write the literal. With a variable set, that
                    // name would be passed and nothing declares it.
                    kName = pkResource->GetVariable();
                }
                else
                {
                    kInputMembers.push_back(pkResource);
                    kName = NiAssemblyConcat("In.", pkResource->GetVariable());
                }
                // Forced, so that names already on the links give way, also to the blank name of a
                // literal.
                SetLinkNamesFrom(pkResource, kName, true);
            }
        }
        else if (const NiMaterialFragmentNode* pkFragment = NiCastTo<NiMaterialFragmentNode>(pkNode))
        {
            const NiMaterialCodeBlock* pkBlock =
                pkFragment->SelectCodeBlock(kLanguage, m_kPlatform, pkTargets, uiTargetCount);
            // A fragment without a body for this cache cannot be written.
            if (!pkBlock)
                return false;
            if (std::find(kEmitted.begin(), kEmitted.end(), pkBlock) == kEmitted.end())
            {
                NiAssemblyFunction(kFunctions, pkFragment, pkBlock);
                kEmitted.push_back(pkBlock);
            }
        }
    }
    return true;
}

// Runs in fixed steps: order the nodes, name the links, then write the structures and Main from
// the results. Each section has its own buffer, so text can be gathered in any order and joined at
// the end.
NiGPUProgram* NiMaterialNodeGraph::GenerateProgram(const char* pcName, std::uint32_t,
                                                   NiTObjectSet<NiMaterialResource>& kUniforms)
{
    kUniforms.RemoveAll();
    // The cache test also covers NameValues, which uses the pointer without checking it.
    if (m_kLinks.GetSize() == 0 || !m_spProgramCache)
        return nullptr;

    std::vector<NiMaterialNode*> kPlaced;
    if (!PlaceNodes(kPlaced))
        return nullptr;

    NiRefString kHeader(NI_ASSEMBLY_BUFFER_SIZE);
    NiRefString kConstants(NI_ASSEMBLY_BUFFER_SIZE);
    NiRefString kFunctions(NI_ASSEMBLY_BUFFER_SIZE);
    NiRefString kInput(NI_ASSEMBLY_BUFFER_SIZE);
    NiRefString kOutput(NI_ASSEMBLY_BUFFER_SIZE);
    NiRefString kMain(NI_ASSEMBLY_BUFFER_SIZE);
    NiAssemblyHeading(kConstants, "// Constant variables:\n");
    NiAssemblyHeading(kFunctions, "// Functions:\n");
    NiAssemblyHeading(kInput, "// Input:\n");
    kInput.Append("struct Input\n{\n");
    NiAssemblyHeading(kOutput, "// Output:\n");
    kOutput.Append("struct Output\n{\n");
    NiAssemblyHeading(kMain, "// Main():\n");

    std::vector<NiMaterialResource*> kInputMembers;
    std::vector<NiMaterialResource*> kOutputMembers;
    // Has to run before the structures and Main are written: it fills both member lists and the
    // uniform list and sets the link names that the calls read.
    if (!NameValues(kPlaced, kUniforms, kInputMembers, kOutputMembers, kFunctions))
    {
        // Uniforms of producers placed before the failing fragment are already in the list; the
        // caller gets it back empty.
        kUniforms.RemoveAll();
        return nullptr;
    }

    for (std::uint32_t i = 0; i < kUniforms.GetSize(); i++)
    {
        NiAssemblyDeclaration(kConstants, kUniforms.GetAt(i));
        kConstants.Append(";\n");
    }
    NiAssemblyStructMembers(kInput, kInputMembers);
    kInput.Append("\n};\n\n");
    NiAssemblyStructMembers(kOutput, kOutputMembers);
    kOutput.Append("\n};\n\n");
    NiAssemblyMain(*this, kMain, kPlaced);

    NiRefString kProgram(kHeader.Length() + kConstants.Length() + kFunctions.Length() + kInput.Length() +
                         kOutput.Length() + kMain.Length());
    // HLSL needs a name declared before its use, so Main, which refers to uniforms, functions and
    // both structures, comes last.
    kProgram.Append(kHeader);
    kProgram.Append(kConstants);
    kProgram.Append(kFunctions);
    kProgram.Append(kInput);
    kProgram.Append(kOutput);
    kProgram.Append(kMain);

    return m_spProgramCache->GenerateProgram(pcName, kProgram.GetText(), kUniforms);
}
