#pragma once

#include <QString>

// Texts that come from a station are somebody else's: any length, any characters. What the client draws of them is
// bounded, so that a huge text cannot hold the event loop while it is laid out, and isolated where it stands beside
// our own words, so that its right-to-left marks cannot turn the rest of the line around. The data itself stays
// whole; only what is drawn is cut.
namespace StationText {

// Long enough for a text of a few thousand characters (an alert's message, a product's introduction) to show whole;
// short enough to lay out in a few milliseconds even as a single word or one line break after another. A text meant
// to be read at any length (a notice, a message) is not cut: a progressive WrappedLabel bounds the work instead.
constexpr qsizetype kMaxLength = 4000;
// A line that is not wrapped shows only what fits the screen's width, but Qt draws every glyph of it (each new one
// rasterised): far fewer than a notice's worth is more than a phone's width ever shows.
constexpr qsizetype kMaxLineLength = 200;

// The text itself up to maxLength characters, else its first characters and "…" (never half a surrogate pair).
QString bounded(const QString& text, qsizetype maxLength = kMaxLength);
// The bounded text with each of its lines also cut at maxLineLength (with "…"): for a label that does not wrap.
QString boundedLines(const QString& text, qsizetype maxLength = kMaxLength, qsizetype maxLineLength = kMaxLineLength);
// The bounded text on one line, each of its line breaks shown as a blank (joinedLines): for a place that draws a
// single line.
QString oneLine(const QString& text, qsizetype maxLength = kMaxLineLength);
// The text with each line break (CR LF, LF, CR, a line or paragraph separator) as one blank.
QString joinedLines(const QString& text);
// The bounded text between a first-strong isolate and its closing mark: whatever direction marks it holds end
// with it.
QString isolated(const QString& text, qsizetype maxLength = kMaxLength);

} // namespace StationText
