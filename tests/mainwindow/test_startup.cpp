#include "main_window_fixture.h"

#include "common/logdb.h"
#include "common/paths.h"
#include "screen_area.h"
#include "views/data_view_window.h"

#include <QDir>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTextBlock>
#include <QTextEdit>

#include <algorithm>

namespace {

void WriteFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Lines of the log pane with their colours as "#rrggbb text".
QStringList PaneLines(const QTextEdit* pane)
{
    QStringList out;
    for (QTextBlock b = pane->document()->begin(); b.isValid(); b = b.next()) {
        if (!b.text().isEmpty())
            out << b.begin().fragment().charFormat().foreground().color().name() + QLatin1Char(' ') + b.text();
        else if (b.next().isValid())
            out << QString();
    }
    return out;
}

} // namespace

TEST_F(MainWindowTest, LoadingBuildsTheFirstUsefulState)
{
    App().FactoryRecordSuffix = QStringLiteral("_A1");
    frmMain& w = MakeWindow();
    EXPECT_EQ(App().CommSettings, QStringLiteral("921600,n,8,1"));
    w.Form_Load();

    EXPECT_TRUE(QFileInfo::exists(home.file(QStringLiteral("Pelkar.db"))));
    EXPECT_TRUE(w.State().StartupPending);
    // The control: bound to the window's instrument, retries and time-out
    // handed over, no port opened without a converter, then the file
    // numbers.
    const QStringList expected = {
        "SetInstrumentRef", "SetRetry(3)", "SetTimeout(3)", "SetSerialComm(false)", "SetSerialComm(false)", "SetPortOpen(false)",
        "SetSerialFileNo(1)", "SetDumpListFileNo(2)"};
    EXPECT_EQ(fake.calls, expected);
    EXPECT_EQ(fake.instrumentRef, &w.State().MainInstrument());
    EXPECT_EQ(App().CommPort, 0) << "the finder replaces the default port 4";
    EXPECT_TRUE(w.Settings().fraOption(1)->isVisibleTo(&w) || !w.fraMenu(5)->isVisibleTo(&w));
    EXPECT_FALSE(w.Settings().fraOption(1)->isHidden());
    EXPECT_TRUE(w.Settings().fraOption(2)->isHidden());
    EXPECT_FALSE(w.Settings().lblOption(5)->property("Tag").toString().isEmpty());
    EXPECT_EQ(w.Download().txtSuffix->text(), QStringLiteral("_A1"));
    EXPECT_TRUE(fake.serialLog.isEmpty()) << "nothing written before the first activation";
}

TEST_F(MainWindowTest, FirstActivationShowsTheDownloadPanelAndWritesOneStandbyLine)
{
    frmMain& w = MakeWindow();
    w.Form_Load();
    w.fraMenu(3)->setVisible(true);
    w.Form_Activate();
    ASSERT_EQ(fake.serialLog.size(), 1);
    EXPECT_TRUE(fake.serialLog[0].startsWith(QStringLiteral("Serial Port Standby. Date = ")));
    EXPECT_TRUE(fake.serialLog[0].contains(QRegularExpression(QStringLiteral("\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d$"))))
        << fake.serialLog[0].toStdString();
    for (int i = 0; i < w.fraMenu.Count(); ++i) {
        EXPECT_EQ(w.fraMenu(i)->isVisibleTo(&w), i == 0) << i;
        EXPECT_EQ(w.fraMenu(i)->x(), 0) << i;
    }
    EXPECT_FALSE(w.State().StartupPending);

    // A later activation (back from a dialog) only lays the window out.
    w.fraMenu(0)->setVisible(false);
    w.fraMenu(2)->setVisible(true);
    w.Form_Activate();
    EXPECT_EQ(fake.serialLog.size(), 1);
    EXPECT_TRUE(w.fraMenu(2)->isVisibleTo(&w));
}

