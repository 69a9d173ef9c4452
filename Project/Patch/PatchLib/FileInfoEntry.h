// FileInfoEntry: one file of a file list: its path relative to the listed folder ("/"-separated, at most 259
// characters), its last write time as a FILETIME (UTC) and the low 32 bits of its size. Plain value.
#pragma once

#include <cstdint>
#include <string>

#include <windef.h>

struct FileInfoEntry
{
    std::string m_kName;
    FILETIME m_ftLastWrite = {0, 0};
    uint32_t m_uiSize = 0;
};
