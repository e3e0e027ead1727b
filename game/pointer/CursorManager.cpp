/*
 * Decides one frame after each press whether somebody claimed it. The public click and drag calls
 * set _clickedObject; OnFrame then either consumes that claim or shows the plain-click effect.
 * OnLateFrame starts the cooldown on a release, and CanClick reports it. ClickEffect and PlaySound
 * do the shared work of cloning and playing, while the drag calls also keep a follow effect alive
 * from DragBegin to DragEnd.
 */
#include "game/pointer/CursorManager.h"

#include "platform/anim/ParticleSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace pw::game {

PW_COMPONENT(CursorManager, Component)

namespace {
// A static inside a function is built on first use, so callers need not care about the order in
// which other statics are set up.
Ref<CursorManager>& InstanceRef() {
    static Ref<CursorManager> instance;
    return instance;
}

// Effects stand this far in front of the effect camera.
constexpr float EffectDepth = 5.0f;
} // namespace

CursorManager* CursorManager::Instance() {
    return InstanceRef().Get();
}

void CursorManager::Describe(TypeBuilder<CursorManager>& t) {
    t.Field("ClickDelay", &CursorManager::ClickDelay)
        .Field("ClickTemplate", &CursorManager::ClickTemplate)
        .Field("DestroyDelayClickTemplate", &CursorManager::DestroyDelayClickTemplate)
        .Field("PlaySoundClick", &CursorManager::PlaySoundClick)
        .Field("ClickAudio", &CursorManager::ClickAudio)
        .Field("ClickVolume", &CursorManager::ClickVolume)
        .Field("ButtonClickTemplate", &CursorManager::ButtonClickTemplate)
        .Field("DestroyDelayButtonTemplate", &CursorManager::DestroyDelayButtonTemplate)
        .Field("PlaySoundButton", &CursorManager::PlaySoundButton)
        .Field("ButtonAudio", &CursorManager::ButtonAudio)
        .Field("ButtonVolume", &CursorManager::ButtonVolume)
        .Field("IndicatorClickTemplate", &CursorManager::IndicatorClickTemplate)
        .Field("DestroyDelayIndicatorTemplate", &CursorManager::DestroyDelayIndicatorTemplate)
        .Field("PlaySoundIndicator", &CursorManager::PlaySoundIndicator)
        .Field("IndicatorAudio", &CursorManager::IndicatorAudio)
        .Field("IndicatorVolume", &CursorManager::IndicatorVolume)
        .Field("DragTemplate", &CursorManager::DragTemplate)
        .Field("StartDragTemplate", &CursorManager::StartDragTemplate)
        .Field("DestroyDelayStartDragTemplate", &CursorManager::DestroyDelayStartDragTemplate)
        .Field("EndDragTemplate", &CursorManager::EndDragTemplate)
        .Field("DestroyDelayEndDragTemplate", &CursorManager::DestroyDelayEndDragTemplate)
        .Field("PlaySoundDrag", &CursorManager::PlaySoundDrag)
        .Field("DragAudio", &CursorManager::DragAudio)
        .Field("DragVolume", &CursorManager::DragVolume)
        .Field("EffectCamera", &CursorManager::EffectCamera)
        .Field("_audioSource", &CursorManager::_audioSource);
    t.Method("ButtonClick", &CursorManager::ButtonClick)
        .Method("IndicatorClick", &CursorManager::IndicatorClick)
        .Method("DragBegin", &CursorManager::DragBegin)
        .Method("Drag", &CursorManager::Drag)
        .Method("DragEnd", &CursorManager::DragEnd)
        .Method("ClickedObject", &CursorManager::ClickedObject)
        .Method("CanClick", &CursorManager::CanClick);
}

void CursorManager::OnValidate() {
    EffectCamera = Ref<Camera>(GetObject().GetInChildren<Camera>(true));
    _audioSource = Ref<AudioSource>(Get<AudioSource>());
}

