/*
 * Builds the fragment library from the static table. Each row becomes a node whose input and
 * output lists are parsed into resources, which gets one code block and is then added to the
 * library. A declaration that cannot be parsed abandons the whole build, so the caller receives
 * either every fragment or null.
 */
#include "NiStandardFragmentLibrary.h"

#include "NiMaterialCodeBlock.h"
#include "NiMaterialFragmentLibrary.h"
#include "NiMaterialFragmentNode.h"
#include "NiRefPtr.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

namespace
{
std::string_view TrimFragmentText(std::string_view kText)
{
    while (!kText.empty() && std::isspace(static_cast<unsigned char>(kText.front())))
        kText.remove_prefix(1);
    while (!kText.empty() && std::isspace(static_cast<unsigned char>(kText.back())))
        kText.remove_suffix(1);
    return kText;
}

// Parses one declaration "type variable[count] (semantic/label) = (default)" and adds it to the node.
bool AddFragmentParameter(NiMaterialFragmentNode* pkNode, std::string_view kDeclaration, bool bInput)
{
    kDeclaration = TrimFragmentText(kDeclaration);
    std::string kDefault;
    // The default is cut off first because it has parentheses of its own: in "bool Saturate =
    // (true)" the search for a semantic would otherwise find "true".
    const std::size_t uiEquals = kDeclaration.find('=');
    if (uiEquals != std::string_view::npos)
    {
        kDefault = std::string(TrimFragmentText(kDeclaration.substr(uiEquals + 1)));
        kDeclaration = TrimFragmentText(kDeclaration.substr(0, uiEquals));
    }

    std::string kSemantic;
    std::string kLabel;
    const std::size_t uiOpen = kDeclaration.find('(');
    if (uiOpen != std::string_view::npos)
    {
        const std::size_t uiClose = kDeclaration.find(')', uiOpen);
        if (uiClose == std::string_view::npos)
            return false;
        const std::string_view kInside = kDeclaration.substr(uiOpen + 1, uiClose - uiOpen - 1);
        const std::size_t uiSlash = kInside.find('/');
        // "Normal/World" gives semantic Normal and label World, and "/World" gives only a label.
        // Without a slash the position is npos and the whole text is the semantic.
        kSemantic = std::string(kInside.substr(0, uiSlash));
        if (uiSlash != std::string_view::npos)
            kLabel = std::string(kInside.substr(uiSlash + 1));
        kDeclaration = TrimFragmentText(kDeclaration.substr(0, uiOpen));
    }

    const std::size_t uiBlank = kDeclaration.find(' ');
    if (uiBlank == std::string_view::npos)
        return false;
    const std::string kType(kDeclaration.substr(0, uiBlank));
    std::string_view kVariable = TrimFragmentText(kDeclaration.substr(uiBlank + 1));
    std::uint32_t uiCount = 1;
    const std::size_t uiBracket = kVariable.find('[');
    if (uiBracket != std::string_view::npos)
    {
        // The conversion stops at the closing bracket, so "Bones[30]" gives 30. An empty or
        // non-numeric count gives 0 and is refused below.
        uiCount =
            static_cast<std::uint32_t>(std::strtoul(std::string(kVariable.substr(uiBracket + 1)).c_str(), nullptr, 10));
        kVariable = kVariable.substr(0, uiBracket);
    }
    if (kType.empty() || kVariable.empty() || uiCount == 0)
        return false;

    // A missing semantic or label is passed on as a null string, not as an empty one.
    const NiInternedString kSemanticHandle(kSemantic.empty() ? nullptr : kSemantic.c_str());
    const NiInternedString kLabelHandle(kLabel.empty() ? nullptr : kLabel.c_str());
    const std::string kVariableText(kVariable);
    NiMaterialResource* pkResource =
        bInput
            ? pkNode->AddInputResource(kType.c_str(), kSemanticHandle, kLabelHandle, kVariableText.c_str(), uiCount)
            : pkNode->AddOutputResource(kType.c_str(), kSemanticHandle, kLabelHandle, kVariableText.c_str(), uiCount);
    if (!kDefault.empty())
        pkResource->SetDefaultValue(kDefault.c_str());
    return true;
}

bool AddFragmentParameters(NiMaterialFragmentNode* pkNode, const char* pcList, bool bInput)
{
    std::string_view kList(pcList ? pcList : "");
    // A null or blank list succeeds without adding anything, and blanks after a final ';' end the
    // loop. An empty declaration between two semicolons fails.
    while (!TrimFragmentText(kList).empty())
    {
        const std::size_t uiEnd = kList.find(';');
        // For the last declaration uiEnd is npos, and substr then takes all that remains.
        if (!AddFragmentParameter(pkNode, kList.substr(0, uiEnd), bInput))
            return false;
        if (uiEnd == std::string_view::npos)
            break;
        kList.remove_prefix(uiEnd + 1);
    }
    return true;
}
} // namespace

NiMaterialFragmentLibrary* NiStandardFragmentLibrary::Create()
{
    NiMaterialFragmentLibrary* pkLibrary = new NiMaterialFragmentLibrary(VERSION);
    const FragmentData* pkTable = GetFragmentTable();
    for (std::uint32_t ui = 0; ui < FRAGMENT_COUNT; ++ui)
    {
        const FragmentData& kData = pkTable[ui];
        // The smart pointer holds the node while it is filled, so the early return below does not
        // leak it.
        NiRefPtr<NiMaterialFragmentNode> spFragment = new NiMaterialFragmentNode;
        spFragment->SetType(kData.pcStage);
        spFragment->SetName(kData.pcName);
        spFragment->SetDescription(kData.pcDescription);
        if (!AddFragmentParameters(spFragment, kData.pcInputs, true) ||
            !AddFragmentParameters(spFragment, kData.pcOutputs, false))
        {
            // Frees the library and the fragments added so far.
            pkLibrary->AddRef();
            pkLibrary->Release();
            return nullptr;
        }
        NiMaterialCodeBlock* pkBlock = new NiMaterialCodeBlock;
        pkBlock->SetLanguages("hlsl/Cg");
        pkBlock->SetPlatforms("DX9/Xenon/PS3");
        pkBlock->SetTargets(kData.pcTargets);
        pkBlock->SetCode(kData.pcCode);
        spFragment->AddCodeBlock(pkBlock);
        pkLibrary->AddFragment(spFragment);
    }
    return pkLibrary;
}
