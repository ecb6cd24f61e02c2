// Calibration and maintenance commands against the fake instrument over a
// pseudo-terminal.
#include "common/clock.h"
#include "common/dates.h"
#include "link_fixture.h"
#include "records/instrument.h"

using Fault = FakeInstrument::Fault;

namespace {

// Gives each test a control already connected to the fake instrument, and undoes at the end any
// clock a test fixed, so no later test reads that fixed time.
class CommandFixture : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        // Runs after the base set-up, so each test begins past the connection probe and its first
        // command is the one it checks.
        Connect();
    }
    void TearDown() override
    {
        // An empty clock undoes the fixed time set by the initialisation test; it is reset before
        // the base teardown.
        SetClock({});
        LinkFixture::TearDown();
    }
};

// Builds a list holding the same command the given number of times; zero gives an empty list,
// which is why a case with no busy answers still compares cleanly.
QList<QByteArray> Repeat(const QByteArray& command, int times)
{
    return QList<QByteArray>(times, command);
}

} // namespace

TEST_F(CommandFixture, CalibrationPollsThroughBusyAnswersToThePerGasResults)
{
    // Busy is the number of busy answers before the result; the result holds one character per
    // gas, and the table pairs '0' with a passed gas: "01" means gas 1 passed and gas 2 failed.
    struct Case {
        const char* name;
        bool zero;
        const char* flags;
        int busy;
        QByteArray result;
        bool gas1Ok, gas2Ok;
    } cases[] = {
        {"zero, both passed", true, "11", 3, "00", true, true},
        {"zero, second gas failed", true, "11", 1, "01", true, false},
        {"zero, at once", true, "11", 0, "10", false, true},
        {"span, first gas", false, "10", 3, "01", true, false},
        {"span, both failed", false, "11", 2, "11", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the frames so that Commands holds only this case's traffic, since all cases share
        // one connected control.
        fake.ClearFrames();
        FakeCommandState& cmd = fake.CommandState();
        (c.zero ? cmd.zeroBusyAnswers : cmd.spanBusyAnswers) = c.busy;
        (c.zero ? cmd.zeroResult : cmd.spanResult) = c.result;
        const QByteArray code = c.zero ? "SZ" : "S1";

        const bool ok = c.zero ? ctl->ZeroCal(QString::fromLatin1(c.flags)) : ctl->SpanCal(QString::fromLatin1(c.flags));
        EXPECT_TRUE(ok);
        EXPECT_EQ(ctl->Status(), 6);
        // One start, then one check per busy answer and one for the result.
        EXPECT_EQ(fake.Commands(), QList<QByteArray>{code + ",E," + c.flags} + Repeat(code + ",C,", c.busy + 1));
        EXPECT_EQ(c.zero ? cmd.zeroGasFlags : cmd.spanGasFlags, QByteArray(c.flags));
        const auto status = [&](int i) { return c.zero ? ctl->ZeroStatus(i) : ctl->SpanStatus(i); };
        EXPECT_EQ(status(0), c.gas1Ok);
        EXPECT_EQ(status(1), c.gas2Ok);
        // Indices outside the two gases read false rather than failing.
        EXPECT_FALSE(status(2));
        EXPECT_FALSE(status(-1));
    }
}

TEST_F(CommandFixture, CalibrationThatCannotStartSendsNoCheck)
{
    // The refusal holds for every send of the start, so the control gives up after four sends and
    // never reaches a check.
    fake.AddFaultOn(Fault::NakRefusal, "SZ,E,11", 1, -1);
    EXPECT_FALSE(ctl->ZeroCal(QStringLiteral("11")));
    EXPECT_EQ(fake.Commands(), Repeat("SZ,E,11", 4));
    EXPECT_EQ(ctl->Status(), 7);
    EXPECT_EQ(Log().count(QStringLiteral("---Calibration Upload Failed---. Date = ")), 1);
}

TEST_F(CommandFixture, CalibrationPollEndsOnAFailedCheckOrACancel)
{
    // The instrument stops answering while it is busy.
    fake.CommandState().spanBusyAnswers = 5;
    fake.AddFaultOn(Fault::Silence, "S1,C,", 3, -1);
    EXPECT_FALSE(ctl->SpanCal(QStringLiteral("01")));
    EXPECT_EQ(ctl->Status(), 7);
    // The first two checks get busy answers; the third goes unanswered with its three resends,
    // which gives 2 + 4 checks after the start.
    EXPECT_EQ(fake.Commands(), QList<QByteArray>{"S1,E,01"} + Repeat("S1,C,", 2 + 4));
    EXPECT_FALSE(ctl->SpanStatus(0)); // still busy: no result
    // A failure while polled is said once, as one at the start.
    EXPECT_EQ(Log().count(QStringLiteral("---Calibration Upload Failed---. Date = ")), 1);

    // The host cancels during the poll: the next answer ends it.
    fake.ClearFaults();
    fake.ClearFrames();
    fake.CommandState().zeroBusyAnswers = 100;
    // The handler runs for each frame the fake receives; once the third command (the start and two
    // checks) has arrived, it sets Cancel, so the answer to that check ends the poll.
    QObject::connect(&fake, &FakeInstrument::FrameReceived, ctl.get(), [this](const QByteArray&) {
        if (fake.Commands().size() == 3)
            ctl->SetCancel(true);
    });
    EXPECT_FALSE(ctl->ZeroCal(QStringLiteral("11")));
    EXPECT_EQ(ctl->Status(), 8);
    EXPECT_EQ(fake.Commands().size(), 3);
    // The cancel logs no failure of its own, so the count stays at the span's single line.
    EXPECT_EQ(Log().count(QStringLiteral("---Calibration Upload Failed---")), 1); // the span's, no more
    // The handler is removed so that it cannot set Cancel during a later test's traffic.
    QObject::disconnect(&fake, nullptr, ctl.get(), nullptr);
}

TEST_F(CommandFixture, CoefficientWrites)
{
    clsInstrument inst;
    // Binds the control to inst, so the write answers below update it.
    ASSERT_TRUE(ctl->GetInstrument(&inst));
    fake.ClearFrames();

    EXPECT_TRUE(ctl->SZX(1, -1, 300));
    EXPECT_TRUE(ctl->S1X(-32768, 32767));
    // Each value is sent as four hex digits of its 16-bit two's complement: -1 becomes FFFF, 300
    // becomes 012C and -32768 becomes 8000.
    const QList<QByteArray> expected = {"SZ,X,0001,FFFF,012C", "S1,X,8000,7FFF"};
    EXPECT_EQ(fake.Commands(), expected);
    EXPECT_EQ(fake.State().airP1, 1);
    EXPECT_EQ(fake.State().airP2, -1);
    EXPECT_EQ(fake.State().airO2, 300);
    EXPECT_EQ(fake.State().gas[0].calCoefficient, -32768);
    EXPECT_EQ(fake.State().gas[1].calCoefficient, 32767);
    // The answers carry the values the instrument now holds.
    EXPECT_EQ(inst.AirP2Coefficient(), -1);
    EXPECT_EQ(inst.CalCoefficient(1), 32767);
    EXPECT_FLOAT_EQ(inst.AutoCalib(1), 20.9f);

    // A refused write fails after its resends.
    fake.ClearFrames();
    fake.AddFaultOn(Fault::NakRefusal, "SZ,X,0000,0000,0000", 1, -1);
    EXPECT_FALSE(ctl->SZX(0, 0, 0));
    EXPECT_EQ(fake.Commands().size(), 4);
    // The refused write changed nothing, so the instrument keeps the earlier 300.
    EXPECT_EQ(fake.State().airO2, 300);
}

TEST_F(CommandFixture, ClockDefaultsAndTheirRefusals)
{
    // The clock goes out as yyMMddhhmmss: 2024-03-05 14:07:09 becomes 240305140709.
    EXPECT_TRUE(ctl->SetDateTime(MakeDate(2024, 3, 5, 14, 7, 9)));
    EXPECT_EQ(fake.State().clock, QStringLiteral("240305140709"));
    EXPECT_TRUE(ctl->SetDefault());
    EXPECT_EQ(fake.CommandState().defaultsRestored, 1);
    EXPECT_EQ(fake.Commands(), (QList<QByteArray>{"HC,W,240305140709", "UX,E,"}));

    // A year the instrument's two digits cannot hold is not sent.
    fake.ClearFrames();
    EXPECT_FALSE(ctl->SetDateTime(MakeDate(1999, 12, 31, 23, 59, 59)));
    EXPECT_FALSE(ctl->SetDateTime(MakeDate(2100, 1, 1)));
    EXPECT_FALSE(ctl->SetDateTime(QDateTime()));
    // Neither an out-of-range year nor an invalid date reaches the line, and the status from the
    // earlier success is left as it was.
    EXPECT_TRUE(fake.Commands().isEmpty());
    EXPECT_EQ(ctl->Status(), 6);
    EXPECT_TRUE(Log().contains(QStringLiteral("<<< Date out of range >>> 1999/12/31 23:59:59")));

    fake.AddFaultOn(Fault::Silence, "UX,E,", 1, -1);
    EXPECT_FALSE(ctl->SetDefault());
    EXPECT_EQ(ctl->Status(), 7);
    // Silence on the defaults command is also given up after four sends.
    EXPECT_EQ(fake.Commands(), Repeat("UX,E,", 4));
}

TEST_F(CommandFixture, ClearLoggerPollsUntilTheInstrumentReportsIt)
{
    fake.CommandState().clearBusyAnswers = 2;
    ctl->SetCancel(true); // left from an earlier request: cleared here
    EXPECT_TRUE(ctl->BodyDataClear());
    EXPECT_FALSE(ctl->Cancel());
    // Two busy answers lead to three checks after the start; the third check reports the logger
    // cleared.
    EXPECT_EQ(fake.Commands(), QList<QByteArray>{"XC,E,"} + Repeat("XC,C,", 3));
    EXPECT_TRUE(fake.CommandState().loggerCleared);
    EXPECT_EQ(fake.CommandState().loggerClears, 1);
    EXPECT_TRUE(Log().contains(QStringLiteral("--- Data Remove Start Sequence---")));
    EXPECT_TRUE(Log().contains(QStringLiteral("--- Data Remove Finished---.")));

    // A refused start sends no check.
    fake.ClearFrames();
    fake.AddFaultOn(Fault::NakRefusal, "XC,E,", 1, -1);
    EXPECT_FALSE(ctl->BodyDataClear());
    EXPECT_EQ(fake.Commands(), Repeat("XC,E,", 4));
    EXPECT_TRUE(Log().contains(QStringLiteral("--- Data Remove Failed---.")));
}

TEST_F(CommandFixture, PowerOffLeavesTheLineClosedAndTheInstrumentSilent)
{
    // With serial not forced, the IrDA transport is expected open again after the power-off, while
    // serial stays closed.
    ctl->SetSerialComm(false); // the IrDA transport is reopened afterwards
    EXPECT_TRUE(ctl->BodyPowerOff());
    EXPECT_EQ(fake.Commands(), QList<QByteArray>{"RO,W,"});
    EXPECT_TRUE(fake.CommandState().poweredOff);
    EXPECT_FALSE(ctl->Serial()->IsOpen());
    EXPECT_TRUE(ctl->Irda()->IsOpen());
    EXPECT_EQ(ctl->LinkState(), 0);
    EXPECT_EQ(ctl->Status(), 0);
    EXPECT_FALSE(ctl->Connected());
    const QString log = Log();
    EXPECT_TRUE(log.indexOf(QStringLiteral("---Auto Power OFF Start Sequence---"))
                < log.indexOf(QStringLiteral("---Auto Power OFF Finished---")));

    // The host reopens the port: the instrument no longer answers the probe.
    QSignalSpy alarm(ctl.get(), &QvifPort::AlarmMessage);
    QSignalSpy connected(ctl.get(), &QvifPort::OnConnect);
    fake.ClearFrames();
    ctl->SetSerialComm(true);
    ctl->SetPortOpen(true);
    ASSERT_TRUE(WaitUntil([&] { return alarm.count() == 1; }));
    // The powered-off fake ignores the probe, so three unanswered probes raise one alarm and no
    // connect.
    EXPECT_EQ(fake.Commands(), Repeat("RC,R,", 3));
    EXPECT_EQ(connected.count(), 0);

    // Switched on again, it is found as before.
    fake.CommandState().poweredOff = false;
    ctl->SetPortOpen(false);
    ctl->SetPortOpen(true);
    ASSERT_TRUE(WaitUntil([&] { return connected.count() == 1; }));
}

TEST_F(CommandFixture, PowerOffWithoutAnAnswerStillRestartsTheTransport)
{
    fake.AddFaultOn(Fault::Silence, "RO,W,", 1, -1);
    // Power-off still reports success and resets the link after four unanswered sends.
    EXPECT_TRUE(ctl->BodyPowerOff());
    EXPECT_EQ(fake.Commands(), Repeat("RO,W,", 4));
    EXPECT_FALSE(ctl->Serial()->IsOpen());
    EXPECT_FALSE(ctl->Irda()->IsOpen()); // serial forced: IrDA stays closed
    EXPECT_EQ(ctl->LinkState(), 0);
    EXPECT_EQ(ctl->Status(), 0);
}

TEST_F(CommandFixture, PowerOffDoesNotWaitForTicksThatCannotCome)
{
    ctl->SetTimerEnabled(false); // as while the main window closes
    // With ticks disabled, the call returns after its single command instead of waiting for ticks.
    EXPECT_TRUE(ctl->BodyPowerOff());
    EXPECT_EQ(fake.Commands(), QList<QByteArray>{"RO,W,"});
    EXPECT_EQ(ctl->LinkState(), 0);
}

TEST_F(CommandFixture, InitialiseWritesTheIdentityGasesAndSetPointsThenClockAndClear)
{
    // A fixed clock makes the clock write predictable: 2025-01-02 03:04:05 gives
    // "HC,W,250102030405".
    SetClock([] { return MakeDate(2025, 1, 2, 3, 4, 5); });
    clsInstrument inst;
    ASSERT_TRUE(ctl->GetInstrument(&inst));
    inst.SetChange_SpecType(true); // not part of the initialisation: cleared first
    fake.ClearFrames();

    EXPECT_TRUE(ctl->SetInitValue(&inst));
    const QList<QByteArray> expected = {
        "XZ,W,USER01    ",
        "XS,W,ST-7      ",
        "IN,W,SN123456    ",
        "HN,W,DUMMY1      ",
        "GJ,W,11,CO  500.0  1.0ppm ,OXY  40.0  0.1VOL%",
        "A2,W,01F4,00B4",
        "A1,W,00FA,00C3",
        "S1,W,0000,00D1",
        "HC,W,250102030405",
        "XC,E,",
        "XC,C,",
        "XC,C,",
    };
    EXPECT_EQ(fake.Commands(), expected);
    EXPECT_FALSE(inst.Change_SpecType());

    // A failed upload still sets the clock and clears the logger.
    fake.ClearFrames();
    fake.AddFaultOn(Fault::NakRefusal, "XS,W,ST-7      ", 1, -1);
    EXPECT_FALSE(ctl->SetInitValue(&inst));
    const QList<QByteArray> commands = fake.Commands();
    ASSERT_EQ(commands.size(), 1 + 4 + 1 + 3);
    // One identity write, four refused sends of the station write, then the clock and the three
    // logger commands make nine; none of the writes after the refused one is sent.
    EXPECT_EQ(commands.mid(5), (QList<QByteArray>{"HC,W,250102030405", "XC,E,", "XC,C,", "XC,C,"}));
    // The change flags stay set after the failed upload.
    EXPECT_TRUE(inst.Change_StationID());
    EXPECT_TRUE(inst.Change_AutoCal(0));

    EXPECT_FALSE(ctl->SetInitValue(nullptr));

    // An object lent for the initialisation only (the caller drops it): the
    // control stays bound to its instrument, where the next live reading
    // goes.
    fake.ClearFaults();
    {
        // A copy that goes out of scope after the call; the control must not keep a pointer to it.
        clsInstrument lent = inst;
        EXPECT_TRUE(ctl->SetInitValue(&lent));
    }
    EXPECT_EQ(ctl->Instrument(), &inst);
    fake.State().analog = {1, 2, 3, 4, 5};
    ctl->SetDenstInterval(3600 * 1000);
    ctl->SetRunDensty(true);
    ctl->DenstTick();
    // The reading taken by the tick lands in inst, the object the control was bound to earlier, so
    // its fifth analog value is 5.
    EXPECT_EQ(inst.AnalogValue(4), 5);
}
