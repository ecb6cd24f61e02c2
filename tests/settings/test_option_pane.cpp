// The option pane, the model buttons, the coefficient commands, the
// settings-pane clock, the factory settings dialog and the information
// panel in the main window on the scripted interface control.
#include "settings_window_fixture.h"

#include "common/clock.h"
#include "common/colors.h"
#include "common/dates.h"
#include "common/prompt.h"
#include "download/frmUpload.h"
#include "graph/ucltalgraph.h"
#include "mainwindow/widget_prompt.h"
#include "settings/factory_settings.h"
#include "settings/frmFsDialog.h"
#include "settings/instrument_panel.h"
#include "views/view_panel.h"

#include <QApplication>
#include <QFile>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

class OptionPaneTest : public SettingsWindowTest {
protected:
    // Drops any clock a test scripted and puts ProcessState back to zero before the fixture's own
    // teardown, so neither leaks into the next test; several tests here set one or both.
    void TearDown() override
    {
        SetClock({});
        App().ProcessState = 0;
        SettingsWindowTest::TearDown();
    }
};

TEST_F(OptionPaneTest, ModelDefaultsAskWriteAndReadBack)
{
    SettingsPanel& p = Panel(true);
    // Model button 1's caption is the model it applies, and the question box quotes that caption
    // word for word.
    ASSERT_EQ(p.cmdModel(1)->text(), "KV-1 Foreign");

    // No: the record keeps its own configuration.
    prompt.ExpectBox(MsgResult::No);
    p.cmdModel_Click(1);
    EXPECT_EQ(Inst().GasName(0), "H2S");
    EXPECT_TRUE(fake.CallsStartingWith("SetInstrument").isEmpty());
    EXPECT_EQ(prompt.boxes.at(0).text, "Do you set it up as KV-1 Foreign ?");
    EXPECT_EQ(prompt.boxes.at(0).title, "Model Type");

    // On Yes the defaults go out with SetInstrument and are then read back once with
    // GetInstrument, and an Ok box reports the result. The gas, alarm and serial values checked
    // below are the ones the record holds after that read-back.
    fake.Script("SetInstrument", Answered(true));
    fake.Script("GetInstrument", Answered(true));
    prompt.ExpectBox(MsgResult::Yes);
    prompt.ExpectBox(MsgResult::Ok);
    p.cmdModel_Click(1);
    EXPECT_EQ(Inst().GasName(0), "CO");
    EXPECT_FLOAT_EQ(Inst().Alarm(1), 23.5f);
    EXPECT_EQ(Inst().SerialNo(), "SN1");
    EXPECT_EQ(fake.CallsStartingWith("GetInstrument").size(), 1) << "read back";
    EXPECT_EQ(prompt.boxes.last().text, "Upload Complete.");
    // The audit file gets a header and one line, so it holds exactly two CRLF endings.
    QFile audit(home.file("Pelkar_Setting.csv"));
    ASSERT_TRUE(audit.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(audit.readAll()).count("\r\n"), 2);
    // The upload window is closed again once the command has finished.
    EXPECT_FALSE(window->Download().UploadForm().IsLoaded());
}

TEST_F(OptionPaneTest, ModelQuestionTitleIsFixedInJapanese)
{
    // In Japanese only the question text follows the language; the box title stays in English.
    SetResLanguage(ResLanguage::Japanese);
    SettingsPanel& p = Panel(true);
    prompt.ExpectBox(MsgResult::No);
    p.cmdModel_Click(1);
    ASSERT_EQ(prompt.boxes.size(), 1);
    EXPECT_EQ(prompt.boxes.at(0).title, "Model Type");
    EXPECT_EQ(prompt.boxes.at(0).text, p.cmdModel(1)->text() + " に設定しますか?");
}

