// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/present/surfacescale.h"

#include <algorithm>
#include <cmath>

namespace SurfaceScale {

namespace {
constexpr qreal kEpsilon = 1e-6;
}

int deviceToSurface(int device, qreal dpr)
{
    return static_cast<int>(std::floor((device + 0.5) / dpr + kEpsilon));
}

int surfaceToDevice(int surface, qreal dpr)
{
    return static_cast<int>(std::ceil(surface * dpr - 0.5 - kEpsilon));
}

QPoint fromWidget(QPointF position, qreal dpr)
{
    // Qt hands over the top-left corner of the device pixel under the
    // pointer, divided by the ratio.
    const auto device = [dpr](qreal logical) {
        return static_cast<int>(std::floor(logical * dpr + kEpsilon));
    };
    return {deviceToSurface(device(position.x()), dpr), deviceToSurface(device(position.y()), dpr)};
}

int wholeFactor(qreal dpr)
{
    return std::max(1, static_cast<int>(std::ceil(dpr - kEpsilon)));
}

bool isWhole(qreal dpr)
{
    return std::abs(dpr - wholeFactor(dpr)) < kEpsilon;
}

} // namespace SurfaceScale
