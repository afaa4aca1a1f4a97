#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/AutopilotDriver.h"
#include "autoplay/AutopilotPlan.h"
#include "autoplay/AutopilotRoute.h"
#include "autoplay/NoviceDriver.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

class GameManager;

/// What the autopilot sets out to do.
enum class AutopilotGoal {
    /// Play the level to its end: every stop served, completed at the final stop.
    Complete,
    /// Drive into the first water along the route, which must fail the level.
    FailInWater,
};

/// How one stop went.
struct AutopilotStopRecord {
    /// The bus came to rest overlapping the zone.
    bool reached = false;
    /// The bus stood in the zone until its bar had time to fill.
    bool held = false;
    /// The stop worked: the zone did its part (seats, doors; a fuel fill) and driving resumed.
    bool served = false;
    /// A fuel station that was not shown when the bus came by, passed without stopping.
    bool skipped = false;
    /// Where the bus stood, in the zone's own frame: metres along the heading and across it, and
    /// the bus's heading against the zone's, degrees.
    float along = 0;
    float across = 0;
    float headingError = 0;
    /// Game seconds since the level started when the bus came to rest there.
    double arrivedAt = 0;
    /// Passengers seen seated in the bus when it drove on (at the final stop: when the level ended).
    int seatedAfter = 0;
};

/// A cut scene that took the view on the way (game seconds since the level started).
struct AutopilotCutSceneRecord {
    double startedAt = 0;
    double endedAt = -1;  ///< negative while it plays
};

/// The end of a run.
struct AutopilotResult {
    bool finished = false;
    /// The goal was met.
    bool succeeded = false;
    /// What the player saw at the end: the complete panel, the fail panel, or neither.
    bool levelCompleted = false;
    bool levelFailed = false;
    /// A sentence saying how it ended (and why, when it went wrong).
    std::string reason;
    /// Game seconds from the start of the level to the end of the run.
    double gameSeconds = 0;
    bool boarded = false;
    /// The bus drove into water (the water run).
    bool inWater = false;
    /// Metres along the route reached.
    float routeDriven = 0;
    float routeLength = 0;
    /// Farthest the bus's centre strayed sideways from its lane while following the road, metres.
    float widestStray = 0;
    /// One record per stop of the plan, the final stop last.
    std::vector<AutopilotStopRecord> stops;
    /// A truck level: when the opening cut scene handed the truck over, and when the herd was
    /// loaded at the pick-up pen and let out at the drop-off pen (game seconds, negative: never).
    double handedOverAt = -1;
    double pickedUpAt = -1;
    double droppedAt = -1;
    /// Cut scenes that held the vehicle on the road, in order.
    std::vector<AutopilotCutSceneRecord> cutScenes;
    /// Pedestrians seen knocked over along the way.
    int pedestriansKnocked = 0;
    int stopsServed() const;
};

/// Names of the HUD buttons the autopilot presses, as the scene names them.
struct AutopilotHud {
    std::string race;
    std::string brake;
    std::string left;
    std::string right;
    /// Switches steering to the left and right buttons (shown while the wheel scheme is on).
    std::string buttonScheme;
};

/// Plays a level as a player would, through the on-screen controls only. On a bus level it taps the
/// objective's OK, walks the driver to the bus door with the joystick, drives the route with the race, brake,
/// left and right buttons, parks facing the right way in each stop, taps OPEN and CLOSE when they
/// show, waits for the passengers, and stops at the final stop until the level ends. It reads only
/// what a player sees or knows: the level's road and stops, the bus's pose, speed and steering,
/// the passengers walking, and which buttons and panels are shown. On a truck level it watches the
/// opening cut scene until the truck's controls show, drives into the pen with the herd, waits out
/// the loading, drives on into the drop-off pen and stops there until the level ends.
///
/// Kept alive beside the gameplay scene; it starts over whenever a gameplay scene starts.
class Autopilot : public Component {
  public:
    /// One plan per level, by level number minus 1; a level without a plan fails at once.
    std::vector<std::optional<AutopilotPlan>> plans;
    AutopilotHud hud;
    /// The animal truck's buttons (it has no button scheme to switch).
    AutopilotHud truckHud;
    AutopilotGoal goal = AutopilotGoal::Complete;
    /// How it drives; the wheelbase and steering lock are taken from the bus driven.
    DriverSettings driving;
    /// Drive as a novice with two thumbs does (see NoviceDriver) instead of as the autopilot.
    bool novice = false;
    NoviceSettings noviceSettings;
    /// Game seconds from the level's start after which the run gives up.
    double gameTimeLimit = 900;
    /// Ask the app to quit this many real seconds after the run ends; negative never quits.
    double quitAfter = -1;
    /// Receives each progress line; unset, lines go to the log.
    std::function<void(const std::string&)> onProgress;

    const AutopilotResult& result() const { return m_result; }
    bool finished() const { return m_result.finished; }

    void onFrame() override;