TEST_F(OptionPaneTest, RefusedModelDefaultsNeitherReadBackNorBox)
{
    SettingsPanel& p = Panel(true);
    // A refused SetInstrument skips both the read-back and the result box, so the Yes question is
    // the only box shown, the pane ends with the red failure line and no audit file is written.
    fake.Script("SetInstrument", Answered(false));
    prompt.ExpectBox(MsgResult::Yes);
    p.cmdModel_Click(2);
    EXPECT_TRUE(fake.CallsStartingWith("GetInstrument").isEmpty());
    EXPECT_EQ(prompt.boxes.size(), 1);
    EXPECT_EQ(PaneTexts(*window).last(), "Pelkar  Upload Fail.");
    EXPECT_FALSE(QFile::exists(home.file("Pelkar_Setting.csv")));
}

TEST_F(OptionPaneTest, CoefficientsSentRoundedInOrder)
{
    SettingsPanel& p = Panel();
    // Coefficients are rounded half to even before sending: 12.5 goes as 12 and 13.5 as 14, and
    // the fields are sent in their order.
    p.txtS1(0)->setText("12.5");
    p.txtS1(1)->setText("13.5");
    fake.Script("S1X", Answered(true));
    prompt.ExpectBox(MsgResult::Yes);
    prompt.ExpectBox(MsgResult::Ok);
    p.cmdS1X_Click();
    EXPECT_EQ(fake.CallsStartingWith("S1X"), QStringList{"S1X(12,14)"});
    EXPECT_EQ(prompt.boxes.last().text, "Upload Complete.");

    // SZ takes three fields, and a negative value passes through as typed.
    p.txtSZ(0)->setText("1");
    p.txtSZ(1)->setText("-2");
    p.txtSZ(2)->setText("300");
    fake.Script("SZX", Answered(false)); // the instrument refused
    prompt.ExpectBox(MsgResult::Yes);
    prompt.ExpectBox(MsgResult::Ok);
    p.cmdSZX_Click();
    EXPECT_EQ(fake.CallsStartingWith("SZX"), QStringList{"SZX(1,-2,300)"});
    // A refusal still gets an Ok box, now saying Upload Fail., and the matching pane line is
    // painted red.
    EXPECT_EQ(prompt.boxes.last().text, "Upload Fail.");
    EXPECT_EQ(PaneTexts(*window).last(), "Pelkar  Upload Fail.");
    EXPECT_EQ(PaneColor(*window, "Pelkar  Upload Fail."), RGB(255, 0, 0));
}

TEST_F(OptionPaneTest, CoefficientsThatCannotBeSentAreRefusedInTheBox)
{
    SettingsPanel& p = Panel();
    // Empty, non-numeric and out-of-range texts each fail validation, and a click with such a text
    // sends nothing and asks nothing. 32767 passes while 32768 and -32769 fail, so the accepted
    // range ends at the signed 16-bit limits.
    for (const char* bad : {"", "32768", "abc", "-32769"}) {
        p.txtS1(0)->setText("1");
        p.txtS1(1)->setText(QString::fromLatin1(bad));
        EXPECT_FALSE(p.txtCoefficient_Validate(p.txtS1(1))) << bad;
        p.cmdS1X_Click(); // no question: nothing is sent
        EXPECT_TRUE(fake.CallsStartingWith("S1X").isEmpty()) << bad;
    }
    p.txtS1(1)->setText("32767");
    EXPECT_TRUE(p.txtCoefficient_Validate(p.txtS1(1)));
    // Neither the validation nor the refused clicks raise any box.
    EXPECT_TRUE(prompt.boxes.isEmpty());
}

