#include "common/widgets/window_place.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

QRect& AreaForTests()
{
    static QRect area;
    return area;
}

bool Frameless(const QWidget* w)
{
    const Qt::WindowType type = w->windowType();
    return w->windowFlags().testFlag(Qt::FramelessWindowHint) || type == Qt::SplashScreen || type == Qt::Popup
           || type == Qt::ToolTip;
}

// The frame as the window system reports it now (none before it frames the
// window).
QMargins ReportedFrame(const QWidget* w)
{
    const QRect client = w->geometry();
    const QRect outer = w->frameGeometry();
    return QMargins(client.left() - outer.left(), client.top() - outer.top(), outer.right() - client.right(),
                    outer.bottom() - client.bottom());
}

} // namespace

QSize ClientRoom(const QRect& available, const QMargins& frame)
{
    return QSize(std::max(0, available.width() - frame.left() - frame.right()),
                 std::max(0, available.height() - frame.top() - frame.bottom()));
}

QRect PlaceWindow(const QRect& available, const QMargins& frame, QSize wanted, QSize minimum,
                  const std::optional<QRect>& stored)
{
    const QSize room = ClientRoom(available, frame);
    const QSize least = minimum.boundedTo(room);
    if (stored && stored->width() >= least.width() && stored->height() >= least.height()
        && available.contains(stored->marginsAdded(frame)))
        return *stored;
    const QSize size = (stored ? stored->size() : wanted).expandedTo(least).boundedTo(room);
    const QSize outer = size.grownBy(frame);
    const QPoint at(available.left() + (available.width() - outer.width()) / 2 + frame.left(),
                    available.top() + (available.height() - outer.height()) / 2 + frame.top());
    return QRect(at, size);
}

QRect AvailableArea(const QWidget* window)
{
    if (!AreaForTests().isNull())
        return AreaForTests();
    const QScreen* screen = window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void SetAvailableArea(const QRect& area)
{
    AreaForTests() = area;
}

QMargins WindowFrame(const QWidget* window)
{
    if (Frameless(window))
        return {};
    if (window->isVisible()) {
        const QMargins own = ReportedFrame(window);
        if (!own.isNull())
            return own;
    }
    // A maximised window may wear a thinner frame; only a window in its
    // normal state tells the frame of another.
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == window || !other->isVisible() || Frameless(other) || other->windowState() != Qt::WindowNoState)
            continue;
        const QMargins frame = ReportedFrame(other);
        if (!frame.isNull())
            return frame;
    }
    return {};
}

ScreenPlacement::ScreenPlacement(MinimumClient minimum) : m_minimum(std::move(minimum)) {}

void ScreenPlacement::Centre(QWidget* window, QSize outer)
{
    Place(window, WindowFrame(window), outer, std::nullopt);
}

void ScreenPlacement::FrameShown(QWidget* window)
{
    if (window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QMargins frame = WindowFrame(window);
    if (frame == m_frame)
        return;
    // The outer rectangle the window was placed at, now filled with the
    // real frame.
    const QRect outer = window->geometry().marginsAdded(m_frame);
    Place(window, frame, outer.size(), outer.marginsRemoved(frame));
}

void ScreenPlacement::Place(QWidget* window, const QMargins& frame, QSize outer, const std::optional<QRect>& stored)
{
    const QRect area = AvailableArea(window);
    const QSize minimum = m_minimum(frame).boundedTo(ClientRoom(area, frame));
    m_frame = frame;
    // The smallest size first: the window system holds a window to it.
    window->setMinimumSize(minimum);
    window->setGeometry(PlaceWindow(area, frame, outer.shrunkBy(frame), minimum, stored));
}
