// The instrument information step (identity, clock, settings, calibration
// history) and the power-events download.

#include "download/download_panel_logstep.h"

#include "records/collections.h"
#include "records/history.h"
#include "records/power_event.h"
#include "shared/panel_host.h"

using namespace download_step;

// Runs the shared log-step frame with the power-event texts, filling the window's power-event
// collection through the port's power-event request; it is false when no instrument is connected,
// the request fails or a record is not stored.
bool DownloadPanel::DownloadPowerEvents()
{
    return RunLogStep<clsPowerEvents>(*this, kPowerEventTexts, m_state.MainPowerEvents(),
                                      [this](clsPowerEvents* c) { return m_state.uclQvport->GetPowerEvent(c); });
}

bool DownloadPanel::DownloadInstrumentInfo()
{
    QvifPort* port = m_state.uclQvport;
    AppState& app = App();

    if (!port->Connected()) {
        AddLogText(GetResString(5417), LogColor::Failure);
        port->AddLog(GetResString(5522, DateText()));
        return false;
    }

    AddLogText(GetResString(5414), LogColor::Progress);
    port->AddLog(GetResString(5517, DateText()));
    // The counters are zeroed so that the fail ratio written at the end covers only this step.
    app.FramesSent = 0;
    app.NaksSent = 0;
    app.ChecksumErrors = 0;
    const QDateTime started = Now();

    clsInstrument& inst = m_state.MainInstrument();
    bool result = true;
    int notStored = 0;
    if (!port->GetInstrument(&inst)) {
        if (port->Cancel()) {
            ReportCancel();
        } else {
            // A failed read is always shown as failed.
            AddLogText(GetResString(5416), LogColor::Failure);
            port->AddLog(GetResString(5520));
            // An instrument whose failed line is exactly this text gets one more red line after
            // the failure.
            if (inst.FailLine() == QLatin1String("HC,R"))
                AddLogText(GetResString(5590), LogColor::Failure);
            port->AddLog(GetResString(5521, DateText(), ElapsedText(started, Now())));
        }
        result = false;
    } else {
        // Marks what the instrument holds as read; ResetAfterPowerOff sets the flags back to 0.
        inst.SetCommFlags(-1);
        m_host.RefreshCurrentPanel();

        // The history does not change the step's result; an instrument that
        // refuses it keeps none, anything else that leaves it unread is said.
        bool historyRead = true;
        if (port->GetLatestHistory(&inst)) {
            // The latest calibration row counts as one record.
            if (!inst.HistoryUpdate())
                ++notStored;
            clsHistorys& histories = m_state.MainHistorys();
            histories.SetInstruments(&inst);
            // A refusal counts as read, so an instrument that refuses its history is not reported;
            // any other failure is.
            historyRead = port->GetHistory(&histories) || port->Refused();
            bool stored = false;
            // Null entries are skipped. For example, if the latest row is not updated and two
            // histories fail to store, notStored is 3 and the step fails, although the history
            // read alone never fails it.
            for (clsHistory* history : histories) {
                if (!history)
                    continue;
                if (!StoreDownloaded(*history, &inst)) {
                    history->SetError(true);
                    ++notStored;
                } else if (history->DCount() > 0) {
                    stored = true;
                }
            }
            // The browser shows stored histories only after a rebuild.
            if (stored)
                m_state.TreeRefreshNeeded = true;
        } else {
            historyRead = port->Refused();
        }
        if (!historyRead)
            ReportHistoryNotRead();

        LogAdcValues();
        if (notStored > 0) {
            ReportNotStored(*this, notStored);
            result = false;
        } else {
            AddLogText(GetResString(5415), LogColor::Progress);
        }
        port->AddLog(GetResString(5519, DateText(), ElapsedText(started, Now())));
    }

    if (app.DebugMode)
        port->AddLog(FailRatioText(app.NaksSent, app.ChecksumErrors, app.FramesSent));
    // The serial log is archived only when some record did not reach the database.
    if (notStored > 0)
        ArchiveSerialLog();
    return result;
}

// The flag lets RunAutomaticMode repeat the red line after the reset empties the pane;
// LockCommands clears it for each new command.
void DownloadPanel::ReportHistoryNotRead()
{
    AddLogText(GetResString(5784), LogColor::Failure);
    m_state.uclQvport->AddLog(GetResString(5785, DateText()));
    m_historyNotReadSaid = true;
}

void DownloadPanel::LogAdcValues()
{
    // Only in service mode.
    if (!App().ServiceMode)
        return;
    static const char* const kChannels[] = {"ch0 EC AMP1", "ch1 EC AMP2", "ch2 BATT.", "ch3 TEMP", "ch4 O2 AMP"};
    const clsInstrument& inst = m_state.MainInstrument();
    AddLogText(inst.Model() + QStringLiteral(" Analog to Digital Converter Values List"), LogColor::Adc);
    for (int ch = 0; ch < 5; ++ch) {
        // The raw value is divided by 1000 and shown with three decimals: 3456 gives "3.456V".
        const double volts = inst.AnalogValue(ch) / 1000.0;
        AddLogText(QString::fromLatin1(kChannels[ch]) + QStringLiteral("\t: ")
                       + QString::number(volts, 'f', 3) + QLatin1Char('V'),
                   LogColor::Adc);
    }
}
