// A few frames of sound as the web build plays them: the audio decisions through WebSound's
// br_audio_* imports, for tests/web/js/web-sound.test.mjs to check on the page's side. A radio
// loops, a horn sounds once, a bus at 36 km/h hums; then the radio is paused and goes on.
#include "backends/audio/AudioDirector.h"
#include "backends/web/WebSound.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/Vehicle.h"

namespace {

br::AudioSource& source(br::Engine& engine, const char* name, br::SceneObject* parent = nullptr) {
    return engine.createObject(name, parent).addComponent<br::AudioSource>();
}

}  // namespace

int main() {
    br::Engine engine;
    br::AudioDirector director;
    br::WebSound sound;
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            engine.frame(0.02);
            director.update(engine, sound);
        }
    };

    br::AudioSource& radio = source(engine, "Radio");
    radio.setClip(br::AudioClip::make("rain", 1));
    radio.setLoop(true);
    radio.play();
    source(engine, "Horn").playOneShot(br::AudioClip::make("horn", 0.9f), 0.5f);

    br::SceneObject& bus = engine.createObject("Bus");
    br::Rigidbody& body = bus.addComponent<br::Rigidbody>();
    bus.addComponent<br::Vehicle>();
    body.setVelocity(bus.transform().forward() * 10.0f);
    br::AudioSource& hum = source(engine, "EngineSound", &bus);
    hum.setClip(br::AudioClip::make("engine", 1));
    hum.setLoop(true);
    hum.play();
    frames(5);

    radio.pause();
    frames(5);
    radio.unpause();
    frames(5);
    return 0;
}
