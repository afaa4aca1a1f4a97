#include "backends/gl/SceneRenderer.h"

#include "backends/gl/GlApi.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>

#include "art/FigurePose.h"
#include "art/SkyCube.h"
#include "art/TextureFactory.h"
#include "backends/gl/DrawOrder.h"
#include "backends/gl/ShaderSources.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Workers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SceneWalk.h"
#include "platform/render/Sky.h"
#include "platform/vehicle/Vehicle.h"

namespace br {

namespace {

using Frustum = std::array<Vector4, 6>;

Frustum frustumOf(const Matrix4& m) {
    auto row = [&](int i) { return Vector4{m[0][i], m[1][i], m[2][i], m[3][i]}; };
    Frustum f{row(3) + row(0), row(3) - row(0), row(3) + row(1),
              row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    for (Vector4& p : f)
        p /= std::max(glm::length(Vector3(p)), 1e-6f);
    return f;
}

bool sphereVisible(const Frustum& f, const Vector3& c, float r) {
    for (const Vector4& p : f)
        if (glm::dot(Vector3(p), c) + p.w < -r) return false;
    return true;
}

int trailingNumber(const std::string& s) {
    size_t i = s.size();
    while (i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1])))
        --i;
    return i < s.size() ? std::atoi(s.c_str() + i) : -1;
}