TEST_F(OptionPaneTest, SettingsPaneClock)
{
    SettingsPanel& p = Panel();
    // The scripted clock starts 50 ms past 14:07:09, so the half-second steps below first stay
    // inside a second and then cross into the next.
    QDateTime now = MakeDate(2026, 3, 5, 14, 7, 9).addMSecs(50);
    SetClock([&now] { return now; });
    window->cmdInst_Click(4);
    ASSERT_FALSE(p.Frame()->isHidden());
    // The offset is counted in days: 5 / 1440 of a day is five minutes.
    Inst().SetSysDateOffset(5.0 / (24 * 60)); // the instrument is five minutes behind

    // No link: the PC clock only, every tick.
    fake.status = 1;
    window->tmrInter_Timer();
    EXPECT_EQ(p.lblOption(5)->text(), "2026/03/05 14:07:09");
    // Without a link the instrument's clock label is left empty.
    EXPECT_EQ(p.lblOption(6)->text(), "");

    // A link: now minus the offset, once a second.
    fake.status = 2;
    window->tmrInter_Timer();
    // 14:07:09 minus the five-minute offset gives 14:02:09.
    EXPECT_EQ(p.lblOption(6)->text(), "2026/03/05 14:02:09");
    p.lblOption(6)->setText("untouched");
    // 50 + 500 ms is still within second 09, so the instrument label is not written again.
    now = now.addMSecs(500);
    window->tmrInter_Timer();
    EXPECT_EQ(p.lblOption(6)->text(), "untouched");
    // 550 + 500 ms crosses into second 10, so both labels move on together.
    now = now.addMSecs(500);
    window->tmrInter_Timer();
    EXPECT_EQ(p.lblOption(5)->text(), "2026/03/05 14:07:10");
    EXPECT_EQ(p.lblOption(6)->text(), "2026/03/05 14:02:10");

    // Hidden: only the ticks count.
    window->cmdInst_Click(0);
    ASSERT_TRUE(p.Frame()->isHidden());
    // With the pane hidden the tick counter still advances by one per timer call, but the labels
    // keep their old text even five seconds later.
    const std::int32_t ticks = window->State().InterTicks;
    now = now.addSecs(5);
    window->tmrInter_Timer();
    EXPECT_EQ(window->State().InterTicks, ticks + 1);
    EXPECT_EQ(p.lblOption(5)->text(), "2026/03/05 14:07:10");
}

TEST_F(OptionPaneTest, BusyTable)
{
    SettingsPanel& p = Panel();
    // A live reading (runDensty) or ProcessState 4 or 7 each make buttons 3, 5 and 6 refuse with
    // the same box and title, and none of them reaches the instrument.
    const struct {
        bool live;
        int state;
    } busy[] = {{true, 0}, {false, 4}, {false, 7}};
    for (const auto& b : busy) {
        for (int index : {3, 5, 6}) {
            fake.runDensty = b.live;
            App().ProcessState = b.state;
            // Clearing per round keeps box 0 the one raised by this click.
            prompt.boxes.clear();
            prompt.ExpectBox(MsgResult::Ok);
            p.cmdOptionDisp_Click(index);
            ASSERT_EQ(prompt.boxes.size(), 1);
            EXPECT_EQ(prompt.boxes.at(0).text, "It can not be performed due to operating of other issues.");
            EXPECT_EQ(prompt.boxes.at(0).title, "No communication available to EEP-ROM");
        }
    }
    EXPECT_TRUE(fake.CallsStartingWith("GetRomDump").isEmpty());
    EXPECT_TRUE(fake.CallsStartingWith("SetDefault").isEmpty());
    // Index 4 and beyond 7 do nothing.
    fake.runDensty = false;
    App().ProcessState = 0;
    // The test only checks that these two calls return.
    p.cmdOptionDisp_Click(4);
    p.cmdOptionDisp_Click(8);
}

