/*
 * Keeps a text in which some pieces are clickable links, each tied to a command ID and an
 * argument. Two structures work together: a table from link text to its command and screen
 * rectangle, and a doubly linked list of segments that splits the text into plain and link byte
 * ranges. SetText starts over with one plain segment, lets MarkLink cut it for each table entry,
 * then Rebuild lays out the glyphs and writes the link rectangles. HitTestLink and ClickLink read
 * those rectangles, so they depend on a finished Rebuild. ReadLinkMarkup and GetLinkedText convert
 * between this state and text with Link elements.
 */
#include "NiMBCLinkString2D.h"

#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "XmlNesting.h"
#include "winnls.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// TinyXML's text reader (entities resolved, up to an end text), which the library keeps for its own parsers.
class LinkXmlText : public TiXmlBase
{
public:
    using TiXmlBase::ReadText;
};

// TinyXML parses nested elements recursively: an element nesting deeper than this is refused before it can
// exhaust the stack.
constexpr std::uint32_t MAX_ELEMENT_OPENINGS = 32;

// Expects pcElement to point at the '<' of an element. Answers false for a '<' with nothing but
// white space behind it and for nesting beyond the limit, and the caller then stops reading before
// TinyXML sees the element.
bool NestingIsShallow(const char* pcElement)
{
    // The library asserts on a '<' that only white space follows.
    const char* pcName = pcElement + 1;
    // The cast keeps bytes of 0x80 and above from reaching isspace as negative values, for which
    // its behaviour is undefined.
    while (*pcName != '\0' && std::isspace(static_cast<unsigned char>(*pcName)))
        ++pcName;
    if (*pcName == '\0')
        return false;
    return IsXmlNestingWithin(pcElement, std::strlen(pcElement), MAX_ELEMENT_OPENINGS, true);
}

// Where escaped text will stand, which decides how much of its white space and control characters
// must be protected.
enum XmlTextKind
{
    // Text between elements: it is read without condensing, so spaces and control characters can
    // stay as they are.
    XML_PLAIN,
    // A quoted attribute value: control characters become references, while spaces stay.
    XML_ATTRIBUTE,
    // The text inside a Link element: control characters become references, and so does every
    // space the reader would trim or merge.
    XML_ELEMENT_TEXT
};

bool IsXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Escapes text so that TinyXML reads it back unchanged: markup characters as entities, control characters as
// character references, and in element text (whose white space the reader condenses) every white space that is
// not a single space between other characters.
void AppendXmlEscaped(std::string& kOut, const char* pcText, XmlTextKind eKind)
{
    const std::size_t stLength = std::strlen(pcText);
    for (std::size_t i = 0; i < stLength; ++i)
    {
        const char c = pcText[i];
        // In "a b" the space has a non-space character on both sides and stays. In "a  b" both
        // spaces fail the test and each becomes "&#x20;", as does a space at the start or end of
        // the text.
        const bool bLoneSpace =
            c == ' ' && i > 0 && i + 1 < stLength && !IsXmlSpace(pcText[i - 1]) && !IsXmlSpace(pcText[i + 1]);
        if (c == '&')
            kOut += "&amp;";
        else if (c == '<')
            kOut += "&lt;";
        else if (c == '>')
            kOut += "&gt;";
        else if (c == '"')
            kOut += "&quot;";
        else if (c == '\'')
            kOut += "&apos;";
        else if ((static_cast<unsigned char>(c) < 0x20 && eKind != XML_PLAIN) ||
                 (eKind == XML_ELEMENT_TEXT && c == ' ' && !bLoneSpace))
        {
            // A reference such as "&#x09;" takes six characters and the terminator, so eight bytes
            // are enough for any byte value.
            char acReference[8];
            // Going through unsigned char keeps the value to two hex digits; a negative char
            // widened directly would print as eight.
            std::snprintf(acReference, sizeof(acReference), "&#x%02X;",
                          static_cast<unsigned>(static_cast<unsigned char>(c)));
            kOut += acReference;
        }
        else
            kOut += c;
    }
}

bool IsLinkLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

