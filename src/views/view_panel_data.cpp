// The data view panel's loading, view switch, fills and options.

#include "views/view_panel.h"

#include "views/data_view_window.h"
#include "views/view_actions.h"
#include "views/view_export.h"
#include "views/view_icons.h"
#include "views/view_tables.h"
#include "views/view_widgets.h"

#include "common/appstate.h"
#include "common/errors.h"
#include "common/prompt.h"
#include "common/resstrings.h"
#include "common/widgets/grid_writer.h"
#include "common/widgets/panel_focus.h"
#include "graph/ucltalgraph.h"
#include "printing/print_job.h"
#include "shared/panel_host.h"
#include "shared/shared_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace {
// Gives the caption resource for each record kind; kViewNone and any unknown kind give an empty
// caption.
QString KindCaption(int kind)
{
    switch (kind) {
    case kViewInterval: return GetResString(5624);
    case kViewAlarm: return GetResString(5625);
    case kViewHistory: return GetResString(5671);
    case kViewAlarmEvents: return GetResString(5627);
    case kViewTroubleEvents: return GetResString(5628);
    case kViewPowerEvents: return GetResString(5629);
    default: return QString();
    }
}
}

// While m_setting is true, code that sets the view choice or the Outline box does not run their
// handlers. The view choice has one connection because toggled fires both when option 0 is checked
// and when it is unchecked. The check boxes, the Events box and the combo box have no such guard.
void ViewPanel::ConnectHandlers()
{
    connect(optBrowse(0), &QRadioButton::toggled, this, [this](bool) {
        if (!m_setting)
            optBrowse_Click();
    });
    for (int i = 0; i < chkBrowse.Count(); ++i)
        connect(chkBrowse(i), &QCheckBox::toggled, this, [this, i](bool) { chkBrowse_Click(i); });
    connect(chkEvent, &QCheckBox::toggled, this, [this](bool) { chkEvent_Click(); });
    connect(chkOutline, &QCheckBox::toggled, this, [this](bool) {
        if (!m_setting)
            chkOutline_Click();
    });
    connect(cmbBrowse, &QComboBox::currentIndexChanged, this, [this](int) { cmbBrowse_Click(); });
    for (int i = 0; i < cmdBrowse.Count(); ++i)
        connect(cmdBrowse(i), &QPushButton::clicked, this, [this, i] { cmdBrowse_Click(i); });
    // Only the graph coordinates are used: a move updates the pointer, and a press may start a
    // trend search.
    connect(talGraph, &uclTalGraph::MouseMove, this,
            [this](int, int, double x, double y) { GraphPointer(x, y, false); });
    connect(talGraph, &uclTalGraph::MouseDown, this,
            [this](int, int, double x, double y) { GraphPointer(x, y, true); });
    // Mouse tracking makes moves arrive with no button held, so the cursor can change over trend
    // cells. The filter watches the viewport for mouse events and the table itself for key
    // presses, as eventFilter expects.
    vfgBrowse->setMouseTracking(true);
    vfgBrowse->viewport()->setMouseTracking(true);
    vfgBrowse->viewport()->installEventFilter(this);
    vfgBrowse->installEventFilter(this);
}

void ViewPanel::SelectTable(bool table)
{
    // Setting the choice from code runs the switch, as a click does.
    optBrowse(table ? 0 : 1)->setChecked(true);
}

// The kind and sequence number are stored before the kViewNone check, so they hold even when only
// the message is shown.
void ViewPanel::OpenRecord(int kind, qint64 seqNo)
{
    m_kind = kind;
    m_seqNo = seqNo;
    if (kind == kViewNone) {
        MsgBox(GetResString(5301), MsgButtons::Ok, MsgIcon::Information, GetResString(5302));
        return;
    }
    if (!optBrowse(0)->isChecked() && !optBrowse(1)->isChecked())
        SelectTable(true);
    m_outlineView = !App().CompletelyView;
    ShowDataView();
    emit ShowRequested();
    // The alarm row is placed after ShowRequested has been emitted, so whatever its receivers do
    // to show the panel comes first.
    if (m_kind == kViewAlarm)
        ScrollToAlarmRow(*vfgBrowse);
}