  private:
    enum class Stage { Walking, Boarding, Driving, Parked, Leaving, Opening, Hauling, Unloading, Done };
    struct Held {
        int pointer = 0;
        bool down = false;
        Vector2 at{0, 0};
    };

    void begin(GameManager& gm);
    void play(GameManager& gm);
    void walk(GameManager& gm);
    void board();
    void driveOn(GameManager& gm);
    void parked(GameManager& gm);
    void leaveRoad(GameManager& gm);
    void beginTruck(GameManager& gm);
    void watchOpening();
    void haul(GameManager& gm);
    void unload();
    bool truckOutcome(GameManager& gm);
    /// The water run: the first water far enough ahead of `from` along the road; false if none.
    bool chooseWater(const Vector3& from);
    bool checkOutcome(GameManager& gm);
    void checkLimits(GameManager& gm);
    void checkStuck(float wantedSpeed);
    /// While a cut scene holds the vehicle, notes it and lets go of the controls; true then.
    bool watchCutScene(GameManager& gm);
    void countKnockedPedestrians();

    /// The vehicle driven: the animal truck on a truck level, the chosen bus otherwise.
    SceneObject* vehicle(GameManager& gm) const;
    BusView busView(GameManager& gm) const;
    /// The vehicle as the driver has taken it in: as it is, or for a novice as it was a moment
    /// ago (and the novice's aim set for now).
    BusView looked(const BusView& bus);
    /// The driving settings with the bus's own axles and steering lock.
    DriverSettings settingsFor(const SceneObject* bus) const;
    /// The bus overlaps the zone (as its trigger would see it), facing its way.
    bool inZone(const BusView& bus, const AutopilotStop& stop) const;
    /// A corner or the middle of the bus is over the area.
    bool touchesArea(const BusView& bus, const AutopilotArea& area) const;
    /// A HUD button of this level, resolved to the scene's objects of its name when the level
    /// begins, so a frame reads their switches instead of searching the scene by name.
    struct HudButton {
        std::string name;
        /// Every object of that name, shown or not, in the order a search by name meets them.
        std::vector<Ref<SceneObject>> objects;
    };
    struct Hud {
        HudButton race, brake, left, right, buttonScheme;
    };
    Hud resolve(const AutopilotHud& names) const;
    /// The button's first object shown, as a search by name would find it; a button not yet in the
    /// scene when the level began is looked for again.
    SceneObject* shownObject(HudButton& button);
    bool shown(HudButton& button) { return shownObject(button) != nullptr; }
    bool shown(const AutopilotStop& stop) const;
    bool shown(const Ref<SceneObject>& object) const;
    bool passengersWalking(const BusView& bus) const;
    int seatedPassengers(GameManager& gm) const;

    void press(const DrivingButtons& buttons);
    void hold(Held& held, HudButton& button, bool want);
    void releaseAll();
    /// Taps a shown button as a player would: once it has been in sight for a moment, and at most
    /// every half second of real time. True when tapped.
    bool tap(SceneObject* button);
    /// Forgets when buttons that are gone came into sight.
    void forgetHidden();
    void steerWithButtons();

    void finish(bool succeeded, std::string reason);
    void report(const std::string& line);
    double elapsed() const;

    /// The gameplay scene's controller being played; empty once that scene has gone.
    Ref<GameManager> m_game;
    const AutopilotPlan* m_plan = nullptr;
    /// The buttons pressed on this level: `hud` or `truckHud`.
    Hud m_buttons;
    AutopilotRoute m_route;
    AutopilotDriver m_driver;
    NoviceDriver m_novice;
    std::vector<float> m_stopAt;  // metres along the route of each stop's centre
    Stage m_stage = Stage::Walking;
    size_t m_next = 0;  // the stop driven to
    double m_startGame = 0;
    double m_startReal = 0;
    double m_stageSince = 0;  // game seconds since the level started, when the stage began
    double m_lastTap = -1;
    /// Buttons in sight and the real time each came into sight.
    std::vector<std::pair<Ref<SceneObject>, double>> m_sighted;
    double m_stuckSince = -1;
    double m_doneAtReal = -1;
    Vector2 m_busSize{2.5f, 12};  // width and length, metres

    // At a stop: what the player has seen so far.
    bool m_sequenceSeen = false;
    bool m_controlsHidden = false;
    double m_doorsOpenedAt = -1;

    // A truck level: the two pens in the scene, and the pens seen so far.
    Ref<SceneObject> m_pickUp;
    Ref<SceneObject> m_dropOff;
    bool m_pickUpSeen = false;
    bool m_dropOffSeen = false;
    double m_waitedInPen = -1;
    /// Figures seen lying on the ground right now.
    std::vector<Ref<SceneObject>> m_lying;

    // Leaving the road for the water.
    int m_water = -1;
    float m_turnOffAt = 0;
    double m_wetSince = -1;

    Held m_stick{10};
    Held m_race{11};
    Held m_brake{12};
    Held m_left{13};
    Held m_right{14};
    static constexpr int kTapPointer = 15;

    AutopilotResult m_result;
};

}  // namespace br
