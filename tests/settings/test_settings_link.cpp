// The settings panel on the real interface control, over a pseudo-terminal
// against the fake instrument: an edited set point is uploaded and read
// back, the clock set, and a zero and a span run and store their records;
// and what a Cancel or a failure leaves behind: nothing of it reaches the
// commands and live readings after it.
#include "common/widgets/grid_writer.h"
#include "common/widgets/shape_lamp.h"
#include "download_fixture.h"
#include "fake_records.h"
#include "linked_window_fixture.h"
#include "records/instrument.h"
#include "settings/settings_panel.h"
#include "shared/shared_state.h"

#include "download/download_panel.h"
#include "download/frmUpload.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

class LinkedSettings : public LinkedWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LinkedWindowTest::SetUp());
        fake.State().oxyAlarmType = QStringLiteral("00"); // oxygen "L-LL": 19.5 over 18.0 is in order
        fake.SetRecordLines("IH,R,1,", HistoryLines({{MakeDate(2024, 3, 5, 14, 7, 9), 12.0f, 50.0f}}));
        fake.SetRecordLines("IH,R,2,", HistoryLines({{MakeDate(2024, 3, 5, 14, 7, 9), 20.5f, 20.9f}}));
    }
    // Connected, the information read, the Set panel shown in service mode.
    SettingsPanel& Connected()
    {
        App().ServiceMode = true;
        EXPECT_TRUE(LoadAndWaitForConnection());
        EXPECT_TRUE(window->Download().DownloadInstrumentInfo());
        window->cmdInst_Click(4);
        window->Download().rtbLog->clear();
        fake.ClearFrames();
        return window->Settings();
    }
    clsInstrument& Inst() { return window->State().MainInstrument(); }

    // From the next frame on, the instrument answers nothing (switched off
    // with the converter still in place) until ClearFaults.
    void SilentFromNow() { fake.AddFault(FakeInstrument::Fault::Silence, static_cast<int>(fake.Frames().size()) + 1, -1); }
    int Sent(const QByteArray& command) const { return static_cast<int>(fake.Commands().count(command)); }
    // The live readings the calibration grid shows (empty: not current).
    QString Shown(SettingsPanel& p, int gas) const { return p.vfgCal->Text(gas + 1, 3); }
    // Both readings, A/D channel 0 and the battery, as shown.
    QStringList Values(SettingsPanel& p) const
    {
        return {Shown(p, 0), Shown(p, 1), p.lblADCh(0)->text(), p.lblBatteryVoltage->text()};
    }
    // One round of polls driven by the test: the values shown as the tick
    // returns (the battery poll, not waited for, answers or fails later).
    QStringList Round(SettingsPanel& p)
    {
        control->DenstTick();
        const QStringList atTick = Values(p);
        EXPECT_TRUE(WaitFor([&] { return control->Status() != 4; }));
        return atTick;
    }
    // Opens the calibration frame, its live readings polled five times a
    // second, and waits for the first readings.
    void OpenCalibration(SettingsPanel& p)
    {
        p.cmdOption_Click(2);
        control->SetDenstInterval(200);
        ASSERT_TRUE(WaitFor([&] { return !Shown(p, 1).isEmpty(); }));
    }
    // The serial log from the last line that holds marker on.
    QString SerialLogFrom(const QString& marker) const
    {
        const QString log = SerialLog();
        const qsizetype at = log.lastIndexOf(marker);
        return at < 0 ? QString() : log.mid(at);
    }
};

const QString kDropped = QStringLiteral("<<< Not part of a request: dropped >>>");

} // namespace

