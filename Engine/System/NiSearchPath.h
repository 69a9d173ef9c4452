// NiSearchPath: the candidate locations of a file named inside a scene file, relative to the folder of the scene
// file that names it. Set the file path and the reference path, Reset, then call GetNextSearchPath until a
// candidate exists (NiEngineFile::Exists) or it answers false. Candidates in order: the path as given; the bare
// file name; reference folder + the path's own folder + file name; reference folder + file name.
// One object per user; no shared state.
#pragma once

#include <cstddef>
#include <cstdint>

#include "NiHeapObject.h"

class NiSearchPath : public NiHeapObject
{
public:
    NiSearchPath();
    virtual ~NiSearchPath();

    virtual void Reset();
    // Writes the next candidate into the buffer; false after the last one. A candidate longer than the buffer is
    // skipped and the next one is tried.
    virtual bool GetNextSearchPath(char* pcBuffer, size_t uiBufferSize);

    // Null or empty: an empty path. Else a copy of at most 259 characters with separators normalised.
    void SetFilePath(const char* pcPath);
    // The drive and folder of the referring file (its file name dropped), separators normalised.
    void SetReferencePath(const char* pcPath);

    const char* GetFilePath() const { return m_acFilePath; }
    const char* GetReferencePath() const { return m_acReferencePath; }

private:
    bool ComposeCandidate(uint32_t uiIndex, char* pcBuffer, size_t uiBufferSize) const;

    uint32_t m_uiNextIndex;
    char m_acFilePath[260];
    char m_acReferencePath[260];
};