// Copies the half-open byte range [uiBegin, uiEnd). The temporary std::string supplies the
// terminator that the range lacks inside the larger text. An empty or reversed range gives a null
// string.
NiRefString LinkBytes(const char* pcText, std::uint32_t uiBegin, std::uint32_t uiEnd)
{
    return uiBegin < uiEnd ? NiRefString(std::string(pcText + uiBegin, uiEnd - uiBegin).c_str()) : NiRefString();
}
} // namespace

NiMBCLinkString2D::NiMBCLinkString2D(NiMBCFont* pkFont, std::int16_t sX, std::int16_t sY)
    : NiMBCString2D(pkFont, sX, sY), m_kLinkColor(0.0f, 0.0f, 1.0f, 1.0f), m_kLinks(37, true), m_kSpareLines(0, 1),
      m_pkSegments(nullptr)
{
    m_bLinkText = true;
}

// The table and the segment list hold raw pointers owned by this object, so both are emptied
// through the helpers that delete what they point to.
NiMBCLinkString2D::~NiMBCLinkString2D()
{
    m_kSpareLines.RemoveAll();
    ClearLinkInfos();
    ClearSegments();
}

// Deletes the infos first and the entries afterwards: the table stores bare pointers, and
// RemoveAll before the loop would leave nothing to reach them by.
void NiMBCLinkString2D::ClearLinkInfos()
{
    NiTStringMap<NiMBCLinkInfo*>::Pos kPos = m_kLinks.GetFirstPos();
    while (kPos)
    {
        const char* pcKey = nullptr;
        NiMBCLinkInfo* pkInfo = nullptr;
        m_kLinks.GetNext(kPos, pcKey, pkInfo);
        delete pkInfo;
    }
    m_kLinks.RemoveAll();
}

void NiMBCLinkString2D::ClearSegments()
{
    while (m_pkSegments)
    {
        // The successor is read before the delete, since the link to it lives in the segment being
        // freed.
        NiMBCTextSegment* pkNext = m_pkSegments->m_pkNext;
        delete m_pkSegments;
        m_pkSegments = pkNext;
    }
}

// pkAfter must not be null. The list head is left alone, because a new segment goes behind an
// existing one and so can't become the first.
void NiMBCLinkString2D::InsertSegmentAfter(NiMBCTextSegment* pkAfter, NiMBCTextSegment* pkSegment)
{
    pkSegment->m_pkPrev = pkAfter;
    pkSegment->m_pkNext = pkAfter->m_pkNext;
    if (pkAfter->m_pkNext)
        pkAfter->m_pkNext->m_pkPrev = pkSegment;
    pkAfter->m_pkNext = pkSegment;
}

// Replaces the text and derives the segments from it again. Links whose text can't be marked in
// the new text are deleted from the table, so links must be added again if a later text is to show
// them.
void NiMBCLinkString2D::SetText(const char* pcText, bool bRebuild)
{
    // Null and "" count as different texts here. An unchanged text returns before any marking or
    // layout, even with bRebuild set; a caller that needs the work redone must reset m_kText
    // first, as SetLinkedText does.
    if (m_kText == (pcText ? pcText : "") && (pcText != nullptr) == !m_kText.IsNull())
        return;
    const NiRefString kKeep = m_kText; // pcText may be this object's own text
    m_kText = pcText;
    ClearSegments();
    if (!m_kText.IsEmpty())
    {
        // One plain segment covers the whole text at first; MarkLink then splits it while keeping
        // the segments in text order and without gaps.
        m_pkSegments = new NiMBCTextSegment;
        m_pkSegments->m_uiEnd = m_kText.Length();
        m_pkSegments->m_kText = m_kText;
    }
    // Keys are collected as copies and removed after the walk, so the table doesn't change under
    // the iteration position and the text of a key outlives its entry.
    std::vector<std::string> kUnmarked;
    NiTStringMap<NiMBCLinkInfo*>::Pos kPos = m_kLinks.GetFirstPos();
    while (kPos)
    {
        const char* pcKey = nullptr;
        NiMBCLinkInfo* pkInfo = nullptr;
        m_kLinks.GetNext(kPos, pcKey, pkInfo);
        if (!MarkLink(pcKey))
            kUnmarked.emplace_back(pcKey);
    }
    for (const std::string& kKey : kUnmarked)
    {
        NiMBCLinkInfo* pkInfo = nullptr;
        if (m_kLinks.GetAt(kKey.c_str(), pkInfo))
        {
            m_kLinks.RemoveAt(kKey.c_str());
            delete pkInfo;
        }
    }
    if (bRebuild)
        Rebuild();
}