TEST_F(LinkedSettings, EditedSetPointIsUploadedAndReadBack)
{
    SettingsPanel& p = Connected();
    EXPECT_EQ(p.vfgOption->Text(2, 2), "25.0");
    QString typed = QStringLiteral("30.4");
    ASSERT_FALSE(p.vfgOption_ValidateEdit(2, 2, typed));
    p.vfgOption->SetText(2, 2, typed);
    p.vfgOption_AfterEdit(2, 2);
    EXPECT_EQ(p.vfgOption->Text(2, 2), "30.0"); // the CO channel's step is 1

    prompt.ExpectBox(MsgResult::Yes);
    prompt.ExpectBox(MsgResult::Ok);
    p.cmdOption_Click(0);
    ASSERT_EQ(prompt.boxes.size(), 2);
    EXPECT_EQ(prompt.boxes.at(1).text, "Upload Complete.");
    EXPECT_FLOAT_EQ(fake.State().gas[0].warning, 30.0f);
    const QList<QByteArray> sent = fake.Commands();
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const QByteArray& c) { return c.startsWith("A1,W,"); }), 1);
    EXPECT_FALSE(Inst().Change_Warn(0));
    EXPECT_FLOAT_EQ(Inst().Warning(0), 30.0f);
    EXPECT_EQ(PaneTexts(*window).last(), "Pelkar  Upload Complete.");
    QFile audit(home.file("Pelkar_Setting.csv"));
    ASSERT_TRUE(audit.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(audit.readAll()).count("\r\n"), 2);
}

TEST_F(LinkedSettings, ClockIsSet)
{
    SettingsPanel& p = Connected();
    prompt.ExpectBox(MsgResult::Yes);
    prompt.ExpectBox(MsgResult::Ok);
    p.cmdOption_Click(1);
    EXPECT_EQ(fake.CommandState().clockSets, 1);
    EXPECT_EQ(prompt.boxes.at(1).text, "Upload Complete.");
}

TEST_F(LinkedSettings, ZeroAndSpanStoreTheNewRecords)
{
    SettingsPanel& p = Connected();
    p.cmdOption_Click(2);
    EXPECT_TRUE(WaitFor([&] { return Shown(p, 1) == QStringLiteral("20.9"); }));

    prompt.ExpectBox(MsgResult::Ok);
    p.cmdCal_Click(0);
    EXPECT_EQ(fake.CommandState().zeroGasFlags, "11");
    EXPECT_EQ(prompt.boxes.at(0).text, "CO  Adjustment Complete.\r\nOXY  Adjustment Complete.\r\n");
    // The span reports a failed gas with the reading current when it
    // starts: the first after the zero.
    EXPECT_TRUE(WaitFor([&] { return !Shown(p, 1).isEmpty(); }));

    p.vfgCal->SetCellCheck(1, 1, DataGrid::Unchecked);
    fake.CommandState().spanResult = "01"; // the oxygen channel fails
    fake.SetRecordLines("IH,R,2,", HistoryLines({{MakeDate(2024, 3, 5, 14, 7, 9), 20.5f, 20.9f},
                                                  {MakeDate(2024, 4, 1, 9, 0, 0), 20.1f, 20.9f}}));
    prompt.ExpectBox(MsgResult::Ok);
    p.cmdCal_Click(1);
    EXPECT_EQ(fake.CommandState().spanGasFlags, "01");
    EXPECT_EQ(prompt.boxes.at(1).text, "OXY(20.9) Failed\r\n");
    EXPECT_EQ(Rows("Select Count(*) From cHistory"), 2);
    EXPECT_EQ(Rows("Select Count(*) From cLatestHist"), 1);
    EXPECT_EQ(App().ProcessState, 0);

    p.cmdCal_Click(2);
    EXPECT_FALSE(p.fraOption(1)->isHidden());
    EXPECT_TRUE(p.fraOption(2)->isHidden());
}

