/*
 * Turns instrument state into the calibration screen's texts and selections: the two-row gas grid,
 * volt readings, the selection string sent for a zero or span, and the adjustment result box. Each
 * function is a stateless conversion over clsInstrument queries and the caller's arrays, with the
 * gases always indexed 0 and 1.
 */
#include "settings/calibration_model.h"

#include "common/gascaption.h"
#include "common/gasvalue.h"
#include "common/resstrings.h"
#include "records/instrument.h"

namespace {
constexpr int kIdAdjustmentComplete = 5349;
}

bool LiveDataAtHand(std::int32_t status, std::int16_t commFlags)
{
    // Both conditions must hold: status 2 with commFlags 1 gives true, while status 1 gives false
    // whatever the flags.
    return status != 0 && status != 1 && commFlags != 0;
}

std::array<CalGridRow, 2> BuildCalGrid(const clsInstrument& instrument, bool liveData,
                                       const std::array<GasSetting, 2>& currentGas)
{
    std::array<CalGridRow, 2> rows;
    for (int g = 0; g < 2; ++g) {
        CalGridRow& row = rows[g];
        if (liveData)
            row.label = FormatGasLabel(instrument.GasName(g), instrument.GasUnit(g), instrument.GasFullScale(g));
        else
            row.label = FormatGasLabel(currentGas[g].Name, currentGas[g].Unit, currentGas[g].FullScale);
        row.gasEnabled = instrument.GasEnabled(g);
        // The tick starts equal to the enabled flag, so a disabled gas never starts ticked.
        row.ticked = row.gasEnabled;
        row.autoCal = liveData ? FormatGasValue(instrument.AutoCalib(g), instrument.GasPoint(g))
                               : QStringLiteral("-----");
    }
    return rows;
}

QString VoltText(double volts)
{
    return FormatNumber(volts, 3) + QLatin1Char('V');
}

QString AnalogVoltText(std::int16_t millivolts)
{
    // Dividing by 1000.0 keeps the fraction that integer division would drop: -250 gives -0.25 and
    // then "-0.250V".
    return VoltText(millivolts / 1000.0);
}

std::array<bool, 2> SpanSelection(const clsInstrument& instrument, const std::array<bool, 2>& ticks)
{
    return {ticks[0] && instrument.GasEnabled(0), ticks[1] && instrument.GasEnabled(1)};
}

QString SelectionText(const std::array<bool, 2>& selection)
{
    // Gas 0 comes first: {true, false} gives "10".
    return QString(selection[0] ? QLatin1Char('1') : QLatin1Char('0'))
        + (selection[1] ? QLatin1Char('1') : QLatin1Char('0'));
}

QString AdjustmentResultText(const clsInstrument& instrument, const std::array<bool, 2>& requested,
                             const std::array<bool, 2>& succeeded, const std::array<float, 2>& liveValues)
{
    const QString eol = QStringLiteral("\r\n");
    QString text;
    bool allSucceeded = true;
    for (int g = 0; g < 2; ++g) {
        if (!requested[g])
            continue;
        // The result is counted before the enabled test, so a requested gas that gets no line of
        // its own still decides the fallback text below.
        allSucceeded = allSucceeded && succeeded[g];
        if (!instrument.GasKnownEnabled(g))
            continue;
        if (succeeded[g])
            text += instrument.GasName(g) + QStringLiteral("  ") + GetResString(kIdAdjustmentComplete);
        else
            text += instrument.GasName(g) + QLatin1Char('(')
                + FormatGasValue(liveValues[g], instrument.GasPoint(g)) + QStringLiteral(") Failed");
        text += eol;
    }
    // Both gases requested, neither known enabled, gas 1 failed: text stays empty, allSucceeded is
    // false, and the box reads "Failed" followed by CR LF.
    if (text.isEmpty())
        text = (allSucceeded ? GetResString(kIdAdjustmentComplete) : QStringLiteral("Failed")) + eol;
    return text;
}
