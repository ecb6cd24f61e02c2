/*
 * Simulates the instrument end of a serial link for tests: it listens on a pseudo-terminal, or
 * hands its output to m_writer when that is set, cuts the incoming bytes into frames, answers each
 * from FakeInstrumentState or from preset download data, and queues the answer for output. Control
 * runs OnReadable, Receive, HandleFrame, Answer and Respond, which builds the reply through
 * AnswerFor or through StartDownload and BlockFrame, and then Send, Drain and WriteOut. Fault
 * rules added by AddFault and AddFaultOn are consumed in HandleFrame and Respond to drop, delay,
 * reorder, garble or cut answers, and several buffers carry held answers from one frame to the
 * next. Tests open the terminal with OpenPty and set download data before the host sends the
 * matching request.
 */
#include "fake_instrument.h"
#include "fake_records.h"
#include "fake_wire.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <utility>
#include <cmath>
#include <limits>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

using namespace fakewire;

namespace {

QByteArray Hex2(std::int32_t v)
{
    // Keeps the last two characters of Hex4's text, for the two-character fields sent for XT and
    // WT.
    return Hex4(v).right(2);
}

QByteArray Padded(const QString& text, int width)
{
    // Pads with spaces on the right and cuts longer text: "OXY" at width 4 gives "OXY ", and a
    // 12-character id at width 10 keeps its first 10.
    return text.toLatin1().leftJustified(width, ' ', true);
}

bool ChecksumOk(const QByteArray& frame)
{
    // The two characters before the final byte are read as the checksum in hex, taken over
    // everything before them: in a 12-byte frame, bytes 9 and 10 are the digits and bytes 0 to 8
    // are summed. Digits that are not hex also fail, through ok.
    if (frame.size() < 9)
        return false;
    bool ok = false;
    const int got = frame.mid(frame.size() - 3, 2).toInt(&ok, 16);
    return ok && got == Checksum(frame.left(frame.size() - 3));
}

} // namespace

FakeInstrumentState::FakeInstrumentState()
{
    // Only gas[1] is filled in here; gas[0] and every other field keep the defaults their
    // declarations give.
    gas[1].name = QStringLiteral("OXY");
    gas[1].fullScale = QStringLiteral(" 40.0");
    gas[1].resolution = QStringLiteral("  0.1");
    gas[1].unit = QStringLiteral("VOL%");
    gas[1].points = 1;
    gas[1].warning = 19.5f;
    gas[1].alarm = 18.0f;
    gas[1].stel = -101.0f;
    gas[1].twa = -101.0f;
    gas[1].autoCalib = 20.9f;
    gas[1].calCoefficient = 250;
    gas[1].reading = 20.9f;
    gas[1].calibBefore = QStringLiteral(" 20.5");
    gas[1].calibAfter = QStringLiteral(" 20.9");
}

FakeInstrument::FakeInstrument(QObject* parent) : QObject(parent)
{
    // Paces queued output; Send and Drain start it only while bytes remain, and PreciseTimer keeps
    // the 1 ms ticks close to their interval.
    m_drainTimer = new QTimer(this);
    m_drainTimer->setTimerType(Qt::PreciseTimer);
    m_drainTimer->setInterval(1);
    connect(m_drainTimer, &QTimer::timeout, this, &FakeInstrument::Drain);
}

FakeInstrument::~FakeInstrument()
{
    // Releases the notifier and both descriptors.
    Close();
}

bool FakeInstrument::OpenPty()
{
    // Closing first lets OpenPty be called again to replace an earlier terminal.
    Close();
    char name[256] = {};
    // On failure both descriptors go back to -1, so Close and the read and write paths treat the
    // line as closed.
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        m_master = m_slave = -1;
        return false;
    }
    termios t{};
    // Raw mode on the slave side turns off echo and line editing, so the bytes the program under
    // test writes reach the master unchanged, CRs included.
    if (::tcgetattr(m_slave, &t) == 0) {
        ::cfmakeraw(&t);
        ::tcsetattr(m_slave, TCSANOW, &t);
    }
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    // The slave device name, for the program under test to open.
    m_devicePath = QString::fromLocal8Bit(name);
    // The master was made non-blocking just above, so OnReadable and WriteOut can read and write
    // until EAGAIN without stalling the event loop.
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &FakeInstrument::OnReadable);
    return true;
}

