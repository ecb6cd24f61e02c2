// Live readings against the fake instrument over a pseudo-terminal. The
// tests drive the one-second ticks themselves, or count the polls of a
// faster timer.
#include "link_fixture.h"
#include "records/instrument.h"

#include <QTimer>

using Fault = FakeInstrument::Fault;
using LiveReading = QvifPort::LiveReading;

namespace {

class LiveFixture : public ReadInstrumentFixture {
protected:
    void SetUp() override
    {
        ReadInstrumentFixture::SetUp();
        // As the window marks it once the read succeeded: the gases are
        // those of the instrument now connected.
        inst.SetCommFlags(-1);
        ctl->SetDenstInterval(3600 * 1000); // ticks come from the test
    }

    // Whether every value of a kind is current.
    bool Current(LiveReading kind) const
    {
        for (int i = 0; i < QvifPort::LiveValueCount(kind); ++i)
            if (!ctl->LiveReadingCurrent(kind, i))
                return false;
        return true;
    }
    // Whether no value of any kind is current.
    bool NoneCurrent() const
    {
        for (LiveReading kind : QvifPort::kLiveReadings)
            for (int i = 0; i < QvifPort::LiveValueCount(kind); ++i)
                if (ctl->LiveReadingCurrent(kind, i))
                    return false;
        return true;
    }

    int TimeOutLines() const
    {
        return static_cast<int>(SerialLogText().count("--- Current reading download time out.Date= "));
    }
};

const QList<QByteArray> kOneTick = {"DN,R,", "HA,R,", "HB,R,"};

} // namespace

TEST_F(LiveFixture, TickPollsReadingsAnalogueValuesAndBattery)
{
    fake.State().gas[0].reading = 12.3f;
    fake.State().analog = {1, 2, 3, 4, 5};
    fake.State().batteryMillivolts = 2800;
    QSignalSpy densty(ctl.get(), &QvifPort::Densty);
    ctl->SetRunDensty(true);
    ASSERT_TRUE(ctl->RunDensty());

    ctl->DenstTick();
    ASSERT_EQ(densty.count(), 1);
    EXPECT_FLOAT_EQ(densty.at(0).at(0).toFloat(), 12.3f);
    EXPECT_FLOAT_EQ(densty.at(0).at(1).toFloat(), 20.9f);
    EXPECT_EQ(inst.AnalogValue(4), 5);
    // The battery poll is not waited for: its answer ends the state later.
    EXPECT_EQ(ctl->Status(), 4);
    ASSERT_TRUE(WaitUntil([&] { return ctl->Status() == 6; }));
    EXPECT_FLOAT_EQ(inst.Battery(), 2.8f);
    EXPECT_EQ(fake.Commands(), kOneTick);

    // Failure and no-value readings, and a disabled gas.
    struct Case {
        const char* name;
        bool fails0;
        float reading1;
        bool enabled1;
        float expected0, expected1;
    } cases[] = {
        {"failure and no value", true, -101.0f, true, -110.0f, -101.0f},
        {"second gas disabled", false, 19.0f, false, 12.3f, -101.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        densty.clear();
        fake.State().gas[0].readingFails = c.fails0;
        fake.State().gas[1].reading = c.reading1;
        inst.SetGasEnabled(1, c.enabled1);
        ctl->DenstTick();
        ASSERT_EQ(densty.count(), 1);
        EXPECT_FLOAT_EQ(densty.at(0).at(0).toFloat(), c.expected0);
        EXPECT_FLOAT_EQ(densty.at(0).at(1).toFloat(), c.expected1);
        ASSERT_TRUE(WaitUntil([&] { return ctl->Status() == 6; }));
    }
}

TEST_F(LiveFixture, UnansweredBatteryPollIsNotedOnEverySecondTick)
{
    ctl->SetTimerEnabled(false); // no answer time-out between the ticks
    fake.AddFaultOn(Fault::Silence, "HB,R,", 1, -1);
    ctl->SetRunDensty(true);

    ctl->DenstTick(); // polls; the battery answer does not come
    EXPECT_EQ(ctl->Status(), 4);
    ctl->DenstTick(); // finds it pending: noted, and idle again
    EXPECT_EQ(ctl->Status(), 2);
    EXPECT_EQ(TimeOutLines(), 1);
    ctl->DenstTick(); // polls again
    ctl->DenstTick();
    EXPECT_EQ(TimeOutLines(), 2);
    ASSERT_TRUE(WaitUntil([&] { return fake.Commands().size() == 6; }));
    EXPECT_EQ(fake.Commands(), kOneTick + kOneTick);
}

// A request that takes the line over from a poll still out (the battery
// poll is not waited for) ends it without a time-out line, and neither it
// nor the request after it waits for a quiet line; a poll the next tick
// finds still out is noted, and the next request settles first. Either way
// the poll has ended: the battery, unanswered, is no longer current.
TEST_F(LiveFixture, APollTakenOverByARequestEndsWithoutATimeOut)
{
    struct Case {
        const char* name;
        bool tickFindsItOut;
        int timeOutLines;
        bool settles;
    } cases[] = {
        {"a request takes the poll over", false, 0, false},
        {"the next tick finds it out", true, 1, true},
    };
    ctl->SetRunDensty(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.ClearFaults();
        ctl->DenstTick();
        ASSERT_TRUE(WaitUntil([&] { return ctl->Status() == 6; }));
        ASSERT_TRUE(Current(LiveReading::Battery));
        const int linesBefore = TimeOutLines();

        fake.AddFaultOn(Fault::Silence, "HB,R,", 1, -1);
        fake.ClearFrames();
        ctl->DenstTick();
        ASSERT_EQ(ctl->Status(), 4);
        if (c.tickFindsItOut)
            ctl->DenstTick();

        bool settled = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] { settled = settled || ctl->Settling(); });
        watch.start(1);
        EXPECT_TRUE(ctl->GetLatestHistory(&inst));
        EXPECT_TRUE(ctl->GetLatestHistory(&inst));
        watch.stop();
        EXPECT_EQ(TimeOutLines() - linesBefore, c.timeOutLines);
        EXPECT_EQ(settled, c.settles);
        EXPECT_FALSE(Current(LiveReading::Battery));
        EXPECT_EQ(fake.Commands(), kOneTick + QList<QByteArray>(2, "SO,R,"));
    }
}

