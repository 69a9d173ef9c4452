// UIStream: turns a layout file into live UI objects and writes objects back as a layout file.
//
// A layout is an XML document ("euc-kr" declared; its texts are multi-byte text in the system code page, passed
// through as bytes). At document level, "class" elements become objects, "Template" elements become objects set
// aside for code to clone (an entry stays empty when the template cannot be built), and "include" lists
// (first attribute "name" = "UIInclude") name further layout files in the UI layout folder, whose objects take
// the place of the list. The class descriptors (UIDescriptorManager) build and write each object.
//
// Ownership: the stream holds one reference per entry and releases them when destroyed; callers take their own
// references with GetObjectAt. Files are read through the engine file layer (pack archives in pack mode) and
// written with CR LF line ends and no byte-order mark. Failures are results, nothing is shown or logged.
// Hostile files are bounded: include cycles (files compared as the path layer resolves them, "." and ".." folded,
// in any letter case), include names that leave the layout folder and includes deeper than MAX_INCLUDE_DEPTH are
// skipped like failing includes, and a document nesting elements deeper than MAX_ELEMENT_DEPTH is refused before
// it is parsed. Each Load runs within a load budget (UILoadBudget: objects made, bytes read, tiles built, its
// includes and row clones included; a caller's open budget is shared): past it the load fails and the stream
// keeps nothing of it. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "NiRefPtr.h"

class TiXmlDocument;
class UILayoutDocument;
class UILayer;
class UIObjectBase;

class UIStream
{
public:
    static constexpr std::uint32_t MAX_INCLUDE_DEPTH = 16;
    static constexpr std::uint32_t MAX_ELEMENT_DEPTH = 256;

    UIStream();
    ~UIStream();

    UIStream(const UIStream&) = delete;
    UIStream& operator=(const UIStream&) = delete;

    // Appends the file's objects. False when the file cannot be read or parsed, or at the first top-level
    // "class" that cannot be built; entries appended before a failure stay, except past the load budget.
    bool Load(const char* pcPath);
    // The same for a document in memory; pcName (may be null) names it among the files being loaded.
    bool LoadFromMemory(const char* pcData, std::size_t uiSize, const char* pcName);

    // Entries, empty ones included.
    std::uint32_t GetNumObject() const { return static_cast<std::uint32_t>(m_kObjects.size()); }
    // A new reference to the entry; null past the end or for an empty entry.
    NiRefPtr<UIObjectBase> GetObjectAt(std::uint32_t uiIndex) const;

    // Writes every form of the layer as a "class" element. False, and no file written, when a form has no
    // descriptor; false when the file cannot be written.
    static bool Save(const char* pcPath, const UILayer& kLayer);
    // Writes the stream's entries as "Template" elements; empty entries and objects without a descriptor are
    // skipped. False when the file cannot be written.
    bool SaveTemplates(const char* pcPath) const;

    // The UI manager's layout reader: the top-level objects of the file, in file order.
    static bool ReadLayout(const char* pcFile, std::vector<NiRefPtr<UIObjectBase>>& kObjects);
    // Whether the XML text nests elements no deeper than uiMax, so that parsing it cannot recurse deeper.
    static bool IsNestingWithinLimit(const char* pcData, std::size_t uiSize, std::uint32_t uiMax);

private:
    // The result of a whole load: past the budget the entries appended since uiBefore go, and false.
    bool EndLoad(bool bRead, std::size_t uiBefore);
    bool LoadFile(const char* pcPath, std::uint32_t uiDepth);
    bool LoadDocument(const char* pcData, std::size_t uiSize, const char* pcName, std::uint32_t uiDepth);
    bool ReadDocument(const TiXmlDocument& kDocument, std::uint32_t uiDepth);
    static bool SaveDocument(const UILayoutDocument& kDocument, const char* pcPath);

    std::vector<NiRefPtr<UIObjectBase>> m_kObjects;
    // The files being loaded, outermost first (folded, resolved, one letter case), so an include cycle is seen.
    std::vector<std::string> m_kLoading;
};