void FakeInstrument::Close()
{
    if (m_notifier) {
        // Disabled before deletion so the notifier cannot fire on a descriptor that is about to
        // close.
        m_notifier->setEnabled(false);
        delete m_notifier;
        m_notifier = nullptr;
    }
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    // With both at -1, a second Close does nothing, and OnReadable, Receive and WriteOut can see
    // that the line is closed.
    m_master = m_slave = -1;
}

void FakeInstrument::CutLine()
{
    // Queued output is dropped before closing, so a cut line never delivers the rest of an answer.
    m_out.clear();
    m_drainTimer->stop();
    Close();
}

void FakeInstrument::OnReadable()
{
    char buf[4096];
    for (;;) {
        // Reads until EAGAIN, so each activation of the notifier empties whatever is waiting.
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n > 0) {
            Receive(QByteArray(buf, static_cast<qsizetype>(n)));
            // Handling the bytes may have closed the line, so the loop stops instead of reading a
            // closed descriptor.
            if (m_master < 0)
                return;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // The other end has gone: stop listening until it comes back.
        if (m_notifier)
            m_notifier->setEnabled(false);
        // On end of file or any other read error, polling is paused for 20 ms and then resumed, so
        // this handler does not spin while the far end is closed; with this as the context object,
        // the lambda is dropped if the instrument is destroyed first.
        QTimer::singleShot(20, this, [this] {
            if (m_notifier)
                m_notifier->setEnabled(true);
        });
        return;
    }
}

void FakeInstrument::Receive(const QByteArray& bytes)
{
    // Counts every byte, noise and unfinished frames included.
    m_bytesReceived += bytes.size();
    m_in.append(bytes);
    for (;;) {
        const qsizetype eot = m_in.indexOf(EOT);
        const qsizetype etb = m_in.indexOf(ETB);
        qsizetype end = -1;
        // Whichever of EOT and ETB comes first ends the frame: with ETB at 20 and EOT at 40 the
        // frame is bytes 0 to 20, and the rest waits in m_in.
        if (eot >= 0 && (etb < 0 || eot < etb))
            end = eot;
        else if (etb >= 0)
            end = etb;
        // With no terminator yet, the partial frame stays buffered until more bytes arrive.
        if (end < 0)
            return;
        QByteArray frame = m_in.left(end + 1);
        m_in.remove(0, end + 1);
        // Anything before the STX is line noise.
        const qsizetype stx = frame.indexOf(STX);
        // If no STX is found, the frame is kept whole.
        if (stx > 0)
            frame.remove(0, stx);
        HandleFrame(frame);
        // Stops once the line is closed and no writer is set, leaving any frames still buffered
        // unhandled.
        if (m_master < 0 && !m_writer)
            return;
    }
}

QByteArray FakeInstrument::CommandOf(const QByteArray& frame)
{
    const qsizetype etx = frame.lastIndexOf(ETX);
    // The command lies between the first five bytes and the last ETX: with ETX at 12 it is bytes 5
    // to 11. A frame that is too short, or has its ETX within the first five bytes, gives an empty
    // command.
    if (frame.size() < 5 || etx < 5)
        return {};
    return frame.mid(5, etx - 5);
}

QList<QByteArray> FakeInstrument::Commands() const
{
    QList<QByteArray> out;
    // m_frames is appended before any fault is applied, so this list includes the frames that are
    // then lost or held.
    for (const QByteArray& f : m_frames)
        out.append(CommandOf(f));
    return out;
}

void FakeInstrument::ClearFrames()
{
    m_frames.clear();
    // Clearing the per-command counts restarts occurrence numbering at 1, so AddFaultOn
    // occurrences count from here.
    m_commandCounts.clear();
    m_acksHeard = 0;
}

void FakeInstrument::SetRecordLines(const QByteArray& request, const QList<QByteArray>& lines)
{
    m_recordLines[request] = lines;
}

void FakeInstrument::SetDump(const QByteArray& request, const QByteArray& bytes, int bytesPerBlock)
{
    // At least one byte per block, so the block count in StartDownload never divides by zero.
    m_dumps[request] = qMakePair(bytes, qMax(1, bytesPerBlock));
}

void FakeInstrument::AddFault(Fault fault, int frameNo, int times)
{
    FaultRule r;
    r.fault = fault;
    r.frameNo = frameNo;
    // A frame-number rule applies to every frame whose number, counted since ClearFrames, is at
    // least frameNo, for as long as times lasts.
    r.remaining = times;
    m_faults.append(r);
}