// Adds a table entry without marking the text or laying it out. An existing link text keeps its
// first command and argument, and the call returns false.
bool NiMBCLinkString2D::AddLinkInfo(const char* pcLinkText, std::int32_t iCommandID, const char* pcArgument)
{
    NiMBCLinkInfo* pkInfo = nullptr;
    if (!pcLinkText || m_kLinks.GetAt(pcLinkText, pkInfo))
        return false;
    pkInfo = new NiMBCLinkInfo;
    pkInfo->m_iCommandID = iCommandID;
    pkInfo->m_kArgument = pcArgument;
    m_kLinks.SetAt(pcLinkText, pkInfo);
    return true;
}

// Updates a link or creates one, then lays out again so that style, colour and rectangle match. It
// returns true even if the text doesn't contain the link; such an entry has no segment, and the
// next SetText that changes the text drops it unless it can be marked then.
bool NiMBCLinkString2D::SetLinkInfo(const char* pcLinkText, std::int32_t iCommandID, const char* pcArgument)
{
    if (!pcLinkText)
        return false;
    NiMBCLinkInfo* pkInfo = nullptr;
    if (m_kLinks.GetAt(pcLinkText, pkInfo))
    {
        pkInfo->m_iCommandID = iCommandID;
        pkInfo->m_kArgument = pcArgument;
    }
    else
    {
        MarkLink(pcLinkText);
        AddLinkInfo(pcLinkText, iCommandID, pcArgument);
    }
    Rebuild();
    return true;
}

bool NiMBCLinkString2D::HasLink(const char* pcLinkText) const
{
    return FindLinkInfo(pcLinkText) != nullptr;
}

const NiMBCLinkInfo* NiMBCLinkString2D::FindLinkInfo(const char* pcLinkText) const
{
    NiMBCLinkInfo* pkInfo = nullptr;
    if (!pcLinkText || !m_kLinks.GetAt(pcLinkText, pkInfo))
        return nullptr;
    return pkInfo;
}

bool NiMBCLinkString2D::GetLinkInfo(const char* pcLinkText, std::int32_t& iCommandID, NiRefString& kArgument) const
{
    const NiMBCLinkInfo* pkInfo = FindLinkInfo(pcLinkText);
    if (!pkInfo)
        return false;
    iCommandID = pkInfo->m_iCommandID;
    kArgument = pkInfo->m_kArgument;
    return true;
}

// Removes the link and also its words from the visible text: segments with that text are unlinked
// and deleted, and the others are joined into the new text.
void NiMBCLinkString2D::RemoveLink(const char* pcLinkText)
{
    NiMBCLinkInfo* pkInfo = nullptr;
    if (!pcLinkText || !m_kLinks.GetAt(pcLinkText, pkInfo))
        return;
    const std::string kLink = pcLinkText; // the key dies with the entry
    m_kLinks.RemoveAt(kLink.c_str());
    delete pkInfo;
    NiRefString kVisible;
    for (NiMBCTextSegment* pkSegment = m_pkSegments; pkSegment;)
    {
        NiMBCTextSegment* pkNext = pkSegment->m_pkNext;
        if (pkSegment->m_kText == kLink.c_str())
        {
            if (pkSegment->m_pkPrev)
                pkSegment->m_pkPrev->m_pkNext = pkNext;
            else
                m_pkSegments = pkNext;
            if (pkNext)
                pkNext->m_pkPrev = pkSegment->m_pkPrev;
            delete pkSegment;
        }
        else
            kVisible += pkSegment->m_kText;
        pkSegment = pkNext;
    }
    // SetText gets the shortened text, rebuilds the segment list from it and marks the remaining
    // links at their new offsets.
    SetText(kVisible.IsNull() ? "" : kVisible.GetText(), true);
}

