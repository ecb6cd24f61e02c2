// The instrument information step on the scripted interface control.
#include "common/dates.h"
#include "common/logdb.h"
#include "common/paths.h"
#include "download_fixture.h"
#include "records/collections.h"
#include "records/history.h"
#include "records/instrument.h"

#include <QDir>
#include <QLabel>
#include <QFile>
#include <QSqlQuery>

namespace {

// Counts the table's rows through a new LogDb connection. It returns -1 when the query fails or
// yields no row, so a missing table is told apart from an empty one. The table name is inserted
// into the statement as given.
qint64 Rows(const QString& table)
{
    LogDb db;
    QSqlQuery q(db.Db());
    if (!q.exec(QStringLiteral("Select Count(*) From %1").arg(table)) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

class InfoStep : public DownloadWindowTest {
protected:
    // Clears TreeRefreshNeeded after loading, so a test can see whether the information step sets
    // it.
    frmMain& Connected()
    {
        frmMain& w = Loaded();
        fake.connected = true;
        w.State().TreeRefreshNeeded = false;
        return w;
    }
    // A successful read that fills the instrument as the control does.
    FakeQvif::Step Read()
    {
        FakeQvif::Step s;
        // These messages appear on the pane as lines between the step's opening line and its
        // complete line.
        s.messages = {QStringLiteral("RC,R"), QStringLiteral("HC,R")};
        s.action = [this] {
            // The action runs during the scripted call, so lastInstrument is the instrument the
            // step passed to the control.
            clsInstrument* inst = fake.lastInstrument;
            inst->SetModel(QStringLiteral("KV-5"));
            inst->SetSerialNo(QStringLiteral("SN1"));
            inst->SetStationID(QStringLiteral("ST1"));
            inst->SetUserID(QStringLiteral("U1"));
            // Service mode lists these as volts with three decimals: 1234 becomes 1.234V, -5
            // becomes -0.005V and 2950 becomes 2.950V.
            inst->SetAnalogValue(0, 1234);
            inst->SetAnalogValue(1, -5);
            inst->SetAnalogValue(2, 2950);
            inst->SetAnalogValue(3, 0);
            inst->SetAnalogValue(4, 1000);
        };
        return s;
    }
    // A history of one instrument with two calibrations.
    FakeQvif::Step History()
    {
        FakeQvif::Step s;
        s.action = [this] {
            // One instrument with two calibrations of gas 0. The history test stores this as two
            // cHistory rows and one cLatestHist row.
            clsHistorys* h = fake.lastHistorys;
            h->Clear();
            clsHistory* rec = h->Add(QStringLiteral("01 L"), 0);
            rec->AddHistory(0, MakeDate(2024, 3, 5, 14, 7, 9), 12.0f, 50.0f);
            rec->AddHistory(0, MakeDate(2024, 4, 1, 9, 0, 0), 11.0f, 50.0f);
        };
        return s;
    }
};

TEST_F(InfoStep, NotConnected)
{
    frmMain& w = Loaded();
    // Without a connection the step fails before any call. It writes one red pane line and a
    // single serial-log line, whose date varies and is matched only by its prefix.
    EXPECT_FALSE(w.Download().DownloadInstrumentInfo());
    const QString text = QStringLiteral("Pelkar  No Response. Check Port,Cable And Power.");
    EXPECT_EQ(PaneTexts(w), QStringList{text});
    EXPECT_EQ(PaneColor(w, text), RGB(255, 0, 0));
    ASSERT_EQ(fake.serialLog.size(), 1);
    EXPECT_TRUE(fake.serialLog[0].startsWith(QStringLiteral("---Instrument Download Failed--- Pelkar  No response. Date = ")));
}

TEST_F(InfoStep, ClockAnswerWithoutAValidDate)
{
    frmMain& w = Connected();
    FakeQvif::Step s;
    // A failed result with an answer received and a fail line set. Expected are the opening line,
    // the failed line and the clock line, three serial-log entries, CommFlags 0, and no history
    // request.
    s.result = false;
    s.answerReceived = true;
    s.action = [this] { fake.lastInstrument->SetFailLine(QStringLiteral("HC,R")); };
    fake.Script(QStringLiteral("GetInstrument"), s);
    EXPECT_FALSE(w.Download().DownloadInstrumentInfo());
    const QString failed = QStringLiteral("Pelkar  Instrument Information Download Failed.");
    const QString clock = QStringLiteral("A date is injustice. Make it accurate time, and try again  download.");
    EXPECT_EQ(PaneTexts(w), (QStringList{QStringLiteral("Pelkar  Instrument Information Download."), failed, clock}));
    EXPECT_EQ(PaneColor(w, failed), RGB(255, 0, 0));
    EXPECT_EQ(PaneColor(w, clock), RGB(255, 0, 0));
    ASSERT_EQ(fake.serialLog.size(), 3);
    EXPECT_EQ(fake.serialLog[1], QStringLiteral("---Instrument Download Fail Line---"));
    EXPECT_TRUE(fake.serialLog[2].startsWith(QStringLiteral("---Instrument Download Failed---. Date = ")));
    // CommFlags 0 marks that no instrument was read; the identity box stays blank for it.
    EXPECT_EQ(w.State().MainInstrument().CommFlags(), 0);
    EXPECT_TRUE(fake.CallsStartingWith(QStringLiteral("GetLatestHistory")).isEmpty());
}

TEST_F(InfoStep, CancelledRead)
{
    frmMain& w = Connected();
    FakeQvif::Step s;
    s.result = false;
    // Status 8 with the cancel flag set ends the step with the cancel line on the pane and in the
    // serial log.
    s.status = 8;
    s.action = [this] { fake.cancel = true; };
    fake.Script(QStringLiteral("GetInstrument"), s);
    EXPECT_FALSE(w.Download().DownloadInstrumentInfo());
    EXPECT_EQ(PaneTexts(w).last(), QStringLiteral("Communication Canceled."));
    EXPECT_TRUE(fake.serialLog.last().startsWith(QStringLiteral("---Process to Canceled---. Date = ")));
}

TEST_F(InfoStep, SuccessfulReadWithAndWithoutServiceMode)
{
    for (bool service : {false, true}) {
        SCOPED_TRACE(service);
        App().ServiceMode = service;
        // Service mode adds the converter-value list to the pane, and debug mode ends the serial
        // log with the fail-ratio line.
        App().DebugMode = service; // the fail ratio closes the serial log then
        frmMain& w = Connected();
        fake.Script(QStringLiteral("GetInstrument"), Read());
        // An instrument that keeps no calibration history refuses it.
        FakeQvif::Step refused;
        refused.result = false;
        // A failed latest-history call with the refused flag set is taken as an instrument that
        // keeps no history. The full history is then never asked for, and nothing is said about
        // it.
        refused.action = [this] { fake.refused = true; };
        fake.Script(QStringLiteral("GetLatestHistory"), refused);
        EXPECT_TRUE(w.Download().DownloadInstrumentInfo());
        QStringList expected{QStringLiteral("Pelkar  Instrument Information Download."), QStringLiteral("RC,R"),
                             QStringLiteral("HC,R")};
        if (service)
            expected << QStringLiteral("KV-5 Analog to Digital Converter Values List")
                     << QStringLiteral("ch0 EC AMP1\t: 1.234V") << QStringLiteral("ch1 EC AMP2\t: -0.005V")
                     << QStringLiteral("ch2 BATT.\t: 2.950V") << QStringLiteral("ch3 TEMP\t: 0.000V")
                     << QStringLiteral("ch4 O2 AMP\t: 1.000V");
        expected << QStringLiteral("Pelkar  Instrument Information Download Complete.");
        EXPECT_EQ(PaneTexts(w), expected);
        if (service) {
            EXPECT_EQ(PaneColor(w, QStringLiteral("ch2 BATT.\t: 2.950V")), RGB(0, 128, 64));
        }
        // A successful read sets CommFlags to -1, and with that value the identity box shows the
        // serial number at once.
        EXPECT_EQ(w.State().MainInstrument().CommFlags(), -1);
        // The identity box shows the new instrument at once.
        EXPECT_EQ(w.Download().lblStatus(5)->text(), QStringLiteral("SN1"));
        // The latest calibration was refused: nothing more was asked or
        // stored, and nothing is said of it.
        EXPECT_TRUE(fake.CallsStartingWith(QStringLiteral("GetHistory")).isEmpty());
        EXPECT_FALSE(w.State().TreeRefreshNeeded);
        EXPECT_TRUE(fake.serialLog[1].startsWith(QStringLiteral("---Instrument Download Finished---. Date = ")));
        if (service) {
            // With no failures counted, the ratio line reads (0+0)/0.
            EXPECT_EQ(fake.serialLog.last(), QStringLiteral("Fail ratio = (0+0)/0"));
        }
    }
}

TEST_F(InfoStep, HistoryIsStoredAndTheTreeMarkedStale)
{
    frmMain& w = Connected();
    fake.Script(QStringLiteral("GetInstrument"), Read());
    fake.Script(QStringLiteral("GetLatestHistory"), FakeQvif::Step{});
    fake.Script(QStringLiteral("GetHistory"), History());
    EXPECT_TRUE(w.Download().DownloadInstrumentInfo());
    // The history is filled into the window's own collection, which is linked to the main
    // instrument.
    EXPECT_EQ(fake.lastHistorys, &w.State().MainHistorys());
    EXPECT_EQ(w.State().MainHistorys().Instruments(), &w.State().MainInstrument());
    EXPECT_EQ(Rows(QStringLiteral("cHistory")), 2);
    EXPECT_EQ(Rows(QStringLiteral("cLatestHist")), 1);
    EXPECT_TRUE(w.State().TreeRefreshNeeded);
    // Passes when the ErrorLogs folder is missing or holds no .log file, which means a successful
    // store archives nothing.
    EXPECT_FALSE(QDir(home.file("ErrorLogs")).exists() &&
                 !QDir(home.file("ErrorLogs")).entryList({QStringLiteral("*.log")}).isEmpty());
}

// A calibration history that was asked for and not read is said in red on
// the pane and in the serial log, unless the instrument refused it (it keeps
// none); the step's result stays that of the information read.
TEST_F(InfoStep, HistoryNotReadIsSaidUnlessRefused)
{
    const QString notRead = QStringLiteral(
        "Pelkar  The calibration history was not read: the instrument did not answer, the download failed or it was "
        "canceled.");
    const QString complete = QStringLiteral("Pelkar  Instrument Information Download Complete.");
    // latestOk and historyOk are the results of the two history calls. refused and cancelled are
    // the flags those calls' actions set on failure, and said tells whether the not-read line is
    // expected. For example, "history refused" fails GetHistory with refused set, so nothing is
    // said.
    struct Case {
        const char* name;
        bool latestOk, historyOk, refused, cancelled;
        bool said;
    } cases[] = {
        {"latest calibration unanswered", false, false, false, false, true},
        {"latest calibration refused", false, false, true, false, false},
        {"history failed", true, false, false, false, true},
        {"history refused", true, false, true, false, false},
        {"history cancelled", true, false, false, true, true},
        {"history read", true, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmMain& w = Connected();
        // The fake's log and flags are reset, since they persist from one case to the next.
        fake.serialLog.clear();
        fake.refused = false;
        fake.cancel = false;
        fake.Script(QStringLiteral("GetInstrument"), Read());
        FakeQvif::Step latest;
        latest.result = c.latestOk;
        if (!c.latestOk)
            latest.action = [this, &c] { fake.refused = c.refused; };
        fake.Script(QStringLiteral("GetLatestHistory"), latest);
        // GetHistory is scripted only when the latest call succeeds. After a failed latest call it
        // is not asked, and Pending() is expected to be 0 after the step.
        if (c.latestOk) {
            FakeQvif::Step history = History();
            if (!c.historyOk) {
                history.result = false;
                // Status 8 goes with a cancel and 7 with any other failure.
                history.status = c.cancelled ? 8 : 7;
                history.action = [this, &c] {
                    fake.refused = c.refused;
                    fake.cancel = c.cancelled;
                };
            }
            fake.Script(QStringLiteral("GetHistory"), history);
        }
        // The step's result stays true in every case; only the pane and serial log differ.
        EXPECT_TRUE(w.Download().DownloadInstrumentInfo());
        const QStringList pane = PaneTexts(w);
        EXPECT_EQ(pane.contains(notRead), c.said);
        EXPECT_EQ(pane.last(), complete);
        if (c.said) {
            EXPECT_EQ(PaneColor(w, notRead), RGB(255, 0, 0));
        }
        EXPECT_EQ(fake.serialLog.filter(QStringLiteral("---Calibration History Not Read---. Date = ")).size(),
                  c.said ? 1 : 0);
        EXPECT_EQ(fake.Pending(), 0);
    }
}

TEST_F(InfoStep, FaultyHistoryArchivesTheSerialLog)
{
    frmMain& w = Connected();
    {
        // Creates an empty serial log so the failure has a file to archive into ErrorLogs.
        QFile log(home.file("SerialLog.log"));
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    }
    fake.Script(QStringLiteral("GetInstrument"), Read());
    fake.Script(QStringLiteral("GetLatestHistory"), FakeQvif::Step{});
    FakeQvif::Step s = History();
    auto fill = s.action;
    s.action = [this, fill] {
        fill();
        // The error is marked after fill() has added the records, so the item exists. One record
        // is not stored, and that fails the step.
        fake.lastHistorys->Item(1)->SetError(true);
    };
    fake.Script(QStringLiteral("GetHistory"), s);
    // A history record that is not stored fails the step.
    EXPECT_FALSE(w.Download().DownloadInstrumentInfo());
    // sliced() takes the last two pane lines: the count of records not stored, then kStopped.
    EXPECT_EQ(PaneTexts(w).sliced(PaneTexts(w).size() - 2),
              (QStringList{QStringLiteral("1 record(s) could not be stored in the database."), kStopped}));
    EXPECT_EQ(PaneColor(w, QStringLiteral("1 record(s) could not be stored in the database.")), RGB(255, 0, 0));
    EXPECT_EQ(PaneColor(w, kStopped), RGB(255, 0, 0));
    EXPECT_EQ(QDir(home.file("ErrorLogs")).entryList({QStringLiteral("SerialLog_*.log")}).size(), 1);
}

TEST_F(InfoStep, LatestCalibrationNotStoredFailsTheStep)
{
    frmMain& w = Connected();
    // The database file cannot be opened: neither the latest calibration
    // nor the history is stored.
    ASSERT_TRUE(QFile::remove(LogDatabasePath()));
    ASSERT_TRUE(QDir().mkpath(LogDatabasePath()));
    fake.Script(QStringLiteral("GetInstrument"), Read());
    fake.Script(QStringLiteral("GetLatestHistory"), FakeQvif::Step{});
    fake.Script(QStringLiteral("GetHistory"), History());
    EXPECT_FALSE(w.Download().DownloadInstrumentInfo());
    EXPECT_EQ(PaneTexts(w).sliced(PaneTexts(w).size() - 2),
              (QStringList{QStringLiteral("2 record(s) could not be stored in the database."), kStopped}));
    EXPECT_FALSE(PaneTexts(w).contains(QStringLiteral("Pelkar  Instrument Information Download Complete.")));
}

} // namespace
