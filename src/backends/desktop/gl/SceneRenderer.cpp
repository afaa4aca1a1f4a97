/*
 * Draws one frame of the 3D scene from the engine's active components. Each frame picks the
 * camera, settles sun, sky and fog, then collects the visible model parts into an opaque and a
 * translucent list. Those lists are sorted and drawn around the sky, and particles go last. Meshes
 * and textures are uploaded on first use and cached, while a small state per renderer keeps its
 * style and door opening between frames. The passes share GL state, so their order matters, and
 * init must have succeeded before the first render.
 */
#include "backends/desktop/gl/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>

#include "art/FigurePose.h"
#include "art/TextureFactory.h"
#include "backends/desktop/gl/ShaderSources.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SceneWalk.h"
#include "platform/vehicle/Vehicle.h"

namespace br {

namespace {

using Frustum = std::array<Vector4, 6>;

// Reads the six clip planes out of the view-projection matrix. A point is inside when -w <= x <=
// w, and likewise for y and z, so row 3 plus or minus each other row gives a plane whose positive
// side is inside. glm stores columns first, hence m[column][row]. Dividing by the normal's length
// turns plane values into real distances, which sphereVisible compares with a radius.
Frustum frustumOf(const Matrix4& m) {
    auto row = [&](int i) { return Vector4{m[0][i], m[1][i], m[2][i], m[3][i]}; };
    Frustum f{row(3) + row(0), row(3) - row(0), row(3) + row(1),
              row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    for (Vector4& p : f)
        p /= std::max(glm::length(Vector3(p)), 1e-6f);
    return f;
}

// Rejects a sphere only when it lies wholly behind one plane. One near a corner of the frustum may
// pass although it is out of view, which costs a draw but never drops a visible part.
bool sphereVisible(const Frustum& f, const Vector3& c, float r) {
    for (const Vector4& p : f)
        if (glm::dot(Vector3(p), c) + p.w < -r) return false;
    return true;
}

// "BusBody3" gives 3, "Wall12" gives 12, and a name without digits at its end gives -1.
int trailingNumber(const std::string& s) {
    size_t i = s.size();
    while (i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1])))
        --i;
    return i < s.size() ? std::atoi(s.c_str() + i) : -1;
}

// Passing an earlier result as `h` chains several texts into one hash. The result depends on the
// bytes alone, so it is the same in every run, which std::hash does not promise.
uint32_t hashText(std::string_view s, uint32_t h = 2166136261u) {
    for (char c : s)
        h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

// Any of the three flags settles it; otherwise the state's name decides, ignoring case.
// "DoorOpening" counts as open, while "OpenToClosed" does not because it also contains "clos".
// Without an animator the door is shut.
bool isDoorOpen(const Animator* a) {
    if (!a) return false;
    if (a->getBool("open") || a->getBool("isOpen") || a->getBool("Open")) return true;
    std::string s;
    for (char c : a->state())
        s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s.find("open") != std::string::npos && s.find("clos") == std::string::npos;
}

Vector3 rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

// Fits a named model into the renderer's size; (1, 1, 1) keeps the model's own size.
Matrix4 fitScale(const Model& model, const MeshRenderer& r) {
    // Primitives are already built at the renderer's size by the library, so scaling them here
    // would apply it twice.
    if (r.meshKind() != MeshKind::Named) return Matrix4(1.0f);
    const Vector3 size = r.size();
    if (glm::all(glm::lessThan(glm::abs(size - Vector3{1, 1, 1}), Vector3{1e-4f}))) return Matrix4(1.0f);
    const Vector3 extent = model.boundsMax() - model.boundsMin();
    Vector3 s{1, 1, 1};
    // Each axis is fitted alone: size 4 over an extent of 2 gives scale 2. A flat axis or a size
    // of zero or less keeps scale 1, which avoids dividing by almost nothing.
    for (int i = 0; i < 3; ++i)
        if (extent[i] > 1e-3f && size[i] > 0) s[i] = size[i] / extent[i];
    return glm::scale(Matrix4(1.0f), s);
}

Matrix4 objectMatrix(const Transform& t) {
    return t.localToWorldMatrix();
}

}  // namespace