// Turns one occurrence of the link text into a link segment by splitting the plain segment around
// it. In "buy sword now" the link "sword" covers bytes 4 to 9, giving plain [0,4), link [4,9) and
// plain [9,13). Returns false for null or empty text, or when the occurrence found doesn't lie
// wholly inside one plain segment; no other occurrence is tried.
bool NiMBCLinkString2D::MarkLink(const char* pcLinkText)
{
    if (!pcLinkText || !*pcLinkText)
        return false;
    const std::int32_t iFound = m_kText.FindText(pcLinkText);
    if (iFound < 0)
        return false;
    const std::uint32_t uiStart = static_cast<std::uint32_t>(iFound);
    const std::uint32_t uiEnd = uiStart + static_cast<std::uint32_t>(std::strlen(pcLinkText));
    NiMBCTextSegment* pkSegment = m_pkSegments;
    while (pkSegment && !(pkSegment->m_uiStart <= uiStart && pkSegment->m_uiEnd >= uiEnd))
        pkSegment = pkSegment->m_pkNext;
    if (!pkSegment || pkSegment->m_ucLink)
        return false;
    // Saved before the split, because both branches below shorten the segment and the rest still
    // needs the old end.
    const std::uint32_t uiSegmentEnd = pkSegment->m_uiEnd;
    const char* pcText = m_kText.GetText();
    NiMBCTextSegment* pkLink = pkSegment;
    // With no plain text in front, the segment itself becomes the link, which avoids an empty
    // segment before it.
    if (uiStart == pkSegment->m_uiStart)
    {
        pkSegment->m_ucLink = 1;
        pkSegment->m_uiEnd = uiEnd;
        pkSegment->m_kText = pcLinkText;
    }
    else
    {
        pkSegment->m_uiEnd = uiStart;
        pkSegment->m_kText = LinkBytes(pcText, pkSegment->m_uiStart, uiStart);
        pkLink = new NiMBCTextSegment;
        pkLink->m_ucLink = 1;
        pkLink->m_uiStart = uiStart;
        pkLink->m_uiEnd = uiEnd;
        pkLink->m_kText = pcLinkText;
        InsertSegmentAfter(pkSegment, pkLink);
    }
    if (uiSegmentEnd > uiEnd)
    {
        auto* pkRest = new NiMBCTextSegment;
        pkRest->m_uiStart = uiEnd;
        pkRest->m_uiEnd = uiSegmentEnd;
        pkRest->m_kText = LinkBytes(pcText, uiEnd, uiSegmentEnd);
        InsertSegmentAfter(pkLink, pkRest);
    }
    return true;
}

// Returns the key of the first link, in table order, that pcText doesn't contain, or null if it
// contains them all. The pointer belongs to the table entry and must not be used after that entry
// is removed. A null pcText contains no link.
const char* NiMBCLinkString2D::FindLinkNotIn(const char* pcText) const
{
    NiTStringMap<NiMBCLinkInfo*>::Pos kPos = m_kLinks.GetFirstPos();
    while (kPos)
    {
        const char* pcKey = nullptr;
        NiMBCLinkInfo* pkInfo = nullptr;
        m_kLinks.GetNext(kPos, pcKey, pkInfo);
        if (!pcText || !std::strstr(pcText, pcKey))
            return pcKey;
    }
    return nullptr;
}

// All four edges count as inside: a rectangle from 10 to 50 is hit at both x = 10 and x = 50.
bool NiMBCLinkString2D::HitTestLink(std::int16_t sX, std::int16_t sY) const
{
    NiTStringMap<NiMBCLinkInfo*>::Pos kPos = m_kLinks.GetFirstPos();
    while (kPos)
    {
        const char* pcKey = nullptr;
        NiMBCLinkInfo* pkInfo = nullptr;
        m_kLinks.GetNext(kPos, pcKey, pkInfo);
        if (pkInfo->m_sLeft <= sX && sX <= pkInfo->m_sRight && pkInfo->m_sTop <= sY && sY <= pkInfo->m_sBottom)
            return true;
    }
    return false;
}