TEST_F(OptionPaneTest, DumpListsIntoTheirFiles)
{
    SettingsPanel& p = Panel();
    QDateTime now = MakeDate(2026, 3, 5, 14, 7, 9);
    // The scripted GetRomDump2 moves the clock on 75 seconds while it runs, so the finish line
    // reads 14:08:24 with a duration of 00:01:15.
    FakeQvif::Step slow = Answered(true);
    slow.action = [&now] { now = now.addSecs(75); };
    SetClock([&now] { return now; });
    fake.Script("GetRomDump2", slow);
    prompt.ExpectBox(MsgResult::Yes);
    // Button 5 is the EF dump: it calls GetRomDump2 and writes DumpEF.dat in the home folder, the
    // path joined with a single separator.
    p.cmdOptionDisp_Click(5);
    EXPECT_EQ(prompt.boxes.at(0).text, "FRAM Dump List Download\nReady?");
    EXPECT_EQ(prompt.boxes.at(0).title, "DumpList");
    EXPECT_EQ(fake.lastPath, home.file("DumpEF.dat"));
    EXPECT_FALSE(fake.lastPath.contains("//"));
    EXPECT_EQ(fake.serialLog.last(), "--- Dump List Download Finished. ---(2026/03/05 14:08:24[Time = 00:01:15])\r\n");
    EXPECT_EQ(PaneTexts(*window),
              QStringList({"Dump List Download (EF) Start.", "Dump List Download (EF) Finished."}));
    EXPECT_EQ(PaneColor(*window, "Dump List Download (EF) Start."), RGB(128, 32, 0));
    // After the dump ProcessState is back to zero and the upload window is closed.
    EXPECT_EQ(App().ProcessState, 0);
    EXPECT_FALSE(window->Download().UploadForm().IsLoaded());

    // A failed request says so in red, and the serial log says "Failed".
    window->Download().rtbLog->clear();
    fake.Script("GetRomDump", Answered(false));
    prompt.ExpectBox(MsgResult::Yes);
    // Button 6 is the plain dump through GetRomDump into Dump.dat; a failed reply adds a red
    // Failed line before Finished.
    p.cmdOptionDisp_Click(6);
    EXPECT_EQ(fake.lastPath, home.file("Dump.dat"));
    EXPECT_EQ(PaneTexts(*window), QStringList({"Dump List Download Start.", "Dump List Download Failed.",
                                               "Dump List Download Finished."}));
    EXPECT_EQ(PaneColor(*window, "Dump List Download Failed."), RGB(255, 0, 0));
    EXPECT_TRUE(fake.serialLog.last().startsWith("--- Dump List Download Failed. ---"));
    EXPECT_EQ(App().ProcessState, 0);

    // A dump whose blocks could not be told apart says so in plain words.
    window->Download().rtbLog->clear();
    FakeQvif::Step disturbed = Answered(false);
    // The fake sets its disturbed flag during the call, and the window then adds the plain-words
    // reason as its own red line between Failed and Finished.
    disturbed.action = [this] { fake.lineDisturbed = true; };
    fake.Script("GetRomDump", disturbed);
    prompt.ExpectBox(MsgResult::Yes);
    p.cmdOptionDisp_Click(6);
    const QString why = QStringLiteral("The line to the instrument was disturbed, so its blocks could not be told "
                                       "apart. The old list stays as it was. Please try again.");
    EXPECT_EQ(PaneTexts(*window), QStringList({"Dump List Download Start.", "Dump List Download Failed.", why,
                                               "Dump List Download Finished."}));
    EXPECT_EQ(PaneColor(*window, why), RGB(255, 0, 0));

    // Cancel is said as a cancel, and ends with the download.
    window->Download().rtbLog->clear();
    FakeQvif::Step cancelled = Answered(false);
    // Status 8 together with a click on the upload window's button during the call is told as a
    // cancel instead of a failure, and the fake's cancel flag is clear again afterwards.
    cancelled.status = 8;
    cancelled.action = [this] { window->Download().UploadForm().cmdUpload->click(); };
    fake.Script("GetRomDump", cancelled);
    prompt.ExpectBox(MsgResult::Yes);
    p.cmdOptionDisp_Click(6);
    EXPECT_EQ(PaneTexts(*window), QStringList({"Dump List Download Start.", "Communication Canceled.",
                                               "Dump List Download Finished."}));
    EXPECT_TRUE(fake.serialLog.last().startsWith("---Process to Canceled---"));
    EXPECT_FALSE(fake.cancel);

    // No: nothing happens.
    prompt.ExpectBox(MsgResult::No);
    // Clearing the call log lets the No case show that nothing is called.
    fake.calls.clear();
    p.cmdOptionDisp_Click(6);
    EXPECT_TRUE(fake.CallsStartingWith("GetRomDump").isEmpty());
}

