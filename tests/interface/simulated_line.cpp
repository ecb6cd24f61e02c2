#include "simulated_line.h"

#include "common/appstate.h"
#include "common/dates.h"
#include "common/logdb.h"
#include "common/paths.h"
#include "fake_records.h"
#include "interface/frame.h"
#include "interface/irda_transport.h"
#include "interface/uclQvif.h"
#include "records/collections.h"
#include "records/instrument.h"
#include "records/store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>

namespace simline {

namespace {

constexpr int kTimeoutTicks = 10; // the control's time-out of one second
constexpr int kRetry = 3;
constexpr int kLateTicks = kTimeoutTicks + 5;
constexpr int kGiveUpTicks = 20000;
constexpr int kBytesPerDumpBlock = 16;
constexpr int kLinesPerRecordBlock = 2;
// Power events: three a block, one in the last; where all are equal, those
// of an instrument whose clock was never set.
constexpr int kPowerEventsPerBlock = 3;
const QDateTime kClockNeverSet(QDate(2000, 1, 1), QTime(0, 0));
// Line noise with the bytes that end a block, but no STX and no CR.
const QByteArray kNoise("\x17\x31\x04\x32\x17", 5);
// Noise shaped like a frame, with a checksum that does not fit it.
const QByteArray kFrameNoiseEtb("\x02" "97\x03" "00\x17", 7);
const QByteArray kFrameNoiseEot("\x02" "97\x03" "00\x04", 7);
const QByteArray kOldListing("an older listing\r\n");

bool Waiting(int status)
{
    return status == 3 || status == 4 || status == 5;
}

QByteArray CommandOf(const QByteArray& frame)
{
    const qsizetype etx = frame.lastIndexOf(Wire::ETX);
    return etx > 5 ? frame.mid(5, etx - 5) : QByteArray();
}

bool IsDownload(const QByteArray& echo)
{
    return echo == "EP,R," || echo == "IH,R," || echo == "DR,R," || echo == "DO,R,";
}

// What the instrument holds as its latest calibration, per gas.
struct LatestCalibration {
    float before;
    float after;
};
const QDateTime kCalibratedAt(QDate(2023, 11, 7), QTime(14, 2, 31));
constexpr LatestCalibration kLatestCalibration[2] = {{12.0f, 50.0f}, {20.5f, 20.9f}};

// The "SO,R," answer: per gas the date and time, then the readings before
// and after in five characters each.
QByteArray LatestCalibrationAnswer()
{
    QByteArray answer = "SO,R,";
    for (int g = 0; g < 2; ++g) {
        answer += (g ? "," : "") + kCalibratedAt.toString(QStringLiteral("yyMMddHHmmss")).toLatin1();
        for (float v : {kLatestCalibration[g].before, kLatestCalibration[g].after})
            answer += QByteArray::number(v, 'f', 1).rightJustified(5, ' ');
    }
    return answer;
}

QByteArray Number4(int n)
{
    return QByteArray::number(n).rightJustified(4, '0');
}

QByteArray Garble(QByteArray frame)
{
    // The same block with wrong checksum digits.
    const qsizetype at = frame.size() - 2;
    frame[at] = frame.at(at) == '0' ? '1' : '0';
    return frame;
}

QString TempFolder()
{
    // The listing is written through the program's whole-file writer (with
    // its sync), so it goes to memory where the machine has it.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/simline-XXXXXX")
                                                                         : QDir::tempPath() + QStringLiteral("/simline-XXXXXX"));
    return dir.path();
}

// ---- what the instrument holds ----------------------------------------------

std::vector<int> BlockContents(const Config& c);

QByteArray DumpMemory(const Config& c)
{
    // A memory of equal blocks holds zeros, not the erased value: the
    // listing fills its last lines with FF, where a block taken twice or
    // left out would not show. A random memory holds erased, zeroed and
    // data blocks.
    QByteArray bytes;
    for (int content : BlockContents(c)) {
        QByteArray block(kBytesPerDumpBlock, '\xFF');
        if (c.memory == Memory::AllEqual || (c.memory == Memory::Random && content % 3 == 1))
            block.fill('\0');
        else if (c.memory != Memory::AllEqual && (c.memory != Memory::Random || content % 3 == 2)) {
            for (int i = 0; i < kBytesPerDumpBlock; ++i)
                block[i] = static_cast<char>(i == 0 ? content : 0x30 + (content * 7 + i) % 64);
        }
        bytes += block;
    }
    return bytes;
}

// Which blocks hold the same: the index of each block's content, by the
// memory's pattern.
std::vector<int> BlockContents(const Config& c)
{
    std::vector<int> contents;
    std::mt19937 random(c.seed);
    for (int b = 0; b < c.blocks; ++b) {
        switch (c.memory) {
        case Memory::AllEqual: contents.push_back(0); break;
        case Memory::EqualRuns: contents.push_back(b / 3); break;
        case Memory::AllDifferent: contents.push_back(b); break;
        case Memory::Random: contents.push_back(random() % 2 == 0 && b > 0 ? contents.back() : b); break;
        }
    }
    return contents;
}

// The calibration history of one gas, two entries a block: blocks of the
// same content hold the same entries (the same dates and readings).
QList<FakeCalibration> HistoryEntries(int gas, const Config& c)
{
    QList<FakeCalibration> entries;
    for (int content : BlockContents(c)) {
        for (int i = 2 * content; i < 2 * content + 2; ++i) {
            const QDateTime when = QDateTime(QDate(2023, 1, 1), QTime(9, 0), Qt::UTC).addDays(i * 3);
            entries.append(
                {when, gas == 0 ? float(i % 50) : 20.0f + float(i % 9) / 10.0f, gas == 0 ? 50.0f : 20.9f});
        }
    }
    return entries;
}

// The power events, block by block: all equal in a memory of equal blocks
// (a clock never set); otherwise blocks of the same content hold the same
// events, and events of different contents differ in moment and flag.
QList<FakePowerEvent> PowerEvents(const Config& c)
{
    QList<FakePowerEvent> events;
    const std::vector<int> contents = BlockContents(c);
    for (std::size_t b = 0; b < contents.size(); ++b) {
        const int inBlock = b + 1 == contents.size() ? 1 : kPowerEventsPerBlock;
        for (int i = 0; i < inBlock; ++i) {
            const int n = kPowerEventsPerBlock * contents[b] + i;
            if (c.memory == Memory::AllEqual)
                events.append({kClockNeverSet, true});
            else
                events.append({QDateTime(QDate(2024, 2, 1), QTime(6, 0)).addSecs(qint64(n) * 3637), n % 2 == 0});
        }
    }
    return events;
}

FakeIntervalTrend IntervalTrend(int blocks)
{
    return MakeIntervalTrend(1, QDateTime(QDate(2024, 3, 5), QTime(8, 0), Qt::UTC),
                             std::max(3, kLinesPerRecordBlock * blocks - 8));
}

// The command texts of the blocks a request is answered with.
std::vector<QByteArray> RecordBlocks(const QByteArray& request, const QList<QByteArray>& lines, bool numbered,
                                     bool history, int perBlock = kLinesPerRecordBlock)
{
    std::vector<QByteArray> blocks;
    const int count = static_cast<int>((lines.size() + perBlock - 1) / perBlock);
    for (int b = 0; b < std::max(1, count); ++b) {
        const QList<QByteArray> part = lines.mid(b * perBlock, perBlock);
        QByteArray block = request;
        // Three header tokens; the history request's gas number is the first.
        if (!history)
            block += Number4(numbered ? b + 1 : 0) + ',';
        block += Number4(numbered ? count : 0) + ',';
        block += QByteArray::number(part.size()).rightJustified(2, '0');
        for (const QByteArray& line : part)
            block += Wire::CR + line;
        blocks.push_back(block);
    }
    return blocks;
}

// ---- the line and the instrument --------------------------------------------

class Simulation;

// The infrared link the control sends through: every frame goes to the
// simulated line.
class LineTransport : public IrdaTransport {
public:
    explicit LineTransport(Simulation* sim) : m_sim(sim) {}
    bool IsConnected() const override { return true; }
    bool IsOpen() const override { return true; }
    void SetOpen(bool) override {}
    QString RemoteName() const override { return {}; }
    int LastError() const override { return 0; }
    bool Write(const QByteArray& data) override;
    QByteArray ReadAll() override { return {}; }
    void Poll() override {}

private:
    Simulation* m_sim;
};

class Simulation {
public:
    Simulation(const Config& config, bool trace) : m_config(config), m_trace(trace)
    {
        ResetAppState();
        auto transport = std::make_unique<LineTransport>(this);
        LineTransport* link = transport.get();
        m_ctl = std::make_unique<uclQvif>(nullptr, std::move(transport));
        // The instrument is found on the link and connected, as in use.
        emit link->IrdaEvent(IrdaTransport::DeviceFound);
        // The simulation drives the ticks; the control's own timer runs, so
        // that the control counts time, but never fires within a run.
        m_ctl->SetTickInterval(24 * 3600 * 1000);
        m_ctl->SetTimeout(kTimeoutTicks / 10);
        m_ctl->SetRetry(config.retry);
        // The program's folder is the simulation's own (the records note
        // what they find twice in the serial log whatever the control's
        // setting); the control's serial log only where the run is told, as
        // it costs time.
        qputenv("PELKAR_HOME", TempFolder().toLocal8Bit());
        if (trace)
            QFile::remove(TempFolder() + QStringLiteral("/SerialLog.log"));
        m_ctl->SetSerialFileNo(trace ? 1 : 0);
        m_inst.SetModel(QStringLiteral("KV-5"));
        m_inst.SetRomNumber(1203);
        m_ctl->SetInstrumentRef(&m_inst);
        m_intervals.SetInstruments(&m_inst);
        m_histories.SetInstruments(&m_inst);
        m_powerEvents.SetInstruments(&m_inst);
        m_pump.setInterval(0);
        QObject::connect(&m_pump, &QTimer::timeout, [this] { Pump(); });

        m_light.seed(config.seed ^ 0x5eedU);
        const std::vector<Kind> requests = Requests(config);
        const auto runs = [&](Kind k) { return std::find(requests.begin(), requests.end(), k) != requests.end(); };
        for (Kind kind : {Kind::Dump, Kind::History, Kind::Interval, Kind::PowerEvents}) {
            if (runs(kind) || (kind == Kind::History && config.gasOneBlockAfter > 0))
                Hold(kind);
        }
    }