void FakeInstrument::AddFaultOn(Fault fault, const QByteArray& command, int occurrence, int times)
{
    FaultRule r;
    r.fault = fault;
    r.command = command;
    r.occurrence = occurrence;
    // A command rule fires on the occurrence-th and later frames that carry exactly this command,
    // for as long as times lasts.
    r.remaining = times;
    m_faults.append(r);
}

void FakeInstrument::ClearFaults()
{
    m_faults.clear();
    // Any late, held or flushed answer and any held frame are dropped too, so the next frame is
    // answered straight away.
    m_awaitResend.clear();
    m_lateStage = 0;
    m_lateAnswer.clear();
    m_heldFrames.clear();
    m_heldFrame.reset();
    m_heldForRequest.clear();
    m_heldForNext.clear();
}

void FakeInstrument::SendHeldAnswer()
{
    // exchange empties the buffer, so a held answer goes out only once; Send ignores it when there
    // is none.
    Send(std::exchange(m_heldForRequest, {}));
}

void FakeInstrument::SetSplit(int pieceSize, bool afterCr)
{
    // Negative sizes are clamped to 0, which turns splitting by size off.
    m_pieceSize = qMax(0, pieceSize);
    m_splitAfterCr = afterCr;
}

void FakeInstrument::SetByteRate(int bytesPerSecond)
{
    // A negative rate is clamped to 0, which turns pacing off.
    m_byteRate = qMax(0, bytesPerSecond);
}

std::optional<FakeInstrument::Fault> FakeInstrument::TakeFault(const QByteArray& command, int occurrence, int frameNo,
                                                               std::optional<Fault> only)
{
    for (FaultRule& r : m_faults) {
        if (r.remaining == 0)
            continue;
        // With only given, just rules of that kind are considered; without it, FrameHeld and
        // FrameLost rules are skipped, since HandleFrame takes those itself before the frame is
        // answered.
        if (only ? r.fault != *only : r.fault == Fault::FrameHeld || r.fault == Fault::FrameLost)
            continue;
        bool applies = false;
        if (r.frameNo > 0)
            applies = frameNo >= r.frameNo;
        else
            applies = command == r.command && occurrence >= r.occurrence;
        if (!applies)
            continue;
        // A count at 0 makes the rule skipped; a negative count never changes, so that rule fires
        // every time. The first matching rule in the order added wins. Example:
        // AddFaultOn(Silence, cmd, 2, 1) lets the first cmd frame through, silences the second and
        // lets later ones through again.
        if (r.remaining > 0)
            --r.remaining;
        return r.fault;
    }
    return std::nullopt;
}

void FakeInstrument::HandleFrame(const QByteArray& frame)
{
    // Logged and counted before any fault, so occurrence numbers include lost and held frames.
    m_frames.append(frame);
    const QByteArray command = CommandOf(frame);
    m_commandCounts[command] += 1;
    emit FrameReceived(frame);
    const Incoming in{frame, static_cast<int>(m_frames.size()), m_commandCounts.value(command)};
    // A lost frame is consumed here and gets no answer; its rule's count still goes down.
    if (TakeFault(command, in.occurrence, in.frameNo, Fault::FrameLost))
        return; // never reached the instrument
    // Only one frame is held at a time; while one is held, later frames are not held.
    if (!m_heldFrame && TakeFault(command, in.occurrence, in.frameNo, Fault::FrameHeld)) {
        m_heldFrame = in;
        return;
    }
    // One line: the frame held back reaches the instrument first.
    const std::optional<Incoming> held = std::exchange(m_heldFrame, std::nullopt);
    // Example: frame A is held, then B arrives; in this call A is handled first and B second.
    for (const Incoming& next : held ? QList<Incoming>{*held, in} : QList<Incoming>{in}) {
        // While a late answer is pending, frames go to HoldBack instead of being answered.
        if (m_lateStage != 0)
            HoldBack(next);
        else
            Answer(next);
    }
}

