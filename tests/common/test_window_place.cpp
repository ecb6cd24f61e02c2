// Where a window stands: wholly inside the area the desktop leaves for
// windows, its frame included, whatever size it wants, the smallest size it
// may take and the bounds it had; and, once shown, moved only to bring it,
// framed, back inside the area, by the least move: after the window system
// shows a frame it could only estimate before, after a maximised window is
// restored, after the user moves it. An activation moves no window that
// lies inside.
#include "common/widgets/window_place.h"
#include "screen_area.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace {

// A 1024 x 768 screen whose desktop keeps a panel of 30 pixels at the top.
const QRect kArea(0, 30, 1024, 738);

} // namespace

TEST(PlaceWindow, WhollyInsideTheAvailableAreaFrameIncluded)
{
    // A title bar of 24 pixels and borders of 4: the client has 1016 x 710
    // of the area; a window of 800 x 600 centred stands at 112, 109.
    const QMargins frame(4, 24, 4, 4);
    const QRect centred(112, 109, 800, 600);
    const QRect whole(4, 54, 1016, 710);
    struct Case {
        const char* name;
        QSize wanted;
        QSize minimum;
        std::optional<QRect> stored;
        QRect expected;
    };
    const Case cases[] = {
        {"the wanted size, centred", QSize(800, 600), QSize(700, 500), std::nullopt, centred},
        {"a wanted size below the minimum takes the minimum", QSize(600, 400), QSize(800, 600), std::nullopt, centred},
        {"a wanted size beyond the area takes the area less the frame", QSize(1200, 900), QSize(700, 500),
         std::nullopt, whole},
        {"a minimum beyond the area is capped by it less the frame", QSize(600, 400), QSize(1100, 800),
         std::nullopt, whole},
        {"stored bounds that fit are kept", QSize(), QSize(700, 500), QRect(20, 60, 800, 600), QRect(20, 60, 800, 600)},
        {"stored bounds reaching past the right edge are centred", QSize(), QSize(700, 500),
         QRect(300, 200, 800, 600), centred},
        {"stored bounds whose title bar is under the panel are centred", QSize(), QSize(700, 500),
         QRect(100, 40, 800, 600), centred},
        {"stored bounds below the minimum are centred at it", QSize(), QSize(800, 600), QRect(20, 60, 700, 500),
         centred},
        {"stored bounds larger than the area take the area", QSize(), QSize(700, 500), QRect(0, 0, 1300, 1000),
         whole},
    };
    for (const Case& c : cases) {
        const QRect placed = PlaceWindow(kArea, frame, c.wanted, c.minimum, c.stored);
        EXPECT_EQ(placed, c.expected) << c.name;
        EXPECT_TRUE(kArea.contains(placed.marginsAdded(frame))) << c.name;
    }
}

TEST(MoveInside, TheLeastMoveThatBringsTheFramedWindowInside)
{
    const QMargins frame(4, 24, 4, 4);
    struct Case {
        const char* name;
        QRect client;
        QRect expected;
    };
    const Case cases[] = {
        {"a window inside stays", QRect(20, 60, 800, 600), QRect(20, 60, 800, 600)},
        {"a window touching the edges stays", QRect(4, 54, 1016, 710), QRect(4, 54, 1016, 710)},
        {"past the right edge: shifted left only", QRect(300, 100, 800, 600), QRect(220, 100, 800, 600)},
        {"title bar under the panel: shifted down only", QRect(100, 40, 800, 600), QRect(100, 54, 800, 600)},
        {"past the left and bottom edges: shifted right and up", QRect(-50, 300, 800, 600), QRect(4, 164, 800, 600)},
        {"taller than the area: shrunk in height only, at the top", QRect(100, 100, 800, 900),
         QRect(100, 54, 800, 710)},
        {"the client filling the area: shrunk to the room", QRect(0, 30, 1024, 738), QRect(4, 54, 1016, 710)},
    };
    for (const Case& c : cases) {
        const QRect moved = MoveInside(kArea, frame, c.client);
        EXPECT_EQ(moved, c.expected) << c.name;
        EXPECT_TRUE(kArea.contains(moved.marginsAdded(frame))) << c.name;
    }
}

