#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace br {

class Engine;
class SceneObject;

/// A loaded scene: its name, build position and root objects.
class Scene {
  public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    /// Position in the build's scene list; -1 for scenes that are not in it.
    int buildIndex() const { return m_buildIndex; }
    Engine& engine() const { return m_engine; }

    /// Creates an object in this scene, under `parent` or as a root.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    size_t rootCount() const { return m_roots.size(); }
    SceneObject& root(size_t index) const { return *m_roots[index]; }
    /// A root object by name, whether active or not.
    SceneObject* findRoot(std::string_view name) const;

  private:
    friend class Engine;
    friend class SceneObject;
    Engine& m_engine;
    std::string m_name;
    int m_buildIndex;
    std::vector<std::shared_ptr<SceneObject>> m_roots;
};

/// Builds a scene's objects, as a scene editor's saved scene would be loaded.
using SceneBuilder = std::function<void(Scene&)>;

/// A background scene load. While `allowSceneActivation` is false the load holds at
/// progress 0.9 and is not done; once allowed, the new scene replaces the old one at the end
/// of a frame and the load is done. A load still held back when another load replaces the scene
/// is dropped: it never completes, and later loads do not wait for it.
class LoadOperation {
  public:
    /// 0..1; holds at 0.9 while activation is held back.
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    const std::string& sceneName() const { return m_sceneName; }
    bool allowSceneActivation = true;

  private:
    friend class Engine;
    std::string m_sceneName;
    float m_progress = 0;
    bool m_done = false;
};

}  // namespace br
