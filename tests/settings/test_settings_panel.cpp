// The settings panel in the main window on the scripted interface control:
// the grid by mode, editing through the hooks, the sensor switch, the
// identity boxes and the calibration grid.
#include "settings_window_fixture.h"

#include "common/colors.h"
#include "common/prompt.h"
#include "settings/frmGasSel.h"
#include "qt_warnings.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

TEST_F(SettingsWindowTest, GridAndServiceControlsByMode)
{
    // Each case is the service flag and the second flag given to Panel, then the expected column
    // count and whether the grid and the service-only controls show. Neither flag gives 6 columns
    // and a hidden grid. The second flag alone gives 7 columns and the grid but no service
    // controls. Service mode gives 7 columns and both.
    struct Case {
        bool service, u;
        int cols;
        bool gridShown, serviceShown;
    };
    const Case cases[] = {{false, false, 6, false, false}, {false, true, 7, true, false}, {true, false, 7, true, true}};
    for (const Case& c : cases) {
        SettingsPanel& p = Panel(c.service, c.u);
        SCOPED_TRACE(testing::Message() << "R " << c.service << " U " << c.u);
        EXPECT_EQ(p.vfgOption->Cols(), c.cols);
        EXPECT_EQ(p.vfgOption->Rows(), 4);
        if (!c.service) { // "-R" leaves the grid as the window made it
            EXPECT_EQ(!p.vfgOption->isHidden(), c.gridShown);
        }
        // Display buttons 3, 5, 6 and 7, the model and A/D frames and option button 2 must all
        // follow serviceShown together.
        for (QWidget* w : {static_cast<QWidget*>(p.cmdOptionDisp(3)), static_cast<QWidget*>(p.cmdOptionDisp(5)),
                           static_cast<QWidget*>(p.cmdOptionDisp(6)), static_cast<QWidget*>(p.cmdOptionDisp(7)),
                           static_cast<QWidget*>(p.fraModel), static_cast<QWidget*>(p.fraAD),
                           static_cast<QWidget*>(p.cmdOption(2))})
            EXPECT_EQ(!w->isHidden(), c.serviceShown) << w->objectName().toStdString();
        EXPECT_EQ(p.txtOption(0)->text(), "SN1");
        // Column cols - 5 is the first set point in both layouts: 7 - 5 = 2 with seven columns, 6
        // - 5 = 1 with six, so dropping a column moves the values one cell left.
        EXPECT_EQ(p.vfgOption->Text(2, c.cols - 5), "5.0");
        // The window is dropped so the next case's Panel call builds a new one with that case's
        // flags.
        window.reset();
    }
}

TEST_F(SettingsWindowTest, RedPairsReadOnlyCellsAndTheNoDataForm)
{
    SettingsPanel& p = Panel(false, true);
    // A warning of 11 over gas 0's alarm of 10 puts the pair out of order, so both cells of row 2
    // turn red and row 3 does not.
    Inst().SetWarning(0, 11);
    App().GasLocked = {false, true};
    p.ShowSettingsPanel();
    const std::int32_t red = RGB(255, 0, 0);
    EXPECT_EQ(p.vfgOption->CellBackColor(2, 2), red);
    EXPECT_EQ(p.vfgOption->CellBackColor(2, 3), red);
    EXPECT_NE(p.vfgOption->CellBackColor(3, 2), red);
    // In row 3, columns 4 and 5 are read-only by themselves. Column 1 is read-only only because
    // GasLocked marks that gas, while the same column-4 cell in row 2 stays editable.
    EXPECT_TRUE(SettingsPanel::IsReadOnlyCell(*p.vfgOption, 3, 4));
    EXPECT_TRUE(SettingsPanel::IsReadOnlyCell(*p.vfgOption, 3, 5));
    EXPECT_TRUE(SettingsPanel::IsReadOnlyCell(*p.vfgOption, 3, 1)); // locked sensor
    EXPECT_FALSE(SettingsPanel::IsReadOnlyCell(*p.vfgOption, 2, 4));
    EXPECT_EQ(p.vfgOption->CellAlignment(2, 2), DataGrid::AlignRightCenter);
    EXPECT_TRUE(p.cmdOption(0)->isEnabled());

    // The link goes: no data without "-R".
    fake.connected = false;
    // Not connected and status 1 together make the rebuild show no instrument data. The serial box
    // and the STEL cell are empty, set points show "-----", the switch is unchecked, no cell is
    // red and the upload button is disabled.
    fake.status = 1;
    p.ShowSettingsPanel();
    EXPECT_EQ(p.txtOption(0)->text(), "");
    EXPECT_EQ(p.vfgOption->Text(2, 2), "-----");
    EXPECT_EQ(p.vfgOption->Text(2, 5), "");
    EXPECT_EQ(p.vfgOption->CellCheck(2, 1), DataGrid::Unchecked);
    EXPECT_NE(p.vfgOption->CellBackColor(2, 2), red);
    EXPECT_FALSE(p.cmdOption(0)->isEnabled());
}