void CursorManager::OnCreate() {
    CursorManager* current = Instance();
    // The later manager leaves before it registers itself or marks its object to survive, so the
    // first one stays the instance.
    if (current != nullptr && current != this) {
        GetWorld().Destroy(&GetObject());
        return;
    }
    InstanceRef() = Ref<CursorManager>(this);
    GetWorld().Scenes().MarkSurvive(&GetObject());
    // Data written before validation existed may leave these empty.
    if (!EffectCamera) {
        EffectCamera = Ref<Camera>(GetObject().GetInChildren<Camera>(true));
    }
    if (!_audioSource) {
        _audioSource = Ref<AudioSource>(Get<AudioSource>());
    }
    GetWorld().Get<Input>();
}

Vec3 CursorManager::ToWorld(Vec2 mousePos) {
    Camera* camera = EffectCamera.Get();
    // ClickEffect has already checked for a camera when it calls this, so the fallback to the
    // origin matters to Drag, whose camera may disappear while a follow effect is alive.
    if (camera == nullptr) {
        return Vec3(0.0f);
    }
    return camera->ScreenToWorld(Vec3(mousePos, EffectDepth));
}

Object* CursorManager::ClickEffect(const AssetRef<Template>& templ, Vec2 mousePos, float lifetime) {
    // Tested before the camera because an unset template is a normal choice and must not raise the
    // missing-camera error. That error is logged once per manager, or each press would repeat it.
    if (!templ) {
        return nullptr;
    }
    if (!EffectCamera) {
        if (!_reportedNoCamera) {
            Log::Error("CursorManager on '" + GetObject().Path() + "': no EffectCamera, effects are skipped");
            _reportedNoCamera = true;
        }
        return nullptr;
    }
    Object* clone = GetWorld().Clone(*templ, ToWorld(mousePos), Quat(1.0f, 0.0f, 0.0f, 0.0f));
    // A lifetime of 0 or less schedules no destruction, so the caller decides when the clone goes;
    // DragBegin relies on this for its follow effect.
    if (clone != nullptr && lifetime > 0.0f) {
        GetWorld().Destroy(clone, lifetime);
    }
    return clone;
}

void CursorManager::PlaySound(const AssetRef<AudioClip>& clip, float volume) {
    // An unset clip is silent and raises no error, even when the source is missing too.
    if (!clip) {
        return;
    }
    AudioSource* source = _audioSource.Get();
    if (source == nullptr) {
        if (!_reportedNoSource) {
            Log::Error("CursorManager on '" + GetObject().Path() + "': no _audioSource, sounds are skipped");
            _reportedNoSource = true;
        }
        return;
    }
    // One source serves all the manager's sounds, so clip and volume are both written before each
    // Play; otherwise a sound would start with the settings of the one before it.
    source->Clip = clip;
    source->Volume = volume;
    source->Play();
}

void CursorManager::ButtonClick(Vec2 mousePos) {
    if (PlaySoundButton) {
        PlaySound(ButtonAudio, ButtonVolume);
    }
    // The claim depends on neither sound nor template: a button with both unset still suppresses
    // the plain-click effect.
    _clickedObject = true;
    ClickEffect(ButtonClickTemplate, mousePos, DestroyDelayButtonTemplate);
}

void CursorManager::IndicatorClick(Vec2 mousePos) {
    if (PlaySoundIndicator) {
        PlaySound(IndicatorAudio, IndicatorVolume);
    }
    _clickedObject = true;
    ClickEffect(IndicatorClickTemplate, mousePos, DestroyDelayIndicatorTemplate);
}

