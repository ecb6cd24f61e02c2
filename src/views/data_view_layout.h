#pragma once
// The layout of a data view, one set of rules for the main window's data
// view panel and the Data View window: the Table/Graph choice and the check
// boxes after it in the top row, the buttons right-aligned with the table;
// the summary, then the table or the graph; two rows of graph options under
// the graph; the table's and the summary's column widths.

#include <array>
#include <vector>

class DataGrid;
class LayoutPass;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;
class uclTalGraph;

// The controls of one data view.
struct DataViewControls {
    std::array<QRadioButton*, 2> optBrowse{}; // Table, Graph
    // The check boxes of the top row after the options: "Event Only", and
    // "Outline" where the view has one (null where not).
    QCheckBox* chkEvent = nullptr;
    QCheckBox* chkOutline = nullptr;
    DataGrid* vfgSummary = nullptr;
    DataGrid* vfgBrowse = nullptr;
    uclTalGraph* talGraph = nullptr;
    std::array<QCheckBox*, 7> chkBrowse{}; // series 0 to 4, Event, Cursor
    QLabel* lblZoom = nullptr;
    QComboBox* cmbBrowse = nullptr;
    std::array<QPushButton*, 5> cmdBrowse{};
};

// Lays the view out in its frame, as large as the pass has made the frame:
// the table shows with the Table option and the graph, its zoom and its
// option boxes with the Graph option. Every row of text is as high as a
// line of the display font; the buttons share one width, enough for the
// widest caption, and where they would cover the check boxes of the top row
// (a narrow frame) those take a row of their own under the options.
void ArrangeDataView(QWidget* frame, const DataViewControls& c, LayoutPass& p);

// The widths of the table's columns by its number of columns, in whole
// twips of a grid gridWidth twips wide; the last column is never set. Empty
// for a count the table has no widths for (its widths then stay).
std::vector<int> DataViewColumnWidths(int cols, double gridWidth);