// Posts the command of each link under the point, in table order, so a point on an edge shared by
// two links can post two. Links with command ID -1 are passed over, and the walk ends at the first
// command that can't be created.
void NiMBCLinkString2D::ClickLink(std::int16_t sX, std::int16_t sY)
{
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    NiTStringMap<NiMBCLinkInfo*>::Pos kPos = m_kLinks.GetFirstPos();
    while (kPos)
    {
        const char* pcKey = nullptr;
        NiMBCLinkInfo* pkInfo = nullptr;
        m_kLinks.GetNext(kPos, pcKey, pkInfo);
        if (!(pkInfo->m_sLeft <= sX && sX <= pkInfo->m_sRight && pkInfo->m_sTop <= sY && sY <= pkInfo->m_sBottom) ||
            pkInfo->m_iCommandID == -1)
            continue;
        CAppCommandBase* pkCommand = pkCommands ? pkCommands->CreateCommandByID(pkInfo->m_iCommandID) : nullptr;
        if (!pkCommand)
            return;
        pkCommand->SetArgument(pkInfo->m_kArgument.GetText());
        CAppCommandQueue::GetInstance()->Post(0, pkCommand);
    }
}

// uiPosition is a byte offset, not a character index. Segment ends are exclusive, so the first
// byte behind a link already belongs to the next segment. The returned text is the segment's own
// and lasts until the segments are changed.
const char* NiMBCLinkString2D::GetLinkTextAt(std::uint32_t uiPosition) const
{
    if (uiPosition >= m_kText.Length())
        return nullptr;
    for (const NiMBCTextSegment* pkSegment = m_pkSegments; pkSegment; pkSegment = pkSegment->m_pkNext)
        if (pkSegment->m_uiStart <= uiPosition && uiPosition < pkSegment->m_uiEnd)
            return pkSegment->m_ucLink ? pkSegment->m_kText.GetText() : nullptr;
    return nullptr;
}

// Compares with whole segment texts, plain ones included, and gives the byte offset of the first
// match, or -1 for null or no match.
std::int32_t NiMBCLinkString2D::FindSegmentStart(const char* pcText) const
{
    for (const NiMBCTextSegment* pkSegment = m_pkSegments; pkSegment; pkSegment = pkSegment->m_pkNext)
        if (pcText && pkSegment->m_kText == pcText)
            return static_cast<std::int32_t>(pkSegment->m_uiStart);
    return -1;
}

// Replaces text, links, style and colour together. Mode 1 reads pcText as markup and fills the
// link table on the way; any other mode takes it literally and leaves the text without links.
void NiMBCLinkString2D::SetLinkedText(std::int32_t iMode, const char* pcText, std::int32_t iStyle,
                                      const NiColorA& kColor)
{
    ClearLinkInfos();
    m_kColor = kColor;
    m_iStyle = iStyle;
    NiRefString kVisible;
    if (iMode == 1)
        ReadLinkMarkup(pcText, kVisible);
    else
        kVisible = pcText;
    // The links were replaced: mark them again even when the visible text did not change.
    m_kText = NiRefString();
    // The table must already hold the new links at this point, because SetText marks what it finds
    // there.
    ClearSegments();
    SetText(kVisible.IsNull() ? "" : kVisible.GetText(), true);
}