SceneRenderer::SceneRenderer() = default;

SceneRenderer::~SceneRenderer() {
    // The caches hold GL objects, so the context must still be current when the renderer is
    // destroyed.
    m_gpu.clear();
    m_textures.clear();
    m_white.reset();
    if (m_particleVbo) glDeleteBuffers(1, &m_particleVbo);
    if (m_particleVao) glDeleteVertexArrays(1, &m_particleVao);
    if (m_emptyVao) glDeleteVertexArrays(1, &m_emptyVao);
}

// Stops at the first program that fails to build, with the reason in `error`. The destructor copes
// with a half-finished start because it skips names that are still 0.
bool SceneRenderer::init(std::string& error) {
    if (!m_meshProgram.build(ShaderSources::kMeshVertex, ShaderSources::kMeshFragment, error)) return false;
    if (!m_skyProgram.build(ShaderSources::kSkyVertex, ShaderSources::kSkyFragment, error)) return false;
    if (!m_particleProgram.build(ShaderSources::kParticleVertex, ShaderSources::kParticleFragment, error))
        return false;
    // One white pixel to bind for items without a texture, so the sampler always has something
    // valid behind it.
    const uint8_t white[4] = {255, 255, 255, 255};
    m_white = std::make_unique<GlTexture>(1, 1, white, true, false);
    // The sky is drawn without vertex attributes, but a core profile still demands a bound vertex
    // array.
    glGenVertexArrays(1, &m_emptyVao);
    glGenVertexArrays(1, &m_particleVao);
    glGenBuffers(1, &m_particleVbo);
    glBindVertexArray(m_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_particleVbo);
    const GLsizei stride = sizeof(ParticleVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ParticleVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(ParticleVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ParticleVertex, uv)));
    glBindVertexArray(0);
    return true;
}

// The cache is keyed by the mesh's address. A mesh must therefore stay in place while it is
// cached, and changes to its data after the first draw are not uploaded.
const GpuMesh* SceneRenderer::gpu(const MeshData& mesh) {
    auto it = m_gpu.find(&mesh);
    if (it != m_gpu.end()) return it->second.get();
    return m_gpu.emplace(&mesh, std::make_unique<GpuMesh>(mesh)).first->second.get();
}

// An empty name means no texture and gives null. An unknown name is warned about once, since
// whatever the factory makes for it is cached under that name too.
const GlTexture* SceneRenderer::texture(const std::string& name) {
    if (name.empty()) return nullptr;
    auto it = m_textures.find(name);
    if (it != m_textures.end()) return it->second.get();
    if (!TextureFactory::knows(name))
        Log::warning("RENDER: no texture is made for the name \"" + name + "\"");
    auto tex = std::make_unique<GlTexture>(TextureFactory::make(name), true, true);
    return m_textures.emplace(name, std::move(tex)).first->second.get();
}

