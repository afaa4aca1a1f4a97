#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace br {

/// One wheel of a vehicle: where it hangs and what it does.
struct WheelSpec {
    /// Suspension mount in the vehicle object's local space, metres (the wheel hangs below it).
    Vector3 position{0, 0, 0};
    /// Wheel radius, metres.
    float radius = 0.5f;
    /// Turned by steering.
    bool steer = false;
    /// Driven by the engine.
    bool drive = false;
    /// Held by the handbrake.
    bool handbrake = false;
};

/// Everything that makes a vehicle feel like itself, as plain values content sets per vehicle.
/// The defaults are a placeholder with no wheels; a vehicle drives once its tuning is set.
/// Units: kilograms, metres, newtons, degrees, km/h.
struct VehicleTuning {
    /// Chassis mass, kg.
    float mass = 1500;
    /// Centre of mass in the object's local space, metres; keep it low for stability.
    Vector3 centerOfMass{0, 0.4f, 0};
    std::vector<WheelSpec> wheels;

    /// Suspension length at rest below each mount, metres.
    float suspensionRestLength = 0.3f;
    /// Spring rate per kilogram of chassis (N/m/kg); sag at rest is about g / (wheels x stiffness).
    float suspensionStiffness = 30;
    /// Damping per kilogram while compressing / extending (N s/m/kg).
    float dampingCompression = 2.5f;
    float dampingRelaxation = 4.0f;
    /// Longest suspension travel, centimetres.
    float maxSuspensionTravelCm = 30;
    /// Strongest push one suspension gives, newtons (must carry its share of the mass with room).
    float maxSuspensionForce = 50000;
    /// Tyre grip: the friction impulse cap per unit of suspension load.
    float frictionSlip = 1.2f;
    /// 0 puts side forces through the centre of mass (no body roll), 1 at the contact.
    float rollInfluence = 0.1f;

    /// Engine force at full throttle, newtons (shared by the driven wheels).
    float maxEngineForce = 6000;
    /// Brake force at full brake, newtons (shared by all wheels).
    float maxBrakeForce = 12000;
    /// Handbrake force at full handbrake, newtons (shared by the handbrake wheels).
    float handbrakeForce = 8000;
    /// Rolling resistance when coasting, newtons.
    float rollingResistance = 300;
    /// Drag of the engine on the driven wheels while there is no throttle, newtons.
    float engineBrakeForce = 0;
    /// Largest road-wheel steer angle, degrees.
    float maxSteerAngle = 35;
    /// Fraction of the steer angle left at top speed (bigger vehicles turn less when fast).
    float highSpeedSteerFactor = 0.5f;
    /// How fast the road wheels turn towards the demanded angle, degrees per second.
    float steerSpeed = 120;
    /// Top speed forwards / backwards, km/h; the engine fades out over the last tenth.
    float topSpeedKmh = 120;
    float reverseTopSpeedKmh = 25;
    /// Height added when the vehicle is reset upright, metres.
    float resetLift = 0.5f;
};

}  // namespace br
