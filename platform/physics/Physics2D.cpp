#include "platform/physics/Physics2D.h"

#include "platform/core/DebugLines.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Joint2D.h"
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cmath>

namespace pw {

namespace {

// RayCastAll cuts its reach to this, since the default distance is infinity and Box2D needs a
// finite end point.
constexpr float LongestRay = 1.0e5f;

// The component pointer travels in the fixture's user data as an integer; a fixture carrying 0
// there gives nullptr.
Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// The smaller serial goes into the upper half, so the order of the arguments does not matter:
// serials 3 and 7 give (3 << 32) ^ 7 either way round. Begin, end and stay must all find the same
// entry, whichever fixture Box2D calls A.
std::uint64_t PairKey(const Collider2D& a, const Collider2D& b) {
    std::uint64_t x = a.Serial();
    std::uint64_t y = b.Serial();
    return x < y ? (x << 32) ^ y : (y << 32) ^ x;
}

// The collider must already be owned by a shared_ptr, or shared_from_this throws. The extra owner
// keeps its memory valid while an event waits, even if a receiver destroys the collider.
std::shared_ptr<Collider2D> Keep(Collider2D* c) {
    return std::static_pointer_cast<Collider2D>(c->shared_from_this());
}

// A layer outside 0 to 31 has no bit, so such a collider is not found even with AllLayers. The
// range test has to come before the shift, which is undefined for such counts. Layer 3 is tested
// with 1 << 3 = 8.
bool InMask(const Collider2D& c, std::uint32_t mask) {
    int layer = c.GetObject().Layer();
    return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

// A collider without fixtures takes no part in the simulation, so it counts as out of play even
// while its component is enabled.
bool Live(const Collider2D& c) {
    return !c.IsDestroyed() && c.IsActiveAndEnabled() && !c.Fixtures().empty();
}

} // namespace

Object* Contact::GetObject() const {
    return Collider != nullptr ? &Collider->GetObject() : nullptr;
}

// A contact that began or ended, with what the receivers need, taken when it happened.
struct Physics2D::Event {
    bool Began = true;
    bool Trigger = false;
    // Owning pointers, because a receiver of an earlier event may destroy these and Send still
    // reads their state.
    std::shared_ptr<Collider2D> A;
    std::shared_ptr<Collider2D> B;
    std::shared_ptr<Object> ObjectA;
    std::shared_ptr<Object> ObjectB;
    // Read in the callback: by the time of delivery the solver may have changed the bodies'
    // velocities.
    Vec2 VelocityA{0.0f};
    Vec2 VelocityB{0.0f};
    // Two slots are enough, as a Box2D manifold has at most two points. Triggers leave PointCount
    // at 0.
    ContactPoint2D Points[2]; // normals from A towards B
    int PointCount = 0;
};

// Adapter between Box2D's three callback interfaces and the components. The world keeps plain
// pointers to it, so it must stay alive for as long as it is registered.
class Physics2D::Listener : public b2ContactListener, public b2DestructionListener, public b2ContactFilter {
public:
    explicit Listener(Physics2D& physics) : _physics(physics) {}
    // This override replaces Box2D's own filter, so the category, mask and group bits of fixtures
    // have no effect. Only A's mask is looked up, and Box2D picks which fixture is A, so
    // IgnoreCollision has to be symmetric.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        Collider2D* ca = ColliderOf(a);
        Collider2D* cb = ColliderOf(b);
        if (ca == nullptr || cb == nullptr) {
            return true;
        }
        int lb = cb->GetObject().Layer();
        // A layer without a bit collides with everything: B's is let through here, and
        // CollisionMask returns AllLayers for A's. With B on layer 5 the bit tested is 32.
        return lb < 0 || lb >= 32 || (_physics.CollisionMask(ca->GetObject().Layer()) & (1u << lb)) != 0;
    }
    void BeginContact(b2Contact* contact) override { _physics.ContactBegan(*contact); }
    void EndContact(b2Contact* contact) override { _physics.ContactEnded(*contact); }
    // Box2D calls the two SayGoodbye methods for joints and fixtures that go because their body
    // goes, not after a direct DestroyJoint or DestroyFixture. Without them the components would
    // keep dangling pointers.
    void SayGoodbye(b2Joint* joint) override {
        if (auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) {
            j->JointGone();
        }
    }
    void SayGoodbye(b2Fixture* fixture) override {
        if (Collider2D* c = ColliderOf(fixture)) {
            c->FixtureGone(fixture);
        }
    }

private:
    Physics2D& _physics;
};

// A touching pair's stay message, taken after the step (complete before the constructor, which
// makes the vector of them).
struct Physics2D::Stay {
    std::shared_ptr<Collider2D> A, B;
    bool Trigger = false;
    Vec2 VelocityA{0.0f}, VelocityB{0.0f};
    ContactPoint2D Points[2];
    int PointCount = 0;
};

Physics2D::Physics2D(World& world) : _owner(world) {
    _world = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
    _listener = std::make_unique<Listener>(*this);
    _world->SetContactListener(_listener.get());
    _world->SetDestructionListener(_listener.get());
    _world->SetContactFilter(_listener.get());
}

b2Body* Physics2D::Ground() {
    if (_ground == nullptr) {
        b2BodyDef ground;
        _ground = _world->CreateBody(&ground);
    }
    return _ground;
}

Physics2D::~Physics2D() {
    // Scenes are unloaded before services go, so every component has let go by now.
    _world->SetContactListener(nullptr);
    // _listener is declared after _world and is therefore destroyed first, so the world must not
    // hold pointers to it any longer.
    _world->SetDestructionListener(nullptr);
    _world->SetContactFilter(nullptr);
    // Queued events may be the last owners of colliders and objects; they are released while
    // _world still exists.
    _events.clear();
}

Vec2 Physics2D::Gravity() const {
    b2Vec2 g = _world->GetGravity();
    return {g.x, g.y};
}

void Physics2D::SetGravity(Vec2 gravity) {
    _world->SetGravity(b2Vec2(gravity.x, gravity.y));
}

void Physics2D::SetSleepingAllowed(bool allowed) {
    _world->SetAllowSleeping(allowed);
}

// LayerOf is negative when the project lacks the layer, and then nothing is left out, since a
// shift by a negative count is undefined. With the layer at 2 the result is 0xFFFFFFFB.
std::uint32_t Physics2D::DefaultLayers() const {
    int ignore = _owner.Project().LayerOf("PointerSkip");
    return ignore < 0 ? AllLayers : AllLayers & ~(1u << ignore);
}

// When no name is known the result is 0, which the queries read as DefaultLayers() and not as no
// layers.
std::uint32_t Physics2D::LayerMask(std::initializer_list<std::string_view> names) const {
    std::uint32_t mask = 0;
    for (std::string_view name : names) {
        int layer = _owner.Project().LayerOf(name);
        if (layer < 0) {
            Log::Error("Physics2D: unknown layer \"" + std::string(name) + "\"");
            continue;
        }
        mask |= 1u << layer;
    }
    return mask;
}

// IgnoreCollision has a set bit for each layer to ignore, and the inversion makes set bits mean
// collide: a value of 4 gives a mask without layer 2.
std::uint32_t Physics2D::CollisionMask(int layer) const {
    if (layer < 0 || layer >= 32) {
        return AllLayers;
    }
    return ~_owner.Project().IgnoreCollision[layer];
}

// The registration lists hold plain pointers, so a component has to remove itself before it is
// destroyed. Erasing keeps the others in the order they registered.
void Physics2D::Add(Rigidbody2D& body) {
    _bodies.push_back(&body);
}
void Physics2D::Remove(Rigidbody2D& body) {
    std::erase(_bodies, &body);
}
void Physics2D::Add(Collider2D& collider) {
    _colliders.push_back(&collider);
}
void Physics2D::Remove(Collider2D& collider) {
    std::erase(_colliders, &collider);
}
void Physics2D::Add(Joint2D& joint) {
    _joints.push_back(&joint);
}
void Physics2D::Remove(Joint2D& joint) {
    std::erase(_joints, &joint);
}
void Physics2D::Add(BoxCollider& box) {
    _boxes.push_back(&box);
}
void Physics2D::Remove(BoxCollider& box) {
    std::erase(_boxes, &box);
}

void Physics2D::Sync() {
    for (Rigidbody2D* b : _bodies) {
        b->ApplySettings();
    }
    SyncTransforms();
    // By index: nothing here registers or removes components, and a list that grew anyway
    // is still walked safely.
    // Whether any collider could take a stay message is found here too, while each collider is
    // fresh in the cache; only messages can change it before the step's stays are sent.
    bool anyReceiver = false;
    for (std::size_t i = 0; i < _colliders.size(); ++i) {
        if (Rigidbody2D* owner = _colliders[i]->Reconcile()) {
            owner->MassChanged();
        }
        anyReceiver = _colliders[i]->HasReceivers() || anyReceiver;
    }
    _anyReceiver = anyReceiver;
    for (Rigidbody2D* b : _bodies) {
        b->ApplyMass();
    }
    for (std::size_t i = 0; i < _joints.size(); ++i) {
        _joints[i]->Reconcile();
    }
}

// Bodies go first, so that colliders follow with their bodies already in place.
void Physics2D::SyncTransforms() {
    for (Rigidbody2D* b : _bodies) {
        b->FollowObject();
    }
    for (Collider2D* c : _colliders) {
        c->FollowObject();
    }
}

void Physics2D::OnPhysicsStep(float dt) {
    _dt = dt;
    Sync();
    for (Rigidbody2D* b : _bodies) {
        b->BeforeStep(dt);
    }
    // Room for what a step can bring, so that a settled scene allocates nothing from step to
    // step: a pair begins or ends touching at most once a step, so the messages of a step are
    // about twice the touching pairs at most; both are sized ahead, by powers of two.
    _pairs.Reserve(2 * _pairs.Size());
    std::size_t room = std::bit_ceil(2 * _pairs.Size() + 64);
    if (_events.capacity() < room) {
        _events.reserve(room);
    }
    if (_delivering.capacity() < room) {
        _delivering.reserve(room);
    }
    _world->Step(dt, 8, 3);
    ++_stepCount;
    for (Rigidbody2D* b : _bodies) {
        b->AfterStep();
    }
    WriteBack();
    Deliver();
}

bool Physics2D::AnyReceiver() {
    bool any = false;
    for (Collider2D* c : _colliders) {
        any = c->HasReceivers() || any;
    }
    return any;
}

void Physics2D::WriteBack() {
    // Parents first: moving a parent moves its children, which are then set where they belong.
    // A body's write moves only its own object and what lies below, so each records its pose
    // right after its write. Equal depths keep the registration order.
    _order.clear();
    bool sorted = true;
    for (std::size_t i = 0; i < _bodies.size(); ++i) {
        int depth = 0;
        for (Object* o = _bodies[i]->GetObject().Parent(); o != nullptr; o = o->Parent()) {
            ++depth;
        }
        sorted = sorted && (_order.empty() || _order.back().Depth <= depth);
        _order.push_back(Order{depth, i, _bodies[i]});
    }
    if (!sorted) {
        std::sort(_order.begin(), _order.end(), [](const Order& x, const Order& y) {
            return x.Depth != y.Depth ? x.Depth < y.Depth : x.Index < y.Index;
        });
    }
    for (const Order& o : _order) {
        o.Body->WriteToObject();
    }
}

// ---- The table of touching pairs.

std::size_t Physics2D::PairTable::Home(std::uint64_t key) const {
    // A 64-bit mix, so that neighbouring serials spread over the table.
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdull;
    key ^= key >> 33;
    return static_cast<std::size_t>(key) & (_slots.size() - 1);
}

Physics2D::Pair* Physics2D::PairTable::Find(std::uint64_t key) {
    if (_slots.empty()) {
        return nullptr;
    }
    for (std::size_t i = Home(key);; i = (i + 1) & (_slots.size() - 1)) {
        if (_slots[i].Key == key) {
            return &_slots[i].Value;
        }
        if (_slots[i].Key == 0) {
            return nullptr;
        }
    }
}

Physics2D::Pair& Physics2D::PairTable::Insert(std::uint64_t key) {
    if (Pair* found = Find(key)) {
        return *found;
    }
    if ((_count + 1) * 2 > _slots.size()) {
        Grow(_slots.size() * 2);
    }
    std::size_t i = Home(key);
    while (_slots[i].Key != 0) {
        i = (i + 1) & (_slots.size() - 1);
    }
    _slots[i].Key = key;
    _slots[i].Value = Pair{};
    ++_count;
    return _slots[i].Value;
}

void Physics2D::PairTable::Erase(std::uint64_t key) {
    if (_slots.empty()) {
        return;
    }
    std::size_t mask = _slots.size() - 1;
    std::size_t i = Home(key);
    while (_slots[i].Key != key) {
        if (_slots[i].Key == 0) {
            return;
        }
        i = (i + 1) & mask;
    }
    // Backward shift: later entries of the run move up, so no search stops early at the gap.
    std::size_t gap = i;
    for (std::size_t j = (i + 1) & mask; _slots[j].Key != 0; j = (j + 1) & mask) {
        std::size_t home = Home(_slots[j].Key);
        // Whether j's home lies cyclically outside (gap, j]: then it may fill the gap.
        bool movable = gap <= j ? (home <= gap || home > j) : (home <= gap && home > j);
        if (movable) {
            _slots[gap] = _slots[j];
            gap = j;
        }
    }
    _slots[gap] = Slot{};
    --_count;
}

void Physics2D::PairTable::Reserve(std::size_t pairs) {
    if (_slots.size() < 2 * pairs) {
        Grow(std::bit_ceil(2 * pairs));
    }
}

void Physics2D::PairTable::Grow(std::size_t size) {
    std::vector<Slot> old;
    old.swap(_slots);
    _slots.assign(std::max<std::size_t>(size, 64), Slot{});
    _count = 0;
    for (const Slot& slot : old) {
        if (slot.Key != 0) {
            Insert(slot.Key) = slot.Value;
        }
    }
}

// ---- Contacts.

void Physics2D::ContactBegan(b2Contact& contact) {
    Collider2D* a = ColliderOf(contact.GetFixtureA());
    Collider2D* b = ColliderOf(contact.GetFixtureB());
    if (a == nullptr || b == nullptr || a == b) {
        return;
    }
    Pair& pair = _pairs.Insert(PairKey(*a, *b));
    if (++pair.Count > 1) {
        return;
    }
    pair.StayStep = _stepCount + 1; // no stay message in the step it began
    PushContactEvent(contact, *a, *b, true);
}

void Physics2D::ContactEnded(b2Contact& contact) {
    Collider2D* a = ColliderOf(contact.GetFixtureA());
    Collider2D* b = ColliderOf(contact.GetFixtureB());
    if (a == nullptr || b == nullptr || a == b) {
        return;
    }
    std::uint64_t key = PairKey(*a, *b);
    Pair* pair = _pairs.Find(key);
    if (pair == nullptr || --pair->Count > 0) {
        return;
    }
    _pairs.Erase(key);
    PushContactEvent(contact, *a, *b, false);
}

void Physics2D::PushContactEvent(b2Contact& contact, Collider2D& a, Collider2D& b, bool began) {
    Event& e = _events.emplace_back();
    e.Began = began;
    e.Trigger = contact.GetFixtureA()->IsSensor() || contact.GetFixtureB()->IsSensor();
    e.A = Keep(&a);
    e.B = Keep(&b);
    e.ObjectA = a.GetObject().shared_from_this();
    e.ObjectB = b.GetObject().shared_from_this();
    b2Vec2 va = contact.GetFixtureA()->GetBody()->GetLinearVelocity();
    b2Vec2 vb = contact.GetFixtureB()->GetBody()->GetLinearVelocity();
    e.VelocityA = {va.x, va.y};
    e.VelocityB = {vb.x, vb.y};
    e.PointCount = 0;
    // The points are where the shapes touch as the contact begins; an ending contact has none.
    if (began && !e.Trigger) {
        b2WorldManifold wm;
        contact.GetWorldManifold(&wm);
        e.PointCount = contact.GetManifold()->pointCount;
        for (int i = 0; i < e.PointCount; ++i) {
            e.Points[i].Point = {wm.points[i].x, wm.points[i].y};
            e.Points[i].Normal = {wm.normal.x, wm.normal.y};
            e.Points[i].Separation = wm.separations[i];
        }
    }
}

namespace {

enum Message { EnterMessage, StayMessage, ExitMessage };

Contact MakeContact(Collider2D& self, Collider2D& other, Vec2 selfVelocity, Vec2 otherVelocity,
                    const ContactPoint2D* points, int count, bool selfIsA) {
    Contact c;
    c.Collider = &other;
    c.OwnCollider = &self;
    // A destroyed collider is not asked for its body, so an exit caused by destruction carries a
    // null Body.
    c.Body = other.IsDestroyed() ? nullptr : other.AttachedBody();
    // The other's motion as seen from self: with self at (2, 0) and other at (-1, 0) it is (-3,
    // 0), and the other side gets (3, 0).
    c.RelativeVelocity = otherVelocity - selfVelocity;
    c.PointCount = count;
    for (int i = 0; i < count; ++i) {
        c.Points[i] = points[i];
        // Box2D's normal points from A to B; ours from the other collider towards the own one.
        c.Points[i].Normal = selfIsA ? -points[i].Normal : points[i].Normal;
    }
    return c;
}

bool MayReceive(const Component& c) {
    return !c.IsDestroyed() && TakesPhysicsMessages(c);
}

} // namespace

// Calls the message on every enabled component of the receiver's object and of its body's
// object. Components may destroy anything meanwhile: each is checked before its call. The parts
// that only give an object its looks and its body take no messages and are passed over.
void Physics2D::SendTo(Collider2D& self, Collider2D& other, bool trigger, int message,
                       const Contact& contact) {
    Object* objects[2] = {&self.GetObject(), nullptr};
    if (Rigidbody2D* body = self.AttachedBody(); body != nullptr && &body->GetObject() != objects[0]) {
        objects[1] = &body->GetObject();
    }
    // Held while the messages run, in a kept buffer (messages are not sent from messages).
    std::size_t first = _receivers.size();
    for (Object* object : objects) {
        if (object == nullptr) {
            continue;
        }
        for (const auto& c : object->Components()) {
            if (MayReceive(*c)) {
                _receivers.push_back(c);
            }
        }
    }
    _received = _received || _receivers.size() > first;
    for (std::size_t i = first; i < _receivers.size(); ++i) {
        Component& c = *_receivers[i];
        if (c.IsDestroyed() || !c.IsActiveAndEnabled() || self.IsDestroyed()) {
            continue;
        }
        if (trigger) {
            if (message == EnterMessage) {
                c.OnTriggerEnter(other);
            } else if (message == StayMessage) {
                c.OnTriggerStay(other);
            } else {
                c.OnTriggerExit(other);
            }
        } else if (message == EnterMessage) {
            c.OnContactEnter(contact);
        } else if (message == StayMessage) {
            c.OnContactStay(contact);
        } else {
            c.OnContactExit(contact);
        }
    }
    _receivers.resize(first);
}

void Physics2D::Send(const Event& e, bool first) {
    Collider2D& self = first ? *e.A : *e.B;
    Collider2D& other = first ? *e.B : *e.A;
    Object& selfObject = first ? *e.ObjectA : *e.ObjectB;
    if (self.IsDestroyed() || selfObject.IsDestroyed() || !selfObject.ActiveInHierarchy()) {
        return;
    }
    // Enter reaches only colliders still in play; exit also reports one that just went away.
    if (e.Began && (!Live(self) || !Live(other))) {
        return;
    }
    Contact contact = MakeContact(self, other, first ? e.VelocityA : e.VelocityB,
                                  first ? e.VelocityB : e.VelocityA, e.Points, e.PointCount, first);
    SendTo(self, other, e.Trigger, e.Began ? EnterMessage : ExitMessage, contact);
}

void Physics2D::Deliver() {
    // Messages may end contacts (by destroying or disabling colliders); those exits are queued
    // and delivered after the next step. Both queues keep their room from step to step.
    _delivering.swap(_events);
    _received = false;
    for (const Event& e : _delivering) {
        Send(e, true);
        Send(e, false);
    }
    _delivering.clear();
    if (_received) {
        _anyReceiver = AnyReceiver(); // the messages may have added components
    }
    // One stay per touching pair and step, none in the step the pair began, and none at all
    // for pairs where neither side has a component that could take it; when no collider has
    // such a component, the contacts are not even walked.
    _stays.clear();
    for (b2Contact* c = _anyReceiver ? _world->GetContactList() : nullptr; c != nullptr; c = c->GetNext()) {
        if (!c->IsTouching()) {
            continue;
        }
        Collider2D* a = ColliderOf(c->GetFixtureA());
        Collider2D* b = ColliderOf(c->GetFixtureB());
        if (a == nullptr || b == nullptr || (!a->HasReceivers() && !b->HasReceivers())) {
            continue;
        }
        Pair* pair = _pairs.Find(PairKey(*a, *b));
        if (pair == nullptr || pair->StayStep >= _stepCount) {
            continue;
        }
        pair->StayStep = _stepCount;
        Physics2D::Stay& s = _stays.emplace_back();
        s.A = Keep(a);
        s.B = Keep(b);
        s.Trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
        b2Vec2 va = c->GetFixtureA()->GetBody()->GetLinearVelocity();
        b2Vec2 vb = c->GetFixtureB()->GetBody()->GetLinearVelocity();
        s.VelocityA = {va.x, va.y};
        s.VelocityB = {vb.x, vb.y};
        s.PointCount = 0;
        if (!s.Trigger) {
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            s.PointCount = c->GetManifold()->pointCount;
            for (int i = 0; i < s.PointCount; ++i) {
                s.Points[i] = {
                    {wm.points[i].x, wm.points[i].y}, {wm.normal.x, wm.normal.y}, wm.separations[i]};
            }
        }
    }
    for (const Physics2D::Stay& s : _stays) {
        for (int side = 0; side < 2; ++side) {
            Collider2D& self = side == 0 ? *s.A : *s.B;
            Collider2D& other = side == 0 ? *s.B : *s.A;
            if (!Live(self) || !Live(other)) {
                continue;
            }
            Contact contact =
                MakeContact(self, other, side == 0 ? s.VelocityA : s.VelocityB,
                            side == 0 ? s.VelocityB : s.VelocityA, s.Points, s.PointCount, side == 0);
            SendTo(self, other, s.Trigger, StayMessage, contact);
        }
    }
    _stays.clear();
}

// ---- Queries.

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, std::uint32_t layerMask) {
    Sync();
    std::uint32_t mask = Mask(layerMask);
    struct Query : b2QueryCallback {
        b2Vec2 P;
        std::uint32_t Mask;
        std::vector<Collider2D*> Found;
        bool ReportFixture(b2Fixture* f) override {
            // The mask and TestPoint do the real selection; the search in Found keeps a collider
            // with several fixtures from being listed twice.
            Collider2D* c = ColliderOf(f);
            if (c != nullptr && InMask(*c, Mask) && f->TestPoint(P) &&
                std::find(Found.begin(), Found.end(), c) == Found.end()) {
                Found.push_back(c);
            }
            // True continues the query; false would end it at the first fixture.
            return true;
        }
    } q;
    q.P = b2Vec2(point.x, point.y);
    q.Mask = mask;
    b2AABB box;
    // A tiny box around the point only gathers candidates by their bounding boxes.
    box.lowerBound = q.P - b2Vec2(0.001f, 0.001f);
    box.upperBound = q.P + b2Vec2(0.001f, 0.001f);
    _world->QueryAABB(&q, box);
    // Box2D reports fixtures in the order of its internal tree. Sorting by serial gives a
    // repeatable order, and OverlapPoint relies on it by taking the front.
    std::sort(q.Found.begin(), q.Found.end(),
              [](Collider2D* a, Collider2D* b) { return a->Serial() < b->Serial(); });
    return q.Found;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, std::uint32_t layerMask) {
    std::vector<Collider2D*> all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<RayHit2D> Physics2D::RayCastAll(Vec2 origin, Vec2 direction, float distance,
                                            std::uint32_t layerMask) {
    std::vector<RayHit2D> hits;
    // Box2D reports no hit for a shape the ray starts inside, so those colliders are entered first
    // at distance 0. This call also does the Sync that the cast below needs.
    for (Collider2D* c : OverlapPointAll(origin, layerMask)) {
        hits.push_back(RayHit2D{c, origin, Vec2(0.0f), 0.0f});
    }
    float length = glm::length(direction);
    // A direction this short cannot be normalised, so the colliders at the origin are the whole
    // answer.
    if (length < 1e-6f || distance <= 0.0f) {
        return hits;
    }
    // Makes distances world units whatever the length of direction: (0, 5) with distance 10 ends
    // 10 units above the origin, not 50.
    Vec2 unit = direction / length;
    float reach = std::min(distance, LongestRay);
    struct Cast : b2RayCastCallback {
        std::uint32_t Mask;
        float Reach;
        std::vector<RayHit2D>* Hits;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
            Collider2D* c = ColliderOf(f);
            if (c == nullptr || !InMask(*c, Mask)) {
                // -1 makes Box2D pass over this fixture. The 1 returned below keeps the ray at
                // full length, so that farther colliders are reported too.
                return -1.0f;
            }
            // fraction runs from 0 to 1 along the segment: 0.25 of a reach of 40 is 10 units.
            float d = fraction * Reach;
            // Fixtures arrive in no fixed order, so a listed collider is replaced when a nearer
            // hit turns up. Entries at distance 0 from the point query cannot be beaten.
            for (RayHit2D& h : *Hits) {
                if (h.Collider == c) {
                    if (d < h.Distance) {
                        h = RayHit2D{c, {p.x, p.y}, {n.x, n.y}, d};
                    }
                    return 1.0f;
                }
            }
            Hits->push_back(RayHit2D{c, {p.x, p.y}, {n.x, n.y}, d});
            return 1.0f;
        }
    } cast;
    cast.Mask = Mask(layerMask);
    cast.Reach = reach;
    cast.Hits = &hits;
    Vec2 end = origin + unit * reach;
    _world->RayCast(&cast, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));
    std::stable_sort(hits.begin(), hits.end(), [](const RayHit2D& a, const RayHit2D& b) {
        return a.Distance != b.Distance ? a.Distance < b.Distance
                                        : a.Collider->Serial() < b.Collider->Serial();
    });
    return hits;
}