// After a failed or cancelled request the polls go on as after a done one,
// once the line is quiet; a failed poll is no current reading.
TEST_F(LiveFixture, PollsResumeAfterAFailedOrCancelledRequest)
{
    ctl->SetRunDensty(true);
    for (std::int32_t ended : {7, 8}) {
        SCOPED_TRACE(ended);
        fake.ClearFrames();
        ctl->SetStatus(ended);
        ctl->DenstTick();
        ASSERT_TRUE(WaitUntil([&] { return ctl->Status() == 6; }));
        EXPECT_EQ(fake.Commands(), kOneTick);
        for (LiveReading kind : QvifPort::kLiveReadings)
            EXPECT_TRUE(Current(kind));
    }

    // The instrument stops answering the readings: nothing is current any
    // more, and the polls go on.
    ctl->SetRetry(1);
    fake.AddFaultOn(Fault::Silence, "DN,R,", 1, -1);
    ctl->DenstTick();
    EXPECT_FALSE(Current(LiveReading::GasReadings));
    ASSERT_TRUE(WaitUntil([&] { return ctl->Status() == 6; }));
    fake.ClearFaults();
    fake.ClearFrames();
    ctl->DenstTick();
    EXPECT_TRUE(Current(LiveReading::GasReadings));
    EXPECT_EQ(fake.Commands().value(0), QByteArray("DN,R,"));
}