// Finds or makes what is remembered about a renderer. A new renderer may be given the address of a
// dead one, so the entry is reused only if its life token is still valid and is the same token.
// The style and door choices are made once per life: changing the material or the hierarchy later
// does not alter them.
SceneRenderer::RendererState& SceneRenderer::stateFor(const MeshRenderer& r) {
    auto it = m_state.find(&r);
    if (it != m_state.end() && !it->second.life.expired() && it->second.life.lock() == r.lifeToken().lock())
        return it->second;
    RendererState s;
    s.life = r.lifeToken();
    const SceneObject& o = r.object();
    // A number on the material ("BusBody3") picks the style; otherwise the object's place in the
    // hierarchy does, so a street of buildings varies but looks the same every run.
    int variant = r.sharedMaterial() ? trailingNumber(r.sharedMaterial()->name()) : -1;
    if (variant < 0) {
        // The parent's name and the sibling index separate objects that share a name. Dropping the
        // low 8 bits and taking the remainder gives a style from 0 to 7.
        uint32_t h = hashText(o.name());
        if (o.parent())
            h = hashText(o.parent()->name(), h) ^ static_cast<uint32_t>(o.siblingIndex() * 2654435761u);
        variant = static_cast<int>((h >> 8) % 8);
    }
    s.variant = variant;
    const Vehicle* vehicle = o.getComponentInParent<Vehicle>();
    s.underVehicle = vehicle != nullptr;
    if (vehicle) {
        // The vehicle carries door objects of its own: the body model's leaves stay out of the way.
        for (MeshRenderer* m : vehicle->object().getComponentsInChildren<MeshRenderer>(true))
            if (m != &r && m->meshKind() == MeshKind::Named && m->meshName() == "door")
                s.skipModelDoors = true;
    }
    return m_state.insert_or_assign(&r, s).first->second;
}

