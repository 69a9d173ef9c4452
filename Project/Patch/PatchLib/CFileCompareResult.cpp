/*
 * Fills and reads the result of a list comparison. The three position getters follow one bounds
 * rule: a position past the end writes a report and answers a shared blank entry instead of
 * reading outside the vector.
 */
#include "CFileCompareResult.h"

#include "PatchAssertReport.h"

namespace
{
const FileInfoEntry& CompareResultEmptyEntry()
{
    // Static because the getters answer by reference, so the blank entry must outlive the call.
    static const FileInfoEntry s_kEmpty;
    return s_kEmpty;
}
} // namespace

void CFileCompareResult::AddDeleted(const std::string& kName)
{
    FileInfoEntry kEntry;
    kEntry.m_kName = kName;
    m_kDeleted.push_back(kEntry);
}

const FileInfoEntry& CFileCompareResult::GetNew(uint32_t uiPosition) const
{
    if (uiPosition >= m_kNew.size())
    {
        PatchAssertReport("CFileCompareResult", __LINE__, "GetNewFilelistCount() > Count");
        return CompareResultEmptyEntry();
    }
    // The reference points into the vector; a later AddNew or Clear can leave it dangling.
    return m_kNew[uiPosition];
}

const FileInfoEntry& CFileCompareResult::GetDifferent(uint32_t uiPosition) const
{
    if (uiPosition >= m_kDifferent.size())
    {
        PatchAssertReport("CFileCompareResult", __LINE__, "GetDifferentFilelistCount() > Count");
        return CompareResultEmptyEntry();
    }
    return m_kDifferent[uiPosition];
}

const FileInfoEntry& CFileCompareResult::GetDeleted(uint32_t uiPosition) const
{
    if (uiPosition >= m_kDeleted.size())
    {
        PatchAssertReport("CFileCompareResult", __LINE__, "GetDeleteFileListCount() > Count");
        return CompareResultEmptyEntry();
    }
    return m_kDeleted[uiPosition];
}

void CFileCompareResult::Clear()
{
    m_kNew.clear();
    m_kDifferent.clear();
    m_kDeleted.clear();
}
