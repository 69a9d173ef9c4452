/*
 * Keeps an INI-style text in memory and reads or edits it by section and key, leaving lines it
 * does not touch as they were. Parse cuts the text into Line records that hold offsets into
 * m_kText instead of copies. A look-up runs FindSection, then FindKey inside the range that gave,
 * then reads the text through the offsets. Edits go through Splice, which changes one byte range
 * and parses everything again, so line indexes, Line references and name views taken before an
 * edit are invalid after it. Names are matched with EqualsNoCase, and the first match wins.
 */
#include "ProfileDocument.h"

#include "Win32Internal.h"

namespace detail
{

namespace
{
constexpr size_t kNone = static_cast<size_t>(-1);

// CR counts as a blank because Parse leaves one inside the line when the text ends in CR without
// LF; trimming then keeps it out of names and values.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// A section or key name asked for is compared without its surrounding blanks, as the names in the file are.
std::string_view TrimmedName(std::string_view name)
{
    while (!name.empty() && IsBlank(name.front()))
        name.remove_prefix(1);
    while (!name.empty() && IsBlank(name.back()))
        name.remove_suffix(1);
    return name;
}
} // namespace

// The bytes are copied, so the caller's buffer may go away after construction.
ProfileDocument::ProfileDocument(std::string_view bytes) : m_kText(bytes)
{
    Parse();
}

// Rebuilds every record from m_kText. For "[A]\r\nk = 1\r\n" the second line gets begin 5, end 10
// (before the CR) and next 12, with its name at 5 to 6 and its value at 9 to 10.
void ProfileDocument::Parse()
{
    m_kLines.clear();
    const std::string& text = m_kText;
    size_t position = 0;
    // The mark is only skipped, not removed: no line's range covers it, so it survives edits, even
    // deletion of the first section.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        position = 3; // a UTF-8 byte-order mark is not part of the first line
    while (position < text.size())
    {
        Line line{};
        line.begin = position;
        size_t newline = text.find('\n', position);
        line.next = newline == std::string::npos ? text.size() : newline + 1;
        line.end = newline == std::string::npos ? text.size() : newline;
        if (line.end > line.begin && newline != std::string::npos && text[line.end - 1] == '\r')
            --line.end; // a CR of the CR LF ends the line too: rewriting a value keeps the file's line ends
        position = line.next;

        size_t first = line.begin;
        size_t last = line.end;
        while (first < last && IsBlank(text[first]))
            ++first;
        while (last > first && IsBlank(text[last - 1]))
            --last;
        line.kind = LineKind::Other;
        if (first == last)
        {
            line.kind = LineKind::Blank;
        }
        else if (text[first] == ';')
        {
            line.kind = LineKind::Comment;
        }
        else if (text[first] == '[')
        {
            // The search can run past this line, so a bracket found at or after 'last' is refused
            // and the line stays Other. Text behind the first bracket is ignored: "[a] b]" names
            // section "a".
            const size_t close = text.find(']', first + 1);
            if (close != std::string::npos && close < last)
            {
                line.kind = LineKind::Section;
                line.nameBegin = first + 1;
                line.nameEnd = close;
                while (line.nameBegin < line.nameEnd && IsBlank(text[line.nameBegin]))
                    ++line.nameBegin;
                while (line.nameEnd > line.nameBegin && IsBlank(text[line.nameEnd - 1]))
                    --line.nameEnd;
            }
        }
        else
        {
            // Only the first equals sign splits the line: "a=b=c" is key "a" with value "b=c". One
            // found on a later line does not count.
            const size_t equals = text.find('=', first);
            if (equals != std::string::npos && equals < last)
            {
                line.kind = LineKind::Key;
                line.nameBegin = first;
                line.nameEnd = equals;
                while (line.nameEnd > line.nameBegin && IsBlank(text[line.nameEnd - 1]))
                    --line.nameEnd;
                line.valueBegin = equals + 1;
                // The value runs to the last non-blank character, so quotes and a later ';' remain
                // part of it.
                line.valueEnd = last;
                while (line.valueBegin < line.valueEnd && IsBlank(text[line.valueBegin]))
                    ++line.valueBegin;
            }
        }
        m_kLines.push_back(line);
    }
}

// Meaningful only for Section and Key lines, as Parse sets the name offsets for no other kind.
std::string_view ProfileDocument::Name(const Line& line) const
{
    return std::string_view(m_kText).substr(line.nameBegin, line.nameEnd - line.nameBegin);
}

std::string ProfileDocument::Value(const Line& line) const
{
    std::string_view value = std::string_view(m_kText).substr(line.valueBegin, line.valueEnd - line.valueBegin);
    // Removes one matching pair of quotes, which lets a value keep outer blanks that Parse would
    // trim. A lone quote character is shorter than 2 and stays, as do unequal quotes.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

// Returns the header's line index and sets 'last' to one past the section's final line; 'last' is
// untouched when nothing matches. With lines [A], x=1, [B], looking for A returns 0 and sets
// 'last' to 2. Keys above the first header belong to no section and cannot be found.
size_t ProfileDocument::FindSection(std::string_view section, size_t& last) const
{
    section = TrimmedName(section);
    for (size_t i = 0; i < m_kLines.size(); ++i)
    {
        if (m_kLines[i].kind == LineKind::Section && EqualsNoCase(Name(m_kLines[i]), section))
        {
            last = i + 1;
            while (last < m_kLines.size() && m_kLines[last].kind != LineKind::Section)
                ++last;
            return i;
        }
    }
    return kNone;
}

size_t ProfileDocument::FindKey(size_t sectionLine, size_t last, std::string_view key) const
{
    key = TrimmedName(key);
    for (size_t i = sectionLine + 1; i < last; ++i)
    {
        if (m_kLines[i].kind == LineKind::Key && EqualsNoCase(Name(m_kLines[i]), key))
            return i;
    }
    return kNone;
}

// 'value' is written only on success. A key with nothing after the equals sign returns true and an
// empty text, which tells it apart from a missing key.
bool ProfileDocument::FindValue(std::string_view section, std::string_view key, std::string& value) const
{
    size_t last = 0;
    const size_t header = FindSection(section, last);
    if (header == kNone)
        return false;
    const size_t line = FindKey(header, last, key);
    if (line == kNone)
        return false;
    value = Value(m_kLines[line]);
    return true;
}

std::vector<std::string> ProfileDocument::SectionNames() const
{
    std::vector<std::string> names;
    for (const Line& line : m_kLines)
    {
        if (line.kind != LineKind::Section)
            continue;
        const std::string_view name = Name(line);
        bool seen = false;
        // A section whose header is repeated is listed once, in its first spelling: "[Main]" and
        // "[MAIN]" give just "Main".
        for (const std::string& known : names)
            seen = seen || EqualsNoCase(known, name);
        if (!seen)
            names.emplace_back(name);
    }
    return names;
}

// True with no keys means the section exists but is empty; false means there is no such section.
// Repeated keys are listed each time.
bool ProfileDocument::KeyNames(std::string_view section, std::vector<std::string>& keys) const
{
    keys.clear();
    size_t last = 0;
    const size_t header = FindSection(section, last);
    if (header == kNone)
        return false;
    for (size_t i = header + 1; i < last; ++i)
    {
        if (m_kLines[i].kind == LineKind::Key)
            keys.emplace_back(Name(m_kLines[i]));
    }
    return true;
}

bool ProfileDocument::SectionEntries(std::string_view section, std::vector<std::string>& entries) const
{
    entries.clear();
    size_t last = 0;
    const size_t header = FindSection(section, last);
    if (header == kNone)
        return false;
    for (size_t i = header + 1; i < last; ++i)
    {
        const Line& line = m_kLines[i];
        if (line.kind == LineKind::Key)
        {
            // Uses the raw value range instead of Value(), so quotes stay, while blanks around the
            // equals sign go: k = "v" becomes k="v".
            entries.push_back(std::string(Name(line)) + "=" +
                              m_kText.substr(line.valueBegin, line.valueEnd - line.valueBegin));
        }
        else if (line.kind == LineKind::Other)
        {
            size_t first = line.begin;
            size_t end = line.end;
            while (first < end && IsBlank(m_kText[first]))
                ++first;
            while (end > first && IsBlank(m_kText[end - 1]))
                --end;
            entries.push_back(m_kText.substr(first, end - first));
        }
    }
    return true;
}

// Equal 'begin' and 'end' insert, and an empty replacement deletes. The new parse is what keeps
// m_kLines in step with the text.
void ProfileDocument::Splice(size_t begin, size_t end, std::string_view replacement)
{
    m_kText.replace(begin, end - begin, replacement);
    Parse();
}

void ProfileDocument::SetValue(std::string_view section, std::string_view key, std::string_view value)
{
    std::string entry;
    entry.append(key).append("=").append(value);
    size_t last = 0;
    const size_t header = FindSection(section, last);
    if (header == kNone)
    {
        std::string addition;
        if (!m_kText.empty() && m_kText.back() != '\n')
            addition = "\r\n";
        addition.append("[").append(section).append("]\r\n").append(entry).append("\r\n");
        Splice(m_kText.size(), m_kText.size(), addition);
        return;
    }
    const size_t line = FindKey(header, last, key);
    if (line != kNone)
    {
        // Stops at 'end', not 'next', so the line keeps its own line ending. Indentation and the
        // old spelling of the key are replaced by the caller's text.
        Splice(m_kLines[line].begin, m_kLines[line].end, entry);
        return;
    }
    // The new key goes behind the last non-blank line, so blank lines that separate this section
    // from the next stay below it. In a section without such lines it follows the header.
    size_t after = header;
    for (size_t i = header + 1; i < last; ++i)
    {
        if (m_kLines[i].kind != LineKind::Blank)
            after = i;
    }
    // This reference dies inside Splice, when Parse clears m_kLines; its offsets are passed by
    // value before that.
    const Line& anchor = m_kLines[after];
    std::string addition;
    if (anchor.next == anchor.end) // the last line of the file has no line end yet
        addition = "\r\n";
    addition.append(entry).append("\r\n");
    Splice(anchor.next, anchor.next, addition);
}

bool ProfileDocument::DeleteKey(std::string_view section, std::string_view key)
{
    size_t last = 0;
    const size_t header = FindSection(section, last);
    if (header == kNone)
        return false;
    const size_t line = FindKey(header, last, key);
    if (line == kNone)
        return false;
    // Runs to 'next' so the line ending goes too and no empty line is left behind.
    Splice(m_kLines[line].begin, m_kLines[line].next, std::string_view());
    return true;
}

bool ProfileDocument::DeleteSection(std::string_view section)
{
    size_t last = 0;
    const size_t header = FindSection(section, last);
    if (header == kNone)
        return false;
    // Everything up to the next header is removed, comments and blank lines included; for the
    // final section that is the end of the text.
    const size_t end = last < m_kLines.size() ? m_kLines[last].begin : m_kText.size();
    Splice(m_kLines[header].begin, end, std::string_view());
    return true;
}

} // namespace detail
