// UILayoutDocument: the root of a tree of layout elements (UILayoutElement) and the arena that holds every
// element, attribute, name and value of it. Memory comes in blocks and is returned only when the document is
// destroyed, so building a whole layout costs a few allocations. Not copyable; used by one thread.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "UILayoutElement.h"

class UILayoutDocument : public UILayoutElement
{
public:
    UILayoutDocument();
    ~UILayoutDocument();

    // An element named pcName (null: empty), linked nowhere.
    UILayoutElement* CreateElement(const char* pcName);
    // uiSize bytes aligned to uiAlign (a power of two no greater than alignof(std::max_align_t)), valid until
    // the document is destroyed.
    void* Allocate(std::size_t uiSize, std::size_t uiAlign);
    // A zero-terminated copy of uiLength bytes of pcText.
    const char* CopyText(const char* pcText, std::size_t uiLength);
    // A copy of the zero-terminated text; uiLength = its length, bPlain = whether printing leaves it as it is.
    const char* CopyString(const char* pcText, std::size_t& uiLength, bool& bPlain);

private:
    static constexpr std::size_t BLOCK_SIZE = 16 * 1024;

    std::vector<std::unique_ptr<std::max_align_t[]>> m_kBlocks;
    char* m_pcNext = nullptr;
    std::size_t m_uiLeft = 0;
};