    // What the instrument holds for the downloads of one kind.
    void Hold(Kind kind)
    {
        const Config& config = m_config;
        switch (kind) {
        case Kind::Dump: {
            m_memory = DumpMemory(config);
            const int count = config.blocks;
            std::vector<QByteArray> blocks;
            for (int b = 0; b < count; ++b) {
                blocks.push_back("EP,R," + Number4(config.numbered ? b + 1 : 0) + ','
                                 + Number4(config.numbered ? count : 0) + ",00,"
                                 + m_memory.mid(b * kBytesPerDumpBlock, kBytesPerDumpBlock).toHex().toUpper());
            }
            m_held["EP,R,"] = blocks;
            break;
        }
        case Kind::History:
            for (int gas = 0; gas < 2; ++gas) {
                m_history[gas] = HistoryEntries(gas, config);
                const QByteArray request = "IH,R," + QByteArray::number(gas + 1) + ',';
                m_held[request] = RecordBlocks(request, HistoryLines(m_history[gas]), config.numbered, true);
            }
            break;
        case Kind::Interval: {
            // The same trend for the same size: made once.
            static std::map<std::pair<int, bool>, std::pair<FakeIntervalTrend, std::vector<QByteArray>>> made;
            auto& [trend, blocks] = made[{config.blocks, config.numbered}];
            if (blocks.empty()) {
                trend = IntervalTrend(config.blocks);
                blocks = RecordBlocks("DR,R,", IntervalLines(trend), config.numbered, false);
            }
            m_trend = trend;
            m_held["DR,R,"] = blocks;
            break;
        }
        case Kind::PowerEvents:
            m_powerHeld = PowerEvents(config);
            m_held["DO,R,"] = RecordBlocks("DO,R,", PowerEventLines(1, m_powerHeld), config.numbered, false,
                                           kPowerEventsPerBlock);
            break;
        case Kind::InfoRead:
        case Kind::ClockWrite:
        case Kind::ZeroCal:
            break;
        }
    }