// Each kind is current from the answer that brought it (the gas readings
// already when Densty is raised) until a poll goes without it: a missed
// gas-readings poll takes every kind with it (the instrument has fallen
// silent), any other only its own; switching the polls off takes all.
// Every change is told once, every arrival too.
TEST_F(LiveFixture, EachKindIsCurrentFromItsAnswerUntilAPollGoesWithoutIt)
{
    using Kinds = std::array<bool, 3>;
    const auto current = [this] {
        return Kinds{Current(LiveReading::GasReadings), Current(LiveReading::AnalogValues),
                     Current(LiveReading::Battery)};
    };
    int densty = 0;
    QObject::connect(ctl.get(), &QvifPort::Densty, ctl.get(), [&] {
        ++densty;
        EXPECT_TRUE(Current(LiveReading::GasReadings)) << "raised before it was current";
    });
    QSignalSpy changed(ctl.get(), &QvifPort::LiveReadingChanged);
    const auto told = [&changed] {
        std::vector<LiveReading> kinds;
        for (const QList<QVariant>& args : changed)
            kinds.push_back(args.at(0).value<LiveReading>());
        changed.clear();
        return kinds;
    };
    constexpr LiveReading G = LiveReading::GasReadings, A = LiveReading::AnalogValues, B = LiveReading::Battery;
    ctl->SetRunDensty(true);
    EXPECT_EQ(current(), (Kinds{false, false, false}));

    // Answered: each kind arrives.
    ctl->DenstTick();
    ASSERT_TRUE(WaitUntil([&] { return ctl->Status() == 6; }));
    EXPECT_EQ(current(), (Kinds{true, true, true}));
    EXPECT_EQ(told(), (std::vector<LiveReading>{G, A, B}));
    EXPECT_EQ(densty, 1);

    // The battery poll goes unanswered (no time-out between the ticks): the
    // tick after it finds it pending; the other kinds stay current.
    ctl->SetTimerEnabled(false);
    fake.AddFaultOn(Fault::Silence, "HB,R,", 1, 1);
    ctl->DenstTick();
    ctl->DenstTick();
    EXPECT_EQ(current(), (Kinds{true, true, false}));
    EXPECT_EQ(told(), (std::vector<LiveReading>{G, A, B}));
    ctl->SetTimerEnabled(true);

    // The gas readings go unanswered: nothing the instrument sent before is
    // current; what the same round brings after them is.
    fake.AddFaultOn(Fault::Silence, "DN,R,", 1, -1);
    ctl->DenstTick();
    ASSERT_TRUE(WaitUntil([&] { return ctl->Status() == 6; }));
    EXPECT_EQ(current(), (Kinds{false, true, true}));
    EXPECT_EQ(told(), (std::vector<LiveReading>{G, A, A, B}));
    EXPECT_EQ(densty, 2);

    // Switched off: nothing is current.
    ctl->SetRunDensty(false);
    EXPECT_EQ(current(), (Kinds{false, false, false}));
    EXPECT_EQ(told(), (std::vector<LiveReading>{A, B}));
    ctl->SetRunDensty(true); // nothing was current: nothing to tell
    EXPECT_TRUE(told().empty());
}

