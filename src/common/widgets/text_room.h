#pragma once
// Room for texts in a control's own font. The panels' design sizes are for
// the default display font, whose line stands 210 twips high (9 pt Sans
// Serif at 96 dpi). A taller font makes the height of a text row, and the
// step from one row to the next, grow by the same factor, so the rows keep
// their proportions; a smaller font keeps the design. Widths come from the
// texts themselves (button_caption.h for buttons).

#include <QSizeF>

class QFont;
class QLabel;
class QString;
class QWidget;

// The height of a line of the design's font, in twips.
constexpr double kDesignLineTwips = 210;

// How many times taller than a line of the design's font a line of w's
// font stands; never below 1.
double TextGrowth(const QWidget* w);
// A designed height or row step in twips, grown as w's text lines grow.
double GrownTwips(const QWidget* w, double designTwips);

// Gives w and every control in it the font, each its own: under the main
// window's style sheet a control takes the application's font, not its
// parent's, so a window's font alone would not reach its controls.
void SetFontThroughout(QWidget* w, const QFont& font);

// The smallest size of a window designed for design (in twips) in the
// default font, when w shows the window's font: grown as a line of it grows,
// so that the window's texts keep their room, yet never larger than most
// (in twips: the room the screen's available area leaves the window).
QSizeF GrownWindowTwips(const QWidget* w, QSizeF design, QSizeF most);

// The height of one line of w's text, in twips.
double TextLineTwips(const QWidget* w);
// The width in twips of a text in w's font.
double TextWidthTwips(const QWidget* w, const QString& text);
// The width in twips a label needs to show text on one line: its frame,
// margins and indent included.
double LabelWidthTwips(const QLabel* label, const QString& text);