    Result Run()
    {
        if (!m_ctl->Connected())
            Wrong("the instrument is not connected");
        m_pump.start();
        for (Kind kind : Requests(m_config)) {
            switch (kind) {
            case Kind::Dump: RunDump(); break;
            case Kind::History: RunHistory(); break;
            case Kind::Interval: RunInterval(); break;
            case Kind::InfoRead: RunInfoRead(); break;
            case Kind::ClockWrite: RunClockWrite(); break;
            case Kind::PowerEvents: RunPowerEvents(); break;
            case Kind::ZeroCal: RunZeroCal(); break;
            }
        }
        m_pump.stop();
        // What is still on its way reaches the instrument and the control,
        // which takes none of it: an ACK block over would show here.
        for (int i = 0; i < 6 * kTimeoutTicks; ++i)
            Step();
        m_result.ticks = m_now;
        if (m_trace) {
            QFile log(TempFolder() + QStringLiteral("/SerialLog.log"));
            if (log.open(QIODevice::ReadOnly))
                m_result.trace += "serial log:\n" + log.readAll().toStdString();
        }
        return m_result;
    }

    // ---- the program's frames ----

    void FromProgram(const QByteArray& frame)
    {
        const int n = ++m_result.framesSent;
        Note([&] { return "program sends " + Show(frame) + " (#" + std::to_string(n) + ")"; });
        const QByteArray command = CommandOf(frame);
        if (command.endsWith(Wire::NAK))
            ++m_result.naksSent;
        if (command.endsWith(Wire::ACK) && !IsDownload(command.left(5))) {
            Note([&] { return std::string("an ACK block for a frame of another command"); });
            ++m_result.acksForeign;
        }
        if (Has(Fault::NoiseInGap, n))
            ToLine(m_now + 3, kNoise);
        if (Has(Fault::FrameNoiseEtb, n))
            ToLine(m_now + 3, kFrameNoiseEtb);
        if (Has(Fault::FrameNoiseEot, n))
            ToLine(m_now + 3, kFrameNoiseEot);
        if (m_config.gasOneBlockAfter == n) {
            const std::vector<QByteArray>& gasOne = m_held["IH,R,1,"];
            ToLine(m_now + 3, BuildFrame(gasOne.front(), gasOne.size() > 1 ? Wire::ETB : Wire::EOT));
        }
        // A light line: a frame of ours garbled on the way is one the
        // instrument does not act on, as one lost.
        const int light = LightFault();
        if (Has(Fault::OurFrameLost, n) || light == 1 || light == 2)
            return;
        // One line: a frame of ours never overtakes one sent before it, and
        // one held back holds back those behind it.
        int due = std::max(m_now + 1, m_lastDueIn);
        if (Has(Fault::OurFrameLate, n) || light == 3)
            due += kLateTicks;
        m_lastDueIn = due;
        m_toInstrument.push_back({due, frame, n});
    }

private:
    struct OnLine {
        int due;
        QByteArray frame;
        int number;
    };
    struct ToProgram {
        int due;
        QByteArray bytes;
    };

