#pragma once

namespace br {

/// What a figure (a passenger, a pedestrian, the driver, an animal) is doing, as its animator
/// says; the backend poses the figure's limbs by it.
enum class FigureAction { Standing, Walking, Running, Sitting, Lying };

}  // namespace br
