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
#include "backends/gl/ShaderSources.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Workers.h"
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
    for (auto& [name, target] : m_targets) {
        glDeleteFramebuffers(1, &target.framebuffer);
        glDeleteRenderbuffers(1, &target.depth);
    }
    m_targets.clear();
    m_white.reset();
    if (m_particleVbo) glDeleteBuffers(1, &m_particleVbo);
    if (m_instanceVbo) glDeleteBuffers(1, &m_instanceVbo);
    if (m_particleVao) glDeleteVertexArrays(1, &m_particleVao);
    if (m_emptyVao) glDeleteVertexArrays(1, &m_emptyVao);
    if (m_skyCube) glDeleteTextures(1, &m_skyCube);
}

bool SceneRenderer::init(std::string& error) {
    if (!m_meshProgram.build(ShaderSources::kMeshVertex, ShaderSources::kMeshFragment, error)) return false;
    if (!m_cutoutProgram.build(ShaderSources::kMeshVertex,
                               ShaderSources::withDefine(ShaderSources::kMeshFragment, "CUTOUT"), error))
        return false;
    if (!m_skyProgram.build(ShaderSources::kSkyVertex, ShaderSources::kSkyFragment, error)) return false;
    if (!m_particleProgram.build(ShaderSources::kParticleVertex, ShaderSources::kParticleFragment, error))
        return false;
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
    if (m_white) m_white->abandon();
    m_white.reset();
    m_meshProgram.abandon();
    m_cutoutProgram.abandon();
    m_skyProgram.abandon();
    m_particleProgram.abandon();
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
    if (!sphereVisible(frustum, centre, radius)) return;
    // A part too far away to cover a pixel is left out: it would cost a draw and show nothing.
    const float distance = glm::length(centre - cameraPosition);
    if (distance > radius && radius * m_pixelsPerUnitAtOneMetre < 0.5f * distance) return;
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
    (item.color.a < 0.99f ? m_translucent : m_opaque).push_back(item);
}

void SceneRenderer::collect(const Engine& engine, const Matrix4& viewProj, const Vector3& cameraPosition,
                            float realDt) {
    m_opaque.clear();
    m_translucent.clear();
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
        if (hasDoor) {
            const float target = r->openAmount();
            state.doorOpen = Mathf::moveTowards(state.doorOpen, target, realDt / 0.6f);
        }
    }
    // Road wheels of every vehicle, from its wheel poses.
    const Model& wheel = m_library.named("wheel");
    for (Vehicle* v : settings->vehicles()) {
        if (v->object().destroyPending()) continue;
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
    m_batchOf.resize(items.size());
    const size_t firstInstance = m_instances.size();
    auto same = [](const Batch& b, const DrawItem& item) {
        return b.mesh == item.mesh && b.texture == item.texture && b.worldUv == item.worldUv;
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        size_t b = batches.size();
        if (keepOrder) {
            if (!batches.empty() && same(batches.back(), item)) b = batches.size() - 1;
        } else {
            for (size_t k = 0; k < batches.size(); ++k)
                if (same(batches[k], item)) {
                    b = k;
                    break;
                }
        }
        if (b == batches.size()) batches.push_back({item.mesh, item.texture, item.worldUv, 0, 0});
        ++batches[b].count;
        m_batchOf[i] = b;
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
    // Mirrors first, into their textures, so the view on screen shows them on their glass.
    GLint screen = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
    // They take turns, one a frame, each painted afresh every few frames: a mirror's small
    // picture keeps up with the road at a fraction of the cost of drawing them all every frame.
    // Every picture is made before any is drawn: one mirror sees the other's glass, and a glass
    // whose picture did not exist yet would be painted as a plain texture of that name.
    const std::vector<Camera*> mirrors = settings->textureCameras();
    std::vector<bool> fresh(mirrors.size());
    for (size_t i = 0; i < mirrors.size(); ++i) {
        fresh[i] = !m_targets.contains(mirrors[i]->targetTexture());
        renderTarget(*mirrors[i]);
    }
    for (size_t i = 0; i < mirrors.size(); ++i) {
        const RenderTarget& target = renderTarget(*mirrors[i]);
        if (!fresh[i] && static_cast<size_t>(engine.time().frameCount) % mirrors.size() != i) continue;
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        drawView(engine, *settings, *mirrors[i], target.texture->width(), target.texture->height(), 0,
                 target.texture.get());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen));
    drawView(engine, *settings, *camera, width, height, realDt, nullptr);
}

const SceneRenderer::RenderTarget& SceneRenderer::renderTarget(const Camera& camera) {
    const std::string& name = camera.targetTexture();
    auto it = m_targets.find(name);
    if (it != m_targets.end() && it->second.texture->width() == camera.targetWidth() &&
        it->second.texture->height() == camera.targetHeight())
        return it->second;
    if (it != m_targets.end()) {
        glDeleteFramebuffers(1, &it->second.framebuffer);
        glDeleteRenderbuffers(1, &it->second.depth);
        m_targets.erase(it);
    }
    RenderTarget t;
    t.texture =
        std::make_unique<GlTexture>(camera.targetWidth(), camera.targetHeight(), nullptr, false, false);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture->id(), 0);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, camera.targetWidth(), camera.targetHeight());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::warning("RENDER: the picture for \"" + name + "\" cannot be drawn on this GPU");
    return m_targets.insert_or_assign(name, std::move(t)).first->second;
}

void SceneRenderer::drawView(const Engine& engine, const RenderSettings& settings, const Camera& camera,
                             int width, int height, float realDt, const GlTexture* skip) {
    ViewState view = viewOf(camera, width, height);
    lightView(settings, view);
    skyAndFog(settings, view);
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

void SceneRenderer::skyAndFog(const RenderSettings& settings, ViewState& v) {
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
    for (GlProgram* program : {&m_meshProgram, &m_cutoutProgram}) {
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
    // All of the frame's copies in one upload, to fresh storage (see drawParticles).
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instances.size() * sizeof(MeshInstance)),
                 m_instances.data(), GL_STREAM_DRAW);
    drawBatches(m_opaqueBatches, m_meshProgram);
    drawBatches(m_cutoutBatches, m_cutoutProgram);
    // The sky goes in after the solid meshes, at the far plane, so it shades only what they left open.
    if (v.skyClear) drawSky(v.viewProj, v.cameraPosition, v.sky, v.sunDirection, v.sunColor);
    if (!m_translucent.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        drawBatches(m_translucentBatches, m_cutoutProgram);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    const ParticleField::View pv{v.cameraPosition, v.cameraRight, v.cameraUp};
    drawParticles(engine, v.viewProj, pv);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

}  // namespace br