    // On a light line, the fault a frame meets: 0 none, 1 lost, 2 garbled,
    // 3 late.
    int LightFault()
    {
        if (m_config.lightRate <= 0)
            return 0;
        if (std::uniform_real_distribution<double>(0, 1)(m_light) >= m_config.lightRate)
            return 0;
        return std::uniform_int_distribution<int>(1, 3)(m_light);
    }

    bool Has(Fault fault, int at) const
    {
        return std::any_of(m_config.faults.begin(), m_config.faults.end(),
                           [&](const Placement& p) { return p.fault == fault && p.at == at; });
    }

    // Notes what happened in a traced run (the text is made only then).
    template <class Text>
    void Note(Text&& what)
    {
        if (m_trace)
            m_result.trace += std::to_string(m_now) + " " + std::string(what()) + "\n";
    }

    static std::string Show(const QByteArray& frame)
    {
        return FormatControlChars(frame).toStdString();
    }

    void Wrong(const std::string& what)
    {
        if (m_result.wrong.empty())
            m_result.wrong = "download " + std::to_string(m_download) + ": " + what;
    }

    // Bytes on the line to the program, in the order they fall due.
    void ToLine(int due, const QByteArray& bytes)
    {
        auto at = m_toProgram.end();
        while (at != m_toProgram.begin() && std::prev(at)->due > due)
            --at;
        m_toProgram.insert(at, {due, bytes});
    }

    // ---- time ----

    void Step()
    {
        ++m_now;
        while (!m_toInstrument.empty() && m_toInstrument.front().due <= m_now) {
            const OnLine f = m_toInstrument.front();
            m_toInstrument.pop_front();
            Hear(f);
        }
        QByteArray read;
        while (!m_toProgram.empty() && m_toProgram.front().due <= m_now) {
            read += m_toProgram.front().bytes;
            m_toProgram.pop_front();
        }
        if (!read.isEmpty()) {
            Note([&] { return "program reads " + Show(read); });
            m_ctl->ReceiveData(read, false);
        }
        m_ctl->Tick();
    }

    // Runs the request the control waits for until it ends; the control
    // calls it from its wait.
    void Pump()
    {
        if (m_ctl->Settling()) {
            // The control waits for a quiet line before its next request.
            const int from = m_now;
            while (m_ctl->Settling() && m_now - from < kGiveUpTicks)
                Step();
            return;
        }
        if (!Waiting(m_ctl->Status()))
            return;
        const int sent = m_now;
        int cancelledAt = -1;
        while (Waiting(m_ctl->Status()) && m_now - sent < kGiveUpTicks) {
            if (m_config.cancelAfter >= 0 && cancelledAt < 0 && m_now - sent >= m_config.cancelAfter) {
                Note([&] { return std::string("Cancel is pressed"); });
                m_ctl->SetCancel(true);
                cancelledAt = m_now;
            }
            Step();
        }
        if (Waiting(m_ctl->Status())) {
            Wrong("the exchange never ended");
            m_ctl->SetStatus(7);
        }
        if (cancelledAt >= 0) {
            m_result.cancelTicks.push_back(m_now - cancelledAt);
            m_ctl->SetCancel(false);
        }
        m_ends.push_back({m_ctl->Status(), m_ctl->LineDisturbed()});
        Note([&] { return "request ends in state " + std::to_string(m_ctl->Status()); });
    }

    // ---- the instrument ----