namespace {

// A top-level window placed as the main window and the Data View window
// are: every event it receives goes to its ScreenPlacement. The window
// system's frame is the platform's, or `reported` where a test stands for a
// window manager that reports it late. While `placing` is off the window
// keeps its events from the placement, as a test prepares what the window
// system will do next.
class PlacedWindow : public QWidget {
public:
    std::optional<QMargins> reported;
    bool placing = true;
    // A window system that refuses every move away from these bounds: it
    // answers each by putting the window back in a later turn, before the
    // placement hears of the move (`answersFirst`) or after. `refused`
    // counts the moves it answered so.
    std::optional<QRect> keptAt;
    bool answersFirst = false;
    int refused = 0;
    // The smallest outer size is 310 x 230 pixels; the client's is that
    // less the frame.
    static QSize Least(const QMargins& frame) { return QSize(310, 230).shrunkBy(frame); }
    ScreenPlacement placement{Least,
                              [this](const QWidget* w) { return reported ? *reported : WindowFrame(w); }};

protected:
    bool event(QEvent* e) override
    {
        const bool refuse = (e->type() == QEvent::Move || e->type() == QEvent::Resize) && keptAt
                            && geometry() != *keptAt && !m_answerDue;
        if (refuse && answersFirst)
            Refuse();
        if (placing)
            placement.WindowEvent(this, e);
        if (refuse && !answersFirst)
            Refuse();
        return QWidget::event(e);
    }

private:
    void Refuse()
    {
        ++refused;
        m_answerDue = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_answerDue = false;
                setGeometry(*keptAt);
            },
            Qt::QueuedConnection);
    }
    bool m_answerDue = false;
};

// Lets the window system deliver what it has queued, and the windows answer,
// for a few turns of the event loop: less than a restore's quiet period.
void Turns()
{
    for (int round = 0; round < 8; ++round)
        QCoreApplication::processEvents();
}

} // namespace

