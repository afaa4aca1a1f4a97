#pragma once

#include <array>
#include <limits>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "art/FigureGait.h"
#include "art/MeshLibrary.h"
#include "art/ParticleField.h"
#include "art/SkyLook.h"
#include "backends/gl/DrawOrder.h"
#include "backends/gl/GlProgram.h"
#include "backends/gl/GlTexture.h"
#include "backends/gl/GpuMesh.h"

namespace br {

class Camera;
class Engine;
class MeshRenderer;
class Material;
class ParticleSystem;
class RenderSettings;
class Vehicle;

/// Draws the 3D view of the scene's state: the active camera's view with its clear mode and
/// far plane, the sun and ambient light, fog, every active mesh renderer with its material,
/// the sky objects that are on, particle effects, posed figures, opening doors and the
/// vehicles' wheels. GPU buffers and textures are made once per mesh and texture name.
class SceneRenderer {
  public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Builds the shaders; false with a sentence in `error` when the GPU refuses them.
    bool init(std::string& error);
    /// Starts painting, on worker threads, the textures the active scene's meshes name; needs no
    /// GL context, so it can run while the window opens. render() does it for each new scene.
    void prepare(const Engine& engine);
    /// Draws the frame into the current framebuffer of `width` x `height` pixels.
    void render(const Engine& engine, int width, int height);
    /// The GL context was lost: forgets every GPU object without calling GL (they went with the
    /// context). init() in the new context builds the shaders again; meshes and textures come
    /// back from the art library as they are next drawn.
    void contextLost();

    /// Counts of the last frame, for the benchmark.
    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
        int particles = 0;
        /// Pixels of the 3D view (smaller than the screen at a resolution scale under 1).
        int viewWidth = 0, viewHeight = 0;
        /// Mirror pictures drawn afresh.
        int mirrorViews = 0;
        /// Blob shadows drawn on the ground.
        int blobShadows = 0;
        /// Mesh copies drawn into the sun's shadow map (0: no shadow map this frame).
        int shadowCasters = 0;
    };
    /// The size of the 3D view for a screen of `width` x `height` pixels at `resolutionScale`
    /// (a share per side, kept within 0.25..1).
    struct ViewSize {
        int width, height;
    };
    static ViewSize viewSize(int width, int height, float resolutionScale);
    /// The sun's shadow map round the camera: an orthographic box seen from the sun, `half`
    /// metres each way across it, whose depth runs from `nearSide` metres towards the sun to
    /// `farSide` metres away from it. Off when the sun is down or the options leave it out.
    struct ShadowBox {
        bool on = false;
        Vector3 centre{0, 0, 0};
        Vector3 right{1, 0, 0}, up{0, 1, 0}, along{0, -1, 0};
        float half = 40, nearSide = 150, farSide = 60;
        /// World to the map's clip space, and to its texture coordinates and depth (0..1).
        Matrix4 clip{1.0f}, texture{1.0f};
        /// Whether a sphere reaches into the box.
        bool holds(const Vector3& centre, float radius) const;
    };
    /// The box for a camera at `position` looking along `forward`, under a sun in `sunDirection`
    /// (towards the sun); its centre moves in whole texels of a map `mapSize` texels across,
    /// so the shadows' edges stay still while the camera moves.
    static ShadowBox shadowBoxFor(const Vector3& position, const Vector3& forward, const Vector3& sunDirection,
                                  int mapSize);
    const Stats& stats() const { return m_stats; }

  private:
    using Frustum = std::array<Vector4, 6>;
    struct DrawItem {
        GpuMesh* mesh;
        const GlTexture* texture;
        Matrix4 model;
        Color color;
        Vector4 texTransform;
        bool worldUv;
        float distance;
        Vector3 emission;
    };
    struct RendererState {
        /// The renderer this state is of (addresses are reused after a renderer goes), and its
        /// life, to forget the state once the renderer is gone.
        uint64_t serial = 0;
        std::weak_ptr<const void> life;
        float doorOpen = 0;
        int variant = 0;
        bool underVehicle = false;
        /// A figure's pace over the ground, which its steps follow.
        FigureGait gait;
        /// The ground under the renderer, found where it stood last (`groundAt`, metres);
        /// NaN until looked for, infinity for no ground near below it.
        Vector3 groundAt{0, 0, 0};
        float groundY = std::numeric_limits<float>::quiet_NaN();
        /// The model the renderer draws, resolved once for each version of its shape.
        const Model* model = nullptr;
        uint64_t shapeVersion = 0;
    };