    void Hear(const OnLine& f)
    {
        if (m_config.silent)
            return; // switched off
        const QByteArray command = CommandOf(f.frame);
        Note([&] { return "instrument hears " + Show(f.frame); });
        if (Has(Fault::FrameRefused, f.number)) {
            SendAnswer(BuildFrame(command.left(5) + Wire::NAK, Wire::EOT), false);
            return;
        }
        if (command.endsWith(Wire::ACK)) {
            if (m_current < 0)
                return;
            if (m_current + 1 >= static_cast<int>(m_blocks.size())) {
                ++m_result.acksPastEnd;
                return;
            }
            ++m_current;
        } else if (command.endsWith(Wire::NAK)) {
            if (m_current < 0)
                return;
        } else {
            // Any other command ends the download under way.
            m_current = -1;
            if (command == "SO,R,") {
                SendAnswer(BuildFrame(LatestCalibrationAnswer(), Wire::EOT), true);
                return;
            }
            if (command.startsWith("HC,W,")) {
                // The clock is set, and the request goes back as it came.
                m_clock = command.mid(5);
                SendAnswer(BuildFrame(command, Wire::EOT), true);
                return;
            }
            if (command.startsWith("SZ,E,")) {
                SendAnswer(BuildFrame("SZ,E," + QByteArray(1, Wire::ACK), Wire::EOT), true);
                return;
            }
            if (command == "SZ,C,") {
                SendAnswer(BuildFrame("SZ,C,00", Wire::EOT), true);
                return;
            }
            const auto held = m_held.find(command);
            if (held == m_held.end())
                return;
            m_blocks = held->second;
            m_current = 0;
        }
        const bool last = m_current + 1 == static_cast<int>(m_blocks.size());
        SendAnswer(BuildFrame(m_blocks[static_cast<std::size_t>(m_current)], last ? Wire::EOT : Wire::ETB), true);
    }

    void SendAnswer(QByteArray bytes, bool block)
    {
        const int n = block ? ++m_blocksSent : 0;
        const int light = block ? LightFault() : 0;
        if (block && (Has(Fault::BlockLost, n) || light == 1)) {
            Note([&] { return "block #" + std::to_string(n) + " is lost"; });
            return;
        }
        if (block && (Has(Fault::BlockGarbled, n) || light == 2))
            bytes = Garble(bytes);
        if (block && Has(Fault::NoiseBefore, n))
            bytes.prepend(kNoise);
        if (block && Has(Fault::CrBehind, n))
            bytes.append(Wire::CR);
        if (block && Has(Fault::Stall, n)) {
            Note([&] { return "the line holds block #" + std::to_string(n); });
            m_stalled += bytes;
            return;
        }
        bytes.prepend(std::exchange(m_stalled, {}));
        // One line: an answer never overtakes the one sent before it.
        int due = std::max(m_now + 1, m_lastDue);
        if (block && (Has(Fault::BlockLate, n) || light == 3))
            due += kLateTicks;
        if (block && Has(Fault::BlockVeryLate, n)) {
            Note([&] { return "block #" + std::to_string(n) + " is very late"; });
            due += m_config.veryLate * kTimeoutTicks;
        }
        m_lastDue = due;
        ToLine(due, bytes);
    }

    // ---- the downloads and what they left ----

    struct End {
        int status;
        bool disturbed;
    };

    // How the request that ended n-th ended, by the state it ended in.
    Ending EndingOf(std::size_t n)
    {
        if (n >= m_ends.size()) {
            Wrong("no request ended");
            return Ending::Wrong;
        }
        const End& e = m_ends[n];
        if (e.status == 6)
            return Ending::Exact;
        if (e.status == 8)
            return Ending::Cancelled;
        return e.disturbed ? Ending::Disturbed : Ending::Failed;
    }

    // The ending of a download whose method reported ok.
    Ending EndingOf(std::size_t n, bool ok)
    {
        const Ending e = EndingOf(n);
        if (e != Ending::Wrong && ok != (e == Ending::Exact)) {
            Wrong("the method's result and the request's state disagree");
            return Ending::Wrong;
        }
        return e;
    }

    void Record(Ending ending, const char* what)
    {
        m_result.endings.push_back(ending);
        m_result.what.push_back(what);
    }

    // The latest calibration: what the instrument holds, or nothing read.
    void RunInfoRead()
    {
        m_download = static_cast<int>(m_result.endings.size()) + 1;
        for (int g = 0; g < 2; ++g) {
            m_inst.SetCalibDate(g, QDateTime());
            m_inst.SetCalibBefore(g, -999.0f);
            m_inst.SetCalibAfter(g, -999.0f);
        }
        const bool ok = m_ctl->GetLatestHistory(&m_inst);
        Ending ending = EndingOf(m_result.endings.size(), ok);
        if (ending == Ending::Exact) {
            for (int g = 0; g < 2; ++g) {
                if (m_inst.CalibDate(g) != kCalibratedAt || m_inst.CalibBefore(g) != kLatestCalibration[g].before
                    || m_inst.CalibAfter(g) != kLatestCalibration[g].after) {
                    Wrong("the information read is done without the calibration the instrument holds");
                    ending = Ending::Wrong;
                }
            }
        }
        Record(ending, "information read");
    }

