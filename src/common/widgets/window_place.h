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
#include <memory>
#include <optional>

class QEvent;
class QTimer;
class QWidget;

// The largest client size a window framed by `frame` has in `available`.
QSize ClientRoom(const QRect& available, const QMargins& frame);

// Whether a window at the client rectangle `client`, framed by `frame`, lies
// wholly inside `available` at a size it may take: no smaller than
// `minimum` capped by the room the area leaves it (ClientRoom).
bool FitsInside(const QRect& available, const QMargins& frame, QSize minimum, const QRect& client);

// The client rectangle of a window that its frame surrounds by `frame`, in
// the available area `available`. The client is never larger than the room
// the area leaves it (ClientRoom), nor smaller than `minimum` capped by that
// room. `stored` (a client rectangle) is kept where it fits (FitsInside);
// otherwise the window takes stored's size (wanted's without one) within
// those bounds, centred in the area.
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
// and is moved only where it, framed, reaches past the area, by the least
// move (MoveInside), every time the user takes it there; a window system
// that puts it back where it was is not asked again. A maximised, minimised
// or full-screen window is left to the window system.
//
// The program gives a window its outer size (the settings file's, the
// size it centres it at): until the window system reports the frame, that
// outer size is kept, so a frame learnt later is taken out of the client,
// not added around it.
//
// A restore belongs to the window system: as a window leaves the maximised
// state, it takes the bounds the window system restores where those,
// framed, lie inside the area. Where they do not, or are the maximised
// bounds themselves (a window manager may restore a window it mapped
// maximised to them), the window takes its normal bounds, the ones the
// program gave it or last saw in the normal state, where those fit; only
// where neither fits is it centred once (PlaceWindow). A window manager may
// bring a restore as a move and a resize in separate turns of the event
// loop, so the window is judged only once the whole restore has arrived:
// when it is back at the bounds it had in the normal state, or else once
// the window system has been quiet for a while (kRestoreQuietMs).
class ScreenPlacement {
public:
    // How long the window system must stay quiet before a restore that did
    // not bring the window back to its normal bounds counts as whole.
    static constexpr int kRestoreQuietMs = 300;

    // The smallest client size of the window inside a given frame.
    using MinimumClient = std::function<QSize(const QMargins& frame)>;
    // The frame the window system reports for the window (WindowFrame;
    // tests give frames a platform cannot simulate).
    using FrameOf = std::function<QMargins(const QWidget* window)>;
    explicit ScreenPlacement(MinimumClient minimum, FrameOf frameOf = WindowFrame);
    ~ScreenPlacement();
    ScreenPlacement(const ScreenPlacement&) = delete;
    ScreenPlacement& operator=(const ScreenPlacement&) = delete;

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

    // The outer size (frame included) of the window's normal bounds: the
    // bounds it has in the normal state, or, while maximised or minimised,
    // the ones it had before and is restored to.
    QSize NormalFrameSize(const QWidget* window) const;
    // Gives the window the outer size `outer` in its normal bounds, keeping
    // their top left corner. A shown window that is maximised or minimised
    // keeps the bounds the window system restores.
    void SetNormalFrameSize(QWidget* window, QSize outer);
    // Sets the window's smallest client size: the one it asks for (in the
    // display font) within the frame of its normal state, capped by the room
    // the area leaves; and returns it. The one place that sets it.
    QSize ApplyMinimum(QWidget* window);

private:
    void CheckLater(QWidget* window);
    // Judges the window; `quiet` once the window system has been quiet for
    // kRestoreQuietMs during a restore.
    void Check(QWidget* window, bool quiet = false);
    // A restore starts, or goes on arriving: it is judged once whole, or
    // once the window system has been quiet (the timer starts again).
    void AwaitRestore(QWidget* window);
    void EndRestore();
    // The frame the window system reports, or the one known for the normal
    // state while it reports none (it has not framed the window yet).
    QMargins FrameNow(const QWidget* window) const;

    MinimumClient m_minimum;
    FrameOf m_frameOf;
    // The frame of the normal state: the estimate until the window system
    // reports one, then the last one it reported in that state.
    QMargins m_frame;
    // The client rectangle of the normal state: where the window was last
    // placed or judged in it, and so where a window manager restores it.
    std::optional<QRect> m_normal;
    // The client rectangle the window system gave the window while it was
    // last maximised (or full screen): a restore that brings it back has
    // restored nothing.
    std::optional<QRect> m_maximised;
    // The window has the outer size the program gave it (m_normal's size
    // within m_frame); a frame reported later keeps that outer size.
    bool m_outerGiven = false;
    // Left the maximised state, not yet judged: the timer runs meanwhile,
    // so the window system falling quiet judges it.
    bool m_restoring = false;
    std::unique_ptr<QTimer> m_quiet;
    bool m_checkPending = false;
    // The last move made; not asked again from the same place, so a window
    // system that keeps the window where it was is not fought. Forgotten
    // once the window is seen at other bounds than the two of the move, and
    // at a change of state or an activation.
    struct Move {
        QRect from;
        QRect to;
    };
    std::optional<Move> m_lastMove;
};

// For tests: how many windows wait for the window system to fall quiet
// before they judge a restore.
int RestoresAwaited();
