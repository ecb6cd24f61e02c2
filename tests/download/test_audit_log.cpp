// The settings audit log: file name, header, one line per call, fields.
#include "common/appstate.h"
#include "common/dates.h"
#include "common/resstrings.h"
#include "download/audit_log.h"
#include "records/instrument.h"
#include "temp_home.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

// Reads a file whole as UTF-8 and splits it on CR LF. A file that cannot be opened gives an empty
// list. Every file read here is expected to end in exactly one CR LF.
QStringList Lines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    // Without the chop, a file of two lines would split into three entries with an empty last one,
    // and every size check below would be off by one.
    text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

// Builds one instrument with every field the audit record prints. Both gases are enabled, so each
// test changes only the fields it is about.
clsInstrument SampleInstrument()
{
    clsInstrument inst;
    inst.SetSerialNo(QStringLiteral("SN123456"));
    inst.SetDummySerial(QStringLiteral("DUMMY1"));
    inst.SetStationID(QStringLiteral("ST-7"));
    inst.SetUserID(QStringLiteral("USER01"));
    inst.SetModel(QStringLiteral("KV-5"));
    inst.SetRomNumber(1203);
    inst.SetSUM(QStringLiteral("A5C3"));
    inst.SetSpecType(QStringLiteral("00"));
    inst.SetColdDistricts(QStringLiteral("01"));
    inst.SetOxyAlarmType(QStringLiteral("01"));
    inst.SetWarningType(QStringLiteral("00"));
    inst.SetAlarmType(QStringLiteral("01"));
    inst.SetVibration(QStringLiteral("01"));
    inst.SetBackLight(10);
    inst.SetAlarmPassword(QStringLiteral("00"));
    inst.SetWarmDisp(QStringLiteral("01"));
    inst.SetWarmTime(30);
    inst.SetGasEnabled(0, true);
    inst.SetGasName(0, QStringLiteral("CO"));
    inst.SetGasPoint(0, 0);
    inst.SetWarning(0, 50);
    inst.SetAlarm(0, 150);
    inst.SetStel(0, 200);
    inst.SetTwa(0, 50);
    inst.SetAutoCalib(0, 80);
    inst.SetGasEnabled(1, true);
    inst.SetGasName(1, QStringLiteral("OXY"));
    inst.SetGasPoint(1, 1);
    inst.SetWarning(1, 19.5f);
    inst.SetAlarm(1, 18.0f);
    // The expected record shows how these come out: STEL and TWA of -101 for the second gas print
    // as "00000", and its auto calibration of 0 prints as "  0.0".
    inst.SetStel(1, -101);
    inst.SetTwa(1, -101);
    inst.SetAutoCalib(1, 0);
    // The offset is counted in days, so 1/24 is one hour. The instrument column of the record
    // therefore reads 09:20:30 when the PC column reads 10:20:30.
    inst.SetSysDateOffset(1.0 / 24.0); // the PC is one hour ahead
    return inst;
}

class AuditLogTest : public ::testing::Test {
protected:
    // Every test starts from a reset application state in English, so a language left by an
    // earlier test cannot change the header. The files the tests check are looked up through
    // home.file.
    void SetUp() override
    {
        ResetAppState();
        SetResLanguage(ResLanguage::English);
    }
    TempHome home;
};

