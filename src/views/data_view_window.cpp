/*
 * Builds the modal window for one stored alarm trend and keeps it in step with its controls. The
 * constructor creates the controls and copies in the main view's size, summary visibility,
 * Table/Graph choice and check boxes. It then fills the view through ShowDataView before
 * connecting any signal, so this setup runs no handlers. ShowDataView reloads the alarm by the
 * request's sequence number, then fills the tables and, when there are enough samples, the graph.
 * optBrowse_Click switches between table and graph. Every size change goes through Layout, which
 * hands the controls to ArrangeDataView. The scroll to the alarm row waits in m_scrollPending
 * until the table is visible.
 */
#include "views/data_view_window.h"

#include "views/data_view_layout.h"
#include "views/view_actions.h"
#include "views/view_export.h"
#include "views/view_tables.h"

#include "common/appstate.h"
#include "common/prompt.h"
#include "common/resstrings.h"
#include "common/services.h"
#include "common/widgets/control_factory.h"
#include "common/widgets/grid_writer.h"
#include "common/widgets/keyboard_cues.h"
#include "common/widgets/layout_pass.h"
#include "common/widgets/text_room.h"
#include "common/widgets/twips_geometry.h"
#include "common/widgets/window_place.h"
#include "graph/graph_format.h"
#include "graph/ucltalgraph.h"
#include "views/view_icons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {
// Smallest outer size in twips with the default font. MinimumClientSize grows it with a larger
// display font and caps it at the available area.
constexpr double kMinWidth = 11640;
constexpr double kMinHeight = 8250;
} // namespace

QString DataViewCaption(int kind)
{
    const QString base = GetResString(5151);
    // The alarm kind gets the base caption followed by a second string in parentheses; any other
    // kind gets the base caption alone.
    return kind == kViewAlarm ? base + QLatin1Char('(') + GetResString(5625) + QLatin1Char(')') : base;
}

QString DataViewWindowCaption()
{
    // Service mode decides the part first, and the language string decides it otherwise. The
    // caption is the base string, " [P.No.", the part and "]".
    const QString part = App().ServiceMode ? QStringLiteral("30503")
                         : GetResString(101) == QLatin1String("JP") ? QStringLiteral("30501")
                                                                     : QStringLiteral("30502");
    return GetResString(5001) + QStringLiteral(" [P.No.") + part + QLatin1Char(']');
}