// Culls one part, then files it with its colour, texture and placing. Alpha below 0.99 sends it to
// the translucent list, which is blended; the rest is drawn solid. Without a material the part is
// white and uses the fallback texture.
void SceneRenderer::addPart(const MeshData& mesh, const Matrix4& model, const Material* material,
                            const std::string& fallbackTexture, bool worldUv, const Vector3& cameraPosition,
                            const Frustum& frustum) {
    if (mesh.empty()) return;
    const Vector3 centre = Vector3(model * Vector4(mesh.boundsCenter(), 1));
    // The largest axis scale keeps the sphere around the part under uneven scaling: radius 1.5
    // with scales 1, 2 and 1 becomes 3.
    const float scale = std::max(
        {glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
    const float radius = mesh.boundingRadius() * scale;
    if (!sphereVisible(frustum, centre, radius)) return;
    DrawItem item;
    item.mesh = gpu(mesh);
    item.model = model;
    item.color = material ? material->color() : Color{1, 1, 1, 1};
    const std::string& texName =
        material && !material->mainTextureName().empty() ? material->mainTextureName() : fallbackTexture;
    item.texture = texture(texName);
    Vector2 scaleUv{1, 1}, offset{0, 0};
    if (material) {
        scaleUv = material->textureScale(Material::kMainTexture);
        // Repeating textures look the same at any whole offset, so 7.25 becomes 0.25 and -0.25
        // becomes 0.75.
        offset = material->mainTextureOffset();
        // Offsets grow without bound (scrolling water); wrap them to keep precision.
        offset -= glm::floor(offset);
    }
    item.texTransform = {scaleUv.x, scaleUv.y, offset.x, offset.y};
    item.worldUv = worldUv;
    item.distance = glm::length(centre - cameraPosition);
    (item.color.a < 0.99f ? m_translucent : m_opaque).push_back(item);
}

// Rebuilds both draw lists for this view and advances the door animation. Vehicle wheels come in a
// second pass because their poses are held by the vehicle, not by a renderer.
void SceneRenderer::collect(const Engine& engine, const Matrix4& viewProj, const Vector3& cameraPosition,
                            float realDt) {
    m_opaque.clear();
    m_translucent.clear();
    const Frustum frustum = frustumOf(viewProj);
    const float gameTime = static_cast<float>(engine.time().gameTime);
    for (MeshRenderer* r : activeComponents<MeshRenderer>(engine)) {
        if (r->meshKind() == MeshKind::None) continue;
        RendererState& state = stateFor(*r);
        const std::optional<VehicleLook>& look = r->vehicleLook();
        const Model& model = r->meshKind() == MeshKind::Named
                                 ? m_library.named(r->meshName(), state.variant, look ? &*look : nullptr)
                                 : m_library.primitive(r->meshKind(), r->size());
        // Sky models are not drawn as meshes; render turns them into the look that drawSky uses.
        if (model.sky) continue;
        const Material* material = r->sharedMaterial().get();
        const Matrix4 world = objectMatrix(r->transform()) * fitScale(model, *r);
        const Animator* animator = r->object().getComponentInParent<Animator>();
        FigurePoseResult pose;
        if (model.figure) {
            // Each figure walks a little out of step with the others.
            const float phase = static_cast<float>(state.variant) * 0.137f;
            // Variant 3 runs 3 * 0.137 = 0.411 seconds ahead of variant 0.
            pose = FigurePose::evaluate(FigurePose::actionFor(animator), gameTime + phase);
        }
        bool hasDoor = false;
        for (const ModelPart& part : model.parts) {
            Matrix4 local(1.0f);
            switch (part.role) {
                case PartRole::Static:
                    local = model.figure ? pose.root : Matrix4(1.0f);
                    break;
                case PartRole::LeftArm:
                case PartRole::RightArm:
                case PartRole::LeftLeg:
                case PartRole::RightLeg:
                    local = pose.partTransform(part);
                    break;
                case PartRole::Door: {
                    // This continue acts on the loop over parts, so the leaf is not drawn and does
                    // not set hasDoor.
                    if (state.skipModelDoors) continue;
                    hasDoor = true;
                    // The side of the parent on which the door sits mirrors its swing: half open
                    // is -40 degrees, or +40 when local x is below -0.01.
                    const float side = r->transform().localPosition().x < -0.01f ? -1.0f : 1.0f;
                    const float angle = -80.0f * side * state.doorOpen;
                    // Read from right to left: the hinge moves to the origin, the leaf turns, and
                    // the hinge moves back.
                    local = glm::translate(Matrix4(1.0f), part.pivot) *
                            glm::rotate(Matrix4(1.0f), angle * Mathf::kDeg2Rad, part.axis) *
                            glm::translate(Matrix4(1.0f), -part.pivot);
                    break;
                }
                case PartRole::Wheel:
                    // Wheels of a vehicle are added below from its wheel poses; drawing the
                    // model's own as well would double them.
                    if (state.underVehicle) continue;
                    break;
            }
            addPart(part.mesh, world * local, material, model.defaultTexture, model.worldUv, cameraPosition,
                    frustum);
        }
        // Done after the loop, so the leaves of one model share the same angle in a frame and
        // advance by one step. It also runs when the leaves were culled, so a door keeps moving
        // out of view.
        if (hasDoor) {
            const float target = isDoorOpen(animator) ? 1.0f : 0.0f;
            // A full swing takes 0.6 seconds of real time: a frame of 0.06 seconds moves it by
            // 0.1.
            state.doorOpen = Mathf::moveTowards(state.doorOpen, target, realDt / 0.6f);
        }
    }
    // Road wheels of every vehicle, from its wheel poses.
    const Model& wheel = m_library.named("wheel");
    for (Vehicle* v : activeComponents<Vehicle>(engine)) {
        const VehicleTuning& tuning = v->tuning();
        const Matrix4 body = v->transform().localToWorldMatrix();
        // Stops at the shorter of the two lists, since each wheel needs both a pose and its
        // tuning.
        for (size_t i = 0; i < v->wheelCount() && i < tuning.wheels.size(); ++i) {
            const WheelState& ws = v->wheel(i);
            // The scale is the diameter, so a wheel model one unit across comes out at its tuned
            // size: radius 0.35 gives 0.7.
            const float d = tuning.wheels[i].radius * 2;
            // The rest pose hangs below the mount by the spring's length: a mount at height 0.5
            // with length 0.3 rests at 0.2.
            const Vector3 rest = tuning.wheels[i].position - Vector3(0, tuning.suspensionRestLength, 0);
            // Before the first physics step the poses are the rest pose in the vehicle's own space.
            const bool local =
                glm::length(ws.position - rest) < 1e-4f && Quat::angle(ws.rotation, Quat::identity) < 1e-3f;
            // A rest pose must be carried along by the body matrix; later poses are already in
            // world space, where applying the body again would move the wheel twice.
            const Matrix4 pose =
                local ? body * glm::translate(Matrix4(1.0f), ws.position)
                      : glm::translate(Matrix4(1.0f), ws.position) * glm::mat4_cast(ws.rotation);
            const Matrix4 m = pose * glm::scale(Matrix4(1.0f), {d, d, d});
            addPart(wheel.parts.front().mesh, m, nullptr, "", false, cameraPosition, frustum);
        }
    }
    // Forget renderers that are gone.
    if (m_state.size() > 4096 || engine.time().frameCount % 300 == 0)
        std::erase_if(m_state, [](const auto& kv) { return kv.second.life.expired(); });
}

// Covers the screen with one triangle that has no vertex data. It relies on the depth test set in
// render and leaves depth writes and culling switched on again for the passes that follow.
void SceneRenderer::drawSky(const Matrix4& viewProj, const SkyLook& look, const Vector3& sunDirection,
                            const Vector3& sunColor) {
    m_skyProgram.use();
    const Matrix4 inv = glm::inverse(viewProj);
    glUniformMatrix4fv(m_skyProgram.uniform("uInverseViewProj"), 1, GL_FALSE, &inv[0][0]);
    glUniform3fv(m_skyProgram.uniform("uZenith"), 1, &look.zenith[0]);
    glUniform3fv(m_skyProgram.uniform("uHorizon"), 1, &look.horizon[0]);
    glUniform3fv(m_skyProgram.uniform("uGround"), 1, &look.ground[0]);
    glUniform3fv(m_skyProgram.uniform("uSunDirection"), 1, &sunDirection[0]);
    glUniform3fv(m_skyProgram.uniform("uSunColor"), 1, &sunColor[0]);
    glUniform1f(m_skyProgram.uniform("uHaze"), look.haze);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(m_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

// Expects the mesh program in use with the frame's uniforms set. Items are drawn in the order
// given, so sorting is the caller's job.
void SceneRenderer::drawItems(const std::vector<DrawItem>& items) {
    const GlTexture* bound = nullptr;
    const int uModel = m_meshProgram.uniform("uModel");
    const int uNormal = m_meshProgram.uniform("uNormalMatrix");
    const int uColor = m_meshProgram.uniform("uColor");
    const int uTex = m_meshProgram.uniform("uTexTransform");
    const int uHasTex = m_meshProgram.uniform("uHasTexture");
    const int uWorldUv = m_meshProgram.uniform("uWorldUv");
    for (const DrawItem& item : items) {
        glUniformMatrix4fv(uModel, 1, GL_FALSE, &item.model[0][0]);
        // The inverse transpose keeps normals at right angles to surfaces under uneven scaling,
        // where the model matrix itself would tilt them.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix3fv(uNormal, 1, GL_FALSE, &normal[0][0]);
        glUniform4f(uColor, item.color.r, item.color.g, item.color.b, item.color.a);
        glUniform4fv(uTex, 1, &item.texTransform[0]);
        glUniform1f(uHasTex, item.texture ? 1.0f : 0.0f);
        glUniform1f(uWorldUv, item.worldUv ? 1.0f : 0.0f);
        const GlTexture* t = item.texture ? item.texture : m_white.get();
        // Neighbouring items often share a texture; binding on change saves the repeated calls.
        if (t != bound) {
            t->bind(0);
            bound = t;
        }
        item.mesh->draw();
        ++m_stats.drawCalls;
        m_stats.triangles += item.mesh->indexCount() / 3;
    }
}

// Gathers the particles of all playing systems into one vertex list and draws them with a single
// call.
void SceneRenderer::drawParticles(const Engine& engine, const Matrix4& viewProj,
                                  const ParticleField::View& view) {
    m_particleVertices.clear();
    uint32_t seed = 1;
    for (ParticleSystem* p : activeComponents<ParticleSystem>(engine)) {
        // Counted before the playing check, so a system that stops does not change the seeds of
        // those after it.
        ++seed;
        if (!p->isPlaying()) continue;
        // Looping effects follow the game clock, while one-shots run on their own elapsed time.
        const float t = p->loop() ? static_cast<float>(engine.time().gameTime) : p->elapsed();
        ParticleField::build(p->emissionKind(), p->transform().position(), t, p->duration(), view,
                             seed * 7919u, m_particleVertices);
    }
    // Six vertices, two triangles, make a particle: 600 vertices count as 100.
    m_stats.particles = static_cast<int>(m_particleVertices.size() / 6);
    if (m_particleVertices.empty()) return;
    glBindVertexArray(m_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_particleVbo);
    const size_t bytes = m_particleVertices.size() * sizeof(ParticleVertex);
    // Growing to twice the need avoids a new allocation for each small increase: 3000 bytes
    // reserve 6000, which then serves any later frame up to that size.
    if (bytes > m_particleCapacity) {
        m_particleCapacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_particleCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_particleVertices.data());
    m_particleProgram.use();
    glUniformMatrix4fv(m_particleProgram.uniform("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Particles are still hidden by solid meshes, but do not write depth and so cannot cut holes
    // in one another.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_particleVertices.size()));
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    ++m_stats.drawCalls;
}

void SceneRenderer::render(const Engine& engine, int width, int height) {
    m_stats = {};
    const double now = engine.time().realTime;
    // A negative last time means there was no earlier frame, so nothing is animated yet; a clock
    // that steps back also gives 0.
    const float realDt = m_lastRealTime < 0 ? 0.0f : static_cast<float>(std::max(0.0, now - m_lastRealTime));
    m_lastRealTime = now;
    glViewport(0, 0, width, height);
    glEnable(GL_DEPTH_TEST);
    // The sky lies at the far plane, at the same depth the buffer is cleared to, so an equal depth
    // has to pass.
    glDepthFunc(GL_LEQUAL);
    // glClear leaves the depth buffer alone while depth writes are off, so they are switched on
    // before either clear.
    glDepthMask(GL_TRUE);
    RenderSettings* settings = RenderSettings::of(engine);
    Camera* camera = settings ? settings->activeCamera() : nullptr;
    // The camera is found through the settings, so beyond this check `settings` is not null
    // either.
    if (!camera) {
        // Nothing looks at the scene: a calm dark backdrop under the UI.
        glClearColor(0.08f, 0.09f, 0.11f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    const Transform& ct = camera->transform();
    const Vector3 cameraPosition = ct.position();
    // The view is the inverse of the camera's position and rotation; the transform's scale is
    // deliberately not part of it.
    const Matrix4 view =
        glm::inverse(glm::translate(Matrix4(1.0f), cameraPosition) * glm::mat4_cast(ct.rotation()));
    // A window of height 0 would divide by zero, so it counts as square.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    const Matrix4 proj = glm::perspectiveLH_NO(camera->fieldOfView() * Mathf::kDeg2Rad, aspect,
                                               camera->nearClipPlane(), camera->farClipPlane());
    const Matrix4 viewProj = proj * view;

    // Light.
    Vector3 sunDirection = normalized(Vector3{-0.3f, 0.8f, -0.4f});
    Vector3 sunColor{0.9f, 0.88f, 0.82f};
    // The shader is given the direction towards the sun, as in the default above with its upward
    // y, so the light's own direction is negated.
    if (Light* sun = settings->directionalLight()) {
        sunDirection = -normalized(sun->direction());
        sunColor = rgb(sun->color()) * sun->intensity();
    }
    const Vector3 ambient = rgb(settings->ambientColor());

    // Sky: the sky object that is on (its colour and weather), and weather effects that thicken the air.
    SkyLook sky;
    bool skyObject = false;
    // The first active sky object wins, and its material colour tints the look.
    for (MeshRenderer* r : activeComponents<MeshRenderer>(engine)) {
        if (r->meshKind() != MeshKind::Named) continue;
        if (!m_library.named(r->meshName()).sky) continue;
        const Color base = r->sharedMaterial() ? r->sharedMaterial()->color() : Color{1, 1, 1, 1};
        sky = SkyLook::make(base, SkyLook::weatherFor(r->object().name(), r->meshName()));
        skyObject = true;
        break;
    }
    bool fog = settings->fogEnabled();
    Vector3 fogColor = rgb(settings->fogColor());
    float fogStart = settings->fogStart(), fogEnd = settings->fogEnd();
    for (ParticleSystem* p : activeComponents<ParticleSystem>(engine)) {
        if (!p->isPlaying() || !ParticleField::isWeather(p->emissionKind())) continue;
        const SkyWeather w = SkyLook::weatherFor("", p->emissionKind());
        const SkyLook weatherSky = SkyLook::make({1, 1, 1, 1}, w);
        const float start = w == SkyWeather::Sandstorm ? 5.0f : 25.0f;
        const float end = w == SkyWeather::Sandstorm ? 110.0f : 260.0f;
        // The nearer fog end wins: a sandstorm's 110 replaces a setting of 260, while a setting of
        // 60 stays as it is.
        if (!fog || end < fogEnd) {
            fog = true;
            fogColor = weatherSky.horizon;
            fogStart = start;
            fogEnd = end;
        }
        if (!skyObject) sky = weatherSky;
    }
    // Giving the horizon the fog's colour lets distant meshes fade into the sky without a visible
    // edge.
    if (fog) sky.horizon = fogColor;

    const bool skyClear = camera->clearMode() != CameraClearMode::SolidColor;
    const Color bg =
        skyClear ? Color{sky.horizon.x, sky.horizon.y, sky.horizon.z, 1} : camera->backgroundColor();
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    collect(engine, viewProj, cameraPosition, realDt);
    // Near first, so the depth test rejects hidden pixels before they are shaded.
    std::sort(m_opaque.begin(), m_opaque.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
    // Farthest first, because blending needs what lies behind to be in the framebuffer already.
    std::sort(m_translucent.begin(), m_translucent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

    m_meshProgram.use();
    glUniformMatrix4fv(m_meshProgram.uniform("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glUniform3fv(m_meshProgram.uniform("uSunDirection"), 1, &sunDirection[0]);
    glUniform3fv(m_meshProgram.uniform("uSunColor"), 1, &sunColor[0]);
    glUniform3fv(m_meshProgram.uniform("uAmbient"), 1, &ambient[0]);
    glUniform3fv(m_meshProgram.uniform("uCameraPosition"), 1, &cameraPosition[0]);
    glUniform4f(m_meshProgram.uniform("uFog"), fogStart, fogEnd, fog ? 1.0f : 0.0f, 0);
    glUniform3fv(m_meshProgram.uniform("uFogColor"), 1, &fogColor[0]);
    glUniform1f(m_meshProgram.uniform("uEmissive"), 0);
    glUniform1i(m_meshProgram.uniform("uTexture"), 0);
    // Meshes are wound so their outside turns clockwise on screen in this left-handed view.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    drawItems(m_opaque);
    // The sky goes in after the solid meshes, at the far plane, so it shades only what they left open.
    if (skyClear) drawSky(viewProj, sky, sunDirection, sunColor);
    // drawSky may have switched programs. Uniforms belong to their program, so the frame values
    // set above still hold.
    m_meshProgram.use();
    if (!m_translucent.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Translucent parts are tested against the solid ones but leave depth unchanged, so they
        // do not hide what is drawn after them.
        glDepthMask(GL_FALSE);
        drawItems(m_translucent);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    const ParticleField::View pv{cameraPosition, ct.right(), ct.up()};
    drawParticles(engine, viewProj, pv);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

}  // namespace br