// Walks the markup piece by piece: plain runs go to kVisible with entities resolved, and each
// element adds its text to kVisible and an entry to the link table. The element's name isn't
// checked. Reading stops at an element that is refused or can't be parsed, and what was gathered
// up to there is kept.
void NiMBCLinkString2D::ReadLinkMarkup(const char* pcText, NiRefString& kVisible)
{
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    const char* pc = pcText;
    while (pc && *pc)
    {
        if (*pc != '<')
        {
            TIXML_STRING kPlain;
            // White space isn't trimmed, so the blanks between plain text and a link survive.
            const char* pcNext = LinkXmlText::ReadText(pc, &kPlain, false, "<", false, TIXML_ENCODING_UNKNOWN);
            kVisible += kPlain.c_str();
            // The reader stops after the '<' it looked for: step back onto it.
            if (!pcNext)
                break;
            pc = pcNext > pc && pcNext[-1] == '<' ? pcNext - 1 : pcNext;
            continue;
        }
        if (!NestingIsShallow(pc))
            break;
        TiXmlElement kElement("Link");
        const char* pcNext = kElement.Parse(pc, nullptr, TIXML_ENCODING_UNKNOWN);
        if (!pcNext || pcNext <= pc)
            break;
        const char* pcLinkText = kElement.GetText();
        kVisible += pcLinkText ? pcLinkText : "";
        const char* pcCommand = kElement.Attribute("cmd");
        // An element without "cmd" still becomes a link, but with ID -1, which ClickLink ignores.
        const std::int32_t iCommand = pcCommand && pkCommands ? pkCommands->GetCommandID(pcCommand) : -1;
        const char* pcData = kElement.Attribute("data");
        // An element without text adds neither visible text nor a link. If a link text occurs
        // twice, both copies appear in kVisible, but the command of the first one stays.
        if (pcLinkText)
            AddLinkInfo(pcLinkText, iCommand, pcData);
        pc = pcNext;
    }
}

// Mode 1 writes the segments back as markup that ReadLinkMarkup can read; other modes give the
// visible text. A link segment without a table entry is written as plain text, and a command
// without a name leaves out the "cmd" attribute.
void NiMBCLinkString2D::GetLinkedText(std::int32_t iMode, NiRefString& kOut) const
{
    if (iMode != 1)
    {
        kOut = m_kText;
        return;
    }
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    std::string kText;
    for (const NiMBCTextSegment* pkSegment = m_pkSegments; pkSegment; pkSegment = pkSegment->m_pkNext)
    {
        const NiMBCLinkInfo* pkInfo = pkSegment->m_ucLink ? FindLinkInfo(pkSegment->m_kText.GetText()) : nullptr;
        if (!pkInfo)
        {
            AppendXmlEscaped(kText, pkSegment->m_kText.GetText(), XML_PLAIN);
            continue;
        }
        kText += "<Link";
        if (const char* pcName = pkCommands ? pkCommands->GetCommandName(pkInfo->m_iCommandID) : nullptr)
        {
            kText += " cmd=\"";
            AppendXmlEscaped(kText, pcName, XML_ATTRIBUTE);
            kText += '"';
        }
        if (!pkInfo->m_kArgument.IsEmpty())
        {
            kText += " data=\"";
            AppendXmlEscaped(kText, pkInfo->m_kArgument.GetText(), XML_ATTRIBUTE);
            kText += '"';
        }
        kText += '>';
        AppendXmlEscaped(kText, pkSegment->m_kText.GetText(), XML_ELEMENT_TEXT);
        kText += "</Link>";
    }
    kOut = kText.c_str();
}

NiRefPtr<NiMBCString2D> NiMBCLinkString2D::CreateEmptyCopy() const
{
    return new NiMBCLinkString2D(m_spFont, m_sOriginX, m_sOriginY);
}

// Copies the link colour and the table entries but neither segments nor rectangles. The target
// marks the links in its own SetText, so the settings have to be there before its text is set; the
// rectangles follow from its Rebuild.
bool NiMBCLinkString2D::CopySettingsTo(NiMBCString2D* pkTarget) const
{
    if (!NiMBCString2D::CopySettingsTo(pkTarget))
        return false;
    // Only objects made by CreateEmptyCopy of this class take the link settings.
    if (!pkTarget->IsLinkText())
        return true;
    auto* pkLinkTarget = static_cast<NiMBCLinkString2D*>(pkTarget);
    pkLinkTarget->m_kLinkColor = m_kLinkColor;
    NiTStringMap<NiMBCLinkInfo*>::Pos kPos = m_kLinks.GetFirstPos();
    while (kPos)
    {
        const char* pcKey = nullptr;
        NiMBCLinkInfo* pkInfo = nullptr;
        m_kLinks.GetNext(kPos, pcKey, pkInfo);
        pkLinkTarget->AddLinkInfo(pcKey, pkInfo->m_iCommandID, pkInfo->m_kArgument.GetText());
    }
    return true;
}

