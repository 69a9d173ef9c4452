// The nesting guard of the XML readers. TinyXML parses (and frees) nested elements recursively, so a hostile file
// of many nested elements exhausts the stack; every reader of XML from files or the network asks this scan
// first and refuses a document nested deeper than it can have. Pure function, any thread.
#pragma once

#include <cstddef>
#include <cstdint>

// Nesting no data file of the game comes near; readers without a depth of their own use it.
constexpr std::uint32_t XML_MAX_DATA_DEPTH = 64;

// Whether the XML text nests elements no deeper than uiMax, reading node starts as the parser does (comments,
// CDATA, declarations and other "<!"/"<?" nodes skipped as it skips them). The count never falls below what the
// parser builds, so a text that passes cannot recurse the parser deeper than uiMax. With bFirstElementOnly the
// scan ends where the first element closes (a reader that parses one element at a time). False for null data.
bool IsXmlNestingWithin(const char* pcData, std::size_t uiSize, std::uint32_t uiMax, bool bFirstElementOnly = false);