// A Cancel ends with the download in which it was pressed: the zero
// calibration, the live readings and the power-off after it run as if it
// had never been pressed, with the instrument answering again.
TEST_F(LinkedSettings, ACancelEndsWithItsDownload)
{
    SettingsPanel& p = Connected();
    control->SetTimeout(1);
    fake.SetRecordLines("DR,R,", IntervalLines(MakeIntervalTrend(1, MakeDate(2024, 3, 5, 8, 0, 0), 30)));
    SilentFromNow();
    QObject::connect(&fake, &FakeInstrument::FrameReceived, window.get(), [this](const QByteArray& frame) {
        if (FakeInstrument::CommandOf(frame) == "DR,R,")
            QTimer::singleShot(0, window.get(), [this] { window->Download().UploadForm().cmdUpload->click(); });
    });
    window->Download().cmdDown_Click(2);
    QObject::disconnect(&fake, nullptr, window.get(), nullptr);
    EXPECT_TRUE(PaneTexts(*window).contains(QStringLiteral("Communication Canceled.")));
    EXPECT_FALSE(control->Cancel());
    fake.ClearFaults(); // the instrument is on again

    // The zero calibration ends with the instrument's result.
    window->cmdInst_Click(4);
    OpenCalibration(p);
    prompt.ExpectBox(MsgResult::Ok);
    p.cmdCal_Click(0);
    EXPECT_EQ(fake.CommandState().zeroStarts, 1);
    EXPECT_GE(Sent("SZ,C,"), 1);
    ASSERT_EQ(prompt.boxes.size(), 1);
    EXPECT_EQ(prompt.boxes.at(0).text, "CO  Adjustment Complete.\r\nOXY  Adjustment Complete.\r\n");
    EXPECT_FALSE(PaneTexts(*window).contains(QStringLiteral("Pelkar  Calibration Fail.")));

    // The live readings after it arrive.
    fake.State().gas[0].reading = 7.0f;
    EXPECT_TRUE(WaitFor([&] { return Shown(p, 0) == QStringLiteral("7.0"); })) << Shown(p, 0).toStdString();
    p.cmdCal_Click(2);

    // Power Off is acknowledged.
    prompt.ExpectBox(MsgResult::Yes);
    window->Download().cmdDown_Click(8);
    EXPECT_TRUE(fake.CommandState().poweredOff);
    const QString powerOff = SerialLogFrom(QStringLiteral("---Auto Power OFF Start Sequence---"));
    ASSERT_FALSE(powerOff.isEmpty());
    EXPECT_FALSE(powerOff.contains(kDropped)) << powerOff.toStdString();
}

// After a failed clock write (the instrument off, then on again) the live
// readings arrive within two polls; after a failed zero the readings are
// blank, not the old ones as if current.
TEST_F(LinkedSettings, LiveReadingsResumeAfterAFailure)
{
    SettingsPanel& p = Connected();
    control->SetTimeout(1);
    control->SetRetry(1);
    SilentFromNow();
    prompt.ExpectBox(MsgResult::Yes);
    prompt.ExpectBox(MsgResult::Ok);
    p.cmdOption_Click(1);
    EXPECT_EQ(fake.CommandState().clockSets, 0);
    EXPECT_EQ(prompt.boxes.at(1).text, "Upload Fail.");
    fake.ClearFaults();
    fake.ClearFrames();
    OpenCalibration(p);
    EXPECT_LE(Sent("DN,R,"), 2);

    SilentFromNow();
    p.cmdCal_Click(0); // fails: no result box
    EXPECT_TRUE(PaneTexts(*window).contains(QStringLiteral("Pelkar  Calibration Fail.")));
    EXPECT_TRUE(WaitFor([&] { return Shown(p, 0).isEmpty() && Shown(p, 1).isEmpty(); }))
        << Shown(p, 0).toStdString() << " / " << Shown(p, 1).toStdString();
    EXPECT_TRUE(p.lblBatteryVoltage->text().isEmpty());
    fake.ClearFaults();
    EXPECT_TRUE(WaitFor([&] { return !Shown(p, 1).isEmpty(); }));
    p.cmdCal_Click(2);
}