    // A clock write: done only where the instrument set the time written.
    void RunClockWrite()
    {
        m_download = static_cast<int>(m_result.endings.size()) + 1;
        // Each write its own time, so that no answer of another fits it.
        const QDateTime when = QDateTime(QDate(2025, 6, 1), QTime(12, 0)).addSecs(61 * m_download);
        const bool ok = m_ctl->SetDateTime(when);
        Ending ending = EndingOf(m_result.endings.size(), ok);
        if (ending == Ending::Exact && m_clock != when.toString(QStringLiteral("yyMMddHHmmss")).toLatin1()) {
            Wrong("the clock write is done, but the instrument's clock was not set to it");
            ending = Ending::Wrong;
        }
        Record(ending, "clock write");
    }

    void RunDump()
    {
        m_download = static_cast<int>(m_result.endings.size()) + 1;
        const QString path = TempFolder() + QStringLiteral("/Dump.dat");
        {
            QFile f(path);
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(kOldListing);
        }
        const bool ok = m_ctl->GetRomDump(path);
        Ending ending = EndingOf(m_result.endings.size(), ok);
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QByteArray listing = f.readAll();
        if (ending == Ending::Exact) {
            const std::string wrong = CheckListing(listing);
            if (!wrong.empty()) {
                Wrong(wrong);
                ending = Ending::Wrong;
            }
        } else if (ending != Ending::Wrong && listing != kOldListing) {
            Wrong("a failed dump did not keep the old listing");
            ending = Ending::Wrong;
        }
        Record(ending, "dump");
    }

    // Every data line of the listing in address order, each holding the
    // memory at its address (the last group of 16 lines filled with FF).
    std::string CheckListing(const QByteArray& listing) const
    {
        const auto hex = &HexDigit;
        qint64 next = 0;
        for (qsizetype at = 0; at < listing.size();) {
            qsizetype eol = listing.indexOf('\n', at);
            if (eol < 0)
                eol = listing.size();
            const QByteArrayView line(listing.constData() + at, eol - at);
            at = eol + 1;
            // A data line: six hex digits of the address, a blank, 16 bytes
            // of two hex digits and a blank (one more after the eighth).
            if (line.size() < 7 + 16 * 3 + 1 || line.at(6) != ' ')
                continue;
            qint64 address = 0;
            bool isData = true;
            for (int i = 0; i < 6 && isData; ++i) {
                isData = hex(line.at(i)) >= 0;
                address = address * 16 + hex(line.at(i));
            }
            if (!isData)
                continue;
            if (address != next)
                return "listing line at " + std::to_string(address) + ", expected " + std::to_string(next);
            for (int i = 0; i < 16; ++i) {
                const qsizetype p = 7 + 3 * i + (i >= 8 ? 1 : 0);
                const int got = hex(line.at(p)) * 16 + hex(line.at(p + 1));
                const qint64 byte = address + i;
                const int want = byte < m_memory.size() ? static_cast<unsigned char>(m_memory.at(byte)) : 0xFF;
                if (got != want || hex(line.at(p)) < 0 || hex(line.at(p + 1)) < 0)
                    return "listing byte at " + std::to_string(byte) + " is wrong";
            }
            next += 16;
        }
        // Lines come in groups of 16, the last group filled up.
        const qint64 whole = (m_memory.size() + 255) / 256 * 256;
        if (next != whole)
            return "the listing ends at " + std::to_string(next) + ", not at " + std::to_string(whole);
        return {};
    }

    void RunHistory()
    {
        m_download = static_cast<int>(m_result.endings.size()) + 1;
        m_ctl->SetHistoryRef(&m_histories);
        const bool ok = m_ctl->GetHistory(&m_histories);
        const std::size_t first = m_result.endings.size();
        // A cancelled gas 1 ends the history: gas 2 is not asked.
        if (m_ends.size() == first + 1 && m_ends.back().status == 8)
            m_ends.push_back({8, false});
        bool each = true;
        for (std::size_t gas = 0; gas < 2; ++gas) {
            const Ending e = EndingOf(first + gas);
            each = each && e == Ending::Exact;
            Record(e, gas == 0 ? "history gas 1" : "history gas 2");
        }
        if (ok != each) {
            Wrong("the history's result does not tell its gases' endings");
            m_result.endings.back() = Ending::Wrong;
        }
        // What was collected: every value held for its date by its gas, and
        // every entry of a gas that was done.
        if (m_histories.Count() > 1)
            Wrong("more than one history record");
        const clsHistory* rec = m_histories.Count() > 0 ? m_histories.Item(1) : nullptr;
        for (int gas = 0; gas < 2; ++gas) {
            std::map<QDateTime, std::pair<float, float>> held;
            for (const FakeCalibration& e : m_history[gas])
                held[e.when] = {e.before, e.after};
            int found = 0;
            for (int e = 0; rec && e < rec->DCount(); ++e) {
                const float before = rec->Before(gas, e);
                const float after = rec->After(gas, e);
                if (before == -101.0f && after == -101.0f)
                    continue;
                const auto it = held.find(rec->Dates(e));
                if (it == held.end() || it->second != std::make_pair(before, after)) {
                    Wrong("gas " + std::to_string(gas + 1) + " holds a value it was not sent for its date");
                    m_result.endings[first + gas] = Ending::Wrong;
                    break;
                }
                ++found;
            }
            if (m_result.endings[first + gas] == Ending::Exact && found != static_cast<int>(held.size())) {
                Wrong("gas " + std::to_string(gas + 1) + " is done with " + std::to_string(found) + " of "
                      + std::to_string(held.size()) + " entries");
                m_result.endings[first + gas] = Ending::Wrong;
            }
        }
    }