TEST_F(SettingsWindowTest, TypedSetPointsReachTheInstrument)
{
    SettingsPanel& p = Panel();
    // Type returns true when the value is stored. 12.34 is stored and shown as 12.5, and later 7.3
    // becomes 7.5.
    EXPECT_TRUE(Type(p, 2, 2, "12.34"));
    EXPECT_FLOAT_EQ(Inst().Warning(0), 12.5f);
    EXPECT_EQ(p.vfgOption->Text(2, 2), "12.5");
    // Now out of order with the alarm of 10: red after the rebuild.
    EXPECT_EQ(p.vfgOption->CellBackColor(2, 2), RGB(255, 0, 0));

    // With the flags cleared, a rejected edit can be seen to set no change flag.
    Inst().ClearChangeFlags();
    EXPECT_FALSE(Type(p, 2, 3, "abc"));
    EXPECT_FALSE(Inst().Change_Alarm(0));
    EXPECT_EQ(p.vfgOption->Text(2, 3), "10.0");
    // A dash entry is accepted as "no value": it is stored as -101 and shown as "-----".
    EXPECT_TRUE(Type(p, 2, 3, "---"));
    EXPECT_FLOAT_EQ(Inst().Alarm(0), -101);
    EXPECT_EQ(p.vfgOption->Text(2, 3), "-----");
    // STEL of a VOL% gas cannot even be entered (read-only), nor caption rows.
    EXPECT_TRUE(p.vfgOption_BeforeEdit(3, 4));
    EXPECT_TRUE(p.vfgOption_BeforeEdit(1, 2));
    EXPECT_FALSE(p.vfgOption_BeforeEdit(2, 4));
}

TEST_F(SettingsWindowTest, TheGridsDelegateRunsTheHooks)
{
    SettingsPanel& p = Panel();
    window->show();
    window->cmdInst_Click(4);
    DataGrid& g = *p.vfgOption;
    // The editor is opened through the view, so the value reaches the hooks by way of the grid's
    // delegate rather than by direct calls.
    g.setCurrentCell(2, 3);
    g.edit(g.model()->index(2, 3));
    auto* editor = g.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("7.3"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The commit on Return is not applied until pending events run.
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(Inst().Alarm(0), 7.5f);
    EXPECT_EQ(g.Text(2, 3), "7.5");

    // A read-only cell opens no editor.
    g.setCurrentCell(3, 4);
    g.edit(g.model()->index(3, 4));
    QApplication::processEvents();
    for (QLineEdit* e : g.viewport()->findChildren<QLineEdit*>())
        EXPECT_FALSE(e->isVisible());
}

// A keyboard user edits two values in a row: typing opens the editor, Enter
// stores the value, and the current cell stays on the edited cell, so the
// arrow keys go on from there. The view prints no warning about its editor.
TEST_F(SettingsWindowTest, TwoValuesInARowByKeysAlone)
{
    SettingsPanel& p = Panel();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->cmdInst_Click(4);
    DataGrid& g = *p.vfgOption;
    // Warnings printed from here on are collected and must be none at the end of the test.
    const QtWarnings warnings;
    g.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(g.hasFocus());
    // Tab focus must land on row 2, column 1, the first value cell, for the arrow presses below to
    // reach the intended cells.
    ASSERT_EQ(g.currentIndex(), g.model()->index(2, 1)) << "the first value cell";

    auto typeInto = [&](const char* text, Qt::Key enter) {
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text));
        ASSERT_NE(g.viewport()->findChild<QLineEdit*>(), nullptr) << "typing opens the editor";
        QTest::keyClick(QApplication::focusWidget(), enter);
        QApplication::processEvents();
    };
    // Right moves to the warning cell (2, 2). Typing there opens the editor, and focus moves to
    // it.
    QTest::keyClick(&g, Qt::Key_Right);
    typeInto("4", Qt::Key_Enter); // the keypad's Enter
    EXPECT_FLOAT_EQ(Inst().Warning(0), 4.0f);
    EXPECT_EQ(g.Text(2, 2), "4.0");
    EXPECT_TRUE(g.hasFocus());
    EXPECT_EQ(g.currentIndex(), g.model()->index(2, 2)) << "the edited cell stays current";

    // The key goes to the focused widget, which must be the grid again after the commit for Right
    // to reach the alarm cell.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    typeInto("8", Qt::Key_Return);
    EXPECT_FLOAT_EQ(Inst().Alarm(0), 8.0f);
    EXPECT_EQ(g.Text(2, 3), "8.0");
    EXPECT_TRUE(g.hasFocus());
    EXPECT_EQ(g.currentIndex(), g.model()->index(2, 3));
    EXPECT_EQ(warnings.Matching(QString()), QStringList());
}

