#pragma once
// Where a top-level window stands: wholly inside the area its screen leaves
// for windows (the screen less the desktop's panels and docks), its frame
// included. The window system tells a window's frame only once it shows the
// window (an X11 window manager adds the frame when it maps the window), so
// a window is placed first with the best estimate of its frame
// (WindowFrame), and again once its real frame differs from the one it was
// placed with (ScreenPlacement).

#include <QMargins>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>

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

// Keeps one top-level window inside the available area, frame included: it
// is placed with the best estimate of its frame, and placed again when the
// frame turns out otherwise.
class ScreenPlacement {
public:
    // The smallest client size of the window inside a given frame.
    using MinimumClient = std::function<QSize(const QMargins& frame)>;
    explicit ScreenPlacement(MinimumClient minimum);

    // Centres the window at the outer size `outer` (frame included), no
    // smaller than its smallest size and no larger than the area allows.
    void Centre(QWidget* window, QSize outer);
    // Where the window's frame is no longer the one it was placed with (the
    // window system has shown the real one), keeps the window's outer
    // rectangle where it still lies inside the area at a size the window may
    // take, else centres it. A maximised, minimised or full-screen window is
    // left to the window system. Called on showing and on activation.
    void FrameShown(QWidget* window);

private:
    void Place(QWidget* window, const QMargins& frame, QSize outer, const std::optional<QRect>& stored);

    MinimumClient m_minimum;
    QMargins m_frame; // the frame the window was last placed with
};