// On the offscreen platform's screen of 800 x 800, whose maximised windows
// fill it and whose frame is 2 pixels wide: a window shown (maximised or
// not), then told a frame late, restored, moved by the user, ends wholly
// inside the screen, frame included, and an activation then leaves it
// where it is.
TEST(ScreenPlacement, ShownWindowsEndInsideTheAreaAndStayWhereTheyAre)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(screen, QRect(0, 0, 800, 800)) << "the offscreen platform's screen";
    ScreenAreaGuard area(screen);
    const QMargins late(4, 24, 4, 4);
    struct Case {
        const char* name;
        QSize centred;                      // centred at this outer size by Centre...
        QRect shown;                        // ... else shown at these client bounds
        bool maximised;                     // shown maximised, then restored
        std::optional<QMargins> firstFrame; // the frame reported while shown (the platform's)
        std::optional<QMargins> lateFrame;  // a frame reported later
        std::optional<QRect> moved;         // where the user then moves it
        QRect expected;
    };
    const Case cases[] = {
        {"centred filling the screen before the frame was known: shrunk to the room", QSize(800, 800), {}, false,
         {}, {}, {}, QRect(2, 2, 796, 796)},
        {"maximised at the start, restored to a client filling the screen: framed inside", QSize(800, 800), {},
         true, {}, {}, {}, QRect(2, 2, 796, 796)},
        {"maximised at the start, restored to bounds past the screen: centred once", {}, QRect(300, 500, 600, 400),
         true, {}, {}, {}, QRect(100, 200, 600, 400)},
        {"maximised at the start, restored to bounds that fit: kept", {}, QRect(100, 150, 600, 400), true, {}, {},
         {}, QRect(100, 150, 600, 400)},
        {"moved by the user inside the screen: stays", {}, QRect(100, 100, 600, 400), false, {}, {},
         QRect(150, 250, 600, 400), QRect(150, 250, 600, 400)},
        {"moved by the user past the right and bottom edges: the least shift back", {}, QRect(100, 100, 600, 400),
         false, {}, {}, QRect(500, 600, 600, 400), QRect(198, 398, 600, 400)},
        {"maximised, restored, then moved by the user: stays", {}, QRect(100, 150, 600, 400), true, {}, {},
         QRect(50, 60, 600, 400), QRect(50, 60, 600, 400)},
        {"a frame reported late that the window fits in: stays", {}, QRect(100, 100, 600, 400), false, QMargins(),
         late, {}, QRect(100, 100, 600, 400)},
        {"a frame reported late past the bottom edge: shifted up", {}, QRect(50, 100, 700, 700), false, QMargins(),
         late, {}, QRect(50, 96, 700, 700)},
        {"a frame reported late taller than the room: shrunk in height only", {}, QRect(10, 10, 790, 790), false,
         QMargins(), late, {}, QRect(6, 24, 790, 772)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlacedWindow w;
        w.reported = c.firstFrame;
        if (c.centred.isValid())
            w.placement.Centre(&w, c.centred);
        else
            w.setGeometry(c.shown);
        if (c.maximised)
            w.setWindowState(Qt::WindowMaximized);
        w.show();
        SettlePlacement();
        if (c.lateFrame) {
            // The window manager's frame comes with the bounds it tells.
            w.reported = c.lateFrame;
            QMoveEvent told(w.pos(), w.pos());
            QCoreApplication::sendEvent(&w, &told);
            SettlePlacement();
        }
        if (c.maximised) {
            ASSERT_TRUE(w.isMaximized());
            w.setWindowState(Qt::WindowNoState);
            SettlePlacement();
        }
        if (c.moved) {
            w.setGeometry(*c.moved);
            SettlePlacement();
        }
        const QMargins frame = w.reported ? *w.reported : WindowFrame(&w);
        ASSERT_FALSE(frame.isNull()) << "no frame";
        EXPECT_EQ(w.geometry(), c.expected);
        EXPECT_TRUE(screen.contains(w.geometry().marginsAdded(frame)));
        EXPECT_GE(w.width(), w.minimumWidth());
        EXPECT_GE(w.height(), w.minimumHeight());

        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&w, &activate);
        SettlePlacement();
        EXPECT_EQ(w.geometry(), c.expected) << "moved on activation";
    }
}

// The estimate of a window's frame before it is shown.
TEST(WindowFrame, AnotherShownWindowsFrameElseNone)
{
    const QWidget alone;
    EXPECT_TRUE(WindowFrame(&alone).isNull());
    QWidget shown;
    shown.show();
    const QMargins frame = WindowFrame(&shown);
    ASSERT_FALSE(frame.isNull()) << "the platform frames no window";
    // A window not yet shown expects the frame of the one on show; a
    // frameless one none.
    const QWidget other;
    EXPECT_EQ(WindowFrame(&other), frame);
    const QWidget splash(nullptr, Qt::FramelessWindowHint);
    EXPECT_TRUE(WindowFrame(&splash).isNull());
}