TEST_F(OptionPaneTest, DumpListThatCannotBeWrittenIsToldInABox)
{
    // The whole dump was read, but the listing could not be written (a full
    // disk): the failure line, then a box that says why.
    SettingsPanel& p = Panel();
    const QString why = QStringLiteral("Dump list file cannot be written: %1 (the disk is full)")
                            .arg(home.file("Dump.dat"));
    FakeQvif::Step full = Answered(false);
    // The fake sets the file error during the call; the window shows that text in a critical box
    // titled DumpList after the Yes question, hence two boxes.
    full.action = [this, why] { fake.dumpFileError = why; };
    fake.Script("GetRomDump", full);
    prompt.ExpectBox(MsgResult::Yes);
    prompt.ExpectBox(MsgResult::Ok);
    p.cmdOptionDisp_Click(6);
    ASSERT_EQ(prompt.boxes.size(), 2);
    EXPECT_EQ(prompt.boxes.at(1).text, why);
    EXPECT_EQ(prompt.boxes.at(1).title, "DumpList");
    EXPECT_EQ(prompt.boxes.at(1).icon, MsgIcon::Critical);
    EXPECT_EQ(PaneTexts(*window), QStringList({"Dump List Download Start.", "Dump List Download Failed.",
                                               "Dump List Download Finished."}));
    EXPECT_FALSE(window->Download().UploadForm().IsLoaded());
}

TEST_F(OptionPaneTest, DefaultReadsBackOrSaysItFailed)
{
    SettingsPanel& p = Panel();
    fake.Script("SetDefault", Answered(true));
    fake.Script("GetInstrument", Answered(true));
    prompt.ExpectBox(MsgResult::Yes);
    // Button 3 asks, sends SetDefault and, on success, reads the record back once with
    // GetInstrument.
    p.cmdOptionDisp_Click(3);
    EXPECT_EQ(prompt.boxes.at(0).text, "DEFAULT \r\nReady?");
    EXPECT_EQ(PaneTexts(*window).mid(0, 2),
              QStringList({"Pelkar  Instrument DEFAULT.", "Pelkar  Instrument DEFAULT Complete."}));
    EXPECT_EQ(fake.CallsStartingWith("GetInstrument").size(), 1);

    window->Download().rtbLog->clear();
    fake.calls.clear();
    // A refused SetDefault writes a red failure line and skips the read-back.
    fake.Script("SetDefault", Answered(false));
    prompt.ExpectBox(MsgResult::Yes);
    p.cmdOptionDisp_Click(3);
    EXPECT_EQ(PaneTexts(*window), QStringList({"Pelkar  Instrument DEFAULT.", "Pelkar  Instrument DEFAULT Failed."}));
    EXPECT_EQ(PaneColor(*window, "Pelkar  Instrument DEFAULT Failed."), RGB(255, 0, 0));
    EXPECT_TRUE(fake.CallsStartingWith("GetInstrument").isEmpty());
    EXPECT_FALSE(window->Download().UploadForm().IsLoaded());
}

TEST_F(OptionPaneTest, ColourButtonsRecolourTheirSeries)
{
    SettingsPanel& p = Panel();
    uclTalGraph& graph = *window->View().talGraph;
    // Series 1 is kept to show that button 1 changes series 0 only.
    const std::int32_t series1 = graph.ValueColor(1);
    prompt.ExpectColor(true, QColor(10, 20, 30));
    // The chosen colour goes to the graph series, to App().GraphColor[0] and to the button's
    // BackColor property.
    p.cmdOptionDisp_Click(1);
    EXPECT_EQ(graph.ValueColor(0), RGB(10, 20, 30)) << "button 1 is gas 1, series 0";
    EXPECT_EQ(graph.ValueColor(1), series1);
    EXPECT_EQ(App().GraphColor[0], RGB(10, 20, 30));
    EXPECT_EQ(p.cmdOptionDisp(1)->property("BackColor").toInt(), RGB(10, 20, 30));

    // A cancelled dialog changes nothing.
    prompt.ExpectColor(false);
    // Button 2 would act on series 1; with the dialog cancelled that series and the stored colour
    // stay as they were.
    p.cmdOptionDisp_Click(2);
    EXPECT_EQ(graph.ValueColor(1), series1);
    EXPECT_EQ(App().GraphColor[0], RGB(10, 20, 30));
}

