#pragma once
#include "common/widgets/window_place.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QRect>
#include <QTimer>

#include <ostream>

// Rectangles as a test reads them in a failure: x,y widthxheight.
inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}

// The available area every window takes as its screen's for the lifetime of
// the guard (the offscreen platform's screen has no desktop panel and is
// not the size a test means); the screens' own afterwards.
class ScreenAreaGuard {
public:
    explicit ScreenAreaGuard(const QRect& area) { SetAvailableArea(area); }
    ~ScreenAreaGuard() { SetAvailableArea(QRect()); }
    ScreenAreaGuard(const ScreenAreaGuard&) = delete;
    ScreenAreaGuard& operator=(const ScreenAreaGuard&) = delete;
};

// Lets the window system deliver what it has queued and the windows place
// themselves in answer, round after round (a window places itself once the
// window system's events have arrived, and a move it makes brings events of
// its own); a window that waits for the window system to fall quiet before
// it judges a restore is waited for too.
inline void SettlePlacement()
{
    const auto rounds = [] {
        for (int round = 0; round < 8; ++round)
            QCoreApplication::processEvents();
    };
    rounds();
    // A bound, not a measure: a restore is judged at most a quiet period
    // after the window system's last event.
    QDeadlineTimer bound(10 * ScreenPlacement::kRestoreQuietMs);
    while (RestoresAwaited() > 0 && !bound.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(ScreenPlacement::kRestoreQuietMs / 10, &loop, &QEventLoop::quit);
        loop.exec();
        rounds();
    }
}