DataViewWindow::DataViewWindow(DataViewState& state, const DataViewOpening& from, QWidget* parent)
    : QDialog(parent), m_state(state), m_colours(from.colours),
      m_placement([this](const QMargins& frame) { return MinimumClientSize(frame); })
{
    setObjectName(QStringLiteral("frmIntermittence"));
    m_loading = true;
    CreateControls();
    // The display font on every control, the frame's title in bold.
    SetFontThroughout(this, App().DisplayFont ? FontFromSetting(*App().DisplayFont) : font());
    QFont bold = font();
    bold.setBold(true);
    fraMenu->setFont(bold);
    setWindowTitle(DataViewWindowCaption());
    // As large as the main window, centred in the screen's available area,
    // frame included.
    const QSize size = from.size.isValid() ? from.size : QSize(0, 0);
    m_placement.Centre(this, size.grownBy(WindowFrame(this)));
    vfgSummary->setVisible(from.summaryVisible);
    optBrowse(0)->setText(GetResString(5152));
    optBrowse(1)->setText(GetResString(5153));
    chkEvent->setText(GetResString(5160));
    chkBrowse(5)->setText(GetResString(5154));
    chkBrowse(6)->setText(GetResString(5155));
    lblTitle1->setText(GetResString(5156));
    // Captions in button order. cmdBrowse_Click maps index 0 to Print, 1 to Copy, 2 to Export, 3
    // to the summary toggle and 4 to closing.
    const int captions[] = {5161, 5157, 5158, 5159, 9001};
    for (int i = 0; i < cmdBrowse.Count(); ++i)
        cmdBrowse(i)->setText(GetResString(captions[i]));
    vfgBrowse->setVisible(from.tableSelected);
    talGraph->setVisible(!from.tableSelected);
    lblTitle1->setVisible(!from.tableSelected);
    cmbBrowse->setVisible(!from.tableSelected);
    // The graph option boxes take the main view's states before their toggled handlers are
    // connected, so no graph refresh runs here.
    for (int i = 0; i < chkBrowse.Count(); ++i)
        chkBrowse(i)->setChecked(from.checks[static_cast<size_t>(i)]);
    optBrowse(from.tableSelected ? 0 : 1)->setChecked(true);
    m_loading = false;

    // Fill first, then apply the Table/Graph choice. ShowDataView can force the Table option when
    // the alarm has too few samples, and optBrowse_Click then lays the window out for whichever
    // option is checked.
    ShowDataView();
    optBrowse_Click();

    // Only option 0 is connected. In the radio pair it toggles on every switch, so one handler
    // covers both Table and Graph. m_loading silences it while ShowDataView forces Table.
    connect(optBrowse(0), &QRadioButton::toggled, this, [this](bool) {
        if (!m_loading)
            optBrowse_Click();
    });
    for (int i = 0; i < chkBrowse.Count(); ++i)
        connect(chkBrowse(i), &QCheckBox::toggled, this, [this, i](bool) {
            GraphCheckClicked(Graph(), i);
            if (talGraph->isVisible())
                talGraph->Refresh();
        });
    connect(chkEvent, &QCheckBox::toggled, this, [this](bool) { FillBrowseTables(); });
    connect(cmbBrowse, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1 comes when the list has no current item. Item text that is not a number
        // gives a zoom of 0 through toInt.
        if (index < 0)
            return;
        talGraph->SetZoom(cmbBrowse->itemText(index).toInt());
        if (talGraph->isVisible())
            talGraph->Refresh();
    });
    for (int i = 0; i < cmdBrowse.Count(); ++i)
        connect(cmdBrowse(i), &QPushButton::clicked, this, [this, i] { cmdBrowse_Click(i); });
}

DataViewWindow::~DataViewWindow() = default;

void DataViewWindow::CreateControls()
{
    fraMenu = NewGroup(this, QStringLiteral("fraMenu"), 0, 120, 10000, 7000);
    // These twips positions are only a start; Layout replaces them on every showing and resize.
    optBrowse[0] = NewOption(fraMenu, Indexed("optBrowse", 0), 120, 240, 1000, 300);
    optBrowse[1] = NewOption(fraMenu, Indexed("optBrowse", 1), 1240, 240, 1000, 300);
    TabToCheckedOption({optBrowse(0), optBrowse(1)});
    chkEvent = NewCheck(fraMenu, QStringLiteral("chkEvent"), 2360, 240, 1400, 300);
    vfgSummary = NewGrid(fraMenu, QStringLiteral("vfgSummary"), 1, 2);
    vfgBrowse = NewGrid(fraMenu, QStringLiteral("vfgBrowse"), 1, 2);
    talGraph = new uclTalGraph(fraMenu);
    talGraph->setObjectName(QStringLiteral("talGraph"));
    for (int i = 0; i < chkBrowse.Count(); ++i) {
        chkBrowse[i] = NewCheck(fraMenu, Indexed("chkBrowse", i), 120, 6900, 2200, 300);
        chkBrowse[i]->setVisible(false);
    }
    lblTitle1 = NewLabel(fraMenu, Indexed("lblTitle", 1), 120, 7200, 700, 300);
    cmbBrowse = new QComboBox(fraMenu);
    cmbBrowse->setObjectName(QStringLiteral("cmbBrowse"));
    MoveTwips(cmbBrowse, 1060, 7200, 1000, 300);
    for (int i = 0; i < cmdBrowse.Count(); ++i)
        cmdBrowse[i] = NewButton(fraMenu, Indexed("cmdBrowse", i), 3900 + i * 1120, 240, 1120, 300);
    // Runs last, because Graph() collects the graph, its boxes and the zoom list, which must all
    // exist by now.
    OrderGraphOptionTabs(Graph());
}