TEST_F(SettingsWindowTest, SensorOffAskedFirst)
{
    SettingsPanel& p = Panel();
    // Answering No puts the tick back and leaves the gas enabled with no change flag.
    prompt.ExpectBox(MsgResult::No);
    Toggle(p, 3, 1);
    EXPECT_EQ(p.vfgOption->CellCheck(3, 1), DataGrid::Checked);
    EXPECT_TRUE(Inst().GasEnabled(1));
    EXPECT_FALSE(Inst().Change_GasEnable(1));

    // On Yes, gas 1 is disabled and both gases get change flags. Its warning becomes -101, shown
    // "-----", and its calibration tick (row 2 of vfgCal) is cleared while gas 0's stays.
    prompt.ExpectBox(MsgResult::Yes);
    Toggle(p, 3, 1);
    ASSERT_EQ(prompt.boxes.size(), 2);
    EXPECT_EQ(BoxText(1), "Gas Sensor Disable.\r\nReady?");
    EXPECT_EQ(prompt.boxes.at(1).title, "Sensor Disable");
    EXPECT_FALSE(Inst().GasEnabled(1));
    EXPECT_TRUE(Inst().Change_GasEnable(0) && Inst().Change_GasEnable(1));
    EXPECT_FLOAT_EQ(Inst().Warning(1), -101);
    EXPECT_EQ(p.vfgOption->Text(3, 2), "-----");
    // The span tick of the switched-off gas goes.
    EXPECT_EQ(p.vfgCal->CellCheck(2, 1), DataGrid::Unchecked);
    EXPECT_EQ(p.vfgCal->CellCheck(1, 1), DataGrid::Checked);
}

TEST_F(SettingsWindowTest, SensorOnWithTheReplacementGasDialog)
{
    SettingsPanel& p = Panel();
    // Only entries 0 and 2 of the first group are filled. Entry 2 copies entry 0 but is named NH3,
    // so choosing it shows whether the name, full scale and AutoCal are taken from the table.
    App().ChgGasTable = GasTable{};
    App().ChgGasTable[0][0].Enabled = true;
    App().ChgGasTable[0][0].Name = "CO";
    App().ChgGasTable[0][0].Unit = "ppm";
    App().ChgGasTable[0][0].FullScale = 500;
    App().ChgGasTable[0][0].Desit = 1;
    App().ChgGasTable[0][0].Warning = 50;
    App().ChgGasTable[0][0].Alarm = 100;
    App().ChgGasTable[0][0].AutoCal = 150;
    App().ChgGasTable[0][2] = App().ChgGasTable[0][0];
    App().ChgGasTable[0][2].Name = "NH3";
    // Gas 0 starts disabled, so ticking it asks for a replacement gas through frmGasSel.
    Inst().SetGasEnabled(0, false);
    p.ShowSettingsPanel();

    // Cancelled: the box goes back, nothing changes.
    prompt.ExpectWindow([](QWidget* w) {
        auto* d = static_cast<frmGasSel*>(w);
        EXPECT_FALSE(d->cmdGasSel(0)->isEnabled()); // nothing chosen yet
        d->cmdGasSel_Click(1);
        return 0;
    });
    Inst().ClearChangeFlags();
    Toggle(p, 2, 1);
    EXPECT_EQ(p.vfgOption->CellCheck(2, 1), DataGrid::Unchecked);
    EXPECT_FALSE(Inst().GasEnabled(0) || Inst().Change_GasEnable(0));

    // Entry 2 chosen.
    prompt.ExpectWindow([](QWidget* w) {
        auto* d = static_cast<frmGasSel*>(w);
        EXPECT_EQ(d->Layout().count, 2);
        EXPECT_TRUE(d->optGasList(1)->isHidden());
        QTest::mouseClick(d->optGasList(2), Qt::LeftButton);
        EXPECT_EQ(d->SelNum(), 2);
        QTest::mouseClick(d->cmdGasSel(0), Qt::LeftButton);
        return 1;
    });
    Toggle(p, 2, 1);
    // Each shown dialog is logged by class name, so the list proves the dialog opened once per
    // toggle.
    EXPECT_EQ(prompt.windows, QStringList({"frmGasSel", "frmGasSel"}));
    EXPECT_TRUE(Inst().GasEnabled(0));
    EXPECT_EQ(Inst().GasName(0), "NH3");
    EXPECT_EQ(p.vfgOption->Text(2, 0), "NH3(500ppm)");
    EXPECT_EQ(p.vfgOption->CellCheck(2, 1), DataGrid::Checked);
    EXPECT_FLOAT_EQ(App().FactAutoCal[0], 150);
}

