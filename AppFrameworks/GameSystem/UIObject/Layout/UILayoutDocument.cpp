#include "UILayoutDocument.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "UILayoutPrinter.h"

UILayoutDocument::UILayoutDocument() : UILayoutElement(this, "", 0) {}

UILayoutDocument::~UILayoutDocument() = default;

UILayoutElement* UILayoutDocument::CreateElement(const char* pcName)
{
    if (!pcName)
        pcName = "";
    const std::size_t uiLength = std::strlen(pcName);
    const char* pcCopy = CopyText(pcName, uiLength);
    return new (Allocate(sizeof(UILayoutElement), alignof(UILayoutElement))) UILayoutElement(this, pcCopy, uiLength);
}

void* UILayoutDocument::Allocate(std::size_t uiSize, std::size_t uiAlign)
{
    const std::size_t uiPad = (0 - reinterpret_cast<std::uintptr_t>(m_pcNext)) & (uiAlign - 1);
    if (uiPad + uiSize <= m_uiLeft)
    {
        char* pcResult = m_pcNext + uiPad;
        m_pcNext = pcResult + uiSize;
        m_uiLeft -= uiPad + uiSize;
        return pcResult;
    }
    // A request larger than a block gets a block of its own and the current block stays in use; otherwise a
    // new block becomes the current one (blocks are aligned for any node).
    const std::size_t uiBytes = uiSize > BLOCK_SIZE ? uiSize : BLOCK_SIZE;
    const std::size_t uiUnits = (uiBytes + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
    m_kBlocks.emplace_back(new std::max_align_t[uiUnits]);
    char* pcBlock = reinterpret_cast<char*>(m_kBlocks.back().get());
    if (uiSize > BLOCK_SIZE)
        return pcBlock;
    m_pcNext = pcBlock + uiSize;
    m_uiLeft = uiUnits * sizeof(std::max_align_t) - uiSize;
    return pcBlock;
}

const char* UILayoutDocument::CopyString(const char* pcText, std::size_t& uiLength, bool& bPlain)
{
    // Copied straight into the current block while it has room; a text that does not fit is measured and
    // copied again into a new one.
    const char* pcEnd =
        m_uiLeft ? UILayoutPrinter::CopyUntilZero(m_pcNext, m_pcNext + m_uiLeft, pcText, bPlain) : nullptr;
    if (pcEnd)
    {
        char* pcCopy = m_pcNext;
        uiLength = static_cast<std::size_t>(pcEnd - pcCopy);
        m_pcNext += uiLength + 1;
        m_uiLeft -= uiLength + 1;
        return pcCopy;
    }
    uiLength = std::strlen(pcText);
    char* pcCopy = static_cast<char*>(Allocate(uiLength + 1, 1));
    UILayoutPrinter::CopyUntilZero(pcCopy, pcCopy + uiLength + 1, pcText, bPlain);
    return pcCopy;
}

const char* UILayoutDocument::CopyText(const char* pcText, std::size_t uiLength)
{
    char* pcCopy = static_cast<char*>(Allocate(uiLength + 1, 1));
    if (uiLength)
        std::memcpy(pcCopy, pcText, uiLength);
    pcCopy[uiLength] = '\0';
    return pcCopy;
}