void FakeInstrument::HoldBack(const Incoming& in)
{
    m_heldFrames.append(in);
    // Example: request X takes LateBlock and gets no reply (stage 1). The program sends Y: Y is
    // kept and X's answer goes out now (stage 2). The program sends Z: Z is kept, the stage
    // returns to 0, and Y and then Z are answered.
    if (m_lateStage == 1) {
        // The late answer goes out now, crossing this frame on the line.
        m_lateStage = 2;
        Send(m_lateAnswer);
        m_lateAnswer.clear();
        return;
    }
    // The program has replied to the late answer: the frames held are
    // answered in the order they came.
    m_lateStage = 0;
    const QList<Incoming> held = std::exchange(m_heldFrames, {});
    for (const Incoming& h : held)
        Answer(h);
}

void FakeInstrument::Answer(const Incoming& in)
{
    // A powered-off instrument leaves every held buffer as it is.
    if (m_commandState.poweredOff)
        return; // switched off: hears nothing
    const QByteArray command = CommandOf(in.frame);
    // Frames whose command ends in ACK or NAK do not release m_heldForRequest.
    if (!command.endsWith(ACK) && !command.endsWith(NAK))
        SendHeldAnswer(); // a request: the block held for it goes out first
    QByteArray flushed = std::exchange(m_heldForNext, {});
    // The answer Respond sends carries m_heldForNext in front of it; exchange then empties
    // flushed, so the Send after Respond sends nothing.
    Respond(in, [&](const QByteArray& bytes) { Send(std::exchange(flushed, {}) + bytes); });
    Send(flushed); // the frame got no answer: what was held goes out alone
}

void FakeInstrument::Respond(const Incoming& in, const std::function<void(const QByteArray&)>& send)
{
    const QByteArray& frame = in.frame;
    const QByteArray command = CommandOf(frame);
    // The checksum is checked before any fault is taken, so garbled frames use up no fault counts.
    if (!ChecksumOk(frame))
        return; // a garbled request gets no answer

    const bool isAck = command.endsWith(ACK);
    const bool isNak = command.endsWith(NAK);
    // Cleared for every frame with a good checksum, so only a byte-identical frame sent straight
    // after counts as the resend.
    const bool resend = !m_awaitResend.isEmpty() && frame == m_awaitResend;
    m_awaitResend.clear();

    const auto fault = TakeFault(command, in.occurrence, in.frameNo);
    if (fault == Fault::Silence)
        return;
    if (fault == Fault::AnswerOnlyToResend && !resend) {
        // The frame is remembered and gets no answer for now.
        m_awaitResend = frame;
        return;
    }
    if (fault == Fault::BareCr) {
        send(QByteArray(1, CR));
        return;
    }
    if (fault == Fault::NakRefusal) {
        // The refusal echoes the first five command bytes followed by NAK and ends with the same
        // byte that ended the request.
        send(Frame(command.left(5) + NAK, frame.back()));
        return;
    }
    const bool badChecksum = fault == Fault::BadChecksum;
    // Set again for every frame, so corruption affects only the block built for this one.
    m_corruptNextBlock = fault == Fault::CorruptRecordLine;

    QByteArray answer;
    if (isAck || isNak) {
        // Acknowledgement of a download block.
        if (m_download.request.isEmpty())
            return;
        if (isAck) {
            ++m_acksHeard;
            // An ACK after the last block gets no answer.
            if (m_download.next >= m_download.blocks.size())
                return;
            // BlockLeftOut skips one block but never the last: with blocks 0 to 3 and next at 1,
            // the host receives block 2.
            if (fault == Fault::BlockLeftOut && m_download.next + 1 < m_download.blocks.size())
                ++m_download.next;
            answer = BlockFrame(m_download.next, m_corruptNextBlock);
            // Stored uncorrupted, so a NAK gets a clean copy of the block just sent.
            m_download.lastBlock = BlockFrame(m_download.next, false);
            ++m_download.next;
        } else {
            // A NAK resends the last block without advancing next.
            answer = m_download.lastBlock;
        }
    } else if (m_recordLines.contains(command) || m_dumps.contains(command)) {
        // A request with download data starts a fresh download, replacing any earlier one, and
        // block 0 is answered at once.
        StartDownload(command, fault != Fault::UnnumberedBlocks);
        answer = BlockFrame(0, m_corruptNextBlock);
        m_download.lastBlock = BlockFrame(0, false);
        m_download.next = 1;
    } else {
        // Any other request ends a download in progress, so ACKs that follow are ignored.
        m_download = Download();
        answer = AnswerFor(command);
        if (answer.isEmpty())
            answer = Frame(command.left(5) + NAK, EOT); // unknown: refused
    }

    // Replaces the answer with the reply to "RC,R,", whatever was asked; a download still
    // advances.
    if (fault == Fault::ForeignAnswer)
        answer = AnswerFor("RC,R,");
    if (badChecksum) {
        // Same block, wrong checksum digits.
        answer = Frame(CommandOf(answer), answer.back(), true);
    }
    // Half the answer is sent and the line is cut once output drains: of a 30-byte answer the host
    // receives 15.
    if (fault == Fault::LineCut) {
        m_cutPending = true;
        send(answer.left(answer.size() / 2));
        return;
    }
    // Dropped after the download state has moved on, so a NAK that follows gets the lost block
    // from lastBlock.
    if (fault == Fault::AnswerLost)
        return;
    if (fault == Fault::StrayNul)
        answer.prepend('\0');
    if (fault == Fault::LateBlock) {
        // Kept for HoldBack, which sends it when the next frame arrives.
        m_lateStage = 1;
        m_lateAnswer = answer;
        return;
    }
    if (fault == Fault::HeldIntoNextRequest) {
        // Appends, so several held answers go out together, in order, in front of the next
        // request's reply.
        m_heldForRequest += answer;
        return;
    }
    if (fault == Fault::FlushedWithNext) {
        // Kept for the next frame that reaches Answer: it goes out in front of that frame's reply,
        // or alone if that frame gets none.
        m_heldForNext = answer;
        return;
    }
    send(answer);
}

