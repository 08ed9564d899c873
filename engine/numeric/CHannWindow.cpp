// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/numeric/CHannWindow.h"

#include <cmath>
#include <stdexcept>

namespace Numeric {

CHannWindow::CHannWindow(int length)
{
    // A length of 1 would divide zero by zero in the sine's argument.
    if (length < 2) {
        throw std::invalid_argument("A window needs at least 2 samples");
    }
    constexpr float kPiF = 3.1415927f;
    m_values.resize(std::size_t(length));
    for (int i = 0; i < length; ++i) {
        const float s = std::sin(kPiF * float(i) / float(length - 1));
        m_values[std::size_t(i)] = s * s;
        // Adds the stored, already rounded value in double; length 3 gives 0, 1 and nearly 0,
        // summing to about 1.
        m_sum += double(m_values[std::size_t(i)]);
    }
}

}  // namespace Numeric