void CursorManager::DragBegin(Vec2 mousePos) {
    if (PlaySoundDrag) {
        PlaySound(DragAudio, DragVolume);
    }
    _clickedObject = true;
    ClickEffect(StartDragTemplate, mousePos, DestroyDelayStartDragTemplate);
    // A drag that began before the last one ended leaves its effect to play out.
    EndFollowEffect();
    // Lifetime 0 keeps the follow effect until EndFollowEffect removes it, however long the drag
    // lasts. Without a template this is null, and Drag then only claims the press.
    Object* follow = ClickEffect(DragTemplate, mousePos, 0.0f);
    _activeDragObject = Ref<Object>(follow);
    _activeDragParticle =
        Ref<ParticleSystem>(follow != nullptr ? follow->GetInChildren<ParticleSystem>() : nullptr);
}

void CursorManager::Drag(Vec2 mousePos, bool isMoving) {
    // Claimed even when the pointer rests, so holding a drag still does not let a plain-click
    // effect through.
    _clickedObject = true;
    ParticleSystem* particles = _activeDragParticle.Get();
    if (isMoving) {
        if (Object* follow = _activeDragObject.Get()) {
            follow->SetPosition(ToWorld(mousePos));
        }
        // Play is called only on a stopped system, so steady movement does not restart it on every
        // call.
        if (particles != nullptr && !particles->IsPlaying()) {
            particles->Play();
        }
    } else if (particles != nullptr) {
        particles->Stop();
    }
}

void CursorManager::DragEnd(Vec2 mousePos) {
    _clickedObject = true;
    // Stopped before EndFollowEffect, which clears the reference to the particle system.
    if (ParticleSystem* particles = _activeDragParticle.Get()) {
        particles->Stop();
    }
    EndFollowEffect();
    ClickEffect(EndDragTemplate, mousePos, DestroyDelayEndDragTemplate);
}

// A finished drag's follow effect is never used again: it goes once its last particles are out.
void CursorManager::EndFollowEffect() {
    Object* follow = _activeDragObject.Get();
    if (follow != nullptr) {
        ParticleSystem* particles = _activeDragParticle.Get();
        // A particle lifetime of 2 keeps the object 2 more seconds; a negative lifetime or no
        // particle system gives 0. Both references are cleared at once, so a later Drag cannot
        // move an effect that is playing out.
        float remaining = particles != nullptr ? std::max(particles->Lifetime, 0.0f) : 0.0f;
        GetWorld().Destroy(follow, remaining);
    }
    _activeDragObject.Reset();
    _activeDragParticle.Reset();
}

void CursorManager::ClickedObject() {
    _clickedObject = true;
}

void CursorManager::OnFrame() {
    // A manager that is not the instance must not answer presses, or one press would show two
    // effects.
    if (!IsInstance()) {
        return;
    }
    Input& input = GetWorld().Get<Input>();
    // For a press in frame 10, the last line of this method sets _clickedLastFrame, handlers may
    // claim the press during that frame, and frame 11 lands here. A claim is cleared without an
    // effect; otherwise the plain-click effect appears at the pointer's position in frame 11.
    if (_clickedLastFrame) {
        if (_clickedObject) {
            _clickedObject = false;
        } else {
            ClickEffect(ClickTemplate, input.PointerPosition(), DestroyDelayClickTemplate);
            if (PlaySoundClick) {
                PlaySound(ClickAudio, ClickVolume);
            }
        }
    }
    // Written last, because the check above needs the value from the previous frame.
    _clickedLastFrame = input.ButtonDown();
}

// Late hooks run after every pointer handler of the frame, so the releasing press still counts.
void CursorManager::OnLateFrame() {
    if (!IsInstance()) {
        return;
    }
    // Testing _canClick keeps cooldowns from overlapping: with ClickDelay 0.5, a release at 10.0
    // blocks clicks until about 10.5, and another at 10.2 neither restarts nor extends that.
    if (_canClick && GetWorld().Get<Input>().ButtonUp()) {
        StartRoutine(Cooldown());
    }
}

Routine CursorManager::Cooldown() {
    _canClick = false;
    co_await WaitSeconds(ClickDelay);
    _canClick = true;
}

} // namespace pw::game