// Lays out the whole text from the origin and walks the segment list in step with the bytes. Link
// characters use the underline style and the link colour, the others m_iStyle and m_kColor.
// Without text, segments or a font, the string ends up with no glyphs and zero size.
void NiMBCLinkString2D::Rebuild()
{
    ClearScreenRects();
    m_usWidth = m_usHeight = 0;
    m_usLineCount = 1;
    m_kGlyphs.clear();
    m_kLines.clear();
    if (!m_pkSegments || m_kText.IsEmpty() || !m_spFont)
        return;

    const NiRefString kText = m_kText;
    const char* pcText = kText.GetText();
    const std::uint32_t uiLength = kText.Length();
    const std::int32_t iLineStep = m_usLineHeight + m_sLineSpacing;
    LayoutPen kPen{m_sOriginX, m_sOriginY};
    m_ucTruncated = 0;

    NiMBCTextSegment* pkSegment = m_pkSegments;
    std::int32_t iSegmentX = kPen.m_iX, iSegmentY = kPen.m_iY;
    // A link segment that ends gets its rectangle: from where it began to the pen, one line step high.
    auto finishSegment = [&]()
    {
        if (!pkSegment->m_ucLink)
            return;
        NiMBCLinkInfo* pkInfo = nullptr;
        if (!m_kLinks.GetAt(pkSegment->m_kText.GetText(), pkInfo))
            return;
        pkInfo->m_sLeft = static_cast<std::int16_t>(iSegmentX);
        pkInfo->m_sTop = static_cast<std::int16_t>(iSegmentY);
        pkInfo->m_sRight = static_cast<std::int16_t>(kPen.m_iX);
        pkInfo->m_sBottom = static_cast<std::int16_t>(kPen.m_iY + iLineStep);
    };

    for (std::uint32_t i = 0; i < uiLength; ++i)
    {
        // Closes each segment whose end has been reached before the current byte is placed, so the
        // pen still stands right behind the segment's last glyph. The next segment starts at that
        // same pen position.
        while (pkSegment && i >= pkSegment->m_uiEnd)
        {
            finishSegment();
            pkSegment = pkSegment->m_pkNext;
            iSegmentX = kPen.m_iX;
            iSegmentY = kPen.m_iY;
        }
        if (!pkSegment)
            break;
        const char c = pcText[i];
        const std::uint32_t uiFirst = i;
        // A lead byte that is the last byte of the text has no partner and is treated as a
        // single-byte character, which keeps the read inside the text.
        const bool bDouble = IsDBCSLeadByte(static_cast<BYTE>(c)) != FALSE && i + 1 < uiLength;
        if (bDouble)
            ++i;
        if (IsLinkLineBreak(c))
        {
            // The new line's text starts after the break character, hence i + 1. An automatic wrap
            // below passes uiFirst instead, because the character that didn't fit opens the next
            // line.
            if (!NewLayoutLine(kPen, pcText, i + 1, m_usLineHeight))
                break;
            continue;
        }
        const bool bLink = pkSegment->m_ucLink != 0;
        const NiMBCGlyph* pkGlyph =
            m_spFont->GetGlyph(pcText + uiFirst, bDouble, bLink ? std::int32_t(NiMBCFont::STYLE_UNDERLINE) : m_iStyle);
        if (!pkGlyph)
            continue;
        m_kGlyphs.push_back(pkGlyph);
        NiScreenTexture* pkTexture = GetOrCreatePageScreenTexture(pkGlyph->m_ucPage);
        if (OverflowsLine(kPen, *pkGlyph) && !NewLayoutLine(kPen, pcText, uiFirst, m_usLineHeight))
            break;
        PlaceGlyph(kPen, *pkGlyph, pkTexture, bLink ? m_kLinkColor : m_kColor);
    }
    // Segments are closed when a later byte is reached, and behind the last one there is none, so
    // it is closed here.
    if (pkSegment)
        finishSegment();

    // The last line isn't ended by a NewLayoutLine call, so its width is taken from the pen here
    // and its text is added below.
    m_usWidth = static_cast<std::uint16_t>(std::max<std::uint32_t>(m_usWidth, kPen.m_uiLineWidth));
    // With a line height of 16 and a line spacing of 2, three lines give (16 + 2) * 3 = 54.
    m_usHeight = static_cast<std::uint16_t>(iLineStep * m_usLineCount);
    AppendLine(pcText, kPen.m_uiLineStart, uiLength);
    MarkScreenTexturesChanged();
    SetBackground(m_ucBackground != 0);
}

