/*
 * Turns component callbacks into text lines, so a test can compare the order in which several
 * objects receive them. Recorders given the same vector append to it through a reference, so it
 * must outlive them, including their "destroy" lines; only() then filters the result.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace br::test {

/// A component that writes every handler it receives into a shared journal ("name:handler").
class Recorder : public Component {
  public:
    explicit Recorder(std::vector<std::string>& journal) : m_journal(journal) {}

    void onWake() override { note("wake"); }
    void onSwitchOn() override { note("on"); }
    void onSwitchOff() override { note("off"); }
    void onFirstFrame() override { note("first"); }
    void onFrame() override { note("frame"); }
    void onPhysicsStep() override { note("physics"); }
    void onAfterFrame() override { note("after"); }
    void onAppBackground(bool background) override { note(background ? "background" : "foreground"); }
    void onDestroyed() override { note("destroy"); }

    void Ping() { note("Ping"); }
    BR_METHODS(Recorder, Ping)

  private:
    // The object's name is read at each call, so lines written after a rename carry the new name.
    void note(const char* what) { m_journal.push_back(object().name() + ":" + what); }
    std::vector<std::string>& m_journal;
};

/// Keeps only the journal lines of one handler kind.
inline std::vector<std::string> only(const std::vector<std::string>& journal, const std::string& handler) {
    std::vector<std::string> out;
    // The colon makes the whole handler name match: "on" keeps "bus:on" but not "bus:Button".
    for (auto& line : journal)
        if (line.size() > handler.size() && line.ends_with(":" + handler)) out.push_back(line);
    return out;
}

}  // namespace br::test
