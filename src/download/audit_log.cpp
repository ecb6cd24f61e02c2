/*
 * Builds and appends the settings audit log. SettingsAuditHeader and SettingsAuditFields each give
 * 31 entries in the same column order: six identity columns, thirteen option columns and six per
 * gas. AppendSettingsAudit joins them into one comma-separated line, creates the file with its
 * header when it is missing, and otherwise appends the line. AppendText turns the low-level write
 * failure into readable text for the caller.
 */
#include "download/audit_log.h"

#include "common/dates.h"
#include "common/file_write.h"
#include "common/gasvalue.h"
#include "common/paths.h"
#include "common/resstrings.h"
#include "common/system_error.h"
#include "records/instrument.h"

#include <QFileInfo>

#include <cmath>

namespace {

const QString kSeparator = QStringLiteral(",");
const QString kLineEnd = QStringLiteral("\r\n");

// The fields are fixed English texts in every language, so that the logs of
// PCs in different languages read alike; only the header is translated.
QString Choice(const QString& code, const char* for00, const char* other)
{
    // Only the code "00" picks for00; any other code, an empty one included, picks other.
    return QString::fromLatin1(code == QLatin1String("00") ? for00 : other);
}

QString OnOff(const QString& code)
{
    return Choice(code, "OFF", "ON");
}

QString VibrationText(const QString& code)
{
    if (code == QLatin1String("00"))
        return QStringLiteral("Off");
    if (code == QLatin1String("01"))
        return QStringLiteral("Only at power supply on");
    if (code == QLatin1String("02"))
        return QStringLiteral("On");
    // An unknown vibration code gives an empty field, so the line still has its 31 columns.
    return QString();
}

bool AppendText(const QString& path, const QString& text, AppendMode mode, QString* error)
{
    // AppendToFile reports its failure in raw form; it is put into words only when the caller
    // asked for it.
    QString failure;
    if (AppendToFile(path, text.toUtf8(), &failure, mode))
        return true;
    if (error)
        *error = SystemErrorText(failure);
    return false;
}

} // namespace

QString SettingsAuditPath(const QString& suffix)
{
    return ProgramFile(QStringLiteral("Pelkar_Setting") + suffix + QStringLiteral(".csv"));
}

QStringList SettingsAuditHeader()
{
    // The serial caption also heads the dummy serial column, shown there in parentheses.
    const QString serial = GetResString(5608);
    QStringList h{GetResString(5212), GetResString(5213), serial, QStringLiteral("(") + serial + QStringLiteral(")"),
                  GetResString(5609), GetResString(5610)};
    // This loop adds thirteen captions: 8002 to 8015 with 8005 skipped. With the six identity and
    // twelve gas captions, that makes 31.
    for (int id = 8002; id <= 8015; ++id)
        if (id != 8005)
            h << GetResString(id);
    static constexpr int kGasCaptions[] = {5635, 5639, 5640, 5641, 5642, 5643};
    for (int gas = 1; gas <= 2; ++gas)
        for (int id : kGasCaptions)
            h << GetResString(id) + QStringLiteral("(Gas%1)").arg(gas);
    return h;
}

QStringList SettingsAuditFields(const clsInstrument& inst, const QDateTime& pcTime)
{
    // SysDateOffset is in days, so it is turned into whole seconds for the instrument's time. For
    // example, 0.5 days gives 43200 s, and the instrument's time is then the PC time 12 hours
    // earlier.
    const qint64 offsetSeconds = std::llround(inst.SysDateOffset() * 86400.0);
    QStringList f{GeneralDate(pcTime),
                  GeneralDate(pcTime.addSecs(-offsetSeconds)),
                  inst.SerialNo(),
                  inst.DummySerial(),
                  inst.StationID(),
                  inst.UserID(),
                  inst.Model(),
                  QString::number(inst.RomNumber()),
                  inst.SUM(),
                  Choice(inst.SpecType(), "Domestic", "Foreign"),
                  Choice(inst.ColdDistricts(), "Cold Districts", "Standard"),
                  Choice(inst.OxyAlarmType(), "L-LL", "L-H"),
                  Choice(inst.WarningType(), "Restart", "Keep"),
                  Choice(inst.AlarmType(), "Restart", "Keep"),
                  VibrationText(inst.Vibration()),
                  QString::number(inst.BackLight()),
                  OnOff(inst.AlarmPassword()),
                  OnOff(inst.WarmDisp()),
                  QString::number(inst.WarmTime())};
    for (int g = 0; g < 2; ++g) {
        // A disabled gas still fills its six columns, with dashes, so later columns stay under
        // their captions.
        if (!inst.GasEnabled(g)) {
            for (int k = 0; k < 6; ++k)
                f << QStringLiteral("-----");
            continue;
        }
        const std::int16_t points = inst.GasPoint(g);
        f << inst.GasName(g) << FormatValue5(inst.Warning(g), points) << FormatValue5(inst.Alarm(g), points)
          << FormatValue5(inst.Stel(g), points) << FormatValue5(inst.Twa(g), points)
          << FormatValue5(inst.AutoCalib(g), points);
    }
    return f;
}

bool AppendSettingsAudit(const clsInstrument& instrument, const QString& suffix, const QDateTime& pcTime,
                         QString* error)
{
    const QString path = SettingsAuditPath(suffix);
    const QString line = SettingsAuditFields(instrument, pcTime).join(kSeparator) + kLineEnd;
    if (!QFileInfo::exists(path)) {
        // A new file gets its header and the line in one write, so it is
        // never left with a header alone. Another writer may have created it
        // meanwhile: then the line is appended.
        const QString header = SettingsAuditHeader().join(kSeparator) + kLineEnd;
        if (AppendText(path, header + line, AppendMode::CreateNew, error))
            return true;
        // A failed create where the file now exists means another writer made it first, so the
        // line is appended instead. Otherwise AppendText has already set error.
        if (!QFileInfo::exists(path))
            return false;
    }
    return AppendText(path, line, AppendMode::Append, error);
}