    void RunInterval()
    {
        m_download = static_cast<int>(m_result.endings.size()) + 1;
        m_ctl->SetIntervalsRef(&m_intervals);
        const bool ok = m_ctl->GetInterval(&m_intervals);
        Ending ending = EndingOf(m_result.endings.size(), ok);
        if (ending == Ending::Exact) {
            const clsInterval* rec = m_intervals.Count() == 1 ? m_intervals.Item(1) : nullptr;
            std::string wrong;
            if (!rec || rec->DataCount() != m_trend.samples.size()) {
                wrong = "the trend is not whole";
            } else {
                for (int k = 0; k < m_trend.samples.size() && wrong.empty(); ++k) {
                    // Readings travel as text with one decimal.
                    const auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
                    if (rec->DateTimes(k) != m_trend.SampleTime(k) || !near(rec->GasValue(0, k), m_trend.samples[k][0])
                        || !near(rec->GasValue(1, k), m_trend.samples[k][1]))
                        wrong = "sample " + std::to_string(k) + " is wrong: "
                                + rec->DateTimes(k).toString(Qt::ISODate).toStdString() + " "
                                + std::to_string(rec->GasValue(0, k)) + " " + std::to_string(rec->GasValue(1, k))
                                + " for " + m_trend.SampleTime(k).toString(Qt::ISODate).toStdString() + " "
                                + std::to_string(m_trend.samples[k][0]) + " " + std::to_string(m_trend.samples[k][1]);
                }
                if (wrong.empty() && rec->EventCount() != m_trend.events.size())
                    wrong = "the trend's events are wrong";
            }
            if (!wrong.empty()) {
                Wrong(wrong);
                ending = Ending::Wrong;
            }
        }
        Record(ending, "interval trend");
    }

    // Power events: the store keeps each moment and flag once, so a
    // download is exact when the events it leaves to store are, as a set,
    // those the instrument holds; one missing is wrong, and so is one the
    // instrument does not hold, whether the download was done or not.
    void RunPowerEvents()
    {
        m_download = static_cast<int>(m_result.endings.size()) + 1;
        const bool ok = m_ctl->GetPowerEvent(&m_powerEvents);
        Ending ending = EndingOf(m_result.endings.size(), ok);
        using Event = std::pair<QDateTime, bool>;
        std::set<Event> held, left;
        for (const FakePowerEvent& e : m_powerHeld)
            held.insert({e.when, e.on});
        PowerEventsLeft counted;
        for (const clsPowerEvent* rec : m_powerEvents) {
            for (int e = 0; e < rec->DataCount(); ++e) {
                ++counted.collected;
                // The store skips an event without a valid moment.
                if (rec->Dates(e).isValid() && rec->Dates(e) != DateZero())
                    left.insert({rec->Dates(e), rec->Flags(e)});
            }
        }
        if (ending != Ending::Wrong) {
            std::string wrong;
            if (!std::includes(held.begin(), held.end(), left.begin(), left.end()))
                wrong = "the power events collected hold an event the instrument does not hold";
            else if (ending == Ending::Exact && left.size() != held.size())
                wrong = "the power events are done with " + std::to_string(left.size()) + " of "
                        + std::to_string(held.size()) + " events";
            if (!wrong.empty()) {
                Wrong(wrong);
                ending = Ending::Wrong;
            }
        }
        if (m_config.storePowerEvents && ending == Ending::Exact)
            counted.stored = StoredPowerEvents();
        m_result.powerEvents.push_back(counted);
        Record(ending, "power events");
    }

    // The rows the power events collected leave in an empty log database.
    int StoredPowerEvents()
    {
        const QString path = LogDatabasePath();
        QFile::remove(path);
        CreateLogDatabase(path);
        if (StoreDownloadedRecords(m_powerEvents, &m_inst) != 0) {
            Wrong("the power events were not stored");
            return -1;
        }
        LogDb db(path);
        QSqlQuery q(db.Db());
        if (!q.exec(QStringLiteral("Select Count(*) From Power_Event")) || !q.next()) {
            Wrong("the stored power events cannot be counted");
            return -1;
        }
        return q.value(0).toInt();
    }

