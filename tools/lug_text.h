// Text written out of the tool: each kind of output has its one rule for
// the text fields a user gave (names, titles, notes, file names), so that
// no such field is written raw.
#ifndef TARVEX_TOOLS_LUG_TEXT_H
#define TARVEX_TOOLS_LUG_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvex_cli {

// The length of the well-formed UTF-8 sequence at the start of `text`
// (shortest form, no surrogate, at most U+10FFFF), or 0 for a byte that
// starts none; `text` is not empty.
std::size_t Utf8Length(std::string_view text);

// For a terminal or a text file read on one: a control character (C0,
// DEL, C1), a line break among them, or a byte that is not UTF-8, shown as
// \xHH, so that no escape sequence reaches the terminal and no text starts
// a line of its own.
std::string TerminalText(std::string_view text);

// For HTML and XML text and attribute values: & < > " ' as entities; a
// control character other than tab and line break, or a byte that is not
// UTF-8, as U+FFFD (XML 1.0 takes neither).
std::string HtmlText(std::string_view text);

// For a Markdown cell or paragraph: HtmlText, a line break as a space, and
// the characters that make links, images, emphasis, code or a table cell
// (\ ` * _ [ ] ! | # < >) taken literally, so that no markup is formed.
std::string MarkdownText(std::string_view text);

// A CSV cell a spreadsheet reads as text: one that starts with = + - @, a
// tab or a carriage return gets a leading ' (no formula is run); quoted
// when it holds a comma, a quote or a line break.
std::string CsvTextCell(std::string_view text);

}  // namespace tarvex_cli

#endif  // TARVEX_TOOLS_LUG_TEXT_H
