// Where a window stands: wholly inside the area the desktop leaves for
// windows, its frame included, whatever size it wants, the smallest size it
// may take and the bounds it had; and placed again, frame inside, once the
// window system shows the frame it could only estimate before.
#include "common/widgets/window_place.h"
#include "screen_area.h"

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

// Placed before the window system has framed it, the window takes the whole
// area as its client; once shown framed it is placed again with the frame
// inside the area. A window moved after that stays where it was put.
TEST(ScreenPlacement, FrameShownLaterEndsInsideTheArea)
{
    ScreenAreaGuard area(kArea);
    QWidget window;
    ScreenPlacement placement([](const QMargins&) { return QSize(300, 200); });
    placement.Centre(&window, kArea.size());
    EXPECT_EQ(window.geometry(), kArea);

    window.show();
    placement.FrameShown(&window);
    const QMargins frame = WindowFrame(&window);
    ASSERT_FALSE(frame.isNull()) << "the platform frames no window";
    EXPECT_EQ(window.frameGeometry(), kArea);
    EXPECT_EQ(window.minimumSize(), QSize(300, 200));

    const QRect moved(200, 300, 400, 300);
    window.setGeometry(moved);
    placement.FrameShown(&window);
    EXPECT_EQ(window.geometry(), moved);

    // A window not yet shown expects the frame of the one on show; a
    // frameless one none.
    const QWidget other;
    EXPECT_EQ(WindowFrame(&other), frame);
    const QWidget splash(nullptr, Qt::FramelessWindowHint);
    EXPECT_TRUE(WindowFrame(&splash).isNull());
}