// Keeps as much of pcText as fits on one line and returns where the remainder starts, or null when
// everything was taken. SetText then drops links that aren't in the kept part, so the caller has
// to supply them again for the remainder.
const char* NiMBCLinkString2D::SetTextFirstLine(const char* pcText, bool bRebuild)
{
    m_usLineCount = 1;
    m_kGlyphs.clear();
    if (!pcText || !*pcText || !m_spFont)
    {
        SetText(pcText, bRebuild);
        return nullptr;
    }
    const std::string kText = pcText; // SetText below may replace the text pcText points into
    const std::uint32_t uiLength = static_cast<std::uint32_t>(kText.size());
    std::uint32_t uiLineWidth = 0;
    for (std::uint32_t i = 0; i < uiLength; ++i)
    {
        const char c = kText[i];
        const std::uint32_t uiFirst = i;
        const bool bDouble = IsDBCSLeadByte(static_cast<BYTE>(c)) != FALSE && i + 1 < uiLength;
        if (bDouble)
            ++i;
        if (IsLinkLineBreak(c))
        {
            std::uint32_t uiNext = i + 1;
            // Two adjacent break characters are skipped as one: for "ab\r\ncd" the line is "ab"
            // and the returned pointer is at "cd", four bytes in.
            if (uiNext < uiLength && IsLinkLineBreak(kText[uiNext]))
                ++uiNext;
            m_usWidth = static_cast<std::uint16_t>(std::max<std::uint32_t>(m_usWidth, uiLineWidth));
            SetText(kText.substr(0, i).c_str(), bRebuild);
            return pcText + uiNext;
        }
        const NiMBCGlyph* pkGlyph = m_spFont->GetGlyph(kText.c_str() + uiFirst, bDouble, m_iStyle);
        if (!pkGlyph)
            continue;
        // Reaching the maximum exactly already breaks the line: at a maximum of 100 and a width of
        // 90, a glyph of 8 with spacing 2 goes to the next line. A maximum of 0 means no limit.
        if (m_usMaxWidth != 0 &&
            static_cast<std::int32_t>(uiLineWidth) + pkGlyph->m_usWidth + m_sLetterSpacing >= m_usMaxWidth)
        {
            m_usWidth = static_cast<std::uint16_t>(std::max<std::uint32_t>(m_usWidth, uiLineWidth));
            // Breaks before the first byte of the character, so a double-byte character isn't
            // split. If "see link" would break at byte 6, the link "link" is missing from "see li"
            // and starts at 4, so the break moves back to 4 and the line is "see ".
            std::uint32_t uiBreak = uiFirst;
            const std::string kLine = kText.substr(0, uiBreak);
            // A link cut by the break goes whole to the next line.
            if (const char* pcLink = FindLinkNotIn(kLine.c_str()))
            {
                const std::size_t stAt = kText.find(pcLink);
                if (stAt != std::string::npos && stAt < uiBreak)
                    uiBreak = static_cast<std::uint32_t>(stAt);
            }
            SetText(kText.substr(0, uiBreak).c_str(), bRebuild);
            return pcText + uiBreak;
        }
        uiLineWidth += static_cast<std::uint16_t>(pkGlyph->m_usWidth + m_sLetterSpacing);
    }
    SetText(kText.c_str(), bRebuild);
    return nullptr;
}