TEST_F(SettingsWindowTest, LockedSensorStaysOn)
{
    SettingsPanel& p = Panel();
    // A locked gas refuses to be switched off: a box explains it and the tick comes back.
    App().GasLocked = {true, false};
    p.vfgOption->SetCellCheck(2, 1, DataGrid::Unchecked);
    prompt.ExpectBox(MsgResult::Ok);
    p.vfgOption_AfterEdit(2, 1);
    EXPECT_EQ(BoxText(0), "This sensor is not removed.");
    EXPECT_EQ(p.vfgOption->CellCheck(2, 1), DataGrid::Checked);
    EXPECT_TRUE(Inst().GasEnabled(0));

    // Without "-R" the switch stores nothing.
    App().ServiceMode = false;
    App().GasLocked = {false, false};
    p.vfgOption->SetCellCheck(2, 1, DataGrid::Unchecked);
    p.vfgOption_AfterEdit(2, 1);
    EXPECT_TRUE(Inst().GasEnabled(0));
}

TEST_F(SettingsWindowTest, IdentityBoxes)
{
    SettingsPanel& p = Panel();
    QLineEdit* serial = p.txtOption(0);
    QLineEdit* station = p.txtOption(1);
    serial->clear();
    // The comma is dropped as typed, and the serial box holds at most 12 characters, so the rest
    // of the digits are cut.
    QTest::keyClicks(serial, "AB,CD");
    EXPECT_EQ(serial->text(), "ABCD");
    QTest::keyClicks(serial, "0123456789");
    EXPECT_EQ(serial->text(), "ABCD01234567"); // 12 characters
    station->clear();
    // Inserted text is filtered like typed text: "ST,01_x" loses the comma and the underscore.
    station->insert(QStringLiteral("ST,01_x"));   // a paste
    EXPECT_EQ(station->text(), "ST01x");
    // Only boxes typed into are written to the instrument and flagged for upload.
    p.CommitIdentityEdits();
    EXPECT_EQ(Inst().SerialNo(), "ABCD01234567");
    EXPECT_EQ(Inst().StationID(), "ST01x");
    EXPECT_TRUE(Inst().Change_SerialNo() && Inst().Change_StationID());
    EXPECT_FALSE(Inst().Change_UserID()); // untouched box: not sent again

    // A user ID emptied by the keyboard is stored as "*".
    p.txtOption(2)->setText(QStringLiteral("X"));
    QTest::keyClick(p.txtOption(2), Qt::Key_Backspace);
    p.txtOption_Validate(2);
    EXPECT_EQ(Inst().UserID(), "*");

    // The suffix is filtered when validated: "../a/b" is stored as ".ab".
    window->Download().txtSuffix->setText(QStringLiteral("../a/b"));
    p.txtSuffix_Validate();
    EXPECT_EQ(App().FactoryRecordSuffix, ".ab");
}