void ViewPanel::ShowDataView()
{
    // The panel is hidden while it is filled; the control the user used
    // ("Outline") keeps the focus.
    const PanelFocus keepFocus(m_frame, {talGraph, vfgBrowse});
    const WaitPointer wait;
    const bool shown = m_frame->isVisible();
    // The panel's earlier visibility is put back at the end, whatever it was.
    m_frame->setVisible(false);
    clsInstrument& inst = m_state.MainInstrument();
    // Only the five gas boxes, 0 to 4, follow the instrument; boxes 5 and 6 are not touched here.
    for (int i = 0; i <= 4; ++i)
        chkBrowse(i)->setChecked(inst.GasEnabled(i));
    // Cleared so that only a failure during this load is reported. FillBrowseTables can also set
    // it, with an event-list error message instead of a path.
    m_loadFailed.clear();
    auto enableButtons = [this] {
        // Buttons 0 to 3 are enabled for every kind; button 4 (return) is left as it is.
        for (int i = 0; i <= 3; ++i)
            cmdBrowse(i)->setEnabled(true);
    };
    // Fills the tables, and the graph when the record has enough samples
    // for one; otherwise only the table can be chosen.
    auto fillViews = [this](bool graphable) {
        if (graphable) {
            optBrowse(1)->setEnabled(true);
            FillBrowseTables();
            FillBrowseGraph();
        } else {
            SelectTable(true);
            optBrowse(1)->setEnabled(false);
            FillBrowseTables();
        }
    };
    // Reads the picked record; a failure is reported once the panel is set.
    auto reload = [this](auto& record) {
        // The record must have the sequence number before ReLoad. On failure its database path is
        // kept for the message.
        record.SetSeqNo(m_seqNo);
        if (!record.ReLoad())
            m_loadFailed = record.DbPath();
    };
    const QString title = GetResString(5151);
    // Resets the events of the previous record; FillBrowseTables reads them again for the event
    // kinds.
    m_events = EventList();
    switch (m_kind) {
    case kViewInterval: {
        m_frame->setTitle(title + QLatin1Char('(') + KindCaption(m_kind) + QLatin1Char(')'));
        clsInterval& r = m_records.interval;
        r.ClearDatas();
        enableButtons();
        chkEvent->setEnabled(true);
        // As in chkEvent_Click, Outline can only be used while events are not shown.
        chkOutline->setEnabled(!chkEvent->isChecked());
        // The guard keeps chkOutline_Click from calling ShowDataView again from inside itself.
        m_setting = true;
        chkOutline->setChecked(m_outlineView);
        m_setting = false;
        r.SetBaseDate(DateZero());
        reload(r);
        // An interval record counts only its valid samples, while an alarm record counts all of
        // them. History and the event kinds never offer the graph.
        fillViews(CountValidSamples(r) >= kMinGraphSamples);
        break;
    }
    case kViewAlarm: {
        clsAlarm& r = m_records.alarm;
        r.ClearDatas();
        enableButtons();
        chkEvent->setEnabled(false);
        chkOutline->setEnabled(false);
        reload(r);
        m_frame->setTitle(title + QLatin1Char('(') + KindCaption(m_kind) + QLatin1Char(')'));
        fillViews(r.DataCount() >= kMinGraphSamples);
        break;
    }
    case kViewHistory: {
        m_frame->setTitle(title + QLatin1Char('(') + KindCaption(m_kind) + QLatin1Char(')'));
        clsHistory& r = m_records.history;
        r.ClearDatas();
        enableButtons();
        chkEvent->setEnabled(false);
        chkOutline->setEnabled(false);
        reload(r);
        fillViews(false);
        break;
    }
    case kViewAlarmEvents:
    case kViewTroubleEvents:
    case kViewPowerEvents:
        m_frame->setTitle(title + QLatin1Char('(') + KindCaption(m_kind) + QLatin1Char(')'));
        enableButtons();
        chkEvent->setEnabled(false);
        chkOutline->setEnabled(false);
        // Only the power record is reloaded, but FillBrowseTables reads all three event lists from
        // that record's database path.
        if (m_kind == kViewPowerEvents)
            reload(m_records.power);
        fillViews(false);
        break;
    default:
        break;
    }
    // Kinds 5 and 6 have no summary; the others show it again as the user
    // last left it.
    if (m_kind == kViewAlarmEvents || m_kind == kViewTroubleEvents)
        vfgSummary->setVisible(false);
    else if (m_kind >= kViewInterval && m_kind <= kViewPowerEvents)
        vfgSummary->setVisible(m_summaryWanted);
    m_frame->setVisible(shown);
    // Both views were filled above; this flag makes the first view switch after a load fill the
    // chosen view once more.
    m_browseFilled = false;
    if (!m_loadFailed.isEmpty())
        MsgBox(GetResString(5824, m_loadFailed), MsgButtons::Ok, MsgIcon::Critical, GetResString(5302));
}

