/*
 * Lays out controls in twips and supplies the shared measures a layout's steps use. Move merges
 * the coordinates it is given with Get's, which are the exact twips this pass already recorded for
 * the control, or else its current geometry. It records the result before moving the control, so
 * later steps of the same LayoutPass work from unrounded values rather than from whole pixels.
 */
#include "common/widgets/layout_pass.h"

#include "common/widgets/grid_writer.h"
#include "common/widgets/text_room.h"
#include "common/widgets/twips_geometry.h"

#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <cmath>

bool Shown(const QWidget* w)
{
    return w->parentWidget() ? w->isVisibleTo(w->parentWidget()) : !w->isHidden();
}

double Snapped(const QWidget* w, double twips)
{
    return TwipsAt(w, PxAt(w, twips));
}

double RowTwips(const QWidget* w, double designTwips)
{
    // A font taller than the design's gives a grown height that is not snapped; otherwise the
    // design's height is snapped to whole pixels.
    return TextGrowth(w) > 1 ? GrownTwips(w, designTwips) : Snapped(w, designTwips);
}

double LabelNeedTwips(const QLabel* label)
{
    return TwipsAt(label, label->sizeHint().width());
}

void LayoutPass::Move(QWidget* w, double left, double top, double width, double height)
{
    Geo g = Get(w);
    if (!std::isnan(left))
        g.l = left;
    if (!std::isnan(top))
        g.t = top;
    if (!std::isnan(width))
        g.w = std::max(width, 0.0);
    if (!std::isnan(height))
        g.h = std::max(height, 0.0);
    m_placed[w] = g;
    MoveTwips(w, g.l, g.t, g.w, g.h);
}

void LayoutPass::Centre(QWidget* w, const QWidget* container, double topOffset)
{
    // Width and height stay as recorded; a 3000-twip container and a 1000-twip control give a left
    // of 1000.
    Move(w, W(container) / 2 - W(w) / 2, H(container) / 2 - H(w) / 2 + topOffset);
}

void LayoutPass::ColWidth(DataGrid* grid, int col, double twips)
{
    grid->SetColWidth(col, static_cast<int>(std::nearbyint(twips)));
}

LayoutPass::Geo LayoutPass::Get(const QWidget* w) const
{
    const auto it = m_placed.find(w);
    if (it != m_placed.end())
        return it->second;
    return {LeftTwips(w), TopTwips(w), WidthTwips(w), HeightTwips(w)};
}
