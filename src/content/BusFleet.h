#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace br {

/// Size class of a bus, for the garage caption and the showroom spacing.
enum class BusSizeClass { Mini, Midi, Standard, Coach };

/// The four garage ratings of a bus, each 0..100 (a rating bar shows rating / 100).
struct BusRatings {
    int speed = 50;
    int acceleration = 50;
    int petrolCapacity = 50;
    int handling = 50;
};

/// The colours a bus is painted in.
struct BusColours {
    Color body{1, 1, 1, 1};
    Color stripe{0, 0, 0, 1};
    Color windows{0.1f, 0.15f, 0.2f, 1};
};

/// The shape of a bus body, beside its size (the tuning's) and its colours.
struct BusShape {
    bool coach = false;       ///< raised floor, luggage bays, tall windscreen
    bool doubleDeck = false;  ///< two rows of windows
    bool vanFront = false;    ///< sloped bonnet
    bool middleDoor = true;   ///< a second door in the middle of the kerb side
    int seatRows = 6;         ///< rows of passenger seats drawn inside
};

/// What the vehicle physics needs to build and drive one vehicle: its size, its engine and brakes,
/// and how its steering answers the buttons.
struct BusTuning {
    float massKg = 11000;           ///< kg
    float topSpeedKmh = 80;         ///< km/h forwards
    float reverseTopSpeedKmh = 18;  ///< km/h backwards
    float engineForceN = 16000;     ///< N, total drive force at the driven wheels
    float brakeForceN = 30000;      ///< N, total service-brake force over all wheels
    float brakeRampSeconds = 0.6f;  ///< s from a touch of the brake to its full force (buses)
    float handbrakeForceN = 90000;  ///< N, the handbrake: holds a standing vehicle, locks at once
    float engineBrakeN = 5000;      ///< N, the drag of the engine while GO is let go
    float maxSteerDegrees = 35;     ///< degrees, front wheel lock
    float steerAtTopSpeed = 0.35f;  ///< fraction of the lock left at top speed
    /// Seconds a held steering button takes to turn the wheels from straight to full lock, at
    /// walking pace and at 50 km/h (the wheels go back to straight twice as fast). Buses only:
    /// the truck steers with its own controls.
    float steerSecondsSlow = 0.7f;
    float steerSecondsFast = 2.0f;
    float wheelbaseM = 6;  ///< metres, front to rear axle
    float trackM = 2.1f;   ///< metres, between the wheels of one axle
    float lengthM = 12;    ///< metres, body
    float widthM = 2.55f;  ///< metres, body
    float heightM = 3.2f;  ///< metres, body
};

/// One bus of the garage and the gameplay scene; its index in the fleet is the bus index.
struct BusEntry {
    std::string name;
    BusSizeClass sizeClass = BusSizeClass::Standard;
    BusRatings ratings;
    int price = 0;           ///< cash to buy it; 0 only for bus 0, the free bus
    int videosToUnlock = 0;  ///< completed reward videos that unlock it instead; 0 only for bus 0
    int seats = 8;           ///< seat paths inside the bus: the most passengers one level may seat
    BusColours colours;
    BusShape shape;
    BusTuning tuning;
};

/// Every bus, by bus index. Bus 0 is the free bus, always unlocked. Beside them, the animal truck
/// of the truck levels.
struct BusFleet {
    std::vector<BusEntry> buses;
    BusTuning truck;
};

/// Text names used in the fleet file ("mini", "midi", "standard", "coach").
std::string_view toString(BusSizeClass sizeClass);

}  // namespace br