// The first call creates the file with a header line and one record. A second call a minute later
// adds only a record, so the file then has three lines.
TEST_F(AuditLogTest, HeaderOnceThenOneLinePerCall)
{
    const clsInstrument inst = SampleInstrument();
    const QDateTime pc = MakeDate(2026, 12, 8, 10, 20, 30);
    // An empty suffix gives the plain file name. The last argument is the PC time that goes in the
    // first column.
    ASSERT_TRUE(AppendSettingsAudit(inst, QString(), pc));
    const QString path = home.file("Pelkar_Setting.csv");
    QStringList lines = Lines(path);
    ASSERT_EQ(lines.size(), 2);
    // The header has 31 columns: 19 for the times, identity and options, then six for each of the
    // two gases.
    EXPECT_EQ(lines[0],
              QStringLiteral("PC Date/Time,Pelkar Date/Time,Serial No.,(Serial No.),Station ID,User ID,MODEL,"
                             "Program No,SUM,Destination,For Cold Districts,Oxy Alarm Type,Warning Condition,"
                             "Alarm Condition,Vibration,Back Light Time(Sec),Alarm Password,Warm time Disp,"
                             "Warm time,Gas(Gas1),Warning(Gas1),Alarm(Gas1),STEL(Gas1),TWA(Gas1),"
                             "Auto Cal.(Gas1),Gas(Gas2),Warning(Gas2),Alarm(Gas2),STEL(Gas2),TWA(Gas2),"
                             "Auto Cal.(Gas2)"));
    // Each gas value is padded to five characters. 50 becomes three spaces and "50", and 19.5
    // becomes one space and "19.5".
    EXPECT_EQ(lines[1],
              QStringLiteral("2026/12/08 10:20:30,2026/12/08 09:20:30,SN123456,DUMMY1,ST-7,USER01,KV-5,1203,"
                             "A5C3,Domestic,Standard,L-H,Restart,Keep,Only at power supply on,10,OFF,ON,30,"
                             "CO,   50,  150,  200,   50,   80,OXY, 19.5, 18.0,00000,00000,  0.0"));

    ASSERT_TRUE(AppendSettingsAudit(inst, QString(), pc.addSecs(60)));
    lines = Lines(path);
    ASSERT_EQ(lines.size(), 3);
    // Only the first column is checked; its time is one minute after the first record's.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("2026/12/08 10:21:30,")));
}

// A suffix goes between the base name and the extension, and only that file is made. A disabled
// gas fills all six of its columns with dashes. A vibration code that has no text leaves its
// column empty without moving the later ones.
TEST_F(AuditLogTest, SuffixDisabledGasAndUnknownVibration)
{
    clsInstrument inst = SampleInstrument();
    inst.SetGasEnabled(1, false);
    inst.SetVibration(QStringLiteral("07"));
    ASSERT_TRUE(AppendSettingsAudit(inst, QStringLiteral("A1"), MakeDate(2026, 1, 2, 3, 4, 5)));
    EXPECT_FALSE(QFileInfo::exists(home.file("Pelkar_Setting.csv")));
    const QStringList lines = Lines(home.file("Pelkar_SettingA1.csv"));
    ASSERT_EQ(lines.size(), 2);
    const QStringList fields = lines[1].split(QLatin1Char(','));
    // The count is asserted before indexing. An empty field still counts, so the record keeps 31
    // fields.
    ASSERT_EQ(fields.size(), 31);
    EXPECT_EQ(fields[14], QString());            // vibration "07"
    EXPECT_EQ(fields[15], QStringLiteral("10")); // backlight still in place
    // Zero-based fields 25 to 30 are the six columns of the second gas.
    for (int i = 25; i < 31; ++i)
        EXPECT_EQ(fields[i], QStringLiteral("-----")) << i;
}

