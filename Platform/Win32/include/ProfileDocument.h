// ProfileDocument: the profile (INI) text model beneath GetPrivateProfileStringA and friends.
//
// Purpose: parses the bytes of a profile file once and answers look-ups with the platform's rules: section and
//          key names compare ignoring ASCII case, the first section of a name and the first key in it win, names
//          and values are trimmed of spaces and tabs, one pair of surrounding quotes ('"' or '\'') is stripped
//          from values, lines starting with ';' are comments, and lines before the first section belong to none.
//          Changes splice the text: every line that is not changed keeps its bytes; new lines end with CR LF.
// Threads: an instance is used by one thread at a time (the profile functions serialise on their own lock).
// Failure: parsing accepts any bytes (a line that is neither a section, a key nor a comment is kept and
//          ignored); look-ups report absence through their return values. Never throws across the layer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace detail
{

class ProfileDocument
{
public:
    ProfileDocument() = default;
    explicit ProfileDocument(std::string_view bytes);

    const std::string& Text() const { return m_kText; }

    // The value of key in section (trimmed, quotes stripped); false when the section or key is absent.
    bool FindValue(std::string_view section, std::string_view key, std::string& value) const;
    // Section names in file order, each name once (its first spelling).
    std::vector<std::string> SectionNames() const;
    // Key names of the first section of that name, in file order; false when there is no such section.
    bool KeyNames(std::string_view section, std::vector<std::string>& keys) const;
    // "key=value" entries of the section (other non-comment lines as they stand, trimmed); false when absent.
    bool SectionEntries(std::string_view section, std::vector<std::string>& entries) const;

    // Replace the key's line, or add "key=value" after the section's last entry, or append the section.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);
    // Remove the key's line / the section with all its lines. Return false when there was nothing to remove.
    bool DeleteKey(std::string_view section, std::string_view key);
    bool DeleteSection(std::string_view section);

private:
    enum class LineKind
    {
        Blank,
        Comment,
        Section,
        Key,
        Other,
    };
    struct Line
    {
        size_t begin; // first byte of the line
        size_t end;   // end of the content (before CR LF / LF)
        size_t next;  // first byte of the next line
        LineKind kind;
        size_t nameBegin; // section or key name, trimmed
        size_t nameEnd;
        size_t valueBegin; // key value, trimmed (quotes not yet stripped)
        size_t valueEnd;
    };

    void Parse();
    std::string_view Name(const Line& line) const;
    std::string Value(const Line& line) const;
    // Index of the first section header with that name, or npos; 'last' receives the index past its lines.
    size_t FindSection(std::string_view section, size_t& last) const;
    size_t FindKey(size_t sectionLine, size_t last, std::string_view key) const;
    void Splice(size_t begin, size_t end, std::string_view replacement);

    std::string m_kText;
    std::vector<Line> m_kLines;
};

} // namespace detail
