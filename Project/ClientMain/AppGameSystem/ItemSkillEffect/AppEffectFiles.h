// Reading the effect and data files of this library: a whole file through the engine's file layer, and an XML
// document checked for its nesting depth before TinyXML parses it. Any thread; results only.
#pragma once

#include <cstddef>
#include <string>

class TiXmlDocument;

// The whole file; false when it cannot be opened or fully read.
bool ReadEffectFolderFile(const char* pcPath, std::string& kText);
// Parses text (up to its first NUL within uiSize); false for text TinyXML refuses or that nests deeper than a
// data file may.
bool ParseEffectFolderXml(const char* pcText, std::size_t uiSize, TiXmlDocument& kDocument);