void FakeInstrument::StartDownload(const QByteArray& request, bool numbered)
{
    // A new download replaces any earlier one entirely.
    m_download = Download();
    m_download.request = request;
    const bool history = request.startsWith("IH,R,");
    // Dump data wins when both kinds are set for the same request.
    if (m_dumps.contains(request)) {
        const auto [bytes, perBlock] = m_dumps.value(request);
        // Rounds up: 10 bytes at 4 per block give 3 blocks; an empty dump still gives one block
        // with no data.
        const int count = qMax(1, static_cast<int>((bytes.size() + perBlock - 1) / perBlock));
        for (int b = 0; b < count; ++b) {
            QByteArray block = request;
            // Numbers start at 1 and are padded to four digits: the second of three blocks starts
            // "0002,0003,00,", and unnumbered blocks carry "0000," in both places.
            block += QByteArray::number(numbered ? b + 1 : 0).rightJustified(4, '0') + ',';
            block += QByteArray::number(numbered ? count : 0).rightJustified(4, '0') + ',';
            block += "00,";
            // Sent as upper-case hex, so 4 bytes become 8 characters.
            block += bytes.mid(static_cast<qsizetype>(b) * perBlock, perBlock).toHex().toUpper();
            m_download.blocks.append(block);
        }
        return;
    }
    // RecordBlocks decides how the lines are grouped into blocks.
    const QList<QList<QByteArray>> parts = RecordBlocks(m_recordLines.value(request));
    const int count = static_cast<int>(parts.size());
    for (int b = 0; b < count; ++b) {
        const QList<QByteArray>& part = parts[b];
        QByteArray block = request;
        // Three header tokens; the history request's gas number is the first.
        if (!history)
            block += QByteArray::number(numbered ? b + 1 : 0).rightJustified(4, '0') + ',';
        block += QByteArray::number(numbered ? count : 0).rightJustified(4, '0') + ',';
        // A two-digit line count follows the header, and each record line is preceded by a CR.
        block += QByteArray::number(part.size()).rightJustified(2, '0');
        for (const QByteArray& line : part) {
            block += CR;
            block += line;
        }
        m_download.blocks.append(block);
    }
}

QByteArray FakeInstrument::BlockFrame(int index, bool corrupt)
{
    QByteArray command = m_download.blocks.value(index);
    // Dump blocks contain no CR, so they are never shortened.
    if (corrupt) {
        // Garble the last record line: it loses its last character, so it
        // no longer has the length of its type.
        if (command.lastIndexOf(CR) >= 0)
            command.chop(1);
    }
    const bool last = index + 1 >= m_download.blocks.size();
    // Every block but the last ends with ETB; the last ends with EOT.
    return Frame(command, last ? EOT : ETB);
}