TEST_F(OptionPaneTest, FontCaption)
{
    SettingsPanel& p = Panel();
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(9);
    // The caption is the font name followed by the point size in brackets; a cancelled dialog
    // keeps the caption unchanged.
    prompt.ExpectFont(true, f);
    p.cmdOptionDisp_Click(0);
    EXPECT_EQ(p.cmdOptionDisp(0)->text(), "Arial(9)");
    ASSERT_TRUE(App().DisplayFont.has_value());
    EXPECT_EQ(App().DisplayFont->Name, "Arial");
    prompt.ExpectFont(false);
    p.cmdOptionDisp_Click(0);
    EXPECT_EQ(p.cmdOptionDisp(0)->text(), "Arial(9)");
}

// The real font dialog, accepted without a change: the button and the
// settings file keep the display font as it was.
TEST_F(OptionPaneTest, FontDialogOkWithoutChangeKeepsTheSettingsFile)
{
    // Two Font lines with different names and flag columns are each written alone to Pelkar.ini,
    // and each must come back unchanged after the save.
    const char* const lines[] = {"Font\t'DejaVu Sans'\t9\tFalse\tFalse\tFalse",
                                 "Font\t'IPAGothic'\t9\tTrue\tFalse\tTrue"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        // Resetting the window makes Panel() build it anew, so it reads the ini just written.
        window.reset();
        {
            QFile ini(home.file("Pelkar.ini"));
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write(QByteArray(line) + "\r\n");
        }
        SettingsPanel& p = Panel();
        const QString caption = p.cmdOptionDisp(0)->text();
        // The widget prompt shows the real QFontDialog; the zero-delay timer fires inside its
        // modal loop and accepts it without a change.
        WidgetPrompt dialogs;
        SetPrompt(&dialogs);
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->accept();
        });
        p.cmdOptionDisp_Click(0);
        // The scripted prompt is put back before the checks so any later box is scripted again.
        SetPrompt(&prompt);
        EXPECT_EQ(p.cmdOptionDisp(0)->text(), caption);
        // An empty return is what this test expects from the save; the written file must then
        // contain the very same Font line, and on failure the message lists the Font lines it does
        // hold.
        EXPECT_EQ(window->SaveAppSettings(), QString());
        QFile ini(home.file("Pelkar.ini"));
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        const QStringList saved = QString::fromUtf8(ini.readAll()).split(QStringLiteral("\r\n"));
        EXPECT_TRUE(saved.contains(QString::fromLatin1(line)))
            << saved.filter(QStringLiteral("Font\t")).join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(OptionPaneTest, FactoryDialogMarksOnlyWhatChanged)
{
    SettingsPanel& p = Panel();
    // Vibration and warm-up display are set to "00" and the change flags are cleared, so only
    // edits made in the dialog can set a flag.
    Inst().SetVibration("00");
    Inst().SetWarmDisp("00");
    Inst().ClearChangeFlags();
    prompt.ExpectWindow([](QWidget* w) {
        auto* d = qobject_cast<frmFsDialog*>(w);
        EXPECT_EQ(d->windowTitle(), "Factory Setting");
        EXPECT_FALSE(d->CanEditRow(FactorySettings::WarmTime)) << "warm-up display OFF";
        // BackLight refuses 61, while Vibration takes On, which the instrument then holds as "02".
        EXPECT_FALSE(d->EditRow(FactorySettings::BackLight, "61"));
        EXPECT_TRUE(d->EditRow(FactorySettings::Vibration, "On"));
        EXPECT_EQ(d->RowText(FactorySettings::Vibration), "On");
        d->cmdOK_Click();
        return d->result();
    });
    p.cmdOptionDisp_Click(7);
    EXPECT_EQ(Inst().Vibration(), "02");
    EXPECT_TRUE(Inst().Change_Vibration());
    EXPECT_FALSE(Inst().Change_BackLight() || Inst().Change_WarmDisp() || Inst().Change_SpecType());

    // Cancel throws the BackLight edit away and sets no flag.
    Inst().ClearChangeFlags();
    prompt.ExpectWindow([](QWidget* w) {
        auto* d = qobject_cast<frmFsDialog*>(w);
        d->EditRow(FactorySettings::BackLight, "30");
        d->cmdCancel_Click();
        return d->result();
    });
    p.cmdOptionDisp_Click(7);
    EXPECT_NE(Inst().BackLight(), 30);
    EXPECT_FALSE(Inst().Change_BackLight());
}