    // A camera's texture (a mirror) and the framebuffer it is drawn through.
    struct RenderTarget {
        std::unique_ptr<GlTexture> texture;
        unsigned framebuffer = 0;
        unsigned depth = 0;
    };
    const RenderTarget& renderTarget(const Camera& camera);
    static RenderTarget makeTarget(int width, int height, const std::string& name);
    static void freeTarget(RenderTarget& target);
    /// The framebuffer of the 3D view drawn smaller than the screen.
    const RenderTarget& viewTarget(int width, int height);
    /// Paints the mirrors' pictures (`drawn` false: a new glass gets a plain grey, no view).
    void drawMirrors(const Engine& engine, const RenderSettings& settings, bool drawn);
    /// A soft blob under `renderer`'s model placed by `world`, if it stands on the ground.
    void addBlob(const Engine& engine, const MeshRenderer& renderer, RendererState& state, const Model& model,
                 const Matrix4& world, const Vector3& cameraPosition, const Frustum& frustum);
    void addVehicleBlob(const Vehicle& vehicle, const Vector3& cameraPosition, const Frustum& frustum);
    /// One blob: centre on the ground, its two half axes along the ground, darkness at the middle.
    void pushBlob(const Vector3& centre, const Vector3& halfX, const Vector3& halfZ, float darkness,
                  const Vector3& cameraPosition, const Frustum& frustum);
    void drawBlobs(const Matrix4& viewProj);
    /// Draws the casters gathered for the view into the shadow map, then binds back the
    /// framebuffer and viewport that were bound.
    void drawShadowMap();
    bool makeShadowMap();
    // Draws `camera`'s view into the bound framebuffer of `width` x `height` pixels, leaving out
    // what shows `skip` (the texture being drawn).
    void drawView(const Engine& engine, const RenderSettings& settings, const Camera& camera, int width,
                  int height, float realDt, const GlTexture* skip);

    // The steps of a view, in order: where the camera looks from, the light, the sky and fog,
    // clearing, gathering and sorting what is to be drawn, the shaders' uniforms, drawing.
    struct ViewState {
        Matrix4 viewProj{1.0f};
        Vector3 cameraPosition{0, 0, 0}, cameraRight{1, 0, 0}, cameraUp{0, 1, 0};
        Vector3 sunDirection{0, 1, 0}, sunColor{1, 1, 1}, ambient{0, 0, 0};
        SkyLook sky;
        bool skyClear = true;
        bool fog = false;
        Vector3 fogColor{0, 0, 0};
        float fogStart = 0, fogEnd = 0;
    };
    ViewState viewOf(const Camera& camera, int width, int height);
    void lightView(const RenderSettings& settings, ViewState& view) const;
    void skyAndFog(const RenderSettings& settings, const Camera& camera, ViewState& view);
    void clearView(const Camera& camera, ViewState& view, int width, int height) const;
    void gatherDraws(const Engine& engine, const ViewState& view, float realDt, const GlTexture* skip);
    void setMeshUniforms(const ViewState& view);
    void drawGathered(const Engine& engine, const Camera& camera, const ViewState& view);
    GpuMesh* gpu(const MeshData& mesh);
    /// The texture of a name; one not made yet is painted on a worker thread and uploaded by
    /// finishTextures(), so the textures a frame first needs are painted side by side.
    const GlTexture* texture(const std::string& name);
    /// The texture a mesh renderer's parts are drawn with ("" for none).
    const std::string& textureNameOf(const MeshRenderer& renderer, const Model& model) const;
    /// Waits for the textures being painted and uploads them; their pictures are then dropped.
    void finishTextures();
    RendererState& stateFor(const MeshRenderer& renderer);
    /// The model `renderer` draws, resolved through the library when its shape changed.
    const Model& modelOf(const MeshRenderer& renderer, RendererState& state);
    /// Puts the particle systems on into m_particleSystems, in hierarchy order.
    void sortParticleSystems(const RenderSettings& settings);
    void collect(const Engine& engine, const Matrix4& viewProj, const Vector3& cameraPosition, float realDt);
    void addPart(const MeshData& mesh, const Matrix4& model, const Material* material,
                 const std::string& textureName, bool worldUv, const Vector3& cameraPosition,
                 const std::array<Vector4, 6>& frustum);
    void updateSkyCube(const SkyLook& look, const Vector3& sunDirection, const Vector3& sunColor);
    void drawSky(const Matrix4& viewProj, const Vector3& cameraPosition, const SkyLook& look,
                 const Vector3& sunDirection, const Vector3& sunColor);
    /// Copies of one mesh with the same texture and uv mapping, drawn in one call.
    struct Batch {
        GpuMesh* mesh;
        const GlTexture* texture;
        bool worldUv;
        size_t first;
        size_t count;
    };
    /// Groups `items` into batches (`keepOrder`: only neighbours join), appending their
    /// instance records to m_instances.
    void batch(const std::vector<DrawItem>& items, bool keepOrder, std::vector<Batch>& batches);
    void drawBatches(const std::vector<Batch>& batches, GlProgram& program);
    void drawParticles(const Engine& engine, const Matrix4& viewProj, const ParticleField::View& view);

