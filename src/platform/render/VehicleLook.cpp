#include "platform/render/VehicleLook.h"

#include <algorithm>

namespace br {

VehicleLayout VehicleLayout::of(const VehicleLook& look) {
    VehicleLayout l;
    const float hw = look.size.x * 0.5f, front = look.size.z * 0.5f, back = -front, h = look.size.y;
    const bool small = look.size.z < 8;
    l.floor = look.coach ? 0.9f : 0.45f;
    l.screenFoot = look.coach ? 1.3f : (look.vanFront ? 1.35f : 1.0f);
    // A double-decker's lower windscreen ends at the upper deck's floor, well over the driver's
    // eye, with the display and the upper deck's front windows above it.
    l.screenTop = look.doubleDeck ? h - 1.15f : h - 0.5f;
    // The front door stands just behind the front corner, ahead of the front wheels (a van's
    // short nose leaves no room there: its door is just behind them); the middle door halfway
    // between the axles.
    const float doorWidth = small ? 0.95f : 1.2f;
    const float frontDoorFront =
        look.vanFront ? look.frontAxle - look.wheelDiameter * 0.5f - 0.15f : front - 0.3f;
    const float head = std::min(l.floor + 2.05f, look.doubleDeck ? h - 1.5f : h - 0.45f);
    l.doors.push_back({frontDoorFront, frontDoorFront - doorWidth, 0.32f, head});
    if (look.middleDoor) {
        const float mid = (look.frontAxle + look.rearAxle) * 0.5f;
        l.doors.push_back({mid + 0.6f, mid - 0.6f, 0.32f, head});
    }
    // Passenger seats in rows behind the front door, a pair a side with the aisle between.
    constexpr float kWallInside = 0.1f;
    l.seatPairWidth = (look.size.x - 0.75f) / 2;
    const float rows = static_cast<float>(std::max(1, look.seatRows));
    const float rowsFrom = std::min(l.doors.front().zBack - 0.5f, front - 2.4f);
    const float rowStep = std::max(0.75f, (rowsFrom - (back + 0.6f)) / rows);
    const float seatX = hw - kWallInside - l.seatPairWidth / 2;
    for (int r = 0; r < std::max(1, look.seatRows); ++r) {
        const float z = rowsFrom - rowStep * static_cast<float>(r);
        l.seatRows.push_back(z);
        for (float side : {-1.0f, 1.0f}) {
            bool clear = true;
            if (side > 0)
                for (size_t d = 1; d < l.doors.size(); ++d)
                    clear = clear && (z > l.doors[d].zFront + 0.2f || z < l.doors[d].zBack - 0.3f);
            if (clear) l.seatPairs.push_back({side * seatX, z});
        }
    }
    const float lampZ = front;
    l.headLamp = {hw - 0.32f, 0.78f, lampZ + 0.01f};
    l.frontIndicator = {hw - 0.1f, 0.78f, lampZ + 0.01f};
    l.tailLamp = {hw - 0.18f, 1.05f, back - 0.01f};
    l.rearIndicator = {hw - 0.18f, 1.35f, back - 0.01f};
    return l;
}

}  // namespace br
