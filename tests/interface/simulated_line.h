#pragma once
#include <QByteArray>
#include <cstdint>
#include <string>
#include <vector>

// Requests over a line and an instrument simulated tick by tick, in
// process, against the real interface control: the control sends through
// an infrared transport of the simulation's own, the simulation hands the
// instrument our frames and the control the bytes that arrive (one read per
// tick), and calls the control's tick. Several requests run in a row on the
// one line (downloads, information reads, clock writes), so what one
// request leaves on the line meets the next.
//
// Faults are placed over the run: the n-th frame of ours, or the n-th block
// the instrument sends, counted from the first request on (1-based); or, on
// a light line, each frame meets one with a small probability.
//
// Each request ends exact (every block at its place, checked against what
// the instrument holds, independently of how the program lists or stores
// it; of the power events, which the store keeps once per moment and flag,
// every moment and flag held and no other; the values the instrument holds
// read; the instrument's clock set to what was written), fails cleanly (the
// old listing kept, nothing collected that the instrument did not hold
// there), or wrong.
namespace simline {

enum class Kind : std::uint8_t {
    Dump,       // memory dumps ("EP,R,"): the listing file is read back
    History,    // the calibration history: gas 1, then gas 2
    Interval,   // interval trends ("DR,R,"): the collection is read back
    InfoRead,   // the latest calibration ("SO,R,"): the values read
    ClockWrite, // the instrument's clock ("HC,W,"): what the instrument set
    PowerEvents,// power events ("DO,R,"): 3 a block, 1 in the last, the
                // blocks as the memory has them (all equal: the events of
                // a clock never set); the collection is read back
    ZeroCal,    // zero calibration ("SZ,E," then "SZ,C,"): the result read
};

enum class Memory : std::uint8_t { AllEqual, EqualRuns, AllDifferent, Random };

enum class Fault : std::uint8_t {
    OurFrameLost, // the n-th frame of ours never reaches the instrument
    OurFrameLate, // it reaches the instrument more than a time-out late,
                  // and our frames sent after it behind it (one line
                  // keeps each direction in order)
    FrameRefused, // the instrument answers it with its refusal (echo + NAK)
                  // and does not act on it: a refused request, ACK or NAK
    NoiseInGap,   // noise holding ETB and EOT arrives on its own while the
                  // program waits for the answer to it
    BlockLost,    // the n-th block the instrument sends never arrives
    BlockGarbled, // it arrives with a wrong checksum
    BlockLate,    // it arrives more than a time-out late, after the next
                  // request went out if that came first
    Stall,        // the line holds it back and delivers it in one read with
                  // the next block the instrument sends
    NoiseBefore,  // noise holding ETB and EOT arrives just ahead of it, in
                  // the same read
    CrBehind,     // a CR follows it in the same read
    FrameNoiseEtb,// a burst shaped like a frame, with a wrong checksum and
                  // ending in ETB, arrives on its own while the program
                  // waits for the answer to the n-th frame of ours
    FrameNoiseEot,// the same, ending in EOT
    BlockVeryLate,// the n-th block arrives Config::veryLate time-outs late
                  // (and what the instrument sends after it, behind it),
                  // after the requests that follow where they come first
};
inline constexpr Fault kFaults[] = {Fault::OurFrameLost,  Fault::OurFrameLate,  Fault::FrameRefused,
                                    Fault::NoiseInGap,    Fault::BlockLost,     Fault::BlockGarbled,
                                    Fault::BlockLate,     Fault::Stall,         Fault::NoiseBefore,
                                    Fault::CrBehind,      Fault::FrameNoiseEtb, Fault::FrameNoiseEot,
                                    Fault::BlockVeryLate};

struct Placement {
    Fault fault;
    int at;
};

struct Config {
    Kind kind = Kind::Dump;
    Memory memory = Memory::AllDifferent; // dumps, histories, power events
    bool numbered = true;                 // headers number the blocks
    int blocks = 5;                       // per download
    int downloads = 2;                    // a history is two (its gases)
    std::uint32_t seed = 1;               // Memory::Random, the light line
    std::vector<Placement> faults;
    // A request of another kind after the downloads (InfoRead or
    // ClockWrite; Dump for none).
    Kind then = Kind::Dump;
    // When not empty, the requests of the run in their order, in place of
    // kind, downloads and then.
    std::vector<Kind> requests;
    // How many time-outs late a very late block is.
    int veryLate = 4;
    // A light line: every frame, either way, is lost, garbled or late with
    // this probability (drawn from seed), besides the placed faults.
    double lightRate = 0;
    // The instrument is switched off (the converter still in place): it
    // hears nothing.
    bool silent = false;
    // Cancel is pressed this many ticks after each request first went out
    // (-1: never).
    int cancelAfter = -1;
    int retry = 3;
    // Where given, a good block of the history's first gas (its first
    // block) arrives in the gap after the n-th frame of ours, as a block of
    // an earlier request would.
    int gasOneBlockAfter = 0;
    // Each power-event download that is done is stored in an empty log
    // database, and the rows counted (PowerEventsLeft::stored).
    bool storePowerEvents = false;
};

enum class Ending : std::uint8_t {
    Exact,      // done, every block at its place
    Disturbed,  // failed: the blocks could not be told apart or followed
    Failed,     // failed: retries used up
    Cancelled,  // ended by Cancel (a history's second gas: not asked)
    Wrong,      // done with a wrong result, or a failure that left one
};

// What a power-event download left: the events its collection holds, and
// the rows the store made of them (-1: not stored).
struct PowerEventsLeft {
    int collected = 0;
    int stored = -1;
};

struct Result {
    std::vector<Ending> endings; // one per request (a history's gas each)
    std::vector<std::string> what; // the request of each ending
    std::string wrong;           // what was wrong; empty when nothing was
    std::string trace;           // what happened, tick by tick (with trace)
    int acksPastEnd = 0;         // ACK blocks heard at a download's last block
    int acksForeign = 0;         // ACK blocks for a frame of a command that
                                 // is no download
    int framesSent = 0;
    int naksSent = 0;            // NAK blocks the program sent
    int ticks = 0;
    // For each request cancelled: the ticks from Cancel to its end.
    std::vector<int> cancelTicks;
    std::vector<PowerEventsLeft> powerEvents; // one per power-event download
};

Result Run(const Config& config, bool trace = false);

// The requests a configuration runs, in order (a history once).
std::vector<Kind> Requests(const Config& config);

const char* Name(Fault fault);
const char* Name(Kind kind);
const char* Name(Memory memory);
const char* Name(Ending ending);
std::string Describe(const std::vector<Placement>& faults);

} // namespace simline