// Each value is current only when the last answer of its kind carried it:
// a token that is no reading (nor "****" or "FAIL") makes that gas blank, a
// token that is not hexadecimal that A/D channel, until an answer carries a
// value for it; the other values of the same answer are current. A gas not
// known to be enabled (no information read over this connection) reads no
// value. Densty passes what the instrument object holds.
TEST_F(LiveFixture, EachValueIsCurrentOnlyWhenItsAnswerCarriedIt)
{
    using Values = std::array<bool, 7>; // gas 0, gas 1, A/D 0..4
    const auto current = [this] {
        Values v{};
        for (int g = 0; g < 2; ++g)
            v[g] = ctl->LiveReadingCurrent(LiveReading::GasReadings, g);
        for (int k = 0; k < 5; ++k)
            v[2 + k] = ctl->LiveReadingCurrent(LiveReading::AnalogValues, k);
        return v;
    };
    const Values all{true, true, true, true, true, true, true};
    fake.State().gas[0].reading = 5.0f;
    ctl->SetRunDensty(true);
    const auto round = [this] {
        ctl->DenstTick();
        ASSERT_TRUE(WaitUntil([&] { return ctl->Status() == 6; }));
    };
    round();
    ASSERT_EQ(current(), all);

    struct Case {
        const char* name;
        QByteArray gas0, analog2;
        bool informationRead;
        Values current;
        float reading0;
    } cases[] = {
        {"gas 1 no reading", "----", "", true, {false, true, true, true, true, true, true}, 5.0f},
        {"gas 1 back", "", "", true, all, 6.0f},
        {"A/D channel 2 not hexadecimal", "", "zz", true, {true, true, true, true, false, true, true}, 6.0f},
        {"gas 1 no reading, A/D 2 not hexadecimal", "12G4", "G1", true,
         {false, true, true, true, false, true, true}, 6.0f},
        {"no information read", "", "", false, all, -101.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.State().gas[0].readingToken = c.gas0;
        fake.State().gas[0].reading = 6.0f;
        fake.State().analogToken[2] = c.analog2;
        inst.SetCommFlags(c.informationRead ? -1 : 0);
        QSignalSpy densty(ctl.get(), &QvifPort::Densty);
        round();
        EXPECT_EQ(current(), c.current);
        EXPECT_FLOAT_EQ(inst.LimitValue(0), c.reading0);
        EXPECT_FLOAT_EQ(inst.LimitValue(1), c.informationRead ? 20.9f : -101.0f);
        ASSERT_EQ(densty.count(), 1);
        EXPECT_FLOAT_EQ(densty.at(0).at(0).toFloat(), c.reading0);
    }
}

// Without a connection (here after a power-off) nothing is polled, and no
// reading counts as current any more.
TEST_F(LiveFixture, NoReadingIsCurrentWithoutAConnection)
{
    ctl->SetRunDensty(true);
    ctl->DenstTick();
    ASSERT_TRUE(WaitUntil([&] { return ctl->Status() == 6; }));
    ASSERT_TRUE(Current(LiveReading::GasReadings));
    QSignalSpy changed(ctl.get(), &QvifPort::LiveReadingChanged);
    ctl->BodyPowerOff();
    fake.ClearFrames();
    ctl->DenstTick();
    EXPECT_TRUE(fake.Commands().isEmpty());
    EXPECT_TRUE(NoneCurrent());
    EXPECT_EQ(changed.count(), 3);
}

// A command that switches the polls off while one goes unanswered waits for
// it at most one time-out, whatever Retry says; the poll is then ended.
TEST_F(LiveFixture, SwitchingOffEndsAnUnansweredPollWithinOneTimeOut)
{
    ctl->SetRetry(1000);
    fake.AddFaultOn(Fault::Silence, "DN,R,", 1, -1);
    ctl->SetRunDensty(true);
    int polls = 0;
    bool switchedOff = false;
    QObject::connect(&fake, &FakeInstrument::FrameReceived, ctl.get(), [&](const QByteArray& frame) {
        if (FakeInstrument::CommandOf(frame) != "DN,R," || ++polls != 1)
            return;
        // The user starts a command while the first poll waits.
        QTimer::singleShot(0, ctl.get(), [&] {
            ctl->SetRunDensty(false);
            switchedOff = true;
        });
    });
    // Without the limit the poll would be asked a thousand times: the
    // watchdog ends it so that the test fails instead of hanging.
    QTimer::singleShot(20000, ctl.get(), [&] { ctl->SetStatus(7); });
    ctl->DenstTick();
    EXPECT_TRUE(switchedOff);
    EXPECT_FALSE(ctl->RunDensty());
    // The poll and at most one time-out's resend, and no further poll.
    EXPECT_LE(polls, 2);
    EXPECT_EQ(fake.Commands().count("HA,R,"), 0);
    EXPECT_EQ(ctl->Status(), 2);
    EXPECT_EQ(TimeOutLines(), 1);
    EXPECT_FALSE(Current(LiveReading::GasReadings));
    QObject::disconnect(&fake, nullptr, ctl.get(), nullptr);
}

// Switching off waits for the poll still out, yet what the polls brought
// stops being current at once, before that answer, which makes nothing
// current.
TEST_F(LiveFixture, SwitchingOffWaitsForThePendingPoll)
{
    ctl->SetRunDensty(true);
    ctl->SetRunDensty(true); // already on: nothing restarts
    ctl->DenstTick();
    ASSERT_EQ(ctl->Status(), 4); // the battery poll is still out
    std::vector<std::int32_t> statusWhenTold;
    QObject::connect(ctl.get(), &QvifPort::LiveReadingChanged, ctl.get(),
                     [&] { statusWhenTold.push_back(ctl->Status()); });
    ctl->SetRunDensty(false);
    EXPECT_FALSE(ctl->RunDensty());
    EXPECT_EQ(ctl->Status(), 6);
    EXPECT_FLOAT_EQ(inst.Battery(), 3.0f);
    EXPECT_TRUE(NoneCurrent());
    EXPECT_EQ(statusWhenTold, (std::vector<std::int32_t>{4, 4})) << "the readings and A/D values, while the poll was out";
    ctl->SetRunDensty(false); // already off: nothing to wait for
    EXPECT_EQ(fake.Commands(), kOneTick);
}

TEST_F(LiveFixture, TimerPollsOnceASecondUntilSwitchedOff)
{
    // The live timer ticks once a second; here it ticks faster, and the test
    // counts the polls rather than timing them.
    {
        const uclQvif fresh;
        const QTimer* timer = fresh.findChild<QTimer*>(QStringLiteral("tmrDenst"));
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(timer->interval(), 1000);
    }
    const QTimer* timer = ctl->findChild<QTimer*>(QStringLiteral("tmrDenst"));
    ASSERT_NE(timer, nullptr);
    ctl->SetDenstInterval(20);
    int polls = 0;
    QObject::connect(&fake, &FakeInstrument::FrameReceived, ctl.get(), [&](const QByteArray& frame) {
        if (FakeInstrument::CommandOf(frame) == "DN,R,")
            ++polls;
    });
    ctl->SetRunDensty(true);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(polls, 0) << "the first poll waits one tick";
    ASSERT_TRUE(WaitUntil([&] { return polls >= 2; }, 20000));

    ctl->SetRunDensty(false);
    EXPECT_FALSE(timer->isActive());
    const int count = polls;
    ctl->SetDenstInterval(10); // were it still running, it would poll now
    WaitUntil([] { return false; }, 100);
    EXPECT_EQ(polls, count);
    QObject::disconnect(&fake, nullptr, ctl.get(), nullptr);
}
