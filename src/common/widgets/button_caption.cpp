#include "common/widgets/button_caption.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>

int CaptionMargin(const QFontMetrics& metrics)
{
    return metrics.horizontalAdvance(QLatin1Char('x'));
}

namespace {

// The frame the style draws around a button's contents: width and height.
QSize ButtonFrame(const QPushButton& button, const QString& caption)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = caption;
    option.rect = QRect(0, 0, 1000, 1000);
    const QRect inside = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    return {option.rect.width() - inside.width(), option.rect.height() - inside.height()};
}

QString Shown(const QString& caption)
{
    return QString(caption).replace(QLatin1String("&&"), QLatin1String("&"));
}

} // namespace

int ButtonWidthFor(const QPushButton& button, const QString& caption)
{
    const QFontMetrics fm = button.fontMetrics();
    // The text's advance in whole pixels, rounded up, so that a caption
    // given exactly this room is never broken onto a second line.
    const int text = static_cast<int>(std::ceil(QFontMetricsF(button.font()).horizontalAdvance(Shown(caption))));
    return ButtonFrame(button, caption).width() + text + 2 * CaptionMargin(fm);
}

int ButtonHeightFor(const QPushButton& button, const QString& caption, int width)
{
    const QFontMetrics fm = button.fontMetrics();
    const QSize frame = ButtonFrame(button, caption);
    const int room = std::max(1, width - frame.width() - 2 * CaptionMargin(fm));
    const QRect lines = fm.boundingRect(QRect(0, 0, room, 100000), Qt::AlignCenter | Qt::TextWordWrap, Shown(caption));
    return frame.height() + lines.height();
}
