/*
 * Runs a shake as a coroutine that zeroes the gravity scales, pushes the body back and forth and
 * then restores them. The first frame stores those scales, so it must run before a shake does.
 * Presses and drags both go through ApplyShake, which starts no second routine while one is
 * running.
 */
#include "game/pointer/DraggableShaker.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace pw::game {

PW_COMPONENT(DraggableShaker, Component)

void DraggableShaker::Describe(TypeBuilder<DraggableShaker>& t) {
    t.Field("ApplyOnDrag", &DraggableShaker::ApplyOnDrag)
        .Field("_shakeVector", &DraggableShaker::_shakeVector)
        .Field("_shakeMoves", &DraggableShaker::_shakeMoves)
        .Field("_duration", &DraggableShaker::_duration)
        .Field("_shakeCurve", &DraggableShaker::_shakeCurve)
        .Field("_affectedRigidbodies", &DraggableShaker::_affectedRigidbodies);
    t.Method("ApplyShake", &DraggableShaker::ApplyShake)
        .Method("HandleOnDrag", &DraggableShaker::HandleOnDrag);
}

void DraggableShaker::OnFirstFrame() {
    _rb = Ref<Rigidbody2D>(Get<Rigidbody2D>());
    if (!_rb) {
        Log::Error("DraggableShaker on '" + GetObject().Path() + "' needs a Rigidbody2D on its object");
    } else {
        _cachedGravityScale = _rb->GravityScale;
    }
    _cachedGravityscales.clear();
    for (const Ref<Rigidbody2D>& body : _affectedRigidbodies) {
        // An empty entry still adds a value, so index i here matches index i in
        // _affectedRigidbodies when Shake restores the scales.
        _cachedGravityscales.push_back(body ? body->GravityScale : 1.0f);
    }
    GetWorld().Get<Input>();
}

void DraggableShaker::OnFrame() {
    if (_isActive && !ApplyOnDrag && GetWorld().Get<Input>().ButtonDown()) {
        CallLater("ApplyShake", 0.1f);
    }
}

void DraggableShaker::ApplyShake() {
    if (_isActive && !_isShaking && _rb) {
        StartRoutine(Shake());
    }
}

void DraggableShaker::HandleOnDrag() {
    if (ApplyOnDrag && _isActive) {
        ApplyShake();
    }
    // Flips on every call, whether or not a shake started: from the active state, calls 1 and 3
    // can shake and call 2 cannot.
    _isActive = !_isActive;
}

Routine DraggableShaker::Shake() {
    _isShaking = true;
    float d = 1.0f;
    int n = 0;
    float a = 0.5f;
    // With the defaults, push 1 is (5, 7.5) at progress 0 and push 2 is (-10, -15) at progress
    // 0.5, each followed by a wait of 0.375 s. A count of zero skips the loop and so the divisions
    // by it.
    while (n < _shakeMoves) {
        if (_rb) {
            _rb->GravityScale = 0.0f;
        }
        for (const Ref<Rigidbody2D>& body : _affectedRigidbodies) {
            if (body) {
                body->GravityScale = 0.0f;
            }
        }
        float progress = static_cast<float>(n) / static_cast<float>(_shakeMoves);
        if (_rb) {
            _rb->AddForce(_shakeVector * d * a * _shakeCurve.Evaluate(progress), ForceMode::Force);
        }
        a = 1.0f;
        d = -d;
        ++n;
        co_await WaitSeconds(_duration / static_cast<float>(_shakeMoves));
    }
    // The second bound skips bodies added to the list after the first frame, which have no stored
    // scale.
    for (std::size_t i = 0; i < _affectedRigidbodies.size() && i < _cachedGravityscales.size(); ++i) {
        if (Rigidbody2D* body = _affectedRigidbodies[i].Get()) {
            body->GravityScale = _cachedGravityscales[i];
        }
    }
    if (_rb) {
        _rb->GravityScale = _cachedGravityScale;
    }
    _isShaking = false;
}

} // namespace pw::game
