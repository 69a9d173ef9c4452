// NiSourceTexture: a texture made from an image file or from pixel data in memory; every texture the game shows
// comes through it.
//
// File names are normalised (backslash separators) and resolved against the texture search paths before anything
// is read: the name as given when that file exists, else the name's folder replaced by each search path, newest
// first. A new texture is precached at once (the current renderer creates its renderer data). Scene files share
// one texture per resolved file name through the loading stream's texture palette, and find a missing external
// file through its ".dds", ".bmp" or ".tga" twin.
//
// The search-path list and the fixed result buffer of ResolveFileNameToBuffer are process-wide and not locked:
// change them at start-up. Game code that creates textures from several threads holds LockTextureCreation.
// Failure: Create and CreateFromPixelData answer null when precaching fails; an unreadable image leaves the pixel
// data null (the renderer then draws a replacement); a missing file named in a scene file is no load error.
#pragma once

#include "NiInternedString.h"
#include "NiRefPtr.h"
#include "NiTexture.h"

#include <cstdint>

class NiPersistentSrcTextureRendererData;
class NiPixelData;

class NiSourceTexture : public NiTexture
{
    NiDeclareTypeRecord(NiSourceTexture, NiTexture)

public:
    static constexpr std::uint32_t MAX_PATH_LENGTH = 260;

    NiSourceTexture();
    ~NiSourceTexture() override;

    // A new, precached texture for an image file; null when precaching fails. The texture starts with no
    // references (hold it in an NiRefPtr).
    static NiSourceTexture* Create(const char* pcFileName, const FormatPrefs& kPrefs = FormatPrefs(),
                                   bool bLoadDirect = false, bool bUsesPersistentData = false);
    static NiSourceTexture* CreateFromPixelData(NiPixelData* pkPixelData, const FormatPrefs& kPrefs = FormatPrefs());

    std::uint32_t GetWidth() const override;
    std::uint32_t GetHeight() const override;

    // Reads platformFileName through the current image transcoder unless there is no file name or an image is
    // already held; the result (possibly null) becomes the pixel data.
    virtual void ReadPixelDataFromFile();
    virtual void DropPixelData();
    // With a current renderer, has it create this texture's renderer data; false when that fails.
    virtual bool PrepareForRenderer();

    const NiInternedString& GetFileName() const { return m_kFileName; }
    const NiInternedString& GetPlatformFileName() const { return m_kPlatformFileName; }
    NiPixelData* GetSourcePixelData() const;
    void SetSourcePixelData(NiPixelData* pkData);
    NiPersistentSrcTextureRendererData* GetPersistentSourceRendererData() const;
    void SetPersistentSourceRendererData(NiPersistentSrcTextureRendererData* pkData);
    bool GetStatic() const { return m_bStatic; }
    void SetStatic(bool bStatic) { m_bStatic = bStatic; }
    bool GetLoadDirectToRendererHint() const { return m_bLoadDirect; }
    bool GetSourceRendererDataIsPersistent() const { return m_bSrcRendererDataIsPersistent; }

    // Texture search paths (newest first). A null path is ignored; removal compares exactly after normalising.
    static void AddSearchPath(const char* pcPath);
    static void RemoveSearchPath(const char* pcPath);
    static void ClearSearchPaths();
    // The name itself when that file exists, else the first search path under which it exists (drive and folder
    // replaced), else the name as given.
    static void ResolvePlatformFileName(const char* pcName, NiInternedString& kResolved);
    // The same into a fixed process-wide buffer, keeping the name's drive; an empty text for a name longer than
    // 259 characters that exists nowhere.
    static const char* ResolveFileNameToBuffer(const char* pcName);
    // Backslash separators, doubled separators dropped (a leading "\\" stays), cut at 259 characters.
    static void NormaliseFileName(NiInternedString& kName);

    static void LockTextureCreation();
    static void UnlockTextureCreation();

    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
    void AfterResolveLinks(NiObjectStream& kStream) override;

protected:
    // The fields after the file name and link: the three preferences (with the old layouts' fix-ups) and the
    // flag bytes of the file's version.
    void ReadPreferenceFields(NiObjectStream& kStream, bool bFlagsAfterStatic);
    // Shares a texture of the same resolved name through the stream's palette, or registers this one.
    void ShareThroughPalette(NiObjectStream& kStream, bool bExternal);
    bool EqualsSourceTexture(const NiSourceTexture* pkOther) const;

    NiInternedString m_kFileName;
    NiInternedString m_kPlatformFileName;
    NiRefPtr<NiPersistentSrcTextureRendererData> m_spPersistentSrcRendererData;
    NiRefPtr<NiPixelData> m_spSrcPixelData;
    bool m_bStatic;
    bool m_bLoadDirect;
    bool m_bSrcRendererDataIsPersistent;
};