QByteArray FakeInstrument::AnswerFor(const QByteArray& command)
{
    // A CommandAnswer result, when there is one, takes precedence over everything below.
    if (auto answer = CommandAnswer(command))
        return *answer;
    const FakeInstrumentState& s = m_state;
    const QByteArray code = command.left(5);
    // Formats gas[0] and gas[1] with the same function and joins the two with a comma.
    const auto both = [&](auto f) { return f(s.gas[0]) + ',' + f(s.gas[1]); };
    QByteArray data;
    if (code == "RC,R,")
        data = s.model.toLatin1();
    else if (code == "VP,R,")
        data = s.romNumber.toLatin1() + ',' + s.sum.toLatin1();
    else if (code == "HB,R,")
        data = Hex4(s.batteryMillivolts);
    else if (code == "HA,R,") {
        // Five analog fields; a non-empty token is sent as it stands in place of the value.
        for (int k = 0; k < 5; ++k)
            data += (k ? "," : "") + (s.analogToken[k].isEmpty() ? Hex4(s.analog[k]) : s.analogToken[k]);
    } else if (code == "XZ,R,")
        data = Padded(s.userId, 10);
    else if (code == "XS,R,")
        data = Padded(s.stationId, 10);
    else if (code == "IN,R,")
        data = Padded(s.serialNo, 12);
    else if (code == "HN,R,")
        data = Padded(s.dummySerial, 12);
    else if (code == "HC,R,")
        data = s.clock.toLatin1();
    else if (code == "UJ,R,")
        data = s.specType.toLatin1();
    else if (code == "GJ,R,")
        data = both([](const FakeGas& g) {
            // A disabled gas sends 18 asterisks, the width of an enabled entry: 4 + 5 + 5 + 4.
            if (!g.enabled)
                return QByteArray(18, '*');
            return Padded(g.name, 4) + Padded(g.fullScale, 5).right(5) + Padded(g.resolution, 5)
                   + Padded(g.unit, 4);
        });
    else if (code == "A1,R,")
        data = both([](const FakeGas& g) { return ScaledField(g.warning, g.points); });
    else if (code == "A2,R,")
        data = both([](const FakeGas& g) { return ScaledField(g.alarm, g.points); });
    else if (code == "AS,R,")
        data = both([](const FakeGas& g) { return ScaledField(g.stel, g.points); });
    else if (code == "AW,R,")
        data = both([](const FakeGas& g) { return ScaledField(g.twa, g.points); });
    else if (code == "UV,R,")
        data = s.coldDistricts.toLatin1();
    else if (code == "AP,R,")
        data = s.oxyAlarmType.toLatin1();
    else if (code == "AT,R,")
        data = s.warningType.toLatin1();
    else if (code == "AU,R,")
        data = s.alarmType.toLatin1();
    else if (code == "AV,R,")
        data = s.vibration.toLatin1();
    else if (code == "XT,R,")
        data = Hex2(s.backLight);
    else if (code == "AL,R,")
        data = s.alarmPassword.toLatin1();
    else if (code == "SZ,R,")
        data = Hex4(s.airP1) + ',' + Hex4(s.airP2) + ',' + Hex4(s.airO2);
    else if (code == "S1,R,")
        data = both([](const FakeGas& g) { return ScaledField(g.autoCalib, g.points) + ',' + Hex4(g.calCoefficient); });
    else if (code == "WD,R,")
        data = s.warmDisp.toLatin1();
    else if (code == "WT,R,")
        data = Hex2(s.warmTime);
    else if (code == "SO,R,")
        data = both([](const FakeGas& g) {
            // Each gas entry is 6 + 6 + 5 + 5 = 22 characters wide.
            return Padded(g.calibDate, 6) + Padded(g.calibTime, 6) + Padded(g.calibBefore, 5)
                   + Padded(g.calibAfter, 5);
        });
    else if (code == "DN,R,")
        data = both([](const FakeGas& g) {
            // A set readingToken is sent as it stands; otherwise readingFails gives "FAIL" in
            // place of the value.
            if (!g.readingToken.isEmpty())
                return g.readingToken;
            return g.readingFails ? QByteArray("FAIL") : ScaledField(g.reading, g.points);
        });
    else if (command.size() >= 5 && (command.at(3) == 'W' || command.at(3) == 'X'))
        return Frame(command, EOT); // writes are confirmed by their echo
    else if (command.size() >= 5 && command.at(3) == 'E')
        return Frame(code + ACK, EOT);
    else
        return {};
    // Only the read commands matched above reach this line; writes (fourth character W or X) are
    // echoed, E commands get ACK, and anything else returns empty, which Respond turns into a NAK.
    return Frame(code + data, EOT);
}