TEST_F(OptionPaneTest, FactoryDialogKeepsARefusedEntryInItsEditor)
{
    SettingsPanel& p = Panel();
    // BackLight starts at 20 with no change flag, so any later change would come from the dialog.
    Inst().SetBackLight(20);
    Inst().ClearChangeFlags();
    prompt.ExpectWindow([](QWidget* w) {
        auto* d = qobject_cast<frmFsDialog*>(w);
        d->show();
        QTableWidget* t = d->vfgDatas;
        // Finds the visible line edit the table opened as its cell editor, after letting pending
        // events run.
        const auto editor = [t]() -> QLineEdit* {
            QApplication::processEvents();
            for (QLineEdit* e : t->viewport()->findChildren<QLineEdit*>())
                if (e->isVisible())
                    return e;
            return nullptr;
        };
        const auto editorText = [&editor] {
            QLineEdit* e = editor();
            return e ? e->text() : QStringLiteral("(no editor)");
        };
        // Opens the BackLight value cell in column 1 for editing and types the refused 61.
        t->setCurrentCell(FactorySettings::BackLight, 1);
        t->editItem(t->item(FactorySettings::BackLight, 1));
        if (QLineEdit* e = editor())
            e->setText(QStringLiteral("61"));
        // Enter and Tab leave the refused text in the open editor.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
            if (QLineEdit* e = editor())
                QTest::keyClick(e, key);
            EXPECT_EQ(editorText(), "61") << key;
        }
        // The row keeps 20 while the refused text waits in the editor.
        EXPECT_EQ(d->RowText(FactorySettings::BackLight), "20");

        // The focus leaving closes the editor; it opens again with the text.
        if (QLineEdit* e = editor()) {
            QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
            QApplication::sendEvent(e, &out);
        }
        EXPECT_EQ(editorText(), "61");
        // OK waits for the row.
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        EXPECT_EQ(editorText(), "61");
        // The dialog stays open while the refused entry is pending.
        EXPECT_TRUE(d->isVisible());

        // Escape gives the entry up; OK then takes the dialog as it stands.
        if (QLineEdit* e = editor())
            QTest::keyClick(e, Qt::Key_Escape);
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
        // The refused entry never reached the row, so the instrument keeps 20 and no change flag
        // is set.
        EXPECT_EQ(d->RowText(FactorySettings::BackLight), "20");
        return d->result();
    });
    p.cmdOptionDisp_Click(7);
    EXPECT_EQ(Inst().BackLight(), 20);
    EXPECT_FALSE(Inst().Change_BackLight());
}

// ---- the information panel ----

// The caption rows of both grids stand centred over their columns, in
// every state the panel shows.
static void ExpectCentredCaptions(DataGrid& grid)
{
    // Only rows 0 and 1 are checked, and a failure names the grid, row, column and cell text.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < grid.Cols(); ++c)
            EXPECT_EQ(grid.CellAlignment(r, c), DataGrid::AlignCenterCenter)
                << grid.objectName().toStdString() << " row " << r << " column " << c << " \"" << grid.Text(r, c).toStdString() << "\"";
}

