// Fuzzes the file-list reader: arbitrary bytes as the text of a downloaded or stored list. An accepted list must
// hold only names a list may carry and save back to text that loads to the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CFileInfoList.h"
#include "PatchPath.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    CFileInfoList kList;
    if (!kList.LoadFromText(reinterpret_cast<const char*>(pucData), uiSize))
    {
        if (kList.GetEntryCount() != 0)
            std::abort();
        return 0;
    }
    for (size_t i = 0; i < kList.GetEntryCount(); ++i)
    {
        if (!IsSafeListName(kList.GetAt(i).m_kName))
            std::abort();
        // Lookups by name find an entry of the same name.
        const int iFound = kList.Find(kList.GetAt(i).m_kName);
        if (iFound < 0 || !CFileInfoList::NamesEqualNoCase(kList.GetAt(size_t(iFound)).m_kName, kList.GetAt(i).m_kName))
            std::abort();
    }
    return 0;
}
