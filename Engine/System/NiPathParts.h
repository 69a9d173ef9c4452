// NiPathParts: a path split into drive, directory, file name and extension, plus an optional sub-directory that
// Compose inserts between the directory and the file name. Plain value object; any thread on its own copy.
#pragma once

#include <cstddef>

class NiPathParts
{
public:
    explicit NiPathParts(const char* pcPath = nullptr);

    // Each setter replaces one part (the drive keeps at most 2 characters, the others at most 255).
    void SetDrive(const char* pcDrive);
    void SetDirectory(const char* pcDirectory);
    void SetSubDirectory(const char* pcSubDirectory);
    void SetFileName(const char* pcFileName);
    void SetExtension(const char* pcExtension);

    const char* GetDrive() const { return m_acDrive; }
    const char* GetDirectory() const { return m_acDirectory; }
    const char* GetSubDirectory() const { return m_acSubDirectory; }
    const char* GetFileName() const { return m_acFileName; }
    const char* GetExtension() const { return m_acExtension; }

    // Writes drive, directory, sub-directory (each non-empty folder part ending in a separator), file name and
    // extension (with a '.' added when it lacks one). False, with nothing written, when the destination is too
    // small.
    bool Compose(char* pcDest, size_t uiDestSize) const;

private:
    char m_acDirectory[256];
    char m_acDrive[3];
    char m_acExtension[256];
    char m_acFileName[256];
    char m_acSubDirectory[256];
};