void FakeInstrument::Send(const QByteArray& bytes)
{
    // Empty input sends nothing, so callers may pass buffers that may be empty.
    if (bytes.isEmpty())
        return;
    // The rate clock restarts only when nothing is queued, so pacing is measured from the start of
    // each burst.
    if (m_out.isEmpty() && m_byteRate > 0) {
        m_rateClock.start();
        m_rateBytes = 0;
    }
    // Cuts at m_pieceSize bytes or after each CR, whichever comes first: with size 4 and CR
    // splitting, "AB\rCDEFG" becomes "AB\r", "CDEF" and "G".
    if (m_pieceSize > 0 || m_splitAfterCr) {
        QByteArray piece;
        for (char c : bytes) {
            piece.append(c);
            if ((m_pieceSize > 0 && piece.size() >= m_pieceSize) || (m_splitAfterCr && c == CR)) {
                m_out.append(piece);
                piece.clear();
            }
        }
        if (!piece.isEmpty())
            m_out.append(piece);
        // Pieces then go out one per 3 ms tick.
        m_drainTimer->setInterval(3);
    } else {
        m_out.append(bytes);
        // Paced output is released as each byte falls due on the wire, so
        // the check runs whenever the event loop is free.
        m_drainTimer->setInterval(m_byteRate > 0 ? 0 : 1);
    }
    // With no pacing and no splitting, everything is written before Send returns.
    if (m_byteRate == 0 && m_pieceSize == 0 && !m_splitAfterCr) {
        Drain();
        return;
    }
    if (!m_drainTimer->isActive())
        m_drainTimer->start();
}

void FakeInstrument::Drain()
{
    const bool split = m_pieceSize > 0 || m_splitAfterCr;
    qint64 allowance = std::numeric_limits<qint64>::max();
    if (m_byteRate > 0) {
        // Bytes due so far are the elapsed time times the rate, less those already written: at
        // 9600 bytes/s after 10 ms, 96 are due, and with 64 written the allowance is 32.
        allowance = m_rateClock.nsecsElapsed() * m_byteRate / 1000000000LL - m_rateBytes;
        // Bytes go out in runs of 64 (the end of an answer as soon as it is
        // due): a pseudo-terminal costs far more per write than a UART.
        qint64 pending = 0;
        for (const QByteArray& piece : m_out)
            pending += piece.size();
        // With 32 allowed and 100 pending it waits until 64 are due; with 20 pending, all 20 go
        // out now.
        if (allowance < qMin<qint64>(64, pending))
            return;
    }
    while (!m_out.isEmpty() && allowance > 0) {
        QByteArray piece = m_out.takeFirst();
        // A piece larger than the allowance is split, and its remainder goes back to the front of
        // the queue.
        if (piece.size() > allowance) {
            m_out.prepend(piece.mid(allowance));
            piece.truncate(allowance);
        }
        const qsizetype written = WriteOut(piece);
        allowance -= written;
        m_rateBytes += written;
        if (written < piece.size())
            break; // the line is full: go on next tick
        if (split)
            break; // one piece per tick, so the host reads them apart
    }
    // Once everything is written the timer stops, and a pending line cut runs 5 ms later.
    if (m_out.isEmpty()) {
        m_drainTimer->stop();
        if (m_cutPending) {
            m_cutPending = false;
            QTimer::singleShot(5, this, &FakeInstrument::CutLine);
        }
    } else if (!m_drainTimer->isActive()) {
        m_drainTimer->start();
    }
}

qsizetype FakeInstrument::WriteOut(const QByteArray& bytes)
{
    // A writer takes all the bytes at once and the terminal is bypassed.
    if (m_writer) {
        m_bytesSent += bytes.size();
        m_writer(bytes);
        return bytes.size();
    }
    // With the line closed the bytes are dropped but reported as written, so Drain does not keep
    // retrying them.
    if (m_master < 0)
        return bytes.size();
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // full: the rest goes out on the next tick
    }
    m_bytesSent += done;
    if (done < bytes.size()) {
        // Any write error other than EINTR, EAGAIN included, ends the loop; the unwritten rest
        // goes back to the front of the queue and the timer keeps running, while Drain sees the
        // short count and stops for this tick.
        m_out.prepend(bytes.mid(done));
        if (!m_drainTimer->isActive())
            m_drainTimer->start();
    }
    return done;
}
