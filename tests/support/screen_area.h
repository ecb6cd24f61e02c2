#pragma once
#include "common/widgets/window_place.h"

#include <QCoreApplication>
#include <QRect>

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
// its own).
inline void SettlePlacement()
{
    for (int round = 0; round < 8; ++round)
        QCoreApplication::processEvents();
}
