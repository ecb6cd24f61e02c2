#include "common/widgets/window_place.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <QTimer>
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

bool FitsInside(const QRect& available, const QMargins& frame, QSize minimum, const QRect& client)
{
    const QSize least = minimum.boundedTo(ClientRoom(available, frame));
    return client.width() >= least.width() && client.height() >= least.height()
           && available.contains(client.marginsAdded(frame));
}

QRect PlaceWindow(const QRect& available, const QMargins& frame, QSize wanted, QSize minimum,
                  const std::optional<QRect>& stored)
{
    if (stored && FitsInside(available, frame, minimum, *stored))
        return *stored;
    const QSize room = ClientRoom(available, frame);
    const QSize least = minimum.boundedTo(room);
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

namespace {

int& RestoresAwaitedCount()
{
    static int count = 0;
    return count;
}

// The states in which the window system keeps the window's bounds for
// itself.
constexpr Qt::WindowStates kNotNormal = kSystemBounds | Qt::WindowMinimized;

} // namespace

int RestoresAwaited()
{
    return RestoresAwaitedCount();
}

ScreenPlacement::ScreenPlacement(MinimumClient minimum, FrameOf frameOf)
    : m_minimum(std::move(minimum)), m_frameOf(std::move(frameOf))
{
}

ScreenPlacement::~ScreenPlacement()
{
    EndRestore();
}

void ScreenPlacement::Centre(QWidget* window, QSize outer)
{
    const QRect area = AvailableArea(window);
    m_frame = m_frameOf(window);
    // The smallest size first: the window system holds a window to it.
    ApplyMinimum(window);
    const QRect client = PlaceWindow(area, m_frame, outer.shrunkBy(m_frame), window->minimumSize());
    window->setGeometry(client);
    m_normal = client;
    m_outerGiven = true;
}

void ScreenPlacement::WindowEvent(QWidget* window, const QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        // Shown by the program: its bounds are the ones it gave.
        EndRestore();
        Check(window);
        return;
    case QEvent::WindowStateChange: {
        const Qt::WindowStates was = static_cast<const QWindowStateChangeEvent*>(event)->oldState();
        if (window->isVisible() && (was & kSystemBounds) && !(window->windowState() & kNotNormal))
            AwaitRestore(window);
        m_lastMove.reset();
        break;
    }
    case QEvent::WindowActivate:
        m_lastMove.reset();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        // A restore is still arriving while the window system moves it.
        if (m_restoring)
            AwaitRestore(window);
        break;
    default:
        return;
    }
    CheckLater(window);
}

QSize ScreenPlacement::NormalFrameSize(const QWidget* window) const
{
    if (window->isVisible() && !(window->windowState() & kNotNormal))
        return window->size().grownBy(FrameNow(window));
    return (m_normal ? m_normal->size() : window->size()).grownBy(m_frame);
}

void ScreenPlacement::SetNormalFrameSize(QWidget* window, QSize outer)
{
    const bool shown = window->isVisible();
    if (shown && (window->windowState() & kNotNormal))
        return;
    if (!shown)
        m_frame = m_frameOf(window);
    const QSize client = outer.shrunkBy(m_frame).expandedTo(QSize(1, 1));
    m_normal = QRect(window->geometry().topLeft(), client);
    m_outerGiven = true;
    window->resize(client);
}

