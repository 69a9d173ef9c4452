// UILayoutPrinter: prints a parsed or built XML tree as layout-file text, byte for byte as the TinyXML printer
// prints it (four-space indentation, one node per line, an element holding a single text on one line, entity
// and "&#xNN;" encoding of names, values and texts), with the line break the caller gives. It appends to the
// caller's buffer in runs instead of one character at a time, so writing a layout costs a fraction of TinyXML's
// own printer. Pure function of the tree; any thread that owns the tree.
#pragma once

#include <string>

class TiXmlNode;

class UILayoutPrinter
{
public:
    // Appends the node and everything below it (a document prints its children) to kOut.
    static void Print(const TiXmlNode& kNode, std::string& kOut, const char* pcLineBreak = "\r\n");
    // Appends the text with '&', '<', '>', '"' and '\'' as entities and bytes below 32 as "&#xNN;" (a "&#x"
    // already in the text is a text like any other: its '&' becomes "&amp;").
    static void AppendEncoded(std::string& kOut, const char* pcText, std::size_t uiLength);
};