// The option fields read the same whatever the program's language, so the
// logs of a fleet's PCs agree; only the header follows the language.
TEST_F(AuditLogTest, OptionFieldsAreEnglishUnderJapanese)
{
    // Each row sets five option codes and gives the expected text of their columns, joined by
    // commas.
    struct Case {
        const char* spec;
        const char* cold;
        const char* warning;
        const char* alarm;
        const char* vibration;
        const char* fields; // columns 10, 11, 13, 14 and 15
    };
    const Case cases[] = {
        {"00", "01", "00", "01", "01", "Domestic,Standard,Restart,Keep,Only at power supply on"},
        {"01", "00", "01", "00", "00", "Foreign,Cold Districts,Keep,Restart,Off"},
        {"01", "00", "01", "00", "02", "Foreign,Cold Districts,Keep,Restart,On"},
    };
    // Japanese stays active for the loop and for the file check below. If an ASSERT leaves early,
    // SetUp sets English again for the next test.
    SetResLanguage(ResLanguage::Japanese);
    for (const Case& c : cases) {
        clsInstrument inst = SampleInstrument();
        inst.SetSpecType(QString::fromLatin1(c.spec));
        inst.SetColdDistricts(QString::fromLatin1(c.cold));
        inst.SetWarningType(QString::fromLatin1(c.warning));
        inst.SetAlarmType(QString::fromLatin1(c.alarm));
        inst.SetVibration(QString::fromLatin1(c.vibration));
        // SettingsAuditFields returns the record as a list of fields without writing any file.
        const QStringList f = SettingsAuditFields(inst, MakeDate(2026, 1, 2));
        // The list is zero-based, so indexes 9, 10, 12, 13 and 14 are columns 10, 11, 13, 14 and
        // 15. Field 11 keeps the sample's value and is not compared.
        EXPECT_EQ(QStringList({f[9], f[10], f[12], f[13], f[14]}).join(QLatin1Char(',')).toStdString(), c.fields);
    }

    ASSERT_TRUE(AppendSettingsAudit(SampleInstrument(), QString(), MakeDate(2026, 1, 2)));
    const QStringList lines = Lines(home.file("Pelkar_Setting.csv"));
    ASSERT_EQ(lines.size(), 2);
    const QStringList header = lines[0].split(QLatin1Char(','));
    ASSERT_EQ(header.size(), 31);
    // Unlike the record fields, the header columns at zero-based 9 and 14 change with the
    // language.
    EXPECT_EQ(header[9].toStdString(), "仕向け");
    EXPECT_EQ(header[14].toStdString(), "ﾊﾞｲﾌﾞﾚｰｼｮﾝ");
    EXPECT_TRUE(lines[1].contains(QStringLiteral(",Domestic,Standard,L-H,Restart,Keep,Only at power supply on,")))
        << lines[1].toStdString();
    SetResLanguage(ResLanguage::English);
}

// A file that already exists, even with a different header, only gets the new record appended. No
// second header is written.
TEST_F(AuditLogTest, ExistingFileIsOnlyAppendedTo)
{
    {
        QFile f(home.file("Pelkar_Setting.csv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old header\r\n");
    }
    ASSERT_TRUE(AppendSettingsAudit(SampleInstrument(), QString(), MakeDate(2026, 1, 2)));
    const QStringList lines = Lines(home.file("Pelkar_Setting.csv"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("old header"));
}

// A suffix that names a missing folder makes the append return false. The reason comes back
// through the optional error argument.
TEST_F(AuditLogTest, UnwritableFolderIsReported)
{
    QString error;
    // A suffix naming a missing folder: the file cannot be created.
    EXPECT_FALSE(AppendSettingsAudit(SampleInstrument(), QStringLiteral("/missing/x"), MakeDate(2026, 1, 2), &error));
    EXPECT_FALSE(error.isEmpty());
    // The reason in the program's language; the system's words go to the
    // serial log.
    SetResLanguage(ResLanguage::Japanese);
    EXPECT_FALSE(AppendSettingsAudit(SampleInstrument(), QStringLiteral("/missing/x"), MakeDate(2026, 1, 2), &error));
    SetResLanguage(ResLanguage::English);
    // The comparison runs after English is restored. The error text keeps the language that was
    // active during the call.
    EXPECT_EQ(error, QStringLiteral("ﾌｧｲﾙまたはﾌｫﾙﾀﾞがありません"));
    // The serial log's last line must end with the operating system's text for ENOENT, as
    // qt_error_string gives it.
    EXPECT_TRUE(Lines(home.file("SerialLog.log")).last().endsWith(qt_error_string(ENOENT)));
}

} // namespace
