#include "autoplay/NoviceDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"

namespace br {
namespace {

// A small hash of the seed and a whole number: the same run always reacts alike.
float unitNoise(uint32_t seed, int64_t n) {
    uint32_t x = seed * 0x9E3779B1u ^ static_cast<uint32_t>(n) * 0x85EBCA77u;
    x ^= x >> 15;
    x *= 0x2C1B3C6Du;
    x ^= x >> 12;
    x *= 0x297A2D39u;
    x ^= x >> 15;
    return static_cast<float>(x & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// The novice takes a fresh look this often, seconds; each look has its own reaction time.
constexpr double kLook = 0.5;
// Seconds after which a look is forgotten.
constexpr double kForget = 1;

}  // namespace

NoviceDriver::NoviceDriver(const DriverSettings&, const NoviceSettings& settings) : m_settings(settings) {
    m_phase = unitNoise(settings.seed, -1) * 2 * Mathf::kPi;
}

DriverSettings NoviceDriver::driving(const DriverSettings& expert, const NoviceSettings& settings) {
    DriverSettings d = expert;
    d.bendHorizon = settings.sightDistance;
    d.plannedDeceleration = settings.plannedDeceleration;
    d.steerDeadband = settings.steerDeadband;
    // Looks a little further up the road than the autopilot, as a person does with a slow thumb.
    d.lookahead = expert.lookahead + 1;
    d.lookaheadSeconds = expert.lookaheadSeconds + 0.1f;
    d.brakeMargin = expert.brakeMargin + 0.4f;
    return d;
}

void NoviceDriver::reset() {
    m_seen.clear();
    m_presses.clear();
    m_race = m_brake = m_left = m_right = {};
}

void NoviceDriver::letGo(double now) {
    for (Thumb* thumb : {&m_race, &m_brake, &m_left, &m_right})
        if (thumb->down) *thumb = {false, now};
}

float NoviceDriver::reactionAt(double now) const {
    const float u = unitNoise(m_settings.seed, static_cast<int64_t>(std::floor(now / kLook)));
    return m_settings.reactionMin + (m_settings.reactionMax - m_settings.reactionMin) * u;
}

BusView NoviceDriver::perceive(const BusView& bus, double now) {
    m_seen.emplace_back(now, bus);
    const double seenAt = now - reactionAt(now);
    // Keep the newest view that is at least a reaction old (and nothing older than it).
    // A look from before a pause (a cut scene held the bus) is not what he remembers now.
    while (m_seen.size() > 1 && (m_seen[1].first <= seenAt || m_seen.front().first < now - kForget))
        m_seen.pop_front();
    // The road and the bus's place on it come in late; his own thumbs on the steering he knows.
    // He reckons the bus has rolled on straight meanwhile, as a driver expects it to.
    BusView seen = m_seen.front().second;
    const float late = static_cast<float>(now - m_seen.front().first);
    const float yaw = seen.yawDegrees * Mathf::kDeg2Rad;
    seen.position += Vector3{std::sin(yaw), 0, std::cos(yaw)} * (seen.speed * late);
    seen.steerDegrees = bus.steerDegrees;
    return seen;
}

float NoviceDriver::aimOffset(double now) const {
    if (m_settings.laneSwaySeconds <= 0) return 0;
    const double turn = 2 * Mathf::kPi * now / m_settings.laneSwaySeconds;
    return m_settings.laneError * static_cast<float>(std::sin(turn + m_phase));
}

bool NoviceDriver::mayChange(const Thumb& thumb, bool want, double now) const {
    if (thumb.down == want) return false;
    if (thumb.down) return now - thumb.since >= m_settings.shortestPress;
    if (now - thumb.since < m_settings.shortestLetGo) return false;
    return static_cast<int>(m_presses.size()) < m_settings.pressesPerSecond;
}

void NoviceDriver::set(Thumb& thumb, bool want, double now) {
    thumb.down = want;
    thumb.since = now;
    if (want) m_presses.push_back(now);
}

DrivingButtons NoviceDriver::thumbs(const DrivingButtons& wanted, double now) {
    while (!m_presses.empty() && now - m_presses.front() >= 1.0)
        m_presses.pop_front();
    // Let go first: a thumb moves off one button before it presses its partner.
    const std::pair<Thumb*, bool> each[] = {
        {&m_race, wanted.race}, {&m_brake, wanted.brake}, {&m_left, wanted.left}, {&m_right, wanted.right}};
    for (const auto& [thumb, want] : each)
        if (!want && mayChange(*thumb, want, now)) set(*thumb, want, now);
    const auto partnerUp = [this](const Thumb* thumb) {
        const Thumb* partner = thumb == &m_race    ? &m_brake
                               : thumb == &m_brake ? &m_race
                               : thumb == &m_left  ? &m_right
                                                   : &m_left;
        return !partner->down;
    };
    for (const auto& [thumb, want] : each)
        if (want && partnerUp(thumb) && mayChange(*thumb, want, now)) set(*thumb, want, now);
    return {m_race.down, m_brake.down, m_left.down, m_right.down};
}

}  // namespace br