TEST_F(SettingsWindowTest, IdentityShownAsTheInstrumentHoldsIt)
{
    SettingsPanel& p = Panel();
    // These values break the typing rules (an apostrophe, 15 characters for a 12-character box)
    // but are shown unchanged.
    Inst().SetUserID(QStringLiteral("O'Neil"));
    Inst().SetSerialNo(QStringLiteral("SN-1234567890AB")); // 15 characters
    Inst().ClearChangeFlags();
    p.ShowSettingsPanel();
    QLineEdit* serial = p.txtOption(0);
    QLineEdit* user = p.txtOption(2);
    EXPECT_EQ(user->text(), "O'Neil");
    EXPECT_EQ(serial->text(), "SN-1234567890AB");
    p.CommitIdentityEdits();
    EXPECT_FALSE(Inst().Change_UserID() || Inst().Change_SerialNo()) << "shown, not sent back";

    // Typed keys are still held to the identity keys and the box's length;
    // what the box showed stays as it is.
    serial->end(false);
    // At 15 characters the serial box already exceeds its length, so the typed "C" is refused
    // while the text stays as shown.
    QTest::keyClicks(serial, "C");
    EXPECT_EQ(serial->text(), "SN-1234567890AB");
    user->end(false);
    // The comma is filtered and "2" is kept, giving "O'Neil2", which is committed and flagged.
    QTest::keyClicks(user, ",2");
    EXPECT_EQ(user->text(), "O'Neil2");
    p.CommitIdentityEdits();
    EXPECT_EQ(Inst().UserID(), "O'Neil2");
    EXPECT_TRUE(Inst().Change_UserID());
    EXPECT_EQ(Inst().SerialNo(), "SN-1234567890AB");
}

TEST_F(SettingsWindowTest, CalibrationGridWithAndWithoutLink)
{
    SettingsPanel& p = Panel();
    Inst().SetGasEnabled(1, false);
    Inst().SetAnalogValue(0, 1234);
    Inst().SetBattery(3.6f);
    // Row 0 holds the captions and rows 1 and 2 hold gases 0 and 1. The disabled gas 1 gets an
    // unticked grey check cell.
    p.FillCalGrid();
    EXPECT_EQ(p.vfgCal->Cols(), 4);
    EXPECT_EQ(p.vfgCal->Text(0, 3), "Current Reading");
    EXPECT_EQ(p.vfgCal->Text(1, 0), "H2S(30ppm)");
    EXPECT_EQ(p.vfgCal->Text(1, 2), "25.0");
    EXPECT_EQ(p.vfgCal->CellCheck(1, 1), DataGrid::Checked);
    EXPECT_EQ(p.vfgCal->CellCheck(2, 1), DataGrid::Unchecked);
    EXPECT_EQ(p.vfgCal->CellBackColor(2, 1), RGB(192, 192, 192));
    // A disabled gas's tick cannot stay; the other cells are not edited.
    p.vfgCal->SetCellCheck(2, 1, DataGrid::Checked);
    p.vfgCal_AfterEdit(2, 1);
    EXPECT_EQ(p.vfgCal->CellCheck(2, 1), DataGrid::Unchecked);
    EXPECT_TRUE(p.vfgCal_BeforeEdit(1, 2));
    EXPECT_FALSE(p.vfgCal_BeforeEdit(1, 1));

    // A limit value of 1.5 is shown as "1.5" and -101 as "-----". A/D value 1234 shows as "1.234V"
    // and the battery as "3.600V".
    window->State().MainInstrument().SetLimitValue(0, 1.5f);
    window->State().MainInstrument().SetLimitValue(1, -101.0f);
    p.ShowADValues();
    EXPECT_EQ(p.vfgCal->Text(1, 3), "1.5");
    EXPECT_EQ(p.vfgCal->Text(2, 3), "-----");
    EXPECT_EQ(p.lblADCh(0)->text(), "1.234V");
    EXPECT_EQ(p.lblBatteryVoltage->text(), "3.600V");

    // With status 1 the labels come from App().CurrentGas, the set point shows "-----" and gas 0
    // stays ticked.
    fake.status = 1;
    App().CurrentGas[0].Name = "CO";
    App().CurrentGas[0].Unit = "ppm";
    App().CurrentGas[0].FullScale = 500;
    p.FillCalGrid();
    EXPECT_EQ(p.vfgCal->Text(1, 0), "CO(500ppm)");
    EXPECT_EQ(p.vfgCal->Text(1, 2), "-----");
    EXPECT_EQ(p.vfgCal->CellCheck(1, 1), DataGrid::Checked);
}