TEST_F(OptionPaneTest, InformationPanelStates)
{
    Panel(true);
    InstrumentPanel& ip = window->Instrument();
    // Connected: the title says so, the serial number shows, gas 0 is shown as name with full
    // scale and unit, and its sensor row is ticked.
    ip.ShowInstrumentInfo();
    ExpectCentredCaptions(*ip.vfgInst);
    ExpectCentredCaptions(*ip.vfgInstSensor);
    EXPECT_EQ(ip.Frame()->title(), "Instrument Information [Connected]");
    EXPECT_EQ(ip.lblInst(3)->text(), "SN1");
    // Label 7 shows here and is hidden once ServiceMode is turned off at the end.
    EXPECT_FALSE(ip.lblInst(7)->isHidden());
    EXPECT_EQ(ip.vfgInst->Text(2, 0), "H2S(30ppm)");
    EXPECT_EQ(ip.vfgInstSensor->CellCheck(2, 1), DataGrid::Checked);
    EXPECT_EQ(ip.vfgInstSensor->Text(3, 2), "19.5");

    // Status 1 shows the panel as not connected: serial empty, sensor cells dashed and unticked,
    // captions still centred.
    fake.status = 1;
    ip.ShowInstrumentInfo();
    EXPECT_EQ(ip.Frame()->title(), "Instrument Information [No connected]");
    EXPECT_EQ(ip.lblInst(3)->text(), "");
    EXPECT_EQ(ip.vfgInstSensor->Text(2, 2), "-----");
    EXPECT_EQ(ip.vfgInstSensor->CellCheck(2, 1), DataGrid::Unchecked);
    ExpectCentredCaptions(*ip.vfgInst);
    ExpectCentredCaptions(*ip.vfgInstSensor);

    // A stored record shows from the stored instrument and leaves the
    // connected one alone.
    clsInstrument& stored = window->State().StoredInstrument();
    stored.SetSerialNo("STORED9");
    stored.SetGasName(0, "CO");
    stored.SetGasFullScale(0, 500);
    stored.SetGasUnit(0, "ppm");
    // The flag is set only around the call; the stored record fills the panel, while Inst() still
    // holds SN1 and H2S.
    window->State().ShowSampleInstrument = true;
    ip.ShowInstrumentInfo();
    window->State().ShowSampleInstrument = false;
    EXPECT_EQ(ip.Frame()->title(), "Instrument Information [Sample data]");
    EXPECT_EQ(ip.lblInst(3)->text(), "STORED9");
    EXPECT_EQ(ip.vfgInst->Text(2, 0), "CO(500ppm)");
    EXPECT_EQ(Inst().SerialNo(), "SN1");
    EXPECT_EQ(Inst().GasName(0), "H2S");

    App().ServiceMode = false;
    ip.ShowInstrumentInfo();
    EXPECT_TRUE(ip.lblInst(7)->isHidden());
}

TEST_F(OptionPaneTest, InformationPanelMarksAFailedSpanRed)
{
    Panel();
    const QDateTime now = MakeDate(2026, 3, 5, 14, 0, 0);
    SetClock([now] { return now; });
    InstrumentPanel& ip = window->Instrument();
    // With ProcessState 4 and only gas 0 selected, a calibration date three hours old marks the
    // span FAIL, shows the start reading 3.5 and paints row 2 red; row 3, the unselected gas, is
    // not painted.
    App().ProcessState = 4;
    window->State().SpanSelection = {true, false};
    window->State().SpanStartReading = {3.5f, -101.0f};
    Inst().SetCalibDate(0, now.addSecs(-3 * 3600));
    ip.ShowInstrumentInfo();
    EXPECT_EQ(ip.vfgInst->Text(2, 3), "FAIL");
    EXPECT_EQ(ip.vfgInst->Text(2, 2), "3.5");
    EXPECT_EQ(ip.vfgInst->CellBackColor(2, 1), RGB(255, 0, 0));
    EXPECT_EQ(ip.vfgInst->CellBackColor(2, 4), RGB(255, 0, 0));
    EXPECT_NE(ip.vfgInst->CellBackColor(3, 1), RGB(255, 0, 0));

    // A calibration date ten minutes old no longer marks the span as failed or paints the row.
    Inst().SetCalibDate(0, now.addSecs(-600));
    ip.ShowInstrumentInfo();
    EXPECT_NE(ip.vfgInst->Text(2, 3), "FAIL");
    EXPECT_NE(ip.vfgInst->CellBackColor(2, 1), RGB(255, 0, 0));
}

} // namespace
