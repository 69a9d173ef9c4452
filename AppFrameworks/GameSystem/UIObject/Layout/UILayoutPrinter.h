// UILayoutPrinter: prints a tree of layout elements (UILayoutDocument) as layout-file text, byte for byte as
// the TinyXML printer prints the same elements and attributes: one element per line, indented by depth, an
// element without children closed with " />", attribute names and values with entities and "&#xNN;" for
// control bytes, a value holding '"' in single quotes. The caller gives the line break and the indentation
// (empty ones give TinyXML's stream form). The printed size is counted first and the text written into the
// buffer in one pass. Pure function of the tree; any thread that owns the tree.
#pragma once

#include <cstddef>
#include <string>

class UILayoutElement;

class UILayoutPrinter
{
public:
    // Appends the element and everything below it (a document prints its children) to kOut.
    static void Print(const UILayoutElement& kNode, std::string& kOut, const char* pcLineBreak = "\r\n",
                      const char* pcIndent = "    ");
    // Appends the text with '&', '<', '>', '"' and '\'' as entities and bytes below 32 as "&#xNN;" (a "&#x"
    // already in the text is a text like any other: its '&' becomes "&amp;").
    static void AppendEncoded(std::string& kOut, const char* pcText, std::size_t uiLength);
    // True when the text holds no byte that AppendEncoded replaces.
    static bool IsPlain(const char* pcText, std::size_t uiLength);
    // Copies the zero-terminated text with its terminator to pcOut while room is left before pcEnd, and tells
    // whether the copied bytes are plain (see IsPlain); returns where the terminator went, or null when the
    // text did not fit.
    static char* CopyUntilZero(char* pcOut, const char* pcEnd, const char* pcText, bool& bPlain);
    // The length of the text as AppendEncoded writes it.
    static std::size_t EncodedLength(const char* pcText, std::size_t uiLength);
    // Writes the text as AppendEncoded does to pcOut, which holds EncodedLength bytes; returns the end.
    static char* Encode(char* pcOut, const char* pcText, std::size_t uiLength);
};
