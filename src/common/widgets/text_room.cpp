/*
 * Measures texts in a control's own font and converts the pixel results to twips. TextGrowth
 * compares a line of that font with the design line of kDesignLineTwips, and the grown sizes are
 * multiplied by it.
 */
#include "common/widgets/text_room.h"

#include "common/widgets/twips_geometry.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

double TextLineTwips(const QWidget* w)
{
    return TwipsAt(w, w->fontMetrics().height());
}

double TextWidthTwips(const QWidget* w, const QString& text)
{
    return TwipsAt(w, w->fontMetrics().horizontalAdvance(text));
}

double TextGrowth(const QWidget* w)
{
    // A line of 315 twips gives 1.5; a line of 180 twips gives 1, so a smaller font keeps the
    // design.
    return std::max(1.0, TextLineTwips(w) / kDesignLineTwips);
}

double GrownTwips(const QWidget* w, double designTwips)
{
    return designTwips * TextGrowth(w);
}

void SetFontThroughout(QWidget* w, const QFont& font)
{
    w->setFont(font);
    for (QWidget* control : w->findChildren<QWidget*>())
        control->setFont(font);
}

QSizeF GrownWindowTwips(const QWidget* w, QSizeF design, QSizeF most)
{
    const double growth = TextGrowth(w);
    // Each dimension is capped separately, so a window can grow in one direction and stop at most
    // in the other.
    return QSizeF(std::min(design.width() * growth, most.width()), std::min(design.height() * growth, most.height()));
}

double LabelWidthTwips(const QLabel* label, const QString& text)
{
    const QFontMetrics fm = label->fontMetrics();
    // A framed label without an indent of its own indents its text by half
    // an "x", as QLabel draws it.
    int indent = label->indent();
    if (indent < 0)
        indent = label->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    const int px = fm.horizontalAdvance(text) + 2 * label->frameWidth() + 2 * label->margin() + indent;
    return TwipsAt(label, px);
}
