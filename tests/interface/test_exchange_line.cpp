// Requests through the real interface control over a simulated line (see
// simulated_line.h): every placement of up to two line faults over two
// downloads in a row and a request of another kind after them, named
// sequences, and seeded random campaigns. A request must end exact or fail
// cleanly; none may succeed wrongly, and no ACK block may go out for a
// frame of another command or one too many.
#include "simulated_line.h"

#include <QtGlobal>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <random>
#include <string>

using namespace simline;

namespace {

// A run of downloads of one kind (seed 1), then a request of another kind
// where then is one.
Config Make(Kind kind, Memory memory, bool numbered, int blocks, int downloads, std::vector<Placement> faults = {},
            Kind then = Kind::Dump, int veryLate = 4)
{
    Config c;
    c.kind = kind;
    c.memory = memory;
    c.numbered = numbered;
    c.blocks = blocks;
    c.downloads = downloads;
    c.faults = std::move(faults);
    c.then = then;
    c.veryLate = veryLate;
    return c;
}

// Two downloads of four blocks each and a request of another kind: places
// reach past the frames and blocks of an undisturbed run, to those only a
// disturbed one sends.
constexpr int kBlocks = 4;
constexpr int kPlaces = 2 * kBlocks + 4;

std::vector<std::vector<Placement>> EveryPlacementOfUpToTwoFaults()
{
    std::vector<Placement> one;
    for (Fault f : kFaults)
        for (int at = 1; at <= kPlaces; ++at)
            one.push_back({f, at});
    std::vector<std::vector<Placement>> all{{}};
    for (std::size_t i = 0; i < one.size(); ++i) {
        all.push_back({one[i]});
        for (std::size_t k = i + 1; k < one.size(); ++k)
            all.push_back({one[i], one[k]});
    }
    return all;
}

std::string ConfigName(const Config& c)
{
    std::string name;
    if (c.requests.empty()) {
        name = std::string(Name(c.kind)) + ", " + Name(c.memory) + (c.numbered ? ", numbered" : ", unnumbered");
        if (c.then == Kind::InfoRead || c.then == Kind::ClockWrite)
            name += std::string(", then ") + Name(c.then);
        return name;
    }
    for (Kind k : c.requests)
        name += (name.empty() ? "" : ", ") + std::string(Name(k));
    return name + ", " + Name(c.memory) + (c.numbered ? ", numbered" : ", unnumbered");
}

// The endings of downloads, counted.
struct Tally {
    std::map<Ending, int> endings;
    void Add(Ending e) { ++endings[e]; }
    void Add(const Result& r)
    {
        for (Ending e : r.endings)
            Add(e);
    }
    void Add(const Tally& t)
    {
        for (const auto& [e, n] : t.endings)
            endings[e] += n;
    }
    int Downloads() const
    {
        int n = 0;
        for (const auto& [e, count] : endings)
            n += count;
        return n;
    }
    std::string Text() const
    {
        std::string out;
        for (const auto& [ending, count] : endings)
            out += (out.empty() ? "" : ", ") + std::to_string(count) + " " + Name(ending);
        return out;
    }
};

// A run that went wrong, told with what happened.
std::string Explain(const Config& c)
{
    const Result traced = simline::Run(c, true);
    return ConfigName(c) + ", " + std::to_string(c.downloads) + " downloads of " + std::to_string(c.blocks)
           + " blocks, seed " + std::to_string(c.seed) + ", very late by " + std::to_string(c.veryLate)
           + " time-outs, light rate " + std::to_string(c.lightRate) + "; " + Describe(c.faults) + ": "
           + traced.wrong + (traced.acksPastEnd ? " (an ACK block past the end)" : "")
           + (traced.acksForeign ? " (an ACK block for a frame of another command)" : "") + "\n" + traced.trace;
}

bool WentWrong(const Result& r)
{
    // An ACK block heard at the last block means one was sent while the
    // one before could still be heard: in another run it skips a block.
    return !r.wrong.empty() || r.acksPastEnd > 0 || r.acksForeign > 0;
}

// Numbered headers tell equal blocks apart, so one memory of equal runs
// between different blocks stands for all with them.
// Each download kind is followed by an information read or a clock write,
// which late blocks of the downloads may reach.
const Config kPlacementConfigs[] = {
    Make(Kind::Dump, Memory::AllEqual, false, kBlocks, 2, {}, Kind::InfoRead),
    Make(Kind::Dump, Memory::EqualRuns, false, kBlocks, 2, {}, Kind::ClockWrite),
    Make(Kind::Dump, Memory::AllDifferent, false, kBlocks, 2, {}, Kind::InfoRead),
    Make(Kind::Dump, Memory::EqualRuns, true, kBlocks, 2, {}, Kind::ClockWrite),
    Make(Kind::History, Memory::EqualRuns, false, kBlocks, 2, {}, Kind::ClockWrite),
    Make(Kind::Interval, Memory::AllDifferent, true, kBlocks, 2, {}, Kind::InfoRead),
    // Power events, three a block: all equal (a clock never set), and all
    // different, where a block lost shows.
    Make(Kind::PowerEvents, Memory::AllEqual, false, kBlocks, 2, {}, Kind::ClockWrite),
    Make(Kind::PowerEvents, Memory::AllEqual, true, kBlocks, 2, {}, Kind::InfoRead),
    Make(Kind::PowerEvents, Memory::AllDifferent, false, kBlocks, 2, {}, Kind::InfoRead),
};

class EveryPlacement : public ::testing::TestWithParam<Config> {};

} // namespace