TEST_F(MainWindowTest, ShowingTheWindowActivatesItOnce)
{
    frmMain& w = MakeWindow();
    w.Form_Load();
    w.show();
    EXPECT_EQ(fake.serialLog.size(), 1);
    w.hide();
    w.show();
    EXPECT_EQ(fake.serialLog.size(), 1);
}

TEST_F(MainWindowTest, PortOpenedThroughTheFinder)
{
    struct Case {
        const char* name;
        QList<SerialPortCandidate> ports;
        bool serialOpens;
        bool expectSerial;
        bool expectBox;
        bool expectRedLine;
        int expectCommPort;
    };
    const QList<Case> cases = {
        {"no converter: no port", {}, true, false, false, false, 0},
        {"one converter that opens", {Converter("/dev/ttyUSB2")}, true, true, false, false, 3},
        {"one converter that fails to open", {Converter("/dev/ttyUSB0")}, false, true, false, true, 1},
        {"two converters: the finder's box, then no port",
         {Converter("/dev/ttyUSB0"), Converter("/dev/ttyUSB1")}, true, false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSerialPortSource([ports = c.ports] { return ports; });
        fake.calls.clear();
        fake.serialOpens = c.serialOpens;
        frmMain& w = MakeWindow();
        w.Download().rtbLog->clear();
        prompt.boxes.clear();
        if (c.expectBox)
            prompt.ExpectBox(MsgResult::Ok);
        w.OpenUsbSerialPort();

        EXPECT_EQ(App().CommPort, c.expectCommPort);
        EXPECT_EQ(fake.serialComm, c.expectSerial);
        // Without a converter no port is opened (no infrared transport here).
        EXPECT_EQ(fake.calls.last(), c.expectSerial ? QStringLiteral("SetPortOpen(true)")
                                                    : QStringLiteral("SetPortOpen(false)"));
        if (c.expectSerial) {
            const QStringList expected = {
                "SetSerialComm(true)", QStringLiteral("SetCommPort(%1)").arg(c.expectCommPort),
                "SetDevicePath(" + c.ports[0].systemLocation + ")", "SetRTSEnable(true)", "SetDTREnable(true)",
                "SetHandshaking(2)", "SetSettings(921600,n,8,1)", "SetPortOpen(true)"};
            EXPECT_EQ(fake.calls, expected);
        } else {
            EXPECT_EQ(fake.calls, QStringList({"SetSerialComm(false)", "SetPortOpen(false)"}));
            EXPECT_FALSE(fake.PortOpen());
        }
        if (c.expectBox) {
            ASSERT_EQ(prompt.boxes.size(), 1);
            EXPECT_EQ(prompt.boxes[0].text, GetResString(20014));
            EXPECT_EQ(prompt.boxes[0].title, GetResString(20015));
            EXPECT_EQ(prompt.boxes[0].icon, MsgIcon::Critical);
        }
        const QStringList pane = PaneLines(w.Download().rtbLog);
        if (c.expectRedLine)
            EXPECT_EQ(pane, QStringList({"#ff0000 Communication Ports Error. Restart this program."}));
        else
            EXPECT_TRUE(pane.isEmpty()) << pane.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(MainWindowTest, SerialLogsOfEarlierRunsMoveUp)
{
    struct Case {
        const char* name;
        bool serialLogOn;
        QList<int> before; // 0 is SerialLog.log, n is SerialLog<n>.log
        // After: generation -> the generation whose content it holds.
        QList<std::pair<int, int>> after;
    };
    const QList<Case> cases = {
        {"all nine generations and the last log", true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {8, 7}, {9, 8}}},
        {"gaps move up with the logs", true, {0, 5}, {{1, 0}, {6, 5}}},
        {"only numbered logs", true, {1, 3}, {{2, 1}, {4, 3}}},
        {"nothing there", true, {}, {}},
        {"setting off: the leftover log is deleted, the rest stays", false, {0, 1, 9}, {{1, 1}, {9, 9}}},
    };
    auto name = [](int g) {
        return g == 0 ? QStringLiteral("SerialLog.log") : QStringLiteral("SerialLog%1.log").arg(g);
    };
    frmMain& w = MakeWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int g = 0; g <= 10; ++g)
            QFile::remove(home.file(name(g)));
        for (int g : c.before)
            WriteFile(home.file(name(g)), "log of generation " + QByteArray::number(g));
        App().SerialLogOn = c.serialLogOn;
        w.StartSerialLog();
        QList<int> present;
        for (int g = 0; g <= 10; ++g)
            if (QFileInfo::exists(home.file(name(g))))
                present << g;
        QList<int> expectedPresent;
        for (auto [g, from] : c.after) {
            expectedPresent << g;
            EXPECT_EQ(ReadFile(home.file(name(g))), "log of generation " + QByteArray::number(from)) << g;
        }
        EXPECT_EQ(present, expectedPresent);
    }
    EXPECT_TRUE(w.Download().rtbLog->toPlainText().isEmpty());
}

