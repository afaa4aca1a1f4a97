/*
 * Walks a passenger figure to its seat, makes it ride with the bus and later walks it out, by
 * driving the figure's PathMover and animator flags. The door event calls MoveNow; the later steps
 * build on each other in order. SitNow records the waypoint that walkNow starts from, and walkNow
 * sets `exitedPerson`, without which StopAndTurnArround does nothing.
 */
#include "gameplay/PassengerController.h"

#include "gameplay/EnvironmentInterectorController.h"
#include "gameplay/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/animation/PathMover.h"
#include "platform/core/Bind.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace br {

PathMover* PassengerController::mover() const {
    return object().getComponent<PathMover>();
}

void PassengerController::onSwitchOn() {
    GameManager::door.add(this, bind(this, &PassengerController::MoveNow));
}

void PassengerController::onSwitchOff() {
    GameManager::door.remove(this);
}

void PassengerController::onFirstFrame() {
    Bus = engine().findWithTag("Player");
    // Doors opened before this first frame (OPEN tapped at once) already sent it walking.
    if (PathMover* m = mover(); m && !m_sentWalking) m->stopMove();
    animator = object().getComponent<Animator>();
    if (animator && !m_sentWalking) {
        animator->setBool("walk", walk);
        animator->setBool("sit", sitdown);
    }
    thisInstance = &object();
}

void PassengerController::MoveNow(bool temp) {
    if (!ActiveNow) return;
    m_sentWalking = true;
    // The doors can open before onFirstFrame has looked the animator up, so it is fetched here as
    // well.
    if (!animator) animator = object().getComponent<Animator>();
    if (animator) {
        animator->setBool("walk", true);
        if (!temp) animator->setBool("sit", false);
    }
    if (PathMover* m = mover()) m->startMove();
}

void PassengerController::SitNow() {
    if (sitAlready) return;
    sitAlready = true;
    PathMover* m = mover();
    if (m) lastindex = m->currentPoint();
    transform().setLocalRotation(Quat::identity);
    if (animator) {
        animator->setBool("sit", true);
        animator->setBool("walk", false);
    }
    // Rides along: a child of the bus keeps its seat however the bus moves.
    if (Bus) object().setParent(Bus.get(), true);
    // The mover is reversed while the figure is being seated, so the startMove() in walkNow leads
    // back along the same path. It is also disabled here, which is why walkNow enables it first.
    if (m) {
        m->setDirection(PathDirection::Reverse);
        m->stopMove();
        m->setEnabled(false);
    }
    // A local rotation is relative to the parent, so it is set again after the change of parent to
    // line the figure up with the bus.
    transform().setLocalRotation(Quat::identity);
    object().setTag(EnvironmentInterectorController::kPassengerTag);
    setEnabled(false);
}

void PassengerController::walkNow() {
    Log::debug("walk Now");
    PathMover* m = mover();
    if (m) {
        m->setEnabled(true);
        // Starts one waypoint before the seat: a figure that sat down at waypoint 5 walks out from
        // 4.
        m->setStartPoint(lastindex - 1);
    }
    if (animator) {
        animator->setBool("sit", false);
        animator->setBool("walk", true);
    }
    exitedPerson = true;
    if (m) m->startMove();
}

void PassengerController::StopAndTurnArround() {
    if (!exitedPerson) return;
    if (animator) {
        animator->setBool("iswalk", false);
        animator->setBool("isidle", true);
        animator->setBool("isstand", false);
    }
    const Quaternion q = transform().localRotation();
    transform().setLocalRotation(Quat::euler(q.x, 0, q.z));
}

}  // namespace br
