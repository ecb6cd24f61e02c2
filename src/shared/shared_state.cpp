/*
 * Gives the panels their shared records and the live gas readings that count. Each getter creates
 * its object the first time it is asked for and returns that same object afterwards.
 * CurrentLiveReadings asks the interface control, through LiveCurrent, whether each gas reading is
 * current.
 */
#include "shared/shared_state.h"

#include "records/collections.h"
#include "records/instrument.h"

namespace {

// The object behind a getter, created on first use.
template <class T>
T& CreatedOnFirstUse(std::unique_ptr<T>& object)
{
    if (!object)
        object = std::make_unique<T>();
    return *object;
}

} // namespace

SharedState::SharedState() = default;
SharedState::~SharedState() = default;

clsInstrument& SharedState::MainInstrument() { return CreatedOnFirstUse(m_mainInstrument); }
clsIntervals& SharedState::MainIntervals() { return CreatedOnFirstUse(m_mainIntervals); }
clsAlarms& SharedState::MainAlarms() { return CreatedOnFirstUse(m_mainAlarms); }
clsPowerEvents& SharedState::MainPowerEvents() { return CreatedOnFirstUse(m_mainPowerEvents); }
clsHistorys& SharedState::MainHistorys() { return CreatedOnFirstUse(m_mainHistorys); }
clsInstrument& SharedState::StoredInstrument() { return CreatedOnFirstUse(m_storedInstrument); }

bool SharedState::LiveCurrent(QvifPort::LiveReading kind, int index) const
{
    // False while no interface control is set, so a caller that runs before the window is built
    // sees no reading as current.
    return uclQvport && uclQvport->LiveReadingCurrent(kind, index);
}

std::array<float, 2> SharedState::CurrentLiveReadings()
{
    // -101 means no reading. A gas keeps it unless the control reports that gas current: with gas
    // 0 current and gas 1 not, the result is {MainInstrument().LimitValue(0), -101}.
    std::array<float, 2> readings{{-101.0f, -101.0f}};
    for (int g = 0; g < 2; ++g) {
        if (LiveCurrent(QvifPort::LiveReading::GasReadings, g))
            readings[static_cast<size_t>(g)] = MainInstrument().LimitValue(g);
    }
    return readings;
}
