// Scene file bytes written by hand, for versions and byte orders the stream's own writer does not produce (it
// writes 20.2.0.7 only), and for bodies of classes that have no setters. Used by the engine's tests to build their
// fixtures and by the scene fuzzer's seed writer (sceneseeds). Nothing is validated: a caller may lay out malformed
// files on purpose.
#pragma once

#include "NiObject.h"
#include "NiRefPtr.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class NiObjectStream;

// Bytes of a scene file or of one object body, in the file's byte order.
class SceneBytes
{
public:
    SceneBytes(std::uint32_t uiVersion, bool bBigEndian) : m_uiVersion(uiVersion), m_bBig(bBigEndian) {}

    // Header up to and including the object count (always little-endian), then the file's byte order applies.
    void Header(std::uint32_t uiObjectCount, std::uint32_t uiUserVersion = 0,
                const char* pcLine = "Korvinth File Format, Version x\n");
    void U8(std::uint8_t ucValue) { m_kBytes.push_back(ucValue); }
    void U16(std::uint16_t usValue) { Put(&usValue, 2); }
    void U32(std::uint32_t uiValue) { Put(&uiValue, 4); }
    void F32(float fValue) { Put(&fValue, 4); }
    // A length-prefixed text.
    void Text(const char* pcText);
    // A node block of the stream tests (StreamTestNode): group index (when the version carries one), name, value,
    // children, link, floats.
    void Node(const char* pcName, std::int32_t iValue, const std::vector<std::uint32_t>& kChildren,
              std::uint32_t uiLink, std::uint32_t uiNameIndex = 0);

    std::vector<std::uint8_t> m_kBytes;

private:
    void Put(const void* pvValue, std::size_t uiSize);

    std::uint32_t m_uiVersion;
    bool m_bBig;
};

struct SceneFileObject
{
    std::string kClass;
    std::vector<std::uint8_t> kBody;
};

// An object body in the file's layout (no header): write fields with U8/U16/U32/F32/Text.
inline SceneBytes SceneBody(std::uint32_t uiVersion)
{
    return SceneBytes(uiVersion, false);
}

// Header, class table (5.0.0.1 on), object sizes (20.2.0.5 on), string table (20.1.0.1 on), no groups
// (5.0.0.6 on), the objects (with their class names before 5.0.0.1), then the top-level links.
std::vector<std::uint8_t> BuildSceneFile(std::uint32_t uiVersion, const std::vector<SceneFileObject>& kObjects,
                                         const std::vector<std::string>& kStrings,
                                         const std::vector<std::uint32_t>& kTops);

// The NiObject part of a body: the group index of files from 5.0.0.6 to 10.1.0.113.
void WriteObjectPart(SceneBytes& kBody, std::uint32_t uiVersion);

// The objects saved by the stream's own writer as top-level objects, in order; empty when saving fails.
std::vector<std::uint8_t> SaveSceneObjects(const std::vector<NiObject*>& kTops);

// Loads the bytes into the stream and answers its top-level object uiTop; null when the load fails (the stream
// holds the message).
NiRefPtr<NiObject> LoadSceneBytes(NiObjectStream& kStream, const std::vector<std::uint8_t>& kBytes,
                                  std::uint32_t uiTop = 0);
