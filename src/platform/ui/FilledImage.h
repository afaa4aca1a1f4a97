#pragma once

#include "platform/ui/Image.h"

namespace br {

/// Which way a filled image fills.
enum class FillMethod { Horizontal, Vertical, Radial };

/// An image drawn only up to a fraction: gauges, progress and rating bars.
class FilledImage : public Image {
  public:
    /// Drawn fraction, 0..1 (clamped).
    float fillAmount() const { return m_fill; }
    void setFillAmount(float amount);
    FillMethod fillMethod() const { return m_method; }
    void setFillMethod(FillMethod method) { m_method = method; }

  private:
    float m_fill = 1;
    FillMethod m_method = FillMethod::Horizontal;
};

}  // namespace br