TEST_F(MainWindowTest, FilesThatCannotBeMovedAreReportedAndStartUpGoesOn)
{
    // A folder (not empty) where the oldest generation should be cannot be
    // deleted like a file.
    frmMain& w = MakeWindow();
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("SerialLog9.log/inner")));
    WriteFile(home.file(QStringLiteral("SerialLog8.log")), "eight");
    WriteFile(home.file(QStringLiteral("SerialLog1.log")), "one");
    WriteFile(home.file(QStringLiteral("SerialLog.log")), "previous");
    App().SerialLogOn = true;
    // Each look at the wait's clock moves it 100 ms, so a bounded wait for a
    // file to go ends after a few looks whatever the real time.
    qint64 waitClock = 0;
    SetWaitClock([&waitClock] { return waitClock += 100; });
    w.StartSerialLog();
    EXPECT_GE(waitClock, 2000) << "the wait for the folder to go ran to its bound";
    // Generation 8 could not move up, so the rotation stops there: every log
    // stays where it was, SerialLog.log is kept for this run to append to,
    // and nothing is lost.
    EXPECT_EQ(ReadFile(home.file(QStringLiteral("SerialLog8.log"))), "eight");
    EXPECT_EQ(ReadFile(home.file(QStringLiteral("SerialLog1.log"))), "one");
    EXPECT_EQ(ReadFile(home.file(QStringLiteral("SerialLog.log"))), "previous");
    const QString pane = w.Download().rtbLog->toPlainText();
    EXPECT_TRUE(pane.contains(QStringLiteral("SerialLog9.log"))) << pane.toStdString();

    // With the setting off, a leftover log that cannot be deleted is
    // reported, and the wait for it ends.
    QFile::remove(home.file(QStringLiteral("SerialLog.log")));
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("SerialLog.log/inner")));
    App().SerialLogOn = false;
    w.Download().rtbLog->clear();
    w.StartSerialLog();
    EXPECT_TRUE(w.Download().rtbLog->toPlainText().contains(QStringLiteral("SerialLog.log")));
    EXPECT_EQ(ReadFile(home.file(QStringLiteral("SerialLog1.log"))), "one");
}

