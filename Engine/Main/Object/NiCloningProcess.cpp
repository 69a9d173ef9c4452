/*
 * Holds the process-wide naming defaults and builds the two empty maps of a clone operation.
 */
#include "NiCloningProcess.h"

std::uint32_t NiCloningProcess::ms_uiDefaultCopyType = NiCloningProcess::eCopyNoName;
char NiCloningProcess::ms_cDefaultAppendChar = '$';

// Reads the defaults at construction, so changing them later leaves an existing process as it was.
NiCloningProcess::NiCloningProcess(std::uint32_t uiHashSize)
    : NiCloningProcess(uiHashSize, ms_uiDefaultCopyType, ms_cDefaultAppendChar)
{
}

NiCloningProcess::NiCloningProcess(std::uint32_t uiHashSize, std::uint32_t uiCopyType, char cAppendChar)
    : m_kCloneMap(uiHashSize), m_kProcessMap(uiHashSize), m_uiCopyType(uiCopyType), m_cAppendChar(cAppendChar)
{
}

NiCloningProcess::~NiCloningProcess() = default;