void DataViewWindow::ShowDataView()
{
    // The frame is hidden while the view is rebuilt and shown again at the end, in both branches.
    fraMenu->setVisible(false);
    // The request's mode becomes the window's kind. Each fill method checks it and does nothing
    // for any kind but alarm.
    m_state.kind = m_state.request.mode;
    if (m_state.kind == kViewAlarm) {
        clsAlarm& alarm = m_state.records.alarm;
        alarm.ClearDatas();
        for (int i = 0; i <= 3; ++i)
            cmdBrowse(i)->setEnabled(true);
        chkEvent->setEnabled(false);
        alarm.SetSeqNo(m_state.request.seqNo);
        if (!alarm.ReLoad())
            MsgBox(GetResString(5824, QString()), MsgButtons::Ok, MsgIcon::Critical, GetResString(5302));
        fraMenu->setTitle(DataViewCaption(m_state.kind));
        const int n = alarm.DataCount();
        // With fewer samples than kMinGraphSamples, Table is checked under m_loading so the
        // toggled handler stays quiet. optBrowse_Click is then called directly, and only after
        // that is the Graph option disabled.
        if (n >= kMinGraphSamples) {
            optBrowse(1)->setEnabled(true);
            FillBrowseTables();
            FillBrowseGraph();
        } else {
            m_loading = true;
            optBrowse(0)->setChecked(true);
            m_loading = false;
            optBrowse_Click();
            optBrowse(1)->setEnabled(false);
            FillBrowseTables();
        }
    } else {
        // Only alarm trends are opened here; anything else stays empty.
        for (int i = 0; i <= 3; ++i)
            cmdBrowse(i)->setEnabled(false);
        chkEvent->setEnabled(false);
        optBrowse(1)->setEnabled(false);
        fraMenu->setTitle(DataViewCaption(m_state.kind));
    }
    fraMenu->setVisible(true);
}

void DataViewWindow::optBrowse_Click()
{
    // The wait pointer lasts until the method returns.
    const WaitPointer wait;
    const bool table = optBrowse(0)->isChecked();
    talGraph->setVisible(!table);
    vfgBrowse->setVisible(table);
    // For the alarm kind, the graph is filled again on each switch to it.
    if (!table && m_state.kind == kViewAlarm)
        FillBrowseGraph();
    setWindowIcon(AlarmIcon(!table));
    Layout();
    // A scroll that waited while the table was hidden happens now. It runs after Layout, so the
    // table's viewport already has its size.
    if (table && m_scrollPending)
        PlaceAlarmRow();
}

void DataViewWindow::PlaceAlarmRow()
{
    // A hidden table has no laid-out viewport to count visible rows in: the
    // scroll waits until the table is shown.
    m_scrollPending = !vfgBrowse->isVisible();
    if (!m_scrollPending)
        ScrollToAlarmRow(*vfgBrowse);
}

void DataViewWindow::FillBrowseTables()
{
    if (m_state.kind != kViewAlarm)
        return;
    const WaitPointer wait;
    // Both grids are rewritten from the alarm. The row is then scrolled to, or left pending while
    // the table is hidden.
    WriteGrid(*vfgSummary, AlarmSummary(m_state.records.alarm));
    WriteGrid(*vfgBrowse, AlarmTable(m_state.records.alarm));
    PlaceAlarmRow();
}

void DataViewWindow::FillBrowseGraph()
{
    if (m_state.kind != kViewAlarm)
        return;
    // The graph is built from the records and the colours taken at opening, then applied to the
    // graph controls.
    ApplyGraphFill(Graph(), FillGraph(kViewAlarm, m_state.records, m_colours, true));
}