TEST_F(MainWindowTest, DatabaseThatCannotBeCreatedGivesAMessageAndLoadingGoesOn)
{
    // The program folder's database path lies under a plain file.
    const QString blocker = home.file(QStringLiteral("not-a-folder"));
    WriteFile(blocker, "x");
    qputenv("PELKAR_HOME", blocker.toLocal8Bit());
    prompt.ExpectBox(MsgResult::Ok);
    frmMain& w = MakeWindow();
    w.Form_Load();
    qputenv("PELKAR_HOME", home.path().toLocal8Bit());

    ASSERT_EQ(prompt.boxes.size(), 1);
    EXPECT_EQ(prompt.boxes[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(prompt.boxes[0].text.contains(QStringLiteral("Pelkar.db")));
    EXPECT_EQ(fake.calls.last(), QStringLiteral("SetDumpListFileNo(2)")) << "loading ran to its end";
}

TEST(FirstRunSize, EightyBySixtyPercentOfTheScreenNeverBelowTheMinimum)
{
    struct Case {
        double screenW, screenH, w, h;
    };
    const Case cases[] = {
        {15360, 11520, 12288, 8250},
        {28800, 16200, 23040, 9720},
        {12000, 9000, 11640, 8250},
        {14550, 13750, 11640, 8250}, // exactly the minimum is not "greater"
    };
    for (const Case& c : cases) {
        const QSizeF s = frmMain::FirstRunSize(c.screenW, c.screenH);
        EXPECT_DOUBLE_EQ(s.width(), c.w) << c.screenW;
        EXPECT_DOUBLE_EQ(s.height(), c.h) << c.screenH;
    }
}

TEST_F(MainWindowTest, WindowIsSizedOnTheFirstRunOnlyAndCentred)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // A desktop that keeps a panel of 30 pixels at the top of the screen.
    const QRect area(0, 30, 1024, 738);
    ScreenAreaGuard guard(area);
    // The first-run size belongs to the start whose settings file counts 1
    // (written by the very first start); a start without a settings file
    // (counter 0) or a later one keeps its size, yet never below the
    // smallest. Centred in what the panel leaves.
    struct Case {
        const char* settings; // nullptr: no settings file
        int startWidth;
        bool firstRun;
    };
    for (const Case c : {Case{nullptr, 9000, false}, Case{"Execute Count\t1\r\n", 9000, true},
                         Case{"Execute Count\t2\r\n", 12345, false}, Case{"Execute Count\t0\r\n", 9500, false}}) {
        SCOPED_TRACE(c.settings ? c.settings : "no file");
        QFile::remove(home.file("Pelkar.ini"));
        if (c.settings) {
            QFile ini(home.file("Pelkar.ini"));
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write(c.settings);
        }
        frmMain& w = MakeWindow();
        w.SetWindowWidth(c.startWidth);
        w.Form_Load();
        const QSizeF first = frmMain::FirstRunSize(w.Twips(screen.width()), w.Twips(screen.height()));
        const double expectW = c.firstRun ? first.width() : std::max<double>(c.startWidth, frmMain::kMinWindowWidth);
        EXPECT_NEAR(w.WindowWidth(), expectW, 15);
        if (c.firstRun) {
            EXPECT_NEAR(w.WindowHeight(), first.height(), 15);
        }
        EXPECT_NEAR(w.frameGeometry().center().x(), area.center().x(), 2);
        EXPECT_NEAR(w.frameGeometry().center().y(), area.center().y(), 2);
    }
}

TEST_F(MainWindowTest, SettingsFileValuesReachTheWindowAndTheControl)
{
    WriteFile(home.file(QStringLiteral("Pelkar.ini")),
              "Execute Count\t5\r\n"
              "Serial Log File\tON\r\n"
              "Factory Record Suffix\t_F1\r\n"
              "Timeout\t5\r\n"
              "Retry\t4\r\n"
              "Data Select\tTrue\tFalse\tTrue\r\n"
              "Size Values\t0\t12000\t9000\r\n");
    WriteFile(home.file(QStringLiteral("SerialLog.log")), "previous run");
    frmMain& w = MakeWindow();
    w.Form_Load();
    EXPECT_EQ(fake.retry, 4);
    EXPECT_EQ(fake.timeout, 5);
    EXPECT_EQ(w.Download().txtSuffix->text(), QStringLiteral("_F1"));
    EXPECT_EQ(w.ChkLog(0), 1);
    EXPECT_EQ(w.ChkLog(1), 0);
    EXPECT_EQ(w.ChkLog(2), 1);
    EXPECT_NEAR(w.WindowWidth(), 12000, 15);
    EXPECT_NEAR(w.WindowHeight(), 9000, 15);
    EXPECT_EQ(ReadFile(home.file(QStringLiteral("SerialLog1.log"))), "previous run");
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("SerialLog.log"))));
}

