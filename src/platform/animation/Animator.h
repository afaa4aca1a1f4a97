#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/FigureAction.h"

namespace br {

enum class AnimatorParameterType { Bool, Float, Int, Trigger };

/// One test of a state rule on a parameter.
struct AnimatorCondition {
    enum class Test { IsTrue, IsFalse, Greater, Less, Triggered };
    std::string parameter;
    Test test = Test::IsTrue;
    /// Compared with float and integer parameters by Greater and Less.
    float threshold = 0;
};

/// A state the animator enters when all of its conditions hold.
struct AnimatorStateRule {
    std::string state;
    std::vector<AnimatorCondition> conditions;
};

/// How an animator's state and parameters read as a figure's action. The game's content gives
/// one, since it names the states and parameters; the renderer sees only the action.
struct FigureActionMap {
    /// Words of the state, in lower case, and the action each shows, tried in order ("walk" ->
    /// Walking). A state that has none of them shows Standing.
    std::vector<std::pair<std::string, FigureAction>> stateWords;
    /// With no state yet: bool parameters that, set, show an action, tried in order.
    std::vector<std::pair<std::string, FigureAction>> flags;
    /// Then float parameters holding the figure's speed, m/s: over `walkAbove` it walks, over
    /// `runAbove` it runs.
    std::vector<std::string> speeds;
    float walkAbove = 0.1f;
    float runAbove = 2.5f;
};

/// An animation controller: named boolean, float, integer and trigger parameters that
/// controllers set, and the current state a renderer reads ("walk", "sit", "idle", ...).
/// After each frame the first rule whose conditions all hold sets the state (triggers it uses
/// are consumed); when none holds the state stays as it is. Parameters spring into being when
/// first set; reading one that was never set gives false / 0.
class Animator : public Component {
  public:
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    /// Sets a trigger: it stays set until a state rule consumes it or it is reset.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool isTriggerSet(std::string_view name) const;
    /// Returns whether the trigger was set, and clears it.
    bool consumeTrigger(std::string_view name);
    bool hasParameter(std::string_view name) const;

    /// The state shown now; empty until a rule or setState chooses one.
    const std::string& state() const { return m_state; }
    void setState(std::string state) { m_state = std::move(state); }
    /// Rules are tried in the order added.
    void addStateRule(AnimatorStateRule rule) { m_rules.push_back(std::move(rule)); }
    /// An animation event: when a rule takes the state from `from` to `to`, `method` is called
    /// by name on the object's components (a stand-up clip that sends the figure on, say).
    void addStateEvent(std::string from, std::string to, std::string method) {
        m_events.push_back({std::move(from), std::move(to), std::move(method)});
    }
    /// Playback speed factor of the animation (1 normal).
    float speed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }

    /// What the figure is doing: read through the figure action map when there is one, else the
    /// action last set (Standing at first).
    FigureAction figureAction() const;
    void setFigureAction(FigureAction action) { m_figureAction = action; }
    void setFigureActions(std::shared_ptr<const FigureActionMap> map) { m_figureActions = std::move(map); }

    /// The renderers of this object and its children that have no nearer animator are open
    /// (MeshRenderer::openAmount 1) while every condition holds, and shut otherwise; written
    /// with the state rules. No conditions: the animator leaves their open amount alone.
    void setOpenWhen(std::vector<AnimatorCondition> conditions) { m_openWhen = std::move(conditions); }
    /// Whether the open conditions hold now (false without any).
    bool openNow() const;

    /// Applies the state rules now (also done after every frame).
    void evaluate();
    void onAfterFrame() override { evaluate(); }

  private:
    struct Parameter {
        AnimatorParameterType type;
        float value = 0;
    };

    Parameter* find(std::string_view name, AnimatorParameterType type);
    const Parameter* find(std::string_view name, AnimatorParameterType type) const;
    void set(std::string_view name, AnimatorParameterType type, float value);
    bool holds(const AnimatorCondition& condition) const;

    std::map<std::string, Parameter, std::less<>> m_parameters;
    struct StateEvent {
        std::string from, to, method;
    };
    std::vector<AnimatorStateRule> m_rules;
    std::vector<StateEvent> m_events;
    std::string m_state;
    float m_speed = 1;
    FigureAction m_figureAction = FigureAction::Standing;
    std::shared_ptr<const FigureActionMap> m_figureActions;
    std::vector<AnimatorCondition> m_openWhen;

    void applyRules();
    void writeOpenAmount();
};

}  // namespace br
