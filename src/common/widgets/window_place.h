#pragma once
// Where a top-level window stands: wholly inside the area its screen leaves
// for windows (the screen less the desktop's panels and docks), its frame
// included. The window system tells a window's frame only once it shows the
// window (an X11 window manager adds the frame when it maps the window), so
// a window is placed first with the best estimate of its frame
// (WindowFrame); once shown it is moved only where it, framed, reaches past
// the area, and then by the least move (ScreenPlacement).

#include <QMargins>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>

class QEvent;
class QWidget;

// The largest client size a window framed by `frame` has in `available`.
QSize ClientRoom(const QRect& available, const QMargins& frame);

// The client rectangle of a window that its frame surrounds by `frame`, in
// the available area `available`. The client is never larger than the room
// the area leaves it (ClientRoom), nor smaller than `minimum` capped by that
// room. `stored` (a client rectangle) is kept where the window, framed, lies
// wholly inside the area at a size it may take; otherwise the window takes
// stored's size (wanted's without one) within those bounds, centred in the
// area.
QRect PlaceWindow(const QRect& available, const QMargins& frame, QSize wanted, QSize minimum,
                  const std::optional<QRect>& stored = std::nullopt);

// The client rectangle `client` moved the least that brings the window,
// framed by `frame`, wholly inside `available`: unchanged where it lies
// inside already; otherwise shifted, keeping its size in each direction
// where that fits, and shrunk to the room the area leaves (ClientRoom) only
// in a direction where it does not.
QRect MoveInside(const QRect& available, const QMargins& frame, const QRect& client);

// The area the desktop leaves for windows on the screen the window stands
// on (QScreen::availableGeometry).
QRect AvailableArea(const QWidget* window);
// For tests: every window takes `area` as its screen's available area; a
// null rectangle gives the screens' own back.
void SetAvailableArea(const QRect& area);

// The frame the window system draws around a top-level window: its own once
// it is shown framed; until then the frame of another framed window on show
// (a window system frames its windows alike); none while nothing is known,
// and none for a frameless window.
QMargins WindowFrame(const QWidget* window);

// Keeps one top-level window inside the available area, frame included.
// Before it is shown the window is centred with the best estimate of its
// frame. Once shown, it learns its frame whenever the window system reports
// or changes it (showing, moving, resizing, a change of state, activation)
// and is moved only where it, framed, reaches past the area: by the least
// move (MoveInside), or, as it leaves the maximised state, to the bounds it
// is restored to where they fit and else centred once (PlaceWindow). A
// maximised, minimised or full-screen window is left to the window system.
class ScreenPlacement {
public:
    // The smallest client size of the window inside a given frame.
    using MinimumClient = std::function<QSize(const QMargins& frame)>;
    // The frame the window system reports for the window (WindowFrame;
    // tests give frames a platform cannot simulate).
    using FrameOf = std::function<QMargins(const QWidget* window)>;
    explicit ScreenPlacement(MinimumClient minimum, FrameOf frameOf = WindowFrame);

    // Centres the window, not yet shown, at the outer size `outer` (frame
    // included), no smaller than its smallest size and no larger than the
    // area allows.
    void Centre(QWidget* window, QSize outer);
    // To be called from the window's event() with every event it receives.
    // The window is placed at once when it is shown; after a move, a resize,
    // a change of state or an activation once the window system has
    // delivered what it had queued, for a move and a resize arrive as two
    // events and a change of state before the bounds it brings.
    void WindowEvent(QWidget* window, const QEvent* event);

private:
    // What the window system showed of a window last seen maximised or full
    // screen: its client rectangle and frame.
    struct Seen {
        QRect client;
        QMargins frame;
        bool operator==(const Seen&) const = default;
    };
    struct Move {
        QRect from;
        QRect to;
    };

    void CheckLater(QWidget* window);
    void Check(QWidget* window);
    void SetMinimum(QWidget* window, const QRect& area, const QMargins& frame);

    MinimumClient m_minimum;
    FrameOf m_frameOf;
    QMargins m_frame;                // the frame last learnt in the normal state
    std::optional<Seen> m_maximised; // the window as last seen maximised
    bool m_restoring = false;        // left the maximised state, not yet placed
    bool m_checkPending = false;
    // The last move made; not asked again from the same place, so a window
    // system that keeps the window where it was is not fought.
    std::optional<Move> m_lastMove;
};
