// The renderer's default style sheet: the block and inline display of the usual elements, their margins and
// font sizes, links, lists and tables. Pages add their own styles on top.
#pragma once

namespace detail
{

// The text is a literal that lives as long as the program, so callers neither free nor change it.
// Margins in em follow the element's own font size: with a 16px parent, h1 is 32px high and its
// .67em margin is 21.44px.
inline const char* WebMasterStyle()
{
    // Order matters between rules of equal weight. The 40px left margin of lists must follow the
    // "margin: 1.12em 0" rule, whose shorthand would otherwise set it back to 0. The nested list
    // rule names two elements, so it wins over both wherever it stands. In the raw string, quotes
    // and line breaks need no escapes; only the closing mark with its CSS tag ends it.
    return R"CSS(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4, h5, h6,
noframes, ol, p, ul, center, dir, hr, menu, pre, header, footer, section, article, nav, aside, main, figure,
figcaption { display: block; }
head, script, style, title, link, meta, template, noscript { display: none; }
html { color: #000000; }
body { margin: 8px; }
li { display: list-item; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
tr { display: table-row; vertical-align: inherit; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
col { display: table-column; }
colgroup { display: table-column-group; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
caption { display: table-caption; text-align: center; }
th { font-weight: bold; text-align: center; }
h1 { font-size: 2em; margin: .67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: .75em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: .83em 0; font-weight: bold; }
h4, p, blockquote, ul, fieldset, form, ol, dl, dir, menu { margin: 1.12em 0; }
h4 { font-weight: bold; }
h5 { font-size: .83em; margin: 1.5em 0; font-weight: bold; }
h6 { font-size: .75em; margin: 1.67em 0; font-weight: bold; }
b, strong { font-weight: bold; }
i, cite, em, var, address { font-style: italic; }
pre, tt, code, kbd, samp { font-family: monospace; }
pre { white-space: pre; }
big { font-size: 1.17em; }
small, sub, sup { font-size: .83em; }
sub { vertical-align: sub; }
sup { vertical-align: super; }
s, strike, del { text-decoration: line-through; }
u, ins { text-decoration: underline; }
hr { border: 1px inset; margin: .5em auto; }
ol, ul, dir, menu, dd { margin-left: 40px; }
ol { list-style-type: decimal; }
ul { list-style-type: disc; }
ol ul, ul ol, ul ul, ol ol { margin-top: 0; margin-bottom: 0; }
center { text-align: center; }
a { color: #0000ee; text-decoration: underline; cursor: pointer; }
img { display: inline-block; }
)CSS";
}

} // namespace detail