// A window manager brings a restore as a change of state, then a move and a
// resize in separate turns of the event loop (in either order), and may
// report the normal state's frame later still. The window is judged only
// once the whole restore has arrived: it ends at the bounds the window
// manager restored wherever they fit, else at its normal bounds where those
// fit (a window manager may restore the maximised bounds), else centred
// once; and it is not moved between the pieces. A window started maximised
// is restored to the bounds a normal start gives. The offscreen platform
// restores in one step, so the test makes the window system's own restored
// bounds the maximised ones and brings the move and the resize after them.
TEST(ScreenPlacement, ARestoreIsJudgedOnlyOnceItHasWhollyArrived)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(screen, QRect(0, 0, 800, 800)) << "the offscreen platform's screen";
    ScreenAreaGuard area(screen);
    const QMargins normalFrame(1, 20, 1, 5);
    const QMargins maximisedFrame(0, 19, 0, 0);
    const QSize startOuter(600, 450);
    const QRect before(100, 120, 560, 400);

    // Where a normal start at startOuter stands once its frame is known.
    QRect normalStart;
    {
        PlacedWindow w;
        w.placement.Centre(&w, startOuter);
        w.show();
        SettlePlacement();
        normalStart = w.geometry();
        EXPECT_EQ(w.frameGeometry().size(), startOuter) << "the outer size the program gave";
    }

    enum class Order { MoveFirst, ResizeFirst };
    // Where the window manager restores: where the window was, unless the
    // case says elsewhere or to the maximised bounds.
    const std::optional<QRect> toMaximised = QRect();
    // A desktop panel that appears while the window is maximised leaves
    // room that `before` no longer fits in.
    const QRect panelled(0, 0, 800, 500);
    struct Case {
        const char* name;
        bool startMaximised;             // started maximised at startOuter, else shown at `before`
        Order order;
        std::optional<QRect> restoredTo; // where the window manager restores (toMaximised), else where it was
        bool lateFrame;                  // the normal frame is reported after the restore
        std::optional<QRect> expected;   // else where it was restored to
        std::optional<QRect> areaLater;  // the available area from the maximised state on
    };
    const Case cases[] = {
        {"moved, then resized: back where it was", false, Order::MoveFirst, {}, false, {}, {}},
        {"resized, then moved: back where it was", false, Order::ResizeFirst, {}, false, {}, {}},
        {"the normal frame reported late: back where it was", false, Order::MoveFirst, {}, true, {}, {}},
        {"restored elsewhere inside the screen: kept there", false, Order::ResizeFirst, QRect(40, 300, 560, 400),
         false, {}, {}},
        {"restored past the screen: back where it was, after the whole restore", false, Order::MoveFirst,
         QRect(500, 600, 560, 400), false, before, {}},
        {"restored to the maximised bounds: back where it was", false, Order::ResizeFirst, toMaximised, false, before,
         {}},
        {"restored past the screen, where it was no longer fits: centred once", false, Order::MoveFirst,
         QRect(500, 600, 560, 400), false, QRect(120, 57, 560, 400), panelled},
        {"restored to the maximised bounds, where it was no longer fits: centred once, capped", false,
         Order::ResizeFirst, toMaximised, false, QRect(2, 20, 796, 475), panelled},
        {"started maximised, moved then resized: the bounds of a normal start", true, Order::MoveFirst, {}, false,
         normalStart, {}},
        {"started maximised, resized then moved: the bounds of a normal start", true, Order::ResizeFirst, {}, false,
         normalStart, {}},
        {"started maximised, restored to the maximised bounds: the bounds of a normal start", true, Order::MoveFirst,
         toMaximised, false, normalStart, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlacedWindow w;
        if (!c.startMaximised) {
            w.reported = normalFrame;
            w.setGeometry(before);
        } else {
            w.placement.Centre(&w, startOuter);
            w.setWindowState(Qt::WindowMaximized);
        }
        w.show();
        SettlePlacement();
        // Where the window manager restores: the bounds the window had in
        // the normal state (the ones a maximised start was given).
        const QRect normal = c.startMaximised ? w.normalGeometry() : w.geometry();
        ASSERT_EQ(normal, c.startMaximised ? PlaceWindow(screen, {}, startOuter, {}) : before);

        // Maximised; the window system's own restore made to leave it there.
        if (!c.startMaximised)
            w.setWindowState(Qt::WindowMaximized);
        SettlePlacement();
        ASSERT_TRUE(w.isMaximized());
        const QRect maximised = w.geometry();
        const QRect restored = c.restoredTo == toMaximised ? maximised : c.restoredTo.value_or(normal);
        if (c.areaLater)
            SetAvailableArea(*c.areaLater);
        const QRect areaNow = AvailableArea(&w);
        w.placing = false;
        w.setWindowState(Qt::WindowNoState);
        Turns();
        w.setGeometry(maximised);
        Turns();
        w.setWindowState(Qt::WindowMaximized);
        Turns();
        ASSERT_EQ(w.geometry(), maximised);
        w.placing = true;
        if (!c.startMaximised)
            w.reported = maximisedFrame;

        // The restore, piece by piece: nothing moves the window between them.
        w.setWindowState(Qt::WindowNoState);
        Turns();
        EXPECT_EQ(w.geometry(), maximised) << "moved before the window manager told the bounds";
        const QRect part = c.order == Order::MoveFirst ? QRect(restored.topLeft(), maximised.size())
                                                       : QRect(maximised.topLeft(), restored.size());
        w.setGeometry(part);
        Turns();
        EXPECT_EQ(w.geometry(), part) << "moved between the move and the resize";
        w.setGeometry(restored);
        if (!c.lateFrame) {
            if (!c.startMaximised)
                w.reported = normalFrame;
        } else {
            Turns();
            EXPECT_EQ(w.geometry(), restored);
            // The window manager's frame comes with the bounds it tells.
            w.reported = normalFrame;
            QMoveEvent told(w.pos(), w.pos());
            QCoreApplication::sendEvent(&w, &told);
        }
        SettlePlacement();

        const QRect expected = c.expected.value_or(restored);
        EXPECT_EQ(w.geometry(), expected);
        const QMargins frame = w.reported ? *w.reported : WindowFrame(&w);
        EXPECT_TRUE(areaNow.contains(w.geometry().marginsAdded(frame)));
        EXPECT_EQ(w.minimumSize(), PlacedWindow::Least(frame)) << "the smallest size in the normal state's frame";
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&w, &activate);
        SettlePlacement();
        EXPECT_EQ(w.geometry(), expected) << "moved on activation";
        SetAvailableArea(screen);
    }
}

