/*
 * Converts colours to and from hex text and rotations between Euler degrees and quaternions, and
 * supplies scalar helpers for wrapping, blending and stepping. EulerToQuat and QuatToEuler depend
 * on the same rotation order, so a change to one needs the matching change in the other.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/gtc/quaternion.hpp>

namespace pw {

bool Color::Parse(const std::string& text, Color& out) {
    if (text.size() != 7 && text.size() != 9) {
        return false;
    }
    if (text[0] != '#') {
        return false;
    }
    // Alpha starts at 255, so text with only six digits gives an opaque colour. out is written
    // only after all digits have passed.
    unsigned value[4] = {0, 0, 0, 255};
    int count = static_cast<int>(text.size() - 1) / 2;
    for (int i = 0; i < count; ++i) {
        unsigned byte = 0;
        for (int k = 0; k < 2; ++k) {
            char c = text[1 + i * 2 + k];
            unsigned digit = 0;
            if (c >= '0' && c <= '9') {
                digit = static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                digit = static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                digit = static_cast<unsigned>(c - 'A' + 10);
            } else {
                return false;
            }
            // "80" gives 8 * 16 + 0 = 128.
            byte = byte * 16 + digit;
        }
        value[i] = byte;
    }
    out = Color(value[0] / 255.0f, value[1] / 255.0f, value[2] / 255.0f, value[3] / 255.0f);
    return true;
}

std::string Color::ToHex() const {
    auto byte = [](float v) {
        // Clamping keeps each channel to two digits; 0.5 becomes 127.5, which rounds to 128 and
        // prints as 80.
        return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
    return buffer;
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
    // t is not clamped, unlike in the scalar Lerp, so values outside 0..1 extrapolate.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Quat EulerToQuat(const Vec3& degrees) {
    Quat qx = glm::angleAxis(degrees.x * Deg2Rad, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(degrees.y * Deg2Rad, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(degrees.z * Deg2Rad, Vec3(0, 0, 1));
    // Applied z first, then x, then y.
    return qy * qx * qz;
}

Vec3 QuatToEuler(const Quat& qIn) {
    Quat q = glm::normalize(qIn);
    // Inverse of qy * qx * qz.
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    // Rounding can push the value just past 1, where asin would return NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y;
    float z;
    // Beyond about 89.2 degrees of x, the y and z turns share nearly the same axis and cannot be
    // told apart. The other branch sets z to 0 and lets y carry the whole turn.
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        z = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    } else {
        y = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        z = 0.0f;
    }
    auto wrap = [](float rad) {
        float d = Repeat(rad * Rad2Deg, 360.0f);
        // Angles come back in 0..360, so -30 is returned as 330. A tiny negative such as -0.0001
        // would become 359.9999 and is snapped to 0.
        return d >= 359.9995f ? 0.0f : d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

float Repeat(float value, float length) {
    // floor makes negative values wrap upwards: Repeat(-30, 360) is -30 + 360 = 330. length must
    // be above 0. The clamp below catches rounding errors, so the result can equal length.
    float r = value - std::floor(value / length) * length;
    return std::clamp(r, 0.0f, length);
}

float DeltaAngle(float a, float b) {
    // Gives the shortest signed turn from a to b: from 350 to 10, -340 wraps to 20; from 10 to
    // 350, 340 becomes -20. A half turn stays +180.
    float d = Repeat(b - a, 360.0f);
    if (d > 180.0f) {
        d -= 360.0f;
    }
    return d;
}

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

float InverseLerp(float a, float b, float value) {
    // An empty range would divide by zero, so it yields 0 for every value.
    if (a == b) {
        return 0.0f;
    }
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target within reach prevents overshoot: MoveTowards(9, 10, 3) is 10, not 12.
    if (std::abs(target - current) <= maxDelta) {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}

} // namespace pw