// A poll the instrument does not answer holds up no command of the
// calibration frame: at Retry 1,000, Zero and Exit act within one time-out.
TEST_F(LinkedSettings, AnUnansweredPollHoldsUpNoCommand)
{
    SettingsPanel& p = Connected();
    control->SetTimeout(1);
    control->SetRetry(1000);
    OpenCalibration(p);

    struct Case {
        const char* name;
        int button;
    } cases[] = {{"zero", 0}, {"exit", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.button == 2)
            OpenCalibration(p);
        SilentFromNow();
        // Once a poll has gone unanswered and been asked again, the user
        // presses the button; the instrument comes back with the zero. Polls
        // are counted until the command has acted: the zero sent, or Exit
        // done.
        int polls = 0;
        int pollsAtClick = -1;
        bool acted = false;
        QObject::connect(&fake, &FakeInstrument::FrameReceived, window.get(), [&](const QByteArray& frame) {
            const QByteArray command = FakeInstrument::CommandOf(frame);
            if (command.startsWith("SZ,E,")) {
                acted = true;
                fake.ClearFaults();
            }
            if (command != "DN,R," || acted || ++polls != 2)
                return;
            QTimer::singleShot(0, window.get(), [&] {
                pollsAtClick = polls;
                p.cmdCal_Click(c.button);
                acted = true;
            });
        });
        // Were the poll waited for through its retries, the watchdog ends
        // it, and the test fails rather than hangs.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, window.get(), [this] { control->SetStatus(7); });
        watchdog.start(30000);
        if (c.button == 0)
            prompt.ExpectBox(MsgResult::Ok);
        ASSERT_TRUE(WaitFor([&] { return acted && (c.button == 2 || !prompt.boxes.isEmpty()); }, 60000));
        watchdog.stop();
        QObject::disconnect(&fake, nullptr, window.get(), nullptr);
        // At most the one resend of a time-out after the click.
        EXPECT_LE(polls - pollsAtClick, 1);
        if (c.button == 2) {
            EXPECT_TRUE(p.fraOption(2)->isHidden());
        }
        if (c.button == 0) {
            EXPECT_EQ(fake.CommandState().zeroStarts, 1);
            EXPECT_EQ(prompt.boxes.at(0).text, "CO  Adjustment Complete.\r\nOXY  Adjustment Complete.\r\n");
            prompt.boxes.clear();
        }
        fake.ClearFaults();
    }
}

