// Live readings: while switched on, the instrument is polled once a second
// for the readings of both gases ("DN,R,", raised as Densty), its analogue
// values ("HA,R,") and its battery state ("HB,R,").
#include "interface/uclQvif.h"

#include "common/clock.h"
#include "common/dates.h"
#include "interface/frame.h"
#include "interface/messages.h"

#include <QCoreApplication>
#include <QTimer>

#include <utility>

namespace {

using LiveReading = QvifPort::LiveReading;

const char* PollCommand(LiveReading kind)
{
    switch (kind) {
    case LiveReading::GasReadings: return "DN,R,";
    case LiveReading::AnalogValues: return "HA,R,";
    case LiveReading::Battery: break;
    }
    return "HB,R,";
}

size_t Index(LiveReading kind)
{
    return static_cast<size_t>(kind);
}

} // namespace

bool uclQvif::RunDensty() const
{
    return m_denstTimer->isActive();
}

bool uclQvif::LiveReadingCurrent(LiveReading kind) const
{
    return m_liveCurrent[Index(kind)];
}

void uclQvif::TakeLiveValues(LiveReading kind, const std::function<void()>& raise)
{
    m_liveCurrent[Index(kind)] = true;
    if (raise)
        raise();
    emit LiveReadingChanged(kind);
}

void uclQvif::LoseLiveValues(LiveReading kind)
{
    if (std::exchange(m_liveCurrent[Index(kind)], false))
        emit LiveReadingChanged(kind);
}

void uclQvif::LoseAllLiveValues()
{
    for (const LiveReading kind : kLiveReadings)
        LoseLiveValues(kind);
}

void uclQvif::SetRunDensty(bool run)
{
    const bool on = m_denstTimer->isActive();
    if (on && !run) {
        // A tick still waiting (for a quiet line or for a poll's answer)
        // polls no further: the command that switched the polls off has the
        // line next. It waits for a quiet line, or for the pending poll, at
        // most one time-out whatever Retry says; a poll still unanswered
        // then is ended.
        ++m_pollGeneration;
        m_denstTimer->stop();
        const std::int64_t start = m_ticks;
        ++m_waitDepth;
        while ((m_settling || PollPending()) && m_timer->isActive() && m_ticks - start < m_timeoutTicks)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        --m_waitDepth;
        if (PollPending())
            EndPendingPoll();
        else
            NotePollEnd();
        // What the polls brought is not refreshed any more (a zero or span
        // is about to change it).
        LoseAllLiveValues();
    } else if (!on && run) {
        connect(m_denstTimer, &QTimer::timeout, this, &uclQvif::DenstTick, Qt::UniqueConnection);
        // Nothing shown is current until its first poll is answered.
        LoseAllLiveValues();
        m_denstTimer->start();
        m_tickCount = 0;
    }
}

void uclQvif::SetDenstInterval(int ms)
{
    m_denstTimer->setInterval(qMax(1, ms));
}

std::int64_t uclQvif::TicksPerPoll() const
{
    return qMax(1, m_denstTimer->interval() / qMax(1, m_timer->interval()));
}

void uclQvif::PollEnded(LiveReading kind, bool answered)
{
    if (m_pollKind == kind)
        m_pollKind.reset();
    // A poll that brought its values made them current as its answer was
    // taken (TakeLiveValues).
    if (answered)
        return;
    // The gas readings open every round: an instrument that leaves them
    // unanswered has fallen silent, and nothing it sent before is current.
    if (kind == LiveReading::GasReadings)
        LoseAllLiveValues();
    else
        LoseLiveValues(kind);
}

void uclQvif::NotePollEnd()
{
    if (m_pollKind && !Waiting(m_status))
        PollEnded(*m_pollKind, m_status == 6);
}

void uclQvif::EndPendingPoll()
{
    // Noted, and idle again, so the next tick polls anew; its answer may
    // still come, so the next request waits for a quiet line.
    WriteSerialLog(Msg(5560, GeneralDate(Now())));
    m_status = 2;
    m_unsettled = true;
    PollEnded(*m_pollKind, false);
}

void uclQvif::DenstTick()
{
    // A request that waits for a quiet line is not run over.
    if (m_settling)
        return;
    if (m_linkState != 3) {
        // Nothing is polled without a connection (the connect probe has the
        // line then): no reading is current.
        NotePollEnd();
        LoseAllLiveValues();
        return;
    }
    if (PollPending()) {
        // The last poll of the previous tick is still unanswered: noted,
        // and polled again on the next tick.
        EndPendingPoll();
        return;
    }
    NotePollEnd(); // the battery poll of the tick before
    // A request waits (not a poll), or there is no instrument since a
    // power-off: nothing to poll. After a done, failed or cancelled request
    // the polls go on.
    if (Waiting(m_status) || m_status == 0)
        return;
    const int generation = m_pollGeneration;
    const Forward forward = InstForward(&QvifPort::InstMessage);
    for (const LiveReading kind : kLiveReadings) {
        // A failed poll does not stop the others of this tick; after one, or
        // after a request that left frames on their way, the line settles
        // first. Switching the polls off meanwhile ends the tick.
        Settle();
        if (generation != m_pollGeneration || Waiting(m_status) || m_linkState != 3)
            return;
        StartRequest(PollCommand(kind), 4, false);
        m_pollKind = kind;
        // The battery poll is not waited for: its answer ends the state
        // later, or the next tick finds it pending.
        if (kind == LiveReading::Battery)
            return;
        // A poll is waited for until the next tick is due at most: one
        // still unanswered then is ended as the next tick would end it.
        WaitWhile(4, forward, TicksPerPoll());
        if (generation != m_pollGeneration || m_pollKind != kind)
            return;
        if (PollPending())
            EndPendingPoll();
        else
            NotePollEnd();
    }
}
