#pragma once
// One pass of a window's layout by explicit formulas in twips, and the
// small measures its steps share: a designed length as a control that keeps
// it stands, a designed row height grown with the display font, the width
// a label's text needs, and whether a control shows itself.

#include <limits>
#include <unordered_map>

class DataGrid;
class QLabel;
class QWidget;

// A coordinate that a step leaves as it stands.
inline constexpr double kKeep = std::numeric_limits<double>::quiet_NaN();

// A control's own visibility, whether or not its window is on screen.
bool Shown(const QWidget* w);

// A designed length as a control that keeps it stands: in whole pixels.
double Snapped(const QWidget* w, double twips);

// A designed height, grown with the control's font (text_room.h), in
// whole pixels while the font keeps the design.
double RowTwips(const QWidget* w, double designTwips);

// The width in twips a label needs for its text on one line.
double LabelNeedTwips(const QLabel* label);

// One layout pass. It remembers the exact twips of every control it placed,
// so later steps of the same pass compute from those rather than from the
// whole pixels the controls were rounded to.
class LayoutPass {
public:
    double L(const QWidget* w) const { return Get(w).l; }
    double T(const QWidget* w) const { return Get(w).t; }
    double W(const QWidget* w) const { return Get(w).w; }
    double H(const QWidget* w) const { return Get(w).h; }
    double Right(const QWidget* w) const { return L(w) + W(w); }
    double Bottom(const QWidget* w) const { return T(w) + H(w); }

    // Moves and sizes a control; kKeep leaves that coordinate. A width or
    // height below zero becomes zero.
    void Move(QWidget* w, double left, double top, double width = kKeep, double height = kKeep);

    // Centres a control in its container, its size unchanged.
    void Centre(QWidget* w, const QWidget* container, double topOffset = 0);

    // Sets a column width; the twips are rounded to whole twips, half-way
    // values to the even neighbour. Columns outside the grid are ignored.
    static void ColWidth(DataGrid* grid, int col, double twips);

private:
    struct Geo {
        double l, t, w, h;
    };
    Geo Get(const QWidget* w) const;

    std::unordered_map<const QWidget*, Geo> m_placed;
};