RayHit2D Physics2D::RayCast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask) {
    std::vector<RayHit2D> hits = RayCastAll(origin, direction, distance, layerMask);
    return hits.empty() ? RayHit2D{} : hits.front();
}

std::vector<RayHit2D> Physics2D::CollidersUnderRay(const Ray& ray, float distance, std::uint32_t layerMask) {
    Sync();
    std::uint32_t mask = Mask(layerMask);
    std::vector<RayHit2D> hits;
    // t counts lengths of Direction, so t * speed is the distance in units: a Direction of length
    // 2 and t = 3 give 6.
    float speed = glm::length(ray.Direction);
    // A ray parallel to the colliders' planes has no single crossing point, and the division by
    // Direction.z below would blow up.
    if (std::abs(ray.Direction.z) < 1e-6f) {
        return hits;
    }
    for (Collider2D* c : _colliders) {
        if (!InMask(*c, mask) || c->Fixtures().empty()) {
            continue;
        }
        // Solves Origin.z + t * Direction.z = z: from z -10 with Direction.z 2, a collider at z 0
        // is reached at t = 5. A negative t lies behind the origin.
        float t = (c->GetObject().Position().z - ray.Origin.z) / ray.Direction.z;
        if (t < 0.0f || t * speed > distance) {
            continue;
        }
        Vec3 p = ray.PointAt(t);
        if (c->OverlapPoint(Vec2(p.x, p.y))) {
            hits.push_back(RayHit2D{c, Vec2(p.x, p.y), Vec2(0.0f), t * speed});
        }
    }
    // Colliders in the same plane z have equal distances here, so the serial often decides.
    std::stable_sort(hits.begin(), hits.end(), [](const RayHit2D& a, const RayHit2D& b) {
        return a.Distance != b.Distance ? a.Distance < b.Distance
                                        : a.Collider->Serial() < b.Collider->Serial();
    });
    return hits;
}

// Works on the registered boxes alone and needs no Sync, as Box2D has no part in it.
std::vector<BoxHit> Physics2D::BoxesUnderRay(const Ray& ray, float distance, std::uint32_t layerMask) {
    std::uint32_t mask = Mask(layerMask);
    std::vector<BoxHit> hits;
    float speed = glm::length(ray.Direction);
    for (BoxCollider* box : _boxes) {
        int layer = box->GetObject().Layer();
        if (layer < 0 || layer >= 32 || (mask & (1u << layer)) == 0) {
            continue;
        }
        float t = 0.0f;
        if (box->Intersect(ray, t) && t * speed <= distance) {
            hits.push_back(BoxHit{box, ray.PointAt(t), t * speed});
        }
    }
    // Boxes at equal distance stay in the order they registered, because the sort is stable.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const BoxHit& a, const BoxHit& b) { return a.Distance < b.Distance; });
    return hits;
}

void Physics2D::DrawRay(Vec2 origin, Vec2 direction, Color tint) {
    _owner.Get<DebugLines>().Add(origin, origin + direction, tint);
}

} // namespace pw