// The settings file's "Size Values" hold the window's outer size, frame
// included (the offscreen platform's frame is 2 pixels wide), and its
// state: written and read back the same way, the window comes back at the
// same size start after start, centred, and one closed maximised comes back
// maximised and restores to the size it had before, centred as a normal
// start. A size larger than the area, as an older version wrote, is capped
// at the first start and kept from then on.
TEST_F(MainWindowTest, TheSizeTheUserLeavesIsTheSizeTheyGetBack)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ScreenAreaGuard guard(screen);
    struct Case {
        const char* name;
        int state;
        QSize stored;   // twips, as the file holds them
        QSize expected; // twips, as every start writes them back
    };
    const Case cases[] = {
        {"normal", 0, QSize(12000, 9000), QSize(12000, 9000)},
        {"maximised", 2, QSize(12000, 9000), QSize(12000, 9000)},
        {"normal, larger than the area: capped once", 0, QSize(15360, 13000), QSize(12000, 12000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(home.file(QStringLiteral("Pelkar.ini")), QStringLiteral("Execute Count\t5\r\nSize Values\t%1\t%2\t%3\r\n")
                                                               .arg(c.state)
                                                               .arg(c.stored.width())
                                                               .arg(c.stored.height())
                                                               .toUtf8());
        for (int start = 1; start <= 5; ++start) {
            SCOPED_TRACE(start);
            window.reset();
            frmMain& w = MakeWindow();
            w.Form_Load();
            w.show();
            SettlePlacement();
            const QSize outer(w.Px(c.expected.width()), w.Px(c.expected.height()));
            EXPECT_EQ(w.isMaximized(), c.state == 2);
            // Restored after the last start: the size it had before, centred
            // as a normal start (the offscreen platform restores a window
            // shown maximised a frame's width off where it was given).
            const bool restored = c.state == 2 && start == 5;
            if (restored) {
                w.setWindowState(Qt::WindowNoState);
                SettlePlacement();
            }
            if (!w.isMaximized()) {
                EXPECT_EQ(w.frameGeometry().size(), outer);
                EXPECT_NEAR(w.frameGeometry().center().x(), screen.center().x(), restored ? 2 : 1);
                EXPECT_NEAR(w.frameGeometry().center().y(), screen.center().y(), restored ? 2 : 1);
                const QRect placed = w.frameGeometry();
                QEvent activate(QEvent::WindowActivate);
                QCoreApplication::sendEvent(&w, &activate);
                SettlePlacement();
                EXPECT_EQ(w.frameGeometry(), placed) << "moved on activation";
            }
            EXPECT_TRUE(w.SaveAppSettings().isEmpty());
            const QString written = QStringLiteral("Size Values\t%1\t%2\t%3")
                                        .arg(restored ? 0 : c.state)
                                        .arg(c.expected.width())
                                        .arg(c.expected.height());
            const QString file = QString::fromUtf8(ReadFile(home.file(QStringLiteral("Pelkar.ini"))));
            EXPECT_TRUE(file.contains(written)) << file.toStdString();
        }
    }
}

// The main window and the Data View window in a display font: at their
// first-run size and smallest size they lie, frame included, wholly inside
// the area a desktop leaves for windows, with no frame, a thin one and a
// thick one; where the font's room fits the desktop (8 to 11 pt beside a
// panel of 30 pixels on the smallest screen, 12 pt on the large one) their
// smallest size is all the font asks for. The windows place themselves so
// when they load, once shown, and after the user moves them.
TEST_F(MainWindowTest, WindowsLieInsideTheAvailableAreaInEachFont)
{
    struct Case {
        int points;
        QSize screen;
        int panel;
        bool fontRoomFits;
    };
    const Case cases[] = {
        {8, QSize(1024, 768), 30, true},   {9, QSize(1024, 768), 30, true},  {11, QSize(1024, 768), 30, true},
        {12, QSize(1280, 1024), 30, true}, {12, QSize(1024, 768), 0, false}, {12, QSize(1024, 768), 30, false},
    };
    const QMargins frames[] = {QMargins(), QMargins(1, 20, 1, 5), QMargins(8, 31, 8, 8)};
    for (const Case& c : cases) {
        const QRect area(0, c.panel, c.screen.width(), c.screen.height() - c.panel);
        SCOPED_TRACE(QStringLiteral("%1 pt in %2x%3").arg(c.points).arg(area.width()).arg(area.height()).toStdString());
        ScreenAreaGuard guard(area);
        WriteFile(home.file(QStringLiteral("Pelkar.ini")),
                  QStringLiteral("Font\t'DejaVu Sans'\t%1\tFalse\tFalse\tFalse\r\n").arg(c.points).toUtf8());
        frmMain& w = MakeWindow();
        w.Form_Load();
        EXPECT_TRUE(area.contains(w.frameGeometry()));
        DataViewState state;
        const DataViewWindow view(state, DataViewOpening{}, &w);
        if (c.fontRoomFits) {
            const QSize least = w.MinimumClientSize(QMargins()), viewLeast = view.MinimumClientSize(QMargins());
            SetAvailableArea(QRect(0, 0, 4000, 3000));
            EXPECT_EQ(least, w.MinimumClientSize(QMargins()));
            EXPECT_EQ(viewLeast, view.MinimumClientSize(QMargins()));
            SetAvailableArea(area);
        }
        const QSizeF first =
            frmMain::FirstRunSize(w.Twips(c.screen.width()), w.Twips(c.screen.height()), w.MinimumWindowSize());
        const QSize firstOuter(w.Px(first.width()), w.Px(first.height()));
        for (const QMargins& frame : frames) {
            SCOPED_TRACE(QStringLiteral("frame %1,%2,%3,%4")
                             .arg(frame.left()).arg(frame.top()).arg(frame.right()).arg(frame.bottom()).toStdString());
            const QSize least = w.MinimumClientSize(frame);
            const QRect main = PlaceWindow(area, frame, firstOuter.shrunkBy(frame), least);
            EXPECT_TRUE(area.contains(main.marginsAdded(frame)));
            EXPECT_GE(main.width(), least.width());
            EXPECT_GE(main.height(), least.height());
            const QSize viewLeast = view.MinimumClientSize(frame);
            for (const QSize& wanted : {main.size(), least}) {
                const QRect placed = PlaceWindow(area, frame, wanted, viewLeast);
                EXPECT_TRUE(area.contains(placed.marginsAdded(frame)));
                EXPECT_GE(placed.width(), viewLeast.width());
                EXPECT_GE(placed.height(), viewLeast.height());
            }
        }

        // The windows themselves, shown in the frame the platform draws;
        // moved by the user past the area's right edge, each is shifted back
        // inside at its size.
        w.show();
        EXPECT_TRUE(area.contains(w.frameGeometry()));
        DataViewOpening opening;
        opening.size = w.size();
        DataViewWindow shown(state, opening, &w);
        shown.show();
        EXPECT_TRUE(area.contains(shown.frameGeometry()));
        EXPECT_FALSE(WindowFrame(&shown).isNull()) << "the platform frames no window";
        for (QWidget* window : {static_cast<QWidget*>(&w), static_cast<QWidget*>(&shown)}) {
            const QRect before = window->geometry();
            window->setGeometry(QRect(QPoint(area.right() - 100, before.top()), before.size()));
            SettlePlacement();
            EXPECT_TRUE(area.contains(window->frameGeometry())) << window->objectName().toStdString();
            EXPECT_EQ(window->geometry().size(), before.size()) << window->objectName().toStdString();
            EXPECT_EQ(window->geometry().top(), before.top()) << window->objectName().toStdString();
        }
    }
}