    // Zero calibration: the start, then the completion checks, as one
    // request (its ending is that of its last exchange).
    void RunZeroCal()
    {
        m_download = static_cast<int>(m_result.endings.size()) + 1;
        const std::size_t first = m_ends.size();
        const bool ok = m_ctl->ZeroCal(QStringLiteral("11"));
        if (m_ends.size() > first + 1)
            m_ends.erase(m_ends.begin() + static_cast<std::ptrdiff_t>(first), m_ends.end() - 1);
        Ending ending = EndingOf(first, ok);
        if (ending == Ending::Exact && !(m_ctl->ZeroStatus(0) && m_ctl->ZeroStatus(1))) {
            Wrong("the zero calibration is done without the instrument's result");
            ending = Ending::Wrong;
        }
        Record(ending, "zero calibration");
    }

    const Config m_config;
    const bool m_trace;
    Result m_result;
    clsInstrument m_inst;
    clsIntervals m_intervals;
    clsHistorys m_histories;
    clsPowerEvents m_powerEvents;
    std::unique_ptr<uclQvif> m_ctl;
    QTimer m_pump;
    int m_now = 0;
    int m_download = 0; // the download being checked, 1-based
    std::vector<End> m_ends;

    // What the instrument holds: the blocks of each request.
    std::map<QByteArray, std::vector<QByteArray>> m_held;
    QByteArray m_memory;
    std::array<QList<FakeCalibration>, 2> m_history;
    FakeIntervalTrend m_trend;
    QList<FakePowerEvent> m_powerHeld;
    // The download under way at the instrument.
    std::vector<QByteArray> m_blocks;
    int m_current = -1;
    int m_blocksSent = 0;
    QByteArray m_clock; // the instrument's clock as last written
    std::mt19937 m_light;

    std::deque<OnLine> m_toInstrument;
    int m_lastDueIn = 0; // when the frame of ours sent last reaches the instrument
    std::deque<ToProgram> m_toProgram;
    QByteArray m_stalled;
    int m_lastDue = 0;
};

bool LineTransport::Write(const QByteArray& data)
{
    m_sim->FromProgram(data);
    return true;
}

} // namespace

std::vector<Kind> Requests(const Config& config)
{
    if (!config.requests.empty())
        return config.requests;
    std::vector<Kind> requests(config.kind == Kind::History ? 1 : static_cast<std::size_t>(config.downloads),
                               config.kind);
    if (config.then == Kind::InfoRead || config.then == Kind::ClockWrite)
        requests.push_back(config.then);
    return requests;
}

Result Run(const Config& config, bool trace)
{
    return Simulation(config, trace).Run();
}

const char* Name(Fault fault)
{
    switch (fault) {
    case Fault::OurFrameLost: return "our frame lost";
    case Fault::OurFrameLate: return "our frame late";
    case Fault::FrameRefused: return "our frame refused";
    case Fault::NoiseInGap: return "noise in the gap after our frame";
    case Fault::BlockLost: return "block lost";
    case Fault::BlockGarbled: return "block garbled";
    case Fault::BlockLate: return "block late";
    case Fault::Stall: return "line stalls at block";
    case Fault::NoiseBefore: return "noise before block";
    case Fault::CrBehind: return "CR behind block";
    case Fault::FrameNoiseEtb: return "frame-shaped noise (ETB) in the gap after our frame";
    case Fault::FrameNoiseEot: return "frame-shaped noise (EOT) in the gap after our frame";
    case Fault::BlockVeryLate: return "block very late";
    }
    return "";
}

const char* Name(Kind kind)
{
    switch (kind) {
    case Kind::Dump: return "dumps";
    case Kind::History: return "history";
    case Kind::Interval: return "interval trends";
    case Kind::InfoRead: return "information read";
    case Kind::ClockWrite: return "clock write";
    case Kind::PowerEvents: return "power events";
    case Kind::ZeroCal: return "zero calibration";
    }
    return "";
}

const char* Name(Memory memory)
{
    switch (memory) {
    case Memory::AllEqual: return "all blocks equal";
    case Memory::EqualRuns: return "equal runs";
    case Memory::AllDifferent: return "all blocks different";
    case Memory::Random: return "random memory";
    }
    return "";
}

const char* Name(Ending ending)
{
    switch (ending) {
    case Ending::Exact: return "exact";
    case Ending::Disturbed: return "failed, blocks not told apart";
    case Ending::Failed: return "failed, retries used up";
    case Ending::Cancelled: return "cancelled";
    case Ending::Wrong: return "WRONG";
    }
    return "";
}

std::string Describe(const std::vector<Placement>& faults)
{
    std::ostringstream out;
    if (faults.empty())
        out << "no fault";
    for (const Placement& p : faults)
        out << (&p == &faults.front() ? "" : ", ") << Name(p.fault) << " #" << p.at;
    return out.str();
}

} // namespace simline