uint32_t hashText(std::string_view s, uint32_t h = 2166136261u) {
    for (char c : s)
        h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

Vector3 rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

// Fits a named model into the renderer's size; (1, 1, 1) keeps the model's own size.
Matrix4 fitScale(const Model& model, const MeshRenderer& r) {
    if (r.meshKind() != MeshKind::Named) return Matrix4(1.0f);
    const Vector3 size = r.size();
    if (glm::all(glm::lessThan(glm::abs(size - Vector3{1, 1, 1}), Vector3{1e-4f}))) return Matrix4(1.0f);
    const Vector3 extent = model.boundsMax() - model.boundsMin();
    Vector3 s{1, 1, 1};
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
    m_painting.clear();
    m_gpu.clear();
    m_textures.clear();
    for (auto& [name, target] : m_targets)
        freeTarget(target);
    m_targets.clear();
    freeTarget(m_view);
    m_white.reset();
    if (m_particleVbo) glDeleteBuffers(1, &m_particleVbo);
    if (m_instanceVbo) glDeleteBuffers(1, &m_instanceVbo);
    if (m_particleVao) glDeleteVertexArrays(1, &m_particleVao);
    if (m_shadowVbo) glDeleteBuffers(1, &m_shadowVbo);
    if (m_shadowVao) glDeleteVertexArrays(1, &m_shadowVao);
    if (m_emptyVao) glDeleteVertexArrays(1, &m_emptyVao);
    if (m_skyCube) glDeleteTextures(1, &m_skyCube);
    if (m_shadowFramebuffer) glDeleteFramebuffers(1, &m_shadowFramebuffer);
    if (m_shadowMap) glDeleteTextures(1, &m_shadowMap);
}

bool SceneRenderer::init(std::string& error) {
    if (!m_meshProgram.build(ShaderSources::kMeshVertex, ShaderSources::kMeshFragment, error)) return false;
    if (!m_cutoutProgram.build(ShaderSources::withDefine(ShaderSources::kMeshVertex, "CUTOUT"),
                               ShaderSources::withDefine(ShaderSources::kMeshFragment, "CUTOUT"), error))
        return false;
    if (!m_skyProgram.build(ShaderSources::kSkyVertex, ShaderSources::kSkyFragment, error)) return false;
    if (!m_particleProgram.build(ShaderSources::kParticleVertex, ShaderSources::kParticleFragment, error))
        return false;
    if (!m_upscaleProgram.build(ShaderSources::kUpscaleVertex, ShaderSources::kUpscaleFragment, error))
        return false;
    if (!m_shadowProgram.build(ShaderSources::kShadowVertex, ShaderSources::kShadowFragment, error)) return false;
    {
        using ShaderSources::withDefine;
        if (!m_meshShadowedProgram.build(withDefine(ShaderSources::kMeshVertex, "SUN_SHADOW"),
                                         withDefine(ShaderSources::kMeshFragment, "SUN_SHADOW"), error))
            return false;
        if (!m_cutoutShadowedProgram.build(withDefine(withDefine(ShaderSources::kMeshVertex, "CUTOUT"), "SUN_SHADOW"),
                                           withDefine(withDefine(ShaderSources::kMeshFragment, "CUTOUT"), "SUN_SHADOW"),
                                           error))
            return false;
        if (!m_casterProgram.build(ShaderSources::kCasterVertex, ShaderSources::kCasterFragment, error)) return false;
    }
    // OpenGL ES 3.0 always filters across the faces of a cube map; desktop GL is asked to.
#ifdef GL_TEXTURE_CUBE_MAP_SEAMLESS
    if (glIsDesktop()) glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
#endif
    const uint8_t white[4] = {255, 255, 255, 255};
    m_white = std::make_unique<GlTexture>(1, 1, white, true, false);
    glGenVertexArrays(1, &m_emptyVao);
    glGenVertexArrays(1, &m_particleVao);
    glGenBuffers(1, &m_particleVbo);
    glGenBuffers(1, &m_instanceVbo);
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
    glGenVertexArrays(1, &m_shadowVao);
    glGenBuffers(1, &m_shadowVbo);
    glBindVertexArray(m_shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_shadowVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BlobVertex),
                          reinterpret_cast<void*>(offsetof(BlobVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(BlobVertex),
                          reinterpret_cast<void*>(offsetof(BlobVertex, blob)));
    glBindVertexArray(0);
    return true;
}

void SceneRenderer::contextLost() {
    // Pictures not painted yet belong to the lost context.
    m_painting.clear();
    for (auto& [data, mesh] : m_gpu)
        mesh->abandon();
    m_gpu.clear();
    for (auto& [name, texture] : m_textures)
        texture->abandon();
    m_textures.clear();
    for (auto& [name, target] : m_targets)
        target.texture->abandon();
    m_targets.clear();
    if (m_view.texture) m_view.texture->abandon();
    m_view = {};
    if (m_white) m_white->abandon();
    m_white.reset();
    m_meshProgram.abandon();
    m_cutoutProgram.abandon();
    m_skyProgram.abandon();
    m_particleProgram.abandon();
    m_upscaleProgram.abandon();
    m_shadowProgram.abandon();
    m_meshShadowedProgram.abandon();
    m_cutoutShadowedProgram.abandon();
    m_casterProgram.abandon();
    m_shadowMap = m_shadowFramebuffer = 0;
    m_shadowVao = m_shadowVbo = 0;
    m_emptyVao = m_particleVao = m_particleVbo = m_instanceVbo = m_skyCube = 0;
    // The next frame paints the scene's textures again.
    m_preparedScene = nullptr;
}

GpuMesh* SceneRenderer::gpu(const MeshData& mesh) {
    auto it = m_gpu.find(&mesh);
    if (it != m_gpu.end()) return it->second.get();
    return m_gpu.emplace(&mesh, std::make_unique<GpuMesh>(mesh)).first->second.get();
}

const GlTexture* SceneRenderer::texture(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto target = m_targets.find(name); target != m_targets.end()) return target->second.texture.get();
    auto it = m_textures.find(name);
    if (it != m_textures.end()) return it->second.get();
    if (!TextureFactory::knows(name))
        Log::warning("RENDER: no texture is made for the name \"" + name + "\"");
    auto tex = std::make_unique<GlTexture>();
    m_painting.push_back({tex.get(), name, {}});
    return m_textures.emplace(name, std::move(tex)).first->second.get();
}

void SceneRenderer::finishTextures() {
    if (m_painting.empty()) return;
    // The pictures a scene names are painted side by side by a few workers that end here (in order
    // on this thread where the build has no threads), then uploaded on this thread (GL calls belong
    // to the context's thread).
    runJobs(m_painting.size(), 4,
            [this](size_t i) { m_painting[i].picture = TextureFactory::make(m_painting[i].name); });
    for (Painting& p : m_painting)
        p.texture->upload(p.picture, true, true);
    m_painting.clear();
}

const std::string& SceneRenderer::textureNameOf(const MeshRenderer& r, const Model& model) const {
    const Material* material = r.sharedMaterial().get();
    return material && !material->mainTextureName().empty() ? material->mainTextureName()
                                                            : model.defaultTexture;
}

void SceneRenderer::prepare(const Engine& engine) {
    m_preparedScene = &engine.activeScene();
    const RenderSettings* settings = RenderSettings::of(engine);
    if (!settings) return;
    for (MeshRenderer* r : settings->renderers()) {
        if (r->meshKind() == MeshKind::None || r->object().destroyPending()) continue;
        const Model& model = modelOf(*r, stateFor(*r));
        if (!model.sky && !model.parts.empty()) texture(textureNameOf(*r, model));
    }
}

const Model& SceneRenderer::modelOf(const MeshRenderer& r, RendererState& state) {
    if (!state.model || state.shapeVersion != r.shapeVersion()) {
        const std::optional<VehicleLook>& look = r.vehicleLook();
        state.model = r.meshKind() == MeshKind::Named
                          ? &m_library.named(r.meshName(), state.variant, look ? &*look : nullptr)
                          : &m_library.primitive(r.meshKind(), r.size());
        state.shapeVersion = r.shapeVersion();
    }
    return *state.model;
}

SceneRenderer::RendererState& SceneRenderer::stateFor(const MeshRenderer& r) {
    auto it = m_state.find(&r);
    if (it != m_state.end() && it->second.serial == r.serial()) return it->second;
    RendererState s;
    s.serial = r.serial();
    s.life = r.lifeToken();
    const SceneObject& o = r.object();
    // A number on the material ("BusBody3") picks the style; otherwise the object's place in the
    // hierarchy does, so a street of buildings varies but looks the same every run.
    int variant = r.sharedMaterial() ? trailingNumber(r.sharedMaterial()->name()) : -1;
    if (variant < 0) {
        uint32_t h = hashText(o.name());
        if (o.parent())
            h = hashText(o.parent()->name(), h) ^ static_cast<uint32_t>(o.siblingIndex() * 2654435761u);
        variant = static_cast<int>((h >> 8) % 8);
    }
    s.variant = variant;
    s.underVehicle = o.getComponentInParent<Vehicle>() != nullptr;
    return m_state.insert_or_assign(&r, s).first->second;
}

void SceneRenderer::addPart(const MeshData& mesh, const Matrix4& model, const Material* material,
                            const std::string& textureName, bool worldUv, const Vector3& cameraPosition,
                            const Frustum& frustum) {
    if (mesh.empty()) return;
    const Vector3 centre = Vector3(model * Vector4(mesh.boundsCenter(), 1));
    const float scale = std::max(
        {glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
    const float radius = mesh.boundingRadius() * scale;
    const bool seen = sphereVisible(frustum, centre, radius);
    // Solid things in the shadow box cast shadows, in sight or not: a wall behind the camera
    // still shades the street in front of it.
    const bool casts = m_shadowBox.on && (!material || material->color().a >= 0.99f) &&
                       m_shadowBox.holds(centre, radius);
    if (!seen && !casts) return;
    // A part too far away to cover a pixel is left out: it would cost a draw and show nothing.
    const float distance = glm::length(centre - cameraPosition);
    if (distance > radius && radius * m_pixelsPerUnitAtOneMetre < 0.5f * distance) return;
    if (DrawOrder::beyondDrawDistance(distance, radius, m_drawDistance)) return;
    DrawItem item;
    item.mesh = gpu(mesh);
    item.model = model;
    item.color = material ? material->color() : Color{1, 1, 1, 1};
    item.texture = texture(textureName);
    Vector2 scaleUv{1, 1}, offset{0, 0};
    if (material) {
        scaleUv = material->textureScale(Material::kMainTexture);
        offset = material->mainTextureOffset();
        // Offsets grow without bound (scrolling water); wrap them to keep precision.
        offset -= glm::floor(offset);
    }
    item.texTransform = {scaleUv.x, scaleUv.y, offset.x, offset.y};
    item.worldUv = worldUv;
    item.distance = distance;
    item.emission = material ? rgb(material->emission()) : Vector3{0, 0, 0};
    if (casts) m_casters.push_back(item);
    if (seen) (item.color.a < 0.99f ? m_translucent : m_opaque).push_back(item);
}

namespace {

// Blob shadows: the widest footprint that still gets one (half a side, metres; larger things
// are buildings and ground), the lowest height (kerbs and markings get none), how far below its
// base the ground may lie, and the distances over which blobs fade out.
constexpr float kBlobMaxHalfSide = 4.0f;
constexpr float kBlobMinHeight = 0.3f;
constexpr float kBlobGroundBelow = 0.6f;
constexpr float kBlobFadeStart = 40.0f, kBlobFadeEnd = 60.0f;
// The sun's shadow map: texels per side, half the box's side (metres), how far ahead of the
// camera its centre lies, and how far out along its normal a surface looks itself up (texels).
constexpr int kShadowMapSize = 1024;
constexpr float kShadowHalfSide = 40.0f;
constexpr float kShadowAhead = 20.0f;
constexpr float kShadowNormalOffsetTexels = 1.5f;
// How far a receiver's depth is moved towards the sun, in texels' widths, times one plus the
// slope of its face to the sun: a texel of a face at a slant covers a range of depths.
constexpr float kShadowDepthBiasTexels = 1.0f;
// A blob sits this far above the ground so the depth test does not flicker between them.
constexpr float kBlobLift = 0.03f;

}  // namespace

void SceneRenderer::pushBlob(const Vector3& centre, const Vector3& halfX, const Vector3& halfZ, float darkness,
                             const Vector3& cameraPosition, const Frustum& frustum) {
    const float distance = glm::length(centre - cameraPosition);
    if (distance > kBlobFadeEnd) return;
    const float radius = glm::length(halfX) + glm::length(halfZ);
    if (!sphereVisible(frustum, centre, radius)) return;
    const float dark = darkness * std::clamp((kBlobFadeEnd - distance) / (kBlobFadeEnd - kBlobFadeStart), 0.0f, 1.0f);
    const Vector3 p = centre + Vector3{0, kBlobLift, 0};
    const BlobVertex corners[4] = {{p - halfX - halfZ, {-1, -1, dark}},
                                   {p + halfX - halfZ, {1, -1, dark}},
                                   {p + halfX + halfZ, {1, 1, dark}},
                                   {p - halfX + halfZ, {-1, 1, dark}}};
    for (int i : {0, 1, 2, 0, 2, 3})
        m_blobs.push_back(corners[i]);
    ++m_stats.blobShadows;
}

void SceneRenderer::addBlob(const Engine& engine, const MeshRenderer& r, RendererState& state, const Model& model,
                            const Matrix4& world, const Vector3& cameraPosition, const Frustum& frustum) {
    if (state.underVehicle || model.worldUv || model.parts.empty()) return;
    const MeshKind kind = r.meshKind();
    if (kind == MeshKind::Plane || kind == MeshKind::Ribbon) return;
    if (const Material* m = r.sharedMaterial().get(); m && m->color().a < 0.99f) return;
    const Vector3 lo = model.boundsMin(), hi = model.boundsMax();
    const Vector3 centre = Vector3(world * Vector4((lo + hi) * 0.5f, 1));
    // Only upright things: the model's up stays the world's up.
    const Vector3 up = Vector3(world[1]);
    if (glm::length(up) < 1e-4f || normalized(up).y < 0.9f) return;
    const float height = (hi.y - lo.y) * glm::length(up);
    if (height < kBlobMinHeight) return;
    const float baseY = Vector3(world * Vector4(0.5f * (lo.x + hi.x), lo.y, 0.5f * (lo.z + hi.z), 1)).y;
    auto flat = [](Vector3 v) { return Vector3{v.x, 0, v.z}; };
    const Vector3 axisX = flat(Vector3(world[0])), axisZ = flat(Vector3(world[2]));
    const float sideX = 0.5f * (hi.x - lo.x) * glm::length(axisX);
    const float sideZ = 0.5f * (hi.z - lo.z) * glm::length(axisZ);
    if (sideX > kBlobMaxHalfSide || sideZ > kBlobMaxHalfSide) return;
    if (glm::length(centre - cameraPosition) > kBlobFadeEnd + kBlobMaxHalfSide) return;
    // The blob reaches out past the footprint, so that it shows round what stands on it;
    // figures have their arms out, so theirs is the size of their feet and a little more.
    const bool figure = model.figure;
    auto reach = [figure](float side) { return figure ? 0.42f : side * 1.3f + 0.35f; };
    const Vector3 halfX = normalized(axisX) * reach(sideX);
    const Vector3 halfZ = normalized(axisZ) * reach(sideZ);
    const float darkness = figure ? 0.5f : 0.55f;
    // The ground under it, looked for again only when it moved.
    const Vector3 at{centre.x, baseY, centre.z};
    if (std::isnan(state.groundY) || glm::length(at - state.groundAt) > 0.2f) {
        state.groundAt = at;
        state.groundY = baseY;
        if (PhysicsWorld* physics = engine.service<PhysicsWorld>()) {
            RaycastHit hit;
            const Vector3 from = at + Vector3{0, 0.25f, 0};
            const bool own = [&] {
                if (!physics->raycast(from, {0, -1, 0}, 0.25f + kBlobGroundBelow, hit)) return false;
                const SceneObject* o = &hit.collider->object();
                for (const SceneObject* p = &r.object(); p; p = p->parent())
                    if (p == o) return true;
                return false;
            }();
            if (!own) state.groundY = hit.collider ? hit.point.y : std::numeric_limits<float>::infinity();
        }
    }
    if (std::isinf(state.groundY)) return;
    pushBlob({centre.x, state.groundY, centre.z}, halfX, halfZ, darkness, cameraPosition, frustum);
}

void SceneRenderer::addVehicleBlob(const Vehicle& v, const Vector3& cameraPosition, const Frustum& frustum) {
    const VehicleTuning& tuning = v.tuning();
    const size_t n = std::min(v.wheelCount(), tuning.wheels.size());
    if (n == 0) return;
    // The ground is under the wheels; the blob spans the wheels and the overhangs beyond them.
    Vector3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
    float groundY = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vector3 p = tuning.wheels[i].position;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        groundY += v.wheel(i).position.y - tuning.wheels[i].radius;
    }
    groundY /= static_cast<float>(n);
    const Transform& t = v.transform();
    const Vector3 right = normalized(Vector3{t.right().x, 0, t.right().z});
    const Vector3 forward = normalized(Vector3{t.forward().x, 0, t.forward().z});
    const Vector3 mid = t.position() + t.right() * (0.5f * (lo.x + hi.x)) + t.forward() * (0.5f * (lo.z + hi.z));
    const Vector3 halfX = right * (0.5f * (hi.x - lo.x) + 0.6f);
    const Vector3 halfZ = forward * (0.5f * (hi.z - lo.z) + 1.6f);
    pushBlob({mid.x, groundY, mid.z}, halfX, halfZ, 0.6f, cameraPosition, frustum);
}

void SceneRenderer::drawBlobs(const Matrix4& viewProj) {
    if (m_blobs.empty()) return;
    glBindVertexArray(m_shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_shadowVbo);
    // Fresh storage every frame (see drawParticles).
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_blobs.size() * sizeof(BlobVertex)), m_blobs.data(),
                 GL_STREAM_DRAW);
    m_shadowProgram.use();
    glUniformMatrix4fv(m_shadowProgram.uniform("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    // Darkens what is under it: ground * (1 - alpha). Tested against the depth, never written, so
    // what stands on the blob stays in front of it.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_blobs.size()));
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    ++m_stats.drawCalls;
}

void SceneRenderer::collect(const Engine& engine, const Matrix4& viewProj, const Vector3& cameraPosition,
                            float realDt) {
    m_opaque.clear();
    m_translucent.clear();
    m_casters.clear();
    m_blobs.clear();
    const bool blobs = m_blobShadows && !m_inMirror;
    const Frustum frustum = frustumOf(viewProj);
    const float gameTime = static_cast<float>(engine.time().gameTime);
    const RenderSettings* settings = RenderSettings::of(engine);
    if (!settings) return;
    for (MeshRenderer* r : settings->renderers()) {
        if (r->meshKind() == MeshKind::None || r->object().destroyPending()) continue;
        RendererState& state = stateFor(*r);
        const Model& model = modelOf(*r, state);
        if (model.sky) continue;
        const Material* material = r->sharedMaterial().get();
        const std::string& textureName = textureNameOf(*r, model);
        const Matrix4 world = objectMatrix(r->transform()) * fitScale(model, *r);
        const Animator* animator = r->object().getComponentInParent<Animator>();
        FigurePoseResult pose;
        if (model.figure) {
            // Each figure walks a little out of step with the others.
            const float phase = static_cast<float>(state.variant) * 0.137f;
            const FigureAction action = animator ? animator->figureAction() : FigureAction::Standing;
            state.gait.advance(r->transform().position(), engine.time().gameTime);
            pose = FigurePose::evaluate(action, gameTime + phase, state.gait.speed(),
                                        state.gait.cycle() + phase);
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
                    if (!r->drawsModelDoors()) continue;
                    hasDoor = true;
                    const float side = r->transform().localPosition().x < -0.01f ? -1.0f : 1.0f;
                    const float angle = -80.0f * side * state.doorOpen;
                    local = glm::translate(Matrix4(1.0f), part.pivot) *
                            glm::rotate(Matrix4(1.0f), angle * Mathf::kDeg2Rad, part.axis) *
                            glm::translate(Matrix4(1.0f), -part.pivot);
                    break;
                }
                case PartRole::Wheel:
                    if (state.underVehicle) continue;
                    break;
                case PartRole::Boom: {
                    hasDoor = true;
                    const float angle = 85.0f * state.doorOpen;
                    local = glm::translate(Matrix4(1.0f), part.pivot) *
                            glm::rotate(Matrix4(1.0f), angle * Mathf::kDeg2Rad, part.axis) *
                            glm::translate(Matrix4(1.0f), -part.pivot);
                    break;
                }
            }
            addPart(part.mesh, world * local, material, textureName, model.worldUv, cameraPosition, frustum);
        }
        if (blobs) addBlob(engine, *r, state, model, world, cameraPosition, frustum);
        if (hasDoor) {
            const float target = r->openAmount();
            state.doorOpen = Mathf::moveTowards(state.doorOpen, target, realDt / 0.6f);
        }
    }
    // Road wheels of every vehicle, from its wheel poses.
    const Model& wheel = m_library.named("wheel");
    for (Vehicle* v : settings->vehicles()) {
        if (v->object().destroyPending()) continue;
        if (blobs) addVehicleBlob(*v, cameraPosition, frustum);
        const VehicleTuning& tuning = v->tuning();
        const Matrix4 body = v->transform().localToWorldMatrix();
        for (size_t i = 0; i < v->wheelCount() && i < tuning.wheels.size(); ++i) {
            const WheelState& ws = v->wheel(i);
            const float d = tuning.wheels[i].radius * 2;
            const Vector3 rest = tuning.wheels[i].position - Vector3(0, tuning.suspensionRestLength, 0);
            // Before the first physics step the poses are the rest pose in the vehicle's own space.
            const bool local =
                glm::length(ws.position - rest) < 1e-4f && Quat::angle(ws.rotation, Quat::identity) < 1e-3f;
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

void SceneRenderer::updateSkyCube(const SkyLook& look, const Vector3& sunDirection, const Vector3& sunColor) {
    const SkyKey key{look.zenith.x,  look.zenith.y,  look.zenith.z,  look.horizon.x,
                     look.horizon.y, look.horizon.z, look.ground.x,  look.ground.y,
                     look.ground.z,  look.haze,      sunDirection.x, sunDirection.y,
                     sunDirection.z, sunColor.x,     sunColor.y,     sunColor.z};
    if (m_skyCube && key == m_skyKey) return;
    m_skyKey = key;
    if (!m_skyCube) glGenTextures(1, &m_skyCube);
    glBindTexture(GL_TEXTURE_CUBE_MAP, m_skyCube);
    // The six faces are painted side by side.
    constexpr int n = SkyCube::kSize;
    auto face = [&look, sunDirection, sunColor](int f) {
        return SkyCube::face(look, f, sunDirection, sunColor, n);
    };
    std::array<std::vector<uint8_t>, 6> faces;
    runJobs(faces.size(), faces.size(), [&](size_t f) { faces[f] = face(static_cast<int>(f)); });
    for (int f = 0; f < 6; ++f) {
        const std::vector<uint8_t>& pixels = faces[static_cast<size_t>(f)];
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(f), 0, GL_RGBA8, n, n, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels.data());
    }
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
}

void SceneRenderer::drawSky(const Matrix4& viewProj, const Vector3& cameraPosition, const SkyLook& look,
                            const Vector3& sunDirection, const Vector3& sunColor) {
    glActiveTexture(GL_TEXTURE0);
    updateSkyCube(look, sunDirection, sunColor);
    m_skyProgram.use();
    const Matrix4 inv = glm::inverse(viewProj);
    glUniformMatrix4fv(m_skyProgram.uniform("uInverseViewProj"), 1, GL_FALSE, &inv[0][0]);
    glUniform3fv(m_skyProgram.uniform("uCameraPosition"), 1, &cameraPosition[0]);
    glUniform1i(m_skyProgram.uniform("uSky"), 0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, m_skyCube);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(m_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::batch(const std::vector<DrawItem>& items, bool keepOrder, std::vector<Batch>& batches) {
    batches.clear();
    const size_t firstInstance = m_instances.size();
    m_keys.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        m_keys[i] = {items[i].mesh, items[i].texture, items[i].worldUv, items[i].distance};
    batches.resize(DrawOrder::group(m_keys, keepOrder, m_batchOf), Batch{nullptr, nullptr, false, 0, 0});
    for (size_t i = 0; i < items.size(); ++i) {
        Batch& b = batches[m_batchOf[i]];
        if (b.count++ == 0) {
            b.mesh = items[i].mesh;
            b.texture = items[i].texture;
            b.worldUv = items[i].worldUv;
        }
    }
    // Each batch's copies one after the other, in the order the items came.
    size_t at = firstInstance;
    for (Batch& b : batches) {
        b.first = at;
        at += b.count;
        b.count = 0;
    }
    m_instances.resize(at);
    for (size_t i = 0; i < items.size(); ++i) {
        Batch& b = batches[m_batchOf[i]];
        const DrawItem& item = items[i];
        MeshInstance& m = m_instances[b.first + b.count++];
        m.model = item.model;
        m.normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
        m.color = {item.color.r, item.color.g, item.color.b, item.color.a};
        m.texTransform = item.texTransform;
        m.emission = item.emission;
    }
}

void SceneRenderer::drawBatches(const std::vector<Batch>& batches, GlProgram& program) {
    if (batches.empty()) return;
    program.use();
    const GlTexture* bound = nullptr;
    const int uWorldUv = program.uniform("uWorldUv");
    float worldUv = -1;
    for (const Batch& b : batches) {
        if (const float w = b.worldUv ? 1.0f : 0.0f; w != worldUv) {
            glUniform1f(uWorldUv, w);
            worldUv = w;
        }
        const GlTexture* t = b.texture ? b.texture : m_white.get();
        if (t != bound) {
            t->bind(0);
            bound = t;
        }
        b.mesh->drawInstanced(m_instanceVbo, b.first * sizeof(MeshInstance), static_cast<int>(b.count));
        ++m_stats.drawCalls;
        m_stats.triangles += b.mesh->indexCount() / 3 * static_cast<int>(b.count);
    }
}

void SceneRenderer::sortParticleSystems(const RenderSettings& settings) {
    m_particleSystems.clear();
    for (ParticleSystem* p : settings.particleSystems())
        if (!p->object().destroyPending()) m_particleSystems.push_back(p);
    std::sort(m_particleSystems.begin(), m_particleSystems.end(),
              [](const ParticleSystem* a, const ParticleSystem* b) {
                  return RenderSettings::inHierarchyOrder(*a, *b);
              });
}

void SceneRenderer::drawParticles(const Engine& engine, const Matrix4& viewProj,
                                  const ParticleField::View& view) {
    m_particleVertices.clear();
    uint32_t seed = 1;
    // Each effect's seed is its place in hierarchy order (sortParticleSystems), so its particles
    // fall the same way whatever order the effects were switched on in.
    for (ParticleSystem* p : m_particleSystems) {
        ++seed;
        if (!p->isPlaying()) continue;
        const float t = p->loop() ? static_cast<float>(engine.time().gameTime) : p->elapsed();
        ParticleField::build(p->emissionKind(), p->transform().position(), t, p->duration(), view,
                             seed * 7919u, m_particleVertices);
    }
    m_stats.particles = static_cast<int>(m_particleVertices.size() / 6);
    if (m_particleVertices.empty()) return;
    glBindVertexArray(m_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_particleVbo);
    // Fresh storage every frame: writing into the buffer the previous frame still draws from
    // would make the GPU finish that frame first.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_particleVertices.size() * sizeof(ParticleVertex)),
                 m_particleVertices.data(), GL_STREAM_DRAW);
    m_particleProgram.use();
    glUniformMatrix4fv(m_particleProgram.uniform("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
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
    const float realDt = m_lastRealTime < 0 ? 0.0f : static_cast<float>(std::max(0.0, now - m_lastRealTime));
    m_lastRealTime = now;
    RenderSettings* settings = RenderSettings::of(engine);
    Camera* camera = settings ? settings->activeCamera() : nullptr;
    if (!camera) {
        // Nothing looks at the scene: a calm dark backdrop under the UI.
        glViewport(0, 0, width, height);
        glClearColor(0.08f, 0.09f, 0.11f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    const GraphicsOptions& graphics = settings->graphics();
    m_drawDistance = graphics.drawDistance > 0 ? graphics.drawDistance : 1e9f;
    m_blobShadows = graphics.blobShadows;
    m_shadowMapOn = graphics.shadowMap;
    GLint screen = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
    drawMirrors(engine, *settings, graphics.mirrors);
    const ViewSize size = viewSize(width, height, graphics.resolutionScale);
    m_stats.viewWidth = size.width;
    m_stats.viewHeight = size.height;
    if (size.width == width && size.height == height) {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen));
        drawView(engine, *settings, *camera, width, height, realDt, nullptr);
        return;
    }
    // A smaller picture of the view, stretched over the screen: the HUD that follows is drawn
    // at the screen's own resolution.
    const RenderTarget& view = viewTarget(size.width, size.height);
    glBindFramebuffer(GL_FRAMEBUFFER, view.framebuffer);
    drawView(engine, *settings, *camera, size.width, size.height, realDt, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen));
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    m_upscaleProgram.use();
    glUniform1i(m_upscaleProgram.uniform("uView"), 0);
    view.texture->bind(0);
    glBindVertexArray(m_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++m_stats.drawCalls;
}

SceneRenderer::ViewSize SceneRenderer::viewSize(int width, int height, float resolutionScale) {
    const float scale = std::clamp(resolutionScale, 0.25f, 1.0f);
    auto side = [scale](int pixels) {
        return std::max(1, static_cast<int>(std::lround(static_cast<float>(pixels) * scale)));
    };
    return {side(width), side(height)};
}

void SceneRenderer::drawMirrors(const Engine& engine, const RenderSettings& settings, bool drawn) {
    // Mirrors first, into their textures, so the view on screen shows them on their glass.
    // They take turns, one a frame, each painted afresh every few frames: a mirror's small
    // picture keeps up with the road at a fraction of the cost of drawing them all every frame.
    // Every picture is made before any is drawn: one mirror sees the other's glass, and a glass
    // whose picture did not exist yet would be painted as a plain texture of that name.
    const std::vector<Camera*> mirrors = settings.textureCameras();
    std::vector<bool> fresh(mirrors.size());
    for (size_t i = 0; i < mirrors.size(); ++i) {
        fresh[i] = !m_targets.contains(mirrors[i]->targetTexture());
        renderTarget(*mirrors[i]);
    }
    for (size_t i = 0; i < mirrors.size(); ++i) {
        const RenderTarget& target = renderTarget(*mirrors[i]);
        if (!drawn) {
            // With mirrors off a new glass shows a plain dim grey; one drawn before keeps the
            // last picture it showed.
            if (!fresh[i]) continue;
            glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
            glViewport(0, 0, target.texture->width(), target.texture->height());
            glClearColor(0.32f, 0.36f, 0.40f, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            continue;
        }
        if (!fresh[i] && static_cast<size_t>(engine.time().frameCount) % mirrors.size() != i) continue;
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        m_inMirror = true;
        drawView(engine, settings, *mirrors[i], target.texture->width(), target.texture->height(), 0,
                 target.texture.get());
        m_inMirror = false;
        ++m_stats.mirrorViews;
    }
}

SceneRenderer::RenderTarget SceneRenderer::makeTarget(int width, int height, const std::string& name) {
    RenderTarget t;
    t.texture = std::make_unique<GlTexture>(width, height, nullptr, false, false);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture->id(), 0);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::warning("RENDER: the picture for \"" + name + "\" cannot be drawn on this GPU");
    return t;
}

void SceneRenderer::freeTarget(RenderTarget& target) {
    if (target.framebuffer) glDeleteFramebuffers(1, &target.framebuffer);
    if (target.depth) glDeleteRenderbuffers(1, &target.depth);
    target = {};
}

const SceneRenderer::RenderTarget& SceneRenderer::viewTarget(int width, int height) {
    if (m_view.texture && m_view.texture->width() == width && m_view.texture->height() == height)
        return m_view;
    freeTarget(m_view);
    m_view = makeTarget(width, height, "the scaled view");
    return m_view;
}

const SceneRenderer::RenderTarget& SceneRenderer::renderTarget(const Camera& camera) {
    const std::string& name = camera.targetTexture();
    auto it = m_targets.find(name);
    if (it != m_targets.end() && it->second.texture->width() == camera.targetWidth() &&
        it->second.texture->height() == camera.targetHeight())
        return it->second;
    if (it != m_targets.end()) {
        freeTarget(it->second);
        m_targets.erase(it);
    }
    return m_targets.insert_or_assign(name, makeTarget(camera.targetWidth(), camera.targetHeight(), name))
        .first->second;
}

void SceneRenderer::drawView(const Engine& engine, const RenderSettings& settings, const Camera& camera,
                             int width, int height, float realDt, const GlTexture* skip) {
    ViewState view = viewOf(camera, width, height);
    lightView(settings, view);
    // The sun's shadows are the main view's alone (a mirror's small picture does without), and
    // only while the sun is up and shines.
    m_shadowBox = {};
    if (m_shadowMapOn && !m_inMirror && view.sunDirection.y > 0.05f &&
        std::max({view.sunColor.x, view.sunColor.y, view.sunColor.z}) > 0.01f && makeShadowMap())
        m_shadowBox = shadowBoxFor(view.cameraPosition, camera.transform().forward(), view.sunDirection,
                                   kShadowMapSize);
    skyAndFog(settings, camera, view);
    clearView(camera, view, width, height);
    gatherDraws(engine, view, realDt, skip);
    setMeshUniforms(view);
    drawGathered(engine, camera, view);
}

SceneRenderer::ViewState SceneRenderer::viewOf(const Camera& camera, int width, int height) {
    ViewState v;
    const Transform& ct = camera.transform();
    v.cameraPosition = ct.position();
    v.cameraRight = ct.right();
    v.cameraUp = ct.up();
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    // A mirror's lens flips the world left to right, which also turns every face's winding.
    v.viewProj = camera.projectionMatrix(aspect) * camera.viewMatrix();
    m_pixelsPerUnitAtOneMetre =
        0.5f * static_cast<float>(height) / std::tan(0.5f * camera.fieldOfView() * Mathf::kDeg2Rad);
    return v;
}

void SceneRenderer::lightView(const RenderSettings& settings, ViewState& v) const {
    v.sunDirection = normalized(Vector3{-0.3f, 0.8f, -0.4f});
    v.sunColor = {0.9f, 0.88f, 0.82f};
    if (Light* sun = settings.directionalLight()) {
        v.sunDirection = -normalized(sun->direction());
        v.sunColor = rgb(sun->color()) * sun->intensity();
    }
    v.ambient = rgb(settings.ambientColor());
}

void SceneRenderer::skyAndFog(const RenderSettings& settings, const Camera& camera, ViewState& v) {
    // The sky that is on (its colour and weather), and weather effects that thicken the air.
    bool skyObject = false;
    if (const Sky* look = settings.sky()) {
        const MeshRenderer* r = look->object().getComponent<MeshRenderer>();
        const Color base = r && r->sharedMaterial() ? r->sharedMaterial()->color() : Color{1, 1, 1, 1};
        v.sky = SkyLook::make(base, look->weather());
        skyObject = true;
    }
    v.fog = settings.fogEnabled();
    v.fogColor = rgb(settings.fogColor());
    v.fogStart = settings.fogStart();
    v.fogEnd = settings.fogEnd();
    sortParticleSystems(settings);
    for (ParticleSystem* p : m_particleSystems) {
        const SkyWeather w = p->weather();
        if (!p->isPlaying() || w == SkyWeather::Clear) continue;
        const SkyLook weatherSky = SkyLook::make({1, 1, 1, 1}, w);
        const float start = w == SkyWeather::Sandstorm ? 5.0f : 25.0f;
        const float end = w == SkyWeather::Sandstorm ? 110.0f : 260.0f;
        if (!v.fog || end < v.fogEnd) {
            v.fog = true;
            v.fogColor = weatherSky.horizon;
            v.fogStart = start;
            v.fogEnd = end;
        }
        if (!skyObject) v.sky = weatherSky;
    }
    // Nothing is drawn past the draw distance, so the air thickens to end there: far things
    // fade into the horizon instead of popping in and out.
    if (m_drawDistance < 1e8f) {
        if (!v.fog) {
            v.fog = true;
            // Into the backdrop the camera clears to: the horizon, or its plain colour.
            v.fogColor = camera.clearMode() == CameraClearMode::SolidColor ? rgb(camera.backgroundColor())
                                                                            : v.sky.horizon;
            v.fogStart = m_drawDistance * 0.6f;
            v.fogEnd = m_drawDistance;
        } else if (v.fogEnd > m_drawDistance) {
            v.fogEnd = m_drawDistance;
            v.fogStart = std::min(v.fogStart, m_drawDistance * 0.6f);
        }
    }
    if (v.fog) v.sky.horizon = v.fogColor;
}

void SceneRenderer::clearView(const Camera& camera, ViewState& v, int width, int height) const {
    glViewport(0, 0, width, height);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    v.skyClear = camera.clearMode() != CameraClearMode::SolidColor;
    const Color bg =
        v.skyClear ? Color{v.sky.horizon.x, v.sky.horizon.y, v.sky.horizon.z, 1} : camera.backgroundColor();
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SceneRenderer::gatherDraws(const Engine& engine, const ViewState& v, float realDt,
                                const GlTexture* skip) {
    if (m_preparedScene != &engine.activeScene()) prepare(engine);
    collect(engine, v.viewProj, v.cameraPosition, realDt);
    finishTextures();
    if (skip) {
        // A mirror never paints its own glass (a picture cannot be read while it is drawn).
        auto shows = [skip](const DrawItem& item) { return item.texture == skip; };
        std::erase_if(m_opaque, shows);
        std::erase_if(m_translucent, shows);
    }
    // Meshes with clear texels cast no shadow: the map is drawn without their textures, and a
    // solid shadow of a leafy or latticed thing would look wrong.
    std::erase_if(m_casters, [](const DrawItem& item) { return item.texture && item.texture->hasCutouts(); });
    // Near first, so the depth test rejects hidden pixels before they are shaded.
    std::sort(m_opaque.begin(), m_opaque.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
    std::sort(m_translucent.begin(), m_translucent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    // Solid meshes first, then those with clear texels, each near to far.
    m_cutouts.clear();
    std::erase_if(m_opaque, [this](const DrawItem& item) {
        if (!item.texture || !item.texture->hasCutouts()) return false;
        m_cutouts.push_back(item);
        return true;
    });
}

void SceneRenderer::setMeshUniforms(const ViewState& v) {
    const float fogPerMetre = 1.0f / std::max(v.fogEnd - v.fogStart, 0.001f);
    for (GlProgram* program : {&m_meshProgram, &m_cutoutProgram, &m_meshShadowedProgram, &m_cutoutShadowedProgram}) {
        program->use();
        glUniformMatrix4fv(program->uniform("uViewProj"), 1, GL_FALSE, &v.viewProj[0][0]);
        glUniform3fv(program->uniform("uSunDirection"), 1, &v.sunDirection[0]);
        glUniform3fv(program->uniform("uSunColor"), 1, &v.sunColor[0]);
        glUniform3fv(program->uniform("uAmbient"), 1, &v.ambient[0]);
        glUniform3fv(program->uniform("uCameraPosition"), 1, &v.cameraPosition[0]);
        glUniform3f(program->uniform("uFog"), fogPerMetre, -v.fogStart * fogPerMetre, v.fog ? 1.0f : 0.0f);
        glUniform3fv(program->uniform("uFogColor"), 1, &v.fogColor[0]);
        glUniform1f(program->uniform("uEmissive"), 0);
        glUniform1i(program->uniform("uTexture"), 0);
    }
    if (!m_shadowBox.on) return;
    const float texel = 2 * m_shadowBox.half / static_cast<float>(kShadowMapSize);
    for (GlProgram* program : {&m_meshShadowedProgram, &m_cutoutShadowedProgram}) {
        program->use();
        glUniformMatrix4fv(program->uniform("uShadowMatrix"), 1, GL_FALSE, &m_shadowBox.texture[0][0]);
        glUniform1f(program->uniform("uShadowNormalOffset"), kShadowNormalOffsetTexels * texel);
        glUniform1f(program->uniform("uShadowDepthBias"),
                    kShadowDepthBiasTexels * texel / (m_shadowBox.nearSide + m_shadowBox.farSide));
        glUniform1f(program->uniform("uShadowTexel"), 1.0f / static_cast<float>(kShadowMapSize));
        glUniform1i(program->uniform("uShadowMap"), 1);
    }
}

void SceneRenderer::drawGathered(const Engine& engine, const Camera& camera, const ViewState& v) {
    // Meshes are wound so their outside turns clockwise on screen in this left-handed view.
    glEnable(GL_CULL_FACE);
    glFrontFace(camera.mirrored() ? GL_CCW : GL_CW);
    glCullFace(GL_BACK);
    // Copies of one mesh with one texture go in one draw; the opaque ones in the order of their
    // nearest copy, the translucent ones only when they follow each other far to near.
    m_instances.clear();
    batch(m_opaque, false, m_opaqueBatches);
    batch(m_cutouts, false, m_cutoutBatches);
    batch(m_translucent, true, m_translucentBatches);
    if (m_shadowBox.on) batch(m_casters, false, m_casterBatches);
    // All of the frame's copies in one upload, to fresh storage (see drawParticles).
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instances.size() * sizeof(MeshInstance)),
                 m_instances.data(), GL_STREAM_DRAW);
    const bool shadowed = m_shadowBox.on;
    if (shadowed) drawShadowMap();
    drawBatches(m_opaqueBatches, shadowed ? m_meshShadowedProgram : m_meshProgram);
    drawBatches(m_cutoutBatches, shadowed ? m_cutoutShadowedProgram : m_cutoutProgram);
    drawBlobs(v.viewProj);
    // The sky goes in after the solid meshes, at the far plane, so it shades only what they left open.
    if (v.skyClear) drawSky(v.viewProj, v.cameraPosition, v.sky, v.sunDirection, v.sunColor);
    if (!m_translucent.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        drawBatches(m_translucentBatches, shadowed ? m_cutoutShadowedProgram : m_cutoutProgram);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    const ParticleField::View pv{v.cameraPosition, v.cameraRight, v.cameraUp};
    drawParticles(engine, v.viewProj, pv);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    if (shadowed) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
    }
}

bool SceneRenderer::ShadowBox::holds(const Vector3& p, float radius) const {
    const Vector3 d = p - centre;
    const float along = glm::dot(d, this->along);
    return std::abs(glm::dot(d, right)) <= half + radius && std::abs(glm::dot(d, up)) <= half + radius &&
           along >= -nearSide - radius && along <= farSide + radius;
}

SceneRenderer::ShadowBox SceneRenderer::shadowBoxFor(const Vector3& position, const Vector3& forward,
                                                     const Vector3& sunDirection, int mapSize) {
    ShadowBox box;
    box.on = true;
    box.half = kShadowHalfSide;
    box.along = -normalized(sunDirection);
    // The box's axes depend on the sun alone, so that moving the camera only slides it.
    const Vector3 upHint = std::abs(box.along.y) > 0.99f ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
    box.right = normalized(glm::cross(upHint, box.along));
    box.up = glm::cross(box.along, box.right);
    // Most of the box lies ahead of the camera, over the ground it looks at.
    Vector3 ahead{forward.x, 0, forward.z};
    ahead = glm::length(ahead) > 1e-4f ? normalized(ahead) : Vector3{0, 0, 0};
    const Vector3 centre = position + ahead * kShadowAhead;
    // In whole texels across the map, and whole metres along the sun's rays.
    const float texel = 2 * box.half / static_cast<float>(mapSize);
    auto snap = [](float v, float step) { return std::floor(v / step + 0.5f) * step; };
    box.centre = box.right * snap(glm::dot(centre, box.right), texel) +
                 box.up * snap(glm::dot(centre, box.up), texel) + box.along * snap(glm::dot(centre, box.along), 1.0f);
    // Texture coordinates: (across / (2 half) + 1/2, up / (2 half) + 1/2, depth over the range).
    const float range = box.nearSide + box.farSide;
    Matrix4 toTexture(1.0f);
    for (int c = 0; c < 3; ++c) {
        toTexture[c][0] = box.right[c] / (2 * box.half);
        toTexture[c][1] = box.up[c] / (2 * box.half);
        toTexture[c][2] = box.along[c] / range;
    }
    toTexture[3][0] = 0.5f - glm::dot(box.centre, box.right) / (2 * box.half);
    toTexture[3][1] = 0.5f - glm::dot(box.centre, box.up) / (2 * box.half);
    toTexture[3][2] = (box.nearSide - glm::dot(box.centre, box.along)) / range;
    box.texture = toTexture;
    // Clip space is texture space stretched to -1..1.
    Matrix4 stretch(2.0f);
    stretch[3] = Vector4{-1, -1, -1, 1};
    box.clip = stretch * toTexture;
    return box;
}

bool SceneRenderer::makeShadowMap() {
    if (m_shadowMap) return m_shadowFramebuffer != 0;
    glGenTextures(1, &m_shadowMap);
    glBindTexture(GL_TEXTURE_2D, m_shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Read by comparison with the depth looked up, filtered over the 2x2 texels round it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &m_shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_shadowMap, 0);
#if !defined(__wasm__)
    // Desktop GL before 4.1 calls a framebuffer with no colour incomplete unless it is told to
    // draw and read none; OpenGL ES 3.0 and WebGL2 need no telling.
    if (glIsDesktop()) {
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
#endif
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        // Kept (with no framebuffer) so that it is not tried again every frame.
        Log::warning("RENDER: the sun's shadow map cannot be drawn on this GPU; no shadows");
        glDeleteFramebuffers(1, &m_shadowFramebuffer);
        m_shadowFramebuffer = 0;
    }
    return complete;
}

void SceneRenderer::drawShadowMap() {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFramebuffer);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both sides of every face, so open shapes (planes, panels) cast too; the receivers' bias
    // (in the mesh shader) keeps lit faces from shading themselves.
    glDisable(GL_CULL_FACE);
    m_casterProgram.use();
    glUniformMatrix4fv(m_casterProgram.uniform("uViewProj"), 1, GL_FALSE, &m_shadowBox.clip[0][0]);
    for (const Batch& b : m_casterBatches) {
        b.mesh->drawInstanced(m_instanceVbo, b.first * sizeof(MeshInstance), static_cast<int>(b.count));
        ++m_stats.drawCalls;
        m_stats.shadowCasters += static_cast<int>(b.count);
    }
    glEnable(GL_CULL_FACE);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_shadowMap);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace br
