#include "views/data_view_layout.h"

#include "common/widgets/button_caption.h"
#include "common/widgets/grid_writer.h"
#include "common/widgets/layout_pass.h"
#include "common/widgets/twips_geometry.h"
#include "graph/ucltalgraph.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <unordered_map>

std::vector<int> DataViewColumnWidths(int cols, double gridWidth)
{
    // Fractions of the grid's width, from column 0.
    static const std::unordered_map<int, std::vector<double>> kFractions = {
        {2, {0.29}},
        {3, {0.29, 0.71 / 2}},
        {4, {0.10, 0.25, 0.65 / 2}},
        {5, {0.10, 0.30, 0.20, 0.20}},
        {6, {0.10, 0.19, 0.71 / 4, 0.71 / 4, 0.71 / 4}},
        {7, {0.07, 0.22, 0.14, 0.14, 0.14, 0.14}},
        {8, {0.07, 0.19, 0.08, 0.14, 0.14, 0.14, 0.14}},
        {10, {0.07, 0.19, 0.08, 0.14, 0.14}},
    };
    std::vector<int> widths;
    const auto it = kFractions.find(cols);
    if (it == kFractions.end())
        return widths;
    for (double fraction : it->second)
        widths.push_back(static_cast<int>(std::nearbyint(fraction * gridWidth)));
    return widths;
}

void ArrangeDataView(QWidget* frame, const DataViewControls& c, LayoutPass& p)
{
    const double W = p.W(frame), H = p.H(frame);

    const bool graph = c.optBrowse[1]->isChecked();
    c.vfgBrowse->setVisible(c.optBrowse[0]->isChecked());
    c.talGraph->setVisible(graph);
    c.lblZoom->setVisible(graph);
    c.cmbBrowse->setVisible(graph);
    if (!graph)
        for (QCheckBox* box : c.chkBrowse)
            box->setVisible(false);

    // The choices of the top row take the width of their captions, and
    // they and the rows under the graph the height of a line of text.
    const double rowH = RowTwips(c.chkEvent, 300);
    auto choice = [&p, rowH](QAbstractButton* b, double left, double top) {
        p.Move(b, left, top, TwipsAt(b, b->sizeHint().width()), rowH);
    };
    choice(c.optBrowse[0], 120, 240);
    choice(c.optBrowse[1], p.Right(c.optBrowse[0]) + 120, 240);
    choice(c.chkEvent, p.Right(c.optBrowse[1]) + 120, 240);
    if (c.chkOutline)
        choice(c.chkOutline, p.Right(c.chkEvent) + 120, 240);
    QCheckBox* const lastChoice = c.chkOutline ? c.chkOutline : c.chkEvent;

    // The buttons stand right-aligned with the table; 0 to 3 take the size
    // of 4, wide enough for the widest caption with its margins. Where they
    // would cover the check boxes of the top row (a narrow window), the
    // check boxes take a row of their own under the options.
    double bw = 0.12 * (W - 240);
    for (QPushButton* b : c.cmdBrowse)
        bw = std::max(bw, TwipsAt(b, ButtonWidthFor(*b, b->text())));
    const double buttonsLeft = 120 + (W - 240) - 5 * bw - 240;
    double top = p.Bottom(c.optBrowse[0]);
    if (p.Right(lastChoice) + 120 > buttonsLeft) {
        p.Move(c.chkEvent, 120, top);
        if (c.chkOutline)
            p.Move(c.chkOutline, p.Right(c.chkEvent) + 120, top);
        top = p.Bottom(c.chkEvent);
    }

    // The table below the top rows, the graph shorter by the two rows of
    // check boxes under it and their gaps.
    const double below = top + 120;
    const double underGraph = 320 + 2 * rowH;
    const bool summary = Shown(c.vfgSummary);
    if (summary) {
        p.Move(c.vfgSummary, 120, below, W - 240, 0.3 * H);
        p.Move(c.vfgBrowse, 120, p.Bottom(c.vfgSummary) + 120, W - 240, H - p.Bottom(c.vfgSummary) - 240);
        p.Move(c.talGraph, 120, p.T(c.vfgBrowse), p.W(c.vfgBrowse), H - p.Bottom(c.vfgSummary) - underGraph);
    } else {
        p.Move(c.vfgBrowse, 120, below, W - 240, H - top - 240);
        p.Move(c.talGraph, 120, p.T(c.vfgBrowse), p.W(c.vfgBrowse), H - top - underGraph);
    }

    // Two rows of check boxes under the graph, each in a quarter of the
    // width: as wide as designed, and as its caption up to its quarter.
    const double row1 = p.Bottom(c.talGraph) + 120;
    auto box = [&c, &p, rowH, W](int i, double left, double top) {
        QCheckBox* b = c.chkBrowse[static_cast<size_t>(i)];
        p.Move(b, left, top, std::max(2200.0, std::min(TwipsAt(b, b->sizeHint().width()), W / 4 - 120)), rowH);
    };
    box(0, 120, row1);
    box(1, W / 4, row1);
    box(2, W / 2, row1);
    box(3, 3 * W / 4, row1);
    const double row2 = p.Bottom(c.chkBrowse[0]);
    p.Move(c.lblZoom, 120, row2, std::max(700.0, LabelNeedTwips(c.lblZoom)), rowH);
    p.Move(c.cmbBrowse, p.Right(c.lblZoom) + 240, row2, kKeep, rowH);
    box(4, W / 4, row2);
    box(5, W / 2, row2);
    box(6, 3 * W / 4, row2);

    QPushButton* const last = c.cmdBrowse[4];
    p.Move(last, p.Right(c.vfgBrowse) - bw, 240, bw, p.H(c.chkEvent));
    p.Move(c.cmdBrowse[3], p.L(last) - p.W(last) - 240, 240, p.W(last), p.H(last));
    for (int i = 2; i >= 0; --i) {
        QPushButton* right = c.cmdBrowse[static_cast<size_t>(i + 1)];
        p.Move(c.cmdBrowse[static_cast<size_t>(i)], p.L(right) - p.W(right), 240, p.W(right), p.H(right));
    }

    const std::vector<int> widths = DataViewColumnWidths(c.vfgBrowse->columnCount(), p.W(c.vfgBrowse));
    for (size_t col = 0; col < widths.size(); ++col)
        c.vfgBrowse->SetColWidth(static_cast<int>(col), widths[col]);
    if (summary) {
        const double g = p.W(c.vfgSummary);
        p.ColWidth(c.vfgSummary, 0, 0.35 * g);
        for (int col = 1; col <= c.vfgSummary->columnCount() - 2; ++col)
            p.ColWidth(c.vfgSummary, col, 0.65 * g / 2);
    }
}