// m_browseFilled is shared by both views. For example, after a load a switch to the table fills it
// and sets the flag. A later switch to the graph then takes the else branch and only syncs the gas
// boxes.
void ViewPanel::optBrowse_Click()
{
    const WaitPointer wait;
    bool tableFilled = false;
    if (optBrowse(0)->isChecked()) {
        if (!m_browseFilled) {
            FillBrowseTables();
            m_browseFilled = true;
            tableFilled = true;
        }
        talGraph->setVisible(false);
        vfgBrowse->setVisible(true);
    } else {
        talGraph->setVisible(true);
        vfgBrowse->setVisible(false);
        if (m_kind == kViewInterval || m_kind == kViewAlarm) {
            if (!m_browseFilled) {
                FillBrowseGraph();
                m_browseFilled = true;
            } else {
                // Each gas box is checked and shown, and its sample drawn, according to
                // GasListInfo(i, 13) of the record in view. Boxes 5 and 6 are always shown.
                for (int i = 0; i <= 4; ++i) {
                    const bool e = m_kind == kViewInterval ? m_records.interval.GasListInfo(i, 13).toBool()
                                                           : m_records.alarm.GasListInfo(i, 13).toBool();
                    chkBrowse(i)->setChecked(e);
                    chkBrowse(i)->setVisible(e);
                    talGraph->SetSampleVisible(i, e);
                }
                chkBrowse(5)->setVisible(true);
                chkBrowse(6)->setVisible(true);
            }
        }
        talGraph->setFocus();
    }
    // The host lays the window out again because the visible child changed.
    m_host.LayoutWindow();
    // A table filled while it was hidden had no visible rows to centre the
    // alarm row in: it is placed now that the table is shown and laid out.
    if (tableFilled && m_kind == kViewAlarm)
        ScrollToAlarmRow(*vfgBrowse);
}

// A failed event read leaves an empty list and only stores the message. ShowDataView reports it at
// its end; after a call from chkEvent_Click it stays stored until the next load clears it.
void ViewPanel::FillBrowseTables()
{
    const WaitPointer wait;
    if (m_kind >= kViewAlarmEvents && m_kind <= kViewPowerEvents) {
        try {
            m_events = ReadEventList(m_records.power.DbPath(), m_kind, m_seqNo);
        } catch (const PelkarError& e) {
            m_events = EventList();
            m_loadFailed = e.Message();
        }
    }
    // The Events box decides whether events are merged into the tables.
    const ViewTables t = FillTables(m_kind, m_records, m_events, chkEvent->isChecked());
    if (!t.summary.hidden)
        WriteGrid(*vfgSummary, t.summary);
    else
        vfgSummary->setVisible(false);
    // The main table is written only while the table view is chosen. m_table keeps its content,
    // which Print uses for an interval record.
    if (optBrowse(0)->isChecked() && m_kind != kViewNone && m_kind != 4) {
        m_table = t.table;
        WriteGrid(*vfgBrowse, t.table);
        if (m_kind == kViewAlarm)
            ScrollToAlarmRow(*vfgBrowse);
    }
}

void ViewPanel::FillBrowseGraph()
{
    ApplyGraphFill(Graph(), FillGraph(m_kind, m_records, GraphColours(), false));
}

