/*
 * Turns what the driver sees of the bus into the four buttons to hold this frame. drive() finds
 * the bus on the route, aims at a point ahead, plans a speed for the bends and the stop, and lets
 * buttonsFor() close the gap to both; driveTowards() shares the steering and button steps but not
 * the route. start() comes before the first drive() on a route, because drive() searches only near
 * the progress kept from the call before.
 */
#include "autoplay/AutopilotDriver.h"

#include <algorithm>
#include <cmath>

namespace br {
namespace {

Vector3 headingOf(float yawDegrees) {
    const float yaw = yawDegrees * Mathf::kDeg2Rad;
    return {std::sin(yaw), 0, std::cos(yaw)};
}

// How far back and forth the driver looks for his place on the route each frame, metres.
constexpr float kSearchBehind = 15;
// The short window keeps a route that passes close to itself from pulling the bus's place onto
// another stretch.
constexpr float kSearchAhead = 40;

float lookaheadFor(float speed, const DriverSettings& settings) {
    return settings.lookahead + std::max(speed, 0.0f) * settings.lookaheadSeconds;
}

}  // namespace

float AutopilotDriver::lookahead(float speed) const {
    return lookaheadFor(speed, m_settings);
}

void AutopilotDriver::start(const AutopilotRoute& route, const BusView& bus) {
    const AutopilotRoute::Place here = route.locate(bus.position);
    m_s = here.s;
    m_lateral = here.lateral;
    m_arrived = false;
}

float AutopilotDriver::steerTowards(const BusView& bus, const Vector3& aim, float wheelbase, float maxSteer) {
    const Vector3 forward = headingOf(bus.yawDegrees);
    const Vector3 right{forward.z, 0, -forward.x};
    const Vector3 rear = bus.position - forward * (wheelbase * 0.5f);
    Vector3 to = aim - rear;
    to.y = 0;
    const float distance = glm::length(to);
    if (distance < 1e-3f) return 0;
    const float alpha = std::atan2(glm::dot(to, right), glm::dot(to, forward));
    // Aiming behind the bus: turn as hard as possible towards it.
    if (std::fabs(alpha) > Mathf::kPi * 0.5f) return alpha > 0 ? maxSteer : -maxSteer;
    // The arc leaves the rear axle along the heading and passes through the aim. At 10 m and 30
    // degrees its curvature is 0.1 per metre, and a 5.9 m wheelbase then needs about 30.5 degrees
    // of steer.
    const float curvature = 2 * std::sin(alpha) / distance;
    const float steer = std::atan(wheelbase * curvature) * Mathf::kRad2Deg;
    return std::clamp(steer, -maxSteer, maxSteer);
}

float AutopilotDriver::plannedSpeed(const AutopilotRoute& route, float s, float stopAt,
                                    const DriverSettings& settings) {
    const float decel2 = 2 * settings.plannedDeceleration;
    float speed = settings.cruiseSpeed;
    // The range starts a little behind the bus so that a corner just passed still limits the speed
    // while the bus is turning through it.
    for (const AutopilotRoute::Bend& bend : route.bends(s - settings.lookahead, s + settings.bendHorizon)) {
        if (bend.degrees < 1) continue;
        // With the default settings a 45 degree corner gives a radius of 17.8 m and about 5.7 m/s;
        // 30 m before it the plan allows about 10.3 m/s.
        const float radius = settings.cornerRadiusPerRadian / (bend.degrees * Mathf::kDeg2Rad);
        const float bendSpeed = std::sqrt(settings.cornerGrip * radius);
        // The turn begins about a look-ahead before the corner.
        const float before = std::max(bend.s - s - lookaheadFor(bendSpeed, settings), 0.0f);
        speed = std::min(speed, std::sqrt(bendSpeed * bendSpeed + decel2 * before));
    }
    if (std::isfinite(stopAt)) {
        const float left = stopAt - s;
        // A stop already overrun gives 0 as well. Short of the tolerance the creep speed keeps the
        // bus moving; by default it takes over 0.75 m before the point.
        if (left <= settings.stopTolerance) return 0;
        speed = std::min(speed, std::max(settings.creepSpeed, std::sqrt(decel2 * left)));
    }
    return speed;
}

DrivingButtons AutopilotDriver::buttonsFor(const BusView& bus, float wantedSpeed, float wantedSteer,
                                           const DriverSettings& settings) {
    DrivingButtons b;
    if (wantedSteer > bus.steerDegrees + settings.steerDeadband) b.right = true;
    if (wantedSteer < bus.steerDegrees - settings.steerDeadband) b.left = true;
    if (wantedSpeed <= 0) {
        // Standing still: hold the brake.
        b.brake = true;
    } else if (bus.speed < wantedSpeed - settings.raceMargin) {
        // With 10 m/s wanted and the default margins, race is held below 9.7 and brake above 10.8;
        // in between the bus rolls.
        b.race = true;
    } else if (bus.speed > wantedSpeed + settings.brakeMargin) {
        b.brake = true;
    }
    return b;
}

DrivingButtons AutopilotDriver::drive(const AutopilotRoute& route, const BusView& bus, float stopAt) {
    const AutopilotRoute::Place here = route.locate(bus.position, m_s - kSearchBehind, m_s + kSearchAhead);
    m_s = here.s;
    m_lateral = here.lateral;
    const float ahead = m_s + lookahead(bus.speed);
    Vector3 aim = route.pointAt(ahead);
    if (m_aimOffset != 0) {
        const Vector3 along = route.directionAt(ahead);
        aim += Vector3{along.z, 0, -along.x} * m_aimOffset;
    }
    m_wantedSteer = steerTowards(bus, aim, m_settings.wheelbase, m_settings.maxSteerDegrees);
    m_wantedSpeed = plannedSpeed(route, m_s, stopAt, m_settings);
    // The exact comparison works because plannedSpeed() returns a literal 0 at the stop.
    m_arrived = m_wantedSpeed == 0 && std::fabs(bus.speed) < 0.2f;
    DrivingButtons b = buttonsFor(bus, m_wantedSpeed, m_wantedSteer, m_settings);
    // Past the stopping point: brake, do not steer the standing bus.
    if (m_wantedSpeed == 0 && std::fabs(bus.speed) < 0.5f) b.left = b.right = false;
    return b;
}

// Progress and lateral stay as the last start() or drive() left them.
DrivingButtons AutopilotDriver::driveTowards(const Vector3& target, const BusView& bus, float speed) {
    m_wantedSteer = steerTowards(bus, target, m_settings.wheelbase, m_settings.maxSteerDegrees);
    m_wantedSpeed = speed;
    m_arrived = false;
    return buttonsFor(bus, m_wantedSpeed, m_wantedSteer, m_settings);
}

}  // namespace br