// A complete download cancelled during the calibration history stops there
// and says so; an information step whose history goes unanswered says that
// the history was not read, one the instrument refuses (it keeps none)
// stays silent.
TEST_F(LinkedSettings, AHistoryNotReadIsSaid)
{
    using Fault = FakeInstrument::Fault;
    const QString notRead = QStringLiteral(
        "Pelkar  The calibration history was not read: the instrument did not answer, the download failed or it was "
        "canceled.");
    const QString complete = QStringLiteral("Pelkar  Instrument Information Download Complete.");
    Connected();
    control->SetTimeout(1);
    control->SetRetry(1);
    DownloadPanel& down = window->Download();

    fake.AddFaultOn(Fault::Silence, "IH,R,1,", 1, -1);
    QObject::connect(&fake, &FakeInstrument::FrameReceived, window.get(), [this](const QByteArray& frame) {
        if (FakeInstrument::CommandOf(frame) == "IH,R,1,")
            QTimer::singleShot(0, window.get(), [this] { window->Download().UploadForm().cmdUpload->click(); });
    });
    down.cmdDown_Click(0);
    QObject::disconnect(&fake, nullptr, window.get(), nullptr);
    QStringList pane = PaneTexts(*window);
    EXPECT_EQ(pane.count(QStringLiteral("Communication Canceled.")), 1) << pane.join('|').toStdString();
    EXPECT_EQ(PaneColor(*window, QStringLiteral("Communication Canceled.")), RGB(255, 0, 0));
    EXPECT_TRUE(pane.contains(notRead));
    EXPECT_EQ(Sent("IH,R,2,"), 0);
    EXPECT_EQ(Sent("DR,R,"), 0);
    EXPECT_EQ(SerialLog().count(QStringLiteral("---Process to Canceled---")), 1);
    EXPECT_FALSE(control->Cancel());

    struct Case {
        const char* name;
        Fault fault;
        bool said;
    } cases[] = {{"silent history", Fault::Silence, true}, {"refused history", Fault::NakRefusal, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.ClearFaults();
        fake.AddFaultOn(c.fault, "IH,R,1,", 1, -1);
        fake.AddFaultOn(c.fault, "IH,R,2,", 1, -1);
        down.rtbLog->clear();
        const qsizetype logBefore = SerialLog().count(QStringLiteral("---Calibration History Not Read---"));
        down.cmdDown_Click(1);
        pane = PaneTexts(*window);
        EXPECT_EQ(pane.contains(notRead), c.said) << pane.join('|').toStdString();
        if (c.said) {
            EXPECT_EQ(PaneColor(*window, notRead), RGB(255, 0, 0));
        }
        EXPECT_TRUE(pane.contains(complete));
        EXPECT_EQ(SerialLog().count(QStringLiteral("---Calibration History Not Read---")) - logBefore, c.said ? 1 : 0);
    }
    fake.ClearFaults();
}

// Calibration opened right after connecting, before any information read:
// the polls have the window's instrument to go to, so the readings are shown
// within two polls ("-----" for gases not yet known to be enabled), no
// answer is rejected and none is asked for again.
TEST_F(LinkedSettings, ReadingsBeforeAnyInformationRead)
{
    ASSERT_TRUE(LoadAndWaitForConnection());
    window->cmdInst_Click(4);
    SettingsPanel& p = window->Settings();
    fake.ClearFrames();
    p.cmdOption_Click(2);
    control->SetDenstInterval(200);
    ASSERT_TRUE(WaitFor([&] { return !Shown(p, 0).isEmpty() && !p.lblBatteryVoltage->text().isEmpty(); }));
    EXPECT_LE(Sent("DN,R,"), 2);
    EXPECT_EQ(Shown(p, 0), QStringLiteral("-----"));
    EXPECT_EQ(Shown(p, 1), QStringLiteral("-----"));
    EXPECT_EQ(p.lblBatteryVoltage->text(), QStringLiteral("3.000V"));
    // A few rounds more: one poll of each kind per round.
    ASSERT_TRUE(WaitFor([&] { return Sent("HB,R,") >= 4; }));
    EXPECT_LE(Sent("DN,R,") - Sent("HB,R,"), 1);
    EXPECT_FALSE(SerialLog().contains(QStringLiteral("<<< Response error >>>")));

    // A zero: no gas is known to be enabled, so the box says the
    // instrument's result once, without a gas name.
    struct Case {
        QByteArray result;
        const char* text;
    } cases[] = {{"00", "Adjustment Complete.\r\n"}, {"01", "Failed\r\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        fake.CommandState().zeroResult = c.result;
        prompt.ExpectBox(MsgResult::Ok);
        p.cmdCal_Click(0);
        ASSERT_EQ(prompt.boxes.size(), 1);
        EXPECT_EQ(prompt.boxes.at(0).text, QString::fromLatin1(c.text));
        EXPECT_EQ(prompt.boxes.at(0).title, QStringLiteral("Adjustment"));
        prompt.boxes.clear();
    }
    p.cmdCal_Click(2);
}

// A token that is no reading makes that gas blank, a token that is not
// hexadecimal that A/D channel, until an answer carries a value for it; the
// other values of the answer are shown. Neither the zero's result nor the
// span's "Before" takes the value kept from before.
TEST_F(LinkedSettings, AValueTheAnswerDidNotCarryIsBlank)
{
    SettingsPanel& p = Connected();
    fake.State().gas[0].reading = 5.0f;
    p.cmdOption_Click(2);
    control->SetDenstInterval(3600 * 1000); // the test ticks
    ASSERT_EQ(Round(p).mid(0, 3), (QStringList{"5.0", "20.9", "0.100V"}));
    const auto adChannel = [&p](int k) { return p.lblADCh(k)->text(); };

    fake.State().gas[0].readingToken = "----";
    fake.State().analogToken[1] = "----";
    EXPECT_EQ(Round(p).mid(0, 3), (QStringList{"", "20.9", "0.100V"})) << "while readings were shown";
    EXPECT_EQ(adChannel(1), QString());
    EXPECT_EQ(adChannel(2), QStringLiteral("0.300V"));

    // Right after a zero: gas 1 is reported without its kept reading.
    fake.CommandState().zeroResult = "10";
    prompt.ExpectBox(MsgResult::Ok);
    p.cmdCal_Click(0);
    EXPECT_EQ(prompt.boxes.at(0).text, "CO(-----) Failed\r\nOXY  Adjustment Complete.\r\n");
    EXPECT_EQ(Round(p).mid(0, 3), (QStringList{"", "20.9", "0.100V"})) << "right after a zero";
    EXPECT_EQ(adChannel(1), QString());

    // A span started now has no "Before" for gas 1.
    fake.CommandState().spanResult = "10";
    prompt.ExpectBox(MsgResult::Ok);
    p.cmdCal_Click(1);
    EXPECT_EQ(prompt.boxes.at(1).text, "CO(-----) Failed\r\nOXY  Adjustment Complete.\r\n");
    EXPECT_EQ(window->State().SpanStartReading, (std::array<float, 2>{-101.0f, 20.9f}));

    // The next answer that carries them shows them again.
    fake.State().gas[0].readingToken.clear();
    fake.State().analogToken[1].clear();
    EXPECT_EQ(Round(p).mid(0, 3), (QStringList{"5.0", "20.9", "0.100V"}));
    EXPECT_EQ(adChannel(1), QStringLiteral("0.200V"));
    p.cmdCal_Click(2);
}

// Zero and Span blank the readings, the A/D values and the battery the
// moment they are pressed, also while a poll is still out (the command
// waits for it before it takes the line).
TEST_F(LinkedSettings, AnAdjustmentBlanksTheReadingsAtOnce)
{
    using Fault = FakeInstrument::Fault;
    SettingsPanel& p = Connected();
    control->SetTimeout(1);
    p.cmdOption_Click(2);
    control->SetDenstInterval(3600 * 1000); // the test ticks
    for (const int button : {0, 1}) {
        SCOPED_TRACE(button == 0 ? "zero" : "span");
        ASSERT_EQ(Round(p), (QStringList{"0.0", "20.9", "0.100V", ""}));
        ASSERT_EQ(Values(p).at(3), QStringLiteral("3.000V"));
        // The next readings poll goes unanswered; the button is pressed
        // while it is out, and what is shown is read as soon as the
        // command lets anything else run.
        fake.AddFaultOn(Fault::Silence, "DN,R,", 1, 1);
        bool pressed = false;
        QStringList atPress;
        QObject::connect(&fake, &FakeInstrument::FrameReceived, window.get(), [&](const QByteArray& frame) {
            if (pressed || FakeInstrument::CommandOf(frame) != "DN,R,")
                return;
            pressed = true;
            QTimer::singleShot(0, window.get(), [&] {
                QTimer::singleShot(0, window.get(), [&] { atPress = Values(p); });
                p.cmdCal_Click(button);
            });
        });
        prompt.ExpectBox(MsgResult::Ok);
        control->DenstTick();
        QObject::disconnect(&fake, nullptr, window.get(), nullptr);
        fake.ClearFaults();
        ASSERT_TRUE(pressed);
        EXPECT_EQ(atPress, QStringList(4, QString()));
        ASSERT_EQ(prompt.boxes.size(), 1);
        prompt.boxes.clear();
    }
    p.cmdCal_Click(2);
}

// After a power-off the program resets and connects again; until the
// information of the instrument now connected is read, its readings show
// "-----" under the settings file's labels, as on a first start, and after
// the read they stand under the instrument's own labels.
TEST_F(LinkedSettings, AfterAResetTheReadingsWaitForTheInformation)
{
    SettingsPanel& p = Connected();
    prompt.ExpectBox(MsgResult::Yes);
    window->Download().cmdDown_Click(8);
    ASSERT_TRUE(fake.CommandState().poweredOff);
    // Another instrument is switched on at the line.
    FakeGas& gas = fake.State().gas[0];
    gas.name = QStringLiteral("H2S");
    gas.fullScale = QStringLiteral("   30");
    gas.reading = 1.5f;
    fake.CommandState().poweredOff = false;
    ASSERT_TRUE(WaitFor([this] { return window->Download().cmdDown(0)->isEnabled(); }));

    const auto labels = [&p] { return QStringList{p.vfgCal->Text(1, 0), p.vfgCal->Text(2, 0)}; };
    window->cmdInst_Click(4);
    OpenCalibration(p);
    ASSERT_TRUE(WaitFor([&] { return !p.lblBatteryVoltage->text().isEmpty(); }));
    EXPECT_EQ(labels(), (QStringList{"CO(1000ppm)", "OXY(40VOL%)"}));
    EXPECT_EQ(Shown(p, 0), QStringLiteral("-----"));
    EXPECT_EQ(Shown(p, 1), QStringLiteral("-----"));
    p.cmdCal_Click(2);

    ASSERT_TRUE(window->Download().DownloadInstrumentInfo());
    window->cmdInst_Click(4);
    OpenCalibration(p);
    ASSERT_TRUE(WaitFor([&] { return Shown(p, 0) == QStringLiteral("1.5"); })) << Shown(p, 0).toStdString();
    EXPECT_EQ(labels().at(0), QStringLiteral("H2S(30ppm)"));
    EXPECT_EQ(Shown(p, 1), QStringLiteral("20.9"));
    p.cmdCal_Click(2);
}

// The line drops and comes back with another instrument at it, and a round
// of polls is answered before the window hears of the connection (its
// OnConnect handler runs queued): the readings stand under no gas of the
// instrument read before, so the cells show "-----", not a value under its
// gas's label.
TEST_F(LinkedSettings, AReconnectAnsweredBeforeTheWindowHearsOfItShowsNoGas)
{
    SettingsPanel& p = Connected();
    p.cmdOption_Click(2);
    control->SetDenstInterval(3600 * 1000); // the test ticks
    ASSERT_EQ(Round(p).mid(0, 2), (QStringList{"0.0", "20.9"}));

    // The line is cut, and the window has heard of it: the port lamp shows
    // the loss (the lost port is told after the disconnection) and the
    // Download button is disabled.
    DownloadPanel& down = window->Download();
    fake.CutLine();
    ASSERT_TRUE(WaitFor([&] {
        const ShapeLamp* lamp = down.shpStatus(0);
        return !control->PortOpen() && lamp->FillColor() == down.LampErrorColor[0]
               && lamp->BorderColor() == down.LampErrorColor[1] && !down.cmdDown(0)->isEnabled();
    }));
    FakeGas& gas = fake.State().gas[0];
    gas.name = QStringLiteral("H2S");
    gas.fullScale = QStringLiteral("   30");
    gas.reading = 1.5f;

    // The window's handler is held back until a round was answered.
    ASSERT_TRUE(QObject::disconnect(control.get(), &QvifPort::OnConnect, &down, &DownloadPanel::uclQvport_OnConnect));
    QStringList beforeTheWindowHeard;
    bool heard = false;
    QObject::connect(
        control.get(), &QvifPort::OnConnect, &down,
        [&] {
            beforeTheWindowHeard = Round(p);
            down.uclQvport_OnConnect();
            heard = true;
        },
        Qt::QueuedConnection);
    // The converter is back (at another device): the port is opened again
    // and the probe connects; the test goes on once the window has heard
    // of the new connection.
    ASSERT_TRUE(fake.OpenPty());
    control->SetDevicePath(fake.DevicePath());
    control->SetPortOpen(true);
    ASSERT_TRUE(WaitFor([&] { return heard && down.cmdDown(0)->isEnabled(); })) << SerialLog().toStdString();
    EXPECT_EQ(beforeTheWindowHeard.mid(0, 2), (QStringList{"-----", "-----"}));
    EXPECT_EQ(Values(p).mid(0, 2), (QStringList{"-----", "-----"}));
    p.cmdCal_Click(2);
}

// Poll by poll: a reading is shown on the poll that brought it (the first
// after opening, the first after a missed poll) and blank from the moment it
// stops being current (a missed poll, a zero) until the next answer; the
// A/D values and the battery go blank with the readings.
TEST_F(LinkedSettings, EachReadingIsShownOnThePollThatBroughtIt)
{
    SettingsPanel& p = Connected();
    control->SetTimeout(1);
    control->SetRetry(1);
    fake.State().gas[0].reading = 5.0f;
    fake.State().analog[0] = 1234;
    p.cmdOption_Click(2);
    control->SetDenstInterval(3600 * 1000); // the test ticks
    const QStringList blank(4, QString());
    EXPECT_EQ(Values(p), blank);

    QStringList s = Round(p);
    EXPECT_EQ(s.mid(0, 3), (QStringList{"5.0", "20.9", "1.234V"})) << "the first reading after opening";
    EXPECT_EQ(p.lblBatteryVoltage->text(), QStringLiteral("3.000V"));

    SilentFromNow();
    EXPECT_EQ(Round(p), blank) << "a missed poll";
    fake.ClearFaults();
    fake.State().gas[0].reading = 6.0f;
    fake.State().analog[0] = 2345;
    s = Round(p);
    EXPECT_EQ(s.mid(0, 3), (QStringList{"6.0", "20.9", "2.345V"})) << "the first reading after a missed poll";

    prompt.ExpectBox(MsgResult::Ok);
    p.cmdCal_Click(0);
    EXPECT_EQ(Values(p), blank) << "after a zero";
    fake.State().gas[0].reading = 0.0f;
    fake.State().analog[0] = 0;
    s = Round(p);
    EXPECT_EQ(s.mid(0, 3), (QStringList{"0.0", "20.9", "0.000V"})) << "the first reading after a zero";
    p.cmdCal_Click(2);
}

// A failed zero or span writes the serial log's failure line once, whether
// it failed at its start or while its result was polled.
TEST_F(LinkedSettings, AFailedCalibrationIsLoggedOnce)
{
    using Fault = FakeInstrument::Fault;
    SettingsPanel& p = Connected();
    control->SetTimeout(1);
    control->SetRetry(1);
    OpenCalibration(p);
    struct Case {
        const char* name;
        int button;
        Fault fault;
        const char* command;
    } cases[] = {
        {"zero refused at its start", 0, Fault::NakRefusal, "SZ,E,11"},
        {"zero unanswered while polled", 0, Fault::Silence, "SZ,C,"},
        {"span unanswered at its start", 1, Fault::Silence, "S1,E,11"},
        {"span unanswered while polled", 1, Fault::Silence, "S1,C,"},
    };
    const QString failed = QStringLiteral("---Calibration Upload Failed---. Date = ");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->Download().rtbLog->clear();
        const qsizetype before = SerialLog().count(failed);
        fake.AddFaultOn(c.fault, c.command, 1, -1);
        p.cmdCal_Click(c.button);
        fake.ClearFaults();
        EXPECT_EQ(SerialLog().count(failed) - before, 1);
        EXPECT_EQ(PaneTexts(*window).count(QStringLiteral("Pelkar  Calibration Fail.")), 1);
    }
    p.cmdCal_Click(2);
}
