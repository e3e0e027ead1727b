#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/render/Camera.h"
#include "platform/sound/AudioClip.h"
#include "platform/sound/AudioSource.h"

namespace pw {
class ParticleSystem;
}

namespace pw::game {

// Visible and audible feedback for every press of the pointer: a plain-click effect for presses
// nobody claims, a button effect for UI buttons, an indicator effect for hint objects, and start,
// follow and end effects for drags. Effects are templates cloned at the pointer as seen by the
// effect camera, 5 units in front of it. After each release a cooldown of ClickDelay seconds
// blocks clickable scene objects (CanClick reads false).
//
// A plain-click effect shows one frame after its press: the pointer handlers of the pressed
// object have that frame to claim the press (ButtonClick, IndicatorClick, Drag*, ClickedObject).
// A claim stays until the frame after the next press consumes it.
//
// The single instance survives scene loads; a later one destroys its own object.
class CursorManager : public Component {
    PW_TYPE(CursorManager)
public:
    // The live instance, or nullptr.
    static CursorManager* Instance();

    // Seconds of the click cooldown after each release; default 0.
    float ClickDelay = 0.0f;

    // Each effect: its template (none: no effect) and its lifetime in seconds (0 or less keeps
    // it until its scene ends); each sound: whether it plays, its clip and its volume (0.5).
    AssetRef<Template> ClickTemplate;
    float DestroyDelayClickTemplate = 0.0f;
    bool PlaySoundClick = false;
    AssetRef<AudioClip> ClickAudio;
    float ClickVolume = 0.5f;

    AssetRef<Template> ButtonClickTemplate;
    float DestroyDelayButtonTemplate = 0.0f;
    bool PlaySoundButton = false;
    AssetRef<AudioClip> ButtonAudio;
    float ButtonVolume = 0.5f;

    AssetRef<Template> IndicatorClickTemplate;
    float DestroyDelayIndicatorTemplate = 0.0f;
    bool PlaySoundIndicator = false;
    AssetRef<AudioClip> IndicatorAudio;
    float IndicatorVolume = 0.5f;

    // Follows the pointer during a drag; expected to carry a particle system, which runs while
    // the pointer moves.
    AssetRef<Template> DragTemplate;
    AssetRef<Template> StartDragTemplate;
    float DestroyDelayStartDragTemplate = 0.0f;
    AssetRef<Template> EndDragTemplate;
    float DestroyDelayEndDragTemplate = 0.0f;
    bool PlaySoundDrag = false; // plays DragAudio when a drag starts
    AssetRef<AudioClip> DragAudio;
    float DragVolume = 0.5f;

    // The camera among the manager's children that maps pointer positions into the world, and
    // the manager's own sound source. Filled in when validated (and at creation when empty).
    Ref<Camera> EffectCamera;
    Ref<AudioSource> _audioSource;

    static void Describe(TypeBuilder<CursorManager>& t);

    // mousePos: the pointer's screen position in pixels.
    void ButtonClick(Vec2 mousePos);
    void IndicatorClick(Vec2 mousePos);
    void DragBegin(Vec2 mousePos);
    void Drag(Vec2 mousePos, bool isMoving);
    void DragEnd(Vec2 mousePos);
    // Claims the press without any effect.
    void ClickedObject();
    // False during the click cooldown.
    bool CanClick() const { return _canClick; }

    // Clones the template at the world point of the screen position (depth 5), with no
    // rotation; destroys it after lifetime seconds when lifetime > 0. Nullptr without a template.
    Object* ClickEffect(const AssetRef<Template>& templ, Vec2 mousePos, float lifetime);
    // Plays the clip on the manager's source at the volume, replacing what it plays.
    void PlaySound(const AssetRef<AudioClip>& clip, float volume);

    // The current drag-follow effect, or nullptr.
    Object* ActiveDragObject() const { return _activeDragObject.Get(); }
    bool IsClaimed() const { return _clickedObject; }

    void OnCreate() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnValidate() override;

private:
    bool IsInstance() const { return Instance() == this; }
    Vec3 ToWorld(Vec2 mousePos);
    Routine Cooldown();
    void EndFollowEffect();

    bool _canClick = true;
    bool _clickedLastFrame = false;
    bool _clickedObject = false;
    Ref<Object> _activeDragObject;
    Ref<ParticleSystem> _activeDragParticle;
    bool _reportedNoCamera = false;
    bool _reportedNoSource = false;
};

} // namespace pw::game
