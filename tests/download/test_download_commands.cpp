// The download panel's commands on the scripted interface control: locking
// and giving back the controls, confirmations, the clock check, the complete
// download, power off with the reset, initialise, and the audit log.
#include "common/paths.h"
#include "download/frmUpload.h"
#include "download_fixture.h"
#include "records/instrument.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>

namespace {

// Snapshot of the controls the download commands lock: cmdInst(4), each cmdDown button, fraMenu(5)
// and the two chkAutoLoad boxes. The defaulted == lets a test compare a whole before-and-after
// state in one check.
struct ControlState {
    bool set;
    // One entry per cmdDown button in order, so entry n is cmdDown(n).
    std::vector<bool> down;
    bool settingsPanel;
    bool box0;
    bool box1;
    bool operator==(const ControlState&) const = default;
};

ControlState StateOf(const frmMain& w)
{
    ControlState s{w.cmdInst(4)->isEnabled(), {}, w.fraMenu(5)->isEnabled(), w.Download().chkAutoLoad(0)->isEnabled(),
                   w.Download().chkAutoLoad(1)->isEnabled()};
    for (QPushButton* b : w.Download().cmdDown)
        s.down.push_back(b->isEnabled());
    return s;
}

// True only if every control StateOf reads is disabled. An empty button list counts as locked for
// the buttons.
bool AllLocked(const frmMain& w)
{
    const ControlState s = StateOf(w);
    for (bool b : s.down)
        if (b)
            return false;
    return !s.set && !s.settingsPanel && !s.box0 && !s.box1;
}

class Commands : public DownloadWindowTest {
protected:
    // A loaded window with a connected instrument, as after OnConnect.
    frmMain& Ready()
    {
        // Ready builds a connected window: it sets the fake's connected flag, raises OnConnect and
        // pumps events so the handlers run. It then empties the pane, the call record and the
        // serial log, so later checks see only the command under test.
        frmMain& w = Loaded();
        fake.connected = true;
        fake.RaiseOnConnect();
        Pump();
        w.Download().rtbLog->clear();
        fake.calls.clear();
        fake.serialLog.clear();
        return w;
    }
    // A request step that checks the controls are locked while it runs.
    FakeQvif::Step Locked(bool result = true)
    {
        // The default argument makes the scripted request succeed. Passing false makes it fail,
        // which tests the restore path.
        FakeQvif::Step s;
        s.result = result;
        s.action = [this] {
            lockedDuringRequest = AllLocked(*window);
            // Something enables a button meanwhile; the restore puts it back.
            window->Download().cmdDown(5)->setEnabled(true);
        };
        return s;
    }
    // Set by the step's action. It stays false if the scripted request is never called.
    bool lockedDuringRequest = false;
};

// Single downloads 2, 3 and 6 with a failing request. The controls are locked while the request
// runs. Afterwards they equal the snapshot exactly, including cmdDown(5), which the step enabled.
// ProcessState is back to 0 and the progress window is unloaded.
TEST_F(Commands, SingleDownloadLocksAndRestoresExactly)
{
    frmMain& w = Ready();
    const ControlState before = StateOf(w);
    // The start is mixed: buttons 0, 1 and 8 are enabled and button 2 is not. A restore that set
    // every button the same way would therefore fail the comparison.
    ASSERT_TRUE(before.down[0] && before.down[1] && before.down[8] && !before.down[2]);
    for (int index : {2, 3, 6}) {
        SCOPED_TRACE(index);
        const char* request = index == 2 ? "GetInterval" : index == 3 ? "GetAlarm" : "GetPowerEvent";
        fake.Script(QString::fromLatin1(request), Locked(false));
        // cmdDown_Click is called directly, so index 2 runs even though its button is disabled.
        w.Download().cmdDown_Click(index);
        EXPECT_TRUE(lockedDuringRequest);
        EXPECT_EQ(StateOf(w), before);
        EXPECT_EQ(App().ProcessState, 0);
        EXPECT_FALSE(w.Download().UploadForm().IsLoaded());
    }
}

// While the request runs, the progress window shows the download caption and label with its cancel
// button visible, and ProcessState is 1. The step reads these values because the window is gone
// once the click returns.
TEST_F(Commands, ProgressWindowDuringASingleDownload)
{
    frmMain& w = Ready();
    FakeQvif::Step s;
    QString title, label;
    bool cancelShown = false;
    int state = -1;
    s.action = [&] {
        title = w.Download().UploadForm().Caption();
        label = w.Download().UploadForm().Label();
        cancelShown = w.Download().UploadForm().cmdUpload->isVisibleTo(&w.Download().UploadForm());
        state = App().ProcessState;
    };
    fake.Script(QStringLiteral("GetInterval"), s);
    // The button is enabled first because click() on a disabled QPushButton does nothing.
    w.Download().cmdDown(2)->setEnabled(true);
    w.Download().cmdDown(2)->click();
    EXPECT_EQ(title, QStringLiteral("Download"));
    EXPECT_EQ(label, QStringLiteral("Now Uploading"));
    EXPECT_TRUE(cancelShown);
    EXPECT_EQ(state, 1);
}

// A successful read by index 1 unlocks cmdInst(4), every download button and the first auto-load
// box. The second box ends enabled only when auto-load is ticked. Both cases run in one test, each
// from a fresh Ready.
TEST_F(Commands, InformationReadUnlocksEveryCommand)
{
    for (bool autoTicked : {false, true}) {
        SCOPED_TRACE(autoTicked);
        frmMain& w = Ready();
        App().AutoLoad = autoTicked;
        // AutoLoadClickOn is false only while the box is ticked from code, and true again before
        // the command runs.
        w.Download().AutoLoadClickOn = false;
        w.Download().chkAutoLoad(0)->setChecked(autoTicked);
        w.Download().AutoLoadClickOn = true;
        fake.Script(QStringLiteral("GetInstrument"), Locked(true));
        w.Download().cmdDown_Click(1);
        EXPECT_TRUE(lockedDuringRequest);
        const ControlState after = StateOf(w);
        EXPECT_TRUE(after.set);
        for (bool b : after.down)
            EXPECT_TRUE(b);
        EXPECT_TRUE(after.box0);
        EXPECT_EQ(after.box1, autoTicked);
        // Index 1 writes no audit line.
        EXPECT_FALSE(QFileInfo::exists(home.file("Pelkar_Setting.csv")));
    }
}

// Index 10 with a failed read puts the controls back as they were and writes no audit file.
TEST_F(Commands, FailedInformationReadRestores)
{
    frmMain& w = Ready();
    const ControlState before = StateOf(w);
    fake.Script(QStringLiteral("GetInstrument"), Locked(false));
    w.Download().cmdDown_Click(10);
    EXPECT_EQ(StateOf(w), before);
    EXPECT_FALSE(QFileInfo::exists(home.file("Pelkar_Setting.csv")));
}

// With FactoryRecordSuffix "X", index 10 writes its record to the file with X before the
// extension. The serial number set inside the request reaches the record, so the line is built
// from the data after the read.
TEST_F(Commands, InformationGetAndSaveWritesTheAuditLog)
{
    frmMain& w = Ready();
    App().FactoryRecordSuffix = QStringLiteral("X");
    FakeQvif::Step s;
    s.action = [&] { w.State().MainInstrument().SetSerialNo(QStringLiteral("SN77")); };
    fake.Script(QStringLiteral("GetInstrument"), s);
    w.Download().cmdDown_Click(10);
    QFile f(home.file("Pelkar_SettingX.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Splitting on LF leaves an empty last part after the final CR LF, which is why three parts
    // mean one record.
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(lines.size(), 3); // header, record, empty after the last CR LF
    EXPECT_TRUE(lines[1].contains(",SN77,"));
}

// After commands 4 and 5 the clock check writes its two red lines only when the offset is beyond
// one day either way. Offsets 0, 1.0 and -1.0 stay quiet. 1 + 1/86400, one second more than a day,
// is written, and so is -1.5. The controls stay as they were and no progress window is left.
TEST_F(Commands, ClockCheckAfterEveryClick)
{
    frmMain& w = Ready();
    // Two lines, so that each shows whole in the pane.
    const QString line = QStringLiteral("A date doesn't correspond to the host.");
    const QString second = QStringLiteral("Confirm a host and the date of the machine.");
    struct Row {
        double offset;
        bool written;
    } rows[] = {{0.0, false}, {1.0, false}, {-1.0, false}, {1.0 + 1.0 / 86400, true}, {-1.5, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.offset);
        w.Download().rtbLog->clear();
        w.State().MainInstrument().SetSysDateOffset(r.offset);
        const ControlState before = StateOf(w);
        w.Download().cmdDown_Click(4);
        w.Download().cmdDown_Click(5);
        EXPECT_EQ(StateOf(w), before);
        EXPECT_FALSE(w.Download().UploadForm().IsLoaded());
        // Two clicks, each writing both lines, make four entries.
        EXPECT_EQ(PaneTexts(w), r.written ? (QStringList{line, second, line, second}) : QStringList{});
        if (r.written) {
            EXPECT_EQ(PaneColor(w, line), RGB(255, 0, 0));
            EXPECT_EQ(PaneColor(w, second), RGB(255, 0, 0));
        }
    }
    // Also after a failed or unrelated command.
    w.Download().rtbLog->clear();
    // The offset is still -1.5 from the last row, so the check writes its lines after this command
    // too.
    w.Download().cmdDown_Click(2);
    EXPECT_EQ(PaneTexts(w).last(), second);
}

// Answering No to the confirmations of 7, 8 and 9 changes no control and sends no clear, power-off
// or initialise request. The three-day offset would make the clock check write if it ran.
TEST_F(Commands, AnsweringNoLeavesEverythingAsItWas)
{
    frmMain& w = Ready();
    w.State().MainInstrument().SetSysDateOffset(3.0);
    const ControlState before = StateOf(w);
    for (int index : {7, 8, 9}) {
        SCOPED_TRACE(index);
        w.Download().rtbLog->clear();
        prompt.ExpectBox(MsgResult::No);
        w.Download().cmdDown_Click(index);
        EXPECT_EQ(StateOf(w), before);
        EXPECT_TRUE(fake.serialLog.isEmpty());
        EXPECT_TRUE(fake.CallsStartingWith(QStringLiteral("Body")).isEmpty());
        EXPECT_TRUE(fake.CallsStartingWith(QStringLiteral("SetInitValue")).isEmpty());
        // Only Initialize runs the clock check (its two lines) after a No.
        EXPECT_EQ(PaneTexts(w).size(), index == 9 ? 2 : 0);
    }
    // boxes[1] is the second confirmation, the one index 8 asked, since each loop pass answers one
    // box.
    const MsgRequest& power = prompt.boxes[1];
    EXPECT_EQ(power.text, QStringLiteral("Pelkar  Power off and Serial port off line.\r\nReady?"));
    EXPECT_EQ(power.title, QStringLiteral("Power off"));
    EXPECT_EQ(power.buttons, MsgButtons::YesNo);
    EXPECT_EQ(power.icon, MsgIcon::Question);
    EXPECT_EQ(power.defaultButton, 1);
}

// Clear logger, index 7, answered Yes. Without a connection only the no-response line is written,
// in red. A success writes the start and complete lines, the last in green. A refusal writes the
// failed line in red and adds the failure line to the serial log.
TEST_F(Commands, ClearLoggerOutcomes)
{
    struct Row {
        bool connected;
        std::optional<bool> cleared;
        QStringList pane;
        std::int32_t lastColor;
        bool failLine;
    } rows[] = {
        {false, std::nullopt, {QStringLiteral("Pelkar  No Response. Check Port,Cable And Power.")}, RGB(255, 0, 0), true},
        {true, true, {QStringLiteral("Pelkar  Start Logger Data Removal."), QStringLiteral("Pelkar  Logger Data Removal Complete.")},
         RGB(0, 192, 0), false},
        {true, false, {QStringLiteral("Pelkar  Start Logger Data Removal."), QStringLiteral("Pelkar  Logger Data Removal Failed.")},
         RGB(255, 0, 0), true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pane.last().toStdString());
        frmMain& w = Ready();
        fake.connected = r.connected;
        // Without a connection nothing is scripted, because no clear request is expected.
        if (r.cleared) {
            FakeQvif::Step s;
            s.result = *r.cleared;
            s.answerReceived = true; // a refusal after an answer is still a failure
            fake.Script(QStringLiteral("BodyDataClear"), s);
        }
        prompt.ExpectBox(MsgResult::Yes);
        w.Download().cmdDown_Click(7);
        EXPECT_EQ(PaneTexts(w), r.pane);
        EXPECT_EQ(PaneColor(w, r.pane.last()), r.lastColor);
        EXPECT_EQ(fake.serialLog.contains(QStringLiteral("--- Data Remove Failed--- Pelkar  No response. \r\n")), r.failLine);
        // No scripted step is left over, so a scripted clear request was actually made.
        EXPECT_EQ(fake.Pending(), 0);
    }
}

// Complete download, index 0, with a failing information step. No interval request follows. The
// start line is logged but no finished line. The controls and ProcessState are restored.
TEST_F(Commands, CompleteDownloadStopsAfterAFailedInformationStep)
{
    frmMain& w = Ready();
    const ControlState before = StateOf(w);
    FakeQvif::Step s;
    s.result = false;
    fake.Script(QStringLiteral("GetInstrument"), s);
    w.Download().cmdDown_Click(0);
    EXPECT_TRUE(fake.CallsStartingWith(QStringLiteral("GetInterval")).isEmpty());
    EXPECT_TRUE(fake.serialLog.first().startsWith(QStringLiteral("--- All download sequence start. Date =")));
    for (const QString& l : fake.serialLog)
        EXPECT_FALSE(l.startsWith(QStringLiteral("--- All download sequence Finished.")));
    EXPECT_EQ(StateOf(w), before);
    EXPECT_EQ(App().ProcessState, 0);
}

// A Cancel clicked inside the interval step, which then fails. ProcessState is 5 during that step.
// The cancel flag is set and then cleared. The cancel message appears once in the pane and once in
// the serial log. The alarm step is skipped, yet the finished line is still logged once.
TEST_F(Commands, CompleteDownloadCancelledDuringTheIntervalStep)
{
    frmMain& w = Ready();
    const ControlState before = StateOf(w);
    // Cleared first, so the true checked at the end shows that the cancelled sequence still asks
    // for a tree refresh.
    w.State().TreeRefreshNeeded = false;
    fake.Script(QStringLiteral("GetInstrument"), FakeQvif::Step{});
    FakeQvif::Step s;
    s.result = false;
    // The failing step reports status 8 along with its false result.
    s.status = 8;
    s.action = [&] {
        EXPECT_EQ(App().ProcessState, 5);
        // The progress window's Cancel button: cancels the control's request.
        w.Download().UploadForm().cmdUpload->click();
    };
    fake.Script(QStringLiteral("GetInterval"), s);
    w.Download().cmdDown_Click(0);
    // The Cancel ended with the operation: no later request sees it.
    EXPECT_EQ(fake.CallsStartingWith(QStringLiteral("SetCancel")),
              (QStringList{QStringLiteral("SetCancel(true)"), QStringLiteral("SetCancel(false)")}));
    EXPECT_FALSE(fake.cancel);
    // Said once, by the step the Cancel stopped.
    EXPECT_EQ(PaneTexts(w).count(QStringLiteral("Communication Canceled.")), 1);
    EXPECT_EQ(fake.serialLog.filter(QStringLiteral("---Process to Canceled---")).size(), 1);
    EXPECT_TRUE(fake.CallsStartingWith(QStringLiteral("GetAlarm")).isEmpty());
    EXPECT_EQ(fake.serialLog.filter(QStringLiteral("--- All download sequence Finished.")).size(), 1);
    EXPECT_TRUE(w.State().TreeRefreshNeeded);
    EXPECT_EQ(StateOf(w), before);
    EXPECT_FALSE(w.Download().UploadForm().IsLoaded());
    EXPECT_EQ(App().ProcessState, 0);
}

// A Cancel pressed while no request of its own waits (here as the interval
// download ends) stops the sequence all the same, and is said as a cancel.
TEST_F(Commands, CompleteDownloadCancelledBetweenStepsSaysSo)
{
    // Here the interval step itself succeeds. The Cancel alone is enough to skip the alarm step
    // and report the cancel in red.
    frmMain& w = Ready();
    fake.Script(QStringLiteral("GetInstrument"), FakeQvif::Step{});
    FakeQvif::Step s;
    s.action = [&] { w.Download().UploadForm().cmdUpload->click(); };
    fake.Script(QStringLiteral("GetInterval"), s);
    w.Download().cmdDown_Click(0);
    EXPECT_TRUE(fake.CallsStartingWith(QStringLiteral("GetAlarm")).isEmpty());
    EXPECT_EQ(PaneTexts(w).count(QStringLiteral("Communication Canceled.")), 1);
    EXPECT_EQ(PaneColor(w, QStringLiteral("Communication Canceled.")), RGB(255, 0, 0));
    EXPECT_EQ(fake.serialLog.filter(QStringLiteral("---Process to Canceled---")).size(), 1);
    EXPECT_FALSE(fake.cancel);
}

// The complete download succeeds in both modes. Only service mode adds the power event request.
// Every download button is enabled afterwards.
TEST_F(Commands, CompleteDownloadSucceeds)
{
    for (bool service : {false, true}) {
        SCOPED_TRACE(service);
        App().ServiceMode = service;
        frmMain& w = Ready();
        for (const char* m : {"GetInstrument", "GetInterval", "GetAlarm"})
            fake.Script(QString::fromLatin1(m), FakeQvif::Step{});
        if (service)
            fake.Script(QStringLiteral("GetPowerEvent"), FakeQvif::Step{});
        w.Download().cmdDown_Click(0);
        EXPECT_EQ(fake.CallsStartingWith(QStringLiteral("GetPowerEvent")).size(), service ? 1 : 0);
        EXPECT_EQ(fake.serialLog.filter(QStringLiteral("--- All download sequence Finished.")).size(), 1);
        for (QPushButton* b : w.Download().cmdDown)
            EXPECT_TRUE(b->isEnabled());
    }
}

// Power off, index 8, answered Yes. The step checks that cmdInst(5) is locked during the request
// and then drops the connection. Afterwards the window is reset: download buttons disabled,
// cmdInst(5) enabled, CommFlags 0 with the serial number kept, menu frame 0 shown, and a standby
// line logged.
TEST_F(Commands, PowerOffResetsTheWindow)
{
    frmMain& w = Ready();
    App().ExecuteCount = 4;
    w.State().MainInstrument().SetSerialNo(QStringLiteral("SN9"));
    w.State().MainInstrument().SetCommFlags(-1);
    w.State().MainInstrument().SetSysDateOffset(2.0);
    // Disabling cmdInst(4) beforehand shows the reset restores its saved state rather than
    // enabling it.
    w.cmdInst(4)->setEnabled(false); // its earlier state comes back
    FakeQvif::Step off;
    off.action = [&] {
        EXPECT_FALSE(w.cmdInst(5)->isEnabled());
        fake.connected = false;
    };
    fake.Script(QStringLiteral("BodyPowerOff"), off);
    prompt.ExpectBox(MsgResult::Yes);
    w.Download().cmdDown_Click(8);

    for (QPushButton* b : w.Download().cmdDown)
        EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(w.cmdInst(5)->isEnabled());
    EXPECT_FALSE(w.cmdInst(4)->isEnabled());
    // The reset emptied the pane: only the clock check's line is left.
    EXPECT_EQ(PaneTexts(w), (QStringList{QStringLiteral("A date doesn't correspond to the host."),
                                         QStringLiteral("Confirm a host and the date of the machine.")}));
    EXPECT_EQ(w.State().MainInstrument().CommFlags(), 0);
    EXPECT_EQ(w.State().MainInstrument().SerialNo(), QStringLiteral("SN9"));
    EXPECT_FALSE(w.State().StartupPending);
    EXPECT_TRUE(w.fraMenu(0)->isVisibleTo(&w));
    EXPECT_TRUE(fake.serialLog.last().startsWith(QStringLiteral("Serial Port Standby. Date = ")));
    // The settings were written with the run counter raised, and read back.
    QFile ini(home.file("Pelkar.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The run counter of 4 was raised to 5 and written as a tab-separated line ending in CR LF.
    EXPECT_TRUE(ini.readAll().contains("Execute Count\t5\r\n"));
    EXPECT_EQ(App().ExecuteCount, 5);
    // The port was looked for again (no converter here: none opened).
    EXPECT_FALSE(fake.CallsStartingWith(QStringLiteral("SetPortOpen(")).isEmpty());
}

// Power off without a connected instrument writes only the no-response line. No power-off request
// is sent and the controls are unchanged.
TEST_F(Commands, PowerOffWithoutInstrument)
{
    frmMain& w = Ready();
    const ControlState before = StateOf(w);
    fake.connected = false;
    prompt.ExpectBox(MsgResult::Yes);
    w.Download().cmdDown_Click(8);
    EXPECT_EQ(PaneTexts(w), QStringList{QStringLiteral("Pelkar  No Response. Check Port,Cable And Power.")});
    EXPECT_TRUE(fake.CallsStartingWith(QStringLiteral("BodyPowerOff")).isEmpty());
    EXPECT_EQ(StateOf(w), before);
}

// Initialise, index 9: Yes to the question, then Ok to the outcome box. The pane lines and the
// colour of the last line follow the result. The final box is an information box titled Upload.
// During the request ProcessState is 0, unlike the download's 1.
TEST_F(Commands, InitializeReportsItsOutcome)
{
    struct Row {
        bool connected;
        bool result;
        QStringList pane;
        QString box;
    } rows[] = {
        {true, true, {QStringLiteral("Pelkar  Instrument Information Upload."), QStringLiteral("Pelkar  Upload Complete.")},
         QStringLiteral("Upload Complete.")},
        {true, false, {QStringLiteral("Pelkar  Instrument Information Upload."), QStringLiteral("Pelkar  Upload Fail.")},
         QStringLiteral("Upload Fail.")},
        {false, false, {QStringLiteral("Pelkar  Upload Fail.")}, QStringLiteral("Upload Fail.")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.box.toStdString());
        frmMain& w = Ready();
        fake.connected = r.connected;
        QString title, label;
        std::int32_t stateDuring = -1;
        QString gasName;
        if (r.connected) {
            FakeQvif::Step s;
            s.result = r.result;
            s.action = [&] {
                title = w.Download().UploadForm().Caption();
                label = w.Download().UploadForm().Label();
                stateDuring = App().ProcessState;
                // lastInstrument is read inside the step, while the request that carries it is
                // running.
                gasName = fake.lastInstrument->GasName(0);
            };
            fake.Script(QStringLiteral("SetInitValue"), s);
        }
        prompt.ExpectBox(MsgResult::Yes);
        prompt.ExpectBox(MsgResult::Ok);
        w.Download().cmdDown_Click(9);
        EXPECT_EQ(PaneTexts(w), r.pane);
        EXPECT_EQ(PaneColor(w, r.pane.last()), r.result ? RGB(0, 192, 0) : RGB(255, 0, 0));
        EXPECT_EQ(prompt.boxes.last().text, r.box);
        EXPECT_EQ(prompt.boxes.last().title, QStringLiteral("Upload"));
        EXPECT_EQ(prompt.boxes.last().icon, MsgIcon::Information);
        EXPECT_FALSE(w.Download().UploadForm().IsLoaded());
        if (r.connected) {
            EXPECT_EQ(title, QStringLiteral("Upload"));
            EXPECT_EQ(label, QStringLiteral("Now Uploading"));
            EXPECT_EQ(stateDuring, 0);
            // The instrument sent carries the first gas name from App().CurrentGas.
            EXPECT_EQ(gasName, App().CurrentGas[0].Name);
        }
    }
}

} // namespace