QSize ScreenPlacement::ApplyMinimum(QWidget* window)
{
    const QSize minimum = m_minimum(m_frame).boundedTo(ClientRoom(AvailableArea(window), m_frame));
    if (window->minimumSize() != minimum)
        window->setMinimumSize(minimum);
    return minimum;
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

void ScreenPlacement::AwaitRestore(QWidget* window)
{
    if (!m_quiet) {
        m_quiet = std::make_unique<QTimer>();
        m_quiet->setSingleShot(true);
        m_quiet->setInterval(kRestoreQuietMs);
        QObject::connect(m_quiet.get(), &QTimer::timeout, window, [this, window] { Check(window, true); });
    }
    if (!m_restoring) {
        m_restoring = true;
        ++RestoresAwaitedCount();
    }
    m_quiet->start();
}

void ScreenPlacement::EndRestore()
{
    if (!m_restoring)
        return;
    m_restoring = false;
    --RestoresAwaitedCount();
    m_quiet->stop();
}

QMargins ScreenPlacement::FrameNow(const QWidget* window) const
{
    // A framed window that reports no frame has not been told it yet.
    const QMargins frame = m_frameOf(window);
    return frame.isNull() ? m_frame : frame;
}

void ScreenPlacement::Check(QWidget* window, bool quiet)
{
    const Qt::WindowStates state = window->windowState();
    if (!window->isVisible() || (state & Qt::WindowMinimized)) {
        // A restore the window system left unfinished while the window
        // went out of sight is not judged any more.
        if (quiet)
            EndRestore();
        return;
    }
    if (state & kSystemBounds) {
        // The bounds a window shown maximised was given are its normal
        // bounds, taken where a restore brings bounds that do not fit.
        if (!m_normal && window->normalGeometry().isValid())
            m_normal = window->normalGeometry();
        m_maximised = window->geometry();
        EndRestore();
        return;
    }
    const QRect client = window->geometry();
    const bool restored = m_restoring;
    if (m_restoring) {
        // A restore is whole once the window is back at its normal bounds;
        // bounds between them and the maximised ones are a part of it (a
        // move without its resize, or the other way round), and any other
        // bounds count once the window system has fallen quiet.
        if (!quiet && client != m_normal)
            return;
        EndRestore();
    }
    const QRect area = AvailableArea(window);
    const QMargins frame = FrameNow(window);
    // The normal bounds, where the window was last placed or judged, in the
    // frame now known: the outer size the program gave is kept, so a frame
    // learnt later is taken out of the client and the outer rectangle stays
    // where it was.
    std::optional<QRect> normal = m_normal;
    if (normal && m_outerGiven)
        normal = normal->marginsAdded(m_frame).marginsRemoved(frame);
    const bool outerWasGiven = m_outerGiven;
    if (m_outerGiven && m_normal && client.size() != m_normal->size())
        m_outerGiven = false;
    QRect wanted = client;
    if (frame != m_frame) {
        // A window still where it was placed keeps its outer rectangle
        // there; one moved since keeps its outer size.
        if (m_outerGiven)
            wanted = client.topLeft() == m_normal->topLeft() ? *normal : QRect(client.topLeft(), normal->size());
        m_frame = frame;
        ApplyMinimum(window);
    }
    QRect target;
    if (!restored) {
        target = MoveInside(area, frame, wanted);
    } else if ((client == m_maximised || !FitsInside(area, frame, window->minimumSize(), wanted)) && normal
               && FitsInside(area, frame, window->minimumSize(), *normal)) {
        // A window manager may restore a window it mapped maximised to the
        // maximised bounds, which then bring nothing back, or do not fit in
        // the normal state's frame: the window takes its normal bounds
        // instead, where it was or centred at its size.
        target = *normal;
        m_outerGiven = outerWasGiven;
    } else {
        // Restored bounds that fit are kept; where neither they nor the
        // normal bounds fit, the window is centred once.
        target = PlaceWindow(area, frame, wanted.size(), window->minimumSize(), wanted);
    }
    // The last move is remembered only while the window stays at the bounds
    // it was moved from or to: a window system that puts it back where it
    // was is not fought. Seen anywhere else, it has been moved since (the
    // user drags it), and it is brought inside again wherever it goes.
    if (m_lastMove && client != m_lastMove->from && client != m_lastMove->to)
        m_lastMove.reset();
    if (target == client || (m_lastMove && m_lastMove->from == client && m_lastMove->to == target)) {
        m_normal = client;
        return;
    }
    m_lastMove = Move{client, target};
    m_normal = target;
    window->setGeometry(target);
}