TEST_P(EveryPlacement, OfUpToTwoFaultsOverThreeRequestsEndsExactOrFailsCleanly)
{
    Config config = GetParam();
    int wrong = 0;
    Tally tally;
    const auto placements = EveryPlacementOfUpToTwoFaults();
    for (const auto& faults : placements) {
        config.faults = faults;
        const Result r = simline::Run(config);
        tally.Add(r);
        if (WentWrong(r) && ++wrong <= 3)
            ADD_FAILURE() << Explain(config);
        // Without faults every download succeeds; with numbered headers so
        // does every one that meets a single fault.
        if (faults.empty() || (config.numbered && faults.size() == 1)) {
            for (Ending e : r.endings)
                EXPECT_EQ(e, Ending::Exact) << ConfigName(config) << "; " << Describe(faults);
        }
    }
    EXPECT_EQ(wrong, 0);
    std::cout << ConfigName(config) << ": " << placements.size() << " runs, " << tally.Downloads()
              << " downloads: " << tally.Text() << "\n";
}

INSTANTIATE_TEST_SUITE_P(ExchangeLine, EveryPlacement, ::testing::ValuesIn(kPlacementConfigs),
                         [](const ::testing::TestParamInfo<Config>& info) {
                             std::string name = ConfigName(info.param);
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// Sequences that once ended in a wrong result reported as done, or that
// show a rule of the exchange at its edges, by name.
TEST(ExchangeLine, NamedSequencesEndExactOrFailCleanly)
{
    using E = Ending;
    struct Case {
        const char* name;
        Config config;
        std::vector<Ending> endings;
    };
    const auto dump = [](Memory memory, bool numbered, int downloads, std::vector<Placement> faults) {
        return Make(Kind::Dump, memory, numbered, 7, downloads, std::move(faults));
    };
    const Case cases[] = {
        // The second dump's request is refused once: asked again with the
        // request, never a NAK block, which could bring back the first
        // dump's last block.
        {"a refused request after an earlier dump", dump(Memory::AllDifferent, false, 2, {{Fault::FrameRefused, 8}}),
         {E::Exact, E::Exact}},
        {"a refused request after an earlier numbered dump",
         dump(Memory::AllDifferent, true, 2, {{Fault::FrameRefused, 8}}), {E::Exact, E::Exact}},
        // Gas 1 fails by its time-outs (its ACK and two NAK blocks lost)
        // while the answer to its last NAK block is on its way; gas 2 is
        // asked at once and that block comes first.
        {"the history with gas 1's last block late",
         Make(Kind::History, Memory::AllDifferent, false, 5, 2,
              {{Fault::OurFrameLost, 3}, {Fault::OurFrameLost, 4}, {Fault::OurFrameLost, 5}, {Fault::BlockLate, 3}}),
         {E::Failed, E::Exact}},
        // A stalled converter delivers the last block and its resend in one
        // read: the first ends the dump, the second is no block of it.
        {"the last block and its resend in one read", dump(Memory::AllDifferent, false, 2, {{Fault::Stall, 7}}),
         {E::Exact, E::Exact}},
        {"noise holding ETB and EOT between blocks and in a gap",
         dump(Memory::AllEqual, false, 1, {{Fault::NoiseBefore, 3}, {Fault::NoiseInGap, 4}}), {E::Exact}},
        {"a CR behind the last block", dump(Memory::AllDifferent, false, 2, {{Fault::CrBehind, 7}}),
         {E::Exact, E::Exact}},
        // The good copy of a garbled block equals the block taken before it:
        // the NAK block asked for the garbled block, so its answer is new.
        {"a NAK block for a garbled block asks for that block",
         dump(Memory::AllEqual, false, 1, {{Fault::BlockGarbled, 2}}), {E::Exact}},
        // The first ACK block was never heard: the block that answers the
        // time-out's NAK block may be the first erased block again or the
        // second.
        {"a time-out does not assume that a late answer is coming",
         dump(Memory::EqualRuns, false, 1, {{Fault::OurFrameLost, 2}}), {E::Disturbed}},
        {"a time-out whose block was lost", dump(Memory::EqualRuns, false, 1, {{Fault::BlockLost, 2}}),
         {E::Disturbed}},
        // The answer to the garbled block's NAK block comes later than the
        // time-out: two asks for the same block are open, and both copies
        // arrive.
        {"two asks open for the same block",
         dump(Memory::AllDifferent, true, 1, {{Fault::BlockGarbled, 2}, {Fault::BlockLate, 3}}), {E::Exact}},
        {"two time-outs during a stall of the link",
         dump(Memory::AllDifferent, true, 1, {{Fault::OurFrameLate, 2}, {Fault::BlockLate, 3}}), {E::Exact}},
        // The first ACK block is lost, and a burst shaped like a frame comes
        // while the program waits: it tells nothing, so the block that
        // answers the time-out's NAK block is block 0 again by its number,
        // or where the bytes cannot tell, not taken.
        {"a frame-shaped burst after a lost ACK block, numbered",
         dump(Memory::AllEqual, true, 1, {{Fault::OurFrameLost, 2}, {Fault::FrameNoiseEot, 2}}), {E::Exact}},
        {"a frame-shaped burst after a lost ACK block, unnumbered",
         dump(Memory::AllEqual, false, 1, {{Fault::OurFrameLost, 2}, {Fault::FrameNoiseEtb, 2}}), {E::Disturbed}},
        {"a frame-shaped burst after a lost ACK block in the history",
         Make(Kind::History, Memory::AllDifferent, false, 5, 2, {{Fault::OurFrameLost, 2}, {Fault::FrameNoiseEtb, 2}}),
         {E::Exact, E::Exact}},
        // The dump's last block comes six time-outs late and its copies are
        // lost: the dump fails. The clock write's request is lost, and the
        // late block, ending in EOT, arrives while it waits: no answer of
        // its, so the write is done only once the instrument answers it.
        {"a clock write after a failed dump whose last block comes late",
         Make(Kind::Dump, Memory::AllDifferent, false, 7, 1,
              {{Fault::BlockVeryLate, 7}, {Fault::BlockLost, 8}, {Fault::BlockLost, 9}, {Fault::BlockLost, 10},
               {Fault::OurFrameLost, 11}},
              Kind::ClockWrite, 6),
         {E::Failed, E::Exact}},
        // The interval trend's fifth block comes eight time-outs late, with
        // all the instrument sends behind it: the download fails, and the
        // blocks reach the information read, which neither takes nor
        // acknowledges them.
        {"an information read with late interval blocks",
         Make(Kind::Interval, Memory::AllDifferent, true, 6, 1, {{Fault::BlockVeryLate, 5}}, Kind::InfoRead, 8),
         {E::Failed, E::Exact}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = simline::Run(c.config);
        EXPECT_FALSE(WentWrong(r)) << Explain(c.config);
        EXPECT_EQ(r.endings, c.endings) << Explain(c.config);
    }
}

// Power events, three a block, one in the last. Each block the exchange
// places is collected whole, so a clean line collects every event, seven
// equal ones as seven. After a lost ACK block the block taken last comes
// again, which without numbers the bytes cannot tell from the next one: it
// is taken without a place and collected once, and the store keeps each
// moment and flag once, so the download ends exact.
TEST(ExchangeLine, PowerEventsAreCollectedWholeAndARepeatedBlockStoredOnce)
{
    struct Case {
        Memory memory;
        int distinct; // of the seven events held
    };
    const Case cases[] = {{Memory::AllEqual, 1}, {Memory::EqualRuns, 3}, {Memory::AllDifferent, 7}};
    for (const Case& k : cases) {
        for (bool numbered : {true, false}) {
            SCOPED_TRACE(std::string(Name(k.memory)) + (numbered ? ", numbered" : ", unnumbered"));
            Config c = Make(Kind::PowerEvents, k.memory, numbered, 3, 1);
            c.storePowerEvents = true;
            // Frame 2 is the first ACK block, frame 3 the second.
            for (int ack : {0, 2, 3}) {
                c.faults.clear();
                if (ack > 0)
                    c.faults = {{Fault::OurFrameLost, ack}};
                const Result r = simline::Run(c);
                EXPECT_FALSE(WentWrong(r)) << Explain(c);
                EXPECT_EQ(r.endings, std::vector<Ending>{Ending::Exact}) << Explain(c);
                ASSERT_EQ(r.powerEvents.size(), 1u);
                const PowerEventsLeft& left = r.powerEvents[0];
                EXPECT_EQ(left.stored, k.distinct) << Explain(c);
                // Without numbers, the next block, equal to the block taken
                // last, may be the one taken without a place: one copy of
                // equal events is then collected, and all are stored.
                if (ack == 0 || numbered || k.memory == Memory::AllDifferent)
                    EXPECT_EQ(left.collected, 7) << Explain(c);
                else
                    EXPECT_LE(left.collected, 7) << Explain(c);
            }
        }
    }
}

// Cancel ends a waiting request at the next tick, whether the instrument
// answers or not: with the instrument switched off and retries that would
// last for hours, every kind of request ends cancelled one tick after
// Cancel. On a live line the request after a cancelled download is exact.
TEST(ExchangeLine, CancelEndsAWaitingRequestAtTheNextTick)
{
    for (Kind kind : {Kind::Dump, Kind::Interval, Kind::History, Kind::PowerEvents, Kind::InfoRead,
                      Kind::ClockWrite, Kind::ZeroCal}) {
        SCOPED_TRACE(Name(kind));
        Config c = Make(kind, Memory::AllDifferent, true, 6, 1);
        c.silent = true;
        c.retry = 32767;
        c.cancelAfter = 25; // after two time-outs and a half
        const Result r = simline::Run(c);
        EXPECT_FALSE(WentWrong(r)) << Explain(c);
        for (Ending e : r.endings)
            EXPECT_EQ(e, Ending::Cancelled) << Explain(c);
        // The history's gas 2 is not asked once gas 1 was cancelled.
        EXPECT_EQ(r.cancelTicks, std::vector<int>{1}) << Explain(c);
    }
    for (Kind kind : {Kind::Dump, Kind::Interval, Kind::PowerEvents}) {
        SCOPED_TRACE(std::string(Name(kind)) + " on a live line");
        Config c = Make(kind, Memory::EqualRuns, false, 12, 1, {}, Kind::ClockWrite);
        c.cancelAfter = 4;
        const Result r = simline::Run(c);
        EXPECT_FALSE(WentWrong(r)) << Explain(c);
        ASSERT_EQ(r.endings.size(), 2u);
        EXPECT_EQ(r.endings[0], Ending::Cancelled) << Explain(c);
        ASSERT_FALSE(r.cancelTicks.empty());
        EXPECT_EQ(r.cancelTicks[0], 1) << Explain(c);
    }
}

// The history's answers repeat its gas number: a good block of gas 1 that
// arrives while gas 2 waits for its first block is another request's frame,
// neither filed under gas 2 nor acknowledged, and gas 2 ends exact (the
// simulation checks every value against its gas).
TEST(ExchangeLine, AFirstGasBlockDuringTheSecondGasIsDropped)
{
    for (bool numbered : {true, false}) {
        SCOPED_TRACE(numbered ? "numbered" : "unnumbered");
        // Gas 1 of five blocks is asked by frame 1 and acknowledged by
        // frames 2 to 5; frame 6 asks for gas 2.
        Config c = Make(Kind::History, Memory::AllDifferent, numbered, 5, 2);
        c.gasOneBlockAfter = 6;
        const Result r = simline::Run(c, true);
        EXPECT_FALSE(WentWrong(r)) << Explain(c);
        EXPECT_EQ(r.endings, (std::vector<Ending>{Ending::Exact, Ending::Exact})) << Explain(c);
        EXPECT_NE(r.trace.find("Answer of another request: dropped"), std::string::npos) << r.trace;
    }
}

// Records after a block the bytes could not place go on at the pace of the
// line: only the block right after the fault waits for a time-out. (Record
// blocks differ, as their lines carry their numbers or dates.)
TEST(ExchangeLine, RecordsAfterAnAmbiguityGoOnAtThePaceOfTheLine)
{
    Config config = Make(Kind::History, Memory::AllDifferent, false, 40, 2);
    const Result clean = simline::Run(config);
    ASSERT_EQ(clean.endings, (std::vector<Ending>{Ending::Exact, Ending::Exact}));
    // An ACK block lost early in gas 1: the time-out's NAK block brings the
    // block taken last again, which could also be the next one (equal to
    // it). Our frames are heard in the order sent, so once that block is
    // in, none of ours is still to be heard and the next ACK block goes out
    // at once: one time-out, one NAK block, and every later block follows
    // at once.
    config.faults = {{Fault::OurFrameLost, 4}};
    const Result r = simline::Run(config);
    EXPECT_EQ(r.endings, clean.endings) << Explain(config);
    EXPECT_EQ(r.naksSent, 1) << Explain(config);
    // Gas 2 starts after the line was quiet for half a second (5 ticks), as
    // gas 1 asked again.
    EXPECT_LE(r.ticks, clean.ticks + 10 + 2 + 5) << Explain(config);
}

// A seeded campaign over the real control: dumps, calibration histories,
// interval trends and power events of 8 to 60 blocks, two or three
// downloads in a row on one line, up to five faults anywhere, every memory,
// numbered and unnumbered headers. No download may succeed wrongly.
TEST(ExchangeLine, SeededCampaignNeverSucceedsWrongly)
{
    std::mt19937 random(20261211);
    const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    std::map<std::string, Tally> tallies;
    Tally all;
    int runs = 0, wrong = 0;
    const Kind records[] = {Kind::History, Kind::Interval, Kind::PowerEvents};
    while (all.Downloads() < 10000) {
        Config c;
        c.kind = pick(0, 9) < 6 ? Kind::Dump : records[pick(0, 2)];
        c.memory = static_cast<Memory>(pick(0, 3));
        if (c.kind == Kind::Interval)
            c.memory = Memory::AllDifferent; // a trend's lines carry their numbers
        c.numbered = pick(0, 1) == 1;
        c.blocks = pick(8, 60);
        c.downloads = c.kind == Kind::History ? 2 : pick(2, 3);
        c.seed = static_cast<std::uint32_t>(random());
        const int places = c.downloads * c.blocks + 6;
        for (int n = pick(0, 5); n > 0; --n)
            c.faults.push_back({kFaults[pick(0, std::size(kFaults) - 1)], pick(1, places)});
        const Result r = simline::Run(c);
        ++runs;
        all.Add(r);
        tallies[std::string(Name(c.kind)) + (c.numbered ? ", numbered" : ", unnumbered")].Add(r);
        if (WentWrong(r) && ++wrong <= 3)
            ADD_FAILURE() << Explain(c);
    }
    EXPECT_EQ(wrong, 0);
    std::cout << runs << " runs, " << all.Downloads() << " downloads: " << all.Text() << "\n";
    for (const auto& [name, tally] : tallies)
        std::cout << "  " << name << ": " << tally.Text() << "\n";
}

namespace {

// Endings counted by what ended (a history's gases apart) and by header.
using Tallies = std::map<std::string, Tally>;

void Count(Tallies& tallies, const Config& c, const Result& r)
{
    for (std::size_t i = 0; i < r.endings.size(); ++i) {
        const bool download = r.what[i] != "information read" && r.what[i] != "clock write";
        tallies[r.what[i] + (download ? (c.numbered ? ", numbered" : ", unnumbered") : "")].Add(r.endings[i]);
    }
}

void Print(const Tallies& tallies)
{
    for (const auto& [name, tally] : tallies)
        std::cout << "  " << name << ": " << tally.Text() << "\n";
}

} // namespace

// Sessions of downloads, information reads and clock writes in a row on
// one line, with up to five faults anywhere, frame-shaped noise and blocks
// two to eight time-outs late among them. No request may be done wrongly,
// no ACK block may go out for a frame of another command, and none may
// reach an instrument that stands at its last block.
TEST(ExchangeLine, SeededSessionsOfMixedRequestsNeverSucceedWrongly)
{
    std::mt19937 random(20261212);
    const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    Tallies tallies;
    Tally all;
    int wrong = 0, acksForeign = 0, acksPastEnd = 0;
    constexpr int kSessions = 10000;
    for (int n = 0; n < kSessions; ++n) {
        Config c;
        c.memory = static_cast<Memory>(pick(0, 3));
        c.numbered = pick(0, 1) == 1;
        c.blocks = pick(6, 24);
        c.seed = static_cast<std::uint32_t>(random());
        c.veryLate = pick(2, 8);
        int places = 6;
        for (int k = pick(2, 4); k > 0; --k) {
            const Kind kind = static_cast<Kind>(pick(0, 4));
            c.requests.push_back(kind);
            places += kind == Kind::History ? 2 * (c.blocks + 1) : kind == Kind::Dump || kind == Kind::Interval ? c.blocks + 1 : 1;
        }
        for (int f = pick(0, 5); f > 0; --f)
            c.faults.push_back({kFaults[pick(0, std::size(kFaults) - 1)], pick(1, places)});
        const Result r = simline::Run(c);
        all.Add(r);
        Count(tallies, c, r);
        acksForeign += r.acksForeign;
        acksPastEnd += r.acksPastEnd;
        if (WentWrong(r) && ++wrong <= 3)
            ADD_FAILURE() << Explain(c);
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(acksForeign, 0);
    EXPECT_EQ(acksPastEnd, 0);
    std::cout << kSessions << " sessions, " << all.Downloads() << " requests: " << all.Text() << "\n";
    Print(tallies);
}

// A lightly faulty line: every frame, either way, lost, garbled or late
// with a probability of 0.04 to 0.17 %. Dumps, histories, interval trends
// and power events end exact or fail cleanly, never wrong; the table of
// endings per kind is printed (PELKAR_LIGHT_SESSIONS sets how many sessions
// run).
TEST(ExchangeLine, LightLineEndsExactOrFailsCleanly)
{
    std::mt19937 random(20261213);
    const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    Tallies tallies;
    int wrong = 0;
    const int sessions = qEnvironmentVariableIntValue("PELKAR_LIGHT_SESSIONS") > 0
                             ? qEnvironmentVariableIntValue("PELKAR_LIGHT_SESSIONS")
                             : 4000;
    const Kind kinds[] = {Kind::Dump, Kind::History, Kind::Interval, Kind::PowerEvents};
    for (int n = 0; n < sessions; ++n) {
        Config c;
        c.kind = kinds[pick(0, 3)];
        c.memory = c.kind == Kind::Interval ? Memory::AllDifferent : static_cast<Memory>(pick(0, 3));
        c.numbered = pick(0, 1) == 1;
        c.blocks = pick(8, 60);
        c.downloads = c.kind == Kind::History ? 2 : pick(2, 3);
        c.seed = static_cast<std::uint32_t>(random());
        c.lightRate = std::uniform_real_distribution<double>(0.0004, 0.0017)(random);
        const Result r = simline::Run(c);
        Count(tallies, c, r);
        if (WentWrong(r) && ++wrong <= 3)
            ADD_FAILURE() << Explain(c);
    }
    EXPECT_EQ(wrong, 0);
    std::cout << sessions << " sessions on a light line:\n";
    Print(tallies);
}
