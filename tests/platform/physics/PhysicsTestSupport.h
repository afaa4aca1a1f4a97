/*
 * Gives physics tests a ready scene and a component that records callbacks. A test builds objects
 * with the PhysicsScene helpers, adds a PhysicsLog to those it wants to listen on, runs steps and
 * then reads the recorded lines in the order they arrived.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/Advance.h"

namespace br::test {

/// Writes every trigger and contact callback it receives as "kind:otherObject[:tag]".
class PhysicsLog : public Component {
  public:
    std::vector<std::string> lines;
    // Holds the details behind the "contact:" lines, in the same order, so normals and velocities
    // can be checked after the steps have run.
    std::vector<Contact> contacts;

    void onTriggerEntered(Collider& other) override { lines.push_back("entered:" + other.object().name()); }
    void onTriggerStayed(Collider& other) override { lines.push_back("stayed:" + other.object().name()); }
    void onTriggerLeft(Collider& other) override { lines.push_back("left:" + other.object().name()); }
    void onContact(const Contact& c) override {
        lines.push_back("contact:" + c.otherObject().name() + ":" + c.otherTag());
        contacts.push_back(c);
    }

    // Matches whole lines, so a contact must be asked for with its tag.
    int count(const std::string& line) const {
        int n = 0;
        for (auto& l : lines)
            n += l == line;
        return n;
    }
};

/// An engine with a physics world, and helpers that build small scenes in a line each.
struct PhysicsScene {
    Engine engine;
    // Must stay declared after the engine: it is built from it, and members are destroyed in
    // reverse order, so the world goes first.
    PhysicsWorld world{engine};

    SceneObject& ground(float size = 200) {
        auto& o = engine.createObject("ground");
        o.setTag("Ground");
        // The box is 1 thick and centred at -0.5, which puts its top face at y = 0.
        o.transform().setPosition({0, -0.5f, 0});
        o.addComponent<BoxCollider>().setSize({size, 1, size});
        return o;
    }

    SceneObject& box(const std::string& name, Vector3 pos, Vector3 size = {1, 1, 1}, float mass = 1) {
        auto& o = engine.createObject(name);
        o.transform().setPosition(pos);
        o.addComponent<BoxCollider>().setSize(size);
        o.addComponent<Rigidbody>().setMass(mass);
        return o;
    }

    // Adds no Rigidbody, so the zone is static unless the test gives it a body.
    SceneObject& trigger(const std::string& name, Vector3 pos, Vector3 size) {
        auto& o = engine.createObject(name);
        o.transform().setPosition(pos);
        auto& c = o.addComponent<BoxCollider>();
        c.setSize(size);
        c.setTrigger(true);
        return o;
    }

    /// Runs whole physics steps (one frame each).
    void steps(int n) { advanceFrames(engine, n); }
};

}  // namespace br::test