std::array<std::int32_t, 2> ViewPanel::GraphColours() const
{
    return {App().GraphColor[0], App().GraphColor[1]};
}

void ViewPanel::chkBrowse_Click(int index)
{
    GraphCheckClicked(Graph(), index);
    // The box keeps the focus, so Tab goes on to the next option.
    if (talGraph->isVisible())
        talGraph->Refresh();
}

// An index below zero means the combo has no selection. The zoom is the text read as a number, for
// example "150" gives SetZoom(150); text that is not a number gives 0.
void ViewPanel::cmbBrowse_Click()
{
    if (cmbBrowse->currentIndex() < 0)
        return;
    talGraph->SetZoom(cmbBrowse->currentText().toInt());
    if (talGraph->isVisible())
        talGraph->Refresh();
}

// Refilling the tables applies the Events choice at once.
void ViewPanel::chkEvent_Click()
{
    FillBrowseTables();
    chkOutline->setEnabled(!chkEvent->isChecked());
}

// Outline changes how the whole record is built, so the view is loaded again, not just refilled.
void ViewPanel::chkOutline_Click()
{
    m_outlineView = chkOutline->isChecked();
    ShowDataView();
    m_host.LayoutWindow();
}

QString ViewPanel::SampleText(const QString& sep)
{
    return BuildSampleText(m_kind, m_records, m_events, sep);
}

// Index 0 prints the panel's own interval and alarm records. Index 2 updates
// m_state.ExportFileName through the reference. Index 3 stores the summary choice for later loads.
// Index 4 returns at once, without refreshing the graph or moving the focus.
void ViewPanel::cmdBrowse_Click(int index)
{
    const bool graph = optBrowse(1)->isChecked();
    // False when the command failed or was cancelled: the focus then stays
    // on the control that had it.
    bool ended = true;
    switch (index) {
    case 0:
        Print(m_kind, graph, &m_records.interval, &m_records.alarm);
        break;
    case 1:
        // The text is built through the callback only when CopyRecord asks for it, with the
        // separator it chooses.
        ended = CopyRecord(graph, [this](const QString& sep) { return SampleText(sep); }, talGraph->Picture());
        break;
    case 2:
        ended = ExportRecord(graph, m_state.ExportFileName, [this](const QString& sep) { return SampleText(sep); },
                             talGraph->Picture());
        break;
    case 3:
        m_summaryWanted = !vfgSummary->isVisible();
        vfgSummary->setVisible(m_summaryWanted);
        m_host.LayoutWindow();
        break;
    case 4:
        emit ReturnRequested();
        return;
    default:
        break;
    }
    if (talGraph->isVisible()) {
        talGraph->Refresh();
        if (ended)
            talGraph->setFocus();
    }
}

// --- trend search ----------------------------------------------------------

void ViewPanel::GraphPointer(double x, double y, bool pressed)
{
    // Box 5 turns trend search on. While it is off, a move resets the pointer and a press does
    // nothing.
    if (!chkBrowse(5)->isChecked()) {
        if (!pressed)
            talGraph->SetMousePointer(0);
        return;
    }
    QDateTime moment;
    QString text;
    // The x position is turned into graph data by xData, and y is rounded to the nearest integer.
    // SearchEvent fills the moment and text of the mark there, and only a trend mark's text counts
    // as a target.
    talGraph->SearchEvent(talGraph->xData(x), std::round(y), moment, text);
    const bool target = IsTrendMarkText(text);
    if (!pressed) {
        if (target) {
            talGraph->SetMouseIcon(AlarmIcon(true));
            talGraph->SetMousePointer(99);
        } else {
            talGraph->SetMousePointer(0);
        }
        return;
    }
    if (target)
        RunTrendSearch(moment);
}

// rowAt and columnAt give -1 outside any cell, so those positions are rejected before the cell is
// looked at.
bool ViewPanel::IsTrendTarget(int row, int col) const
{
    return row >= 0 && col >= 0
           && IsTrendCell(m_kind, row, col, vfgBrowse->CellBackColor(row, col), vfgBrowse->Text(row, col));
}