// The user drags a window past the edges again and again, each time from
// elsewhere: it is brought inside by the least move every time. A window
// system that refuses the move (it keeps the window where the user left
// it) is asked once for each drag, not fought, whether its answer comes
// before the window looks again or after.
TEST(ScreenPlacement, AWindowDraggedPastAnEdgeIsBroughtInsideEveryTime)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(screen, QRect(0, 0, 800, 800)) << "the offscreen platform's screen";
    ScreenAreaGuard area(screen);
    const QRect past(500, 600, 600, 400);
    const QRect broughtIn(198, 398, 600, 400);
    struct Drag {
        const char* name;
        QRect to;
        QRect expected; // where an accepting window system leaves it
    };
    const Drag drags[] = {
        {"past the right and bottom edges", past, broughtIn},
        {"back inside", QRect(50, 60, 600, 400), QRect(50, 60, 600, 400)},
        {"to the same spot past the edges", past, broughtIn},
        {"elsewhere inside", QRect(150, 250, 600, 400), QRect(150, 250, 600, 400)},
        {"to the same spot again", past, broughtIn},
        // (Past the right and bottom edges only: the offscreen platform
        // itself keeps a frame from the left and top ones.)
        {"past the bottom edge", QRect(120, 700, 600, 400), QRect(120, 398, 600, 400)},
        {"to the first spot again", past, broughtIn},
    };
    enum class System { Accepts, RefusesAnsweringFirst, RefusesAnsweringAfter };
    for (const System system : {System::Accepts, System::RefusesAnsweringFirst, System::RefusesAnsweringAfter}) {
        const bool refuses = system != System::Accepts;
        PlacedWindow w;
        w.answersFirst = system == System::RefusesAnsweringFirst;
        w.setGeometry(100, 100, 600, 400);
        w.show();
        SettlePlacement();
        for (const Drag& d : drags) {
            SCOPED_TRACE(::testing::Message() << "window system " << static_cast<int>(system) << ", " << d.name);
            const int refusedBefore = w.refused;
            if (refuses)
                w.keptAt = d.to; // the window system's own move
            w.setGeometry(d.to);
            SettlePlacement();
            Turns();
            EXPECT_EQ(w.geometry(), refuses ? d.to : d.expected);
            if (refuses) {
                EXPECT_EQ(w.refused - refusedBefore, d.expected == d.to ? 0 : 1) << "moves asked";
            }
        }
    }
}
