#pragma once
#include "common/widgets/window_place.h"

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