void DataViewWindow::cmdBrowse_Click(int index)
{
    // Follows the checked option, not the visible control.
    const bool graph = optBrowse(1)->isChecked();
    // False when the command failed or was cancelled: the focus then stays
    // on the control that had it.
    bool ended = true;
    switch (index) {
    case 0:
        // Printing is left to the signal's receiver, and ended stays true.
        emit PrintRequested(m_state.kind, graph);
        break;
    case 1:
        // In the Table view the copy and the export use the alarm's sample text; in the Graph view
        // they use the graph's picture. The picture is passed in either case.
        ended = CopyRecord(graph,
                           [this](const QString& sep) { return AlarmSampleText(m_state.records.alarm, sep); },
                           talGraph->Picture());
        break;
    case 2:
        ended = ExportRecord(graph, m_state.lastExport,
                             [this](const QString& sep) { return AlarmSampleText(m_state.records.alarm, sep); },
                             talGraph->Picture());
        break;
    case 3:
        // Showing or hiding the summary changes how the table and the graph share the height, so
        // the window is laid out again.
        vfgSummary->setVisible(!vfgSummary->isVisible());
        Layout();
        break;
    case 4:
        // Closing returns at once and skips the refresh below.
        done(QDialog::Rejected);
        return;
    default:
        break;
    }
    // After any command except closing, the visible graph repaints. Focus returns to it only when
    // the command ended.
    if (talGraph->isVisible()) {
        talGraph->Refresh();
        if (ended)
            talGraph->setFocus();
    }
}

QSize DataViewWindow::MinimumClientSize(const QMargins& frame) const
{
    // The smallest outer size grows with the display font, as the main
    // window's, within the available area; the frame takes its part.
    const QSize area = AvailableArea(this).size();
    const QSizeF minimum = GrownWindowTwips(this, QSizeF(kMinWidth, kMinHeight),
                                            QSizeF(TwipsAt(this, area.width()), TwipsAt(this, area.height())));
    // Both sizes are converted back to pixels, the frame is subtracted, and the result is clamped
    // at 0, so a frame larger than the minimum gives 0.
    return QSize(std::max(0, PxAt(this, minimum.width()) - frame.left() - frame.right()),
                 std::max(0, PxAt(this, minimum.height()) - frame.top() - frame.bottom()));
}

bool DataViewWindow::event(QEvent* event)
{
    // The window learns its frame and its place from what the window system
    // tells it.
    m_placement.WindowEvent(this, event);
    return QDialog::event(event);
}

void DataViewWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The number of visible rows is known once the window is laid out.
    Layout();
    if (m_state.kind == kViewAlarm)
        PlaceAlarmRow();
    // The keyboard starts where the window shows the moment searched for:
    // on the table's alarm row, or on the graph.
    if (vfgBrowse->isVisible())
        vfgBrowse->setFocus();
    else if (talGraph->isVisible())
        talGraph->setFocus();
}

void DataViewWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Every resize lays the window out again.
    Layout();
}

void DataViewWindow::Layout()
{
    // A minimized window is not laid out; the next resize after it is restored does the layout.
    if (isMinimized())
        return;
    // For example, a client 12000 twips wide and 9000 high gives a frame 10320 wide (12000 * 0.88
    // - 240) and 8820 high, placed 120 twips down.
    LayoutPass p;
    // The frame leaves empty the strip at the right where the main window
    // has its menu column.
    p.Move(fraMenu, 0, 120, TwipsAt(this, width()) * 0.88 - 240, TwipsAt(this, height()) - 180);
    // chkOutline stays null here, so ArrangeDataView gives the top row Table, Graph and Event
    // Only.
    DataViewControls c;
    c.optBrowse = {optBrowse(0), optBrowse(1)};
    c.chkEvent = chkEvent;
    c.vfgSummary = vfgSummary;
    c.vfgBrowse = vfgBrowse;
    c.talGraph = talGraph;
    std::copy(chkBrowse.begin(), chkBrowse.end(), c.chkBrowse.begin());
    c.lblZoom = lblTitle1;
    c.cmbBrowse = cmbBrowse;
    std::copy(cmdBrowse.begin(), cmdBrowse.end(), c.cmdBrowse.begin());
    ArrangeDataView(fraMenu, c, p);
}