bool ViewPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on a status cell does what a click on it does.
    if (watched == vfgBrowse && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keypad Enter carries KeypadModifier, so it is masked off. Any other modifier, such as
        // Shift+Return, is not a trigger.
        const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                           && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        const QModelIndex cell = vfgBrowse->currentIndex();
        if (enter && cell.isValid() && IsTrendTarget(cell.row(), cell.column())) {
            RunTrendSearch(RowMoment(*vfgBrowse, cell.row()));
            // Returning true consumes the key, so the table does not also handle it.
            return true;
        }
    }
    if (watched == vfgBrowse->viewport()
        && (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress)) {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint p = me->position().toPoint();
        const bool target = IsTrendTarget(vfgBrowse->rowAt(p.y()), vfgBrowse->columnAt(p.x()));
        if (event->type() == QEvent::MouseMove) {
            if (target)
                vfgBrowse->viewport()->setCursor(QCursor(AlarmIcon(false), 0, 0));
            else
                vfgBrowse->viewport()->unsetCursor();
        } else if (target && me->button() != Qt::RightButton) {
            RunTrendSearch(RowMoment(*vfgBrowse, vfgBrowse->rowAt(p.y())));
            return true;
        }
    }
    // All other events go on to the normal handling.
    return QObject::eventFilter(watched, event);
}

void ViewPanel::RunTrendSearch(const QDateTime& moment)
{
    // -1 means no match. The braces end the wait pointer before the not-found message and the
    // window open.
    qint64 found = -1;
    {
        const WaitPointer wait;
        try {
            // The interval database is searched around the moment, within the Before and After
            // settings, for the record's sequence number and GasBaseInfo(4).
            found = TrendSearch(m_records.interval.DbPath(), m_seqNo, m_records.interval.GasBaseInfo(4).toString(),
                                moment, App().TrendSearchBefore, App().TrendSearchAfter);
        } catch (const PelkarError& e) {
            MsgBox(GetResString(5823, e.Message()), MsgButtons::Ok, MsgIcon::Critical, GetResString(5163));
            return;
        }
    }
    if (found < 0) {
        MsgBox(GetResString(5162), MsgButtons::Ok, MsgIcon::Information, GetResString(5163));
        return;
    }
    // The match opens in the Data View window as an alarm record, at the moment that was clicked.
    OpenDataViewWindow({found, kViewAlarm, moment});
}

// The window gets the panel's size, summary, view choice, box states and colours. It is a local
// object, so it and its print connection last only for the RunWindow call.
void ViewPanel::OpenDataViewWindow(const DataViewRequest& request)
{
    m_dataView.request = request;
    DataViewOpening from;
    if (QWidget* top = m_frame->window())
        from.size = top->size();
    from.summaryVisible = vfgSummary->isVisible();
    from.tableSelected = optBrowse(0)->isChecked();
    for (int i = 0; i < chkBrowse.Count(); ++i)
        from.checks[static_cast<size_t>(i)] = chkBrowse(i)->isChecked();
    from.colours = GraphColours();
    DataViewWindow window(m_dataView, from, m_frame->window());
    connect(&window, &DataViewWindow::PrintRequested, this,
            [this](int kind, bool graph) { Print(kind, graph, nullptr, &m_dataView.records.alarm); });
    Prompt().RunWindow(&window);
}

// For an interval record the table printed is m_table, the last one written while the table view
// was chosen. Cells with a non-zero background are marked in the snapshot.
void ViewPanel::Print(int kind, bool graph, const clsInterval* interval, const clsAlarm* alarm)
{
    PrintRequest request;
    request.DataType = kind;
    request.PrintType = graph;
    request.SeqNo = m_seqNo;
    if (kind == kViewInterval) {
        request.IntervalData = interval;
        // The interval table is printed as the view shows it.
        const GridContent& t = m_table;
        request.SampleTable = SnapshotGrid(
            t.RowCount(), t.cols, [&t](int r, int c) { return t.Text(r, c); },
            [&t](int r, int c) { return t.Cell(r, c).back != 0; });
    } else {
        request.AlarmData = alarm;
    }
    GoPrinter(request);
}
