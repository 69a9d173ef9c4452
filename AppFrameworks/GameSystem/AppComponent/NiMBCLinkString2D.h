// NiMBCLinkString2D: screen text with command links. Links are stretches of the visible text drawn underlined
// in the link colour; a click inside one posts its command (a registered "CID_" name) with its argument text to
// lane 0 of the command queue.
//
// Texts with links are written as XML elements <Link cmd="CID_..." data="argument">visible text</Link> between
// plain text (read and printed with TinyXML). The object keeps the visible text cut into segments (plain or
// link, covering the text without gaps) and one record per link, keyed by the link's visible text: a text can
// be linked once, at its first occurrence. Its own layout does not read colour tags. Main thread only.
#pragma once

#include "NiMBCString2D.h"
#include "NiTStringMap.h"

#include <cstdint>

struct NiMBCLinkInfo
{
    std::int16_t m_sLeft = 0;
    std::int16_t m_sTop = 0;
    std::int16_t m_sRight = 0;
    std::int16_t m_sBottom = 0;
    std::int32_t m_iCommandID = -1;
    NiRefString m_kArgument;
};

struct NiMBCTextSegment
{
    std::uint8_t m_ucLink = 0;
    std::uint32_t m_uiStart = 0;
    std::uint32_t m_uiEnd = 0; // exclusive
    NiRefString m_kText;
    NiMBCTextSegment* m_pkPrev = nullptr;
    NiMBCTextSegment* m_pkNext = nullptr;
};

class NiMBCLinkString2D : public NiMBCString2D
{
public:
    NiMBCLinkString2D(NiMBCFont* pkFont, std::int16_t sX, std::int16_t sY);
    ~NiMBCLinkString2D() override;

    // The first line without tags, backslash-n or word rule; a link that would be cut moves whole to the next.
    const char* SetTextFirstLine(const char* pcText, bool bRebuild) override;
    NiRefPtr<NiMBCString2D> CreateEmptyCopy() const override;
    bool CopySettingsTo(NiMBCString2D* pkTarget) const override;
    void Rebuild() override;
    // Does nothing for the current text; otherwise cuts the text into one plain segment and marks every known
    // link in it (links no longer in the text are dropped).
    void SetText(const char* pcText, bool bRebuild) override;

    void SetLinkColor(float fR, float fG, float fB, float fA) { m_kLinkColor = NiColorA(fR, fG, fB, fA); }
    const NiColorA& GetLinkColor() const { return m_kLinkColor; }
    // Mode 1 reads "Link" elements out of the text; any other mode takes the text as it is.
    void SetLinkedText(std::int32_t iMode, const char* pcText, std::int32_t iStyle, const NiColorA& kColor);
    // Mode 1 prints the links back as "Link" elements; any other mode gives the visible text.
    void GetLinkedText(std::int32_t iMode, NiRefString& kOut) const;

    bool AddLinkInfo(const char* pcLinkText, std::int32_t iCommandID, const char* pcArgument);
    bool SetLinkInfo(const char* pcLinkText, std::int32_t iCommandID, const char* pcArgument);
    bool HasLink(const char* pcLinkText) const;
    bool GetLinkInfo(const char* pcLinkText, std::int32_t& iCommandID, NiRefString& kArgument) const;
    const NiMBCLinkInfo* FindLinkInfo(const char* pcLinkText) const;
    // Drops the link and its words from the visible text.
    void RemoveLink(const char* pcLinkText);
    void ClearLinkInfos();
    void ClearSegments();
    // Makes the first occurrence of the text a link segment; false when it does not occur in one plain segment.
    bool MarkLink(const char* pcLinkText);
    // The first link (map order) that does not occur in the text, or null.
    const char* FindLinkNotIn(const char* pcText) const;
    bool HitTestLink(std::int16_t sX, std::int16_t sY) const;
    void ClickLink(std::int16_t sX, std::int16_t sY);
    // The link text of the segment holding the byte, or null.
    const char* GetLinkTextAt(std::uint32_t uiPosition) const;
    std::int32_t FindSegmentStart(const char* pcText) const;

    std::uint32_t GetLinkCount() const { return m_kLinks.GetCount(); }
    const NiMBCTextSegment* GetFirstSegment() const { return m_pkSegments; }

private:
    void InsertSegmentAfter(NiMBCTextSegment* pkAfter, NiMBCTextSegment* pkSegment);
    void ReadLinkMarkup(const char* pcText, NiRefString& kVisible);

    NiColorA m_kLinkColor;
    NiTStringMap<NiMBCLinkInfo*> m_kLinks;
    NiTArray<NiRefString> m_kSpareLines;
    NiMBCTextSegment* m_pkSegments;
};

typedef NiRefPtr<NiMBCLinkString2D> NiMBCLinkString2DPtr;
