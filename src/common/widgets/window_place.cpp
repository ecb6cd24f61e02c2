#include "common/widgets/window_place.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>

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
// window). Asked of the platform window: the widget's frame geometry is
// brought up to date only when the widget next moves or resizes, and a
// window manager may report the frame later than that.
QMargins ReportedFrame(const QWidget* w)
{
    const QWindow* handle = w->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

// The states in which the window system alone decides a window's bounds.
constexpr Qt::WindowStates kSystemBounds = Qt::WindowMaximized | Qt::WindowFullScreen;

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

QRect MoveInside(const QRect& available, const QMargins& frame, const QRect& client)
{
    if (available.contains(client.marginsAdded(frame)))
        return client;
    const QSize size = client.size().boundedTo(ClientRoom(available, frame));
    const QRect outer = QRect(client.topLeft(), size).marginsAdded(frame);
    // The nearest start of an extent that lies within the area's, its
    // first edge first where it cannot.
    const auto within = [](int start, int extent, int areaStart, int areaExtent) {
        return std::max(areaStart, std::min(start, areaStart + areaExtent - extent));
    };
    const QPoint shift(within(outer.left(), outer.width(), available.left(), available.width()) - outer.left(),
                       within(outer.top(), outer.height(), available.top(), available.height()) - outer.top());
    return QRect(client.topLeft() + shift, size);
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

ScreenPlacement::ScreenPlacement(MinimumClient minimum, FrameOf frameOf)
    : m_minimum(std::move(minimum)), m_frameOf(std::move(frameOf))
{
}

void ScreenPlacement::Centre(QWidget* window, QSize outer)
{
    const QRect area = AvailableArea(window);
    m_frame = m_frameOf(window);
    // The smallest size first: the window system holds a window to it.
    SetMinimum(window, area, m_frame);
    window->setGeometry(PlaceWindow(area, m_frame, outer.shrunkBy(m_frame), window->minimumSize()));
}

void ScreenPlacement::WindowEvent(QWidget* window, const QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        // Shown by the program: its bounds are the ones it gave.
        Check(window);
        return;
    case QEvent::WindowStateChange: {
        const Qt::WindowStates was = static_cast<const QWindowStateChangeEvent*>(event)->oldState();
        if (window->isVisible() && (was & kSystemBounds)
            && !(window->windowState() & (kSystemBounds | Qt::WindowMinimized)))
            m_restoring = true;
        m_lastMove.reset();
        break;
    }
    case QEvent::WindowActivate:
        m_lastMove.reset();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        break;
    default:
        return;
    }
    if (window->isVisible() && (window->windowState() & kSystemBounds))
        m_maximised = Seen{window->geometry(), m_frameOf(window)};
    CheckLater(window);
}

void ScreenPlacement::CheckLater(QWidget* window)
{
    if (m_checkPending || !window->isVisible())
        return;
    m_checkPending = true;
    QMetaObject::invokeMethod(
        window,
        [this, window] {
            m_checkPending = false;
            Check(window);
        },
        Qt::QueuedConnection);
}

void ScreenPlacement::Check(QWidget* window)
{
    const Qt::WindowStates state = window->windowState();
    if (!window->isVisible() || (state & Qt::WindowMinimized))
        return;
    const QMargins frame = m_frameOf(window);
    if (state & kSystemBounds) {
        m_maximised = Seen{window->geometry(), frame};
        m_restoring = false;
        return;
    }
    const QRect area = AvailableArea(window);
    if (frame != m_frame) {
        m_frame = frame;
        SetMinimum(window, area, frame);
    }
    const QRect client = window->geometry();
    QRect target;
    if (m_restoring) {
        // Still at its maximised bounds, which lie inside the area: the
        // window system has yet to tell the bounds it restores.
        if (m_maximised == Seen{client, frame} && area.contains(client.marginsAdded(frame)))
            return;
        m_restoring = false;
        target = PlaceWindow(area, frame, client.size(), window->minimumSize(), client);
    } else {
        target = MoveInside(area, frame, client);
    }
    if (target == client || (m_lastMove && m_lastMove->from == client && m_lastMove->to == target))
        return;
    m_lastMove = Move{client, target};
    window->setGeometry(target);
}

void ScreenPlacement::SetMinimum(QWidget* window, const QRect& area, const QMargins& frame)
{
    window->setMinimumSize(m_minimum(frame).boundedTo(ClientRoom(area, frame)));
}