    /// Meshes, and meshes with clear texels (or translucent) that drop their clear pixels.
    GlProgram m_meshProgram;
    GlProgram m_cutoutProgram;
    GlProgram m_skyProgram;
    GlProgram m_particleProgram;
    GlProgram m_upscaleProgram;
    GlProgram m_shadowProgram;
    /// The mesh programs that also take the sun's shadow map, and the one that draws it.
    GlProgram m_meshShadowedProgram;
    GlProgram m_cutoutShadowedProgram;
    GlProgram m_casterProgram;
    /// The sun's shadow map (a depth texture read by comparison) and its framebuffer.
    unsigned m_shadowMap = 0, m_shadowFramebuffer = 0;
    /// The shadow box of the view being drawn (off in mirrors and where the options say so).
    ShadowBox m_shadowBox;
    bool m_shadowMapOn = false;
    /// The 3D view's own framebuffer when it is drawn smaller than the screen.
    RenderTarget m_view;
    /// The blob shadows of the view being drawn, two triangles each: position, then blob
    /// coordinates and darkness.
    struct BlobVertex {
        Vector3 position;
        Vector3 blob;
    };
    std::vector<BlobVertex> m_blobs;
    bool m_blobShadows = true;
    /// The view being drawn is a mirror's (no blobs there: the picture is small).
    bool m_inMirror = false;
    unsigned m_shadowVao = 0, m_shadowVbo = 0;
    MeshLibrary m_library;
    std::unordered_map<const MeshData*, std::unique_ptr<GpuMesh>> m_gpu;
    std::map<std::string, std::unique_ptr<GlTexture>, std::less<>> m_textures;
    std::unique_ptr<GlTexture> m_white;
    /// A texture named this frame whose picture is still to be painted.
    struct Painting {
        GlTexture* texture;
        std::string name;
        Pixmap picture;
    };
    std::vector<Painting> m_painting;
    /// The scene prepare() last ran for.
    const void* m_preparedScene = nullptr;
    std::map<std::string, RenderTarget, std::less<>> m_targets;
    std::unordered_map<const MeshRenderer*, RendererState> m_state;
    std::vector<DrawItem> m_opaque;
    std::vector<DrawItem> m_translucent;
    std::vector<DrawItem> m_cutouts;
    /// Solid copies inside the shadow box, seen by the camera or not.
    std::vector<DrawItem> m_casters;
    std::vector<Batch> m_opaqueBatches, m_cutoutBatches, m_translucentBatches, m_casterBatches;
    std::vector<size_t> m_batchOf;
    std::vector<DrawOrder::Key> m_keys;
    std::vector<MeshInstance> m_instances;
    unsigned m_instanceVbo = 0;
    std::vector<ParticleVertex> m_particleVertices;
    /// The particle systems on, in hierarchy order, for the view being drawn.
    std::vector<ParticleSystem*> m_particleSystems;
    unsigned m_emptyVao = 0;
    /// The sky's cube map and the look it was made for.
    using SkyKey = std::array<float, 16>;
    unsigned m_skyCube = 0;
    SkyKey m_skyKey{};
    unsigned m_particleVao = 0, m_particleVbo = 0;
    double m_lastRealTime = -1;
    /// Pixels a metre across covers at a metre from the camera, this frame (the far cull).
    float m_pixelsPerUnitAtOneMetre = 1000;
    /// Metres beyond which nothing is drawn, this view (the graphics options' draw distance).
    float m_drawDistance = 1e9f;
    Stats m_stats;
};

}  // namespace br
