// Live readings: while switched on, the instrument is polled once a second
// for the readings of both gases ("DN,R,"), its analogue values ("HA,R,")
// and its battery state ("HB,R,"). Each answer's values are taken into the
// instrument object and told by LiveReadingChanged, on which the hosts
// redraw; an answer to "DN,R," then also raises Densty.
#include "interface/uclQvif.h"

#include "common/clock.h"
#include "common/dates.h"
#include "interface/frame.h"
#include "interface/messages.h"
#include "records/instrument.h"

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

bool uclQvif::LiveReadingCurrent(LiveReading kind, int index) const
{
    return index >= 0 && index < LiveValueCount(kind) && (m_liveCurrent[Index(kind)] >> index & 1U) != 0;
}

void uclQvif::TakeLiveValues(LiveReading kind, unsigned carried)
{
    // An answer counts only for its own poll: an answer of the same kind to
    // another request (the information read asks for the battery too), or
    // one that arrives after the polls were switched off, makes nothing
    // current.
    if (!m_poll || m_poll->kind != kind || m_poll->generation != m_pollGeneration)
        return;
    m_poll->answered = true;
    m_liveCurrent[Index(kind)] = carried & ((1U << LiveValueCount(kind)) - 1U);
    emit LiveReadingChanged(kind);
}

void uclQvif::LoseLiveValues(LiveReading kind)
{
    if (std::exchange(m_liveCurrent[Index(kind)], 0U) != 0U)
        emit LiveReadingChanged(kind);
}

void uclQvif::LoseAllLiveValues()
{
    for (const LiveReading kind : kLiveReadings)
        LoseLiveValues(kind);
}

void uclQvif::SetLinkState(std::int32_t state)
{
    const bool connects = state == 3 && m_linkState != 3;
    m_linkState = state;
    // A new connection may be to another instrument: what the bound object
    // holds was not read over it, so none of its gases is known enabled
    // until its information is read again. Cleared here, before anything
    // of the connection is parsed, no answer is read under the gases of
    // the instrument connected before.
    if (connects && m_instrument)
        m_instrument->SetCommFlags(0);
    if (state != 3)
        LoseAllLiveValues();
}

void uclQvif::SetRunDensty(bool run)
{
    const bool on = m_denstTimer->isActive();
    if (on && !run) {
        // A tick still waiting (for a quiet line or for a poll's answer)
        // polls no further, and what the polls brought stops being current
        // at once (a zero or span is about to change it), also while a poll
        // is still out: its answer, should it come, makes nothing current.
        ++m_pollGeneration;
        m_denstTimer->stop();
        LoseAllLiveValues();
        // The command that switched the polls off has the line next. It
        // waits for a quiet line, or for the pending poll, at most one
        // time-out whatever Retry says; a poll still unanswered then is
        // ended.
        const std::int64_t start = m_ticks;
        ++m_waitDepth;
        while ((m_settling || PollPending()) && m_timer->isActive() && m_ticks - start < m_timeoutTicks)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        --m_waitDepth;
        EndPoll(PollEnd::TimedOut);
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

void uclQvif::EndPoll(PollEnd how)
{
    if (!m_poll)
        return;
    const Poll poll = *std::exchange(m_poll, std::nullopt);
    if (how == PollEnd::TimedOut && m_status == 4) {
        // Still unanswered where it was waited for: noted, and idle again,
        // so the next tick polls anew; its answer may still come, so the
        // next request waits for a quiet line. A poll taken over by another
        // request did not time out: that request has the line and its
        // state, and drops what the poll may still bring.
        WriteSerialLog(Msg(5560, GeneralDate(Now())));
        m_status = 2;
        m_unsettled = true;
    }
    // A poll whose answer was taken made its values current then.
    if (poll.answered)
        return;
    // The gas readings open every round: an instrument that leaves them
    // unanswered has fallen silent, and nothing it sent before is current.
    if (poll.kind == LiveReading::GasReadings)
        LoseAllLiveValues();
    else
        LoseLiveValues(poll.kind);
}

void uclQvif::DenstTick()
{
    // A request that waits for a quiet line is not run over.
    if (m_settling)
        return;
    // The last poll of the previous tick (the battery poll is not waited
    // for) ends here; one still unanswered is noted, and polled again on
    // the next tick.
    const bool pending = PollPending();
    EndPoll(PollEnd::TimedOut);
    // Nothing is polled without a connection (the connect probe has the line
    // then), or while a request waits (not a poll), or when there is no
    // instrument since a power-off. After a done, failed or cancelled
    // request the polls go on.
    if (pending || m_linkState != 3 || Waiting(m_status) || m_status == 0)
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
        m_poll = Poll{kind, generation};
        // The battery poll is not waited for: its answer ends the state
        // later, or the next tick finds it pending.
        if (kind == LiveReading::Battery)
            return;
        // A poll is waited for until the next tick is due at most: one
        // still unanswered then is ended as the next tick would end it.
        WaitWhile(4, forward, TicksPerPoll());
        if (generation != m_pollGeneration || !m_poll || m_poll->kind != kind)
            return;
        EndPoll(PollEnd::TimedOut);
    }
}
