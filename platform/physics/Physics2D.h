#pragma once

#include "platform/core/Ray.h"
#include "platform/core/World.h"
#include "platform/physics/Contact.h"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

class b2World;
class b2Body;
class b2Contact;

namespace pw {

class Collider2D;
class Rigidbody2D;
class Joint2D;
class BoxCollider;

// One hit of a 2D ray cast or point query. Empty (false) when nothing was hit.
struct RayHit2D {
    Collider2D* Collider = nullptr;
    Vec2 Point{0.0f};  // world position of the hit (the query point for point queries)
    Vec2 Normal{0.0f}; // surface normal at the hit; zero when the ray starts inside
    float Distance = 0.0f;
    explicit operator bool() const { return Collider != nullptr; }
};

// A hit of a world ray on a 3D box collider.
struct BoxHit {
    BoxCollider* Collider = nullptr;
    Vec3 Point{0.0f};
    float Distance = 0.0f;
};

// The 2D physics world of a World, on Box2D. Bodies, colliders and joints register themselves
// when enabled. Each fixed step (0.02 s by default) it applies changed designer fields, moves
// bodies whose objects were moved by code, simulates, writes the bodies' poses back to their
// objects, and then delivers contact and trigger messages, queued, in the order the contacts
// began or ended, then the stay messages. Messages go to the enabled components of the
// collider's object and, when different, of its body's object. Gravity is (0, -9.81).
class Physics2D : public Service {
public:
    static constexpr int ServicePriority = 100;

    static constexpr float Unlimited = std::numeric_limits<float>::infinity();
    static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;

    explicit Physics2D(World& world);
    ~Physics2D() override;
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);
    // Bodies at rest for half a second sleep until something touches or moves them (default on).
    void SetSleepingAllowed(bool allowed);

    // Every layer but "PointerSkip": the mask queries use unless told otherwise.
    std::uint32_t DefaultLayers() const;
    // The mask of the named layers; an unknown name logs an error and adds nothing.
    std::uint32_t LayerMask(std::initializer_list<std::string_view> names) const;

    // The first collider along the ray within distance (units); a ray starting inside a
    // collider hits it at distance 0. A zero direction is a point query at origin.
    RayHit2D RayCast(Vec2 origin, Vec2 direction, float distance = Unlimited, std::uint32_t layerMask = 0);
    // Every collider along the ray, nearest first, each once. layerMask 0 means DefaultLayers().
    std::vector<RayHit2D> RayCastAll(Vec2 origin, Vec2 direction, float distance = Unlimited,
                                     std::uint32_t layerMask = 0);
    // Every 2D collider that a world ray crosses (each collider lies in the plane z of its
    // object), nearest along the ray first; distance is along the ray.
    std::vector<RayHit2D> CollidersUnderRay(const Ray& ray, float distance = Unlimited,
                                            std::uint32_t layerMask = 0);
    // Enabled 3D box colliders crossed by the ray, nearest first.
    std::vector<BoxHit> BoxesUnderRay(const Ray& ray, float distance = Unlimited,
                                      std::uint32_t layerMask = 0);
    // The first (oldest) collider containing the point, or nullptr.
    Collider2D* OverlapPoint(Vec2 point, std::uint32_t layerMask = 0);
    std::vector<Collider2D*> OverlapPointAll(Vec2 point, std::uint32_t layerMask = 0);

    // A debug ray for this frame, from origin along direction (its length is the ray's), pushed
    // into the DebugLines overlay: drawn over the scene in development builds.
    void DrawRay(Vec2 origin, Vec2 direction, Color tint = Color::White());

    // Applies changed fields and moved transforms now (the step and the queries do it anyway).
    void Sync();

    void OnPhysicsStep(float dt) override;

    // For the physics components.
    b2World& Box2D() { return *_world; }
    // The static body that joints without a connected body hold on to, made when first needed.
    b2Body* Ground();
    std::int64_t StepCount() const { return _stepCount; }
    World& GetWorld() { return _owner; }
    void Add(Rigidbody2D& body);
    void Remove(Rigidbody2D& body);
    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);
    void Add(Joint2D& joint);
    void Remove(Joint2D& joint);
    void Add(BoxCollider& box);
    void Remove(BoxCollider& box);
    std::uint32_t CollisionMask(int layer) const;
    std::uint64_t NextSerial() { return ++_serial; }
    // Called by Box2D's listeners.
    void ContactBegan(b2Contact& contact);
    void ContactEnded(b2Contact& contact);

private:
    class Listener;
    struct Event;
    // Queues the message of a contact that began or ended, with both sides kept alive until sent.
    void PushContactEvent(b2Contact& contact, Collider2D& a, Collider2D& b, bool began);
    struct Pair {
        int Count = 0;
        std::int64_t StayStep = -1;
    };
    // The collider pairs in touch, by their serials: open addressing, so that contacts coming
    // and going allocate nothing once the table has grown to the scene.
    class PairTable {
    public:
        Pair* Find(std::uint64_t key);
        Pair& Insert(std::uint64_t key); // the pair of that key, made when missing
        void Erase(std::uint64_t key);
        // Room for that many pairs without growing.
        void Reserve(std::size_t pairs);
        std::size_t Size() const { return _count; }

    private:
        struct Slot {
            std::uint64_t Key = 0; // 0: empty (serials start at 1)
            Pair Value;
        };
        std::size_t Home(std::uint64_t key) const;
        void Grow(std::size_t size);
        std::vector<Slot> _slots;
        std::size_t _count = 0;
    };
    struct Stay;
    struct Order {
        int Depth;
        std::size_t Index;
        Rigidbody2D* Body;
    };

    std::uint32_t Mask(std::uint32_t layerMask) const { return layerMask == 0 ? DefaultLayers() : layerMask; }
    void SyncTransforms();
    void WriteBack();
    void Deliver();
    bool AnyReceiver();
    void Send(const Event& e, bool first);
    void SendTo(Collider2D& self, Collider2D& other, bool trigger, int message, const Contact& contact);

    World& _owner;
    std::unique_ptr<b2World> _world;
    std::unique_ptr<Listener> _listener;
    b2Body* _ground = nullptr;
    std::vector<Rigidbody2D*> _bodies;
    std::vector<Collider2D*> _colliders;
    std::vector<Joint2D*> _joints;
    std::vector<BoxCollider*> _boxes;
    std::vector<Event> _events;
    std::vector<Event> _delivering;
    std::vector<Stay> _stays;
    std::vector<std::shared_ptr<Component>> _receivers; // of the message being sent
    std::vector<Order> _order;                          // the write-back order
    PairTable _pairs;
    bool _anyReceiver = false; // whether a collider's objects hold a component for messages
    bool _received = false;    // whether a message of this step reached a component
    std::uint64_t _serial = 0;
    std::int64_t _stepCount = 0;
    float _dt = 0.02f;
};

} // namespace pw
